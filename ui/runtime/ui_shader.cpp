/*
 * Draws UI quads by turning a packed state word, an element matrix and a colour into render
 * states, shaders and vertex constants, and runs a full-screen black fade on top of that. A caller
 * fills one of the shared shader objects, and Select and SetConstants then read those fields:
 * Select sets up the device, SetConstants uploads the matrices and colour. A vertex passes through
 * the element matrix first and the screen projection second. The fade follows the same path
 * through the shared sprite shader, then copies that into the current shader before queueing its
 * sprite.
 */
#include "ui/runtime/ui_shader.h"

#include "engine/render/q_render.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/qr_device_states.h"
#include "ui/runtime/ui_system.h"

#include <cmath>

using namespace Quarry_lib;

namespace
{

constexpr uint32_t kBlendInvalid = 0;
constexpr uint32_t kBlendLast = 13;
constexpr uint32_t kAddressMirror = 2;
constexpr uint32_t kCmpAlways = 8;

// The rectangle batch (the renderer's 2D quad batch) hands its positions over already mapped as 0..1 units
// are: X = 2x - 1, Y = 1 - 2y. The element matrix constant undoes that mapping first, so a sprite's quads
// reach the matrix in the virtual pixels they were built in.
const qmMatrix44& BatchToPixels()
{
    static const qmMatrix44 m = []
    {
        // Inverts the batch mapping for row vectors, with the offsets in row 3: x = 0.5X + 0.5 and
        // y = 0.5 - 0.5Y. For example X = -1, Y = 1 gives back 0, 0.
        qmMatrix44 out;
        out(0, 0) = 0.5f;
        out(1, 1) = -0.5f;
        out(2, 2) = 1.0f;
        out(3, 0) = 0.5f;
        out(3, 1) = 0.5f;
        out(3, 3) = 1.0f;
        return out;
    }();
    return m;
}

} // namespace

// Each object is made with new and bound to a reference, so no destructor runs for it at program
// exit.
cUI_Shader& g_UIShaderCurrent = *new cUI_Shader(1.0f, 1.0f);
cUI_Shader& g_UIShaderImage = *new cUI_Shader(1.0f, 1.0f);
cUI_Shader& g_UIShaderSprite = *new cUI_Shader(640.0f, 512.0f);
cUI_Shader& g_UIShaderElement = *new cUI_Shader(640.0f, 512.0f);
cUI_Shader& g_UIShaderShadow = *new cUI_Shader(640.0f, 512.0f);

// The current shader keeps its own screen size unless all is set; a later Assign overwrites that
// size with the source shader's.
void SetUIShaderScreens(float width, float height, bool all)
{
    for (cUI_Shader* shader : {&g_UIShaderSprite, &g_UIShaderElement, &g_UIShaderShadow, &g_UIShaderImage})
        shader->SetScreen(width, height);
    if (all) g_UIShaderCurrent.SetScreen(width, height);
}

cUI_Shader::cUI_Shader()
{
    Reset();
}

cUI_Shader::cUI_Shader(float width, float height)
{
    Reset();
    SetScreen(width, height);
}

void cUI_Shader::Reset()
{
    SetDefaultState();
    placed = false;
    colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
    qmMatrix44_Identity(matrix);
    // Reset also drops the screen size to 1 by 1, so the sized constructor must call SetScreen
    // after it, not before.
    SetScreen(1.0f, 1.0f);
}

// Maps 0..width to -1..1 and 0..height to 1..-1, so y runs downwards. With 640 by 512, the point
// 320, 256 lands on 0, 0. Both sizes are divisors and must not be zero.
void cUI_Shader::SetScreen(float width, float height)
{
    screenWidth = width;
    screenHeight = height;
    projection = qmMatrix44{};
    projection(0, 0) = 2.0f / width;
    projection(1, 1) = -2.0f / height;
    projection(2, 2) = 1.0f;
    projection(3, 0) = -1.0f;
    projection(3, 1) = 1.0f;
    projection(3, 3) = 1.0f;
}

