// The software device's pixels: triangles and lines set up and walked within one band of rows, texture
// sampling, the fixed-function stage, and the pixel stage (shading, alpha test, fog, depth, blending). Edges
// are in 28.4 fixed point with the top-left rule; pixel centres lie on whole coordinates; colours are in
// fixed point (256 is 1.0), so pixels do not depend on the compiler's optimisation level, nor on the band.
#include "platform/render/raster_pixel.h"
#include "platform/render/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h> // SSE2 everywhere; the AVX2 spans are chosen at run time
#define TOLVANE_WIDE_SPANS 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render::raster
{
namespace
{

int Address(int i, int n, uint32_t mode, bool& border)
{
    switch (mode)
    {
    case kAddressWrap:
        i %= n;
        return i < 0 ? i + n : i;
    case kAddressMirror:
    {
        int m = i % (2 * n);
        if (m < 0) m += 2 * n;
        return m < n ? m : 2 * n - 1 - m;
    }
    case kAddressBorder:
        if (i < 0 || i >= n) border = true;
        return std::clamp(i, 0, n - 1);
    case kAddressMirrorOnce:
        if (i < 0) i = -i - 1;
        return std::min(i, n - 1);
    default:
        return std::clamp(i, 0, n - 1);
    }
}

// Keeps texel coordinates (coordinate x a side of at most 4096) well inside the range of an int.
float ClampCoordinate(float v)
{
    float c = v > -1.0e5f ? v : -1.0e5f;
    c = c < 1.0e5f ? c : 1.0e5f;
    return v == v ? c : 0.0f; // a NaN reads as 0
}

// floor for values well inside the range of an int, as std::floor gives them.
inline float Floor(float v)
{
    const float truncated = static_cast<float>(static_cast<int>(v));
    return truncated > v ? truncated - 1.0f : truncated;
}

// Bilinear weighting of four A8R8G8B8 texels, two channels at a time in 32-bit lanes (a channel times a
// weight sum of 65536 fits); the result per channel is (sum + 32768) >> 16, as byte-wise.
inline void Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t w00, uint32_t w10,
                     uint32_t w01, uint32_t w11, uint32_t* bgra)
{
    auto spread = [](uint32_t t) { return uint64_t{t & 0xFFu} | (uint64_t{(t >> 16) & 0xFFu} << 32); };
    const uint64_t round = 32768u | (uint64_t{32768u} << 32);
    const uint64_t even =
        spread(t00) * w00 + spread(t10) * w10 + spread(t01) * w01 + spread(t11) * w11 + round;
    const uint64_t odd = spread(t00 >> 8) * w00 + spread(t10 >> 8) * w10 + spread(t01 >> 8) * w01 +
                         spread(t11 >> 8) * w11 + round;
    bgra[0] = static_cast<uint32_t>(even >> 16) & 0xFFFFu;
    bgra[2] = static_cast<uint32_t>(even >> 48) & 0xFFFFu;
    bgra[1] = static_cast<uint32_t>(odd >> 16) & 0xFFFFu;
    bgra[3] = static_cast<uint32_t>(odd >> 48) & 0xFFFFu;
}

} // namespace

uint32_t FetchTexel(const Sampler& s, const uint32_t* texels, int w, int h, int x, int y)
{
    bool border = false;
    const int ax = Address(x, w, s.addressU, border);
    const int ay = Address(y, h, s.addressV, border);
    return border ? s.border : texels[static_cast<size_t>(ay) * w + ax];
}

namespace
{

// One level, point or bilinear; the result as A8R8G8B8 channel bytes b, g, r, a in out[0..3].
void SampleLevel(const Sampler& s, uint32_t levelIndex, float u, float v, uint32_t filter, uint32_t* out)
{
    const SoftwareTexture::Level& level = s.texture->GetLevel(levelIndex);
    const int w = static_cast<int>(level.width);
    const int h = static_cast<int>(level.height);
    const uint32_t* texels = level.argb.data();
    auto fetch = [&](int x, int y) { return FetchTexel(s, texels, w, h, x, y); };
    const float su = ClampCoordinate(u) * static_cast<float>(w);
    const float sv = ClampCoordinate(v) * static_cast<float>(h);
    if (filter != kFilterLinear)
    {
        const int x = static_cast<int>(Floor(su)), y = static_cast<int>(Floor(sv));
        // Inside the texture every addressing mode leaves a texel place as it is.
        const uint32_t t =
            x >= 0 && y >= 0 && x < w && y < h ? texels[static_cast<size_t>(y) * w + x] : fetch(x, y);
        for (int c = 0; c < 4; ++c)
            out[c] = (t >> (8 * c)) & 0xFF;
        return;
    }
    const float bu = su - 0.5f;
    const float bv = sv - 0.5f;
    const float flu = Floor(bu);
    const float flv = Floor(bv);
    const int x0 = static_cast<int>(flu);
    const int y0 = static_cast<int>(flv);
    const uint32_t fu = static_cast<uint32_t>((bu - flu) * 256.0f);
    const uint32_t fv = static_cast<uint32_t>((bv - flv) * 256.0f);
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h)
    {
        const uint32_t* top = texels + static_cast<size_t>(y0) * w + x0;
        Bilinear(top[0], top[1], top[w], top[w + 1], (256 - fu) * (256 - fv), fu * (256 - fv),
                 (256 - fu) * fv, fu * fv, out);
        return;
    }
    const uint32_t t00 = fetch(x0, y0), t10 = fetch(x0 + 1, y0), t01 = fetch(x0, y0 + 1),
                   t11 = fetch(x0 + 1, y0 + 1);
    Bilinear(t00, t10, t01, t11, (256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv, out);
}

} // namespace

LevelChoice ChooseLevels(const Sampler& s, float lod)
{
    const bool minify = lod > 0.0f;
    LevelChoice c{minify ? s.min : s.mag, 0, false, 0};
    // MAXMIPLEVEL names the largest level used.
    const uint32_t last = s.levels - 1;
    const uint32_t first = std::min(s.maxLevel, last);
    if (!minify || s.mip == kFilterNone || s.levels == 1)
    {
        c.level = first;
    }
    else if (s.mip == kFilterPoint)
    {
        const float chosen = std::floor(lod + 0.5f);
        const uint32_t level = chosen >= static_cast<float>(last) ? last : static_cast<uint32_t>(chosen);
        c.level = std::max(level, first);
    }
    else
    {
        const float base = std::floor(lod);
        uint32_t l0 = base >= static_cast<float>(last) ? last : static_cast<uint32_t>(base);
        l0 = std::max(l0, first);
        c.level = l0 >= last ? last : l0;
        if (l0 < last)
        {
            c.between = true;
            c.weight = static_cast<uint32_t>((lod - base) * 256.0f);
        }
    }
    return c;
}

void Sample(const Sampler& s, float u, float v, float lod, int32_t* out)
{
    if (s.texture == nullptr)
    {
        out[0] = out[1] = out[2] = out[3] = 256;
        return;
    }
    uint32_t bgra[4];
    const LevelChoice c = ChooseLevels(s, lod);
    if (!c.between)
    {
        SampleLevel(s, c.level, u, v, c.filter, bgra);
    }
    else
    {
        uint32_t a[4], b[4];
        SampleLevel(s, c.level, u, v, c.filter, a);
        SampleLevel(s, c.level + 1, u, v, c.filter, b);
        for (int i = 0; i < 4; ++i)
            bgra[i] = (a[i] * (256 - c.weight) + b[i] * c.weight + 128) >> 8;
    }
    out[0] = FixedFromByte(bgra[2]);
    out[1] = FixedFromByte(bgra[1]);
    out[2] = FixedFromByte(bgra[0]);
    out[3] = FixedFromByte(bgra[3]);
}

int LodCoordinateSet(const DrawState& s, int stage)
{
    // The fixed-function stage reads the set its coordinate index names; a program's stage n, set n.
    return s.shade == Shade::FixedFunction ? static_cast<int>(s.stage0[kTssTexCoordIndex] & 3) : stage;
}

