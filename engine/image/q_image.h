// The engine's in-memory picture: one owned block holding an optional palette and then a chain of levels
// (level 0 at full size, each further level halved), all in one pixel format.
#pragma once

#include "engine/image/q_image_format.h"

#include <cstdint>
#include <memory>

namespace Quarry_lib
{

class qIOStream;

// Sides above this, or blocks above kqImageMaxBytes, are refused: such an image stays empty.
inline constexpr int32_t kqImageMaxSide = 32768;
inline constexpr uint64_t kqImageMaxBytes = uint64_t{1} << 30;
inline constexpr int kqImageAllocTag = 6;

struct qImageLevelInfo
{
    uint8_t* pixels;
    uint64_t size;
    uint8_t* palette; // null when the format has none
    uint32_t paletteSize;
    qImageFormat format;
    int32_t width;
    int32_t height;
    int32_t pitch; // 0 for the block formats
};

enum class qImageFilter : int32_t
{
    Point,
    Box,
    Triangle,
    Cubic,
    Quadratic,
    Catrom,
    Gaussian,
    Sinc,
    Bell,
    Bessel,
    Lanczos,
    Mitchell,
};

enum class qImageWindow : int32_t
{
    None,
    Hanning,
    Hamming,
    Sinc,
    Blackman,
    Kaiser,
};

enum class qImageDither : int32_t
{
    None,
    FloydSteinberg,
};

// Which source channel feeds each destination channel, and the value a destination channel gets when its
// source channel has no data (constant[source kind]; constant[X] fills unused bits).
struct qImageChannelMap
{
    qImageChannel source[kqImageChannelCount];
    float constant[kqImageChannelCount];
};

// Every channel from itself; constants 0 but alpha 1.
const qImageChannelMap& qImage_DefaultChannelMap();

// Converts one level into another of any format, size and palette. keepPalette (palettised destinations
// only): match the destination's palette rather than build one into it. A format outside 0 to 43 on either
// side, or a block-compressed destination, converts nothing.
void qImage_ConvertPixels(const qImageLevelInfo& dst, const qImageLevelInfo& src, qImageFilter filter,
                          qImageWindow window, qImageDither dither, bool keepPalette,
                          const qImageChannelMap* map);

class qImage
{
public:
    qImage() = default;
    // Contents undefined. Sides outside 0 to 32768 leave the image empty (all fields 0); a block above 1 GiB
    // or a failed allocation leave the fields set and the block null.
    qImage(int32_t width, int32_t height, int32_t levelCount, qImageFormat format);
    ~qImage() { Destroy(); }
    qImage(const qImage&) = delete;
    qImage& operator=(const qImage&) = delete;

    // Forgets the block without freeing it.
    void Clear();
    // Frees the current block and takes the given one (which may be null), blockSize bytes long; a block too
    // small for the image it is said to hold is a caller's error: asserted, freed, and the image left empty.
    void Adopt(int32_t width, int32_t height, int32_t levelCount, qImageFormat format, void* block,
               uint64_t blockSize);
    void Destroy();

    qImageFormat GetFormat() const { return static_cast<qImageFormat>(m_packed & 0xFF); }
    int32_t GetLevelCount() const { return static_cast<int32_t>((m_packed >> 8) & 63); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetDepth() const { return m_depth; }
    bool IsEmpty() const { return m_pixels == nullptr; }

    int32_t GetBitsPerPixel() const;
    uint32_t GetPaletteSize() const;
    uint8_t* GetPalette() const;
    uint64_t GetLevelSize(int32_t level) const;
    uint64_t GetImageSize() const;
    // Null for a level at or beyond the level count, or when the image holds no block.
    uint8_t* GetLevelPixels(int32_t level) const;
    // False, with the record zeroed, for a level at or beyond the level count or an image without a block.
    bool GetLevel(int32_t level, qImageLevelInfo& info) const;

    // Mirrors every level in place: 1 top and bottom, 2 left and right, 3 both; other modes nothing.
    void Flip(int32_t mode);

    // A new image in another format (and, in the second form, size and level count); null when the format is
    // outside 0 to 43 or block-compressed, or the new image could not be made. Levels the source lacks are
    // filtered down from the last one converted.
    std::unique_ptr<qImage> Convert(qImageFormat format, const qImageChannelMap* map = nullptr) const;
    std::unique_ptr<qImage> Convert(int32_t width, int32_t height, int32_t levelCount, qImageFormat format,
                                    qImageFilter filter, qImageWindow window, qImageDither dither,
                                    const qImageChannelMap* map = nullptr) const;
    // Reads a picture file, the loader chosen by the name's extension (q_image_loaders.h); null when there is
    // no loader for the name, the file cannot be opened or the loader refuses it. The stream form reads from
    // where the stream stands and leaves it open.
    static std::unique_ptr<qImage> Import(const char* path);
    static std::unique_ptr<qImage> Import(qIOStream* stream, const char* name);

    // Rebuilds levels n + 1 to the last, each from the one above; false when the image has fewer than n
    // levels.
    bool FilterLevels(int32_t n, qImageFilter filter, qImageWindow window, qImageDither dither);

private:
    void SetFields(int32_t width, int32_t height, int32_t levelCount, qImageFormat format);

    uint32_t m_packed = 0; // bits 0-7 format, 8-13 level count
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    uint8_t* m_pixels = nullptr;
};

// The size in bytes of a level of the given geometry (with depth 0 counting as 1), computed in 64 bits.
uint64_t qImage_LevelSize(qImageFormat format, int32_t width, int32_t height, int32_t level);
int32_t qImage_LevelPitch(qImageFormat format, int32_t width, int32_t level);

} // namespace Quarry_lib
