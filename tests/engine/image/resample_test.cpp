/*
 * Checks image resampling from the bottom up: filter kernels and windows at single offsets, the
 * weights built for one axis, and the full resize on float buffers. Weight lists worked out by
 * hand cover scaling and the treatment of edges. The full resize is then compared with a plain
 * across-then-down pass that uses the same weight lists, so a mismatch there points at the
 * handling of rows and not at the weights. Row pitches passed to the resampler are in bytes, hence
 * the factors of 4 for floats.
 */
#include "engine/image/q_image_resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Quarry_lib;

namespace
{

// One source sample's share in a destination sample.
struct Tap
{
    int32_t index;
    float weight;
};

// Returns the taps of each destination sample, copied out because the engine's list ends with this
// function.
std::vector<std::vector<Tap>> Weights(int32_t from, int32_t to, qImageFilter filter,
                                      qImageWindow window = qImageWindow::None)
{
    qImageContributions list;
    // EXPECT and not ASSERT: a failed ASSERT does a bare return, which does not compile in a
    // function that returns a value.
    EXPECT_TRUE(
        qImage_BuildContributions(list, from, to, 1.0f, qImage_GetFilter(filter), qImage_GetWindow(window)));
    std::vector<std::vector<Tap>> out;
    for (int32_t i = 0; i < list.samples; ++i)
    {
        out.emplace_back();
        for (int32_t t = 0; t < list.list[i].count; ++t)
            out.back().push_back({list.list[i].taps[t].index, list.list[i].taps[t].weight});
    }
    return out;
}

// Compares taps in order, so a source sample that appears twice through mirroring must appear
// twice here as well.
void ExpectTaps(const std::vector<Tap>& got, const std::vector<Tap>& expected)
{
    // Returns from this helper on a mismatch, which keeps the loop from reading past the shorter
    // list.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].index, expected[i].index) << "tap " << i;
        EXPECT_FLOAT_EQ(got[i].weight, expected[i].weight) << "tap " << i;
    }
}

TEST(ResampleWeights, TriangleShrinksWithMirroredEdges)
{
    // Halving doubles the triangle's reach to 2. The first output is centred at 1.0, and source
    // centres -0.5, 0.5, 1.5 and 2.5 lie 1.5, 0.5, 0.5 and 1.5 away, giving 0.125, 0.375, 0.375
    // and 0.125. Index -1 is mirrored to 1.
    const std::vector<Tap> first = {{1, 0.125f}, {0, 0.375f}, {1, 0.375f}, {2, 0.125f}};
    // Centred at 3.0 over indices 1 to 4. At this end index 4 folds back to 3 and repeats the edge
    // sample, while at the low end -1 goes to 1 and skips it.
    const std::vector<Tap> second = {{1, 0.125f}, {2, 0.375f}, {3, 0.375f}, {3, 0.125f}};
    // A kind past the table is Triangle; a window kind past the table is None.
    for (qImageFilter kind : {qImageFilter::Triangle, static_cast<qImageFilter>(12)})
    {
        const auto weights = Weights(4, 2, kind, static_cast<qImageWindow>(6));
        ASSERT_EQ(weights.size(), 2u);
        ExpectTaps(weights[0], first);
        ExpectTaps(weights[1], second);
    }
    // At equal size the neighbours lie a full support away and weigh nothing, so one tap of weight
    // 1 remains.
    ExpectTaps(Weights(1, 1, qImageFilter::Triangle)[0], {{0, 1.0f}});
}

TEST(ResampleWeights, PointEnlargesByRepeating)
{
    // Output centres fall at 0.25, 0.75, 1.25 and 1.75 in the source, so the two samples are each
    // taken twice.
    const auto weights = Weights(2, 4, qImageFilter::Point);
    ExpectTaps(weights[0], {{0, 1.0f}});
    ExpectTaps(weights[1], {{0, 1.0f}});
    ExpectTaps(weights[2], {{1, 1.0f}});
    ExpectTaps(weights[3], {{1, 1.0f}});
}

// Wide kernels over tiny sources reach past one mirror: those taps are clamped into the source.
TEST(ResampleWeights, EveryTapLiesInsideTheSource)
{
    // Tap indices are used to address source pixels, so one outside the range would read beyond
    // the buffer. A source of one sample is the hardest case: index -1 mirrors to 1, which is
    // still outside and must be clamped to 0.
    for (qImageFilter kind : {qImageFilter::Triangle, qImageFilter::Cubic, qImageFilter::Sinc,
                              qImageFilter::Bessel, qImageFilter::Lanczos, qImageFilter::Gaussian})
        for (int32_t from : {1, 2, 3})
            for (int32_t to : {1, 5, 9})
                for (const auto& sample : Weights(from, to, kind, qImageWindow::Kaiser))
                    for (const Tap& tap : sample)
                    {
                        EXPECT_GE(tap.index, 0);
                        EXPECT_LT(tap.index, from);
                    }
}