int32_t FixedFromUnit(float v)
{
    float c = v > 0.0f ? v : 0.0f; // a NaN reads as 0
    c = c < 1.0f ? c : 1.0f;
    return static_cast<int32_t>(c * 256.0f + 0.5f);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

namespace
{

// A row of one 32-bit value, sixteen bytes a store. Streamed, the stores go past the caches (the caller
// fences them): for a clear nothing in its band paints over, so a whole surface does not push out what the
// next frame reads and costs no read of the lines it overwrites.
void FillRow(uint32_t* row, int32_t left, int32_t right, uint32_t value, bool stream)
{
    int32_t x = left;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    if (stream)
    {
        for (; x < right && (reinterpret_cast<uintptr_t>(row + x) & 15) != 0; ++x)
            row[x] = value;
        for (; x + 4 <= right; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(row + x), four);
    }
    for (; x + 4 <= right; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#else
    (void)stream;
#endif
    for (; x < right; ++x)
        row[x] = value;
}

void PaintClearRows(const ClearPiece& clear, int32_t top, int32_t bottom, bool stream)
{
    const Rect& r = clear.rect;
    for (int32_t y = std::max(r.top, top); y < std::min(r.bottom, bottom); ++y)
    {
        if (clear.target && y < static_cast<int32_t>(clear.target->Height()))
        {
            uint32_t* row = reinterpret_cast<uint32_t*>(clear.target->Row(static_cast<uint32_t>(y)));
            const int32_t right = std::min(r.right, static_cast<int32_t>(clear.target->Width()));
            FillRow(row, r.left, right, clear.colour, stream);
        }
        if (clear.depthSurface && y < static_cast<int32_t>(clear.depthSurface->Height()))
        {
            uint32_t* row = reinterpret_cast<uint32_t*>(clear.depthSurface->Row(static_cast<uint32_t>(y)));
            const int32_t right = std::min(r.right, static_cast<int32_t>(clear.depthSurface->Width()));
            uint32_t keep = 0, set = 0;
            if ((clear.flags & kClearZBuffer) == 0)
                keep |= 0x00FFFFFFu;
            else
                set |= clear.depthWord;
            if ((clear.flags & kClearStencil) == 0)
                keep |= 0xFF000000u;
            else
                set |= (clear.stencil & 0xFFu) << 24;
            if (keep == 0)
                FillRow(row, r.left, right, set, stream);
            else
                for (int32_t x = r.left; x < right; ++x)
                    row[x] = (row[x] & keep) | set;
        }
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence(); // the streamed stores seen before the band is reported done
#endif
}

} // namespace

void PaintClear(const ClearPiece& clear, int32_t top, int32_t bottom)
{
    PaintClearRows(clear, top, bottom, false);
}

void Painter::Bind(const DrawState& state, int32_t top, int32_t bottom)
{
    m_s = &state;
    m_target = state.target.get();
    m_depthSurface = state.depthSurface.get();
    m_rx0 = state.rx0;
    m_rx1 = state.rx1;
    m_ry0 = std::max(state.ry0, top);
    m_ry1 = std::min(state.ry1, bottom);
}

void Painter::Paint(const std::vector<Work>& work, const std::vector<uint32_t>& pieces,
                    const std::vector<DrawState>& states, const std::vector<ClearPiece>& clears, int32_t top,
                    int32_t bottom)
{
    uint32_t bound = ~0u;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const Work& w = work[pieces[i]];
        if (w.kind == Work::Kind::Clear)
        {
            // Whole rows that nothing after them in the band paints over are streamed.
            const ClearPiece& clear = clears[w.item];
            const bool wholeRows = clear.rect.left == 0 && clear.target &&
                                   clear.rect.right >= static_cast<int32_t>(clear.target->Width());
            PaintClearRows(clear, top, bottom, wholeRows && i + 1 == pieces.size());
            continue;
        }
        if (w.item != bound)
        {
            Bind(states[w.item], top, bottom);
            bound = w.item;
        }
        if (w.kind == Work::Kind::Triangle && m_s->fill == 3 && i + 1 < pieces.size() &&
            work[pieces[i + 1]].kind == Work::Kind::Triangle && work[pieces[i + 1]].item == w.item)
        {
            RasterPair(w, work[pieces[i + 1]]);
            ++i;
        }
        else if (w.kind == Work::Kind::Triangle)
            RasterTriangle(w.v[0], w.v[1], w.v[2], w.perspective);
        else
            RasterLine(w.v[0], w.v[1], w.perspective);
    }
}

void Painter::RasterLine(const ScreenVertex& a, const ScreenVertex& b, bool perspective)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0.0f && dy == 0.0f) return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float start = xMajor ? a.x : a.y, end = xMajor ? b.x : b.y, delta = xMajor ? dx : dy;
    const int from = static_cast<int>(std::floor(start + 0.5f));
    const int to = static_cast<int>(std::floor(end + 0.5f));
    const int step = to >= from ? 1 : -1;
    float attr[kAttrCount];
    const float lod[4] = {0, 0, 0, 0};
    for (int major = from; major != to; major += step)
    {
        const float t = std::clamp((static_cast<float>(major) - start) / delta, 0.0f, 1.0f);
        const float minor = xMajor ? a.y + t * dy : a.x + t * dx;
        const int m = static_cast<int>(std::floor(minor + 0.5f));
        const int px = xMajor ? major : m, py = xMajor ? m : major;
        if (px < m_rx0 || px >= m_rx1 || py < m_ry0 || py >= m_ry1) continue;
        const float q = a.q + t * (b.q - a.q);
        const float w = perspective ? 1.0f / q : 1.0f;
        for (int i = 0; i < m_s->slotCount; ++i)
        {
            const int slot = m_s->slots[i];
            attr[slot] = (a.attr[slot] + t * (b.attr[slot] - a.attr[slot])) * w;
        }
        Pixel(px, py, a.z + t * (b.z - a.z), attr, lod);
    }
}

bool Painter::Prepare(ScreenVertex& v0, ScreenVertex& v1, ScreenVertex& v2, bool perspective, TriangleWalk& t)
{
    int64_t area = (v1.fx - v0.fx) * (v2.fy - v0.fy) - (v2.fx - v0.fx) * (v1.fy - v0.fy);
    if (area == 0) return false;
    // Positive area is clockwise on the screen (y runs down).
    if ((m_s->cull == 2 && area > 0) || (m_s->cull == 3 && area < 0)) return false;
    if (m_s->fill == 2 || m_s->fill == 1)
    {
        const ScreenVertex* v[3] = {&v0, &v1, &v2};
        for (int i = 0; i < 3; ++i)
            if (m_s->fill == 2)
                RasterLine(*v[i], *v[(i + 1) % 3], perspective);
            else
            {
                float attr[kAttrCount];
                const float lod[4] = {0, 0, 0, 0};
                const int px = static_cast<int>(std::floor(v[i]->x + 0.5f)),
                          py = static_cast<int>(std::floor(v[i]->y + 0.5f));
                if (px < m_rx0 || px >= m_rx1 || py < m_ry0 || py >= m_ry1) continue;
                for (int k = 0; k < m_s->slotCount; ++k)
                    attr[m_s->slots[k]] = v[i]->attr[m_s->slots[k]] / v[i]->q;
                Pixel(px, py, v[i]->z, attr, lod);
            }
        return false;
    }
    if (area < 0)
    {
        std::swap(v1, v2);
        area = -area;
    }
    t.v0 = &v0;
    t.perspective = perspective;

    // Attribute planes over the snapped positions.
    const float x0 = v0.x, y0 = v0.y;
    const float dx1 = v1.x - x0, dy1 = v1.y - y0, dx2 = v2.x - x0, dy2 = v2.y - y0;
    const float fa = dx1 * dy2 - dx2 * dy1;
    auto plane = [&](float a0, float a1, float a2, float& ax, float& ay)
    {
        const float d1 = a1 - a0, d2 = a2 - a0;
        ax = (d1 * dy2 - d2 * dy1) / fa;
        ay = (d2 * dx1 - d1 * dx2) / fa;
    };
    plane(v0.z, v1.z, v2.z, t.zx, t.zy);
    plane(v0.q, v1.q, v2.q, t.qx, t.qy);
    for (int i = 0; i < m_s->slotCount; ++i)
    {
        const int s = m_s->slots[i];
        plane(v0.attr[s], v1.attr[s], v2.attr[s], t.ax[s], t.ay[s]);
    }

    // Pixel rows and the span of each.
    const int64_t minY = std::min({v0.fy, v1.fy, v2.fy}), maxY = std::max({v0.fy, v1.fy, v2.fy});
    const int64_t minX = std::min({v0.fx, v1.fx, v2.fx}), maxX = std::max({v0.fx, v1.fx, v2.fx});
    t.yStart = static_cast<int>(std::max<int64_t>(CeilDiv(minY, 16), m_ry0));
    t.yEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, 16), m_ry1 - 1));
    t.xStart = static_cast<int>(std::max<int64_t>(CeilDiv(minX, 16), m_rx0));
    t.xEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxX, 16), m_rx1 - 1));
    const ScreenVertex* vs[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i)
    {
        const ScreenVertex& a = *vs[i];
        const ScreenVertex& b = *vs[(i + 1) % 3];
        TriangleWalk::Edge& e = t.edges[i];
        e.ax = a.fx;
        e.ay = a.fy;
        e.dx = b.fx - a.fx;
        e.dy = b.fy - a.fy;
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : 1;
        // A sloped edge bounds a row at FloorDiv(c, 16 * dy) (a right edge) or CeilDiv (a left one), c
        // growing by 16 * dx a row: the quotient and remainder are carried from row to row rather than
        // divided again. CeilDiv(c, 16 * dy) for dy < 0 is -FloorDiv(c, -16 * dy): both a floor over a
        // positive divisor.
        if (e.dy == 0) continue;
        const int64_t c = e.dx * (int64_t{t.yStart} * 16 - e.ay) + e.dy * e.ax - e.bias;
        e.divisor = 16 * (e.dy > 0 ? e.dy : -e.dy);
        e.quotient = FloorDiv(c, e.divisor);
        e.remainder = c - e.quotient * e.divisor;
        e.stepQuotient = FloorDiv(16 * e.dx, e.divisor);
        e.stepRemainder = 16 * e.dx - e.stepQuotient * e.divisor;
    }
    t.anyLod = m_s->lodStage[0] || m_s->lodStage[1] || m_s->lodStage[2] || m_s->lodStage[3];
    t.fast = FastSpanKind(perspective, t.anyLod);
    return t.yStart <= t.yEnd;
}

void Painter::RowBounds(TriangleWalk& t, int py, int64_t& lo, int64_t& hi) const
{
    lo = t.xStart;
    hi = t.xEnd;
    const int64_t sampleY = int64_t{py} * 16;
    for (TriangleWalk::Edge& e : t.edges)
    {
        if (e.dy == 0)
        {
            if (e.dx * (sampleY - e.ay) - e.bias < 0) hi = lo - 1;
            continue;
        }
        if (e.dy > 0)
            hi = std::min(hi, e.quotient);
        else
            lo = std::max(lo, -e.quotient);
        e.quotient += e.stepQuotient;
        e.remainder += e.stepRemainder;
        if (e.remainder >= e.divisor)
        {
            e.remainder -= e.divisor;
            ++e.quotient;
        }
    }
}

