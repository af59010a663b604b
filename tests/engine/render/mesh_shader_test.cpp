// The generated mesh programs (their text, registers and caches) and the mesh draw shader's states and
// constants against the recording device.
#include "engine/render/qr_mesh_shader.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/pc/qr_module.h"
#include "render_fixture.h"

#include <string>

using namespace Quarry_lib;

namespace
{

int Occurrences(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

bool Declares(const std::string& text, const std::string& name, int reg)
{
    const size_t at = text.find(name + ":");
    if (at == std::string::npos) return false;
    const std::string expected = "register(c" + std::to_string(reg) + ");";
    return text.compare(text.find("register(", at), expected.size(), expected) == 0;
}

TEST(MeshShaderText, RegistersFollowTheLights)
{
    int32_t bones = -1;
    // Unlit: ambient + material diffuse, clamped; the palette right at the first light register.
    const std::string unlit =
        MeshDrawShader::VertexShaderText(0, 0, 0, false, false, false, false, false, 0, 0, &bones);
    EXPECT_EQ(bones, 26);
    EXPECT_NE(unlit.find("  Out.vDiffuse += mat_diffuse_col;\n  Out.vDiffuse  = min( 1, Out.vDiffuse  );\n"),
              std::string::npos);
    EXPECT_NE(unlit.find("float4x3 mWorld[MAX_MATRIX]:     register(c26);"), std::string::npos);
    EXPECT_EQ(unlit.find("  COLOR_PAIR ColOut;\n"), std::string::npos);

    // One point light with specular: c26..c30, palette c31.
    const std::string one = MeshDrawShader::VertexShaderText(1, 0, 0, false, false, true, false, false, 0, 0, &bones);
    EXPECT_TRUE(Declares(one, "light0_pos", 26));
    EXPECT_TRUE(Declares(one, "light0_specular", 29));
    EXPECT_TRUE(Declares(one, "light0_attenrange", 30));
    EXPECT_EQ(bones, 31);
    EXPECT_NE(one.find("ColOut = DoPointLight( mat_power.x, light0_pos,"), std::string::npos);
    EXPECT_NE(one.find("  Out.vSpecular *= mat_specular_col;\n"), std::string::npos);

    // Two point lights and a directional one without specular: the directional is light 2 at c34..c36.
    const std::string three =
        MeshDrawShader::VertexShaderText(2, 1, 0, false, false, false, false, false, 0, 0, &bones);
    EXPECT_TRUE(Declares(three, "light1_attenrange", 33));
    EXPECT_TRUE(Declares(three, "light2_dir", 34));
    EXPECT_TRUE(Declares(three, "light2_diffuse", 36));
    EXPECT_EQ(bones, 37);
    EXPECT_EQ(Occurrences(three, "DoPointLightNoSpec( mat_power.x"), 2);
    EXPECT_EQ(Occurrences(three, "  ColOut = DoDirLightNoSpec("), 1);

    // Per-pixel with SH: the SH term twice and the diffuse halved.
    const std::string perPixel =
        MeshDrawShader::VertexShaderText(0, 0, 0, true, false, true, false, true, 4, 2, &bones);
    EXPECT_EQ(Occurrences(perPixel, "  Out.vDiffuse += float4( SphericalHarmonicsEvaluate( N, c_shc ), 1 );\n"),
              2);
    EXPECT_NE(perPixel.find("  Out.vDiffuse *= 0.5f;\n  return Out;\n}\n"), std::string::npos);
    EXPECT_NE(perPixel.find("  Out.vFog = 1.f/exp(d * fogparam.w);\n"), std::string::npos);
    EXPECT_NE(perPixel.find("mul( v.vPosition, mWorld[index] )"), std::string::npos);

    // More than 101 lights: the ones numbered above 100 are left out.
    const std::string many =
        MeshDrawShader::VertexShaderText(120, 0, 0, false, false, false, false, false, 0, 0, &bones);
    EXPECT_NE(many.find("light100_pos"), std::string::npos);
    EXPECT_EQ(many.find("light101_pos"), std::string::npos);
    EXPECT_EQ(bones, 26 + 101 * 4);

    // A pixel program without lights: texture x (colour + material diffuse), no clamp.
    const std::string pixel = MeshDrawShader::PixelShaderText(0, 0, 0, false);
    EXPECT_NE(pixel.find("  diffuse  += mat_diffuse_col;\n  return textureColour * diffuse;\n}\n"),
              std::string::npos);
    EXPECT_EQ(pixel.find("min( 1, diffuse"), std::string::npos);
    const std::string litPixel = MeshDrawShader::PixelShaderText(0, 0, 1, true);
    EXPECT_TRUE(Declares(litPixel, "light0_pos", 3));
    EXPECT_TRUE(Declares(litPixel, "light0_spot", 9));
    EXPECT_NE(litPixel.find("  return (textureColour * diffuse) + specular;\n"), std::string::npos);
}

TEST(MeshShaderText, EachCombinationIsGeneratedAndLoggedOnce)
{
    render_test::LogCapture log;
    const int32_t before = MeshDrawShader::VertexCacheCount();
    int32_t first = 0, bones = 0;
    qrHLSLVertexShaderInline* a =
        MeshDrawShader::FindVertexShaderHLSL(0, 0, 2, false, false, true, false, false, 4, 3, &first, &bones);
    qrHLSLVertexShaderInline* b =
        MeshDrawShader::FindVertexShaderHLSL(0, 0, 2, false, false, true, false, false, 4, 3, nullptr, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, 26);
    EXPECT_EQ(bones, 26 + 2 * 7);
    EXPECT_EQ(log.Count("Generating shader (vs_2_0) with 0 point lights, 0 dir lights, 2 spot lights, SH0, "
                        "Specular1, VertexCols0, boneCount 4\n"),
              1);
    qrHLSLVertexShaderInline* shadowed =
        MeshDrawShader::FindVertexShaderHLSL(0, 0, 2, false, true, true, false, false, 4, 3, nullptr, nullptr);
    EXPECT_NE(shadowed, a);
    EXPECT_EQ(MeshDrawShader::VertexCacheCount(), before + 2);
    EXPECT_EQ(a->m_profile, "vs_2_0");
    EXPECT_EQ(a->m_entryPoint, "main");

    qrHLSLPixelShaderInline* p = MeshDrawShader::FindPixelShaderHLSL(3, 0, 2, false, &first);
    EXPECT_EQ(MeshDrawShader::FindPixelShaderHLSL(3, 0, 2, false, nullptr), p);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(log.Count("Generating pixel shader (ps_2_0) with 3 point lights, 0 dir lights, 2 spot lights, "
                        "Specular0\n"),
              1);
}

class MeshDrawShaderTest : public render_test::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ViewSurface(16, 16);
        qrStateBlock reset(true);
        reset.Apply();
        calls->Clear();
    }

