/*
 * Keeps a picture in one owned block: the palette, if the format has one, then the levels from
 * largest to smallest. Level addresses are not stored; GetLevelPixels works them out from format,
 * sides and level count, so those fields must change together with the block. GetLevel hands out
 * views into the block, which last until Destroy or Adopt frees it. Both Convert methods fill a
 * new image by passing such views to qImage_ConvertPixels, and FilterLevels does the same between
 * neighbouring levels of one image.
 */
#include "engine/image/q_image.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib
{

namespace
{

const char kFile[] = "engine/image/src/qimage";

// Halves the side once per level, rounding down but stopping at 1: 640 at level 3 is 80, and 5 at
// level 3 is 1, not 0.
int32_t LevelSide(int32_t side, int32_t level)
{
    // A level count is kept in 6 bits: levels past the 31st are 1 pixel wide, never a shift past the word.
    return level >= 31 ? 1 : std::max(1, side >> level);
}

} // namespace

// Bytes from one row to the next: 5 pixels of 4 bits are 20 bits, so 3 bytes. Block formats have
// no pixel rows and give 0.
int32_t qImage_LevelPitch(qImageFormat format, int32_t width, int32_t level)
{
    if (qImageFormat_IsCompressed(format)) return 0;
    const int64_t bits = int64_t{LevelSide(width, level)} * qImageFormat_BitsPerPixel(format);
    return static_cast<int32_t>((bits + 7) / 8);
}

uint64_t qImage_LevelSize(qImageFormat format, int32_t width, int32_t height, int32_t level)
{
    const uint64_t w = static_cast<uint64_t>(LevelSide(width, level));
    const uint64_t h = static_cast<uint64_t>(LevelSide(height, level));
    if (qImageFormat_IsCompressed(format))
    {
        // A part block counts as a whole one: 10 by 6 in COMP_DXT1 is 3 * 2 blocks of 8 bytes, so
        // 48.
        const uint64_t blockBytes = format == qImageFormat::COMP_DXT1 ? 8 : 16;
        return ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
    }
    // Packed tightly, 10 by 3 pixels of 1 bit are 30 bits, so 4 bytes; with a pitch of 2 the
    // padded size below is 6.
    const uint64_t bits = static_cast<uint64_t>(qImageFormat_BitsPerPixel(format));
    const uint64_t size = (w * h * bits + 7) / 8;
    // Mends writes and reads past the level: rows of PAL_1 and PAL_4 that end inside a byte are padded to
    // whole bytes, so every row a writer or reader steps to by the pitch lies inside the level.
    if (bits > 0 && bits < 8)
        return std::max(size, static_cast<uint64_t>(qImage_LevelPitch(format, width, level)) * h);
    return size;
}

qImage::qImage(int32_t width, int32_t height, int32_t levelCount, qImageFormat format)
{
    // Mends unsafe input (sizes read from files): sides outside 0 to 32768 leave the image empty, and a block
    // above 1 GiB is not asked for, which leaves the block null as a failed allocation does.
    if (width < 0 || height < 0 || width > kqImageMaxSide || height > kqImageMaxSide) return;
    SetFields(width, height, levelCount, format);
    const uint64_t size = GetImageSize();
    // The fields stay set here and after a failed allocation, so an image can report sides and
    // format while holding no pixels. Test the pixels, not the sides.
    if (size == 0 || size > kqImageMaxBytes) return;
    m_pixels = static_cast<uint8_t*>(qPlatform_MemAlloc(kqImageAllocTag, static_cast<std::size_t>(size)));
}

// The format takes bits 0 to 7 and the level count bits 8 to 13, so a count of 64 is stored as 0.
// The block is the caller's concern.
void qImage::SetFields(int32_t width, int32_t height, int32_t levelCount, qImageFormat format)
{
    m_packed = (static_cast<uint32_t>(format) & 0xFF) | ((static_cast<uint32_t>(levelCount) & 63) << 8);
    m_width = width;
    m_height = height;
    m_depth = 0;
}

// Forgets the block without freeing it; Destroy and Adopt free it first, or it would leak.
void qImage::Clear()
{
    m_packed = 0;
    m_width = 0;
    m_height = 0;
    m_depth = 0;
    m_pixels = nullptr;
}

// Takes over the block on every path, keeping it or freeing it, so the caller must not free it
// afterwards. The old block goes first: never pass the one the image already holds. A null block
// with fitting sides sets the fields alone.
void qImage::Adopt(int32_t width, int32_t height, int32_t levelCount, qImageFormat format, void* block,
                   uint64_t blockSize)
{
    qPlatform_MemFree(m_pixels);
    Clear();
    const bool sidesFit = width >= 0 && height >= 0 && width <= kqImageMaxSide && height <= kqImageMaxSide;
    if (sidesFit) SetFields(width, height, levelCount, format);
    if (block == nullptr)
    {
        if (!sidesFit) Clear();
        return;
    }
    const bool fits = sidesFit && blockSize >= GetImageSize() && GetImageSize() <= kqImageMaxBytes;
    if (!fits)
    {
        qAssertFailed("Quarry_lib::qImage::Adopt", kFile, __LINE__, "blockSize >= GetImageSize()");
        qPlatform_MemFree(block);
        Clear();
        return;
    }
    m_pixels = static_cast<uint8_t*>(block);
}

void qImage::Destroy()
{
    qPlatform_MemFree(m_pixels);
    Clear();
}

int32_t qImage::GetBitsPerPixel() const
{
    return qImageFormat_BitsPerPixel(GetFormat());
}

// Four bytes for each of 2^bits entries: 8 index bits give 1024 bytes, 1 bit gives 8, no index
// channel gives 0.
uint32_t qImage::GetPaletteSize() const
{
    const int32_t bits = qImageFormat_ChannelBits(GetFormat(), qImageChannel::PAL);
    return bits > 0 ? 4u << bits : 0u;
}

uint8_t* qImage::GetPalette() const
{
    return GetPaletteSize() > 0 ? m_pixels : nullptr;
}

uint64_t qImage::GetLevelSize(int32_t level) const
{
    return qImage_LevelSize(GetFormat(), m_width, m_height, level);
}

uint64_t qImage::GetImageSize() const
{
    uint64_t size = GetPaletteSize();
    for (int32_t level = 0; level < GetLevelCount(); ++level)
        size += GetLevelSize(level);
    return size;
}

uint8_t* qImage::GetLevelPixels(int32_t level) const
{
    if (m_pixels == nullptr || level < 0 || level >= GetLevelCount()) return nullptr;
    uint64_t offset = GetPaletteSize();
    for (int32_t i = 0; i < level; ++i)
        offset += GetLevelSize(i);
    return m_pixels + offset;
}

bool qImage::GetLevel(int32_t level, qImageLevelInfo& info) const
{
    info = {};
    uint8_t* pixels = GetLevelPixels(level);
    if (pixels == nullptr) return false;
    info.pixels = pixels;
    info.size = GetLevelSize(level);
    info.palette = GetPalette();
    info.paletteSize = GetPaletteSize();
    info.format = GetFormat();
    info.width = LevelSide(m_width, level);
    info.height = LevelSide(m_height, level);
    info.pitch = qImage_LevelPitch(GetFormat(), m_width, level);
    return true;
}

// Mode 1 turns the rows upside down, 2 mirrors each row, 3 does both. Pixels move as whole bytes,
// so formats under 8 bits per pixel are left as they are.
void qImage::Flip(int32_t mode)
{
    if (mode == 0 || GetLevelCount() == 0 || m_pixels == nullptr) return;
    const int32_t bytesPerPixel = GetBitsPerPixel() / 8;
    // Block formats have no rows to swap.
    if (qImageFormat_IsCompressed(GetFormat()) || bytesPerPixel == 0 || mode < 1 || mode > 3) return;
    // Level 0 is the largest, so one scratch block serves every level. The copy is needed because
    // rows are overwritten while they still have to be read.
    const uint64_t scratchSize = GetLevelSize(0);
    uint8_t* scratch = static_cast<uint8_t*>(qPlatform_MemAlloc(kqImageAllocTag, scratchSize));
    if (scratch == nullptr) return;
    for (int32_t level = 0; level < GetLevelCount(); ++level)
    {
        qImageLevelInfo info;
        if (!GetLevel(level, info))
        {
            qAssertFailed("Quarry_lib::qImage::Flip", kFile, __LINE__,
                          level == 0 ? "GetLevel( 0, levelInfo )" : "GetLevel( level, levelInfo )");
            continue;
        }
        std::memcpy(scratch, info.pixels, info.size);
        const std::size_t rowBytes = static_cast<std::size_t>(info.width) * bytesPerPixel;
        for (int32_t y = 0; y < info.height; ++y)
        {
            const int32_t fromY = mode == 2 ? y : info.height - 1 - y;
            uint8_t* to = info.pixels + static_cast<std::size_t>(y) * info.pitch;
            const uint8_t* from = scratch + static_cast<std::size_t>(fromY) * info.pitch;
            if (mode == 1)
            {
                std::memcpy(to, from, rowBytes);
                continue;
            }
            for (int32_t x = 0; x < info.width; ++x)
                std::memcpy(to + static_cast<std::size_t>(x) * bytesPerPixel,
                            from + static_cast<std::size_t>(info.width - 1 - x) * bytesPerPixel,
                            bytesPerPixel);
        }
    }
    qPlatform_MemFree(scratch);
}

// The source may be a block format but the target may not: that gives null, as does a source
// without pixels.
std::unique_ptr<qImage> qImage::Convert(qImageFormat format, const qImageChannelMap* map) const
{
    if (!qImageFormat_IsValid(format) || qImageFormat_IsCompressed(format)) return nullptr;
    if (!qImageFormat_IsValid(GetFormat()) || m_pixels == nullptr) return nullptr;
    auto image = std::make_unique<qImage>(m_width, m_height, GetLevelCount(), format);
    if (image->IsEmpty()) return nullptr;
    for (int32_t level = 0; level < GetLevelCount(); ++level)
    {
        qImageLevelInfo src, dst;
        if (!GetLevel(level, src))
            qAssertFailed("Quarry_lib::qImage::Convert", kFile, __LINE__, "GetLevel( level, srcLevelInfo )");
        if (!image->GetLevel(level, dst))
            qAssertFailed("Quarry_lib::qImage::Convert", kFile, __LINE__,
                          "newImage->GetLevel( level, dstLevelInfo )");
        qImage_ConvertPixels(dst, src, qImageFilter::Point, qImageWindow::None, qImageDither::None, level > 0,
                             map);
    }
    return image;
}

std::unique_ptr<qImage> qImage::Convert(int32_t width, int32_t height, int32_t levelCount,
                                        qImageFormat format, qImageFilter filter, qImageWindow window,
                                        qImageDither dither, const qImageChannelMap* map) const
{
    if (!qImageFormat_IsValid(format) || qImageFormat_IsCompressed(format)) return nullptr;
    if (!qImageFormat_IsValid(GetFormat()) || m_pixels == nullptr) return nullptr;
    auto image = std::make_unique<qImage>(width, height, levelCount, format);
    if (image->IsEmpty()) return nullptr;
    // Levels both images have are converted from the source's own level, the rest filtered down
    // from the last of those. A 1-level source asked for 4 levels converts level 0, then
    // FilterLevels(0) makes 1, 2 and 3.
    const int32_t common = std::min(GetLevelCount(), image->GetLevelCount());
    for (int32_t level = 0; level < common; ++level)
    {
        qImageLevelInfo src, dst;
        if (!GetLevel(level, src))
            qAssertFailed("Quarry_lib::qImage::Convert", kFile, __LINE__, "GetLevel( level, srcLevelInfo )");
        if (!image->GetLevel(level, dst))
            qAssertFailed("Quarry_lib::qImage::Convert", kFile, __LINE__,
                          "newImage->GetLevel( level, dstLevelInfo )");
        qImage_ConvertPixels(dst, src, filter, window, dither, level > 0, map);
    }
    if (common > 0 && image->GetLevelCount() > common)
        image->FilterLevels(common - 1, filter, window, dither);
    return image;
}

// Rebuilds the levels after n in ascending order, since each is made from the one just finished.
// Level 0 is never written, even when n is -1.
bool qImage::FilterLevels(int32_t n, qImageFilter filter, qImageWindow window, qImageDither dither)
{
    if (GetLevelCount() < n) return false;
    for (int32_t level = std::max(n + 1, 1); level < GetLevelCount(); ++level)
    {
        qImageLevelInfo src, dst;
        if (!GetLevel(level - 1, src))
            qAssertFailed("Quarry_lib::qImage::FilterLevels", kFile, __LINE__,
                          "GetLevel( level-1, srcLevelInfo )");
        if (!GetLevel(level, dst))
            qAssertFailed("Quarry_lib::qImage::FilterLevels", kFile, __LINE__,
                          "GetLevel( level, dstLevelInfo )");
        // No channel map here: when Convert calls this, the map has already been applied to the
        // level being read.
        qImage_ConvertPixels(dst, src, filter, window, dither, true, nullptr);
    }
    return true;
}

} // namespace Quarry_lib