void Painter::RasterTriangle(ScreenVertex v0, ScreenVertex v1, ScreenVertex v2, bool perspective)
{
    TriangleWalk t;
    if (!Prepare(v0, v1, v2, perspective, t)) return;
    for (int py = t.yStart; py <= t.yEnd; ++py)
    {
        int64_t lo, hi;
        RowBounds(t, py, lo, hi);
        if (lo <= hi) PaintRow(t, py, lo, hi);
    }
}

void Painter::RasterPair(const Work& first, const Work& second)
{
    ScreenVertex a[3] = {first.v[0], first.v[1], first.v[2]};
    ScreenVertex b[3] = {second.v[0], second.v[1], second.v[2]};
    TriangleWalk s, t;
    const bool hasS = Prepare(a[0], a[1], a[2], first.perspective, s);
    const bool hasT = Prepare(b[0], b[1], b[2], second.perspective, t);
    auto whole = [this](TriangleWalk& w)
    {
        for (int py = w.yStart; py <= w.yEnd; ++py)
        {
            int64_t lo, hi;
            RowBounds(w, py, lo, hi);
            if (lo <= hi) PaintRow(w, py, lo, hi);
        }
    };
    if (!hasS || !hasT || !SamePlanes(s, t))
    {
        if (hasS) whole(s);
        if (hasT) whole(t);
        return;
    }
    // Two triangles on one set of planes from one first vertex (the halves of a quad): a pixel's values do
    // not depend on the triangle it lies in, so a row whose two spans meet is painted as one span. Each pixel
    // is still written by the triangles in their order, whatever the rows' order.
    for (int py = std::min(s.yStart, t.yStart); py <= std::max(s.yEnd, t.yEnd); ++py)
    {
        int64_t sLo = 0, sHi = -1, tLo = 0, tHi = -1;
        if (py >= s.yStart && py <= s.yEnd) RowBounds(s, py, sLo, sHi);
        if (py >= t.yStart && py <= t.yEnd) RowBounds(t, py, tLo, tHi);
        const bool sRow = sLo <= sHi, tRow = tLo <= tHi;
        if (sRow && tRow && (sHi + 1 == tLo || tHi + 1 == sLo))
        {
            PaintRow(s, py, std::min(sLo, tLo), std::max(sHi, tHi));
            continue;
        }
        if (sRow) PaintRow(s, py, sLo, sHi);
        if (tRow) PaintRow(t, py, tLo, tHi);
    }
}

bool Painter::SamePlanes(const TriangleWalk& s, const TriangleWalk& t) const
{
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const ScreenVertex &a = *s.v0, &b = *t.v0;
    if (s.perspective != t.perspective || !same(a.x, b.x) || !same(a.y, b.y) || !same(a.z, b.z) ||
        !same(a.q, b.q) || !same(s.zx, t.zx) || !same(s.zy, t.zy) || !same(s.qx, t.qx) || !same(s.qy, t.qy))
        return false;
    for (int i = 0; i < m_s->slotCount; ++i)
    {
        const int k = m_s->slots[i];
        if (!same(a.attr[k], b.attr[k]) || !same(s.ax[k], t.ax[k]) || !same(s.ay[k], t.ay[k])) return false;
    }
    return true;
}

void Painter::PaintRow(const TriangleWalk& t, int py, int64_t lo, int64_t hi)
{
    const ScreenVertex& v0 = *t.v0;
    const float x0 = v0.x, y0 = v0.y;
    const float* ax = t.ax;
    const float* ay = t.ay;
    const float fy = static_cast<float>(py) - y0;
    if (t.fast != 0)
    {
        float rowTerms[kAttrCount];
        for (int i = 0; i < m_s->slotCount; ++i)
            rowTerms[m_s->slots[i]] = ay[m_s->slots[i]] * fy;
        switch (t.fast)
        {
        case 1:
            TextureDiffuseSpan<true, kAddressClamp, true>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 2:
            TextureDiffuseSpan<true, kAddressClamp, false>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 3:
            TextureDiffuseSpan<false, kAddressClamp, true>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 4:
            TextureDiffuseSpan<false, kAddressClamp, false>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 5:
            TextureDiffuseSpan<true, kAddressWrap, true>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 6:
            TextureDiffuseSpan<true, kAddressWrap, false>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        case 7:
            TextureDiffuseSpan<false, kAddressWrap, true>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        default:
            TextureDiffuseSpan<false, kAddressWrap, false>(py, lo, hi, x0, rowTerms, v0.attr, ax);
            break;
        }
        return;
    }
    if (m_s->native)
    {
        GeneralRow(t, py, lo, hi);
        return;
    }
    const bool perspective = t.perspective;
    float attr[kAttrCount];
    float lod[4] = {0, 0, 0, 0};
    for (int64_t px = lo; px <= hi; ++px)
    {
        const float fx = static_cast<float>(px) - x0;
        const float z = v0.z + t.zx * fx + t.zy * fy;
        const float q = v0.q + t.qx * fx + t.qy * fy;
        const float w = perspective ? 1.0f / q : 1.0f;
        for (int i = 0; i < m_s->slotCount; ++i)
        {
            const int s = m_s->slots[i];
            attr[s] = (v0.attr[s] + ax[s] * fx + ay[s] * fy) * w;
        }
        if (t.anyLod)
        {
            for (int st = 0; st < 4; ++st)
            {
                if (!m_s->lodStage[st]) continue;
                const int su = kAttrTex + 4 * LodCoordinateSet(*m_s, st), sv = su + 1;
                float dudx, dvdx, dudy, dvdy;
                if (perspective)
                {
                    const float wx = 1.0f / (q + t.qx), wy = 1.0f / (q + t.qy);
                    dudx = (v0.attr[su] + ax[su] * (fx + 1.0f) + ay[su] * fy) * wx - attr[su];
                    dvdx = (v0.attr[sv] + ax[sv] * (fx + 1.0f) + ay[sv] * fy) * wx - attr[sv];
                    dudy = (v0.attr[su] + ax[su] * fx + ay[su] * (fy + 1.0f)) * wy - attr[su];
                    dvdy = (v0.attr[sv] + ax[sv] * fx + ay[sv] * (fy + 1.0f)) * wy - attr[sv];
                }
                else
                {
                    dudx = ax[su];
                    dvdx = ax[sv];
                    dudy = ay[su];
                    dvdy = ay[sv];
                }
                const SoftwareTexture::Level& top = m_s->samplers[st].texture->GetLevel(0);
                const float tw = static_cast<float>(top.width), th = static_cast<float>(top.height);
                const float rx = dudx * tw * dudx * tw + dvdx * th * dvdx * th;
                const float ry = dudy * tw * dudy * tw + dvdy * th * dvdy * th;
                const float rho = std::max(rx, ry);
                lod[st] = rho > 0.0f ? 0.5f * std::log2(rho) : -1.0f;
            }
        }
        Pixel(static_cast<int>(px), py, z, attr, lod);
    }
}

int Painter::FastSpanKind(bool perspective, bool anyLod) const
{
    const Sampler& s = m_s->samplers[0];
    if (!m_s->native || m_s->shade != Shade::TextureDiffuse || perspective || anyLod || m_s->depth ||
        m_s->alphaTest || m_s->fog || s.texture == nullptr || s.addressU != s.addressV ||
        (s.addressU != kAddressClamp && s.addressU != kAddressWrap))
        return 0;
    const bool blend = m_s->blend;
    if (blend && !(m_s->srcBlend == 5 && m_s->destBlend == 6)) return 0;
    const bool linear = s.mag == kFilterLinear;
    return 1 + (linear ? 0 : 2) + (blend ? 0 : 1) + (s.addressU == kAddressWrap ? 4 : 0);
}

namespace
{

// The span's pixel arithmetic. With SSE2 the four channels of a pixel go through it together, in the byte
// order of the texels and the target (b, g, r, a); every step is the same integer arithmetic as the general
// path's (the bilinear sums are whole numbers below 2^24, so exact in floats), hence the same bytes.
#if defined(__SSE2__)
using SpanLanes = __m128i;

inline __m128i Unpack(uint32_t t)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero), zero);
}

inline uint32_t Pack(__m128i lanes)
{
    lanes = _mm_packs_epi32(lanes, lanes);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
}

inline uint32_t BilinearTexel(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu,
                              uint32_t fv)
{
    auto weighted = [](uint32_t t, uint32_t w)
    { return _mm_mul_ps(_mm_cvtepi32_ps(Unpack(t)), _mm_set1_ps(static_cast<float>(w))); };
    const __m128 sum = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(weighted(t00, (256 - fu) * (256 - fv)), weighted(t10, fu * (256 - fv))),
                   _mm_add_ps(weighted(t01, (256 - fu) * fv), weighted(t11, fu * fv))),
        _mm_set1_ps(32768.0f));
    return Pack(_mm_srli_epi32(_mm_cvttps_epi32(sum), 16));
}

// A span magnified along a texel row (v fixed along it) blends each texel column's two rows once: a column
// holds t(c, ty) * (256 - fv) + t(c, ty + 1) * fv per channel (at most 65280), and a pixel weighs two columns
// by 256 - fu and fu. The sums are those of BilinearTexel regrouped, whole numbers below 2^24, so exact.
inline __m128 TexelColumn(uint32_t top, uint32_t bottom, uint32_t fv)
{
    return _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(Unpack(top)), _mm_set1_ps(static_cast<float>(256 - fv))),
                      _mm_mul_ps(_mm_cvtepi32_ps(Unpack(bottom)), _mm_set1_ps(static_cast<float>(fv))));
}

