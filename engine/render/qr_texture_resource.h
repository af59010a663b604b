// The engine's texture: every mip level's pixels in one block, plus the device texture built from them when
// the texture is first bound, shared through reference-counted pointers.
#pragma once

#include "engine/image/q_image.h"

#include <cstdint>
#include <memory>

namespace platform::render
{
class Device;
class Texture;
} // namespace platform::render

namespace Quarry_lib
{

inline constexpr int kqRenderAllocTag = 16;

// A pointer that holds one reference of an object whose first field is its count and whose second field's bit
// 0 says the object owns itself (it is deleted when its last reference goes).
template <class T> class RcPtr
{
public:
    RcPtr() = default;
    RcPtr(T* object) : m_object(object) // NOLINT: a plain pointer converts, taking a reference
    {
        if (m_object != nullptr) ++m_object->m_refCount;
    }
    RcPtr(const RcPtr& other) : RcPtr(other.m_object) {}
    ~RcPtr() { Release(); }

    RcPtr& operator=(const RcPtr& other) { return *this = other.m_object; }
    RcPtr& operator=(T* object)
    {
        if (object == m_object) return *this;
        Release();
        m_object = object;
        if (m_object != nullptr) ++m_object->m_refCount;
        return *this;
    }

    // Drops this pointer's reference and empties the pointer. The last reference of an owned object deletes
    // it; the last reference of an object that does not own itself leaves it alive with count 0. Emptying the
    // pointer every time keeps a released slot from releasing the same reference again when it is later
    // assigned or destroyed.
    void Release()
    {
        if (m_object == nullptr) return;
        T* object = m_object;
        m_object = nullptr;
        if (object->m_refCount == 1)
        {
            object->m_refCount = 0;
            if ((object->m_flags & 1u) != 0) delete object;
        }
        else
        {
            --object->m_refCount;
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RcPtr& other) const { return m_object == other.m_object; }

private:
    T* m_object = nullptr;
};

class qrTextureResourcePC
{
public:
    enum : uint32_t
    {
        kFlagOwned = 1,
        kPackedExternal = 1u << 24,
        kPackedDynamic = 1u << 25,
    };

    qrTextureResourcePC() = default;
    qrTextureResourcePC(const qrTextureResourcePC&) = delete;
    qrTextureResourcePC& operator=(const qrTextureResourcePC&) = delete;
    ~qrTextureResourcePC() { ReleaseContents(); }

    // A new resource with count 0 and a pixel block of the right size (contents undefined); null when the
    // resource or its block cannot be allocated. A side that is not a power of two gives an empty resource
    // (format UNKNOWN, no levels).
    static qrTextureResourcePC* Create(int32_t width, int32_t height, int32_t levelCount,
                                       qImageFormat format);
    // The same, with the palette and every level copied from the image (within the resource's own sizes).
    static qrTextureResourcePC* CreateFromImage(const qImage& image);

    // False, changing nothing, unless both sides are powers of two from 1 to 32768 and the level count is 0
    // to 15. Keeps the external and dynamic bits of the previous word and adds dynamic when asked.
    bool Init(int32_t width, int32_t height, int32_t levelCount, qImageFormat format, uint8_t* pixels,
              bool dynamic);

    bool GetLevel(int32_t level, qImageLevelInfo& info) const;
    int32_t GetLevelCount() const { return static_cast<int32_t>((m_packed >> 8) & 15); }
    uint64_t GetLevelSize(int32_t level) const;
    uint64_t GetDataSize() const;
    uint32_t GetPaletteSize() const;
    bool IsExternal() const { return (m_packed & kPackedExternal) != 0; }
    bool IsDynamic() const { return (m_packed & kPackedDynamic) != 0; }
    qImageFormat GetFormat() const { return static_cast<qImageFormat>(m_packed & 0xFF); }
    int32_t GetWidth() const { return 1 << ((m_packed >> 12) & 15); }
    int32_t GetHeight() const { return 1 << ((m_packed >> 16) & 15); }
    uint8_t* GetPixels() const { return m_pixels; }

    // When owned: frees the pixel block and drops the device texture; always frees the auxiliary block.
    void ReleaseContents();

    int32_t m_refCount = 0;
    uint32_t m_flags = 7;
    void* m_auxiliary = nullptr;
    uint32_t m_packed = 0;
    uint8_t* m_pixels = nullptr;
    uint8_t m_dirty = 0;
    std::shared_ptr<platform::render::Texture> m_texture;
    platform::render::Device* m_device = nullptr;
};

using qrTextureRef = RcPtr<qrTextureResourcePC>;

// The release of a texture reference, out of line, for the callers that drop references in many places.
void ReleaseTextureRef(qrTextureRef& slot);

} // namespace Quarry_lib
