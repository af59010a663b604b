/*
 * Queues textured quads in a fixed vertex array and draws them in one indexed call when state
 * changes, the array fills or a flag asks for it. DrawLine widens a segment into four corners and
 * passes them to Add on the shared batch; Add converts them to clip space, and Flush submits them
 * and empties the queue. Quads still queued stay undrawn until a later Add or Flush.
 */
#include "UI_Lib_Plus/line_draw.h"

#include "UI_Lib_Plus/line_shader.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_streams.h"

#include <cmath>

using namespace Quarry_lib;


DrawLineBatch::DrawLineBatch()
{
    FillQuadIndices(m_indices, kMaxQuads);
}

void DrawLineBatch::Add(int32_t flags, const qrTextureRef& texture, const float (&x)[4], const float (&y)[4],
                        uint32_t colour)
{
    const uint8_t pointFilter = (flags & kLinePointFilter) != 0 ? 1 : 0;
    const uint8_t alphaBlend = (flags & kLineNoBlend) != 0 ? 0 : 1;
    // One draw has one texture, filter and blend mode, so a change flushes first. This must
    // precede the assignments below, because Flush reads the old values from the members.
    if ((flags & kLineOwnDraw) != 0 || texture.get() != m_texture.get() || pointFilter != m_pointFilter ||
        alphaBlend != m_alphaBlend)
        Flush(false);
    m_pointFilter = pointFilter;
    m_alphaBlend = alphaBlend;
    m_texture = texture;

    float sx = 1.0f, sy = 1.0f;
    if ((flags & kLinePixels) != 0)
    {
        const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
        if (surface == nullptr || surface->desc.width <= 0 || surface->desc.height <= 0) return;
        sx = 1.0f / static_cast<float>(surface->desc.width);
        sy = 1.0f / static_cast<float>(surface->desc.height);
    }
    static const float kU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static const float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    cLineVertex* v = m_vertices + 4 * m_quadCount;
    // Maps 0..1 to clip space with y flipped: pixel x 320 on a 640 wide surface gives 2 * 320 /
    // 640 - 1 = 0.
    for (int i = 0; i < 4; ++i)
        v[i] = {2.0f * x[i] * sx - 1.0f, 1.0f - 2.0f * y[i] * sy, 0.0f, colour, kU[i], kV[i]};
    ++m_quadCount;

    // Flushing at kMaxQuads here guarantees the next Add a free slot.
    if ((flags & kLineOwnDraw) != 0)
        Flush(true);
    else if ((flags & kLineFlushAfter) != 0 || m_quadCount >= kMaxQuads)
        Flush(false);
}

void DrawLineBatch::Flush(bool keepShader)
{
    if (m_quadCount == 0) return;
    UILineShader shader;
    shader.m_pointFilter = m_pointFilter;
    shader.m_blend = m_alphaBlend;
    // The filter and blend settings travel only in this shader, so they have no effect when
    // keepShader is true.
    if (!keepShader) qRender::SetDrawShader(&shader);
    const auto count = static_cast<uint32_t>(m_quadCount);
    qRender::SetVertexDesc(&DrawBatchVertexDesc());
    // Four 24-byte vertices and six 2-byte indices a quad: 3 quads take 288 and 36 bytes.
    qRender::SetVertexStream({0, m_vertices, 24, 96 * count, nullptr});
    qRender::SetIndexStream({m_indices, 2, 12 * count, nullptr});
    qRender::SetTexture(0, m_texture);
    qRender::DrawIndexed(kqrPrimTriangleList, 0, static_cast<int32_t>(6 * count));
    qRender::SetTexture(0, nullptr);
    m_quadCount = 0;
    m_texture.Release();
}

DrawLineBatch& GetDrawLineBatch()
{
    // Never deleted, so no destructor runs at exit.
    static DrawLineBatch& batch = *new DrawLineBatch;
    return batch;
}

void DrawLine(int32_t flags, const qrTextureRef& texture, float x0, float y0, float x1, float y1, float width,
              uint32_t colour)
{
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if (surface == nullptr || surface->desc.width <= 0 || surface->desc.height <= 0) return;
    const auto W = static_cast<float>(surface->desc.width);
    const auto H = static_cast<float>(surface->desc.height);
    if ((flags & kLinePixels) != 0)
    {
        x0 /= W;
        x1 /= W;
        y0 /= H;
        y1 /= H;
    }
    float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment keeps a zero direction and yields a quad without area.
    if (length != 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    // Half the width to each side: a horizontal line of width 4 on a surface 500 high gets py = 2
    // / 500 = 0.004.
    const float px = -dy * (width * 0.5f) / W;
    const float py = dx * (width * 0.5f) / H;
    const float x[4] = {x0 - px, x0 + px, x1 - px, x1 + px};
    const float y[4] = {y0 - py, y0 + py, y1 - py, y1 + py};
    // The corners are in screen units by now: passing the pixel flag on would divide them a second time.
    GetDrawLineBatch().Add(flags & ~kLinePixels, texture, x, y, colour);
}