// The texel's channels (b, g, r, a) in 32-bit lanes.
inline __m128i BlendColumnLanes(__m128 left, __m128 right, uint32_t fu)
{
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(left, _mm_set1_ps(static_cast<float>(256 - fu))),
                                             _mm_mul_ps(right, _mm_set1_ps(static_cast<float>(fu)))),
                                  _mm_set1_ps(32768.0f));
    return _mm_srli_epi32(_mm_cvttps_epi32(sum), 16);
}

// FixedFromUnit of base + ax * fx + row, channel by channel (r, g, b, a in; b, g, r, a out).
inline __m128i DiffuseAt(const float* base, const float* ax, const float* row, float fx)
{
    __m128 v = _mm_add_ps(_mm_add_ps(_mm_loadu_ps(base), _mm_mul_ps(_mm_loadu_ps(ax), _mm_set1_ps(fx))),
                          _mm_loadu_ps(row));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)); // max answers 0 for a NaN
    const __m128i fixed = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(256.0f)), _mm_set1_ps(0.5f)));
    return _mm_shuffle_epi32(fixed, _MM_SHUFFLE(3, 0, 1, 2));
}

inline int32_t DiffuseAlpha(__m128i diffuse)
{
    return _mm_cvtsi128_si32(_mm_shuffle_epi32(diffuse, _MM_SHUFFLE(3, 3, 3, 3)));
}

inline __m128i FlatDiffuse(const int32_t* rgba)
{
    return _mm_setr_epi32(rgba[2], rgba[1], rgba[0], rgba[3]);
}

// Texel times diffuse (both 0..256, so madd of the low halves is the product), blended over the pixel.
// diffuseAlpha is the alpha lane of diffuse: the source alpha is worked out on its own first (the same
// FixedMul as its lane's), so a transparent pixel costs little.
template <bool kBlend>
inline void ShadePixel(uint32_t texel, __m128i diffuse, int32_t diffuseAlpha, bool opaqueTarget,
                       uint8_t* pixel)
{
    const __m128i round = _mm_set1_epi32(128);
    const int32_t sa = FixedMul(FixedFromByte(texel >> 24), diffuseAlpha);
    if (kBlend && sa == 0)
    {
        if (opaqueTarget) pixel[3] = 0xFF;
        return;
    }
    __m128i t = Unpack(texel);
    t = _mm_add_epi32(t, _mm_srli_epi32(t, 7));
    __m128i colour = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(t, diffuse), round), 8);
    if constexpr (kBlend)
    {
        if (sa != 256) // an opaque source leaves its colour: (c * 256 + 128) >> 8 is c
        {
            uint32_t bytes;
            std::memcpy(&bytes, pixel, 4);
            __m128i dst = Unpack(bytes);
            dst = _mm_add_epi32(dst, _mm_srli_epi32(dst, 7));
            if (opaqueTarget) dst = _mm_insert_epi16(dst, 256, 6);
            // (colour, dst) pairs against (sa, 256 - sa): one madd is colour * sa + dst * ia.
            const __m128i pairs = _mm_or_si128(colour, _mm_slli_epi32(dst, 16));
            const __m128i weights = _mm_set1_epi32(sa | ((256 - sa) << 16));
            colour = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), round), 8);
        }
    }
    uint32_t out = Pack(_mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(colour, _mm_set1_epi32(255)), round), 8));
    if (opaqueTarget) out |= 0xFF000000u;
    std::memcpy(pixel, &out, 4);
}

// Texel places of four pixels at once: as TexelPlaces below, lane by lane with the same operations.
template <bool kLinear>
inline void TexelPlaces4(int32_t px, float x0, float base, float ax, float row, float size, int32_t* whole,
                         int32_t* fraction)
{
    const __m128 fx = _mm_sub_ps(
        _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(px), _mm_setr_epi32(0, 1, 2, 3))), _mm_set1_ps(x0));
    const __m128 c =
        _mm_add_ps(_mm_add_ps(_mm_set1_ps(base), _mm_mul_ps(_mm_set1_ps(ax), fx)), _mm_set1_ps(row));
    // ClampCoordinate: max and min answer their second operand for a NaN, and the mask makes a NaN 0.
    const __m128 clamped =
        _mm_and_ps(_mm_min_ps(_mm_max_ps(c, _mm_set1_ps(-1.0e5f)), _mm_set1_ps(1.0e5f)), _mm_cmpeq_ps(c, c));
    __m128 sample = _mm_mul_ps(clamped, _mm_set1_ps(size));
    if constexpr (kLinear) sample = _mm_sub_ps(sample, _mm_set1_ps(0.5f));
    const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(sample));
    const __m128 floor =
        _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, sample), _mm_set1_ps(1.0f)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(whole), _mm_cvttps_epi32(floor));
    if constexpr (kLinear)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fraction),
                         _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(sample, floor), _mm_set1_ps(256.0f))));
}
// Four pixels of ShadePixel at once, one pixel a register of its texel's channels (b, g, r, a). The blend is
// worked out for every pixel whatever its source alpha: an alpha of 256 leaves the colour ((c * 256 + 128) >>
// 8 is c) and one of 0 the target (byte to fixed and back is exact), as ShadePixel's shortcuts do.
template <bool kBlend>
inline void ShadeFourLanes(const __m128i* t, const __m128i* diffuse, bool opaqueTarget, uint8_t* pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(128);
    __m128i colour[4];
    for (int k = 0; k < 4; ++k)
    {
        const __m128i tk = _mm_add_epi32(t[k], _mm_srli_epi32(t[k], 7));
        colour[k] = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(tk, diffuse[k]), round), 8);
    }
    if constexpr (kBlend)
    {
        // Four opaque sources leave their colours: the target is not read.
        const __m128i one = _mm_set1_epi32(256);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(colour[0], one)) &
                           _mm_movemask_epi8(_mm_cmpeq_epi32(colour[1], one)) &
                           _mm_movemask_epi8(_mm_cmpeq_epi32(colour[2], one)) &
                           _mm_movemask_epi8(_mm_cmpeq_epi32(colour[3], one));
        if ((opaque & 0xF000) != 0xF000)
        {
            const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
            const __m128i dLow = _mm_unpacklo_epi8(dst, zero), dHigh = _mm_unpackhi_epi8(dst, zero);
            const __m128i d[4] = {_mm_unpacklo_epi16(dLow, zero), _mm_unpackhi_epi16(dLow, zero),
                                  _mm_unpacklo_epi16(dHigh, zero), _mm_unpackhi_epi16(dHigh, zero)};
            for (int k = 0; k < 4; ++k)
            {
                const __m128i sa = _mm_shuffle_epi32(colour[k], _MM_SHUFFLE(3, 3, 3, 3));
                __m128i dk = _mm_add_epi32(d[k], _mm_srli_epi32(d[k], 7));
                if (opaqueTarget) dk = _mm_insert_epi16(dk, 256, 6);
                const __m128i pairs = _mm_or_si128(colour[k], _mm_slli_epi32(dk, 16));
                const __m128i weights = _mm_or_si128(sa, _mm_slli_epi32(_mm_sub_epi32(one, sa), 16));
                colour[k] = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), round), 8);
            }
        }
    }
    __m128i out[4];
    for (int k = 0; k < 4; ++k)
        out[k] = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(colour[k], _mm_set1_epi32(255)), round), 8);
    __m128i packed = _mm_packus_epi16(_mm_packs_epi32(out[0], out[1]), _mm_packs_epi32(out[2], out[3]));
    if (opaqueTarget) packed = _mm_or_si128(packed, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), packed);
}

// ShadeFourLanes of four A8R8G8B8 texels.
template <bool kBlend>
inline void ShadeFour(__m128i texels, const __m128i* diffuse, bool opaqueTarget, uint8_t* pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (kBlend)
    {
        // No texel with alpha: nothing changes but the opaque target's alpha.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, alphaMask), zero)) == 0xFFFF)
        {
            if (opaqueTarget)
            {
                const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_or_si128(dst, alphaMask));
            }
            return;
        }
    }
    const __m128i tLow = _mm_unpacklo_epi8(texels, zero), tHigh = _mm_unpackhi_epi8(texels, zero);
    const __m128i t[4] = {_mm_unpacklo_epi16(tLow, zero), _mm_unpackhi_epi16(tLow, zero),
                          _mm_unpacklo_epi16(tHigh, zero), _mm_unpackhi_epi16(tHigh, zero)};
    ShadeFourLanes<kBlend>(t, diffuse, opaqueTarget, pixels);
}

// White diffuse: texels that are all opaque (or drawn without blending) are copied as they stand.
template <bool kBlend> inline bool CopyFour(__m128i texels, bool opaqueTarget, uint8_t* pixels)
{
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (kBlend && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, alphaMask), alphaMask)) != 0xFFFF)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels),
                     opaqueTarget ? _mm_or_si128(texels, alphaMask) : texels);
    return true;
}
#else
struct SpanLanes
{
    int32_t v[4]; // b, g, r, a
};