// Unpacks alpha from the top byte but stores it last, as the shader constant is in red, green,
// blue, alpha order. 0x80FF0000 becomes 1, 0, 0, 0.502 and returns 128.
uint8_t cUI_Shader::SetColour(uint32_t argb)
{
    colour[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    colour[3] = static_cast<float>(argb >> 24) / 255.0f;
    return static_cast<uint8_t>(argb >> 24);
}

void cUI_Shader::SetFromSprite(uint32_t stateWord, const qmMatrix44& spriteMatrix)
{
    state = stateWord;
    matrix = spriteMatrix;
}

// Copies field by field, so a field added to the class must be added here too, or the current
// shader will keep its old value.
void cUI_Shader::Assign(const cUI_Shader& other)
{
    if (&other == this) return;
    m_fillMode = other.m_fillMode;
    m_cull = other.m_cull;
    m_alphaTest = other.m_alphaTest;
    m_alphaBlend = other.m_alphaBlend;
    m_zEnable = other.m_zEnable;
    m_zWrite = other.m_zWrite;
    state = other.state;
    matrix = other.matrix;
    projection = other.projection;
    for (int i = 0; i < 4; ++i)
        colour[i] = other.colour[i];
    screenWidth = other.screenWidth;
    screenHeight = other.screenHeight;
    placed = other.placed;
}

// A blend value outside 1 to 13 falls back to source alpha here and to inverse source alpha in
// DestBlend, so a word with both bytes zero still gives ordinary transparency.
uint32_t cUI_Shader::SourceBlend(uint32_t stateWord)
{
    const uint32_t value = stateWord & kSourceBlendMask;
    return value == kBlendInvalid || value > kBlendLast ? uint32_t{kBlendSrcAlpha} : value;
}

uint32_t cUI_Shader::DestBlend(uint32_t stateWord)
{
    const uint32_t value = (stateWord >> kDestBlendShift) & 0xFFu;
    return value == kBlendInvalid || value > kBlendLast ? uint32_t{kBlendInvSrcAlpha} : value;
}

uint32_t cUI_Shader::Address(uint32_t stateWord)
{
    switch ((stateWord & kAddressMask) >> kAddressShift)
    {
    case 0:
        return kAddressWrap;
    case 2:
        return kAddressMirror;
    default:
        return kAddressClamp;
    }
}

uint32_t cUI_Shader::Filter(uint32_t stateWord)
{
    return ((stateWord & kFilterMask) >> kFilterShift) == 1 ? kFilterLinear : kFilterPoint;
}

bool cUI_Shader::Select(qrTransformState*)
{
    qrStateBlock block(true);
    block.ForceAll();
    block.SetRenderState(kRsCullMode, kCullNone);
    // The state word gives no reference value, so the alpha test lets every pixel through.
    block.SetRenderState(kRsAlphaTestEnable, (state & kAlphaTest) != 0 ? 1 : 0);
    block.SetRenderState(kRsAlphaFunc, kCmpAlways);
    block.SetRenderState(kRsAlphaBlendEnable, (state & kAlphaBlend) != 0 ? 1 : 0);
    block.SetRenderState(kRsZEnable, (state & kDepthTest) != 0 ? 1 : 0);
    block.SetRenderState(kRsZWriteEnable, (state & kDepthWrite) != 0 ? 1 : 0);
    block.SetRenderState(kRsZFunc, kCmpLessEqual);
    const uint32_t address = Address(state);
    block.SetSamplerState(0, kSsAddressU, address);
    block.SetSamplerState(0, kSsAddressV, address);
    const uint32_t filter = Filter(state);
    block.SetSamplerState(0, kSsMagFilter, filter);
    block.SetSamplerState(0, kSsMinFilter, filter);
    block.SetRenderState(kRsSrcBlend, SourceBlend(state));
    block.SetRenderState(kRsDestBlend, DestBlend(state));
    const bool pixelShaders = qRender::GetPixelShaderVersion() > 0;
    // Without pixel shaders the fixed stage does the same texture times diffuse product. It is
    // written into the block, so it has to come before Apply.
    if (!pixelShaders) qrSetStageTextureTimesDiffuse(block);
    block.Apply();

    // The two vertex shaders differ only in the source of the diffuse colour: v1 from the mesh, or
    // c8 from the colour field. Being static, each is constructed once, on the first Select.
    static qrVertexShaderInline vertexColour(
        "vs.1.1\n; c0-c3 - matrix\n; c4-c7 - coordinate transform\n; c8    - colour\n\ndcl_position v0\n"
        "dcl_color v1\ndcl_texcoord v2\n\nm4x4 r0, v0, c0     ; transform vertices by matrix\n"
        "m4x4 oPos, r0, c4   ; transform vertices again\nmov oD0, v1         ; diffuse is vertex colour\n"
        "mov oT0, v2\n");
    static qrVertexShaderInline constantColour(
        "vs.1.1\n; c0-c3 - matrix\n; c4-c7 - coordinate transform\n; c8    - colour\n\ndcl_position v0\n"
        "dcl_color v1\ndcl_texcoord v2\n\nm4x4 r0, v0, c0     ; transform vertices by matrix\n"
        "m4x4 oPos, r0, c4   ; transform vertices again\nmov oD0, c8         ; diffuse is constant colour\n"
        "mov oT0, v2\n");
    ((state & kConstantColour) != 0 ? constantColour : vertexColour).Select();
    if (pixelShaders)
    {
        static qrPixelShaderInline pixelShader("ps.1.1\ntex t0\nmul r0, t0, v0\n");
        pixelShader.Select();
    }
    return true;
}

// The matrices here are for row vectors, while m4x4 takes a dot product of the vertex with each
// register. The transpose puts one matrix column in each register; without it the translation in
// row 3 would be lost from x and y.
void cUI_Shader::ElementRows(const qmMatrix44& spriteMatrix, qmMatrix44& rows)
{
    qmMatrix44 element;
    qmMatrix44_Multiply(element, BatchToPixels(), spriteMatrix);
    qmMatrix44_Transposed(element, rows);
}

bool cUI_Shader::SetConstants(qrTransformState*)
{
    qmMatrix44 transposed;
    // A placed shader skips both the batch undo and the element matrix, so its positions reach the
    // projection unchanged.
    if (placed)
        qmMatrix44_Identity(transposed);
    else
        ElementRows(matrix, transposed);
    qRender::SetVertexShaderConstants(0, transposed.m, 4);
    qmMatrix44_Transposed(projection, transposed);
    qRender::SetVertexShaderConstants(4, transposed.m, 4);
    qRender::SetVertexShaderConstants(8, colour, 1);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

void cUI_Fade::Reset()
{
    m_state = m_alpha = m_direction = m_count = 0;
    m_sprite.Reset();
}

// Begins at full black and rewinds the frame count. The sprite is left alone, so a mesh built for
// an earlier fade is used again.
void cUI_Fade::Start()
{
    m_state = 1;
    m_alpha = 255;
    m_direction = -1;
    m_count = 0;
}

int32_t cUI_Fade::Build()
{
    // The mesh is built once and its corner alpha stays as it was then. The fade still shows
    // because Draw selects the constant colour, which replaces the vertex colours.
    if (m_sprite.GetMesh() != nullptr) return 1;
    cUI_Quad quad;
    quad.width = 640.0f;
    quad.height = 512.0f;
    for (cUI_Colour& corner : quad.colours)
        corner = {static_cast<uint8_t>(m_alpha), 0, 0, 0};
    m_sprite.SetMesh(cUI_SpriteMesh::Create(&quad, 1));
    qmMatrix44_Identity(m_sprite.matrix);
    // Moves the quad by half of 640 by 512, to the middle of the virtual screen.
    m_sprite.matrix(3, 0) = 320.0f;
    m_sprite.matrix(3, 1) = 256.0f;
    m_sprite.matrix(3, 2) = 1.0f;
    return 1;
}

void cUI_Fade::Draw()
{
    if (m_state == 0 || !IsUIReady()) return;
    Build();
    // The count goes up once per draw, so the first kHeldFrames draws stay fully black before the
    // alpha starts to fall.
    if (m_direction < 0 && m_count >= kHeldFrames)
    {
        const float factor = g_UIRoot->clock.GetFrameFactor();
        // Takes a twentieth of the remaining alpha per unit of frame factor: at factor 1, 255 goes
        // to 242, then 229. The cast drops the fraction, so any positive factor lowers the alpha
        // by at least one and the fade does end, with 1 going to 0.
        m_alpha = static_cast<int32_t>(static_cast<float>(m_alpha) +
                                       static_cast<float>(0 - m_alpha) * (factor * 0.05f));
        if (m_alpha <= 0)
        {
            // A factor above 20 overshoots below zero. The clamp matters because the alpha is
            // shifted into the top byte below, where a negative value could come out as a visible
            // one. This last frame is still queued at alpha 0; the next Draw returns early.
            m_alpha = 0;
            m_state = 0;
        }
    }
    uint32_t state = cUI_Shader::kDefaultState;
    state |= cUI_Shader::kAlphaTest | cUI_Shader::kAlphaBlend | cUI_Shader::kConstantColour;
    g_UIShaderSprite.SetFromSprite(state, m_sprite.matrix);
    g_UIShaderSprite.SetColour(static_cast<uint32_t>(m_alpha) << 24);
    qRender::SetDrawShader(&g_UIShaderSprite);
    // Must follow SetFromSprite and SetColour, since Assign copies the values as they stand at
    // this moment.
    g_UIShaderCurrent.Assign(g_UIShaderSprite);
    m_sprite.Queue();
    ++m_count;
}
