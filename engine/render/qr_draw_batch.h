// The 2D quad batch: screen-space textured quads queued and drawn in as few indexed draws as possible. Quads
// sharing a texture and the same sampling and blending flags go out together, up to 1000 per draw; positions
// become clip space on the CPU, so the batch's shader needs no transform.
#pragma once

#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_texture_resource.h"

#include <cstdint>

namespace Quarry_lib
{

enum : int32_t
{
    kDrawBatchFlush = 1 << 0,       // flush right after this quad
    kDrawBatchPointFilter = 1 << 2, // else linear
    kDrawBatchPixels = 1 << 3,      // coordinates in pixels of the current surface (else 0..1)
    kDrawBatchCentred = 1 << 5,     // DrawBatchRect: x, y is the centre
    kDrawBatchOwnShader = 1 << 8,   // draw this quad alone with the caller's current draw shader
    kDrawBatchNoBlend = 1 << 9,
    kDrawBatchWrap = 1 << 10, // else clamp
    kDrawBatchFullKeepsShader = 1 << 11, // a batch this quad fills draws with the caller's shader, not its own
};

struct DrawBatchQuad
{
    int32_t flags = 0;
    qrTextureRef texture; // null: the default texture
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float z = 0.0f;
};

// Colours of the vertices top-left, top-right, bottom-left, bottom-right.
struct DrawBatchQuadGradient
{
    int32_t flags = 0;
    qrTextureRef texture;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float z = 0.0f;
};

struct DrawBatchVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(DrawBatchVertex) == 24, "the batch's vertex layout is 24 bytes");

class DrawBatchShader : public qrDefaultDrawShader
{
public:
    bool Select(qrTransformState* transforms) override;
    bool SetConstants(qrTransformState*) override { return true; }

    uint8_t m_pointFilter = 0;
    uint8_t m_blend = 1;
    uint8_t m_wrap = 0;
};

// The layout of a 2D batch vertex (position, colour, texture coordinate), shared by every batch of quads.
class qrVertexDesc;
qrVertexDesc& DrawBatchVertexDesc();
// Two triangles a quad over vertices 0,1,2,3 of each quad (top left, top right, bottom left, bottom right).
void FillQuadIndices(uint16_t* out, int32_t quads);

class DrawBatch
{
public:
    static constexpr int32_t kMaxQuads = 1000;

    DrawBatch();
    ~DrawBatch() = default; // the texture reference goes with m_texture
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // The quad is taken by value: the batch releases its texture reference whether it queues it or not.
    void AddQuad(DrawBatchQuad quad);
    void AddQuadGradient(DrawBatchQuadGradient quad);
    // A quad whose vertices are given as the current draw shader takes them (top left, top right, bottom
    // left, bottom right): queued like any quad of those flags, its positions passed through.
    void AddPlacedQuad(qrTextureRef texture, const DrawBatchVertex (&vertices)[4], int32_t flags = 0);
    void Flush(bool keepCurrentShader);

    // The vertices the batch makes of a quad with corners (x0, y0)-(x1, y1) in 0..1 of the screen: clip
    // positions X = 2x - 1, Y = 1 - 2y; colours top left, top right, bottom left, bottom right.
    static void Corners(float x0, float y0, float x1, float y1, float z, float u0, float v0, float u1,
                        float v1, const uint32_t (&colours)[4], DrawBatchVertex (&out)[4]);

    int32_t QuadCount() const { return m_quadCount; }
    const DrawBatchVertex* Vertices() const { return m_vertices; }

private:
    void Add(int32_t flags, qrTextureRef& texture, float x0, float y0, float x1, float y1, float u0, float v0,
             float u1, float v1, const uint32_t (&colours)[4], float z);
    void Queue(int32_t flags, qrTextureRef& texture, const DrawBatchVertex (&vertices)[4]);

    uint16_t m_indices[kMaxQuads * 6];
    DrawBatchVertex m_vertices[kMaxQuads * 4] = {};
    qrTextureRef m_texture;
    int32_t m_quadCount = 0;
    uint8_t m_pointFilter = 0;
    uint8_t m_blend = 1;
    uint8_t m_wrap = 0;
};

// The UI's batch, built by the start-up order (or on first use).
DrawBatch& DrawBatch_Global();
void qRender_BuildQuadBatch();

// Untextured quads into the global batch, texture coordinates (0, 0)-(1, 1), z 0.
void DrawBatchRect(int32_t flags, float x, float y, float w, float h, uint32_t colour);
void DrawBatchRectGradient(int32_t flags, float x, float y, float w, float h, uint32_t c0, uint32_t c1,
                           uint32_t c2, uint32_t c3);
void DrawBatchFlush();

} // namespace Quarry_lib
