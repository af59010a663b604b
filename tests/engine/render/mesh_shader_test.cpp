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

// Counts matches and moves on by one character after each, so overlapping ones would count too.
int Occurrences(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// Finds the declaration by its name and colon, then checks the next register( after it. The
// closing bracket is part of the comparison, so register c2 cannot pass for c26.
bool Declares(const std::string& text, const std::string& name, int reg)
{
    const size_t at = text.find(name + ":");
    if (at == std::string::npos) return false;
    const std::string expected = "register(c" + std::to_string(reg) + ");";
    return text.compare(text.find("register(", at), expected.size(), expected) == 0;
}

TEST(MeshShaderText, RegistersFollowTheLights)
{
    // Starts at a value no program can return, so a palette register that was not written would
    // show.
    int32_t bones = -1;
    // Unlit: ambient + material diffuse, clamped; the palette right at the first light register.
    const std::string unlit =
        MeshDrawShader::VertexShaderText(0, 0, 0, false, false, false, false, false, 0, 0, &bones);
    EXPECT_EQ(bones, 26);
    EXPECT_NE(unlit.find("  Out.vDiffuse += mat_diffuse_col;\n  Out.vDiffuse  = min( 1, Out.vDiffuse  );\n"),
              std::string::npos);
    EXPECT_NE(unlit.find("float4x3 mWorld[MAX_MATRIX]:     register(c26);"), std::string::npos);
    // The variable for a light's result is declared only when there is a light to fill it.
    EXPECT_EQ(unlit.find("  COLOR_PAIR ColOut;\n"), std::string::npos);

    // One point light with specular: c26..c30, palette c31.
    const std::string one =
        MeshDrawShader::VertexShaderText(1, 0, 0, false, false, true, false, false, 0, 0, &bones);
    EXPECT_TRUE(Declares(one, "light0_pos", 26));
    EXPECT_TRUE(Declares(one, "light0_specular", 29));
    EXPECT_TRUE(Declares(one, "light0_attenrange", 30));
    // With specular a point light takes five registers: position, ambient, diffuse, specular and
    // attenuation with range. The palette follows at 26 + 5.
    EXPECT_EQ(bones, 31);
    EXPECT_NE(one.find("ColOut = DoPointLight( mat_power.x, light0_pos,"), std::string::npos);
    EXPECT_NE(one.find("  Out.vSpecular *= mat_specular_col;\n"), std::string::npos);

    // Two point lights and a directional one without specular: the directional is light 2 at c34..c36.
    const std::string three =
        MeshDrawShader::VertexShaderText(2, 1, 0, false, false, false, false, false, 0, 0, &bones);
    // Without specular a point light takes four registers, so light 0 has c26 to c29 and light 1
    // has c30 to c33. Numbering continues across the kinds, and the directional light adds three.
    EXPECT_TRUE(Declares(three, "light1_attenrange", 33));
    EXPECT_TRUE(Declares(three, "light2_dir", 34));
    EXPECT_TRUE(Declares(three, "light2_diffuse", 36));
    EXPECT_EQ(bones, 37);
    // The search text includes the first argument, so the calls are counted and not the function's
    // definition.
    EXPECT_EQ(Occurrences(three, "DoPointLightNoSpec( mat_power.x"), 2);
    EXPECT_EQ(Occurrences(three, "  ColOut = DoDirLightNoSpec("), 1);

    // Per-pixel with SH: the SH term twice and the diffuse halved.
    const std::string perPixel =
        MeshDrawShader::VertexShaderText(0, 0, 0, true, false, true, false, true, 4, 2, &bones);
    EXPECT_EQ(
        Occurrences(perPixel, "  Out.vDiffuse += float4( SphericalHarmonicsEvaluate( N, c_shc ), 1 );\n"), 2);
    EXPECT_NE(perPixel.find("  Out.vDiffuse *= 0.5f;\n  return Out;\n}\n"), std::string::npos);
    // The last two numeric arguments are the bone count and the fog mode: 2 selects this
    // exponential form, and a bone count above zero makes the position go through the indexed
    // palette.
    EXPECT_NE(perPixel.find("  Out.vFog = 1.f/exp(d * fogparam.w);\n"), std::string::npos);
    EXPECT_NE(perPixel.find("mul( v.vPosition, mWorld[index] )"), std::string::npos);

    // More than 101 lights: the ones numbered above 100 are left out.
    const std::string many =
        MeshDrawShader::VertexShaderText(120, 0, 0, false, false, false, false, false, 0, 0, &bones);
    EXPECT_NE(many.find("light100_pos"), std::string::npos);
    EXPECT_EQ(many.find("light101_pos"), std::string::npos);
    // Lights 0 to 100 are 101 blocks of four registers, which puts the palette at 430. Only the
    // text is made here; a vs_2_0 program has 256 constants and could not hold them.
    EXPECT_EQ(bones, 26 + 101 * 4);

    // A pixel program without lights: texture x (colour + material diffuse), no clamp.
    const std::string pixel = MeshDrawShader::PixelShaderText(0, 0, 0, false);
    EXPECT_NE(pixel.find("  diffuse  += mat_diffuse_col;\n  return textureColour * diffuse;\n}\n"),
              std::string::npos);
    EXPECT_EQ(pixel.find("min( 1, diffuse"), std::string::npos);
    const std::string litPixel = MeshDrawShader::PixelShaderText(0, 0, 1, true);
    // Light registers start at c3 in pixel programs, not at c26. A spot light with specular fills
    // seven: position, direction, ambient, diffuse, specular, attenuation and cone, so the cone is
    // at c9.
    EXPECT_TRUE(Declares(litPixel, "light0_pos", 3));
    EXPECT_TRUE(Declares(litPixel, "light0_spot", 9));
    EXPECT_NE(litPixel.find("  return (textureColour * diffuse) + specular;\n"), std::string::npos);
}

TEST(MeshShaderText, EachCombinationIsGeneratedAndLoggedOnce)
{
    render_test::LogCapture log;
    // The cache is shared by the whole process and may already hold programs from other tests, so
    // only the growth is compared.
    const int32_t before = MeshDrawShader::VertexCacheCount();
    int32_t first = 0, bones = 0;
    qrHLSLVertexShaderInline* a =
        MeshDrawShader::FindVertexShaderHLSL(0, 0, 2, false, false, true, false, false, 4, 3, &first, &bones);
    // The two register outputs are optional, and leaving them out must not lead to another
    // program.
    qrHLSLVertexShaderInline* b = MeshDrawShader::FindVertexShaderHLSL(0, 0, 2, false, false, true, false,
                                                                       false, 4, 3, nullptr, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, 26);
    // Each spot light with specular takes seven registers, so the palette is at 40.
    EXPECT_EQ(bones, 26 + 2 * 7);
    // The message does not name the shadow flag, so it is counted before the shadowed variant is
    // requested. The combination itself must be new to the process, since a program already in the
    // cache is returned without a message.
    EXPECT_EQ(log.Count("Generating shader (vs_2_0) with 0 point lights, 0 dir lights, 2 spot lights, SH0, "
                        "Specular1, VertexCols0, boneCount 4\n"),
              1);
    qrHLSLVertexShaderInline* shadowed = MeshDrawShader::FindVertexShaderHLSL(
        0, 0, 2, false, true, true, false, false, 4, 3, nullptr, nullptr);
    EXPECT_NE(shadowed, a);
    // Four lookups would be too many: the pair above shares one entry and the shadowed program is
    // the second.
    EXPECT_EQ(MeshDrawShader::VertexCacheCount(), before + 2);
    EXPECT_EQ(a->m_profile, "vs_2_0");
    EXPECT_EQ(a->m_entryPoint, "main");

    qrHLSLPixelShaderInline* p = MeshDrawShader::FindPixelShaderHLSL(3, 0, 2, false, &first);
    EXPECT_EQ(MeshDrawShader::FindPixelShaderHLSL(3, 0, 2, false, nullptr), p);
    EXPECT_EQ(first, 3);
    // The pixel program has its own cache, and the repeated lookup between the two checks adds no
    // second message.
    EXPECT_EQ(log.Count("Generating pixel shader (ps_2_0) with 3 point lights, 0 dir lights, 2 spot lights, "
                        "Specular0\n"),
              1);
}

// Runs the mesh draw shader on a 16 by 16 surface set to the default states, so a state seen later
// comes from the test's shader.
class MeshDrawShaderTest : public render_test::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        StartFromDefaults(16, 16);
    }

    // Returns the four floats the device holds for a register. Constants wait in the renderer's
    // shadow until they are flushed, so without the flush this would read old values.
    const float* VertexConstant(uint32_t reg)
    {
        qRender::FlushShaderConstants();
        return Device()->VertexConstant(reg);
    }

    // Compares the current pixel shader with one of the fixed programs. The null check matters: if
    // that program had failed to build, two null pointers would compare equal.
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
        // In Direct3D 9 numbers 15, 24, 25 and 22 are alpha test, reference value, compare
        // function and cull mode. LESS with 255 keeps the pixels that are not fully opaque, which
        // is what the translucent pass is to draw.
        EXPECT_EQ(qRender::GetCachedRenderState(15), 1u);
        EXPECT_EQ(qRender::GetCachedRenderState(24), 255u);
        EXPECT_EQ(qRender::GetCachedRenderState(25), 2u); // LESS
        EXPECT_EQ(qRender::GetCachedRenderState(22), 1u); // cull none
    }
    calls->Clear();
    {
        MeshDrawShader shader;
        // Blending is off while both passes are requested, to show that the pass flags alone do
        // not switch the alpha test on.
        shader.m_alphaBlend = 0;
        shader.m_translucentPass = 1;
        shader.m_opaquePass = 1;
        shader.m_cull = 7;
        qRender::SetDrawShader(&shader);
        // No alpha test whatever the pass flags say; cull mode 7 queues nothing (the forced block only
        // returns what earlier blocks changed to its default).
        EXPECT_EQ(calls->Count("SetRenderState 15 1"), 0);
        // The space after 24 keeps state numbers that merely begin with 24 from matching.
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
    // The last argument is the specular power. At zero the shader falls back to the programs
    // without specular although m_specular is set.
    shader.SetMaterial({0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.0f);
    shader.AddLight(MeshDrawShader::kDirectional, {}, {0, -1, 0}, {}, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, {});
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(0));
    // Without specular the directional block is three registers: direction, ambient, diffuse.
    EXPECT_EQ(VertexConstant(26)[1], -1.0f);
    EXPECT_EQ(VertexConstant(28)[0], 1.0f);
    // One directional light without specular ends at c28, so the palette starts at 29.
    EXPECT_EQ(shader.m_boneRegister, 29);

    shader.SetMaterial({0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 16.0f);
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(1));
    // The directional block has gained its specular colour, which moves the palette up by one
    // register.
    EXPECT_EQ(shader.m_boneRegister, 30);
    EXPECT_EQ(VertexConstant(7)[0], 16.0f);
    // The fallback and the specular programs must both have been generated without an error, not
    // merely replaced by something else.
    EXPECT_FALSE(log.Has("Couldn't generate shader"));

    // The program is picked when the shader is set, so a changed flag needs another SetDrawShader
    // to take effect.
    shader.m_shadowReceive = 1;
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(3));
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshDrawShaderTest, LightBlocksAndThePalette)
{
    MeshDrawShader shader;
    shader.m_specular = 0;
    // Each light gets its own index as its x position, so blocks written in the wrong order or on
    // top of each other would show.
    for (int i = 0; i < 3; ++i)
        shader.AddLight(MeshDrawShader::kPoint, {float(i), 2, 3}, {}, {0.1f, 0, 0, 0}, {1, 1, 1, 1}, {},
                        {1, 0, 0, 100}, {});
    EXPECT_EQ(shader.m_lights[0].Capacity(), 3);
    qRender::SetDrawShader(&shader);
    // Three point lights without specular take four registers each: 26 + 3 * 4 = 38.
    EXPECT_EQ(shader.m_boneRegister, 38);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(VertexConstant(26 + 4 * i)[0], float(i));
        // The position is stored with a w of 1, although the light was given only three
        // coordinates.
        EXPECT_EQ(VertexConstant(26 + 4 * i)[3], 1.0f);
        EXPECT_EQ(VertexConstant(27 + 4 * i)[0], 0.1f);
        // The fourth attenuation value is the range and sits in the last register of the block.
        EXPECT_EQ(VertexConstant(29 + 4 * i)[3], 100.0f);
    }

    // The palette: one float4x3 per bone from the bone register, every matrix given (the shaders read 40).
    qmMatrix44 bones[41];
    // Each matrix moves x by its index plus one, so no two bones have the same translation and a
    // shifted register shows at once.
    for (int i = 0; i < 41; ++i)
    {
        qmMatrix44_Identity(bones[i]);
        bones[i](3, 0) = float(i + 1);
    }
    shader.SetBonePalette(bones, 41);
    EXPECT_EQ(shader.m_boneCount, 41);
    EXPECT_EQ(VertexConstant(38)[3], 1.0f);     // first column's last element: the x translation
    EXPECT_EQ(VertexConstant(38 + 3)[3], 2.0f); // bone 1
    // Bone 39 is the last one the programs read. It starts at register 38 + 117 = 155, and the
    // extra bone 40 follows at 158.
    EXPECT_EQ(VertexConstant(38 + 3 * 39)[3], 40.0f);
    EXPECT_EQ(VertexConstant(38 + 3 * 40)[3], 41.0f);
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshDrawShaderTest, ShadowIdDrawingTakesNoLights)
{
    MeshDrawShader shader;
    // The light is there to be ignored: counted, it would take registers from c26 on and push the
    // palette up.
    shader.AddLight(MeshDrawShader::kPoint, {}, {}, {}, {1, 1, 1, 1}, {}, {1, 0, 0, 1}, {});
    shader.SetShadowId(0x030201);
    shader.m_boneCount = 2;
    qRender::SetDrawShader(&shader);
    EXPECT_TRUE(PixelShaderIs(2));
    // The palette begins where the first light would have been, so the light list was left out of
    // the layout.
    EXPECT_EQ(shader.m_boneRegister, 26);
    qRender::SelectDefaultDrawShader();
}

} // namespace

