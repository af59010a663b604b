/*
 * Converts one image level into another that may differ in size and format. Palettised and
 * block-compressed sources are first expanded to ARGB_8888, and a palettised destination is staged
 * as ARGB_8888 and turned into indices at the end, so the middle deals with packed pixels alone.
 * There, the source channels that feed the destination are decoded into interleaved float planes,
 * resampled or dithered if needed, and encoded. The setup leads to one of three routes: a plain
 * row copy, strips of rows, or whole planes. Cursors built from one plane numbering tie decoder
 * and encoder together.
 */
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
    // Stays null when count is 0 or the allocation yields nothing, so users test it where they
    // asked for memory. No constructors run on the block, so T has to be a plain type.
    T* data = nullptr;

    explicit sTemp(std::size_t count)
    {
        if (count > 0) data = static_cast<T*>(qPlatform_MemAlloc(kqImageAllocTag, count * sizeof(T)));
    }
    ~sTemp() { qPlatform_MemFree(data); }
    // A copy would free the same block a second time.
    sTemp(const sTemp&) = delete;
    sTemp& operator=(const sTemp&) = delete;
};

// What the decoder reads: the caller's source or its ARGB_8888 expansion. It owns nothing, so the
// memory behind pixels must outlive it.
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
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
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
    // paletteSize counts bytes, four to an entry, so 64 bytes make 16 entries.
    const uint32_t entries = src.palette != nullptr ? src.paletteSize / 4 : 0;
    for (int32_t y = 0; y < src.height; ++y)
    {
        const uint8_t* row = src.pixels + static_cast<std::size_t>(y) * src.pitch;
        uint8_t* to = out + static_cast<std::size_t>(y) * src.width * 4;
        for (int32_t x = 0; x < src.width; ++x)
        {
            // Pixels narrower than a byte start at its top: at 4 bits, x = 0 takes the high nibble
            // and x = 1 the low one. A width other than 8 or 4 is read as 1 bit.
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
    // The planes are interleaved by pixel: with n = 4, plane 2 of pixel 3 is float 3 * 4 + 2 = 14.
    auto at = [&](int32_t x, int32_t y) -> float&
    { return planes[(static_cast<std::size_t>(y) * width + x) * n + plane]; };
    for (int32_t y = 0; y < height; ++y)
    {
        const bool even = (y & 1) == 0;
        // Odd rows run right to left, and step mirrors the error weights with them, so error goes
        // to pixels that are still to be quantised.
        const int32_t step = even ? 1 : -1;
        for (int32_t i = 0; i < width; ++i)
        {
            const int32_t x = even ? i : width - 1 - i;
            float& value = at(x, y);
            const float v = value;
            // The upper limit keeps a value raised by received error at the top level, and the
            // excess goes on through e. With max = 31, 0.5 becomes 15 / 31 and leaves an error of
            // about 0.016.
            const float q = std::min(std::floor(v * max), max);
            value = q / max;
            const float e = v - value;
            // The four shares, 7, 3, 5 and 1 sixteenths, add up to the whole error. A share that
            // would fall outside the image is dropped; without the checks it would land in a
            // neighbouring row.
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

// Each channel reads itself. Constants stand in for channels the source lacks, and alpha's is 1,
// so an image without alpha comes out opaque.
const qImageChannelMap& qImage_DefaultChannelMap()
{
    static const qImageChannelMap map = []
    {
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

// Reports no status: unusable arguments or a failed allocation end the call before the
// destination's pixels are touched. A null map means the default one.
void qImage_ConvertPixels(const qImageLevelInfo& dst, const qImageLevelInfo& src, qImageFilter filter,
                          qImageWindow window, qImageDither dither, bool keepPalette,
                          const qImageChannelMap* map)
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
    // Lives until the end of the function, because from points into it during decoding. A count of
    // 0 allocates nothing.
    sTemp<uint8_t> expanded(srcPaletteBits > 0 || qImageFormat_IsCompressed(src.format) ? srcCount * 4 : 0);
    if (srcPaletteBits > 0 || qImageFormat_IsCompressed(src.format))
    {
        if (expanded.data == nullptr) return;
        if (srcPaletteBits > 0)
            ExpandPalette(src, srcPaletteBits, expanded.data);
        else
            qImage_DecodeDxt(src.format, src.pixels, src.size, src.width, src.height, expanded.data);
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
    // Looked up by the working formats, not by those of src and dst, so expanded and staged levels
    // go through the ARGB_8888 codec.
    const qImageFormatDesc& srcDesc = qImageFormat_Desc(from.format);
    const qImageFormatDesc& dstDesc = qImageFormat_Desc(toFormat);
    // planeOf leads from a source channel to its plane, -1 for none, and kindOf leads back.
    // Entries of kindOf from n on are not set.
    int32_t planeOf[kqImageChannelCount];
    int32_t kindOf[kqImageChannelCount];
    std::fill(std::begin(planeOf), std::end(planeOf), -1);
    int32_t n = 0;
    for (int32_t c = 0; c < kqImageChannelCount; ++c)
    {
        const int32_t s = static_cast<int32_t>(channels.source[c]);
        // A source channel that feeds several destination channels gets a single plane, which they
        // share. Channels without bits on either side get none: with the default map, ARGB_8888
        // into a format of just red, green and blue makes n = 3.
        if (c == kX || s < 0 || s >= kqImageChannelCount || s == kX || planeOf[s] >= 0) continue;
        if (dstDesc.channelBits[c] > 0 && srcDesc.channelBits[s] > 0)
        {
            kindOf[n] = s;
            planeOf[s] = n++;
        }
    }

    // Which planes lose bits and so are dithered.
    bool dithered[kqImageChannelCount] = {};
    bool anyDithered = false;
    for (int32_t j = 0; j < n && dither == qImageDither::FloydSteinberg; ++j)
    {
        const int32_t bits = dstDesc.channelBits[kindOf[j]];
        // Widths are compared under the same channel kind: 8 bits going to 5 are dithered, 5 going
        // to 8 are not. The limit of 32 keeps the shift in step 8 defined. A palettised
        // destination counts as ARGB_8888 here.
        dithered[j] = bits > 0 && bits < srcDesc.channelBits[kindOf[j]] && bits < 32;
        anyDithered = anyDithered || dithered[j];
    }

    // Cursors point to writable floats while the map is const, hence the copy. It must live as
    // long as the cursors that point into it.
    float constants[kqImageChannelCount];
    std::copy(std::begin(channels.constant), std::end(channels.constant), constants);
    float scratch = 0.0f;
    // 5. Source cursors: the plane of each field position's channel, or a scratch float nobody reads.
    auto sourceCursors = [&](float* planes, qImageCursor(&cursors)[4])
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            // Cursors go by field position because that is how the codec looks them up. A field
            // without a plane still has to be decoded somewhere; stride 0 keeps those writes on
            // the one scratch float.
            const int32_t kind = static_cast<int32_t>(srcDesc.fieldOrder[k]);
            const bool hasPlane = kind >= 0 && kind < kqImageChannelCount && planeOf[kind] >= 0;
            cursors[k] = hasPlane ? qImageCursor{planes + planeOf[kind], n} : qImageCursor{&scratch, 0};
        }
    };
    // 7. Destination cursors: planes, or constants for channels without data.
    auto destinationCursors = [&](float* planes, qImageCursor(&cursors)[4])
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t c = static_cast<int32_t>(dstDesc.fieldOrder[k]);
            // The constant is picked by the source channel s, not by c. With the default map,
            // alpha missing from the source reads constants[A], which is 1.0, for each pixel.
            const int32_t s =
                c >= 0 && c < kqImageChannelCount ? static_cast<int32_t>(channels.source[c]) : -1;
            if (c == kX || s < 0 || s >= kqImageChannelCount)
                cursors[k] = {&constants[kX], 0};
            else if (s == kX || planeOf[s] < 0)
                cursors[k] = {&constants[s], 0};
            else
                cursors[k] = {planes + planeOf[s], n};
        }
    };

    qImageCursor cursors[4];
    const bool resize = dst.width != src.width || dst.height != src.height;
    // These are the working formats, so an expanded source or a staged destination can take this
    // route too. A map passed in rules it out, even one equal to the default.
    if (!resize && map == nullptr && from.format == qImageFormat::ARGB_8888 && toFormat == from.format)
    {
        // Every texture the interface loads passes here; eight bits a channel decoded and encoded again are
        // the same bytes, so a row copy gives them without the float planes.
        for (int32_t y = 0; y < src.height; ++y)
            std::memcpy(toPixels + static_cast<std::ptrdiff_t>(y) * toPitch,
                        from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch,
                        static_cast<std::size_t>(src.width) * 4);
    }
    else if (n > 0 && !resize && !anyDithered)
    {
        // Pixel by pixel with nothing between decode and encode: a strip of rows at a time keeps the planes
        // in the cache.
        const int32_t rows =
            std::max<int32_t>(1, static_cast<int32_t>(16384 / (static_cast<std::size_t>(n) * src.width)));
        // The strip stays within 16384 floats unless a single row needs more: 4 planes at width
        // 256 give 16 rows, while width 8192 falls back to the minimum of one.
        sTemp<float> strip(static_cast<std::size_t>(n) * src.width * std::min(rows, src.height));
        if (strip.data == nullptr) return;
        for (int32_t y = 0; y < src.height; y += rows)
        {
            const int32_t count = std::min(rows, src.height - y);
            // Set up again for each strip, because decode and encode leave the cursors past the
            // last pixel they handled.
            sourceCursors(strip.data, cursors);
            srcDesc.decode(srcDesc, from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch, cursors,
                           from.width, count, from.pitch);
            // The same planes, now in the order of the destination's fields.
            destinationCursors(strip.data, cursors);
            dstDesc.encode(dstDesc, cursors, toPixels + static_cast<std::ptrdiff_t>(y) * toPitch, dst.width,
                           count, toPitch);
        }
    }
    else
    {
        // 5-6. Planes of the destination size: decoded whole, or resampled from source rows decoded one at a
        // time as the resampler asks for them.
        sTemp<float> planes(static_cast<std::size_t>(n) * dstCount);
        // With n at 0 there is nothing to decode and no memory was asked for, so a null block is
        // no failure: the encoder below then fills the destination from constants alone.
        if (n > 0 && planes.data == nullptr) return;
        if (n > 0 && !resize)
        {
            sourceCursors(planes.data, cursors);
            srcDesc.decode(srcDesc, from.pixels, cursors, from.width, from.height, from.pitch);
        }
        else if (n > 0)
        {
            sTemp<float> row(static_cast<std::size_t>(n) * src.width);
            if (row.data == nullptr) return;
            // State for the resampler's row callback, passed by address, so it and the row buffer
            // have to stay in place until qImage_ResampleRows returns.
            struct sDecodeRows
            {
                const qImageFormatDesc* desc;
                const sLevel* level;
                float* row;
                int32_t n;
                int32_t planeAt[4]; // the plane of each field position, -1 for none
                float scratch;

                // Decodes source row r into the single row buffer and returns that buffer, so each
                // call overwrites the row returned before it. The cursors are local because decode
                // moves them.
                static const float* Row(void* context, int32_t r)
                {
                    auto* self = static_cast<sDecodeRows*>(context);
                    qImageCursor at[4];
                    for (int32_t k = 0; k < 4; ++k)
                        at[k] = self->planeAt[k] >= 0 ? qImageCursor{self->row + self->planeAt[k], self->n}
                                                      : qImageCursor{&self->scratch, 0};
                    const uint8_t* pixels =
                        self->level->pixels + static_cast<std::ptrdiff_t>(r) * self->level->pitch;
                    self->desc->decode(*self->desc, pixels, at, self->level->width, 1, self->level->pitch);
                    return self->row;
                }
            } rows{&srcDesc, &from, row.data, n, {-1, -1, -1, -1}, 0.0f};
            for (int32_t k = 0; k < 4; ++k)
            {
                const int32_t kind = static_cast<int32_t>(srcDesc.fieldOrder[k]);
                if (kind >= 0 && kind < kqImageChannelCount) rows.planeAt[k] = planeOf[kind];
            }
            // n * 4 * dst.width is the length of one destination row of planes in bytes: 3 planes
            // at width 100 take 1200.
            qImage_ResampleRows(n, filter, window, planes.data, dst.width, dst.height, n * 4 * dst.width,
                                {sDecodeRows::Row, &rows}, src.width, src.height, 1.0f);
        }

        // 8. Dither the planes whose channel loses bits.
        for (int32_t j = 0; j < n; ++j)
        {
            // Comes after resampling, since filtering a dithered plane would smooth its pattern
            // away. A 5-bit channel gets max = 31.
            if (dithered[j])
                DitherPlane(planes.data, n, j, dst.width, dst.height,
                            static_cast<float>((1u << dstDesc.channelBits[kindOf[j]]) - 1u));
        }

        // 9. Encode.
        destinationCursors(planes.data, cursors);
        // For a palettised destination this fills the staging block, from which step 10 makes the
        // indices.
        dstDesc.encode(dstDesc, cursors, toPixels, dst.width, dst.height, toPitch);
    }

    // 10. Indices into the real destination.
    if (dstPaletteBits > 0 && dst.palette != nullptr)
    {
        const int32_t bits = qImageFormat_BitsPerPixel(dst.format);
        if (keepPalette)
        {
            // Limited both by what an index can address and by what the palette holds: 4 bits with
            // 1024 bytes give 16 entries, and so do 8 bits with 64 bytes.
            const int32_t entries = static_cast<int32_t>(std::min<uint32_t>(1u << bits, dst.paletteSize / 4));
            // This call and the one in the other branch take pitches and sizes in different
            // orders, so arguments cannot be carried over by position.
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
