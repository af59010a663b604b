#include "UI_Lib_Plus/rect_pc.h"

#include "engine/core/q_log.h"
#include "engine/image/q_image.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_draw_batch.h"
#include "platform/render/device.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h> // SSE2 everywhere; AVX2 chosen at run time
#elif defined(__SSE2__)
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
// first with the batch's own shader, and the UI's own quads with the current one when the texture changes.
// A thousandth quad fills the batch, which then draws it at once with the current shader too.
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
    if (g_rectQuads > 0 && texture.get() != g_rectTexture) RectDrawBatch_Flush();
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
    quad.flags = kDrawBatchFullKeepsShader;
    batch.AddQuadGradient(std::move(quad));
    RectDrawBatch_Taken(texture);
}

void RectDrawBatch_AddPlaced(const qrTextureRef& texture, const DrawBatchVertex (&vertices)[4])
{
    RectDrawBatch_Room(texture).AddPlacedQuad(texture, vertices, kDrawBatchFullKeepsShader);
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
    std::vector<uint32_t> merged(static_cast<size_t>(sourceSize)); // by source index; 0 where no tap falls
    for (int32_t i = 0; i < kResampleSize; ++i)
    {
        const float centre = (static_cast<float>(i) + 0.5f) / a;
        const auto first = static_cast<int32_t>(std::floor(centre - support));
        const auto last = static_cast<int32_t>(std::ceil(centre + support));
        int32_t least = sourceSize, most = -1;
        for (int32_t k = first; k <= last; ++k)
        {
            const float o = (centre - static_cast<float>(k) - 0.5f) * inverse;
            const auto weight = static_cast<uint32_t>(std::exp(-2.0f * o * o) / norm * 32767.0f);
            if (weight == 0) continue;
            // Reflected at the edges: -1 reads 1, S reads S - 1. A support wider than the source stays
            // inside.
            int32_t source = k < 0 ? -k : (k >= sourceSize ? 2 * sourceSize - k - 1 : k);
            source = std::clamp(source, 0, sourceSize - 1);
            merged[static_cast<size_t>(source)] += weight;
            least = std::min(least, source);
            most = std::max(most, source);
        }
        uint64_t sum = 0;
        for (int32_t s = least; s <= most; ++s)
            sum += merged[static_cast<size_t>(s)];
        auto& taps = table.taps[static_cast<size_t>(i)];
        for (int32_t s = least; s <= most; ++s)
        {
            uint32_t& weight = merged[static_cast<size_t>(s)];
            if (weight == 0) continue; // every tap that falls weighs at least 1
            taps.push_back(
                {static_cast<uint16_t>(s), static_cast<uint16_t>(uint64_t{weight} * 32767u / sum)});
            weight = 0;
        }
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

uint32_t WeighedPixel(const cResampleTap* taps, uint32_t count, const uint32_t* line, ptrdiff_t step)
{
    uint32_t r = 0, g = 0, b = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        const uint32_t p = line[static_cast<ptrdiff_t>(taps[k].source) * step];
        r += taps[k].weight * ((p >> 16) & 0xFF);
        g += taps[k].weight * ((p >> 8) & 0xFF);
        b += taps[k].weight * (p & 0xFF);
    }
    return ResampledPixel(r, g, b);
}

#if defined(__SSE2__)
// Each sample's taps as one run of neighbouring pixels from start, four weights a group (0 where the table
// has no tap, as a run covers the gaps), so a row is read four pixels a load with no gather. The weights of
// a pair of neighbours as one word (w0 in the low half), the two pixels' channels interleaved against it
// (b0 b1 g0 g1 r0 r1 a0 a1) giving each channel's two products summed: the same whole numbers as one by one.
struct TapRuns
{
    TapRuns(const FlatTaps& flat, int32_t along)
    {
        fits = true;
        for (size_t i = 0; i + 1 < flat.first.size(); ++i)
        {
            const uint32_t begin = flat.first[i], end = flat.first[i + 1];
            int32_t least = along, most = -1;
            for (uint32_t k = begin; k < end; ++k)
            {
                least = std::min<int32_t>(least, flat.taps[k].source);
                most = std::max<int32_t>(most, flat.taps[k].source);
            }
            least = std::min(least, most + 1);
            const int32_t groups = (most - least + 4) / 4;
            // A run that would pass the line's end starts earlier; a line shorter than a run cannot hold it.
            const int32_t from = std::min(least, along - 4 * groups);
            fits = fits && from >= 0;
            start.push_back(std::max(from, 0));
            firstGroup.push_back(static_cast<uint32_t>(pairs.size() / 2));
            std::vector<uint16_t> dense(4 * static_cast<size_t>(groups));
            for (uint32_t k = begin; k < end; ++k)
                dense[static_cast<size_t>(flat.taps[k].source - start.back())] += flat.taps[k].weight;
            for (size_t k = 0; k < dense.size(); k += 2)
                pairs.push_back(static_cast<int32_t>(uint32_t{dense[k]} | uint32_t{dense[k + 1]} << 16));
        }
        firstGroup.push_back(static_cast<uint32_t>(pairs.size() / 2));
    }
    bool fits;
    std::vector<int32_t> start;
    std::vector<uint32_t> firstGroup; // sample i's groups are firstGroup[i] to firstGroup[i + 1]
    std::vector<int32_t> pairs;       // two a group
};

// The four channel sums of one output pixel (b, g, r, a in the lanes) as the opaque output pixel: >> 15 and
// held to 255 by the saturating packs (the sums are not negative).
inline uint32_t PackedSums(__m128i sums)
{
    sums = _mm_srli_epi32(sums, 15);
    sums = _mm_packus_epi16(_mm_packs_epi32(sums, sums), sums);
    return 0xFF000000u | static_cast<uint32_t>(_mm_cvtsi128_si32(sums));
}

void RunRowsNarrow(const uint32_t* in, int32_t pitch, int32_t rows, const TapRuns& runs, uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint32_t* row = in + static_cast<ptrdiff_t>(y) * pitch;
        uint32_t* outRow = out + static_cast<ptrdiff_t>(y) * kResampleSize;
        for (size_t i = 0; i < runs.start.size(); ++i)
        {
            const uint32_t* p = row + runs.start[i];
            __m128i sum = zero;
            for (uint32_t k = 2 * runs.firstGroup[i]; k < 2 * runs.firstGroup[i + 1]; ++k, p += 2)
            {
                const __m128i two =
                    _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
                const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
                sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, _mm_set1_epi32(runs.pairs[k])));
            }
            outRow[i] = PackedSums(sum);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define TOLVANE_RESAMPLE_WIDE 1
bool CpuHasWideResample()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// Four neighbours a load: their bytes shuffled to pairs (b0 b1 g0 g1 r0 r1 a0 a1 | b2 b3 ...), widened,
// against the group's two weight words, each repeated over its half. kRows rows at once share the weights.
template <int kRows>
__attribute__((target("avx2"))) void RunRowsWideBlock(const uint32_t* in, int32_t pitch, const TapRuns& runs,
                                                      const int32_t* spread, uint32_t* out)
{
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    for (size_t i = 0; i < runs.start.size(); ++i)
    {
        const uint32_t* p = in + runs.start[i];
        __m256i sums[kRows];
        for (__m256i& sum : sums)
            sum = _mm256_setzero_si256();
        for (uint32_t g = runs.firstGroup[i]; g < runs.firstGroup[i + 1]; ++g, p += 4)
        {
            const __m256i weights =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spread + 8 * size_t{g}));
            for (int r = 0; r < kRows; ++r)
            {
                const __m128i four = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + static_cast<ptrdiff_t>(r) * pitch)),
                    order);
                sums[r] = _mm256_add_epi32(sums[r], _mm256_madd_epi16(_mm256_cvtepu8_epi16(four), weights));
            }
        }
        for (int r = 0; r < kRows; ++r)
            out[static_cast<ptrdiff_t>(r) * kResampleSize + static_cast<ptrdiff_t>(i)] = PackedSums(
                _mm_add_epi32(_mm256_castsi256_si128(sums[r]), _mm256_extracti128_si256(sums[r], 1)));
    }
}