inline uint32_t BilinearTexel(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu,
                              uint32_t fv)
{
    uint32_t bgra[4];
    Bilinear(t00, t10, t01, t11, (256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv, bgra);
    return bgra[0] | (bgra[1] << 8) | (bgra[2] << 16) | (bgra[3] << 24);
}

inline SpanLanes DiffuseAt(const float* base, const float* ax, const float* row, float fx)
{
    int32_t rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = FixedFromUnit(base[i] + ax[i] * fx + row[i]);
    return {{rgba[2], rgba[1], rgba[0], rgba[3]}};
}

inline int32_t DiffuseAlpha(const SpanLanes& diffuse)
{
    return diffuse.v[3];
}

inline SpanLanes FlatDiffuse(const int32_t* rgba)
{
    return {{rgba[2], rgba[1], rgba[0], rgba[3]}};
}

template <bool kBlend>
inline void ShadePixel(uint32_t texel, const SpanLanes& diffuse, int32_t, bool opaqueTarget, uint8_t* pixel)
{
    int32_t colour[4];
    for (int i = 0; i < 4; ++i)
        colour[i] = std::clamp(FixedMul(FixedFromByte((texel >> (8 * i)) & 0xFF), diffuse.v[i]), 0, 256);
    if constexpr (kBlend)
    {
        const int32_t sa = colour[3], ia = 256 - sa;
        if (sa == 0)
        {
            if (opaqueTarget) pixel[3] = 0xFF;
            return;
        }
        if (sa != 256) // an opaque source leaves its colour: (c * 256 + 128) >> 8 is c
        {
            const int32_t dst[4] = {FixedFromByte(pixel[0]), FixedFromByte(pixel[1]), FixedFromByte(pixel[2]),
                                    opaqueTarget ? 256 : FixedFromByte(pixel[3])};
            for (int i = 0; i < 4; ++i)
                colour[i] = std::clamp((colour[i] * sa + dst[i] * ia + 128) >> 8, 0, 256);
        }
    }
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<uint8_t>(ByteFromFixed(colour[i]));
    pixel[3] = opaqueTarget ? 0xFF : static_cast<uint8_t>(ByteFromFixed(colour[3]));
}
#endif

// The texel places of n pixels from px along a span (n a multiple of 4 at most kSpanChunk): for each, the
// whole texel at or before the sample (for linear filtering, the sample less half a texel) and, linear, the
// fraction past it in 256ths, as the general path works them out.

#if defined(TOLVANE_WIDE_SPANS)
// TexelPlaces4 of eight pixels at once (AVX2), lane by lane the same operations; n a multiple of 8.
template <bool kLinear>
__attribute__((target("avx2"))) void TexelPlacesEight(int32_t px, int n, float x0, float base, float ax,
                                                      float row, float size, int32_t* whole,
                                                      int32_t* fraction)
{
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 origin = _mm256_set1_ps(x0), first = _mm256_set1_ps(base), slope = _mm256_set1_ps(ax),
                 rowTerm = _mm256_set1_ps(row), side = _mm256_set1_ps(size), one = _mm256_set1_ps(1.0f);
    for (int i = 0; i < n; i += 8)
    {
        const __m256 fx =
            _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px + i), step)), origin);
        const __m256 c = _mm256_add_ps(_mm256_add_ps(first, _mm256_mul_ps(slope, fx)), rowTerm);
        const __m256 clamped =
            _mm256_and_ps(_mm256_min_ps(_mm256_max_ps(c, _mm256_set1_ps(-1.0e5f)), _mm256_set1_ps(1.0e5f)),
                          _mm256_cmp_ps(c, c, _CMP_EQ_OQ));
        __m256 sample = _mm256_mul_ps(clamped, side);
        if constexpr (kLinear) sample = _mm256_sub_ps(sample, _mm256_set1_ps(0.5f));
        const __m256 truncated = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(sample));
        const __m256 floor =
            _mm256_sub_ps(truncated, _mm256_and_ps(_mm256_cmp_ps(truncated, sample, _CMP_GT_OS), one));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(whole + i), _mm256_cvttps_epi32(floor));
        if constexpr (kLinear)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(fraction + i),
                _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(sample, floor), _mm256_set1_ps(256.0f))));
    }
}
#endif

// wide: AVX2 may be used.
template <bool kLinear>
inline void TexelPlaces(int32_t px, int n, float x0, float base, float ax, float row, float size,
                        int32_t* whole, int32_t* fraction, bool wide)
{
#if defined(__SSE2__)
    int i = 0;
#if defined(TOLVANE_WIDE_SPANS)
    if (wide)
    {
        i = n & ~7;
        TexelPlacesEight<kLinear>(px, i, x0, base, ax, row, size, whole, fraction);
    }
#endif
    for (; i < n; i += 4)
        TexelPlaces4<kLinear>(px + i, x0, base, ax, row, size, whole + i, fraction + i);
#else
    (void)wide;
    for (int i = 0; i < n; ++i)
    {
        const float fx = static_cast<float>(px + i) - x0;
        const float sample = ClampCoordinate(base + ax * fx + row) * size;
        if constexpr (kLinear)
        {
            const float b = sample - 0.5f;
            const float floor = Floor(b);
            whole[i] = static_cast<int32_t>(floor);
            fraction[i] = static_cast<int32_t>(static_cast<uint32_t>((b - floor) * 256.0f));
        }
        else
        {
            whole[i] = static_cast<int32_t>(Floor(sample));
        }
    }
#endif
}

#if defined(TOLVANE_WIDE_SPANS)
// Lanes [0, n) set, for the last eight of a row (n at most 8).
__attribute__((target("avx2"))) inline __m256i FirstLanes(int n)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight words, or the lanes of in when not whole (the rest read as 0, or left alone).
__attribute__((target("avx2"))) inline __m256i LoadEight(const void* at, bool whole, __m256i in)
{
    return whole ? _mm256_loadu_si256(static_cast<const __m256i*>(at))
                 : _mm256_maskload_epi32(static_cast<const int*>(at), in);
}

__attribute__((target("avx2"))) inline void StoreEight(void* at, __m256i value, bool whole, __m256i in)
{
    if (whole)
        _mm256_storeu_si256(static_cast<__m256i*>(at), value);
    else
        _mm256_maskstore_epi32(static_cast<int*>(at), in, value);
}

// The diffuse colour along a span: base + ax * (px - x0) + row per channel (r, g, b, a), or one colour.
struct SpanDiffuse
{
    const float* base;
    const float* ax;
    const float* row;
    float x0;
    __m128i flat; // b, g, r, a, when the colour does not change
};

// The eight-pixel (AVX2) form of ShadeFour and CopyFour: the same whole-number steps as the four-pixel form,
// in 16-bit lanes wherever a value fits them, so the bytes are the same; a changing diffuse colour is
// DiffuseAt's arithmetic, two pixels a register. Pixels from px, all count of
// them: the last eight or fewer through masks, so nothing past the span is read or written.
template <bool kBlend, bool kFlat>
__attribute__((target("avx2"))) void ShadeEight(const uint32_t* texels, int count, bool white,
                                                const SpanDiffuse& diffuse, int32_t px, bool opaqueTarget,
                                                uint8_t* pixels)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i round = _mm256_set1_epi32(128);
    const __m256i round16 = _mm256_set1_epi16(128);
    const __m256i one16 = _mm256_set1_epi16(256);
    const __m256i fullByte16 = _mm256_set1_epi16(255);
    const __m256i flat = _mm256_broadcastsi128_si256(diffuse.flat);
    __m256 base{}, slope{}, rowTerm{};
    if constexpr (!kFlat)
    {
        base = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(diffuse.base));
        slope = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(diffuse.ax));
        rowTerm = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(diffuse.row));
    }
    for (int i = 0; i < count; i += 8)
    {
        const bool whole = i + 8 <= count;
        const __m256i in = FirstLanes(count - i);
        auto load = [ whole, in ](const void* at) __attribute__((target("avx2")))
        {
            return LoadEight(at, whole, in);
        };
        auto store = [ whole, in ](void* at, __m256i value) __attribute__((target("avx2")))
        {
            StoreEight(at, value, whole, in);
        };
        __m256i lanes[4] = {flat, flat, flat, flat}; // pixel k in the low half, k + 4 in the high
        if constexpr (!kFlat)
        {
            const __m256 fx =
                _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px + i),
                                                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
                              _mm256_set1_ps(diffuse.x0));
            for (int k = 0; k < 4; ++k)
            {
                const __m256 at =
                    _mm256_permutevar8x32_ps(fx, _mm256_setr_epi32(k, k, k, k, k + 4, k + 4, k + 4, k + 4));
                __m256 v = _mm256_add_ps(_mm256_add_ps(base, _mm256_mul_ps(slope, at)), rowTerm);
                v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
                const __m256i fixed = _mm256_cvttps_epi32(
                    _mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(256.0f)), _mm256_set1_ps(0.5f)));
                lanes[k] = _mm256_shuffle_epi32(fixed, _MM_SHUFFLE(3, 0, 1, 2));
            }
        }
        uint8_t* out = pixels + size_t{4} * static_cast<size_t>(i);
        const __m256i source = load(texels + i);
        const __m256i sourceAlpha = _mm256_and_si256(source, alphaMask);
        if (white && (!kBlend || _mm256_movemask_epi8(_mm256_cmpeq_epi32(
                                     _mm256_or_si256(sourceAlpha, _mm256_andnot_si256(in, alphaMask)),
                                     alphaMask)) == -1))
        {
            store(out, opaqueTarget ? _mm256_or_si256(source, alphaMask) : source);
            continue;
        }
        if (kBlend && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, zero)) == -1)
        {
            if (opaqueTarget) store(out, _mm256_or_si256(load(out), alphaMask));
            continue;
        }
        // 16-bit lanes, a register of four pixels (0, 1 | 4, 5 and 2, 3 | 6, 7), every value at most 256.
        // A product of two of them is at most 65536, which 16 bits hold but for 256 * 256: there the low
        // word is 0 and the 256 comes back from the two values' shared bit 8 (no other pair shares it).
        const __m256i t[2] = {_mm256_unpacklo_epi8(source, zero), _mm256_unpackhi_epi8(source, zero)};
        const __m256i d[2] = {_mm256_packs_epi32(lanes[0], lanes[1]), _mm256_packs_epi32(lanes[2], lanes[3])};
        __m256i colour[2];
        for (int k = 0; k < 2; ++k)
        {
            const __m256i tk = _mm256_add_epi16(t[k], _mm256_srli_epi16(t[k], 7));
            const __m256i product =
                _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(tk, d[k]), round16), 8);
            colour[k] = _mm256_or_si256(product, _mm256_and_si256(_mm256_and_si256(tk, d[k]), one16));
        }
        if constexpr (kBlend)
        {
            // The alpha words (3 and 7 of each half) of every pixel at 256: the target is not read.
            const uint32_t alphas = 0xC0C0C0C0u;
            const auto opaque =
                static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(colour[0], one16)) &
                                      _mm256_movemask_epi8(_mm256_cmpeq_epi16(colour[1], one16)));
            if ((opaque & alphas) != alphas)
            {
                const __m256i dst = load(out);
                const __m256i dd[2] = {_mm256_unpacklo_epi8(dst, zero), _mm256_unpackhi_epi8(dst, zero)};
                for (int k = 0; k < 2; ++k)
                {
                    // An opaque target's alpha byte is written as 0xFF whatever its blend gives.
                    const __m256i dk = _mm256_add_epi16(dd[k], _mm256_srli_epi16(dd[k], 7));
                    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(colour[k], 0xFF), 0xFF);
                    const __m256i ia = _mm256_sub_epi16(one16, sa);
                    // (colour, target) pairs against (sa, 256 - sa), a pixel's four channels a madd; the
                    // sum reaches 65536, so it is taken in 32 bits and packed back.
                    const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(colour[k], dk),
                                                          _mm256_unpacklo_epi16(sa, ia));
                    const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(colour[k], dk),
                                                           _mm256_unpackhi_epi16(sa, ia));
                    colour[k] = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(low, round), 8),
                                                   _mm256_srai_epi32(_mm256_add_epi32(high, round), 8));
                }
            }
        }
        // Back to bytes: c * 255 + 128 is at most 65408.
        __m256i bytes[2];
        for (int k = 0; k < 2; ++k)
            bytes[k] =
                _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(colour[k], fullByte16), round16), 8);
        __m256i packed = _mm256_packus_epi16(bytes[0], bytes[1]);
        if (opaqueTarget) packed = _mm256_or_si256(packed, alphaMask);
        store(out, packed);
    }
}
#endif

