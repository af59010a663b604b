#include "engine/render/qr_texture_resource.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"
#include "platform/render/device.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Quarry_lib
{
namespace
{

// log2 of a power of two from 1 to 32768; -1 for anything else.
int32_t ExactLog2(int32_t value)
{
    if (value <= 0 || value > 32768 || (value & (value - 1)) != 0) return -1;
    int32_t log = 0;
    while ((1 << log) < value)
        ++log;
    return log;
}

} // namespace

qrTextureResourcePC* qrTextureResourcePC::Create(int32_t width, int32_t height, int32_t levelCount,
                                                 qImageFormat format)
{
    auto* resource = new (std::nothrow) qrTextureResourcePC;
    if (resource == nullptr) return nullptr;
    resource->Init(width, height, levelCount, format, nullptr, false);
    const uint64_t bytes = resource->GetPaletteSize() + resource->GetDataSize();
    if (bytes > kqImageMaxBytes)
    {
        delete resource;
        return nullptr;
    }
    // An empty resource still gets a (zero-byte) block, so that it counts as holding its data.
    resource->m_pixels =
        static_cast<uint8_t*>(qPlatform_MemAlloc(kqRenderAllocTag, std::max<uint64_t>(bytes, 1)));
    if (resource->m_pixels == nullptr)
    {
        delete resource;
        return nullptr;
    }
    return resource;
}

qrTextureResourcePC* qrTextureResourcePC::CreateFromImage(const qImage& image)
{
    qrTextureResourcePC* resource =
        Create(image.GetWidth(), image.GetHeight(), image.GetLevelCount(), image.GetFormat());
    if (resource == nullptr) return nullptr;
    // Only as much as the resource itself holds: an image the resource refused (a side that is not a power of
    // two) leaves an empty resource, and nothing is copied into its empty block.
    const uint32_t paletteBytes = std::min(resource->GetPaletteSize(), image.GetPaletteSize());
    if (paletteBytes != 0 && image.GetPalette() != nullptr)
        std::memcpy(resource->m_pixels, image.GetPalette(), paletteBytes);
    const int32_t levels = std::min(resource->GetLevelCount(), image.GetLevelCount());
    for (int32_t level = 0; level < levels; ++level)
    {
        qImageLevelInfo info{};
        const uint8_t* source = image.GetLevelPixels(level);
        if (source == nullptr || !resource->GetLevel(level, info)) continue;
        const uint64_t bytes = std::min(info.size, image.GetLevelSize(level));
        std::memcpy(info.pixels, source, bytes);
    }
    return resource;
}

bool qrTextureResourcePC::Init(int32_t width, int32_t height, int32_t levelCount, qImageFormat format,
                               uint8_t* pixels, bool dynamic)
{
    const int32_t log2w = ExactLog2(width);
    const int32_t log2h = ExactLog2(height);
    // The level count is refused outside 0..15 as well: a larger one would wrap its 4-bit field and size the
    // pixel block wrongly.
    if (log2w < 0 || log2h < 0 || levelCount < 0 || levelCount > 15) return false;
    const uint32_t format8 = static_cast<uint32_t>(format) & 0xFF;
    m_packed = (m_packed & (kPackedExternal | kPackedDynamic)) | format8 | (static_cast<uint32_t>(levelCount) << 8) |
               (static_cast<uint32_t>(log2w) << 12) | (static_cast<uint32_t>(log2h) << 16) |
               (dynamic ? kPackedDynamic : 0u);
    m_pixels = pixels;
    m_texture.reset();
    m_device = nullptr;
    return true;
}

uint32_t qrTextureResourcePC::GetPaletteSize() const
{
    const int32_t bits = qImageFormat_ChannelBits(GetFormat(), qImageChannel::PAL);
    return bits > 0 && bits < 16 ? 4u << bits : 0u;
}

uint64_t qrTextureResourcePC::GetLevelSize(int32_t level) const
{
    if (level < 0 || level >= 16) return 0;
    const uint64_t texels = (uint64_t{1} << ((m_packed >> 12) & 15)) *
                            (uint64_t{1} << ((m_packed >> 16) & 15)) *
                            (uint64_t{1} << ((m_packed >> 20) & 15));
    const int32_t bits = qImageFormat_BitsPerPixel(GetFormat());
    return static_cast<uint64_t>(bits) * (texels >> (2 * level)) / 8;
}

uint64_t qrTextureResourcePC::GetDataSize() const
{
    uint64_t total = 0;
    for (int32_t level = 0; level < GetLevelCount(); ++level)
        total += GetLevelSize(level);
    return total;
}

bool qrTextureResourcePC::GetLevel(int32_t level, qImageLevelInfo& info) const
{
    if (level < 0 || level >= GetLevelCount() || m_pixels == nullptr) return false;
    const uint32_t paletteSize = GetPaletteSize();
    uint64_t offset = paletteSize;
    for (int32_t i = 0; i < level; ++i)
        offset += GetLevelSize(i);
    // A deep level of a long, thin texture keeps sides of at least 1 rather than reporting a zero side.
    const int32_t width = std::max(GetWidth() >> level, 1);
    info.pixels = m_pixels + offset;
    info.size = GetLevelSize(level);
    info.palette = paletteSize != 0 ? m_pixels : nullptr;
    info.paletteSize = paletteSize;
    info.format = GetFormat();
    info.width = width;
    info.height = std::max(GetHeight() >> level, 1);
    info.pitch = qImageFormat_BitsPerPixel(GetFormat()) * width / 8;
    return true;
}

void qrTextureResourcePC::ReleaseContents()
{
    if ((m_flags & kFlagOwned) != 0)
    {
        qPlatform_MemFree(m_pixels);
        m_pixels = nullptr;
        m_texture.reset();
        m_device = nullptr;
    }
    qPlatform_MemFree(m_auxiliary);
    m_auxiliary = nullptr;
}

void ReleaseTextureRef(qrTextureRef& slot)
{
    slot.Release();
}

} // namespace Quarry_lib