__attribute__((target("avx2"))) void RunRowsWide(const uint32_t* in, int32_t pitch, int32_t rows,
                                                 const TapRuns& runs, uint32_t* out)
{
    std::vector<int32_t> spread;
    for (size_t k = 0; k < runs.pairs.size(); k += 2)
        for (int half = 0; half < 2; ++half)
            spread.insert(spread.end(), 4, runs.pairs[k + static_cast<size_t>(half)]);
    int32_t y = 0;
    for (; y + 2 <= rows; y += 2)
        RunRowsWideBlock<2>(in + static_cast<ptrdiff_t>(y) * pitch, pitch, runs, spread.data(),
                            out + static_cast<ptrdiff_t>(y) * kResampleSize);
    if (y < rows)
        RunRowsWideBlock<1>(in + static_cast<ptrdiff_t>(y) * pitch, pitch, runs, spread.data(),
                            out + static_cast<ptrdiff_t>(y) * kResampleSize);
}
#endif
#endif

// Across: each row of width pixels (rows pitch pixels apart) to the table's samples.
void ResampleRows(const uint32_t* in, int32_t width, int32_t pitch, int32_t rows, const cResampleTable& table,
                  uint32_t* out, bool allowWide)
{
    const FlatTaps flat(table, width);
#if defined(__SSE2__)
    const TapRuns runs(flat, width);
    if (runs.fits)
    {
#if defined(TOLVANE_RESAMPLE_WIDE)
        if (allowWide && CpuHasWideResample()) return RunRowsWide(in, pitch, rows, runs, out);
#endif
        return RunRowsNarrow(in, pitch, rows, runs, out);
    }
#endif
    (void)allowWide;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t i = 0; i < table.samples; ++i)
            out[static_cast<ptrdiff_t>(y) * kResampleSize + i] =
                WeighedPixel(&flat.taps[flat.first[static_cast<size_t>(i)]],
                             flat.first[static_cast<size_t>(i) + 1] - flat.first[static_cast<size_t>(i)],
                             in + static_cast<ptrdiff_t>(y) * pitch, 1);
}