TEST(Resample, ResultsStayBetweenZeroAndOne)
{
    // A hard step: Catrom and Lanczos ring past both ends without the clamp.
    const std::vector<float> src = {0, 0, 0, 1, 1, 1};
    for (qImageFilter kind : {qImageFilter::Catrom, qImageFilter::Lanczos, qImageFilter::Sinc})
    {
        // Starts at -1, so a sample that was not written would pull the minimum below 0.
        std::vector<float> dst(24, -1.0f);
        qImage_Resample(1, kind, qImageWindow::None, dst.data(), 24, 1, 24 * 4, src.data(), 6, 1, 6 * 4,
                        1.0f);
        float low = 1.0f, high = 0.0f;
        for (float v : dst)
        {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Exact comparison is possible because a value that rings past an end is cut to exactly 0
        // or 1.
        EXPECT_EQ(low, 0.0f) << static_cast<int>(kind);
        EXPECT_EQ(high, 1.0f) << static_cast<int>(kind);
    }
}

TEST(Resample, PointTakesNoWindowAndEmptySidesDoNothing)
{
    const float src[2] = {0.25f, 0.75f};
    float dst[4] = {};
    // Point copies source values unchanged even when a window is asked for, so the results can be
    // compared exactly.
    qImage_Resample(1, qImageFilter::Point, qImageWindow::Kaiser, dst, 4, 1, 16, src, 2, 1, 8, 1.0f);
    EXPECT_EQ(dst[0], 0.25f);
    EXPECT_EQ(dst[1], 0.25f);
    EXPECT_EQ(dst[3], 0.75f);

    float untouched[4] = {9, 9, 9, 9};
    // First the destination has no width, then the source has none. Both calls must return without
    // touching the buffer, which a source of zero samples could not fill in any case.
    qImage_Resample(1, qImageFilter::Triangle, qImageWindow::None, untouched, 0, 1, 0, src, 2, 1, 8, 1.0f);
    qImage_Resample(1, qImageFilter::Triangle, qImageWindow::None, untouched, 4, 1, 16, src, 0, 1, 0, 1.0f);
    EXPECT_EQ(untouched[0], 9.0f);

    // Several channels per pixel resample independently. Box 2 -> 1 takes samples 1, 0, 1, 1 (mirrored).
    const float pair[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float wide[2] = {};
    qImage_Resample(2, qImageFilter::Box, qImageWindow::None, wide, 1, 1, 8, pair, 2, 1, 16, 1.0f);
    // Four equal taps of 0.25: the first channel gives (1 + 0 + 1 + 1) / 4, and the second, which
    // holds the opposite values, gives 0.25. Mixing the channels would pull both results together.
    EXPECT_FLOAT_EQ(wide[0], 0.75f);
    EXPECT_FLOAT_EQ(wide[1], 0.25f);
}

} // namespace

namespace
{

// The resampler keeps only a ring of horizontal-pass rows; it must give what two whole passes over the same
// weights give, with mirrored and clamped rows, in both directions and over several channels.
TEST(Resample, MatchesTwoWholePasses)
{
    struct Case
    {
        int32_t sw, sh, dw, dh;
        qImageFilter filter;
    };
    constexpr int32_t n = 3;
    // The first case shrinks across and grows down, the second shrinks both ways, and the third
    // grows across while shrinking down. The last has a source one pixel wide, where the
    // horizontal taps must all end up at column 0.
    for (const Case& c : {Case{7, 13, 3, 29, qImageFilter::Lanczos}, Case{16, 16, 5, 4, qImageFilter::Cubic},
                          Case{2, 3, 9, 1, qImageFilter::Mitchell}, Case{1, 9, 4, 2, qImageFilter::Gaussian}})
    {
        std::vector<float> src(static_cast<std::size_t>(c.sw) * c.sh * n);
        // A fixed seed and a simple generator give the same noise on every run. Bits 16 to 30
        // supply 0 to 32767, scaled to 0 to 1.
        uint32_t x = 12345;
        for (float& v : src)
        {
            x = x * 214013u + 2531011u;
            v = static_cast<float>((x >> 16) & 0x7FFF) / 32767.0f;
        }
        std::vector<float> got(static_cast<std::size_t>(c.dw) * c.dh * n, -1.0f);
        qImage_Resample(n, c.filter, qImageWindow::Hamming, got.data(), c.dw, c.dh, c.dw * n * 4, src.data(),
                        c.sw, c.sh, c.sw * n * 4, 1.0f);

        // The same kernel, window and scale as in the call above, or the two results could not be
        // expected to agree.
        const qImageKernel& kernel = qImage_GetFilter(c.filter);
        const qImageWindowFn& window = qImage_GetWindow(qImageWindow::Hamming);
        qImageContributions across, down;
        ASSERT_TRUE(qImage_BuildContributions(across, c.sw, c.dw, 1.0f, kernel, window));
        ASSERT_TRUE(qImage_BuildContributions(down, c.sh, c.dh, 1.0f, kernel, window));
        // Already at the destination width but still at the source height: the horizontal pass
        // goes first, as in the resampler.
        std::vector<float> middle(static_cast<std::size_t>(c.dw) * c.sh * n);
        for (int32_t y = 0; y < c.sh; ++y)
            for (int32_t dx = 0; dx < c.dw; ++dx)
                for (int32_t ch = 0; ch < n; ++ch)
                {
                    float sum = 0.0f;
                    // Adds the taps in list order, since floating-point sums depend on order and
                    // the final comparison is exact.
                    for (int32_t t = 0; t < across.list[dx].count; ++t)
                        sum += src[(y * c.sw + across.list[dx].taps[t].index) * n + ch] *
                               across.list[dx].taps[t].weight;
                    // The clamp between the passes matters: kernels with negative lobes can
                    // overshoot here, and passing that on would change the vertical sums.
                    middle[(y * c.dw + dx) * n + ch] = std::clamp(sum, 0.0f, 1.0f);
                }
        for (int32_t dy = 0; dy < c.dh; ++dy)
            for (int32_t dx = 0; dx < c.dw; ++dx)
                for (int32_t ch = 0; ch < n; ++ch)
                {
                    float sum = 0.0f;
                    for (int32_t t = 0; t < down.list[dy].count; ++t)
                        sum += middle[(down.list[dy].taps[t].index * c.dw + dx) * n + ch] *
                               down.list[dy].taps[t].weight;
                    // Demands bit-equal results, so even a change in the order of additions inside
                    // the resampler shows up here.
                    EXPECT_EQ(got[(dy * c.dw + dx) * n + ch], std::clamp(sum, 0.0f, 1.0f))
                        << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << dx << "," << dy;
                }
    }
}

} // namespace

namespace
{

// Values can be checked by hand: Cubic gives 4/6 at 0 and 1/6 at 1, Sinc at 0.5 is 2/pi, and
// Lanczos at 1.5 is sinc(1.5) * sinc(0.5) = -0.2122 * 0.6366. These are raw kernel values, so a
// peak need not be 1, as the Gaussian's 1.2533 shows.
TEST(ResampleKernels, ValuesAtChosenOffsets)
{
    struct Case
    {
        qImageFilter kind;
        float support, x, weight;
    };
    for (const Case& c : {
             Case{qImageFilter::Point, 0.5f, 0.5f, 0.0f},
             Case{qImageFilter::Box, 1.0f, -0.99f, 1.0f},
             Case{qImageFilter::Triangle, 1.0f, 1.0f, 0.0f},
             Case{qImageFilter::Cubic, 2.0f, 0.0f, 4.0f * 0.16666667f},
             Case{qImageFilter::Cubic, 2.0f, 1.0f, 0.16666667f},
             Case{qImageFilter::Quadratic, 1.5f, 0.0f, 0.75f},
             Case{qImageFilter::Catrom, 2.0f, 1.0f, 0.0f},
             Case{qImageFilter::Gaussian, 1.25f, 0.0f, 1.2533141f},
             Case{qImageFilter::Sinc, 4.0f, 0.5f, 0.63661975f},
             Case{qImageFilter::Bell, 1.5f, 1.0f, 0.125f},
             Case{qImageFilter::Bessel, 3.2383f, 0.0f, 0.78539819f},
             Case{qImageFilter::Bessel, 3.2383f, -0.5f, 0.56682409f},
             Case{qImageFilter::Lanczos, 3.0f, 1.5f, -0.13509491f},
             Case{qImageFilter::Mitchell, 2.0f, 0.0f, 0.8888889f},
             Case{qImageFilter::Mitchell, 2.0f, 1.0f, 0.0555555f},
         })
    {
        const qImageKernel& kernel = qImage_GetFilter(c.kind);
        // The support is a stored constant and is compared exactly, while weights go through float
        // arithmetic and get a small tolerance. Point at 0.5 must weigh 0, so its upper end does
        // not belong to it.
        EXPECT_EQ(kernel.Support(), c.support) << static_cast<int>(c.kind);
        EXPECT_NEAR(kernel.Weight(c.x), c.weight, 2e-6f) << static_cast<int>(c.kind) << " at " << c.x;
    }

    // Windows are sampled between 0 at the centre and 1 at the edge. Hanning ends at 0.5 - 0.5 =
    // 0, but Hamming ends at 0.54 - 0.46 = 0.08 and Kaiser just above zero, so a window does not
    // have to close fully.
    struct WindowCase
    {
        qImageWindow kind;
        float t, weight;
    };
    for (const WindowCase& c :
         {WindowCase{qImageWindow::None, 0.7f, 1.0f}, WindowCase{qImageWindow::Hanning, 1.0f, 0.0f},
          WindowCase{qImageWindow::Hamming, 1.0f, 0.08f}, WindowCase{qImageWindow::Sinc, 0.5f, 0.63661975f},
          WindowCase{qImageWindow::Blackman, 0.0f, 1.0f}, WindowCase{qImageWindow::Kaiser, 0.0f, 1.0f},
          WindowCase{qImageWindow::Kaiser, 1.0f, 0.0094079698f}})
        EXPECT_NEAR(qImage_GetWindow(c.kind).Weight(c.t), c.weight, 2e-6f) << static_cast<int>(c.kind);
}

} // namespace
