// The draw-shader interface, the default draw shader and the indexed draw.
#include "engine/render/qr_draw_shader.h"

#include "engine/core/q_log.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/qr_static_init.h"
#include "engine/render/src/pc/qr_module.h"
#include "engine/render/src/qr_device_states.h"

namespace Quarry_lib
{
namespace
{

namespace pr = platform::render;

// Built on first use and shared by every path that falls back to the default, so they all get the
// same address.
qrDefaultDrawShader& DefaultInstance()
{
    static qrDefaultDrawShader instance;
    return instance;
}


} // namespace

void qRender_BuildStandardDrawShader()
{
    qrModule().defaultDrawShader = &DefaultInstance();
}

qrDrawShader::~qrDrawShader()
{
    qrModuleState& m = qrModule();
    // A destroyed shader must not stay current, or the module would keep a dangling pointer. The
    // default shader is left out because it would be selecting itself during its own destruction.
    if (m.currentDrawShader == this && this != m.defaultDrawShader) qRender::SelectDefaultDrawShader();
}

// Constants are flushed first so the device has their latest values for this draw. count is in
// indices: 7 of them make 2 list triangles, 3 lines or 5 strip triangles. An unknown kind returns
// false without drawing, while a missing device or a failed draw still returns true.
bool qrDrawShader::PostGeometry(qrTransformState* transforms, int32_t kind, uint32_t start, uint32_t count)
{
    qRender::FlushShaderConstants();
    uint32_t type = 0;
    uint32_t primitives = 0;
    switch (kind)
    {
    case kqrPrimTriangleList:
        type = pr::kPrimitiveTriangleList;
        primitives = count / 3;
        break;
    case kqrPrimLineList:
        type = pr::kPrimitiveLineList;
        primitives = count / 2;
        break;
    case kqrPrimTriangleStrip:
        type = pr::kPrimitiveTriangleStrip;
        // The subtraction is unsigned, so a count of 0 or 1 would otherwise wrap to a huge number
        // of primitives.
        primitives = count >= 2 ? count - 2 : 0;
        break;
    default:
        return false;
    }
    if (transforms->device == nullptr) return true;
    if (pr::Failed(transforms->device->DrawIndexedPrimitive(type, transforms->baseVertex, 0,
                                                            transforms->vertexCount,
                                                            start + transforms->startIndex, primitives)))
        qLog_PrintfTagged("DX9", "PostGeometry: DrawIndexedPrimitive failed\n");
    return true;
}

bool qrDefaultDrawShader::Select(qrTransformState*)
{
    qrStateBlock block(true);
    block.ForceAll();
    qrSetDefaultDepthBlendAndFilters(block, m_zWrite, m_zEnable);
    block.SetRenderState(kRsAlphaTestEnable, m_alphaTest);
    block.SetRenderState(kRsAlphaBlendEnable, m_alphaBlend);
    block.SetRenderState(kRsFillMode, static_cast<uint32_t>(m_fillMode));
    if (const uint32_t cull = qrCullModeOf(m_cull); cull != 0) block.SetRenderState(kRsCullMode, cull);
    // Without pixel shaders the texture stages are set up to multiply texture by diffuse colour;
    // the ps.1.1 shader below computes the same product.
    if (qRender::GetPixelShaderVersion() < 0x100)
    {
        qrSetStageTextureTimesDiffuse(block);
    }
    else
    {
        static qrPixelShaderInline pixelShader("ps.1.1\n\ntex t0\nmul r0, t0, v0\n");
        pixelShader.Select();
    }
    block.Apply();
    static qrVertexShaderInline vertexShader(
        "vs.1.1\n\n; c0-c3 - wvp\n\ndcl_position v0\ndcl_normal v1\ndcl_color v2\ndcl_texcoord v3\n\n"
        "m4x4 oPos, v0, c0   ; transform vertices by view/projection matrix\n"
        "mov oD0, v2         ; load color from register 2 to diffuse color\nmov oT0, v3\n");
    vertexShader.Select();
    return true;
}

// The shader's m4x4 takes the dot product of the position with each of c0 to c3, so each register
// must hold one column of the matrix. Transposing lays the columns out as rows for the upload.
bool qrDefaultDrawShader::SetConstants(qrTransformState* transforms)
{
    qmMatrix44 transposed;
    qmMatrix44_Transposed(transforms->worldViewProjection, transposed);
    qRender::SetVertexShaderConstants(0, transposed.m, 4);
    return true;
}

namespace qRender
{

qrDrawShader* DefaultDrawShaderInstance()
{
    return &DefaultInstance();
}

void SetDrawShader(qrDrawShader* shader)
{
    qrModuleState& m = qrModule();
    // Stored before Select runs, so code called from there already finds the new shader current.
    // Null leaves no shader selected, and DrawIndexed then draws nothing.
    m.currentDrawShader = shader;
    if (shader == nullptr) return;
    shader->Select(&m.transform);
    // When UpdateTransforms returns false, the new shader's constants are set here directly.
    if (!UpdateTransforms()) shader->SetConstants(&m.transform);
}

void SelectDefaultDrawShader()
{
    qrModuleState& m = qrModule();
    if (m.defaultDrawShader == nullptr) m.defaultDrawShader = &DefaultInstance();
    SetDrawShader(m.defaultDrawShader);
}

qrDrawShader* GetDrawShader()
{
    return qrModule().currentDrawShader;
}

qrDrawShader* GetDefaultDrawShader()
{
    qrModuleState& m = qrModule();
    if (m.defaultDrawShader == nullptr) m.defaultDrawShader = &DefaultInstance();
    return m.defaultDrawShader;
}

// Returns 0 when there is no shader or device or the range is refused, otherwise the result of
// EndScene. What PostGeometry returns is not passed on.
int32_t DrawIndexed(int32_t kind, int32_t start, int32_t count)
{
    qrModuleState& m = qrModule();
    if (m.currentDrawShader == nullptr || count <= 0 || start < 0 || !m.device) return 0;
    // This comes before PostGeometry, which uploads the constants, so that constants changed here
    // still count for this draw.
    UpdateTransforms();
    m.device->BeginScene();
    m.currentDrawShader->PostGeometry(&m.transform, kind, static_cast<uint32_t>(start),
                                      static_cast<uint32_t>(count));
    return m.device->EndScene();
}

} // namespace qRender
} // namespace Quarry_lib
