// The UI library's rectangles: the rectangle batch through which every sprite quad reaches the renderer (the
// renderer's 2D quad batch, drawn with whatever draw shader is current), the four-corner colour gradient and
// the resampler that shrinks a capture of the screen to a blurred 256 x 256 texture.
#pragma once

#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_texture_resource.h"

#include <cstdint>
#include <vector>

// One axis-aligned quad: corners (x0, y0)-(x1, y1) handed to the current draw shader as they are, colours
// top-left, top-right, bottom-left, bottom-right. Flushes first when the texture changes or the batch is
// full.
void RectDrawBatch_Add(const Quarry_lib::qrTextureRef& texture, float x0, float y0, float x1, float y1,
                       float u0, float v0, float u1, float v1, const uint32_t (&colours)[4], float z);
// A quad whose vertices are already placed as the current draw shader takes them (DrawBatch::AddPlacedQuad).
void RectDrawBatch_AddPlaced(const Quarry_lib::qrTextureRef& texture,
                             const Quarry_lib::DrawBatchVertex (&vertices)[4]);
// Draws what the UI queued with the current draw shader.
void RectDrawBatch_Flush();

struct cColourGradient
{
    virtual ~cColourGradient() = default;
    virtual int32_t Reset();

    // Packed ARGB corners: top-left, top-right, bottom-left, bottom-right.
    void Set(float left, float top, float right, float bottom, uint32_t topLeft, uint32_t topRight,
             uint32_t bottomLeft, uint32_t bottomRight);
    // The bilinear colour at (x, y), unclamped, as an ARGB word (each component x 255 truncated).
    uint32_t ColourAt(float x, float y) const;
    // Colours at the rectangle's corners in the quad's clockwise order: top-left, top-right, bottom-right,
    // bottom-left.
    void FillQuadCorners(float x, float y, float width, float height, uint32_t (&out)[4]) const;

    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    float corners[4][4] = {}; // a, r, g, b in 0..1: top-left, top-right, bottom-left, bottom-right
};

// One output sample's taps: source index and a weight, the weights summing to about 32767.
struct cResampleTap
{
    uint16_t source;
    uint16_t weight;
};
struct cResampleTable
{
    int32_t samples = 0;
    std::vector<std::vector<cResampleTap>> taps;
};

// Builds the table from a source of that many pixels to 256 samples.
void BuildResampleTable(cResampleTable& table, int32_t sourceSize, float blur);
// Both tables, from the UI root's screen size (640 x 512 without a root), or from a size given.
void BuildResampleTables(float blur);
void BuildResampleTables(float blur, int32_t width, int32_t height);
const cResampleTable& GetResampleTableX();
const cResampleTable& GetResampleTableY();
// Captures the screen into a 256 x 256 opaque texture through the tables; the reference is left alone when
// the capture fails or the screen is not 32-bit.
void ResampleToTexture(Quarry_lib::qrTextureRef& out);
// The same resampling of ARGB pixels (rows of width, pitch pixels apart; alpha is not read), for a capture
// already in hand. Without allowWide it keeps to SSE2 where the processor has AVX2 (the two give the same
// bytes).
void ResamplePixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                    std::vector<uint32_t>& out256, bool allowWide = true);