#if defined(__SSE2__)
// Down, a whole output row at a time, four (or eight) pixels across against the sample's taps two rows at a
// time: the two rows' pixels interleaved byte by byte give each pixel's channels paired as across.
struct RowPairs
{
    RowPairs(const FlatTaps& flat, size_t sample)
    {
        for (uint32_t k = flat.first[sample]; k < flat.first[sample + 1]; k += 2)
        {
            const cResampleTap a = flat.taps[k];
            const cResampleTap b =
                k + 1 < flat.first[sample + 1] ? flat.taps[k + 1] : cResampleTap{a.source, 0};
            first.push_back(a.source);
            second.push_back(b.source);
            weights.push_back(static_cast<int32_t>(uint32_t{a.weight} | uint32_t{b.weight} << 16));
        }
    }
    std::vector<uint32_t> first, second;
    std::vector<int32_t> weights;
};

int32_t ColumnsNarrow(const uint32_t* in, int32_t width, int32_t x, const RowPairs& pairs, uint32_t* outRow)
{
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4)
    {
        __m128i sums[4] = {zero, zero, zero, zero};
        for (size_t k = 0; k < pairs.weights.size(); ++k)
        {
            const auto* a =
                reinterpret_cast<const __m128i*>(in + static_cast<ptrdiff_t>(pairs.first[k]) * width + x);
            const auto* b =
                reinterpret_cast<const __m128i*>(in + static_cast<ptrdiff_t>(pairs.second[k]) * width + x);
            const __m128i weights = _mm_set1_epi32(pairs.weights[k]);
            const __m128i rowA = _mm_loadu_si128(a), rowB = _mm_loadu_si128(b);
            const __m128i low = _mm_unpacklo_epi8(rowA, rowB), high = _mm_unpackhi_epi8(rowA, rowB);
            sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights));
            sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights));
            sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights));
            sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights));
        }
        for (__m128i& sum : sums)
            sum = _mm_srli_epi32(sum, 15);
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(sums[0], sums[1]), _mm_packs_epi32(sums[2], sums[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outRow + x),
                         _mm_or_si128(bytes, _mm_set1_epi32(static_cast<int32_t>(0xFF000000u))));
    }
    return x;
}

