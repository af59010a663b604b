/*
 * Round-trips both kinds of animation through an in-memory byte stream, then feeds damaged copies
 * of the same bytes back in. Small builders fill an animation with known keys or segments, Written
 * turns it into bytes, and the Put helpers overwrite chosen offsets before another stream reads
 * them. Those offsets rest on the stored layout: a 4-byte count followed by its elements, 68 bytes
 * for a key, 56 for a translation or scale segment and 72 for a rotation segment. A change to the
 * layout means changing the numbers in these tests too.
 */
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace Quarry_lib;

namespace
{

// Writes into bytes, or reads them back; a read past the end gets zeros, as a file cut short would.
class BytesStream : public qSerialStream
{
public:
    BytesStream() = default;
    explicit BytesStream(std::vector<uint8_t> toRead) : bytes(std::move(toRead)), m_reading(true) {}

    void Transfer(void* data, uint32_t count) override
    {
        if (!m_reading)
        {
            const auto* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + count);
            return;
        }
        // m_position advances by n alone, so it never passes the end and this subtraction cannot
        // wrap. With 2 bytes left, a 4-byte read copies 2 and zeroes the other 2.
        const size_t n = std::min<size_t>(count, bytes.size() - m_position);
        std::memcpy(data, bytes.data() + m_position, n);
        std::memset(static_cast<uint8_t*>(data) + n, 0, count - n);
        m_position += n;
    }
    void* TransferPointer(void* object) override { return object; }
    bool IsReading() const override { return m_reading; }
    bool IsWriting() const override { return !m_reading; }
    uint32_t BytesLeft() const override { return static_cast<uint32_t>(bytes.size() - m_position); }

    std::vector<uint8_t> bytes;

private:
    bool m_reading = false;
    size_t m_position = 0;
};

qSimpleAnimation::Key Key(float time, float x)
{
    qSimpleAnimation::Key key{time, {}};
    qmMatrix44_Identity(key.transform);
    key.transform(3, 0) = x;
    // A second element that depends on x, off the diagonal, makes the stored matrix more than a
    // plain translation; x = 2 gives 0.5 here.
    key.transform(0, 1) = 0.25f * x;
    return key;
}

void FillSimple(qSimpleAnimation& a)
{
    for (int i = 0; i < 3; ++i)
        a.m_keys.Add(Key(0.5f * static_cast<float>(i), static_cast<float>(i + 1)));
}

template <class Segment> Segment Span(float start, float end)
{
    Segment s{start, end, {}};
    float v = start;
    for (auto& row : s.rows)
        for (float& f : row)
            f = (v += 0.125f);
    return s;
}

// Translation in two segments over [0, 2], rotation in one, scale in three.
void FillSpline(qSplineAnimation& a)
{
    a.m_translation.Add(Span<qVector3Spline>(0.0f, 1.5f));
    a.m_translation.Add(Span<qVector3Spline>(1.5f, 2.0f));
    a.m_rotation.Add(Span<qQuatSpline>(0.0f, 2.0f));
    a.m_scale.Add(Span<qVector3Spline>(0.0f, 0.5f));
    a.m_scale.Add(Span<qVector3Spline>(0.5f, 1.0f));
    a.m_scale.Add(Span<qVector3Spline>(1.0f, 2.0f));
}

// Comparing the counts first keeps memcmp inside both arrays. Comparing bits is stricter than
// comparing floats, since 0 and -0 would differ.
template <class T, int Tag> bool SameArray(const qArray<T, Tag>& a, const qArray<T, Tag>& b)
{
    return a.Count() == b.Count() && std::memcmp(a.Data(), b.Data(), sizeof(T) * a.Count()) == 0;
}

// The reference is not const because the same Serialize call both reads and writes, depending on
// the stream. EXPECT is used since ASSERT cannot return from a function that yields a value.
template <class Animation> std::vector<uint8_t> Written(Animation& a)
{
    BytesStream out;
    EXPECT_TRUE(a.Serialize(out));
    return out.bytes;
}

// Low byte first: 00 00 00 3F gives 0x3F000000. The top byte is widened to unsigned before its
// shift, because a byte of 0x80 or more would otherwise reach the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, at, bits);
}

TEST(AnimationStream, BothKindsReadBackWhatWasWritten)
{
    qSimpleAnimation simple;
    FillSimple(simple);
    const std::vector<uint8_t> simpleBytes = Written(simple);
    ASSERT_EQ(simpleBytes.size(), 4u + 3 * 68);
    EXPECT_EQ(U32At(simpleBytes, 0), 3u);
    EXPECT_EQ(U32At(simpleBytes, 4 + 68), 0x3F000000u); // the second key's time, 0.5
    BytesStream simpleIn(simpleBytes);
    qSimpleAnimation simpleBack;
    ASSERT_TRUE(simpleBack.Serialize(simpleIn));
    EXPECT_TRUE(SameArray(simpleBack.m_keys, simple.m_keys));

    qSplineAnimation spline;
    FillSpline(spline);
    const std::vector<uint8_t> splineBytes = Written(spline);
    // Three counts of 4 bytes, then two translation, one rotation and three scale segments: 364
    // bytes.
    ASSERT_EQ(splineBytes.size(), 12u + 2 * 56 + 72 + 3 * 56);
    EXPECT_EQ(U32At(splineBytes, 4 + 2 * 56), 1u); // the rotation track's count
    BytesStream splineIn(splineBytes);
    qSplineAnimation splineBack;
    ASSERT_TRUE(splineBack.Serialize(splineIn));
    EXPECT_TRUE(SameArray(splineBack.m_translation, spline.m_translation));
    EXPECT_TRUE(SameArray(splineBack.m_rotation, spline.m_rotation));
    EXPECT_TRUE(SameArray(splineBack.m_scale, spline.m_scale));

    // Empty animations are stored as empty, and read back as such over whatever was there.
    qSplineAnimation empty;
    BytesStream emptyIn(Written(empty));
    ASSERT_TRUE(spline.Serialize(emptyIn));
    EXPECT_EQ(spline.GetMemorySize(), 0);
}

