// Separable resampling of float channel planes: one of 12 kernels times one of 6 windows.
#pragma once

#include "engine/image/q_image.h"

#include <cstdint>

namespace Quarry_lib
{

class qImageKernel
{
public:
    virtual ~qImageKernel() = default;
    virtual float Support() const = 0;
    virtual float Weight(float x) const = 0;
};

class qImageWindowFn
{
public:
    virtual ~qImageWindowFn() = default;
    virtual float Weight(float t) const = 0; // t = x / support
};

// Shared objects made on first use; a kind out of range gives Triangle, or the window None.
const qImageKernel& qImage_GetFilter(qImageFilter kind);
const qImageWindowFn& qImage_GetWindow(qImageWindow kind);

struct qImageTap
{
    int32_t index;
    float weight;
};

// The taps of every destination sample along one axis; owns its storage.
struct qImageContributions
{
    struct Sample
    {
        int32_t count;
        qImageTap* taps;
    };

    int32_t samples = 0;
    Sample* list = nullptr;
    qImageTap* taps = nullptr;

    qImageContributions() = default;
    qImageContributions(const qImageContributions&) = delete;
    qImageContributions& operator=(const qImageContributions&) = delete;
    ~qImageContributions();
};

// Weights of a source of sourceLength samples resampled to destLength, kernel stretched when shrinking. Taps
// beyond the source reflect once at each edge; any further out are clamped into the source. False when the
// storage could not be had.
bool qImage_BuildContributions(qImageContributions& out, int32_t sourceLength, int32_t destLength, float blur,
                               const qImageKernel& kernel, const qImageWindowFn& window);

// Hands out source row r (channels floats per pixel, packed); the row need only stay valid until the next
// call.
struct qImageRowSource
{
    const float* (*row)(void* context, int32_t r);
    void* context;
};

// The resampler over rows handed out one at a time: the converter decodes each source row only when it is
// needed.
void qImage_ResampleRows(int32_t channels, qImageFilter filter, qImageWindow window, float* dst,
                         int32_t dstWidth, int32_t dstHeight, int32_t dstPitch, const qImageRowSource& source,
                         int32_t srcWidth, int32_t srcHeight, float blur);

// Planes hold channels floats per pixel, pixel-major; pitches are in bytes. Results are held to 0 to 1 after
// each pass. Any zero count or side leaves the destination untouched.
void qImage_Resample(int32_t channels, qImageFilter filter, qImageWindow window, float* dst, int32_t dstWidth,
                     int32_t dstHeight, int32_t dstPitch, const float* src, int32_t srcWidth,
                     int32_t srcHeight, int32_t srcPitch, float blur);

} // namespace Quarry_lib
