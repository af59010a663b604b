#include "UI_Lib_Plus/rect_pc.h"

#include "engine/core/q_log.h"
#include "engine/image/q_image.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_draw_batch.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Quarry_lib;

namespace
{
// The UI's own quads in the renderer's batch and their texture: the batch flushes a change of texture, and a
// full thousand, with its own shader, so the UI flushes them itself with the current one first.
const qrTextureResourcePC* g_rectTexture = nullptr;
int32_t g_rectQuads = 0;

cResampleTable g_tableX;
cResampleTable g_tableY;

constexpr int32_t kResampleSize = 256;
} // namespace

namespace
{
// Makes room in the renderer's batch for one quad of the UI's with this texture: what others queued goes out
// first with the batch's own shader, and the UI's own quads with the current one when the texture changes
// or the batch is about to flush a full thousand.
DrawBatch& RectDrawBatch_Room(const qrTextureRef& texture)
{
    DrawBatch& batch = DrawBatch_Global();
    if (batch.QuadCount() != g_rectQuads)
    {
        // Quads someone else queued go out with the batch's own shader; the caller's stays current.
        qrDrawShader* current = qRender::GetDrawShader();
        batch.Flush(false);
        if (current != qRender::GetDrawShader()) qRender::SetDrawShader(current);
        g_rectQuads = 0;
    }
    if (g_rectQuads > 0 && (texture.get() != g_rectTexture || g_rectQuads >= DrawBatch::kMaxQuads - 1))
        RectDrawBatch_Flush();
    return batch;
}

void RectDrawBatch_Taken(const qrTextureRef& texture)
{
    g_rectTexture = texture.get();
    g_rectQuads = DrawBatch_Global().QuadCount(); // a quad without area is not taken
}
} // namespace

void RectDrawBatch_Add(const qrTextureRef& texture, float x0, float y0, float x1, float y1, float u0,
                       float v0, float u1, float v1, const uint32_t (&colours)[4], float z)
{
    DrawBatch& batch = RectDrawBatch_Room(texture);
    DrawBatchQuadGradient quad;
    quad.texture = texture;
    quad.x0 = x0;
    quad.y0 = y0;
    quad.x1 = x1;
    quad.y1 = y1;
    quad.u0 = u0;
    quad.v0 = v0;
    quad.u1 = u1;
    quad.v1 = v1;
    std::copy(std::begin(colours), std::end(colours), quad.colours);
    quad.z = z;
    batch.AddQuadGradient(std::move(quad));
    RectDrawBatch_Taken(texture);
}

void RectDrawBatch_AddPlaced(const qrTextureRef& texture, const DrawBatchVertex (&vertices)[4])
{
    RectDrawBatch_Room(texture).AddPlacedQuad(texture, vertices);
    RectDrawBatch_Taken(texture);
}