TEST(AnimationStream, DataCutShortIsRefusedAtEveryLength)
{
    qSimpleAnimation simple;
    FillSimple(simple);
    qSplineAnimation spline;
    FillSpline(spline);
    const std::vector<uint8_t> simpleBytes = Written(simple);
    const std::vector<uint8_t> splineBytes = Written(spline);
    // A cut at 0 is the subtle case: the stream supplies zeros for the missing count, which would
    // pass for an empty animation, yet the read must still fail.
    for (size_t cut = 0; cut < simpleBytes.size(); ++cut)
    {
        BytesStream in(std::vector<uint8_t>(simpleBytes.begin(), simpleBytes.begin() + cut));
        qSimpleAnimation back;
        // Starting with a key in place shows that a refused read empties the animation rather than
        // leaving the old contents.
        back.m_keys.Add(Key(0.0f, 1.0f));
        EXPECT_FALSE(back.Serialize(in)) << cut;
        EXPECT_EQ(back.m_keys.Count(), 0) << cut;
    }
    for (size_t cut = 0; cut < splineBytes.size(); ++cut)
    {
        BytesStream in(std::vector<uint8_t>(splineBytes.begin(), splineBytes.begin() + cut));
        qSplineAnimation back;
        EXPECT_FALSE(back.Serialize(in)) << cut;
        // A cut at 116 bytes leaves the translation track whole, so a size of 0 also proves that
        // tracks already read are dropped.
        EXPECT_EQ(back.GetMemorySize(), 0) << cut;
    }
}

TEST(AnimationStream, LyingDataIsRefused)
{
    qSimpleAnimation simple;
    FillSimple(simple);
    const std::vector<uint8_t> simpleBytes = Written(simple);
    struct SimpleCase
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    } simpleCases[] = {
        {"a count of 4 billion", [](auto& b) { PutU32(b, 0, 0xFFFFFFFFu); }},
        {"one key more than stored", [](auto& b) { PutU32(b, 0, 4); }},
    };
    for (const SimpleCase& c : simpleCases)
    {
        std::vector<uint8_t> bytes = simpleBytes;
        c.change(bytes);
        BytesStream in(bytes);
        qSimpleAnimation back;
        EXPECT_FALSE(back.Serialize(in)) << c.name;
        EXPECT_EQ(back.m_keys.Count(), 0) << c.name;
    }

    qSplineAnimation spline;
    FillSpline(spline);
    const std::vector<uint8_t> splineBytes = Written(spline);
    std::vector<uint8_t> lying = splineBytes;
    // Replaces the rotation track's count, so the refusal has to come after a valid translation
    // track has been read.
    PutU32(lying, 4 + 2 * 56, 0x7FFFFFFFu);
    BytesStream in(lying);
    qSplineAnimation back;
    EXPECT_FALSE(back.Serialize(in));
}

// Times are data, not sizes: keys out of order and segments that leave gaps read back exactly as stored, and
// evaluating them stays inside the arrays.
TEST(AnimationStream, TimesAreTakenAsStored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    qSimpleAnimation simple;
    FillSimple(simple);
    std::vector<uint8_t> bytes = Written(simple);
    PutFloat(bytes, 4 + 2 * 68, 0.25f); // the third key before the second
    PutFloat(bytes, 4, nan);
    BytesStream keysIn(bytes);
    qSimpleAnimation keys;
    ASSERT_TRUE(keys.Serialize(keysIn));
    ASSERT_EQ(keys.m_keys.Count(), simple.m_keys.Count());
    EXPECT_TRUE(std::isnan(keys.m_keys[0].time));
    EXPECT_EQ(keys.m_keys[2].time, 0.25f);
    // The rewritten bytes are compared because NaN is unequal to itself, so comparing times by
    // value would fail even on a perfect copy.
    EXPECT_EQ(Written(keys), bytes);
    qmMatrix44 out;
    // With times NaN, 0.5 and 0.25 no particular pose is expected; the loop only exercises the key
    // lookup before, among and past the stored times.
    for (float t : {-1.0f, 0.1f, 0.5f, 5.0f})
        keys.Evaluate(t, out);

    qSplineAnimation spline;
    FillSpline(spline);
    bytes = Written(spline);
    // Offsets of the segments' times: translation segments at 4 and 60, rotation at 120, scale at 196.
    PutFloat(bytes, 60, 1.75f); // a gap between the translation segments
    PutFloat(bytes, 124, 2.5f); // a rotation track past the end
    PutFloat(bytes, 200, nan);  // a scale segment that ends nowhere
    BytesStream splineIn(bytes);
    qSplineAnimation back;
    ASSERT_TRUE(back.Serialize(splineIn));
    EXPECT_EQ(back.GetMemorySize(), spline.GetMemorySize());
    EXPECT_EQ(Written(back), bytes);
    // 1.5 is where the first translation segment ends and the gap up to 1.75 begins; -1 and 10 lie
    // outside every track.
    for (float t : {-1.0f, 0.5f, 1.5f, 1.8f, 10.0f})
        back.Evaluate(t, out);
}

} // namespace
