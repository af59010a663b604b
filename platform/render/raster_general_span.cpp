// The general span of the software device's painters: a span the textured span does not take (perspective,
// depth, fog, level choice, alpha test, any blend or shading) painted stage by stage over a chunk of pixels,
// with Pixel's arithmetic (raster_painter.cpp) lane by lane, four lanes (SSE2) or eight (AVX2, chosen at run
// time). Programs still run a pixel at a time between the stages.
#include "platform/render/raster_pixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
// Without this define only the four-lane stages are built, and GeneralRow's wide flag goes unread.
#define TOLVANE_WIDE_SPANS 1 // the eight-lane stages, where CpuHasWideSpans says the CPU runs them
#endif

namespace platform::render::raster
{
namespace
{

// The general span's lanes: GCC's vectors of four (SSE2) or eight (AVX2) values, whose operations are the
// scalar ones lane by lane (IEEE single floats, 32-bit integers), so each lane gives Pixel's value.
template <int N> struct Lanes
{
    // vector_size counts bytes, so 4 * N gives N values of 32 bits. Comparing two such vectors
    // yields an integer vector with -1 in the lanes that hold and 0 in the others; the stages use
    // these as bit masks.
    typedef float F __attribute__((vector_size(4 * N)));
    typedef int32_t I __attribute__((vector_size(4 * N)));
    typedef uint32_t U __attribute__((vector_size(4 * N)));
};

// Copies the bits with no conversion, and memcpy needs no vector alignment from the address. It
// reads all N values, so the array must reach that far even when fewer pixels are live.
template <class V, class T> [[gnu::always_inline]] inline V LoadLanes(const T* at)
{
    V v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class V, class T> [[gnu::always_inline]] inline void StoreLanes(T* at, V v)
{
    std::memcpy(at, &v, sizeof v);
}

// Gives 0, 1, 2 and so on, lane by lane; added to the index of a group's first pixel it gives each
// lane its own pixel.
template <class I> [[gnu::always_inline]] inline I Step()
{
    I step{};
    for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i)
        step[i] = i;
    return step;
}

template <class I> [[gnu::always_inline]] inline bool AnyLane(I mask)
{
    bool any = false;
    for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i)
        any = any || mask[i] != 0;
    return any;
}

template <class I> [[gnu::always_inline]] inline I Clamp256(I v)
{
    return AtMost256(v < 0 ? I{} : v);
}

// FixedFromUnit, ByteFromFixed, FixedFromByte, Floor and ClampCoordinate lane by lane.
template <class F, class I> [[gnu::always_inline]] inline I FixedFromUnitLanes(F v)
{
    // The comparison is false for a NaN, which therefore becomes 0 before the conversion to
    // integer.
    F c = v > 0.0f ? v : F{};
    c = c < 1.0f ? c : F{} + 1.0f;
    // One is 256 in this fixed point, and adding 0.5 makes the truncating conversion round: 0.5
    // gives 128.5 and so 128, 1.0 gives 256.
    return __builtin_convertvector(c * 256.0f + 0.5f, I);
}

template <class I> [[gnu::always_inline]] inline I ByteFromFixedLanes(I v)
{
    // Maps 0..256 onto 0..255 with rounding: 256 gives 65408 >> 8 = 255, and 128 gives 32768 >> 8
    // = 128.
    return (Clamp256(v) * 255 + 128) >> 8;
}

template <class I> [[gnu::always_inline]] inline I FixedFromByteLanes(I b)
{
    // Adds one from 128 upwards, so that 255 becomes exactly 256 and multiplying by a full channel
    // changes nothing; 127 stays 127.
    return b + (b >> 7);
}

template <class F, class I> [[gnu::always_inline]] inline F FloorLanes(F v)
{
    // The conversion truncates towards zero, so a negative fraction comes out one too high: -1.25
    // gives -1, which is above it, and is corrected to -2. The value must fit an int32_t.
    const F truncated = __builtin_convertvector(__builtin_convertvector(v, I), F);
    return truncated > v ? truncated - 1.0f : truncated;
}

template <class F> [[gnu::always_inline]] inline F ClampCoordinateLanes(F v)
{
    // The bounds keep the coordinate, once multiplied by a texture side, within the integer
    // conversion: 1.0e5 * 16384 is about 1.64e9, below 2^31.
    F c = v > -1.0e5f ? v : F{} - 1.0e5f;
    c = c < 1.0e5f ? c : F{} + 1.0e5f;
    // A NaN fails the first comparison and would leave as -1.0e5; v == v is false only for a NaN,
    // which is turned into 0 here.
    return v == v ? c : F{};
}

// What the stages read of the row's planes (as PaintRow works them out per pixel).
struct RowPlanes
{
    const DrawState* s;
    const float* base; // the attributes at the first vertex
    // The change of each attribute for one pixel to the right; ay holds the change for one row
    // down.
    const float* ax;
    const float* ay;
    // Filled only for the attributes listed in the state's slots.
    float rowTerms[kAttrCount]; // ay * fy
    float x0, fy;
    float z0, zx, zRow;
    // With perspective the attribute planes hold values already multiplied by q, and PlaceLanes
    // divides them by the q of each pixel.
    float q0, qx, qy, qRow;
    bool perspective;
    int lodSet[4];    // the coordinate set of each stage that chooses levels, or -1
    bool lodValue[4]; // the level of detail itself is wanted (else only whether it is above 0)
    float lodSize[4][2];
};

// Positions, attributes, depth test and levels of detail of count pixels from first.
template <int N>
[[gnu::always_inline]] inline void PlaceLanes(const RowPlanes& r, int32_t first, int count,
                                              Painter::SpanPlanes& p)
{
    using F = typename Lanes<N>::F;
    using I = typename Lanes<N>::I;
    const DrawState& s = *r.s;
    const I step = Step<I>();
    // The last group may run past count, so the plane arrays need room for count rounded up to a
    // multiple of N.
    for (int k = 0; k < count; k += N)
    {
        // Each x comes from the pixel number itself, not from a running sum, so no rounding error
        // builds up along the span and both lane widths get the same value.
        const F fx = __builtin_convertvector(first + k + step, F) - r.x0;
        // Masks off the lanes past the end: with count 6 and four lanes, the second group holds
        // pixels 4 to 7 and only the first two are live.
        I live = k + step < count;
        F w = F{} + 1.0f;
        F q{};
        if (r.perspective)
        {
            q = (r.q0 + r.qx * fx) + r.qRow;
            w = 1.0f / q;
        }
        for (int i = 0; i < s.slotCount; ++i)
        {
            const int a = s.slots[i];
            // The grouping of the sum matters: float addition rounds at each step, so another
            // order could differ from Pixel's value in the last bit.
            F value = (r.base[a] + r.ax[a] * fx) + r.rowTerms[a];
            if (r.perspective) value = value * w;
            StoreLanes(p.attr[a] + k, value);
        }
        if (s.depth)
        {
            const F z = (r.z0 + r.zx * fx) + r.zRow;
            const F clamped = z > 0.0f ? (z < 1.0f ? z : F{} + 1.0f) : F{}; // a NaN reads as 0
            I depth = __builtin_convertvector(clamped * 16777215.0f + 0.5f, I);
            // Needed at the far end: 16777215.0f + 0.5f is no single float and rounds to 16777216,
            // which is 0x1000000. Left so, it would spill into the top byte of the depth word.
            depth = depth < 0xFFFFFF ? depth : I{} + 0xFFFFFF;
            // Only the low 24 bits are depth. GeneralRow must have copied the row's words into
            // depthWords before this stage.
            const I stored = LoadLanes<I>(p.depthWords + k) & 0xFFFFFF;
            live &= Compare(s.depthFunc, depth, stored);
            // The new depth is only kept aside here, since the alpha test can still drop the
            // pixel; FinishLanes writes it.
            StoreLanes(p.depth + k, depth);
        }
        // Stored before the early exit below, so that the later stages see the zeros of a group
        // that failed entirely.
        StoreLanes(p.live + k, live);
        // The levels of detail of such a group are left as they were, which does no harm because
        // the later stages skip it too.
        if (!AnyLane(live)) continue;
        for (int st = 0; st < 4; ++st)
        {
            // Without perspective GeneralRow has already filled the stage's levels of detail for
            // the whole chunk.
            if (r.lodSet[st] < 0 || !r.perspective) continue;
            const int su = kAttrTex + 4 * r.lodSet[st], sv = su + 1;
            const F u = LoadLanes<F>(p.attr[su] + k), v = LoadLanes<F>(p.attr[sv] + k);
            // The reciprocals of q one pixel to the right and one row down. With them the
            // derivatives below are true differences between neighbouring pixels after the
            // division, not the slopes of the undivided planes.
            const F wx = 1.0f / (q + r.qx), wy = 1.0f / (q + r.qy);
            const F next = fx + 1.0f;
            const float down = r.fy + 1.0f;
            const F dudx = ((r.base[su] + r.ax[su] * next) + r.ay[su] * r.fy) * wx - u;
            const F dvdx = ((r.base[sv] + r.ax[sv] * next) + r.ay[sv] * r.fy) * wx - v;
            const F dudy = ((r.base[su] + r.ax[su] * fx) + r.ay[su] * down) * wy - u;
            const F dvdy = ((r.base[sv] + r.ax[sv] * fx) + r.ay[sv] * down) * wy - v;
            const float tw = r.lodSize[st][0], th = r.lodSize[st][1];
            // The squared length, in texels, of a one-pixel step in x. A dudx of 1/128 on a
            // 256-wide texture, with dvdx 0, gives 4; if ry is no larger, the level of detail is
            // 0.5 * log2(4) = 1.
            const F rx = dudx * tw * dudx * tw + dvdx * th * dvdx * th;
            const F ry = dudy * tw * dudy * tw + dvdy * th * dvdy * th;
            const F rho = rx < ry ? ry : rx; // std::max
            F lod;
            if (r.lodValue[st])
            {
                // The logarithm is taken one lane at a time, for live lanes only. A rho of 0 or
                // NaN gets -1, which reads as magnified and keeps log2 away from those values.
                for (int i = 0; i < N; ++i)
                    lod[i] = live[i] == 0 ? 0.0f : (rho[i] > 0.0f ? 0.5f * std::log2(rho[i]) : -1.0f);
            }
            else
            {
                // Only whether the level of detail is above 0 is read: 0.5 log2(rho) > 0 is rho > 1.
                lod = rho > 1.0f ? F{} + 1.0f : F{} - 1.0f;
            }
            StoreLanes(p.lod[st] + k, lod);
        }
    }
}

// Address lane by lane: the place a texel place i reads on a side of n, by the addressing mode; lanes that
// fall on the border colour are set in border.
template <class I> [[gnu::always_inline]] inline I AddressLanes(I i, int n, uint32_t mode, I& border)
{
    const bool whole = (n & (n - 1)) == 0; // a power of two: the remainders are masks
    switch (mode)
    {
    case kAddressWrap:
    {
        // The mask also wraps negative places, as two's complement: -1 on a side of 8 gives 7.
        if (whole) return i & (n - 1);
        // The remainder keeps the sign of i, so -1 on a side of 6 gives -1 and the next line
        // brings it to 5.
        const I m = i % n;
        return m < 0 ? m + n : m;
    }
    case kAddressMirror:
    {
        // The pattern repeats every 2 * n places and its second half runs backwards. On a side of
        // 4, place 5 reads 7 - 5 = 2 and place -1 becomes 7 and reads 0.
        I m = i & (2 * n - 1);
        if (!whole)
        {
            // On other sides the mask is no remainder, so m is worked out afresh: -1 on a side of
            // 3 becomes 5 and reads 0.
            m = i % (2 * n);
            m = m < 0 ? m + 2 * n : m;
        }
        return m < n ? m : 2 * n - 1 - m;
    }
    case kAddressBorder:
        // Or-ed in because TexelLanes passes one mask for both axes: being off either side is
        // enough. The place itself is still clamped below, so the index stays inside the level.
        border |= (i < 0) | (i >= n);
        break;
    case kAddressMirrorOnce:
    {
        // Mirrors once about 0, so -1 reads 0 and -3 reads 2, and anything further out is held at
        // the last texel.
        const I j = i < 0 ? -i - 1 : i;
        return j < n - 1 ? j : I{} + (n - 1);
    }
    default:
        break;
    }
    // Border places and modes without a case of their own are clamped to 0..n - 1.
    const I low = i < 0 ? I{} : i;
    return low < n - 1 ? low : I{} + (n - 1);
}

// The texels at places (x, y), addressed, of the live lanes (others read 0).
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::I
TexelLanes(const Sampler& s, const uint32_t* texels, int w, int h, typename Lanes<N>::I x,
           typename Lanes<N>::I y, typename Lanes<N>::I live)
{
    using I = typename Lanes<N>::I;
    I border{};
    // Texels lie row by row, w to a row.
    const I at = AddressLanes(y, h, s.addressV, border) * w + AddressLanes(x, w, s.addressU, border);
    I t{};
    // Lookups go one lane at a time, and dead lanes fetch nothing.
    for (int i = 0; i < N; ++i)
        if (live[i] != 0) t[i] = static_cast<int32_t>(texels[at[i]]);
    return border != 0 ? I{} + static_cast<int32_t>(s.border) : t;
}

// SampleLevel of the lanes of live pixels, all on one level with one filter: the channels b, g, r, a.
template <int N>
[[gnu::always_inline]] inline void SampleLevelLanes(const Sampler& s, uint32_t levelIndex, uint32_t filter,
                                                    typename Lanes<N>::F u, typename Lanes<N>::F v,
                                                    typename Lanes<N>::I live, typename Lanes<N>::I* bgra)
{
    using F = typename Lanes<N>::F;
    using I = typename Lanes<N>::I;
    const SoftwareTexture::Level& level = s.texture->GetLevel(levelIndex);
    const int w = static_cast<int>(level.width);
    const int h = static_cast<int>(level.height);
    const uint32_t* texels = level.argb.data();
    const F su = ClampCoordinateLanes(u) * static_cast<float>(w);
    const F sv = ClampCoordinateLanes(v) * static_cast<float>(h);
    // Any filter other than linear reads the single texel the coordinate falls in.
    if (filter != kFilterLinear)
    {
        // Floor rather than plain truncation: -0.25 must read place -1, which wrapping takes to
        // the last texel, and not place 0.
        const I x = __builtin_convertvector(FloorLanes<F, I>(su), I);
        const I y = __builtin_convertvector(FloorLanes<F, I>(sv), I);
        const I t = TexelLanes<N>(s, texels, w, h, x, y, live);
        // The shift is on signed lanes and copies the sign bit down; the mask with 0xFF removes
        // those copies.
        for (int c = 0; c < 4; ++c)
            bgra[c] = (t >> (8 * c)) & 0xFF;
        return;
    }
    // Texel centres lie at half coordinates. With su = 2.75, bu is 2.25, so x0 is 2 and fu is 64:
    // texel 2 weighs 192 of 256 and texel 3 weighs 64.
    const F bu = su - 0.5f, bv = sv - 0.5f;
    const F flu = FloorLanes<F, I>(bu), flv = FloorLanes<F, I>(bv);
    const I x0 = __builtin_convertvector(flu, I), y0 = __builtin_convertvector(flv, I);
    const I fu = __builtin_convertvector((bu - flu) * 256.0f, I) & live;
    const I fv = __builtin_convertvector((bv - flv) * 256.0f, I) & live;
    const I t00 = TexelLanes<N>(s, texels, w, h, x0, y0, live);
    const I t10 = TexelLanes<N>(s, texels, w, h, x0 + 1, y0, live);
    const I t01 = TexelLanes<N>(s, texels, w, h, x0, y0 + 1, live);
    const I t11 = TexelLanes<N>(s, texels, w, h, x0 + 1, y0 + 1, live);
    // Bilinear's sums, channel by channel: at most 255 * 65536 + 32768.
    const I w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv, w11 = fu * fv;
    for (int c = 0; c < 4; ++c)
    {
        const int shift = 8 * c;
        // The four weights add up to 65536, so four equal texels come back unchanged; 32768 is
        // half of that and rounds the result.
        bgra[c] = (((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                   ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11 + 32768) >>
                  16;
    }
}

// Sample of the lanes of live pixels at (u, v) with their levels of detail: r, g, b, a in fixed point.
// Lanes that read one level (or one pair) with one filter are sampled together, others pixel by pixel.
template <int N>
[[gnu::always_inline]] inline void SampleLanes(const Sampler& s, typename Lanes<N>::F u,
                                               typename Lanes<N>::F v, const float* lod,
                                               typename Lanes<N>::I live, typename Lanes<N>::I* texel)
{
    using I = typename Lanes<N>::I;
    if (s.texture == nullptr)
    {
        // No texture reads as 256 in every channel, so modulating by it leaves the other colour as
        // it was.
        for (int c = 0; c < 4; ++c)
            texel[c] = I{} + 256;
        return;
    }
    // ChooseLevels lane by lane. A level of detail is at most 64 or infinite (an infinite rho): held to 1e6,
    // where it compares with the levels alike and the floors below are exact.
    using F = typename Lanes<N>::F;
    const F detail = LoadLanes<F>(lod);
    const I minify = detail > 0.0f;
    const int32_t last = static_cast<int32_t>(s.levels) - 1;
    // The finest level allowed, held to the levels that exist; magnified lanes read this one.
    const int32_t first = static_cast<int32_t>(std::min(s.maxLevel, s.levels - 1));
    I level = I{} + first, between{}, weight{};
    if (s.mip != kFilterNone && s.levels > 1)
    {
        const F held = detail < 1.0e6f ? detail : F{} + 1.0e6f;
        if (s.mip == kFilterPoint)
        {
            // Rounds to the nearest level: 1.4 chooses 1 and 1.5 chooses 2.
            const F chosen = FloorLanes<F, I>(held + 0.5f);
            I at = chosen >= static_cast<float>(last) ? I{} + last : __builtin_convertvector(chosen, I);
            at = at > first ? at : I{} + first;
            level = minify != 0 ? at : level;
        }
        else
        {
            // Blends two levels: a detail of 1.25 with last 4 and first 0 takes level 1 and a
            // weight of 64, so a quarter of level 2 is mixed in.
            const F base = FloorLanes<F, I>(held);
            I at = base >= static_cast<float>(last) ? I{} + last : __builtin_convertvector(base, I);
            at = at > first ? at : I{} + first;
            level = minify != 0 ? at : level;
            // The last level has no next one to blend with, so SampleLevelLanes is never asked for
            // a level past the end.
            between = minify & (at < last);
            // The mask clears the weight wherever no blend takes place, including lanes whose
            // detail is infinite and whose difference converts to nothing useful.
            weight = __builtin_convertvector((detail - base) * 256.0f, I) & between;
        }
    }
    const I filter = minify != 0 ? I{} + static_cast<int32_t>(s.min) : I{} + static_cast<int32_t>(s.mag);
    int lead = 0; // the first live lane: the others must read as it does
    // Needs at least one live lane, or the search would run off the vector; ShadeLanes skips
    // groups that have none before calling.
    while (live[lead] == 0)
        ++lead;
    const LevelChoice shared{static_cast<uint32_t>(filter[lead]), static_cast<uint32_t>(level[lead]),
                             between[lead] != 0, 0};
    // The weights are left out of the comparison because the blend below applies them lane by
    // lane. Dead lanes may disagree freely.
    const bool together =
        !AnyLane(live & ((filter != filter[lead]) | (level != level[lead]) | (between != between[lead])));
    if (!together)
    {
        for (int c = 0; c < 4; ++c)
            texel[c] = I{};
        // Sample already returns r, g, b, a in fixed point, so its values go straight into texel.
        for (int i = 0; i < N; ++i)
        {
            if (live[i] == 0) continue;
            int32_t one[4];
            Sample(s, u[i], v[i], lod[i], one);
            for (int c = 0; c < 4; ++c)
                texel[c][i] = one[c];
        }
        return;
    }
    I bgra[4];
    SampleLevelLanes<N>(s, shared.level, shared.filter, u, v, live, bgra);
    if (shared.between)
    {
        // The levels are mixed as bytes, before the step to fixed point: 100 and 200 with weight
        // 64 give (19200 + 12800 + 128) >> 8 = 125.
        I next[4];
        SampleLevelLanes<N>(s, shared.level + 1, shared.filter, u, v, live, next);
        for (int c = 0; c < 4; ++c)
            bgra[c] = (bgra[c] * (256 - weight) + next[c] * weight + 128) >> 8;
    }
    // The levels give b, g, r, a from the low byte up, while the shading stages expect r, g, b, a,
    // hence the crossed indices.
    texel[0] = FixedFromByteLanes(bgra[2]);
    texel[1] = FixedFromByteLanes(bgra[1]);
    texel[2] = FixedFromByteLanes(bgra[0]);
    texel[3] = FixedFromByteLanes(bgra[3]);
}

// Painter::Arg of component i, lane by lane.
template <class I>
[[gnu::always_inline]] inline I ArgLanes(uint32_t arg, int i, const I* diffuse, const I* specular,
                                         const I* texture, const int32_t* tfactor)
{
    // Alpha replicate makes every component read the source's alpha.
    const int c = (arg & kTaAlphaReplicate) != 0 ? 3 : i;
    I v;
    // The low four bits select the source and the flags above them modify it. A selector without a
    // case of its own reads diffuse.
    switch (arg & 0xF)
    {
    case kTaTexture:
        v = texture[c];
        break;
    case kTaTFactor:
        v = I{} + tfactor[c];
        break;
    case kTaSpecular:
        v = specular[c];
        break;
    default:
        v = diffuse[c];
        break;
    }
    // One is 256 here, so the complement is taken from 256, not 255.
    return (arg & kTaComplement) != 0 ? 256 - v : v;
}

// A stage operation of ShadeFixedFunction on component i, lane by lane.
template <class I>
[[gnu::always_inline]] inline I OperationLanes(uint32_t operation, uint32_t a1, uint32_t a2, int i,
                                               const I* diffuse, const I* specular, const I* texture,
                                               const int32_t* tfactor)
{
    return StageOperation(operation, ArgLanes(a1, i, diffuse, specular, texture, tfactor),
                          ArgLanes(a2, i, diffuse, specular, texture, tfactor), diffuse[i]);
}

// The colours of the chunk's live pixels by texture-diffuse or fixed-function shading (ShadeColour's).
template <int N>
[[gnu::always_inline]] inline void ShadeLanes(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    using F = typename Lanes<N>::F;
    using I = typename Lanes<N>::I;
    const uint32_t* stage = s.stage0;
    const bool fixed = s.shade == Shade::FixedFunction;
    // Each coordinate set takes four attributes, and the mask keeps the index within sets 0 to 3.
    // Texture-diffuse shading uses set 0.
    const int set = kAttrTex + 4 * (fixed ? static_cast<int>(stage[kTssTexCoordIndex] & 3) : 0);
    // Fixed-function shading with no stages samples nothing, and its texture argument stays at
    // 256.
    const bool sampled = !fixed || s.stageCount > 0;
    for (int k = 0; k < count; k += N)
    {
        const I live = LoadLanes<I>(p.live + k);
        if (!AnyLane(live)) continue;
        I texture[4], diffuse[4], colour[4];
        for (int c = 0; c < 4; ++c)
        {
            texture[c] = I{} + 256;
            diffuse[c] = FixedFromUnitLanes<F, I>(LoadLanes<F>(p.attr[kAttrColour0 + c] + k));
        }
        if (sampled)
            SampleLanes<N>(s.samplers[0], LoadLanes<F>(p.attr[set] + k), LoadLanes<F>(p.attr[set + 1] + k),
                           p.lod[0] + k, live, texture);
        if (!fixed)
        {
            for (int c = 0; c < 4; ++c)
            {
                // Adding 128 rounds the product: 128 * 128 gives 16512 >> 8 = 64, and 256 * 256
                // gives 256.
                const I product = (texture[c] * diffuse[c] + 128) >> 8;
                colour[c] = product < -256 ? I{} - 256 : (product > 256 ? I{} + 256 : product);
            }
        }
        else
        {
            I specular[4];
            for (int c = 0; c < 4; ++c)
                specular[c] =
                    s.specular ? FixedFromUnitLanes<F, I>(LoadLanes<F>(p.attr[kAttrColour1 + c] + k)) : I{};
            // A disabled colour operation passes diffuse through in all four components, so the
            // alpha operation is not looked at either.
            if (stage[kTssColourOp] == kTopDisable)
            {
                for (int c = 0; c < 4; ++c)
                    colour[c] = diffuse[c];
            }
            else
            {
                for (int c = 0; c < 3; ++c)
                    colour[c] =
                        OperationLanes(stage[kTssColourOp], stage[kTssColourArg1], stage[kTssColourArg2], c,
                                       diffuse, specular, texture, s.tfactor);
                colour[3] = OperationLanes(stage[kTssAlphaOp], stage[kTssAlphaArg1], stage[kTssAlphaArg2], 3,
                                           diffuse, specular, texture, s.tfactor);
            }
            // Specular is added after the stage and to r, g and b only; alpha stays as the stage
            // left it.
            if (s.specular)
                for (int c = 0; c < 3; ++c)
                {
                    colour[c] = AtMost256(colour[c] + specular[c]);
                }
        }
        for (int c = 0; c < 4; ++c)
            StoreLanes(p.colour[c] + k, colour[c]);
    }
}

// Alpha test, fog, blend and the writes of the chunk's live pixels into its target and depth words.
template <int N>
[[gnu::always_inline]] inline void FinishLanes(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    using F = typename Lanes<N>::F;
    using I = typename Lanes<N>::I;
    using U = typename Lanes<N>::U;
    // The limit is applied before the cast, so a very large reference cannot turn negative.
    const I alphaRef = I{} + static_cast<int32_t>(std::min(s.alphaRef, 256u)); // past 255 all compare alike
    for (int k = 0; k < count; k += N)
    {
        I live = LoadLanes<I>(p.live + k);
        if (!AnyLane(live)) continue;
        I c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = Clamp256(LoadLanes<I>(p.colour[i] + k));
        if (s.alphaTest)
        {
            // Compares bytes, before fog and blending. A lane that fails here loses its depth
            // write as well as its colour.
            live &= Compare(s.alphaFunc, ByteFromFixedLanes(c[3]), alphaRef);
            if (!AnyLane(live)) continue;
        }
        if (s.fog)
        {
            // A factor of 256 keeps the colour and 0 gives the fog colour alone: a component of
            // 256 with fog colour 0 and f = 64 becomes 64. Alpha is not fogged.
            const I f = FixedFromUnitLanes<F, I>(LoadLanes<F>(p.attr[kAttrFog] + k));
            for (int i = 0; i < 3; ++i)
                c[i] = (c[i] * f + s.fogColour[i] * (256 - f) + 128) >> 8;
        }
        const U old = LoadLanes<U>(p.targetWords + k);
        if (s.blend)
        {
            const I bytes = reinterpret_cast<const I&>(old);
            // The target word is unpacked in the order of c: r, g, b, a. An opaque target's alpha
            // reads as 256 whatever its top byte holds.
            I dst[4] = {FixedFromByteLanes((bytes >> 16) & 0xFF), FixedFromByteLanes((bytes >> 8) & 0xFF),
                        FixedFromByteLanes(bytes & 0xFF),
                        s.opaqueTarget ? I{} + 256 : FixedFromByteLanes((bytes >> 24) & 0xFF)};
            // For these two source modes the destination factor is 256 less the source factor, and
            // destBlend is not read.
            const bool both = s.srcBlend == 12 || s.srcBlend == 13;
            // BlendFactor is given the whole of c, so the results wait here; writing them into c
            // at once would change the factors of the components still to come.
            I out[4];
            for (int i = 0; i < 4; ++i)
            {
                const I sf = BlendFactor(s.srcBlend, i, c, dst);
                const I df = both ? 256 - sf : BlendFactor(s.destBlend == 0 ? 1 : s.destBlend, i, c, dst);
                // The sum can pass one: 256 and 256 with both factors 256 give 512, which is held
                // to 256.
                out[i] = Clamp256((c[i] * sf + dst[i] * df + 128) >> 8);
            }
            for (int i = 0; i < 4; ++i)
                c[i] = out[i];
        }
        const U alpha = s.opaqueTarget ? U{} + 0xFFu : reinterpret_cast<U>(ByteFromFixedLanes(c[3]));
        // Packs alpha, r, g, b from the top byte down, so opaque full red is 0xFFFF0000. The casts
        // between vector types keep the bits and convert nothing.
        const U word = reinterpret_cast<U>(ByteFromFixedLanes(c[2])) |
                       (reinterpret_cast<U>(ByteFromFixedLanes(c[1])) << 8) |
                       (reinterpret_cast<U>(ByteFromFixedLanes(c[0])) << 16) | (alpha << 24);
        const U keep = reinterpret_cast<U>(live);
        // A live lane's mask is all ones and a dead one's all zeros, so each lane takes either the
        // new word or the old one whole.
        StoreLanes(p.targetWords + k, (word & keep) | (old & ~keep));
        if (s.depthWrite)
        {
            const U depth = LoadLanes<U>(p.depthWords + k);
            // The top byte of the depth word is carried over. The or is correct only because
            // PlaceLanes holds the new depth to 24 bits.
            const U written = (depth & 0xFF000000u) | reinterpret_cast<U>(LoadLanes<I>(p.depth + k));
            StoreLanes(p.depthWords + k, (written & keep) | (depth & ~keep));
        }
    }
}

void PlaceFour(const RowPlanes& r, int32_t first, int count, Painter::SpanPlanes& p)
{
    PlaceLanes<4>(r, first, count, p);
}

void ShadeSpanFour(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    ShadeLanes<4>(s, count, p);
}

void FinishFour(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    FinishLanes<4>(s, count, p);
}

#if defined(TOLVANE_WIDE_SPANS)
// The target attribute lets this function use AVX2, and the always_inline templates are compiled
// inside it under the same setting. It may run only on a CPU that has AVX2, so GeneralRow calls it
// only under the state's wide flag.
__attribute__((target("avx2"))) void PlaceEight(const RowPlanes& r, int32_t first, int count,
                                                Painter::SpanPlanes& p)
{
    PlaceLanes<8>(r, first, count, p);
}

__attribute__((target("avx2"))) void ShadeSpanEight(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    ShadeLanes<8>(s, count, p);
}

__attribute__((target("avx2"))) void FinishEight(const DrawState& s, int count, Painter::SpanPlanes& p)
{
    FinishLanes<8>(s, count, p);
}
#endif

} // namespace

// Paints pixels lo to hi of row py, both included; an empty range paints nothing. Row terms are
// worked out once, then each chunk is copied into m_planes, placed, shaded, finished and copied
// back. The span must already lie inside the target, as nothing here clips it.
void Painter::GeneralRow(const TriangleWalk& t, int py, int64_t lo, int64_t hi)
{
    const DrawState& s = *m_s;
    const ScreenVertex& v0 = *t.v0;
    RowPlanes r;
    r.s = &s;
    r.base = v0.attr;
    r.ax = t.ax;
    r.ay = t.ay;
    r.x0 = v0.x;
    r.fy = static_cast<float>(py) - v0.y;
    for (int i = 0; i < s.slotCount; ++i)
        r.rowTerms[s.slots[i]] = t.ay[s.slots[i]] * r.fy;
    r.z0 = v0.z;
    r.zx = t.zx;
    r.zRow = t.zy * r.fy;
    r.q0 = v0.q;
    r.qx = t.qx;
    r.qy = t.qy;
    r.qRow = t.qy * r.fy;
    r.perspective = t.perspective;
    for (int st = 0; st < 4; ++st)
    {
        r.lodSet[st] = -1;
        if (!s.lodStage[st])
        {
            // A stage that chooses no level gets 0, which counts as magnified. PlaceLanes leaves
            // these values alone, so one fill serves every chunk of the row.
            std::fill(m_planes.lod[st], m_planes.lod[st] + kSpanChunk, 0.0f);
            continue;
        }
        const Sampler& sampler = s.samplers[st];
        // A stage marked in lodStage must have a texture, since it is read here without a check.
        const SoftwareTexture::Level& top = sampler.texture->GetLevel(0);
        r.lodSet[st] = LodCoordinateSet(s, st);
        r.lodValue[st] = sampler.mip != kFilterNone && sampler.levels > 1;
        r.lodSize[st][0] = static_cast<float>(top.width);
        r.lodSize[st][1] = static_cast<float>(top.height);
        if (!t.perspective)
        {
            // Without perspective the derivatives are the planes' own: one level of detail for the row.
            const int su = kAttrTex + 4 * r.lodSet[st], sv = su + 1;
            const float tw = r.lodSize[st][0], th = r.lodSize[st][1];
            // With u changing by 1/64 a pixel on a 256-wide texture and v constant, a step covers
            // 4 texels: rx is 16 and, if ry is no larger, the level of detail is 2.
            const float rx = t.ax[su] * tw * t.ax[su] * tw + t.ax[sv] * th * t.ax[sv] * th;
            const float ry = t.ay[su] * tw * t.ay[su] * tw + t.ay[sv] * th * t.ay[sv] * th;
            const float rho = std::max(rx, ry);
            std::fill(m_planes.lod[st], m_planes.lod[st] + kSpanChunk,
                      rho > 0.0f ? 0.5f * std::log2(rho) : -1.0f);
        }
    }
    uint8_t* row = m_target->Row(static_cast<uint32_t>(py));
    uint32_t* depthRow =
        s.depth ? reinterpret_cast<uint32_t*>(m_depthSurface->Row(static_cast<uint32_t>(py))) : nullptr;
    [[maybe_unused]] const bool wide = s.wide; // read where the eight-lane stages are built
    for (int64_t start = lo; start <= hi; start += kSpanChunk)
    {
        // The end is inclusive, hence the + 1: a span from 10 to 14 has 5 pixels.
        const int count = static_cast<int>(std::min<int64_t>(kSpanChunk, hi - start + 1));
        const int32_t first = static_cast<int32_t>(start);
        // The stages work on copies so that their whole-vector loads and stores cannot touch
        // pixels beyond the span.
        if (depthRow != nullptr) std::memcpy(m_planes.depthWords, depthRow + first, size_t{4} * count);
#if defined(TOLVANE_WIDE_SPANS)
        if (wide)
            PlaceEight(r, first, count, m_planes);
        else
#endif
            PlaceFour(r, first, count, m_planes);
        if (s.shade != Shade::Program)
        {
#if defined(TOLVANE_WIDE_SPANS)
            if (wide)
                ShadeSpanEight(s, count, m_planes);
            else
#endif
                ShadeSpanFour(s, count, m_planes);
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                // Pixels that failed the depth test never run the program.
                if (m_planes.live[i] == 0) continue;
                // Only the listed slots are filled, so the program may read no other attribute.
                float attr[kAttrCount];
                for (int k = 0; k < s.slotCount; ++k)
                    attr[s.slots[k]] = m_planes.attr[s.slots[k]][i];
                const float lod[4] = {m_planes.lod[0][i], m_planes.lod[1][i], m_planes.lod[2][i],
                                      m_planes.lod[3][i]};
                int32_t colour[4];
                ShadeColour(attr, lod, colour);
                for (int c = 0; c < 4; ++c)
                    m_planes.colour[c][i] = colour[c];
            }
        }
        // The old words are needed even without blending, because FinishLanes puts them back for
        // pixels that failed a test.
        std::memcpy(m_planes.targetWords, row + size_t{4} * static_cast<size_t>(first), size_t{4} * count);
#if defined(TOLVANE_WIDE_SPANS)
        if (wide)
            FinishEight(s, count, m_planes);
        else
#endif
            FinishFour(s, count, m_planes);
        // Copies back count pixels only, so whatever the last group left in lanes past the end
        // never reaches the surface.
        std::memcpy(row + size_t{4} * static_cast<size_t>(first), m_planes.targetWords, size_t{4} * count);
        if (depthRow != nullptr && s.depthWrite)
            std::memcpy(depthRow + first, m_planes.depthWords, size_t{4} * count);
    }
}

} // namespace platform::render::raster