void RectDrawBatch_Flush()
{
    if (g_rectQuads > 0 && DrawBatch_Global().QuadCount() == g_rectQuads) DrawBatch_Global().Flush(true);
    g_rectQuads = 0;
    g_rectTexture = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------

int32_t cColourGradient::Reset()
{
    x0 = y0 = 0.0f;
    x1 = y1 = 1.0f;
    std::memset(corners, 0, sizeof(corners));
    return 0;
}

void cColourGradient::Set(float left, float top, float right, float bottom, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
    x0 = left;
    y0 = top;
    x1 = right;
    y1 = bottom;
    const uint32_t words[4] = {topLeft, topRight, bottomLeft, bottomRight};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            corners[i][c] = static_cast<float>((words[i] >> (24 - 8 * c)) & 0xFF) / 255.0f;
}

uint32_t cColourGradient::ColourAt(float x, float y) const
{
    const float u = (x - x0) / (x1 - x0);
    const float v = (y - y0) / (y1 - y0);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
    {
        const float top = corners[0][c] + (corners[1][c] - corners[0][c]) * u;
        const float bottom = corners[2][c] + (corners[3][c] - corners[2][c]) * u;
        const float value = (top + (bottom - top) * v) * 255.0f;
        const auto byte = value > -2147483648.0f && value < 2147483648.0f
                              ? static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu
                              : 0u;
        out |= byte << (24 - 8 * c);
    }
    return out;
}

void cColourGradient::FillQuadCorners(float x, float y, float width, float height, uint32_t (&out)[4]) const
{
    out[0] = ColourAt(x, y);
    out[1] = ColourAt(x + width, y);
    out[2] = ColourAt(x + width, y + height);
    out[3] = ColourAt(x, y + height);
}

// ---------------------------------------------------------------------------------------------------------------

void BuildResampleTable(cResampleTable& table, int32_t sourceSize, float blur)
{
    table.samples = kResampleSize;
    table.taps.assign(kResampleSize, {});
    if (sourceSize <= 0 || !(blur > 0.0f)) return;
    const float a = static_cast<float>(kResampleSize) / static_cast<float>(sourceSize);
    const float support = a < 1.0f ? 1.25f * blur / a : 1.25f * blur;
    const float inverse = a < 1.0f ? a / blur : 1.0f / blur;
    const float norm = std::sqrt(2.0f / std::numbers::pi_v<float>);
    for (int32_t i = 0; i < kResampleSize; ++i)
    {
        const float centre = (static_cast<float>(i) + 0.5f) / a;
        std::map<int32_t, uint32_t> merged; // by source index, in order
        const auto first = static_cast<int32_t>(std::floor(centre - support));
        const auto last = static_cast<int32_t>(std::ceil(centre + support));
        for (int32_t k = first; k <= last; ++k)
        {
            const float o = (centre - static_cast<float>(k) - 0.5f) * inverse;
            const auto weight = static_cast<uint32_t>(std::exp(-2.0f * o * o) / norm * 32767.0f);
            if (weight == 0) continue;
            // Reflected at the edges: -1 reads 1, S reads S - 1. A support wider than the source stays
            // inside.
            int32_t source = k < 0 ? -k : (k >= sourceSize ? 2 * sourceSize - k - 1 : k);
            source = std::clamp(source, 0, sourceSize - 1);
            merged[source] += weight;
        }
        uint64_t sum = 0;
        for (const auto& [source, weight] : merged)
            sum += weight;
        auto& taps = table.taps[static_cast<size_t>(i)];
        for (const auto& [source, weight] : merged)
            taps.push_back(
                {static_cast<uint16_t>(source), static_cast<uint16_t>(uint64_t{weight} * 32767u / sum)});
    }
}

void BuildResampleTables(float blur)
{
    const float width = g_UIRoot != nullptr ? g_UIRoot->GetScreenWidth() : 640.0f;
    const float height = g_UIRoot != nullptr ? g_UIRoot->GetScreenHeight() : 512.0f;
    BuildResampleTables(blur, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void BuildResampleTables(float blur, int32_t width, int32_t height)
{
    BuildResampleTable(g_tableX, width, blur);
    BuildResampleTable(g_tableY, height, blur);
}

const cResampleTable& GetResampleTableX()
{
    return g_tableX;
}

const cResampleTable& GetResampleTableY()
{
    return g_tableY;
}

namespace
{
// A table's taps laid end to end, those past a line of `along` pixels left out: sample i's taps are
// taps[first[i]] to taps[first[i + 1]].
struct FlatTaps
{
    FlatTaps(const cResampleTable& table, int32_t along)
    {
        first.push_back(0);
        for (const auto& sample : table.taps)
        {
            for (const cResampleTap& tap : sample)
                if (tap.source < along) taps.push_back(tap);
            first.push_back(static_cast<uint32_t>(taps.size()));
        }
    }
    std::vector<cResampleTap> taps;
    std::vector<uint32_t> first;
};

// A weighted channel sum as the output byte. The weights of a sample add up to at most 32767, so a sum of
// them times 255 fits 32 bits.
uint32_t ResampledChannel(uint32_t sum)
{
    return std::min(sum >> 15, 255u);
}

uint32_t ResampledPixel(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | ResampledChannel(r) << 16 | ResampledChannel(g) << 8 | ResampledChannel(b);
}

// Across: each row of width pixels to the table's samples. With SSE2 two taps go at once: the two pixels'
// channels interleaved (b0 b1 g0 g1 r0 r1 a0 a1) against (w0 w1) give each channel's two products summed, the
// same whole numbers as one by one.
void ResampleRows(const uint32_t* in, int32_t width, int32_t rows, const cResampleTable& table, uint32_t* out)
{
    FlatTaps flat(table, width);
#if defined(__SSE2__)
    struct Pair
    {
        uint32_t first, second;
        int32_t weights; // w0 in the low half, w1 in the high one
    };
    std::vector<Pair> pairs;
    std::vector<uint32_t> firstPair{0};
    for (size_t i = 0; i + 1 < flat.first.size(); ++i)
    {
        for (uint32_t k = flat.first[i]; k < flat.first[i + 1]; k += 2)
        {
            const cResampleTap a = flat.taps[k];
            const cResampleTap b = k + 1 < flat.first[i + 1] ? flat.taps[k + 1] : cResampleTap{a.source, 0};
            pairs.push_back(
                {a.source, b.source, static_cast<int32_t>(uint32_t{a.weight} | uint32_t{b.weight} << 16)});
        }
        firstPair.push_back(static_cast<uint32_t>(pairs.size()));
    }
    const __m128i zero = _mm_setzero_si128();
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint32_t* row = in + static_cast<ptrdiff_t>(y) * width;
        uint32_t* outRow = out + static_cast<ptrdiff_t>(y) * kResampleSize;
        for (int32_t i = 0; i < table.samples; ++i)
        {
            __m128i sum = zero;
            for (uint32_t k = firstPair[static_cast<size_t>(i)]; k < firstPair[static_cast<size_t>(i) + 1];
                 ++k)
            {
                const Pair& pair = pairs[k];
                const __m128i both =
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(row[pair.first])),
                                      _mm_cvtsi32_si128(static_cast<int32_t>(row[pair.second])));
                sum = _mm_add_epi32(
                    sum, _mm_madd_epi16(_mm_unpacklo_epi8(both, zero), _mm_set1_epi32(pair.weights)));
            }
            // b, g, r, a sums: >> 15 and held to 255 by the saturating packs (the sums are not negative).
            sum = _mm_srli_epi32(sum, 15);
            sum = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
            outRow[i] = 0xFF000000u | static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
        }
    }
#else
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint32_t* row = in + static_cast<ptrdiff_t>(y) * width;
        uint32_t* outRow = out + static_cast<ptrdiff_t>(y) * kResampleSize;
        for (int32_t i = 0; i < table.samples; ++i)
        {
            uint32_t r = 0, g = 0, b = 0;
            for (uint32_t k = flat.first[static_cast<size_t>(i)]; k < flat.first[static_cast<size_t>(i) + 1];
                 ++k)
            {
                const cResampleTap tap = flat.taps[k];
                const uint32_t p = row[tap.source];
                r += tap.weight * ((p >> 16) & 0xFF);
                g += tap.weight * ((p >> 8) & 0xFF);
                b += tap.weight * (p & 0xFF);
            }
            outRow[i] = ResampledPixel(r, g, b);
        }
    }
#endif
}

