/*
 * Checks the compression of keyed animations into splines, from whole sources down to the steps of
 * the fit. Sources built from Pose are compressed at 60 samples a second, and the result is
 * compared with the source through evaluated poses, segment counts and captured log lines. The
 * later tests call the range fit, the window choice and the least-squares solve directly, with
 * sample numbers in place of seconds, so that a failure can be traced to one step. Tolerances
 * apply to single components, in the units of the track.
 */
#include "engine/core/q_log.h"
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Quarry_lib;

namespace
{

class CaptureLog : public qLogListener
{
public:
    // Registers itself on construction, so it has to exist before the Compress call whose lines a
    // test wants to see.
    CaptureLog() { qLog_Get().AddListener(this); }
    void Output(const char* line) override
    {
        std::string text(line);
        // Line endings are stripped so that tests can compare the text alone.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

qmMatrix44 Pose(float x, float y, float angle, float scale)
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    // A quaternion holds the sine and cosine of half the angle, so an angle of 0.5 is stored as
    // those of 0.25.
    const qmQuaternion q{0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle)};
    qmQuaternion_ToRotation(q, m);
    // Only the upper 3 x 3 is scaled and the translation is written afterwards, so scale never
    // stretches the position.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) *= scale;
    m(3, 0) = x;
    m(3, 1) = y;
    return m;
}

// Keys at i / rate over [0, duration] from pose(t).
template <class PoseAt> void Sample(qSimpleAnimation& out, float duration, float rate, PoseAt pose)
{
    // Both ends get a key: 2 seconds at 60 gives n = 120 and so 121 keys.
    const int n = static_cast<int>(duration * rate);
    for (int i = 0; i <= n; ++i)
    {
        // Each time is worked out from its index rather than by adding a step, so rounding does
        // not build up over a long source.
        const float t = static_cast<float>(i) / rate;
        out.InsertKey(t)->transform = pose(t);
    }
}

float Distance(const qmMatrix44& a, const qmMatrix44& b)
{
    float worst = 0.0f;
    for (int i = 0; i < 16; ++i)
        worst = std::fmax(worst, std::fabs(a.m[i] - b.m[i]));
    return worst;
}

// Only x varies; y and z stay 0 and so cannot cause a split.
void Fill(qVector3Samples& samples, std::initializer_list<float> xs)
{
    for (float x : xs)
        samples.Add({x, 0.0f, 0.0f});
}

TEST(Compress, AnUnchangingSourceIsOneSegmentPerTrackAndTheLogCountsTheBytes)
{
    // Ten times the length must still give one segment per track, since the count depends on the
    // shape of the motion and not on its duration.
    for (float duration : {1.0f, 10.0f})
    {
        SCOPED_TRACE(duration);
        qSimpleAnimation source;
        Sample(source, duration, 60.0f, [](float) { return Pose(1.0f, 2.0f, 0.5f, 1.0f); });
        CaptureLog log;
        qSplineAnimation spline;
        ASSERT_TRUE(spline.Compress(source, 60.0f, 0.02f));
        EXPECT_EQ(spline.m_translation.Count(), 1);
        EXPECT_EQ(spline.m_rotation.Count(), 1);
        EXPECT_EQ(spline.m_scale.Count(), 1);
        EXPECT_FLOAT_EQ(spline.GetDuration(), duration);
        qmMatrix44 m;
        spline.Evaluate(0.3f * duration, m);
        EXPECT_LT(Distance(m, Pose(1.0f, 2.0f, 0.5f, 1.0f)), 1e-5f);
        // The figures depend on the number of keys, so the log is checked for one length only: 61
        // keys of 68 bytes are 4148, and 184 / 4148 is 4.44%.
        if (duration == 1.0f)
        {
            ASSERT_EQ(log.lines.size(), 2u);
            EXPECT_EQ(log.lines[0], "1 translation splines, 1 rotation splines, 1 scale splines");
            EXPECT_EQ(log.lines[1],
                      "56 bytes in translation, 72 bytes in rotation, 56 bytes in scale - total 184 "
                      "bytes - originally 4148 bytes (4.44%)");
        }
    }
}

TEST(Compress, ALinearMoveFitsOneSegment)
{
    qSimpleAnimation source;
    source.InsertKey(0.0f)->transform = Pose(0.0f, 0.0f, 0.0f, 1.0f);
    source.InsertKey(1.0f)->transform = Pose(10.0f, 0.0f, 0.0f, 1.0f);
    qSplineAnimation spline;
    // The source has just two keys, so the samples in between come from evaluating it, not from
    // the stored keys.
    ASSERT_TRUE(spline.Compress(source, 60.0f, 0.02f));
    EXPECT_EQ(spline.m_translation.Count(), 1);
    qmTRS trs;
    spline.EvaluateTRS(0.5f, trs);
    EXPECT_NEAR(trs.translation.x, 5.0f, 0.02f);
    EXPECT_NEAR(trs.translation.y, 0.0f, 0.02f);
}

// A moving, turning and growing source: every sample of the fit lies within the tolerance, and the fit,
// resampled into keys and compressed again, stays within it too.
TEST(Compress, FitsEverySampleWithinTheToleranceAndSurvivesAResample)
{
    auto pose = [](float t)
    { return Pose(3.0f * std::sin(2.0f * t), t * t, 0.8f * std::sin(t), 1.0f + 0.3f * t); };
    qSimpleAnimation source;
    Sample(source, 2.0f, 60.0f, pose);
    qSplineAnimation spline;
    ASSERT_TRUE(spline.Compress(source, 60.0f, 0.02f));
    EXPECT_GT(spline.m_translation.Count(), 1);
    // The source holds 121 keys, 8228 bytes, so the splines must stay under 2057.
    EXPECT_LT(spline.GetMemorySize(), source.GetMemorySize() / 4);
    // i / 60 gives the same times at which Compress samples the source, which is where the
    // tolerance is expected to hold.
    for (int i = 0; i <= 120; ++i)
    {
        const float t = static_cast<float>(i) / 60.0f;
        qmTRS trs;
        spline.EvaluateTRS(t, trs);
        qmTRS expected;
        qmTRS_FromMatrix(expected, pose(t));
        EXPECT_NEAR(trs.translation.x, expected.translation.x, 0.02f) << t;
        EXPECT_NEAR(trs.translation.y, expected.translation.y, 0.02f) << t;
        EXPECT_NEAR(trs.rotation.z, expected.rotation.z, 0.02f) << t;
        EXPECT_NEAR(trs.scale.x, expected.scale.x, 0.02f) << t;
    }

    qSimpleAnimation keys;
    ASSERT_TRUE(spline.Resample(keys, 60.0f));
    EXPECT_EQ(keys.m_keys.Count(), 121);
    qSplineAnimation again;
    ASSERT_TRUE(again.Compress(keys, 60.0f, 0.02f));
    for (int i = 0; i <= 40; ++i)
    {
        const float t = static_cast<float>(i) / 20.0f;
        qmMatrix44 a, b;
        spline.Evaluate(t, a);
        again.Evaluate(t, b);
        // The bound is wider than 0.02 because the second fit adds its own error to the first, and
        // because matrix elements combine the errors of rotation and scale.
        EXPECT_LT(Distance(a, b), 0.05f) << t;
    }

    // Moving a spline animation goes the same way, through keys.
    qmMatrix44 lift;
    qmMatrix44_Identity(lift);
    lift(3, 2) = 5.0f;
    // Multiplying on the right moves the finished pose by 5 on z and leaves x as it was. The
    // result is a new fit, hence the tolerance instead of exact equality.
    spline.PostMultiply(lift);
    qmTRS trs;
    spline.EvaluateTRS(1.0f, trs);
    EXPECT_NEAR(trs.translation.z, 5.0f, 0.02f);
    EXPECT_NEAR(trs.translation.x, 3.0f * std::sin(2.0f), 0.02f);
}

TEST(Compress, SourcesTooShortForFourSamplesHoldTheirFirstSample)
{
    qSimpleAnimation brief;
    brief.InsertKey(0.0f)->transform = Pose(1.0f, 0.0f, 0.0f, 2.0f);
    brief.InsertKey(0.04f)->transform = Pose(9.0f, 0.0f, 0.0f, 2.0f); // 2.4 samples' worth
    const qSimpleAnimation empty;
    // The cast gives both list entries one type; otherwise a pointer to a non-const and one to a
    // const animation would leave the list's type undeducible.
    for (const qSimpleAnimation* source : {static_cast<const qSimpleAnimation*>(&brief), &empty})
    {
        qSplineAnimation spline;
        ASSERT_TRUE(spline.Compress(*source, 60.0f, 0.02f));
        ASSERT_EQ(spline.m_translation.Count(), 1);
        ASSERT_EQ(spline.m_rotation.Count(), 1);
        ASSERT_EQ(spline.m_scale.Count(), 1);
        // Holding the first sample does not shorten the animation: the brief source keeps its 0.04
        // seconds and the empty one its 0.
        EXPECT_EQ(spline.GetDuration(), source->GetDuration());
        qmMatrix44 first, m;
        source->Evaluate(0.0f, first);
        for (float t : {0.0f, 0.02f, 0.04f})
        {
            spline.Evaluate(t, m);
            // The second key's x of 9 must not show at any time, even at 0.04 where the source
            // itself reaches it.
            EXPECT_LT(Distance(m, first), 1e-6f) << t;
        }
    }
}

TEST(Compress, ASourceTooLongToSampleGivesNoAnimation)
{
    qSimpleAnimation endless;
    endless.InsertKey(0.0f);
    // A billion seconds at 60 samples each is 6e10 samples, more than a 32-bit count can hold.
    endless.InsertKey(1e9f);
    qSplineAnimation spline;
    // A segment is put in first to show that a failed Compress clears the tracks instead of
    // leaving old data.
    spline.m_translation.Add({});
    CaptureLog log;
    EXPECT_FALSE(spline.Compress(endless, 60.0f, 0.02f));
    EXPECT_EQ(spline.m_translation.Count(), 0);
    EXPECT_EQ(spline.m_rotation.Count(), 0);
    EXPECT_EQ(spline.m_scale.Count(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot be sampled"), std::string::npos);
}

// The segment boundaries of a range fit: where each segment starts, in sample numbers of a range 0..w.
std::vector<float> Boundaries(const qVector3Samples& samples, int32_t last, float tolerance)
{
    qVector3Track track;
    // The time range equals the sample range, so each start time read back is itself a sample
    // number.
    EXPECT_TRUE(qSplineAnimation::FitVector3Range(samples, 0, last, 0.0f, static_cast<float>(last), tolerance,
                                                  track));
    std::vector<float> starts;
    for (int32_t i = 0; i < track.Count(); ++i)
    {
        starts.push_back(track[i].start);
        if (i > 0)
        {
            // Neighbours must share their boundary exactly; even a rounding difference would leave
            // a gap or an overlap between segments.
            EXPECT_EQ(track[i].start, track[i - 1].end);
        }
    }
    if (track.Count() > 0)
    {
        EXPECT_EQ(track[track.Count() - 1].end, static_cast<float>(last));
    }
    return starts;
}

TEST(SplineFit, SplitsAtTheWorstSampleUnlessItLiesInAnOuterSixth)
{
    // A step between samples 24 and 25 of 0..60 splits there; one between 4 and 5 lies in the first sixth, so
    // the range splits at its midpoint first.
    qVector3Samples middle, early;
    for (int i = 0; i <= 60; ++i)
    {
        middle.Add({i <= 24 ? 0.0f : 1.0f, 0.0f, 0.0f});
        early.Add({i <= 4 ? 0.0f : 1.0f, 0.0f, 0.0f});
    }
    const std::vector<float> m = Boundaries(middle, 60, 0.02f);
    EXPECT_GT(m.size(), 1u);
    bool nearStep = false;
    // A split may land a sample or so from the step, so a boundary anywhere from 23 to 26 is
    // accepted.
    for (float start : m)
        nearStep = nearStep || (start >= 23.0f && start <= 26.0f);
    EXPECT_TRUE(nearStep);

    const std::vector<float> e = Boundaries(early, 60, 0.02f);
    ASSERT_GT(e.size(), 1u);
    // A sixth of 60 is 10, so the step at 4 to 5 is too near the edge to split at, and the first
    // cut falls at 30.
    EXPECT_TRUE(std::find(e.begin(), e.end(), 30.0f) != e.end());
}

TEST(SplineFit, ShortRangesSplitAtTheirMidpointAndThreeIntervalsNever)
{
    qVector3Samples wild;
    Fill(wild, {0, 9, -9, 9, -9, 9, -9, 0});
    struct Case
    {
        int32_t last;
        std::vector<float> starts;
    } cases[] = {{3, {0}}, {2, {0}}, {4, {0, 2}}, {5, {0, 2}}};
    for (const Case& c : cases)
        EXPECT_EQ(Boundaries(wild, c.last, 0.02f), c.starts) << "w = " << c.last;
}

TEST(SplineFit, TheWindowWidensShortRangesInsideTheSamples)
{
    struct Case
    {
        int32_t count, first, last;
        // u0 and u1 place the widened ends on a scale where the asked-for range is 0 to 1.
        // Widening 4..6 to 4..7 gives u1 = 3 / 2 = 1.5. Of ten samples 9 is the last, so 7..9
        // grows to the left instead and u0 = -1 / 2.
        int32_t wantFirst, wantLast;
        float u0, u1;
    } cases[] = {
        {10, 2, 8, 2, 8, 0.0f, 1.0f},  {10, 4, 6, 4, 7, 0.0f, 1.5f},  {10, 0, 2, 0, 3, 0.0f, 1.5f},
        {10, 7, 9, 6, 9, -0.5f, 1.0f}, {10, 5, 6, 4, 7, -1.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        int32_t first = -1, last = -1;
        // The outputs start with values that no case expects, so one left unwritten is noticed.
        float u0 = 9.0f, u1 = 9.0f;
        ASSERT_TRUE(qSplineFit_Window(c.count, c.first, c.last, 3, first, last, u0, u1));
        EXPECT_EQ(first, c.wantFirst) << c.first << ".." << c.last;
        EXPECT_EQ(last, c.wantLast) << c.first << ".." << c.last;
        EXPECT_EQ(u0, c.u0);
        EXPECT_EQ(u1, c.u1);
    }
    int32_t first, last;
    float u0, u1;
    EXPECT_FALSE(qSplineFit_Window(3, 0, 2, 3, first, last, u0, u1)); // three samples cannot give four
    // An empty range has no length to measure u0 and u1 against, so it is refused although ten
    // samples are available.
    EXPECT_FALSE(qSplineFit_Window(10, 4, 4, 3, first, last, u0, u1));
}

TEST(SplineFit, LeastSquaresRecoversTheControlValuesOfACurve)
{
    // Samples of the segment with control values (1, -2, 4, 3) over [0, 1], read through a window [-0.5, 1.5]
    // of a wider curve with the same values, are matched exactly; samples that cannot decide four values
    // give zeros.
    const float rows[4] = {1.0f, -2.0f, 4.0f, 3.0f};
    qVector3Spline segment{0.0f, 1.0f, {{1.0f, -2.0f, 4.0f, 3.0f}, {}, {}}};
    qmDenseMatrix y = qmDenseMatrix_Make(5, 1);
    for (uint32_t i = 0; i < 5; ++i)
    {
        qmVector3 v;
        // The five samples lie at -0.5, 0, 0.5, 1 and 1.5, one more than the four unknowns, and
        // the solve is given the same two ends to place its rows.
        segment.EvaluateAt(-0.5f + 0.5f * static_cast<float>(i), v);
        y(i, 0) = v.x;
    }
    float out[4];
    ASSERT_TRUE(qSplineFit_LeastSquares(qSpline_CatmullRomBasis(), y, out, -0.5f, 1.5f));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], rows[i], 1e-4f);
    qmDenseMatrix_Free(y);

    qmDenseMatrix two = qmDenseMatrix_Make(2, 1);
    two(0, 0) = 1.0;
    two(1, 0) = 2.0;
    // Too few samples still count as success, with zeros as the answer. out holds the values
    // recovered above, so the zeros must really have been written.
    ASSERT_TRUE(qSplineFit_LeastSquares(qSpline_CatmullRomBasis(), two, out, 0.0f, 1.0f));
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    qmDenseMatrix_Free(two);
}

} // namespace