#if defined(TOLVANE_WIDE_SPANS)
// The least and greatest of count texel places (AVX2).
__attribute__((target("avx2"))) void PlaceRangeEight(const int32_t* places, int count, int32_t& least,
                                                     int32_t& greatest)
{
    __m256i low = _mm256_set1_epi32(places[0]), high = low;
    for (int k = 0; k < count; k += 8)
    {
        const __m256i in = FirstLanes(count - k);
        const __m256i at = _mm256_blendv_epi8(low, _mm256_maskload_epi32(places + k, in), in);
        low = _mm256_min_epi32(low, at);
        high = _mm256_max_epi32(high, _mm256_blendv_epi8(high, at, in));
    }
    low = _mm256_min_epi32(low, _mm256_permute2x128_si256(low, low, 1));
    low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm256_max_epi32(high, _mm256_permute2x128_si256(high, high, 1));
    high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    least = _mm256_cvtsi256_si32(low);
    greatest = _mm256_cvtsi256_si32(high);
}

// The magnified row of TexelColumn and BlendColumnLanes, eight pixels at a time (AVX2), a channel a register:
// columns [low, low + n) are the blended texels top[j] * (256 - fv) + bottom[j] * fv, held channel by channel
// in planes of stride floats (planes: 4 * stride, stride >= n + 16, a multiple of 8); pixel k weighs columns
// tx[k] and tx[k] + 1 by 256 - fu[k] and fu[k]. Every sum is a whole number below 2^24, so exact in floats
// whatever the order: the bytes are those of the four-channel form. out has room for count rounded up to 8.
__attribute__((target("avx2"))) void MagnifiedRowEight(const uint32_t* top, const uint32_t* bottom, int n,
                                                       uint32_t fv, const int32_t* tx, const int32_t* fu,
                                                       int count, int32_t low, float* planes, int stride,
                                                       uint32_t* out)
{
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256 wTop = _mm256_set1_ps(static_cast<float>(256 - fv)),
                 wBottom = _mm256_set1_ps(static_cast<float>(fv));
    for (int j = 0; j < n; j += 8)
    {
        const __m256i in = FirstLanes(n - j); // past the row's last column nothing is read
        const __m256i a = _mm256_maskload_epi32(reinterpret_cast<const int*>(top + j), in);
        const __m256i b = _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + j), in);
        for (int c = 0; c < 4; ++c)
        {
            const __m256 ca = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(a, 8 * c), byteMask));
            const __m256 cb = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(b, 8 * c), byteMask));
            _mm256_storeu_ps(planes + c * stride + j,
                             _mm256_add_ps(_mm256_mul_ps(ca, wTop), _mm256_mul_ps(cb, wBottom)));
        }
    }

    const __m256 full = _mm256_set1_ps(256.0f), round = _mm256_set1_ps(32768.0f);
    const __m256i outside = _mm256_set1_epi32(~7);
    for (int k = 0; k < count; k += 8)
    {
        // The pixels reach at most nine columns from the least of them (their places run one way); lanes
        // past the span read column 0 of the window with no weight.
        const int last = std::min(count, k + 8) - 1;
        const __m256i in = FirstLanes(last + 1 - k);
        const int32_t least = std::min(tx[k], tx[last]);
        const __m256i index = _mm256_and_si256(
            _mm256_sub_epi32(_mm256_maskload_epi32(tx + k, in), _mm256_set1_epi32(least)), in);
        const __m256 right =
            _mm256_and_ps(_mm256_cvtepi32_ps(_mm256_maskload_epi32(fu + k, in)), _mm256_castsi256_ps(in));
        const __m256 left = _mm256_sub_ps(full, right);
        if (!_mm256_testz_si256(index, outside))
        {
            for (int p = k; p <= last; ++p)
            {
                const int at = tx[p] - low;
                const float r = static_cast<float>(fu[p]), l = static_cast<float>(256 - fu[p]);
                uint32_t texel = 0;
                for (int c = 0; c < 4; ++c)
                {
                    const float* plane = planes + c * stride;
                    const float sum = plane[at] * l + plane[at + 1] * r + 32768.0f;
                    texel |= (static_cast<uint32_t>(static_cast<int32_t>(sum)) >> 16) << (8 * c);
                }
                out[p] = texel;
            }
            continue;
        }
        __m256i texels = _mm256_setzero_si256();
        for (int c = 0; c < 4; ++c)
        {
            const float* plane = planes + c * stride + (least - low);
            const __m256 l = _mm256_permutevar8x32_ps(_mm256_loadu_ps(plane), index);
            const __m256 r = _mm256_permutevar8x32_ps(_mm256_loadu_ps(plane + 1), index);
            const __m256 sum =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(l, left), _mm256_mul_ps(r, right)), round);
            texels = _mm256_or_si256(
                texels, _mm256_slli_epi32(_mm256_srli_epi32(_mm256_cvttps_epi32(sum), 16), 8 * c));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), texels);
    }
}
#endif

#if defined(TOLVANE_WIDE_SPANS)
// A point-sampled span along one texel row of side n, eight texels a gather (AVX2): places clamped to the
// row, or wrapped by a mask when n is a power of two, as the span's addressing does. out has room for count
// rounded up to 8; lanes past count read the row's first texel.
template <bool kWrap>
__attribute__((target("avx2"))) void PointRowEight(const uint32_t* row, const int32_t* places, int count,
                                                   int n, uint32_t* out)
{
    const __m256i last = _mm256_set1_epi32(n - 1);
    for (int k = 0; k < count; k += 8)
    {
        __m256i at = _mm256_maskload_epi32(places + k, FirstLanes(count - k));
        at = kWrap ? _mm256_and_si256(at, last)
                   : _mm256_min_epi32(_mm256_max_epi32(at, _mm256_setzero_si256()), last);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 4));
    }
}
#endif

// The least and greatest of count texel places; wide: AVX2 may be used.
inline void PlaceRange(const int32_t* places, int count, int32_t& least, int32_t& greatest, bool wide)
{
#if defined(TOLVANE_WIDE_SPANS)
    if (wide)
    {
        PlaceRangeEight(places, count, least, greatest);
        return;
    }
#endif
    (void)wide;
    least = greatest = places[0];
    for (int k = 1; k < count; ++k)
    {
        least = std::min(least, places[k]);
        greatest = std::max(greatest, places[k]);
    }
}

// Whether count whole texel places from whole[0] run one texel a pixel inside [0, size) (and, for linear
// filtering, every fraction is 0): then the pixels read the texel row as it stands.
template <bool kLinear>
inline bool OneToOne(const int32_t* whole, const int32_t* fraction, int count, int size)
{
    const int32_t first = whole[0];
    if (first < 0 || first > size - count) return false;
    int k = 0;
#if defined(__SSE2__)
    const __m128i step = _mm_setr_epi32(0, 1, 2, 3);
    __m128i differ = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4)
    {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(whole + k));
        differ = _mm_or_si128(differ, _mm_xor_si128(at, _mm_add_epi32(_mm_set1_epi32(first + k), step)));
        if constexpr (kLinear)
            differ = _mm_or_si128(differ, _mm_loadu_si128(reinterpret_cast<const __m128i*>(fraction + k)));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
    for (; k < count; ++k)
        if (whole[k] != first + k || (kLinear && fraction[k] != 0)) return false;
    return true;
}