// Down: each column of rows pixels (rows of width) to the table's samples, a whole output row at a time so
// the source rows are read in order.
void ResampleColumns(const uint32_t* in, int32_t width, int32_t rows, const cResampleTable& table,
                     uint32_t* out)
{
    const FlatTaps flat(table, rows);
    std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
    for (int32_t i = 0; i < table.samples; ++i)
    {
        std::fill(sums.begin(), sums.end(), 0u);
        for (uint32_t k = flat.first[static_cast<size_t>(i)]; k < flat.first[static_cast<size_t>(i) + 1]; ++k)
        {
            const cResampleTap tap = flat.taps[k];
            const uint32_t* row = in + static_cast<ptrdiff_t>(tap.source) * width;
            for (int32_t x = 0; x < width; ++x)
            {
                const uint32_t p = row[x];
                sums[3 * static_cast<size_t>(x)] += tap.weight * ((p >> 16) & 0xFF);
                sums[3 * static_cast<size_t>(x) + 1] += tap.weight * ((p >> 8) & 0xFF);
                sums[3 * static_cast<size_t>(x) + 2] += tap.weight * (p & 0xFF);
            }
        }
        uint32_t* outRow = out + static_cast<ptrdiff_t>(i) * width;
        for (int32_t x = 0; x < width; ++x)
            outRow[x] = ResampledPixel(sums[3 * static_cast<size_t>(x)], sums[3 * static_cast<size_t>(x) + 1],
                                       sums[3 * static_cast<size_t>(x) + 2]);
    }
}
} // namespace

void ResamplePixels(const uint32_t* pixels, int32_t width, int32_t height, std::vector<uint32_t>& out256)
{
    std::vector<uint32_t> across(static_cast<size_t>(kResampleSize) * static_cast<size_t>(height));
    ResampleRows(pixels, width, height, g_tableX, across.data());
    out256.assign(static_cast<size_t>(kResampleSize) * kResampleSize, 0);
    ResampleColumns(across.data(), kResampleSize, height, g_tableY, out256.data());
}

void ResampleToTexture(qrTextureRef& out)
{
    std::unique_ptr<qImage> capture = qRender::SurfaceCreateImage();
    if (!capture) return;
    if (capture->GetFormat() != qImageFormat::ARGB_8888)
    {
        qLog_Printf("Only ARGB_8888 supported\n");
        return;
    }
    const auto* pixels = reinterpret_cast<const uint32_t*>(capture->GetLevelPixels(0));
    if (pixels == nullptr) return;
    std::vector<uint32_t> resampled;
    ResamplePixels(pixels, capture->GetWidth(), capture->GetHeight(), resampled);
    qrTextureRef texture =
        qrTextureResourcePC::Create(kResampleSize, kResampleSize, 1, qImageFormat::ARGB_8888);
    if (!texture || texture->GetPixels() == nullptr) return;
    std::memcpy(texture->GetPixels(), resampled.data(), resampled.size() * sizeof(uint32_t));
    out = texture;
}