    const float* VertexConstant(uint32_t reg)
    {
        qRender::FlushShaderConstants();
        return Device()->VertexConstant(reg);
    }

    bool PixelShaderIs(int32_t fixed) const
    {
        return qrModule().pixelShader == MeshDrawShader::FixedPixelShader(fixed)->m_shader.get() &&
               qrModule().pixelShader != nullptr;
    }
};

TEST_F(MeshDrawShaderTest, AlphaPassesAndCulling)
{
    {
        MeshDrawShader shader;
        shader.m_alphaBlend = 1;
        shader.m_translucentPass = 1;
        qRender::SetDrawShader(&shader);
        EXPECT_EQ(qRender::GetCachedRenderState(15), 1u);
        EXPECT_EQ(qRender::GetCachedRenderState(24), 255u);
        EXPECT_EQ(qRender::GetCachedRenderState(25), 2u); // LESS
        EXPECT_EQ(qRender::GetCachedRenderState(22), 1u); // cull none
    }
    calls->Clear();
    {
        MeshDrawShader shader;
        shader.m_alphaBlend = 0;
        shader.m_translucentPass = 1;
        shader.m_opaquePass = 1;
        shader.m_cull = 7;
        qRender::SetDrawShader(&shader);
        // No alpha test whatever the pass flags say; cull mode 7 queues nothing (the forced block only returns
        // what earlier blocks changed to its default).
        EXPECT_EQ(calls->Count("SetRenderState 15 1"), 0);
        EXPECT_EQ(calls->Count("SetRenderState 24 "), 0);
        EXPECT_EQ(qRender::GetCachedRenderState(15), 0u);
        EXPECT_EQ(calls->Count("SetRenderState 22 1"), 0);
        EXPECT_EQ(calls->Count("SetRenderState 22 2"), 0);
    }
}