// Whether every one of count texel places lies in [0, size): no addressing to do.
inline bool InSide(const int32_t* whole, int count, int size)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), last = _mm_set1_epi32(size - 1);
    __m128i outside = zero;
    for (; k + 4 <= count; k += 4)
    {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(whole + k));
        outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmplt_epi32(at, zero), _mm_cmpgt_epi32(at, last)));
    }
    if (_mm_movemask_epi8(outside) != 0) return false;
#endif
    for (; k < count; ++k)
        if (whole[k] < 0 || whole[k] >= size) return false;
    return true;
}

} // namespace

bool CpuHasWideSpans()
{
#if defined(TOLVANE_WIDE_SPANS)
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
#else
    return false;
#endif
}

template <bool kLinear, uint32_t kAddress, bool kBlend>
void Painter::TextureDiffuseSpan(int y, int64_t lo, int64_t hi, float x0, float rowTerms[], const float* base,
                                 const float* ax)
{
    const Sampler& s = m_s->samplers[0];
    const SoftwareTexture::Level& level = s.texture->GetLevel(std::min(s.maxLevel, s.levels - 1));
    const int w = static_cast<int>(level.width);
    const int h = static_cast<int>(level.height);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const uint32_t* texels = level.argb.data();
    // Wrapping a power-of-two side is a mask (the same result as the remainder).
    const bool masks = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
    auto address = [masks](int i, int n)
    {
        if constexpr (kAddress == kAddressWrap)
        {
            if (masks) return i & (n - 1);
            i %= n;
            return i < 0 ? i + n : i;
        }
        else
        {
            (void)masks; // only wrapping reads it
            return i < 0 ? 0 : (i >= n ? n - 1 : i);
        }
    };
    const int u = kAttrTex, v = kAttrTex + 1;
    // Interface quads mostly carry one diffuse colour, often white: then the colour is worked out once per
    // span, and a white one leaves the texel as it is.
    bool flatDiffuse = true;
    int32_t flat[4];
    for (int i = 0; i < 4; ++i)
    {
        flatDiffuse = flatDiffuse && ax[kAttrColour0 + i] == 0.0f;
        flat[i] = FixedFromUnit(base[kAttrColour0 + i] + rowTerms[kAttrColour0 + i]);
    }
    const bool white = flatDiffuse && flat[0] == 256 && flat[1] == 256 && flat[2] == 256 && flat[3] == 256;
    const SpanLanes flatLanes = FlatDiffuse(flat);
    const bool opaqueTarget = m_s->opaqueTarget;
#if defined(TOLVANE_WIDE_SPANS)
    const bool wide = m_s->wide;
    const SpanDiffuse spanDiffuse{base + kAttrColour0, ax + kAttrColour0, rowTerms + kAttrColour0, x0,
                                  flatLanes};
#endif
    // An axis-aligned quad: v does not change along the span (0 * fx adds nothing), so every pixel reads the
    // same texel row (two rows, filtered, with one weight).
    const bool oneRow = ax[v] == 0.0f;
    int32_t rowTexel = 0, rowWeight = 0;
    if (oneRow)
    {
        alignas(16) int32_t whole[4], fraction[4];
        TexelPlaces<kLinear>(static_cast<int32_t>(lo), 4, x0, base[v], ax[v], rowTerms[v], fh, whole,
                             fraction, false);
        rowTexel = whole[0];
        rowWeight = kLinear ? fraction[0] : 0;
    }
    const uint32_t* rowA = texels + static_cast<size_t>(address(rowTexel, h)) * w;
#if defined(__SSE2__)
    // Magnified (or one to one) along a texel row: pixels share texel columns, and every pixel of the span
    // reads the same two texel rows with the same weight.
    const bool columns = kLinear && oneRow && std::fabs(ax[u]) * fw <= 1.0f;
#endif
    uint8_t* row = m_target->Row(static_cast<uint32_t>(y));
    alignas(16) int32_t tx[kSpanChunk], ty[kSpanChunk], fu[kSpanChunk], fv[kSpanChunk];
    for (int64_t start = lo; start <= hi; start += kSpanChunk)
    {
        const int count = static_cast<int>(std::min<int64_t>(kSpanChunk, hi - start + 1));
        const int32_t first = static_cast<int32_t>(start);
        TexelPlaces<kLinear>(first, (count + 3) & ~3, x0, base[u], ax[u], rowTerms[u], fw, tx, fu, m_s->wide);
        alignas(32) uint32_t fetched[kSpanChunk];
        const uint32_t* source = fetched; // the chunk's texels
        bool have = false;
        if (oneRow && rowWeight == 0 && OneToOne<kLinear>(tx, fu, count, w))
        {
            // One texel a pixel, on texel centres: the texel row itself (a quad drawn one to one).
            source = rowA + tx[0];
            have = true;
        }
#if defined(__SSE2__)
        int32_t low = tx[0], high = tx[0] + 1; // the texel columns the chunk reaches
        if (!have && columns)
        {
            PlaceRange(tx, count, low, high, m_s->wide);
            ++high;
        }
#if defined(TOLVANE_WIDE_SPANS)
        if (!have && columns && m_s->wide && high - low <= 2 * kSpanChunk)
        {
            const int n = high - low + 1, stride = (n + 23) & ~7;
            const uint32_t* rb = texels + static_cast<size_t>(address(rowTexel + 1, h)) * w;
            const uint32_t *top = rowA + low, *bottom = rb + low;
            if (low < 0 || high >= w)
            {
                if (m_columnTexels.size() < 2 * static_cast<size_t>(n))
                    m_columnTexels.resize(2 * static_cast<size_t>(n));
                uint32_t* held = m_columnTexels.data();
                for (int j = 0; j < n; ++j)
                {
                    const int at = address(low + j, w);
                    held[j] = rowA[at];
                    held[n + j] = rb[at];
                }
                top = held;
                bottom = held + n;
            }
            if (m_columns.size() < 4 * static_cast<size_t>(stride))
                m_columns.resize(4 * static_cast<size_t>(stride));
            MagnifiedRowEight(top, bottom, n, static_cast<uint32_t>(rowWeight), tx, fu, count, low,
                              m_columns.data(), stride, fetched);
            have = true;
        }
#endif
        if (!have && columns && high - low <= 2 * kSpanChunk)
        {
            // Each column's two texels weighed by the rows' weight (TexelColumn), once a chunk; a pixel then
            // weighs two columns. On a texel centre this is the texel itself, exactly.
            const uint32_t wv = static_cast<uint32_t>(rowWeight);
            const uint32_t* rb = texels + static_cast<size_t>(address(rowTexel + 1, h)) * w;
            m_columns.resize(4 * static_cast<size_t>(high - low + 1));
            float* column = m_columns.data();
            for (int32_t x = low; x <= high; ++x)
            {
                const int at = address(x, w);
                _mm_storeu_ps(column + 4 * (x - low), TexelColumn(rowA[at], rb[at], wv));
            }
            auto texel = [&](int k)
            {
                return BlendColumnLanes(_mm_loadu_ps(column + 4 * (tx[k] - low)),
                                        _mm_loadu_ps(column + 4 * (tx[k] + 1 - low)),
                                        static_cast<uint32_t>(fu[k]));
            };
            int k = 0;
            for (; k + 4 <= count; k += 4)
                _mm_store_si128(reinterpret_cast<__m128i*>(fetched + k),
                                _mm_packus_epi16(_mm_packs_epi32(texel(k), texel(k + 1)),
                                                 _mm_packs_epi32(texel(k + 2), texel(k + 3))));
            for (; k < count; ++k)
                fetched[k] = Pack(texel(k));
            have = true;
        }
#endif
#if defined(TOLVANE_WIDE_SPANS)
        if (!have && !kLinear && oneRow && m_s->wide && (kAddress == kAddressClamp || masks))
        {
            PointRowEight<kAddress == kAddressWrap>(rowA, tx, count, w, fetched);
            have = true;
        }
#endif
        if (!have && !kLinear && oneRow)
        {
            if (InSide(tx, count, w))
                for (int p = 0; p < count; ++p)
                    fetched[p] = rowA[tx[p]];
            else
                for (int p = 0; p < count; ++p)
                    fetched[p] = rowA[address(tx[p], w)];
            have = true;
        }
        if (!have)
        {
            TexelPlaces<kLinear>(first, (count + 3) & ~3, x0, base[v], ax[v], rowTerms[v], fh, ty, fv,
                                 m_s->wide);
            for (int p = 0; p < count; ++p)
            {
                uint32_t t;
                if constexpr (kLinear)
                {
                    const uint32_t wu = static_cast<uint32_t>(fu[p]), wv = static_cast<uint32_t>(fv[p]);
                    const int xa = address(tx[p], w);
                    const uint32_t* ra = texels + static_cast<size_t>(address(ty[p], h)) * w;
                    if ((wu | wv) == 0)
                    {
                        // On a texel centre the weights are 65536, 0, 0, 0: the texel itself.
                        t = ra[xa];
                    }
                    else
                    {
                        const int xb = address(tx[p] + 1, w);
                        const uint32_t* rb = texels + static_cast<size_t>(address(ty[p] + 1, h)) * w;
                        t = BilinearTexel(ra[xa], ra[xb], rb[xa], rb[xb], wu, wv);
                    }
                }
                else
                {
                    t = texels[static_cast<size_t>(address(ty[p], h)) * w + address(tx[p], w)];
                }
                fetched[p] = t;
            }
        }
        int i = 0; // pixels written
#if defined(TOLVANE_WIDE_SPANS)
        if (wide)
        {
            if (flatDiffuse)
                ShadeEight<kBlend, true>(source, count, white, spanDiffuse, first, opaqueTarget,
                                         row + start * 4);
            else
                ShadeEight<kBlend, false>(source, count, white, spanDiffuse, first, opaqueTarget,
                                          row + start * 4);
            continue;
        }
#endif
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4)
        {
            uint8_t* pixels = row + (start + i) * 4;
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            if (white && CopyFour<kBlend>(four, opaqueTarget, pixels)) continue;
            if (flatDiffuse)
            {
                const __m128i lanes[4] = {flatLanes, flatLanes, flatLanes, flatLanes};
                ShadeFour<kBlend>(four, lanes, opaqueTarget, pixels);
            }
            else
            {
                __m128i lanes[4];
                for (int k = 0; k < 4; ++k)
                    lanes[k] = DiffuseAt(base + kAttrColour0, ax + kAttrColour0, rowTerms + kAttrColour0,
                                         static_cast<float>(start + i + k) - x0);
                ShadeFour<kBlend>(four, lanes, opaqueTarget, pixels);
            }
        }
#endif
        for (; i < count; ++i)
        {
            const int64_t px = start + i;
            const float fx = static_cast<float>(px) - x0;
            const uint32_t t = source[i];
            uint8_t* pixel = row + px * 4;
            if (white)
            {
                // Byte to fixed and back is exact, so a white, opaque texel (or one with no alpha, blending)
                // is written as it stands (or skipped).
                const uint32_t alpha = t >> 24;
                if (!kBlend || alpha == 255)
                {
                    const uint32_t out = opaqueTarget ? t | 0xFF000000u : t;
                    std::memcpy(pixel, &out, 4);
                    continue;
                }
                if (alpha == 0)
                {
                    if (opaqueTarget) pixel[3] = 0xFF;
                    continue;
                }
            }
            if (flatDiffuse)
            {
                ShadePixel<kBlend>(t, flatLanes, flat[3], opaqueTarget, pixel);
            }
            else
            {
                const SpanLanes diffuse =
                    DiffuseAt(base + kAttrColour0, ax + kAttrColour0, rowTerms + kAttrColour0, fx);
                ShadePixel<kBlend>(t, diffuse, DiffuseAlpha(diffuse), opaqueTarget, pixel);
            }
        }
    }
}

