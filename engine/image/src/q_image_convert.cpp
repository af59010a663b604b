#include "engine/core/q_memory.h"
#include "engine/image/q_image.h"
#include "engine/image/q_image_palette.h"
#include "engine/image/q_image_resample.h"
#include "engine/image/src/q_image_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quarry_lib
{

namespace
{

constexpr int32_t kX = static_cast<int32_t>(qImageChannel::X);

// A temporary block from the engine allocator, freed when it goes out of scope.
template <class T> struct sTemp
{
    T* data = nullptr;

    explicit sTemp(std::size_t count)
    {
        if (count > 0) data = static_cast<T*>(qPlatform_MemAlloc(kqImageAllocTag, count * sizeof(T)));
    }
    ~sTemp() { qPlatform_MemFree(data); }
    sTemp(const sTemp&) = delete;
    sTemp& operator=(const sTemp&) = delete;
};

struct sLevel
{
    const uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;
    qImageFormat format;
};

uint32_t ReadLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Palette indices to ARGB_8888 words; an index past the palette shows its last entry, an empty palette black.
void ExpandPalette(const qImageLevelInfo& src, int32_t bits, uint8_t* out)
{
    const uint32_t entries = src.palette != nullptr ? src.paletteSize / 4 : 0;
    for (int32_t y = 0; y < src.height; ++y)
    {
        const uint8_t* row = src.pixels + static_cast<std::size_t>(y) * src.pitch;
        uint8_t* to = out + static_cast<std::size_t>(y) * src.width * 4;
        for (int32_t x = 0; x < src.width; ++x)
        {
            uint32_t index;
            if (bits == 8)
                index = row[x];
            else if (bits == 4)
                index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
            else
                index = (row[x >> 3] >> (7 - (x & 7))) & 1;
            const uint32_t word =
                entries == 0 ? 0u : ReadLE32(src.palette + 4 * std::min<uint32_t>(index, entries - 1));
            WriteLE32(to + 4 * x, word);
        }
    }
}

// Serpentine Floyd-Steinberg over one plane of pixel-major planes, to max + 1 levels.
void DitherPlane(float* planes, int32_t n, int32_t plane, int32_t width, int32_t height, float max)
{
    auto at = [&](int32_t x, int32_t y) -> float& {
        return planes[(static_cast<std::size_t>(y) * width + x) * n + plane];
    };
    for (int32_t y = 0; y < height; ++y)
    {
        const bool even = (y & 1) == 0;
        const int32_t step = even ? 1 : -1;
        for (int32_t i = 0; i < width; ++i)
        {
            const int32_t x = even ? i : width - 1 - i;
            float& value = at(x, y);
            const float v = value;
            const float q = std::min(std::floor(v * max), max);
            value = q / max;
            const float e = v - value;
            if (x + step >= 0 && x + step < width) at(x + step, y) += e * (7.0f / 16.0f);
            if (y + 1 < height)
            {
                if (x - step >= 0 && x - step < width) at(x - step, y + 1) += e * (3.0f / 16.0f);
                at(x, y + 1) += e * (5.0f / 16.0f);
                if (x + step >= 0 && x + step < width) at(x + step, y + 1) += e * (1.0f / 16.0f);
            }
        }
    }
}

} // namespace

const qImageChannelMap& qImage_DefaultChannelMap()
{
    static const qImageChannelMap map = [] {
        qImageChannelMap m{};
        for (int32_t c = 0; c < kqImageChannelCount; ++c)
        {
            m.source[c] = static_cast<qImageChannel>(c);
            m.constant[c] = 0.0f;
        }
        m.constant[static_cast<int32_t>(qImageChannel::A)] = 1.0f;
        return m;
    }();
    return map;
}

void qImage_ConvertPixels(const qImageLevelInfo& dst, const qImageLevelInfo& src, qImageFilter filter,
                          qImageWindow window, qImageDither dither, bool keepPalette, const qImageChannelMap* map)
{
    if (!qImageFormat_IsValid(src.format) || !qImageFormat_IsValid(dst.format)) return;
    // No block encoder: a block-compressed destination is never written.
    if (qImageFormat_IsCompressed(dst.format)) return;
    if (src.pixels == nullptr || dst.pixels == nullptr) return;
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;

    const std::size_t srcCount = static_cast<std::size_t>(src.width) * src.height;
    const std::size_t dstCount = static_cast<std::size_t>(dst.width) * dst.height;

    // 1. Palettised or block-compressed sources become a temporary ARGB_8888 level.
    sLevel from{src.pixels, src.width, src.height, src.pitch, src.format};
    const int32_t srcPaletteBits = qImageFormat_ChannelBits(src.format, qImageChannel::PAL);
    sTemp<uint8_t> expanded(srcPaletteBits > 0 || qImageFormat_IsCompressed(src.format) ? srcCount * 4 : 0);
    if (srcPaletteBits > 0 || qImageFormat_IsCompressed(src.format))
    {
        if (expanded.data == nullptr) return;
        if (srcPaletteBits > 0)
            ExpandPalette(src, srcPaletteBits, expanded.data);
        else
            qImage_DecodeDxt(src.format, src.pixels, src.size, src.width, src.height,
                             expanded.data);
        from = {expanded.data, src.width, src.height, src.width * 4, qImageFormat::ARGB_8888};
    }

    // 2. Palettised destinations are first written as ARGB_8888.
    const int32_t dstPaletteBits = qImageFormat_ChannelBits(dst.format, qImageChannel::PAL);
    sTemp<uint8_t> staged(dstPaletteBits > 0 ? dstCount * 4 : 0);
    uint8_t* toPixels = dst.pixels;
    int32_t toPitch = dst.pitch;
    qImageFormat toFormat = dst.format;
    if (dstPaletteBits > 0)
    {
        if (staged.data == nullptr) return;
        toPixels = staged.data;
        toPitch = dst.width * 4;
        toFormat = qImageFormat::ARGB_8888;
    }

    // 3-4. One plane per source channel kind that feeds a destination channel.
    const qImageChannelMap& channels = map != nullptr ? *map : qImage_DefaultChannelMap();
    const qImageFormatDesc& srcDesc = qImageFormat_Desc(from.format);
    const qImageFormatDesc& dstDesc = qImageFormat_Desc(toFormat);
    int32_t planeOf[kqImageChannelCount];
    int32_t kindOf[kqImageChannelCount];
    std::fill(std::begin(planeOf), std::end(planeOf), -1);
    int32_t n = 0;
    for (int32_t c = 0; c < kqImageChannelCount; ++c)
    {
        const int32_t s = static_cast<int32_t>(channels.source[c]);
        if (c == kX || s < 0 || s >= kqImageChannelCount || s == kX || planeOf[s] >= 0) continue;
        if (dstDesc.channelBits[c] > 0 && srcDesc.channelBits[s] > 0)
        {
            kindOf[n] = s;
            planeOf[s] = n++;
        }
    }

    // 5. Decode.
    sTemp<float> planes(static_cast<std::size_t>(n) * srcCount);
    if (n > 0 && planes.data == nullptr) return;
    float scratch = 0.0f;
    qImageCursor cursors[4];
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t kind = static_cast<int32_t>(srcDesc.fieldOrder[k]);
        const bool hasPlane = kind >= 0 && kind < kqImageChannelCount && planeOf[kind] >= 0;
        cursors[k] = hasPlane ? qImageCursor{planes.data + planeOf[kind], n} : qImageCursor{&scratch, 0};
    }
    if (n > 0) srcDesc.decode(srcDesc, from.pixels, cursors, from.width, from.height, from.pitch);

    // 6. Resize.
    float* work = planes.data;
    sTemp<float> resized(n > 0 && (dst.width != src.width || dst.height != src.height)
                             ? static_cast<std::size_t>(n) * dstCount
                             : 0);
    if (resized.data != nullptr)
    {
        qImage_Resample(n, filter, window, resized.data, dst.width, dst.height, n * 4 * dst.width, planes.data,
                        src.width, src.height, n * 4 * src.width, 1.0f);
        work = resized.data;
    }
    else if (n > 0 && (dst.width != src.width || dst.height != src.height))
    {
        return;
    }

    // 7. Destination cursors: planes, or constants for channels without data.
    float constants[kqImageChannelCount];
    std::copy(std::begin(channels.constant), std::end(channels.constant), constants);
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t c = static_cast<int32_t>(dstDesc.fieldOrder[k]);
        const int32_t s = c >= 0 && c < kqImageChannelCount ? static_cast<int32_t>(channels.source[c]) : -1;
        if (c == kX || s < 0 || s >= kqImageChannelCount)
            cursors[k] = {&constants[kX], 0};
        else if (s == kX || planeOf[s] < 0)
            cursors[k] = {&constants[s], 0};
        else
            cursors[k] = {work + planeOf[s], n};
    }

    // 8. Dither the planes whose channel loses bits.
    if (dither == qImageDither::FloydSteinberg)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            const int32_t bits = dstDesc.channelBits[kindOf[j]];
            if (bits > 0 && bits < srcDesc.channelBits[kindOf[j]] && bits < 32)
                DitherPlane(work, n, j, dst.width, dst.height, static_cast<float>((1u << bits) - 1u));
        }
    }

    // 9. Encode.
    dstDesc.encode(dstDesc, cursors, toPixels, dst.width, dst.height, toPitch);

    // 10. Indices into the real destination.
    if (dstPaletteBits > 0 && dst.palette != nullptr)
    {
        const int32_t bits = qImageFormat_BitsPerPixel(dst.format);
        if (keepPalette)
        {
            const int32_t entries = static_cast<int32_t>(std::min<uint32_t>(1u << bits, dst.paletteSize / 4));
            qImage_MapToPalette(staged.data, dst.height, bits, dst.pixels, dst.pitch, dst.palette, entries,
                                toPitch, dst.width);
        }
        else
        {
            qImage_QuantiseToPalette(bits, dst.pixels, dst.pitch, dst.palette, dst.paletteSize, staged.data,
                                     toPitch, dst.width, dst.height);
        }
    }
}

} // namespace Quarry_lib
