// The 2D quad batch.
#include "engine/render/qr_draw_batch.h"

#include "engine/render/qr_state_block.h"
#include "engine/render/qr_static_init.h"
#include "engine/render/qr_streams.h"
#include "engine/render/src/pc/qr_module.h"
#include "engine/render/src/qr_device_states.h"

#include <algorithm>

namespace Quarry_lib
{
// Collects 2D quads that share one texture, filter, blend and wrap setting, and draws them
// together as one indexed triangle list. The rectangle calls fill a quad, the batch turns its
// corners into clip space, and four vertices are appended to an array in the batch. A quad whose
// settings differ from the queued ones makes the batch draw what it holds first. Nothing reaches
// the device until something flushes: a change of settings, a flag, a full batch or an explicit
// call. The free functions share one global batch, so whatever one of them leaves queued is still
// pending for the next.
qrVertexDesc& DrawBatchVertexDesc()
{
    static qrVertexDesc desc;
    // The static flag makes the Reg calls run once. Their offsets must match DrawBatchVertex: 12 +
    // 4 + 8 bytes gives the stride of 24 that Flush passes.
    static const bool built = []
    {
        desc.Reg(0, 0, 2, 0, 0);  // FLOAT3 position
        desc.Reg(0, 12, 4, 8, 0); // colour
        desc.Reg(0, 16, 1, 5, 0); // FLOAT2 texture coordinate
        return true;
    }();
    (void)built;
    return desc;
}

// Two triangles per quad, 0-1-3 and 0-3-2, over the corner order that Corners writes. Quad 2 has
// base 8 and gives 8, 9, 11, 8, 11, 10. The output needs room for 6 indices per quad, and 16-bit
// indices reach no further than 16384 quads.
void FillQuadIndices(uint16_t* out, int32_t quads)
{
    for (int32_t q = 0; q < quads; ++q, out += 6)
    {
        const auto base = static_cast<uint16_t>(4 * q);
        out[0] = base;
        out[1] = static_cast<uint16_t>(base + 1);
        out[2] = static_cast<uint16_t>(base + 3);
        out[3] = base;
        out[4] = static_cast<uint16_t>(base + 3);
        out[5] = static_cast<uint16_t>(base + 2);
    }
}

bool DrawBatchShader::Select(qrTransformState*)
{
    // Being forced, the block also returns states that earlier draws left changed to their
    // defaults. With depth test and depth writes off, later quads simply cover earlier ones.
    qrStateBlock block(true);
    block.ForceAll();
    block.SetRenderState(kRsAlphaTestEnable, 0);
    block.SetRenderState(kRsAlphaBlendEnable, m_blend);
    block.SetRenderState(kRsZEnable, 0);
    block.SetRenderState(kRsZWriteEnable, 0);
    block.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    block.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    const uint32_t filter = m_pointFilter != 0 ? kFilterPoint : kFilterLinear;
    block.SetSamplerState(0, kSsMagFilter, filter);
    block.SetSamplerState(0, kSsMinFilter, filter);
    const uint32_t address = m_wrap != 0 ? kAddressWrap : kAddressClamp;
    block.SetSamplerState(0, kSsAddressU, address);
    block.SetSamplerState(0, kSsAddressV, address);
    // Without pixel shaders the block itself is handed on to receive stage states, so this has to
    // come before Apply.
    if (qRender::GetPixelShaderVersion() < 0x100)
    {
        qrSetStageTextureTimesDiffuse(block);
    }
    else
    {
        static qrPixelShaderInline pixelShader("ps.1.1\ntex t0\nmul r0, t0, v0\n");
        pixelShader.Select();
    }
    block.Apply();
    // The position is passed through with no matrix, so queued vertices must already be in clip
    // space.
    static qrVertexShaderInline vertexShader("vs.1.1\n\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n\n"
                                             "mov oPos, v0\nmov oD0, v1\nmov oT0, v2\n");
    vertexShader.Select();
    return true;
}

DrawBatch::DrawBatch()
{
    // The indices are the same for every batch, so they are written once for a full one and Flush
    // sends just the part it needs.
    FillQuadIndices(m_indices, kMaxQuads);
}

// The quad is taken by value: the texture reference released further down is the copy's, and the
// caller keeps its own.
void DrawBatch::AddQuad(DrawBatchQuad quad)
{
    const uint32_t colours[4] = {quad.colour, quad.colour, quad.colour, quad.colour};
    Add(quad.flags, quad.texture, quad.x0, quad.y0, quad.x1, quad.y1, quad.u0, quad.v0, quad.u1, quad.v1,
        colours, quad.z);
}

void DrawBatch::AddQuadGradient(DrawBatchQuadGradient quad)
{
    Add(quad.flags, quad.texture, quad.x0, quad.y0, quad.x1, quad.y1, quad.u0, quad.v0, quad.u1, quad.v1,
        quad.colours, quad.z);
}

void DrawBatch::Add(int32_t flags, qrTextureRef& texture, float x0, float y0, float x1, float y1, float u0,
                    float v0, float u1, float v1, const uint32_t (&colours)[4], float z)
{
    // A rectangle without width or height covers nothing. The comparison is exact, so one with
    // swapped corners still goes through.
    if (x0 == x1 || y0 == y1)
    {
        texture.Release();
        return;
    }
    // Pixels are divided by the current surface's size; with no surface (or an empty one) there is nothing
    // to place the quad on.
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if ((flags & kDrawBatchPixels) != 0 &&
        (surface == nullptr || surface->desc.width <= 0 || surface->desc.height <= 0))
    {
        texture.Release();
        return;
    }
    if ((flags & kDrawBatchPixels) != 0)
    {
        // On a 640 x 480 surface, the pixel (320, 120) becomes (0.5, 0.25). Without the pixel
        // flag, coordinates are taken as such fractions already.
        const float sx = 1.0f / static_cast<float>(surface->desc.width);
        const float sy = 1.0f / static_cast<float>(surface->desc.height);
        x0 *= sx;
        x1 *= sx;
        y0 *= sy;
        y1 *= sy;
    }
    DrawBatchVertex vertices[4];
    Corners(x0, y0, x1, y1, z, u0, v0, u1, v1, colours, vertices);
    Queue(flags, texture, vertices);
}

// These vertices skip Corners and are queued as they are, so the caller supplies clip-space
// positions in the same corner order.
void DrawBatch::AddPlacedQuad(qrTextureRef texture, const DrawBatchVertex (&vertices)[4], int32_t flags)
{
    Queue(flags, texture, vertices);
}

// Maps fractions of the surface to clip space and flips y: (0, 0) becomes (-1, 1) and (0.5, 0.25)
// becomes (0, 0.5). The order is top-left, top-right, bottom-left, bottom-right, which both the
// colours and FillQuadIndices rely on.
void DrawBatch::Corners(float x0, float y0, float x1, float y1, float z, float u0, float v0, float u1,
                        float v1, const uint32_t (&colours)[4], DrawBatchVertex (&out)[4])
{
    const float X0 = 2.0f * x0 - 1.0f, X1 = 2.0f * x1 - 1.0f;
    const float Y0 = 1.0f - 2.0f * y0, Y1 = 1.0f - 2.0f * y1;
    out[0] = {X0, Y0, z, colours[0], u0, v0};
    out[1] = {X1, Y0, z, colours[1], u1, v0};
    out[2] = {X0, Y1, z, colours[2], u0, v1};
    out[3] = {X1, Y1, z, colours[3], u1, v1};
}

void DrawBatch::Queue(int32_t flags, qrTextureRef& texture, const DrawBatchVertex (&vertices)[4])
{
    const uint8_t pointFilter = (flags & kDrawBatchPointFilter) != 0 ? 1 : 0;
    const uint8_t blend = (flags & kDrawBatchNoBlend) != 0 ? 0 : 1;
    const uint8_t wrap = (flags & kDrawBatchWrap) != 0 ? 1 : 0;
    const bool ownShader = (flags & kDrawBatchOwnShader) != 0;
    // One draw has one texture and one set of states, so a difference ends the current batch. A
    // quad with its own shader also must not share a draw with quads queued before it.
    if (ownShader || texture.get() != m_texture.get() || pointFilter != m_pointFilter || blend != m_blend ||
        wrap != m_wrap)
    {
        // Mends a quad of its own drawn with the default shader: flushing what was queued makes the batch's
        // shader current and then the default one, so the caller's shader is put back for it.
        qrDrawShader* callers = qRender::GetDrawShader();
        // Read before Flush, which sets the count to 0. If nothing was queued, Flush returns
        // before it touches the shader and there is nothing to put back.
        const bool queued = m_quadCount > 0;
        Flush(false);
        if (ownShader && queued && callers != qRender::GetDrawShader()) qRender::SetDrawShader(callers);
    }
    m_pointFilter = pointFilter;
    m_blend = blend;
    m_wrap = wrap;
    // The batch holds its own reference, which keeps the texture alive until Flush even if the
    // caller drops the last other one.
    m_texture = texture;
    // There is always room here: a batch that reaches kMaxQuads is flushed below, before another
    // quad can arrive.
    std::copy(std::begin(vertices), std::end(vertices), m_vertices + 4 * m_quadCount);
    ++m_quadCount;

    if (ownShader || (flags & kDrawBatchFlush) != 0) Flush(ownShader);
    else if (m_quadCount >= kMaxQuads) Flush((flags & kDrawBatchFullKeepsShader) != 0);
    texture.Release();
}

void DrawBatch::Flush(bool keepCurrentShader)
{
    // An empty batch returns before the shader, streams or texture are touched.
    if (m_quadCount == 0) return;
    qrVertexDesc& desc = DrawBatchVertexDesc();
    DrawBatchShader shader;
    // Select reads these settings, so they are filled in before the shader is made current.
    shader.m_pointFilter = m_pointFilter;
    shader.m_blend = m_blend;
    shader.m_wrap = m_wrap;
    if (!keepCurrentShader) qRender::SetDrawShader(&shader);

    const auto count = static_cast<uint32_t>(m_quadCount);
    qRender::SetVertexDesc(&desc);
    // A quad takes 4 x 24 = 96 bytes of vertices and 6 x 2 = 12 bytes of indices; 3 quads make 288
    // and 36 bytes, and 18 indices.
    qRender::SetVertexStream({0, m_vertices, 24, 96 * count, nullptr});
    qRender::SetIndexStream({m_indices, 2, 12 * count, nullptr});
    qRender::SetTexture(0, m_texture);
    qRender::DrawIndexed(kqrPrimTriangleList, 0, static_cast<int32_t>(6 * count));
    // Unbinds the texture so that it does not stay on stage 0 for later draws.
    qRender::SetTexture(0, nullptr);

    m_quadCount = 0;
    m_texture.Release();
    // The stack shader's destructor selects the default shader again when it is current.
}

DrawBatch& DrawBatch_Global()
{
    static DrawBatch batch;
    return batch;
}

void qRender_BuildQuadBatch()
{
    // Constructs the function-local static at its place in the start-up order instead of at the
    // first quad.
    DrawBatch_Global();
}

namespace
{
// The rectangle's corners, its top-left at (x, y) or its centre there when the flags say so.
template <class Quad> void Place(Quad& quad, int32_t flags, float x, float y, float w, float h)
{
    quad.flags = flags;
    // With the flag, x = 200 and w = 50 give a quad from 175 to 225; without it, from 200 to 250.
    if ((flags & kDrawBatchCentred) != 0)
    {
        x -= w * 0.5f;
        y -= h * 0.5f;
    }
    quad.x0 = x;
    quad.y0 = y;
    quad.x1 = x + w;
    quad.y1 = y + h;
}
} // namespace

void DrawBatchRect(int32_t flags, float x, float y, float w, float h, uint32_t colour)
{
    DrawBatchQuad quad;
    Place(quad, flags, x, y, w, h);
    quad.colour = colour;
    DrawBatch_Global().AddQuad(quad);
}

void DrawBatchRectGradient(int32_t flags, float x, float y, float w, float h, uint32_t c0, uint32_t c1,
                           uint32_t c2, uint32_t c3)
{
    DrawBatchQuadGradient quad;
    Place(quad, flags, x, y, w, h);
    // For a positive width and height, c0 to c3 colour the top-left, top-right, bottom-left and
    // bottom-right corners.
    quad.colours[0] = c0;
    quad.colours[1] = c1;
    quad.colours[2] = c2;
    quad.colours[3] = c3;
    DrawBatch_Global().AddQuadGradient(quad);
}

void DrawBatchFlush()
{
    DrawBatch_Global().Flush(false);
}

namespace qRender
{

void FlushQuadBatch()
{
    DrawBatchFlush();
}

} // namespace qRender
} // namespace Quarry_lib