void Painter::Arg(uint32_t arg, const int32_t* diffuse, const int32_t* specular, const int32_t* texture,
                  int32_t* out) const
{
    const int32_t* source = diffuse;
    switch (arg & 0xF)
    {
    case kTaTexture:
        source = texture;
        break;
    case kTaTFactor:
        source = m_s->tfactor;
        break;
    case kTaSpecular:
        source = specular;
        break;
    default:
        break;
    }
    for (int i = 0; i < 4; ++i)
    {
        int32_t v = source[(arg & kTaAlphaReplicate) != 0 ? 3 : i];
        if ((arg & kTaComplement) != 0) v = 256 - v;
        out[i] = v;
    }
}

void Painter::ShadeFixedFunction(const float* attr, const float* lod, int32_t* colour) const
{
    const uint32_t* stage = m_s->stage0;
    int32_t diffuse[4], specular[4], texture[4] = {256, 256, 256, 256};
    for (int i = 0; i < 4; ++i)
    {
        diffuse[i] = FixedFromUnit(attr[kAttrColour0 + i]);
        specular[i] = m_s->specular ? FixedFromUnit(attr[kAttrColour1 + i]) : 0;
    }
    if (m_s->stageCount > 0)
    {
        const int set = kAttrTex + 4 * static_cast<int>(stage[kTssTexCoordIndex] & 3);
        Sample(m_s->samplers[0], attr[set], attr[set + 1], lod[0], texture);
    }
    auto op = [&](uint32_t operation, uint32_t a1, uint32_t a2, int component) -> int32_t
    {
        int32_t x[4], y[4];
        Arg(a1, diffuse, specular, texture, x);
        Arg(a2, diffuse, specular, texture, y);
        return StageOperation(operation, x[component], y[component], diffuse[component]);
    };
    const bool disabled = stage[kTssColourOp] == kTopDisable;
    for (int i = 0; i < 3; ++i)
        colour[i] =
            disabled ? diffuse[i] : op(stage[kTssColourOp], stage[kTssColourArg1], stage[kTssColourArg2], i);
    colour[3] = disabled ? diffuse[3] : op(stage[kTssAlphaOp], stage[kTssAlphaArg1], stage[kTssAlphaArg2], 3);
    if (m_s->specular)
        for (int i = 0; i < 3; ++i)
            colour[i] = std::min(colour[i] + specular[i], 256);
}

namespace
{

struct ProgramSampling
{
    const Sampler* samplers;
    const float* lod;
};

void SampleForProgram(void* context, int stage, const float* uv, int32_t* out)
{
    const auto* c = static_cast<const ProgramSampling*>(context);
    Sample(c->samplers[stage], uv[0], uv[1], c->lod[stage], out);
}

} // namespace

void Painter::ShadeColour(const float* attr, const float* lod, int32_t* colour) const
{
    switch (m_s->shade)
    {
    case Shade::TextureDiffuse:
    {
        int32_t texel[4];
        const int set = kAttrTex;
        Sample(m_s->samplers[0], attr[set], attr[set + 1], lod[0], texel);
        for (int i = 0; i < 4; ++i)
            colour[i] = std::clamp(FixedMul(texel[i], FixedFromUnit(attr[kAttrColour0 + i])), -256, 256);
        break;
    }
    case Shade::Program:
    {
        PixelState state;
        for (int i = 0; i < 4; ++i)
        {
            state.colour[0][i] = FixedFromUnit(attr[kAttrColour0 + i]);
            state.colour[1][i] = FixedFromUnit(attr[kAttrColour1 + i]);
        }
        for (int s = 0; s < 4; ++s)
            state.texCoord[s] = attr + kAttrTex + 4 * s;
        state.constants = m_s->pixelConstants;
        state.floatConstants = m_s->floatConstants;
        state.floatConstantCount = 32;
        ProgramSampling sampling{m_s->samplers, lod};
        state.sample = SampleForProgram;
        state.context = &sampling;
        RunPixelProgram(*m_s->pixelProgram, state, colour);
        break;
    }
    default:
        ShadeFixedFunction(attr, lod, colour);
        break;
    }
}

void Painter::Pixel(int x, int y, float z, const float* attr, const float* lod)
{
    uint32_t* depthWord = nullptr;
    uint32_t depth = 0;
    if (m_s->depth)
    {
        const float clamped = z > 0.0f ? (z < 1.0f ? z : 1.0f) : 0.0f; // a NaN reads as 0
        // Near 1 the float sum rounds up to 2^24: held to the largest 24-bit depth, so the far plane passes
        // LessEqual against a cleared buffer and a depth write leaves the stencil byte alone.
        depth = std::min(static_cast<uint32_t>(clamped * 16777215.0f + 0.5f), 0xFFFFFFu);
        depthWord = reinterpret_cast<uint32_t*>(m_depthSurface->Row(static_cast<uint32_t>(y))) + x;
        if (!Compare(m_s->depthFunc, depth, *depthWord & 0xFFFFFFu)) return;
    }

    int32_t colour[4];
    ShadeColour(attr, lod, colour);
    for (int32_t& c : colour)
        c = std::clamp(c, 0, 256);

    if (m_s->alphaTest && !Compare(m_s->alphaFunc, ByteFromFixed(colour[3]), m_s->alphaRef)) return;
    if (m_s->fog)
    {
        const int32_t f = FixedFromUnit(attr[kAttrFog]);
        for (int i = 0; i < 3; ++i)
            colour[i] = (colour[i] * f + m_s->fogColour[i] * (256 - f) + 128) >> 8;
    }
    uint8_t* pixel = m_target->Row(static_cast<uint32_t>(y)) + x * 4;
    if (m_s->blend)
    {
        int32_t dst[4] = {FixedFromByte(pixel[2]), FixedFromByte(pixel[1]), FixedFromByte(pixel[0]),
                          m_s->opaqueTarget ? 256 : FixedFromByte(pixel[3])};
        const bool both = m_s->srcBlend == 12 || m_s->srcBlend == 13;
        int32_t out[4];
        for (int i = 0; i < 4; ++i)
        {
            const int32_t sf = BlendFactor(m_s->srcBlend, i, colour, dst);
            const int32_t df =
                both ? 256 - sf : BlendFactor(m_s->destBlend == 0 ? 1 : m_s->destBlend, i, colour, dst);
            out[i] = std::clamp((colour[i] * sf + dst[i] * df + 128) >> 8, 0, 256);
        }
        std::memcpy(colour, out, sizeof colour);
    }
    pixel[0] = static_cast<uint8_t>(ByteFromFixed(colour[2]));
    pixel[1] = static_cast<uint8_t>(ByteFromFixed(colour[1]));
    pixel[2] = static_cast<uint8_t>(ByteFromFixed(colour[0]));
    pixel[3] = m_s->opaqueTarget ? 0xFF : static_cast<uint8_t>(ByteFromFixed(colour[3]));
    if (m_s->depthWrite) *depthWord = (*depthWord & 0xFF000000u) | depth;
}

} // namespace platform::render::raster
