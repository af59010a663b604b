// The mesh draw shader: device states, the generated programs of the current inputs and their light
// constants when made current; material, shadow-ID and bone-palette constants on request.
#include "engine/core/q_assert.h"
#include "engine/core/q_log.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_mesh_shader.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/qr_device_states.h"

namespace Quarry_lib
{
namespace
{

struct FixedPrograms
{
    qrPixelShaderInline texture{"ps.1.1\ntex t0\nmul r0, t0, v0\n"};
    qrPixelShaderInline textureSpecular{"ps.1.1\ntex t0\nmul r0, t0, v0\nadd r0, r0, v1\n"};
    qrPixelShaderInline shadowId{"ps.1.1\nmov r0, c2\n"};
    // Compares the ID in c2 with the one sampled in t3 and picks the half-bright colour where they
    // differ. The difference is scaled by 32, squared and multiplied by 4: 3/255 in one channel
    // becomes 0.376, then 0.142, then 0.567, which is above the 0.5 that cnd tests.
    qrPixelShaderInline shadowReceive{
        "ps.1.1\n\ndef c0, 0, 0, 0, 1\ndef c1, 0.5, 0.5, 0.5, 1\ntex t0\ntex t3\n"
        "mul r1, t0, v0\nmul t0, r1, c1\nsub_x4 r0, c2, t3\nadd_x4 r0, r0, r0\n"
        "dp3_x4_sat r0, r0, r0\ncnd r0, r0.a, t0, r1 \n"};
};

// Creating the set only stores source text. Each program is assembled when it is first selected on
// a device.
FixedPrograms& Fixed()
{
    static FixedPrograms programs;
    return programs;
}

// The registers a light block takes, by kind, with and without specular.
int32_t BlockSize(int32_t kind, bool specular)
{
    // These counts must equal the number of send calls that UploadLights makes for the same kind.
    static const int32_t sizes[3][2] = {{4, 5}, {3, 4}, {6, 7}};
    return sizes[kind][specular ? 1 : 0];
}

} // namespace

// The programs are shared by all mesh draw shaders and must not be freed by the caller. An index
// outside 0 to 3 gives null.
qrPixelShaderInline* MeshDrawShader::FixedPixelShader(int32_t which)
{
    FixedPrograms& fixed = Fixed();
    qrPixelShaderInline* programs[4] = {&fixed.texture, &fixed.textureSpecular, &fixed.shadowId,
                                        &fixed.shadowReceive};
    return which >= 0 && which < 4 ? programs[which] : nullptr;
}

MeshDrawShader::~MeshDrawShader()
{
    for (qArray<lightInfo, 17>& list : m_lights)
        list.Release();
}

// Only stores the light; Select uploads the constants. The number of lights per kind also decides
// which program Select asks for, so lights have to be added before it. An unknown kind is ignored.
void MeshDrawShader::AddLight(int32_t kind, const qmVector3& position, const qmVector3& direction,
                              const qmVector4& ambient, const qmVector4& diffuse, const qmVector4& specular,
                              const qmVector4& attenuation, const qmVector3& spot)
{
    if (kind < 0 || kind > 2) return;
    lightInfo light;
    // The fourth component only fills the register, as constants are sent in groups of four
    // floats.
    light.position = {position.x, position.y, position.z, 1.0f};
    light.direction = {direction.x, direction.y, direction.z, 1.0f};
    light.ambient = ambient;
    light.diffuse = diffuse;
    light.specular = specular;
    light.attenuation = attenuation;
    light.spot = {spot.x, spot.y, spot.z, 1.0f};
    m_lights[kind].CheckReserveGrow(m_lights[kind].Count() + 1);
    m_lights[kind].Add(light);
}

void MeshDrawShader::SetMaterial(const qmVector4& ambient, const qmVector4& diffuse,
                                 const qmVector4& specular, float power)
{
    const qmVector4 powerRow{power, 0, 0, 0};
    // Registers 4 to 7 follow the four rows of the combined matrix that SetConstants puts in 0 to
    // 3.
    qRender::SetVertexShaderConstants(4, &ambient.x, 1);
    qRender::SetVertexShaderConstants(5, &diffuse.x, 1);
    qRender::SetVertexShaderConstants(6, &specular.x, 1);
    qRender::SetVertexShaderConstants(7, &powerRow.x, 1);
    // The pixel program takes power in 0 and diffuse in 2, because SetConstants writes the eye
    // position to 1.
    if (m_perPixel != 0)
    {
        qRender::SetPixelShaderConstants(2, &diffuse.x, 1);
        qRender::SetPixelShaderConstants(0, &powerRow.x, 1);
    }
    m_power = power;
}

// Switches the shader to shadow creation, which the next Select acts on, and sends the ID as a
// colour. The low 24 bits are spread over three channels: 0x030201 becomes 1/255, 2/255 and 3/255.
// Higher bits are dropped.
void MeshDrawShader::SetShadowId(uint32_t id)
{
    m_shadowCreate = 1;
    const qmVector4 colour{static_cast<float>(id & 0xFF) / 255.0f,
                           static_cast<float>((id >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((id >> 16) & 0xFF) / 255.0f, 1.0f};
    qRender::SetPixelShaderConstants(2, &colour.x, 1);
}

void MeshDrawShader::SetBonePalette(const qmMatrix44* matrices, int32_t count)
{
    m_boneCount = count;
    for (int32_t i = 0; i < count; ++i)
    {
        qmMatrix44 transposed;
        qmMatrix44_Transposed(matrices[i], transposed);
        // The transpose moves the translation into the fourth column, so three rows carry the
        // whole bone and the constant last row is left out. With a first register of 40, bone 2
        // starts at 46.
        qRender::SetVertexShaderConstants(m_boneRegister + 3 * i, transposed.m, 3);
    }
}

// Sends the lights in the order point, directional, spot, the same order in which the counts are
// passed to the shader generator. Without specular, one point and one directional light from
// register 20 take 20 to 23 and 24 to 26.
void MeshDrawShader::UploadLights(int32_t first, bool pixel) const
{
    const bool s = Specular();
    int32_t r = first;
    auto send = [&](const qmVector4& v)
    {
        if (pixel)
            qRender::SetPixelShaderConstants(r, &v.x, 1);
        else
            qRender::SetVertexShaderConstants(r, &v.x, 1);
        ++r;
    };
    for (int32_t kind = 0; kind < 3; ++kind)
        for (int32_t i = 0; i < m_lights[kind].Count(); ++i)
        {
            const lightInfo& l = m_lights[kind][i];
            const int32_t start = r;
            if (kind == kPoint)
            {
                send(l.position);
                send(l.ambient);
                send(l.diffuse);
                if (s) send(l.specular);
                send(l.attenuation);
            }
            else if (kind == kDirectional)
            {
                send(l.direction);
                send(l.ambient);
                send(l.diffuse);
                if (s) send(l.specular);
            }
            else
            {
                send(l.position);
                send(l.direction);
                send(l.ambient);
                send(l.diffuse);
                if (s) send(l.specular);
                send(l.attenuation);
                send(l.spot);
            }
            r = start + BlockSize(kind, s);
        }
}

// Gathers the device states in a block, picks the programs for the current settings, then applies
// and selects them. It returns false if a needed program is missing, but the states have been
// applied by then.
bool MeshDrawShader::Select(qrTransformState*)
{
    FixedPrograms& fixed = Fixed();
    const bool s = Specular();
    qrStateBlock block(true);
    block.ForceAll();
    qrSetDefaultDepthBlendAndFilters(block, m_zWrite, m_zEnable);
    block.SetSamplerState(0, kSsAddressU, static_cast<uint32_t>(m_addressU));
    block.SetSamplerState(0, kSsAddressV, static_cast<uint32_t>(m_addressV));
    block.SetSamplerState(0, kSsAddressW, static_cast<uint32_t>(m_addressW));
    auto alphaTest = [&](uint32_t reference, uint32_t function)
    {
        block.SetRenderState(kRsAlphaTestEnable, 1);
        block.SetRenderState(kRsAlphaRef, reference);
        block.SetRenderState(kRsAlphaFunc, function);
    };
    if (m_alphaBlend != 0 && m_alphaTest192 != 0) alphaTest(192, kCmpGreaterEqual);
    if (m_alphaBlend != 0)
    {
        // The pass test sets the same three states as the 192 test and so replaces it. The two
        // passes split the pixels without overlap: the opaque one keeps alpha 255, the translucent
        // one 0 to 254.
        if (m_translucentPass != 0)
            alphaTest(255, kCmpLess);
        else if (m_opaquePass != 0)
            alphaTest(255, kCmpGreaterEqual);
    }
    if (m_fogMode != 0)
    {
        block.SetRenderState(kRsFogEnable, 1);
        block.SetRenderState(kRsFogColour, m_fogColour);
    }
    block.SetRenderState(kRsAlphaBlendEnable, m_alphaBlend);
    // Zero means there is no mode to set, and the cull state is then left out of the block.
    if (const uint32_t cull = qrCullModeOf(m_cull); cull != 0) block.SetRenderState(kRsCullMode, cull);
    block.SetRenderState(kRsFillMode, static_cast<uint32_t>(m_fillMode));

    // Any palette asks for the same value, so the number of bones does not lead to a different
    // program.
    const int32_t bones = m_boneCount != 0 ? 4 : 0;
    const bool colours = m_vertexColours != 0;
    int32_t firstLight = 0;
    qrHLSLVertexShaderInline* vertex = nullptr;
    qrHLSLPixelShaderInline* pixel = nullptr;
    if (m_shadowCreate != 0)
    {
        // Shadow creation comes before every other case and leaves out lights and fog, since only
        // the ID colour is drawn.
        vertex = FindVertexShaderHLSL(0, 0, 0, false, false, false, colours, m_perPixel != 0, bones, 0,
                                      nullptr, &m_boneRegister);
    }
    else if (m_lighting == 0 && m_shEnabled == 0)
    {
        vertex = FindVertexShaderHLSL(0, 0, 0, false, m_shadowReceive != 0, false, colours, m_perPixel != 0,
                                      bones, m_fogMode, nullptr, &m_boneRegister);
    }
    else if (m_perPixel != 0)
    {
        // The vertex program gets no light counts here, as the lights are computed per pixel. The
        // first light register therefore comes from the pixel program, and the upload goes to the
        // pixel constants.
        vertex = FindVertexShaderHLSL(0, 0, 0, m_shEnabled != 0, m_shadowReceive != 0, s, colours, true,
                                      bones, m_fogMode, nullptr, &m_boneRegister);
        const bool lit = m_lighting != 0;
        pixel =
            FindPixelShaderHLSL(lit ? m_lights[kPoint].Count() : 0, lit ? m_lights[kDirectional].Count() : 0,
                                lit ? m_lights[kSpot].Count() : 0, lit && s, &firstLight);
        UploadLights(firstLight, true);
    }
    else
    {
        // Here the vertex program does the lighting, so it reports the first light register and
        // the constants go to the vertex side.
        vertex = FindVertexShaderHLSL(m_lights[kPoint].Count(), m_lights[kDirectional].Count(),
                                      m_lights[kSpot].Count(), m_shEnabled != 0, m_shadowReceive != 0, s,
                                      colours, false, bones, m_fogMode, &firstLight, &m_boneRegister);
        UploadLights(firstLight, false);
    }

    // Below 1.0 there are no pixel programs, and the fixed texture stages have to do the blending.
    if (qRender::GetPixelShaderVersion() < 0x100)
    {
        if (m_shadowCreate != 0)
            qAssertFailed("MeshDrawShader::Select", __FILE__, __LINE__,
                          "!\"ShadowCreate not supported in qSceneMesh with no Pixel Shader support\"");
        else
        {
            qrSetStageTextureTimesDiffuse(block);
            block.SetRenderState(kRsSpecularEnable, s ? 1 : 0);
            if (m_shadowReceive != 0)
                qAssertFailed("MeshDrawShader::Select", __FILE__, __LINE__,
                              "!\"ShadowRender not supported in qSceneMesh with no Pixel Shader support\"");
        }
    }
    else if (m_perPixel == 0)
    {
        if (m_shadowCreate != 0)
        {
            fixed.shadowId.Select();
        }
        else
        {
            if (s)
                fixed.textureSpecular.Select();
            else
                fixed.texture.Select();
            // Selected last, so it replaces the texture program chosen just above.
            if (m_shadowReceive != 0) fixed.shadowReceive.Select();
        }
    }
    block.Apply();

    if (vertex == nullptr)
    {
        qLog_Printf("Couldn't generate shader\n");
        return false;
    }
    vertex->Select();
    if (m_perPixel != 0)
    {
        if (pixel == nullptr)
        {
            qLog_Printf("Couldn't generate pixel shader\n");
            return false;
        }
        pixel->Select();
    }
    return true;
}

// Sends the constants that depend on the transforms. Matrices are transposed because the engine
// keeps translation in the last row, while each register is to hold one column.
bool MeshDrawShader::SetConstants(qrTransformState* transforms)
{
    qmMatrix44 transposed;
    qmMatrix44_Transposed(transforms->worldViewProjection, transposed);
    qRender::SetVertexShaderConstants(0, transposed.m, 4);
    qmMatrix44_Transposed(transforms->world, transposed);
    qRender::SetVertexShaderConstants(kqrMeshWorldRegister, transposed.m, 4);
    const qmMatrix44& v = transforms->view;
    const float t[3] = {v(3, 0), v(3, 1), v(3, 2)};
    qmVector4 eye{};
    float* out[3] = {&eye.x, &eye.y, &eye.z};
    // Recovers the eye position by undoing the view matrix: the translation is negated and
    // multiplied by the transposed rotation. This holds only for a view without scaling. With no
    // rotation and a translation of (0, 0, 10), the eye is at (0, 0, -10).
    for (int row = 0; row < 3; ++row)
        *out[row] = -(t[0] * v(row, 0) + t[1] * v(row, 1) + t[2] * v(row, 2));
    qRender::SetVertexShaderConstants(8, &eye.x, 1);
    if (m_perPixel != 0) qRender::SetPixelShaderConstants(1, &eye.x, 1);
    if (m_shadowReceive != 0)
    {
        qmMatrix44_Transposed(m_shadowMatrix, transposed);
        qRender::SetVertexShaderConstants(kqrMeshShadowRegister, transposed.m, 4);
    }
    return true;
}

} // namespace Quarry_lib