TEST_F(MeshDrawShaderTest, SpecularNeedsPowerAndPicksItsPrograms)
{
    render_test::LogCapture log;
    MeshDrawShader shader;
    shader.m_specular = 1;
    shader.SetMaterial({0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.0f);
    shader.AddLight(MeshDrawShader::kDirectional, {}, {0, -1, 0}, {}, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, {});
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(0));
    // Without specular the directional block is three registers: direction, ambient, diffuse.
    EXPECT_EQ(VertexConstant(26)[1], -1.0f);
    EXPECT_EQ(VertexConstant(28)[0], 1.0f);
    EXPECT_EQ(shader.m_boneRegister, 29);

    shader.SetMaterial({0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 16.0f);
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(1));
    EXPECT_EQ(shader.m_boneRegister, 30);
    EXPECT_EQ(VertexConstant(7)[0], 16.0f);
    EXPECT_FALSE(log.Has("Couldn't generate shader"));

    shader.m_shadowReceive = 1;
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(3));
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshDrawShaderTest, LightBlocksAndThePalette)
{
    MeshDrawShader shader;
    shader.m_specular = 0;
    for (int i = 0; i < 3; ++i)
        shader.AddLight(MeshDrawShader::kPoint, {float(i), 2, 3}, {}, {0.1f, 0, 0, 0}, {1, 1, 1, 1}, {},
                        {1, 0, 0, 100}, {});
    EXPECT_EQ(shader.m_lights[0].Capacity(), 3);
    qRender::SetDrawShader(&shader);
    EXPECT_EQ(shader.m_boneRegister, 38);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(VertexConstant(26 + 4 * i)[0], float(i));
        EXPECT_EQ(VertexConstant(26 + 4 * i)[3], 1.0f);
        EXPECT_EQ(VertexConstant(27 + 4 * i)[0], 0.1f);
        EXPECT_EQ(VertexConstant(29 + 4 * i)[3], 100.0f);
    }

    // The palette: one float4x3 per bone from the bone register, and never more than 40 entries.
    qmMatrix44 bones[41];
    for (int i = 0; i < 41; ++i)
    {
        qmMatrix44_Identity(bones[i]);
        bones[i](3, 0) = float(i + 1);
    }
    shader.SetBonePalette(bones, 41);
    EXPECT_EQ(shader.m_boneCount, 41);
    EXPECT_EQ(VertexConstant(38)[3], 1.0f);     // first column's last element: the x translation
    EXPECT_EQ(VertexConstant(38 + 3)[3], 2.0f); // bone 1
    EXPECT_EQ(VertexConstant(38 + 3 * 39)[3], 40.0f);
    EXPECT_EQ(VertexConstant(38 + 3 * 40)[3], 0.0f); // the 41st is not uploaded
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshDrawShaderTest, ShadowIdDrawingTakesNoLights)
{
    MeshDrawShader shader;
    shader.AddLight(MeshDrawShader::kPoint, {}, {}, {}, {1, 1, 1, 1}, {}, {1, 0, 0, 1}, {});
    shader.SetShadowId(0x030201);
    shader.m_boneCount = 2;
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(2));
    EXPECT_EQ(shader.m_boneRegister, 26);
    qRender::SelectDefaultDrawShader();
}

} // namespace