#if defined(TOLVANE_RESAMPLE_WIDE)
// Eight pixels: the unpacks work within each half, so the sums hold pixels 0 and 4, 1 and 5, 2 and 6, 3 and
// 7, and the packs put them back in order.
__attribute__((target("avx2"))) int32_t ColumnsWide(const uint32_t* in, int32_t width, const RowPairs& pairs,
                                                    uint32_t* outRow)
{
    const __m256i zero = _mm256_setzero_si256();
    int32_t x = 0;
    for (; x + 8 <= width; x += 8)
    {
        __m256i sums[4] = {zero, zero, zero, zero};
        for (size_t k = 0; k < pairs.weights.size(); ++k)
        {
            const auto* a =
                reinterpret_cast<const __m256i*>(in + static_cast<ptrdiff_t>(pairs.first[k]) * width + x);
            const auto* b =
                reinterpret_cast<const __m256i*>(in + static_cast<ptrdiff_t>(pairs.second[k]) * width + x);
            const __m256i weights = _mm256_set1_epi32(pairs.weights[k]);
            const __m256i rowA = _mm256_loadu_si256(a), rowB = _mm256_loadu_si256(b);
            const __m256i low = _mm256_unpacklo_epi8(rowA, rowB), high = _mm256_unpackhi_epi8(rowA, rowB);
            sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), weights));
            sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), weights));
            sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), weights));
            sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), weights));
        }
        for (__m256i& sum : sums)
            sum = _mm256_srli_epi32(sum, 15);
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(outRow + x),
                            _mm256_or_si256(bytes, _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u))));
    }
    return x;
}
#endif
#endif

// Down: each column of rows pixels (rows of width) to the table's samples, a whole output row at a time so
// the source rows are read in order.
void ResampleColumns(const uint32_t* in, int32_t width, int32_t rows, const cResampleTable& table,
                     uint32_t* out, bool allowWide)
{
    const FlatTaps flat(table, rows);
    (void)allowWide;
    for (int32_t i = 0; i < table.samples; ++i)
    {
        uint32_t* outRow = out + static_cast<ptrdiff_t>(i) * width;
        int32_t x = 0;
#if defined(__SSE2__)
        const RowPairs pairs(flat, static_cast<size_t>(i));
#if defined(TOLVANE_RESAMPLE_WIDE)
        if (allowWide && CpuHasWideResample()) x = ColumnsWide(in, width, pairs, outRow);
#endif
        x = ColumnsNarrow(in, width, x, pairs, outRow);
#endif
        for (; x < width; ++x)
            outRow[x] = WeighedPixel(
                &flat.taps[flat.first[static_cast<size_t>(i)]],
                flat.first[static_cast<size_t>(i) + 1] - flat.first[static_cast<size_t>(i)], in + x, width);
    }
}
} // namespace

void ResamplePixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                    std::vector<uint32_t>& out256, bool allowWide)
{
    // Kept between calls: a fresh buffer of a screen's rows faults its pages in on the frame that opens a
    // dialog.
    thread_local std::vector<uint32_t> across;
    across.resize(static_cast<size_t>(kResampleSize) * static_cast<size_t>(height));
    ResampleRows(pixels, width, pitch, height, g_tableX, across.data(), allowWide);
    out256.assign(static_cast<size_t>(kResampleSize) * kResampleSize, 0);
    ResampleColumns(across.data(), kResampleSize, height, g_tableY, out256.data(), allowWide);
}

void ResampleToTexture(qrTextureRef& out)
{
    // The back buffer is read where it lies: a copy of it as an image would be a screen's size made and
    // filled on the frame that opens the dialog.
    thread_local std::vector<uint32_t> resampled;
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if (surface != nullptr && surface->backBuffer &&
        platform::render::FormatBytesPerPixel(surface->backBuffer->GetDesc().format) != 4)
    {
        qLog_Printf("Only ARGB_8888 supported\n");
        return;
    }
    if (!qRender::SurfaceReadPixels([](const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)
                                    { ResamplePixels(pixels, width, height, pitch, resampled); }))
        return;
    qrTextureRef texture =
        qrTextureResourcePC::Create(kResampleSize, kResampleSize, 1, qImageFormat::ARGB_8888);
    if (!texture || texture->GetPixels() == nullptr) return;
    std::memcpy(texture->GetPixels(), resampled.data(), resampled.size() * sizeof(uint32_t));
    out = texture;
}
