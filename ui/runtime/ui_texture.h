// UI resource records (a picture or a model filed by the resource manager under a handle), the texture
// references elements hold by name, and the search that finds a texture file by its name alone.
#pragma once

#include "engine/render/qr_texture_resource.h"

#include <cstdint>
#include <memory>
#include <string>

class cUI_NG_Res
{
public:
    enum : uint32_t
    {
        kPermanent = 1u << 0,    // users pinned at 999, never released, raw bytes kept
        kOrphaned = 1u << 1,     // the users reached 0
        kPurgeRaw = 1u << 2,     // the per-frame purge frees the raw bytes
        kNotShareable = 1u << 3, // a later load of the name makes a new record
    };
    static constexpr int32_t kPermanentUsers = 999;

    cUI_NG_Res() = default;
    virtual ~cUI_NG_Res() = default;
    cUI_NG_Res(const cUI_NG_Res&) = delete;
    cUI_NG_Res& operator=(const cUI_NG_Res&) = delete;

    virtual void Free();
    virtual int32_t AddUser();
    virtual int32_t Release();
    // Reads the record's file under the full name: 1 when the record can be used.
    virtual int32_t Load(const char* fullName)
    {
        (void)fullName;
        return 0;
    }
    virtual Quarry_lib::qrTextureResourcePC* GetTextureChecked() { return nullptr; }
    virtual int32_t MakeTexture() { return 1; }

    // "NotDefined" for an empty name.
    const char* GetName() const { return name.empty() ? "NotDefined" : name.c_str(); }
    void SetNameText(const char* text) { name = text != nullptr ? text : ""; }
    // The decoded texture (decoding on first use); null for a model or a picture that did not decode.
    Quarry_lib::qrTextureRef GetTexture();
    // The texture as far as it is decoded, decoding nothing.
    const Quarry_lib::qrTextureRef& DecodedTexture() const { return m_texture; }
    // A texture decoded before from the same file, which the record takes instead of its bytes.
    void AdoptTexture(const Quarry_lib::qrTextureRef& texture) { m_texture = texture; }
    void FreeRaw()
    {
        raw.reset();
        rawSize = 0;
    }

    uint32_t flags = 0;
    uint32_t handle = 0;
    int32_t users = 0;
    std::string name;
    std::unique_ptr<uint8_t[]> raw;
    uint32_t rawSize = 0;

protected:
    Quarry_lib::qrTextureRef m_texture;
};

// Element types 8 (texture), 79 (background) and 97 (texture page).
class cUI_NG_Res_Texture : public cUI_NG_Res
{
public:
    ~cUI_NG_Res_Texture() override { m_texture.Release(); }
    void Free() override;
    int32_t Release() override;
    // Reads the bytes: loose files, the archives, then the name alone in the texture folders, and at last the
    // placeholder; 0 only for an empty name.
    int32_t Load(const char* fullName) override;
    Quarry_lib::qrTextureResourcePC* GetTextureChecked() override;
    int32_t MakeTexture() override;
};

// Element types 2 and 4: models load nothing and have no texture.
class cUI_NG_Res_Object : public cUI_NG_Res
{
public:
    int32_t Load(const char*) override { return 1; }
};

// The placeholder a missing texture file is replaced by.
inline constexpr const char* kUIPlaceholderTexture = "TEXTURES\\ZTEMP001.PNG";

// Finds the file-name part of the name in the Texture Path and then the fixed texture folders under the
// System Path; 1 with the path, the folder (ending in a backslash) and the size, else 0 with the folder set
// to the Texture Path and a backslash.
int32_t ResolveAssetPath(const char* name, std::string& path, std::string& folder, uint32_t& size);
// Decodes a picture in memory (the decoder chosen by the name's extension) into a texture: 1 when it decodes.
int32_t LoadTextureFromMemory(const uint8_t* bytes, uint32_t size, const char* name,
                              Quarry_lib::qrTextureRef& out);

// A texture an element holds by name, through a shared resource record.
class cUI_RepTex
{
public:
    cUI_RepTex() = default;
    virtual ~cUI_RepTex() { Clear(); }
    cUI_RepTex(const cUI_RepTex&) = delete;
    cUI_RepTex& operator=(const cUI_RepTex&) = delete;

    // 1 when the texture is available; a null name empties the reference and answers 0.
    int32_t SetName(const char* name);
    virtual void Clear();
    int32_t Reset()
    {
        Clear();
        return 1;
    }

    const std::string& GetName() const { return m_name; }
    const Quarry_lib::qrTextureRef& GetTexture() const { return m_texture; }
    uint32_t GetHandle() const { return m_handle; }

private:
    std::string m_name;
    Quarry_lib::qrTextureRef m_texture;
    uint32_t m_handle = 0;
};
