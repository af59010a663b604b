// The UI library's line batch: thick lines and other pre-transformed quads with corners in 0..1 of the
// screen (or pixels of the current surface), drawn with a small shader of its own.
#pragma once

#include "engine/render/qr_texture_resource.h"

#include <cstdint>

enum : int32_t
{
    kLineFlushAfter = 1 << 0,
    kLinePointFilter = 1 << 2,
    kLinePixels = 1 << 3,
    kLineOwnDraw = 1 << 8, // flush before (with the line shader) and after (with the current draw shader)
    kLineNoBlend = 1 << 9,
};

struct cLineVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class DrawLineBatch
{
public:
    static constexpr int32_t kMaxQuads = 400;

    DrawLineBatch();
    DrawLineBatch(const DrawLineBatch&) = delete;
    DrawLineBatch& operator=(const DrawLineBatch&) = delete;

    // Corners top-left, top-right, bottom-left, bottom-right; coordinates (0,0), (1,0), (0,1), (1,1).
    void Add(int32_t flags, const Quarry_lib::qrTextureRef& texture, const float (&x)[4], const float (&y)[4],
             uint32_t colour);
    void Flush(bool keepShader);
    int32_t QuadCount() const { return m_quadCount; }
    const cLineVertex* Vertices() const { return m_vertices; }

private:
    uint16_t m_indices[kMaxQuads * 6];
    cLineVertex m_vertices[kMaxQuads * 4] = {};
    Quarry_lib::qrTextureRef m_texture;
    int32_t m_quadCount = 0;
    uint8_t m_pointFilter = 0;
    uint8_t m_alphaBlend = 1;
};

DrawLineBatch& GetDrawLineBatch();

// A quad of the given width (pixels of the current surface) around the segment, into the line batch.
void DrawLine(int32_t flags, const Quarry_lib::qrTextureRef& texture, float x0, float y0, float x1, float y1,
              float width, uint32_t colour);
