// Animations map a time to a transform: a list of timed key matrices blended through their affine parts, or
// three tracks of Catmull-Rom segments (translation, rotation, scale) that the compressor fits to keys.
#pragma once

#include "engine/scene/affine.h"
#include "engine/scene/spline.h"
#include "quarry/io/q_serial_stream.h"

#include <cstdint>

namespace Quarry_lib
{

// The type codes an animation node stores before the animation's own data.
enum : int32_t
{
    kqAnimationNone = 0,
    kqAnimationSimple = 1,
    kqAnimationSpline = 2,
};

class qAnimation
{
public:
    qAnimation() = default;
    qAnimation(const qAnimation&) = delete;
    qAnimation& operator=(const qAnimation&) = delete;
    virtual ~qAnimation() = default;

    // Reads or writes the animation's data (not its type). Data read is outside input: false when it was
    // refused, the animation then left empty.
    virtual bool Serialize(qSerialStream& stream) = 0;
    virtual int32_t GetType() const = 0;
    virtual float GetDuration() const = 0;
    // Bytes of animation data.
    virtual int32_t GetMemorySize() const = 0;
    virtual void Evaluate(float t, qmMatrix44& out) const = 0;
    virtual void EvaluateTRS(float t, qmTRS& out) const = 0;
    // Every transform M becomes pre x M x post.
    virtual void Transform(const qmMatrix44& post, const qmMatrix44& pre) = 0;
    virtual void PreMultiply(const qmMatrix44& m) = 0;
    virtual void PostMultiply(const qmMatrix44& m) = 0;
    // A fully independent copy; null when memory ran out.
    virtual qAnimation* Clone() const = 0;
};

class qSimpleAnimation : public qAnimation
{
public:
    struct Key
    {
        float time;
        qmMatrix44 transform;
    };

    bool Serialize(qSerialStream& stream) override;
    int32_t GetType() const override { return kqAnimationSimple; }
    float GetDuration() const override;
    int32_t GetMemorySize() const override;
    void Evaluate(float t, qmMatrix44& out) const override;
    void EvaluateTRS(float t, qmTRS& out) const override;
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;
    void PreMultiply(const qmMatrix44& m) override;
    void PostMultiply(const qmMatrix44& m) override;
    qAnimation* Clone() const override;

    // The key at exactly this time, or a new identity key placed in time order, for the caller to fill. Null
    // when there was no room for a new key.
    Key* InsertKey(float time);

    // In ascending time order.
    qArray<Key, kqAnimationAllocTag> m_keys;
};

class qSplineAnimation : public qAnimation
{
public:
    bool Serialize(qSerialStream& stream) override;
    int32_t GetType() const override { return kqAnimationSpline; }
    // The end of the translation track; 0 when it is empty.
    float GetDuration() const override;
    int32_t GetMemorySize() const override;
    void Evaluate(float t, qmMatrix44& out) const override;
    void EvaluateTRS(float t, qmTRS& out) const override;
    // Resampled into keys, transformed as keys and compressed again.
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;
    void PreMultiply(const qmMatrix44& m) override;
    void PostMultiply(const qmMatrix44& m) override;
    qAnimation* Clone() const override;

    // Replaces the tracks by a fit of source sampled rate times per unit of time, every sample within
    // tolerance. False (tracks left empty, a log line written) when memory ran out or the source is too long
    // to sample.
    bool Compress(const qAnimation& source, float rate, float tolerance);
    // Writes keys sampled rate times per unit of time into target. False when target had no room.
    bool Resample(qSimpleAnimation& target, float rate) const;

    // Fits samples spread evenly over [0, duration] into out (emptied first). Fewer than four samples give
    // one constant segment holding the first. False when memory ran out.
    static bool FitVector3(const qVector3Samples& samples, float duration, float tolerance,
                           qVector3Track& out);
    static bool FitQuat(const qQuatSamples& samples, float duration, float tolerance, qQuatTrack& out);
    // Appends to out the fit of samples first..last onto [startTime, endTime]: one segment, split at the
    // worst sample while a sample lies outside tolerance and the range spans more than three intervals.
    static bool FitVector3Range(const qVector3Samples& samples, int32_t first, int32_t last, float startTime,
                                float endTime, float tolerance, qVector3Track& out);
    static bool FitQuatRange(const qQuatSamples& samples, int32_t first, int32_t last, float startTime,
                             float endTime, float tolerance, qQuatTrack& out);

    qVector3Track m_translation;
    qQuatTrack m_rotation;
    qVector3Track m_scale;
};

// The rate and tolerance of the engine's own compression.
inline constexpr float kqAnimationSampleRate = 60.0f;
inline constexpr float kqAnimationTolerance = 0.02f;

} // namespace Quarry_lib
