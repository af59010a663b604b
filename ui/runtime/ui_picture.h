// The picture elements: the Texture element shows one picture as one quad (a texture resource by the element's
// name, a cell of a texture page, a texture by name, or a sprite built elsewhere); the Background element fills
// the screen with five tiles named after the user's club, its colours or a random variant.
#pragma once

#include "ui/runtime/ui_base.h"
#include "ui/widgets/uip_tree.h"
#include "ui/runtime/ui_text_records.h"
#include "ui/runtime/ui_texture.h"

#include <cstdint>
#include <memory>
#include <string>

class cUI_Texture : public cUI_PopupOwner
{
public:
    enum : uint32_t
    {
        kFlag0 = 1u << 0,
        kFlag1 = 1u << 1,
        kPageShift = 2,
        kPageMask = 0xFFu << 2,
        kActivated = 1u << 10,
        kExternalSprite = 1u << 11,
        kAllFlags = 0xFFFu,
    };

    cUI_Texture() { cUI_Texture::Reset(); }
    ~cUI_Texture() override { cUI_Texture::Reset(); }

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t IsActivated() const override { return (textureFlags & kActivated) != 0; }
    void EndUpdate() override { textureFlags &= ~kActivated; }
    int32_t OnAccept(int32_t press, const float* point) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    // The data refresh hands the field callback's picture to SetPicture.
    int32_t HasPicture() const override { return 1; }
    // A sprite built elsewhere stays as it is.
    int32_t InvalidateSprite() override { return (textureFlags & kExternalSprite) != 0 ? 0 : cUI_Base::InvalidateSprite(); }

    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sTextureRecord& r);
    // With a texture-page cell or a named texture the element's own size; else the texture's, scaled.
    float GetWorldWidth() const override;
    float GetWorldHeight() const override;
    // A picture a field callback gave: a texture-page cell (page >= 1 with its coordinates) or a path.
    int32_t SetPicture(int32_t page, const char* path, const float* coordinates) override;
    void SetImage(cUI_Sprite* external, float w, float h);
    void SetTexture(const Quarry_lib::qrTextureRef& reference);
    int32_t SetTextureByName(const char* path);
    int32_t ReleaseTexture();
    int32_t IsClubResourceStale(uint32_t resourceHandle) const;
    cUI_Sprite& GetSprite() { return (textureFlags & kExternalSprite) != 0 && external != nullptr ? *external : sprite; }
    int32_t GetPage() const { return static_cast<int32_t>((textureFlags & kPageMask) >> kPageShift); }
    int32_t GetFlag0() const { return (textureFlags & kFlag0) != 0; }
    void SetFlag0(int32_t on) { textureFlags = on ? textureFlags | kFlag0 : textureFlags & ~kFlag0; }
    int32_t GetFlag1() const { return (textureFlags & kFlag1) != 0; }
    void SetFlag1(int32_t on) { textureFlags = on ? textureFlags | kFlag1 : textureFlags & ~kFlag1; }

    Quarry_lib::qrTextureRef texture;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    cUI_Sprite* external = nullptr;
    uint32_t textureFlags = 0;
    std::unique_ptr<cUI_RepTex> named;
};

class cUI_BG : public cUI_Base
{
public:
    enum : uint32_t
    {
        kRandomVariant = 1u << 0,
        kWhiteSet = 1u << 1,
        kClubBackground = 1u << 2,
    };
    static constexpr int32_t kTiles = 5;
    static constexpr size_t kNameSize = 256;

    cUI_BG() { cUI_BG::Reset(); }
    ~cUI_BG() override { cUI_BG::Reset(); }

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;

    // 0 when the record names no tiles it can build (a random background without variants).
    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sBackgroundRecord& r);
    int32_t LoadTextures();
    void ReleaseTextures();
    // Tile t (1..5) into a buffer of kNameSize bytes: 1, or 0 for a tile, buffer or name that cannot be made.
    int32_t BuildTileName(int32_t tile, char* buffer);
    int32_t BuildVariantName(int32_t tile, char* buffer) const;
    void BuildMesh();

    uint32_t bgFlags = kClubBackground;
    uint32_t tiles[kTiles] = {};
    int32_t variants = 1;
    int32_t chosen = 0;
    std::string prefix;
    std::string baseName;
    RecordRef loadedClub;
};

// A quad anchored at its top-left corner showing the texture's cut-out (u0, v0)-(u1, v1).
cUI_Quad AnchoredQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                      const Quarry_lib::qrTextureRef& texture = {});
// The sprite takes the element's world matrix, moved to its truncated world position plus (dx, dy), at z 1.
void PlaceSpriteAtWorld(cUI_Sprite& sprite, const cUI_Base& element, float dx = 0.0f, float dy = 0.0f);
