/*
 * Resizes float images with separable filters, one axis at a time. For each axis a table is built
 * that lists, for every destination pixel, the source pixels it draws on and their weights, taken
 * from a kernel times a window. Source rows are then fetched on demand through a callback,
 * filtered horizontally into a ring of rows, and combined vertically into the destination. The
 * plane version wraps its buffer in such a callback, or simply copies when the size does not
 * change. Both entry points return nothing, so bad sizes or failed allocations leave the
 * destination as it was.
 */
#include "engine/image/q_image_resample.h"

#include "engine/core/q_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quarry_lib
{

namespace
{

constexpr float kPi = 3.14159265358979f;

float SincOf(float x)
{
    // The limit at zero, where the formula would divide 0 by 0.
    if (x == 0.0f) return 1.0f;
    const float px = kPi * x;
    return std::sin(px) / px;
}

// Modified Bessel function of order 0, summed until a term no longer counts.
float BesselI0(float z)
{
    // Each term is the one before times y / k². For z = 2, y is 1 and the sum runs 1 + 1 + 0.25 +
    // 0.0278 + ..., about 2.2796.
    const float y = z * z / 4.0f;
    float sum = 1.0f;
    // Written as a negation so that a NaN also leaves here; the test in the loop works the same
    // way.
    if (!(y > 1e-7f)) return sum;
    float term = 1.0f;
    for (int k = 1; k < 1000; ++k)
    {
        term *= y / static_cast<float>(k * k);
        if (!(term > 1e-7f)) break;
        sum += term;
    }
    return sum;
}

// Gives a plain function or lambda the kernel interface. F is deduced from the constructor
// argument, so each kernel gets its own type. The support is the half-width, in source pixels when
// enlarging, and decides how many taps are gathered.
template <class F> class sKernel final : public qImageKernel
{
public:
    constexpr sKernel(float support, F weight) : m_support(support), m_weight(weight) {}
    float Support() const override { return m_support; }
    float Weight(float x) const override { return m_weight(x); }

private:
    float m_support;
    F m_weight;
};

// The same wrapper for windows. Its argument is the distance divided by the kernel's support, so 0
// is the centre and 1 the kernel's edge, whatever the kernel.
template <class F> class sWindow final : public qImageWindowFn
{
public:
    explicit constexpr sWindow(F weight) : m_weight(weight) {}
    float Weight(float t) const override { return m_weight(t); }

private:
    F m_weight;
};

// Two parabolas that meet at 0.5 with the value 0.5 and reach 0 at 1.5. Both the quadratic and the
// bell entries use it.
float Quadratic(float x)
{
    const float a = std::fabs(x);
    if (a < 0.5f) return 0.75f - x * x;
    if (a < 1.5f) return 0.5f * (a - 1.5f) * (a - 1.5f);
    return 0.0f;
}

// Builds the kernels on first use and returns a table indexed by the value of qImageFilter, so the
// order of the table must follow that enum. The weights need not sum to 1, because
// qImage_BuildContributions normalises them.
const qImageKernel* const* Kernels()
{
    // When shrinking this averages rather than picks: at half size and blur 1, two source pixels
    // fall at +0.25 and -0.25 and get 0.5 each.
    static const sKernel point(0.5f, [](float x) { return std::fabs(x) < 0.5f ? 1.0f : 0.0f; });
    // Two source pixels wide, so doubling a row gives the mean of two neighbours. At equal scale
    // the strict comparison leaves out both neighbours at distance 1.
    static const sKernel box(1.0f, [](float x) { return std::fabs(x) < 1.0f ? 1.0f : 0.0f; });
    static const sKernel triangle(1.0f,
                                  [](float x)
                                  {
                                      const float a = std::fabs(x);
                                      return a < 1.0f ? 1.0f - a : 0.0f;
                                  });
    // Smooths even at equal scale, where a pixel gets 4/6 and each neighbour 1/6.
    static const sKernel cubic(2.0f,
                               [](float x)
                               {
                                   const float a = std::fabs(x);
                                   if (a < 1.0f)
                                       return (3.0f * a * a * a - 6.0f * x * x + 4.0f) * 0.16666667f;
                                   if (a < 2.0f) return (2.0f - a) * (2.0f - a) * (2.0f - a) * 0.16666667f;
                                   return 0.0f;
                               });
    static const sKernel quadratic(1.5f, Quadratic);
    // Is 1 at the centre and 0 at distances 1 and 2, so it passes through the source values. It
    // dips below zero between 1 and 2, -0.0625 at 1.5, so sums can overshoot.
    static const sKernel catrom(2.0f,
                                [](float x)
                                {
                                    const float a = std::fabs(x);
                                    if (a < 1.0f) return 0.5f * (3.0f * a * a * a - 5.0f * x * x + 2.0f);
                                    if (a < 2.0f) return 0.5f * (-a * a * a + 5.0f * x * x - 8.0f * a + 4.0f);
                                    return 0.0f;
                                });
    // Has no cut-off of its own; the support limits its taps. The constant divisor cancels when
    // the weights are normalised.
    static const sKernel gaussian(1.25f,
                                  [](float x) { return std::exp(-2.0f * x * x) / std::sqrt(0.63661975f); });
    static const sKernel sinc(4.0f, SincOf);
    static const sKernel bell(1.5f, Quadratic);
    // J1 is odd, so J1(pi x) / 2x is even; the library refuses negative arguments.
    static const sKernel bessel(
        3.2383f,
        [](float x)
        {
            const float a = std::fabs(x);
            // Near zero J1(z) is about z / 2, so the quotient tends to pi / 4.
            if (a == 0.0f) return kPi / 4.0f;
            return static_cast<float>(std::cyl_bessel_j(1.0, static_cast<double>(kPi * a))) / (2.0f * a);
        });
    static const sKernel lanczos(3.0f,
                                 [](float x)
                                 {
                                     const float a = std::fabs(x);
                                     return a < 3.0f ? SincOf(a) * SincOf(a / 3.0f) : 0.0f;
                                 });
    // Between the two cubics above: 0.8889 at the centre and 0.0556 at distance 1, which add up to
    // 1 over three taps.
    static const sKernel mitchell(2.0f,
                                  [](float x)
                                  {
                                      const float a = std::fabs(x);
                                      if (a < 1.0f) return 1.1666666f * a * a * a - 2.0f * x * x + 0.8888889f;
                                      if (a < 2.0f)
                                          return -0.3888889f * a * a * a + 2.0f * x * x - 3.3333335f * a +
                                                 1.7777778f;
                                      return 0.0f;
                                  });
    static const qImageKernel* const kernels[] = {&point,     &box,    &triangle, &cubic,
                                                  &quadratic, &catrom, &gaussian, &sinc,
                                                  &bell,      &bessel, &lanczos,  &mitchell};
    return kernels;
}

// Built on first use like the kernels, and indexed by the value of qImageWindow; entry 0 is also
// the fallback for unknown values.
const qImageWindowFn* const* Windows()
{
    static const sWindow none([](float) { return 1.0f; });
    static const sWindow hanning([](float t) { return 0.5f + 0.5f * std::cos(kPi * t); });
    static const sWindow hamming([](float t) { return 0.54f + 0.46f * std::cos(kPi * t); });
    static const sWindow sinc(SincOf);
    static const sWindow blackman(
        [](float t) { return 0.42f + 0.5f * std::cos(kPi * t) + 0.08f * std::cos(2.0f * kPi * t); });
    // Past the window's edge the root is taken of 0, not of a negative number.
    static const sWindow kaiser(
        [](float t)
        {
            // The value at the centre, computed once, so that the window is 1 at t = 0.
            static const float edge = BesselI0(6.5f);
            return BesselI0(6.5f * std::sqrt(std::max(0.0f, 1.0f - t * t))) / edge;
        });
    static const qImageWindowFn* const windows[] = {&none, &hanning, &hamming, &sinc, &blackman, &kaiser};
    return windows;
}

// Folds a position outside the row back into it. The low end mirrors around pixel 0 without
// repeating it, while the high end repeats the last pixel: with length 4, -1 gives 1, 4 gives 3
// and 5 gives 2. The clamp catches what one fold cannot bring inside, such as -1 with length 1.
int32_t SourceIndex(int32_t k, int32_t length)
{
    int32_t index = k;
    if (k < 0)
        index = -k;
    else if (k >= length)
        index = 2 * length - k - 1;
    return std::clamp(index, 0, length - 1);
}

// One pixel of the horizontal pass: dst[c] = sum over the sample's taps of src[tap][c] x weight, held to
// 0..1.
template <int N>
void AccumulatePixel(float* dst, const float* src, const qImageContributions::Sample& sample,
                     int32_t channels)
{
    // A positive N fixes the channel count at compile time; 0 means it is taken from the argument,
    // which must not exceed kqImageChannelCount, the size of sum.
    const int32_t n = N > 0 ? N : channels;
    float sum[N > 0 ? N : kqImageChannelCount] = {};
    for (int32_t t = 0; t < sample.count; ++t)
    {
        const float* from = src + static_cast<std::ptrdiff_t>(sample.taps[t].index) * n;
        const float w = sample.taps[t].weight;
        for (int32_t c = 0; c < n; ++c)
            sum[c] += from[c] * w;
    }
    for (int32_t c = 0; c < n; ++c)
        dst[c] = std::clamp(sum[c], 0.0f, 1.0f);
}

// The horizontal pass keeps its rows in a ring and makes each when a vertical tap first needs it, so neither
// the source nor the intermediate image is held whole. The taps of one destination row lie within `slots`
// consecutive source rows, so they never evict each other. Every value is summed over the same taps in the
// same order as two whole passes would.
template <int N>
void Passes(int32_t n, const qImageContributions& across, const qImageContributions& down, float* dst,
            int32_t dstWidth, int32_t dstHeight, std::ptrdiff_t dstStride, const qImageRowSource& source,
            float* ring, int32_t* held, int32_t slots)
{
    const std::ptrdiff_t rowFloats = static_cast<std::ptrdiff_t>(dstWidth) * n;
    const std::ptrdiff_t count = rowFloats;
    for (int32_t y = 0; y < dstHeight; ++y)
    {
        const qImageContributions::Sample& sample = down.list[y];
        for (int32_t t = 0; t < sample.count; ++t)
        {
            const int32_t r = sample.taps[t].index;
            const int32_t slot = r % slots;
            // Neighbouring destination rows share source rows, so most of this work is done once.
            // With 4 slots, row 6 goes into slot 2 and replaces row 2 there.
            if (held[slot] == r) continue;
            // The returned row is used up before the next call, so a source may hand out the same
            // buffer each time.
            const float* row = source.row(source.context, r);
            float* out = ring + slot * rowFloats;
            for (int32_t x = 0; x < dstWidth; ++x)
                AccumulatePixel<N>(out + static_cast<std::ptrdiff_t>(x) * n, row, across.list[x], n);
            held[slot] = r;
        }
        float* out = dst + y * dstStride;
        // A destination row without taps therefore comes out as zeros.
        std::fill(out, out + count, 0.0f);
        for (int32_t t = 0; t < sample.count; ++t)
        {
            const float* from = ring + (sample.taps[t].index % slots) * rowFloats;
            const float w = sample.taps[t].weight;
            for (std::ptrdiff_t i = 0; i < count; ++i)
                out[i] += from[i] * w;
        }
        for (std::ptrdiff_t i = 0; i < count; ++i)
            out[i] = std::clamp(out[i], 0.0f, 1.0f);
    }
}

// Presents a whole plane in memory as a row source. The stride counts floats, not bytes, and the
// plane still belongs to the caller.
struct sPlaneRows
{
    const float* planes;
    std::ptrdiff_t stride;

    static const float* Row(void* context, int32_t r)
    {
        const auto* self = static_cast<const sPlaneRows*>(context);
        return self->planes + r * self->stride;
    }
};

} // namespace

// A value outside the table falls back to the triangle kernel.
const qImageKernel& qImage_GetFilter(qImageFilter kind)
{
    const int32_t k = static_cast<int32_t>(kind);
    return *Kernels()[k >= 0 && k <= 11 ? k : static_cast<int32_t>(qImageFilter::Triangle)];
}

const qImageWindowFn& qImage_GetWindow(qImageWindow kind)
{
    const int32_t k = static_cast<int32_t>(kind);
    return *Windows()[k >= 0 && k <= 5 ? k : 0];
}

// The samples point into the single taps block, so these two blocks are all there is to free.
qImageContributions::~qImageContributions()
{
    qPlatform_MemFree(list);
    qPlatform_MemFree(taps);
}

// Fills one axis's table. The caller passes a fresh object, since its pointers are overwritten,
// and a blur above zero, since it is a divisor. After a failure the destructor still owns whatever
// was allocated.
bool qImage_BuildContributions(qImageContributions& out, int32_t sourceLength, int32_t destLength, float blur,
                               const qImageKernel& kernel, const qImageWindowFn& window)
{
    if (sourceLength <= 0 || destLength <= 0) return false;
    const float support = kernel.Support();
    const float scale = static_cast<float>(destLength) / static_cast<float>(sourceLength);
    float width, factor;
    // Width is the reach in source pixels, and factor turns source distance into kernel distance.
    // Shrinking stretches the kernel so that no source pixel is skipped: going from 8 to 4 with
    // the triangle and blur 1 gives width 2 and factor 0.5.
    if (scale >= 1.0f)
    {
        width = support * blur;
        factor = 1.0f / blur;
    }
    else
    {
        width = support * blur / scale;
        factor = scale / blur;
    }
    // From the floor of one end to the ceiling of the other there are at most ceil(2 x width) + 2
    // positions. With width 1 and centre 0.25 they are -1 to 2, which fills all 4.
    const int32_t reserve = static_cast<int32_t>(std::ceil(2.0f * width)) + 2;
    out.list = static_cast<qImageContributions::Sample*>(
        qPlatform_MemAlloc(kqImageAllocTag, sizeof(qImageContributions::Sample) * destLength));
    out.taps = static_cast<qImageTap*>(qPlatform_MemAlloc(
        kqImageAllocTag, sizeof(qImageTap) * static_cast<std::size_t>(destLength) * reserve));
    if (out.list == nullptr || out.taps == nullptr) return false;
    out.samples = destLength;

    const float inverseScale = 1.0f / scale;
    for (int32_t i = 0; i < destLength; ++i)
    {
        qImageContributions::Sample& sample = out.list[i];
        sample.count = 0;
        sample.taps = out.taps + static_cast<std::size_t>(i) * reserve;
        // Pixel centres lie at half positions, hence the 0.5 here and again in the distance below.
        // Going from 8 to 4, destination pixel 0 is centred at 1.0, between source pixels 0 and 1.
        const float centre = (static_cast<float>(i) + 0.5f) * inverseScale;
        const int32_t left = static_cast<int32_t>(std::floor(centre - width));
        const int32_t right = static_cast<int32_t>(std::ceil(centre + width));
        float total = 0.0f;
        for (int32_t k = left; k <= right; ++k)
        {
            const float x = (centre - static_cast<float>(k) - 0.5f) * factor;
            const float weight = kernel.Weight(x) * window.Weight(x / support);
            total += weight;
            // Zero weights are dropped, which also keeps the span of source rows, and with it the
            // ring, small.
            if (weight == 0.0f || sample.count >= reserve) continue;
            sample.taps[sample.count++] = {SourceIndex(k, sourceLength), weight};
        }
        // Makes the weights sum to 1, so flat areas keep their value. In the 8 to 4 case pixel 0
        // has 0.25, 0.75, 0.75 and 0.25, total 2, which become 0.125, 0.375, 0.375 and 0.125. A
        // total that is not positive leaves them as they are.
        if (total > 0.0f)
        {
            const float normal = 1.0f / total;
            for (int32_t t = 0; t < sample.count; ++t)
                sample.taps[t].weight *= normal;
        }
    }
    return true;
}

void qImage_ResampleRows(int32_t channels, qImageFilter filter, qImageWindow window, float* dst,
                         int32_t dstWidth, int32_t dstHeight, int32_t dstPitch, const qImageRowSource& source,
                         int32_t srcWidth, int32_t srcHeight, float blur)
{
    if (channels <= 0 || channels > kqImageChannelCount || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 ||
        dstHeight <= 0)
        return;
    const qImageKernel& kernel = qImage_GetFilter(filter);
    // Point sampling takes no window.
    const qImageWindowFn& windowFn = qImage_GetWindow(&kernel == Kernels()[0] ? qImageWindow::None : window);
    qImageContributions across, down;
    if (!qImage_BuildContributions(across, srcWidth, dstWidth, blur, kernel, windowFn) ||
        !qImage_BuildContributions(down, srcHeight, dstHeight, blur, kernel, windowFn))
        return;
    // Finds the widest span of source rows under one destination row. Folding at the edges puts
    // taps out of order, so both ends are searched for: indices 1, 0, 1, 2 need 3 slots.
    int32_t slots = 1;
    for (int32_t y = 0; y < dstHeight; ++y)
    {
        const qImageContributions::Sample& sample = down.list[y];
        if (sample.count == 0) continue;
        int32_t low = sample.taps[0].index, high = low;
        for (int32_t t = 1; t < sample.count; ++t)
        {
            low = std::min(low, sample.taps[t].index);
            high = std::max(high, sample.taps[t].index);
        }
        slots = std::max(slots, high - low + 1);
    }
    const std::size_t rowFloats = static_cast<std::size_t>(channels) * dstWidth;
    float* ring = static_cast<float*>(qPlatform_MemAlloc(kqImageAllocTag, sizeof(float) * rowFloats * slots));
    int32_t* held = static_cast<int32_t*>(qPlatform_MemAlloc(kqImageAllocTag, sizeof(int32_t) * slots));
    if (ring != nullptr && held != nullptr)
    {
        // No row has index -1, so each slot starts out as empty.
        std::fill(held, held + slots, -1);
        // Pitches come in bytes and are turned into float steps, so they should be multiples of
        // sizeof(float).
        const std::ptrdiff_t dstStride = dstPitch / static_cast<std::ptrdiff_t>(sizeof(float));
        // The common channel counts get loops of fixed length; the others share the general
        // version.
        switch (channels)
        {
        case 1:
            Passes<1>(1, across, down, dst, dstWidth, dstHeight, dstStride, source, ring, held, slots);
            break;
        case 3:
            Passes<3>(3, across, down, dst, dstWidth, dstHeight, dstStride, source, ring, held, slots);
            break;
        case 4:
            Passes<4>(4, across, down, dst, dstWidth, dstHeight, dstStride, source, ring, held, slots);
            break;
        default:
            Passes<0>(channels, across, down, dst, dstWidth, dstHeight, dstStride, source, ring, held, slots);
            break;
        }
    }
    qPlatform_MemFree(ring);
    qPlatform_MemFree(held);
}

void qImage_Resample(int32_t channels, qImageFilter filter, qImageWindow window, float* dst, int32_t dstWidth,
                     int32_t dstHeight, int32_t dstPitch, const float* src, int32_t srcWidth,
                     int32_t srcHeight, int32_t srcPitch, float blur)
{
    if (channels <= 0 || channels > kqImageChannelCount || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 ||
        dstHeight <= 0)
        return;
    const std::ptrdiff_t dstStride = dstPitch / static_cast<std::ptrdiff_t>(sizeof(float));
    const std::ptrdiff_t srcStride = srcPitch / static_cast<std::ptrdiff_t>(sizeof(float));
    // At equal size neither filter, blur nor the clamp to 0..1 is applied. Rows are copied singly
    // because the two pitches may differ and padding is left alone.
    if (srcWidth == dstWidth && srcHeight == dstHeight)
    {
        const std::size_t rowBytes = static_cast<std::size_t>(channels) * sizeof(float) * dstWidth;
        for (int32_t y = 0; y < dstHeight; ++y)
            std::memcpy(dst + y * dstStride, src + y * srcStride, rowBytes);
        return;
    }
    // May live on the stack, since the rows are fetched before qImage_ResampleRows returns.
    sPlaneRows rows{src, srcStride};
    qImage_ResampleRows(channels, filter, window, dst, dstWidth, dstHeight, dstPitch,
                        {sPlaneRows::Row, &rows}, srcWidth, srcHeight, blur);
}

} // namespace Quarry_lib