namespace
{

namespace pr = platform::render;

// Goes through up to two lights of each kind with every flag and fog mode, so a change to the
// generated text that the compiler does not recognise is found for the exact combination.
TEST(MeshProgramCompile, EveryGeneratedCombinationCompiles)
{
    int compiled = 0;
    for (int point = 0; point <= 2; ++point)
        for (int dir = 0; dir <= 2; ++dir)
            for (int spot = 0; spot <= 2; ++spot)
                for (int bits = 0; bits < 64; ++bits)
                    for (int fog = 0; fog <= 3; ++fog)
                    {
                        // Six bits stand for six independent switches, the last being 32 for
                        // bones. For example, bits = 37 is SH, specular and four bones per vertex.
                        const bool sh = bits & 1, shadow = bits & 2, specular = bits & 4, colours = bits & 8,
                                   perPixel = bits & 16;
                        const int bones = (bits & 32) ? 4 : 0;
                        int32_t palette = 0;
                        const std::string text = MeshDrawShader::VertexShaderText(
                            point, dir, spot, sh, shadow, specular, colours, perPixel, bones, fog, &palette);
                        std::shared_ptr<const pr::ShaderProgram> program;
                        std::string errors;
                        ASSERT_EQ(pr::CompileShader(text, "main", "vs_2_0", program, errors), pr::kOk)
                            << errors;
                        ASSERT_EQ(program->native, pr::NativeProgram::MeshVertex);
                        // The generator and the compiler work out the palette register separately.
                        // If they disagreed, bones would be uploaded to one place and read from
                        // another.
                        ASSERT_EQ(program->mesh.paletteRegister, palette);
                        // With vertex colours the program has no lights, whatever counts were
                        // asked for.
                        ASSERT_EQ(program->mesh.lights.size(), colours ? 0u : size_t(point + dir + spot));
                        ++compiled;
                    }
    // Guards the loops themselves: 27 light counts, 64 flag sets and 4 fog modes make 6912
    // programs.
    EXPECT_EQ(compiled, 27 * 64 * 4);
    for (int point = 0; point <= 2; ++point)
        for (int dir = 0; dir <= 2; ++dir)
            for (int spot = 0; spot <= 2; ++spot)
                for (bool specular : {false, true})
                {
                    // Pixel programs have 32 registers: the light blocks from c3 must end by c31.
                    const int end =
                        3 + point * (specular ? 5 : 4) + dir * (specular ? 4 : 3) + spot * (specular ? 7 : 6);
                    std::shared_ptr<const pr::ShaderProgram> program;
                    std::string errors;
                    const pr::Result result =
                        pr::CompileShader(MeshDrawShader::PixelShaderText(point, dir, spot, specular), "main",
                                          "ps_2_0", program, errors);
                    // Among these counts only two of each kind with specular is too much: 3 + 10 +
                    // 8 + 14 = 35. Without specular the same lights end at 3 + 8 + 6 + 12 = 29 and
                    // fit.
                    ASSERT_EQ(result, end <= 32 ? pr::kOk : pr::kErrInvalidCall)
                        << point << dir << spot << specular;
                    if (end <= 32)
                    {
                        EXPECT_EQ(program->native, pr::NativeProgram::MeshPixel);
                    }
                }
}

TEST(MeshProgramCompile, ForeignTextsAndRegisterOverflowAreErrors)
{
    std::shared_ptr<const pr::ShaderProgram> program;
    std::string errors;
    // This is ordinary HLSL, but the compiler recognises only the texts the mesh generator writes,
    // so it has to refuse it.
    EXPECT_EQ(pr::CompileShader("float4 main() : COLOR0 { return 1; }", "main", "ps_2_0", program, errors),
              pr::kErrInvalidCall);
    // A failed compile leaves no program behind for the caller to use by mistake.
    EXPECT_EQ(program, nullptr);
    EXPECT_NE(errors.find("not a generated mesh program"), std::string::npos);

    // The right text under the wrong profile or entry point.
    const std::string one =
        MeshDrawShader::VertexShaderText(1, 0, 0, false, false, false, false, false, 0, 0, nullptr);
    EXPECT_EQ(pr::CompileShader(one, "main", "ps_2_0", program, errors), pr::kErrInvalidCall);
    EXPECT_EQ(pr::CompileShader(one, "start", "vs_2_0", program, errors), pr::kErrInvalidCall);
    // A declaration taken out.
    std::string cut = one;
    // The ten characters are the type, its three spaces and the first letter of the name. What
    // remains no longer declares light0_diffuse, which the program still uses.
    cut.erase(cut.find("float4   light0_diffuse:"), 10);
    EXPECT_EQ(pr::CompileShader(cut, "main", "vs_2_0", program, errors), pr::kErrInvalidCall);

    // 26 + 4 x 27 + 120 = 254 registers fit; one more light does not. Pixel programs have 32.
    EXPECT_EQ(pr::CompileShader(MeshDrawShader::VertexShaderText(27, 0, 0, false, false, false, false, false,
                                                                 0, 0, nullptr),
                                "main", "vs_2_0", program, errors),
              pr::kOk);
    // 26 + 4 * 28 + 120 = 258, two more than the 256 available. The 120 are 40 bones of three
    // registers, and they count even for a program with no bones.
    EXPECT_EQ(pr::CompileShader(MeshDrawShader::VertexShaderText(28, 0, 0, false, false, false, false, false,
                                                                 0, 0, nullptr),
                                "main", "vs_2_0", program, errors),
              pr::kErrInvalidCall);
    EXPECT_NE(errors.find("vs_2_0 has 256"), std::string::npos);
    // Five spot lights with specular need 3 + 5 * 7 = 38 registers.
    EXPECT_EQ(
        pr::CompileShader(MeshDrawShader::PixelShaderText(0, 0, 5, true), "main", "ps_2_0", program, errors),
        pr::kErrInvalidCall);
}

// The Part's formulas written out once more, for one vertex: the reference the native program must meet.
struct Reference
{
    // The same layout as the device's constant registers, all zero at first, so the array can be
    // handed to the program as it is.
    float c[256][4] = {};
    void Set(int r, float x, float y, float z, float w = 0)
    {
        c[r][0] = x, c[r][1] = y, c[r][2] = z, c[r][3] = w;
    }
};

TEST(MeshProgramCompile, VertexLightingMatchesTheFormulas)
{
    // One light of each kind with specular; world = identity, wvp = identity, eye at (0, 0, -5).
    const std::string text =
        MeshDrawShader::VertexShaderText(1, 1, 1, false, false, true, false, false, 0, 0, nullptr);
    std::shared_ptr<const pr::ShaderProgram> program;
    std::string errors;
    ASSERT_EQ(pr::CompileShader(text, "main", "vs_2_0", program, errors), pr::kOk);
    Reference k;
    // Both matrices are the identity, which is its own transpose, so this test does not depend on
    // whether rows or columns are stored.
    for (int i = 0; i < 4; ++i)
    {
        k.c[0 + i][i] = 1;
        k.c[21 + i][i] = 1;
    }
    k.Set(4, 0.05f, 0.05f, 0.05f, 1); // material ambient
    k.Set(5, 0.9f, 0.8f, 0.7f, 1);    // diffuse
    k.Set(6, 0.5f, 0.5f, 0.5f, 1);    // specular
    k.Set(7, 8, 0, 0);                // power
    k.Set(8, 0, 0, -5);               // eye
    // point: pos, ambient, diffuse, specular, attenrange
    k.Set(26, 1, 2, -3, 1);
    // Only red has an ambient part here and only blue in the directional light, so mixed-up
    // ambient registers would change the result visibly.
    k.Set(27, 0.1f, 0, 0, 0);
    k.Set(28, 0.6f, 0.6f, 0.6f, 1);
    k.Set(29, 1, 1, 1, 1);
    k.Set(30, 1, 0.1f, 0.01f, 50);
    // directional: dir, ambient, diffuse, specular
    k.Set(31, 0, -0.6f, 0.8f, 1);
    k.Set(32, 0, 0, 0.05f, 0);
    k.Set(33, 0.3f, 0.3f, 0.4f, 1);
    k.Set(34, 1, 1, 1, 1);
    // spot: pos, dir, ambient, diffuse, specular, attenrange, spot
    k.Set(35, 0, 0, -4, 1);
    k.Set(36, 0, 0, 1, 1);
    k.Set(37, 0, 0, 0, 0);
    k.Set(38, 0.5f, 0.4f, 0.3f, 1);
    k.Set(39, 1, 1, 1, 1);
    k.Set(40, 1, 0, 0, 100);
    // The cone values are the inner cosine, the outer cosine and the falloff exponent.
    k.Set(41, 0.94f, 0.77f, 1, 1);

    struct Sample
    {
        // The normal equals the position. The last sample has a length of about 0.995 instead of
        // 1, so it also shows whether the program normalises.
        float p[3], n[3];
    };
    const Sample samples[] = {{{0, 0, -1}, {0, 0, -1}},
                              {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
                              {{0, -1, 0}, {0, -1, 0}},
                              {{0.3f, 0.3f, -0.9f}, {0.3f, 0.3f, -0.9f}}};
    for (const Sample& s : samples)
    {
        float inputs[16][4] = {};
        for (int i = 0; i < 3; ++i)
        {
            inputs[pr::kMeshInputPosition][i] = s.p[i];
            inputs[pr::kMeshInputNormal][i] = s.n[i];
        }
        // The position needs a w of 1, or the translation row of a matrix would have no effect.
        inputs[pr::kMeshInputPosition][3] = 1;
        pr::VertexOutput out;
        pr::RunVertexProgram(*program, inputs, &k.c[0][0], 256, out);

        // Reference.
        auto dot = [](const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        // Scales a vector to length 1 in place. It divides by the length, so it must not be given
        // a zero vector.
        auto norm = [&](float* v)
        {
            const float l = std::sqrt(dot(v, v));
            for (int i = 0; i < 3; ++i)
                v[i] /= l;
        };
        float N[3] = {s.n[0], s.n[1], s.n[2]};
        norm(N);
        // From the vertex towards the eye, which is the direction the half vectors below are built
        // with.
        float V[3] = {k.c[8][0] - s.p[0], k.c[8][1] - s.p[1], k.c[8][2] - s.p[2]};
        norm(V);
        float diffuse[4], specular[4] = {0, 0, 0, 0};
        // The sum starts from the material's ambient colour, and the lights are added to it.
        for (int i = 0; i < 4; ++i)
            diffuse[i] = k.c[4][i];
        const float power = k.c[7][0];
        // One formula serves point and spot lights. Its arguments are register numbers, and -1 for
        // the last two means there is no cone.
        auto pointLike = [&](int pos, int amb, int dif, int spe, int att, int dirReg, int spotReg)
        {
            float L[3] = {k.c[pos][0] - s.p[0], k.c[pos][1] - s.p[1], k.c[pos][2] - s.p[2]};
            // The distance has to be taken before L is normalised, as both the range test and the
            // attenuation need the true length.
            const float d = std::sqrt(dot(L, L));
            norm(L);
            const float nl = dot(N, L);
            float col[4], sp[4] = {0, 0, 0, 0};
            // A light behind the surface or out of range still gives its ambient colour, and gives
            // it without attenuation. The third sample takes this path for the point light, which
            // lies above a normal pointing down.
            for (int i = 0; i < 4; ++i)
                col[i] = k.c[amb][i];
            if (nl >= 0 && d <= k.c[att][3])
            {
                // For the first sample and the point light the distance is 3, so the factor is 1 /
                // (1 + 0.3 + 0.09), about 0.72. The ambient part is scaled by it too once the
                // light counts.
                float a = 1 / (k.c[att][0] + k.c[att][1] * d + k.c[att][2] * d * d);
                if (spotReg >= 0)
                {
                    const float minusDir[3] = {-k.c[dirReg][0], -k.c[dirReg][1], -k.c[dirReg][2]};
                    // The cosine of the angle to the cone's axis. The first sample lies on the
                    // axis, so it is 1 and (1 - 0.77) / 0.17 is about 1.35.
                    const float rho = dot(minusDir, L);
                    float t = (rho - k.c[spotReg][1]) / (k.c[spotReg][0] - k.c[spotReg][1]);
                    // Clamped before the power is taken: inside the inner cone the factor stays at
                    // 1, and outside the outer one it is 0 rather than a negative base.
                    t = t < 0 ? 0 : t > 1 ? 1 : t;
                    a *= std::pow(t, k.c[spotReg][2]);
                }
                // The plain average of both directions, not normalised. The directional light
                // below does normalise its half vector, and the two must not be unified here,
                // since the highlights would differ from the program's.
                const float H[3] = {(L[0] + V[0]) * 0.5f, (L[1] + V[1]) * 0.5f, (L[2] + V[2]) * 0.5f};
                // A highlight facing away becomes 0, so pow never sees a negative base.
                const float hn = std::max(0.0f, dot(H, N));
                for (int i = 0; i < 4; ++i)
                {
                    col[i] = (k.c[amb][i] + nl * k.c[dif][i]) * a;
                    sp[i] = std::pow(hn, power) * k.c[spe][i] * a;
                }
            }
            for (int i = 0; i < 4; ++i)
            {
                diffuse[i] += col[i];
                specular[i] += sp[i];
            }
        };
        pointLike(26, 27, 28, 29, 30, -1, -1);
        {
            // The stored direction points away from the light, so it is turned round to point
            // towards it.
            const float L[3] = {-k.c[31][0], -k.c[31][1], -k.c[31][2]};
            const float nl = dot(N, L);
            // The ambient colour is added on both sides of the surface; a directional light has no
            // range or attenuation to limit it.
            for (int i = 0; i < 4; ++i)
                diffuse[i] += k.c[32][i];
            if (nl > 0)
            {
                float H[3] = {L[0] + V[0], L[1] + V[1], L[2] + V[2]};
                norm(H);
                for (int i = 0; i < 4; ++i)
                {
                    diffuse[i] += nl * k.c[33][i];
                    specular[i] += std::pow(std::max(0.0f, dot(H, N)), power) * k.c[34][i];
                }
            }
        }
        // The block stores the direction in c36, before the colours, but the function takes it
        // next to last, so the numbers are not in rising order.
        pointLike(35, 37, 38, 39, 40, 36, 41);
        for (int i = 0; i < 4; ++i)
        {
            // The material colour is multiplied in first and the clamp comes last. Clamping the
            // light sum earlier would darken materials below 1 wherever the lights add up to more.
            EXPECT_NEAR(out.colour[0][i], std::min(1.0f, diffuse[i] * k.c[5][i]), 1e-5f) << i;
            EXPECT_NEAR(out.colour[1][i], std::min(1.0f, specular[i] * k.c[6][i]), 1e-5f) << i;
        }
        // With an identity transform the depth must come out as the vertex's own z.
        EXPECT_NEAR(out.position[2], s.p[2], 1e-6f);
    }
}

} // namespace
