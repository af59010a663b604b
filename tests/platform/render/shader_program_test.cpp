/*
 * Feeds short vs.1.1 and ps.1.1 texts to the assembler and checks the native routine it picks, the
 * error it gives for a bad text, and the numbers that running the program yields. Vertex programs
 * run twice, natively and interpreted, and must agree to the bit. Pixel programs run in integers
 * where 256 stands for 1.0, with textures replaced by a callback that returns constant texels.
 * Assemble serves the tests that expect valid text, while the refusal test calls AssembleShader
 * itself to see the error string.
 */
#include "platform/render/shader_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace platform::render;

namespace
{

// A failure is recorded with EXPECT because gtest's ASSERT macros return void and cannot be used
// in a function with a result. The caller therefore goes on running after a failed assembly,
// possibly with a null program.
std::shared_ptr<const ShaderProgram> Assemble(const char* text)
{
    std::shared_ptr<const ShaderProgram> program;
    std::string errors;
    EXPECT_EQ(AssembleShader(text, program, errors), kOk) << errors;
    return program;
}

TEST(ShaderAssembler, RecognisesTheProgramsInCommonUse)
{
    struct Case
    {
        const char* text;
        NativeProgram native;
    };
    // The texts differ in blank lines, comments and trailing spaces, which must not affect the
    // match. One extra instruction does: tex and mul alone give PsTextureDiffuse, and the same
    // pair followed by an add gives None.
    const Case cases[] = {
        {"vs.1.1\n\n; c0-c3 - wvp\n\ndcl_position v0\ndcl_normal v1\ndcl_color v2\ndcl_texcoord v3\n\nm4x4 "
         "oPos, v0, "
         "c0   ; transform\nmov oD0, v2         ; colour\nmov oT0, v3\n",
         NativeProgram::VsTransformColourTex},
        {"vs.1.1\n\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n\nmov oPos, v0\nmov oD0, v1\nmov oT0, "
         "v2\n",
         NativeProgram::VsPassColourTex},
        {"vs.1.1\n\ndcl_position v0\n\nm4x4 oPos, v0, c0   ; transform\nmov oD0, c4\n",
         NativeProgram::VsTransformConstColour},
        {"vs.1.1\n; c0-c3 - matrix\n\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n\nm4x4 r0, v0, "
         "c0\nm4x4 oPos, "
         "r0, c4\nmov oD0, c8         ; constant colour\nmov oT0, v2\n",
         NativeProgram::VsTwoTransforms},
        {"ps.1.1\n\ntex t0\nmul r0, t0, v0\n", NativeProgram::PsTextureDiffuse},
        {"ps.1.1\ntex t0\nmul r0, t0, v0\nadd r0, r0, v1\n", NativeProgram::None},
        {"ps.1.1\n\ndef c0, 0, 0, 0, 1\ndef c1, 0.5, 0.5, 0.5, 1\ntex t0\ntex t3\nmul r1, t0, v0\nmul t0, "
         "r1, c1\nsub_x4 "
         "r0, c2, t3\nadd_x4 r0, r0, r0\ndp3_x4_sat r0, r0, r0\ncnd r0, r0.a, t0, r1 \n",
         NativeProgram::None},
    };
    for (const Case& c : cases)
    {
        auto program = Assemble(c.text);
        ASSERT_NE(program, nullptr) << c.text;
        EXPECT_EQ(program->native, c.native) << c.text;
    }
}

TEST(ShaderAssembler, RefusesWhatIsOutsideTheSubsetWithAText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty program"},
        {"vs.2.0\nmov oPos, v0\n", "expected the version"},
        {"vs.1.1\ndcl_position v0\nmov oD0, v0\n", "does not write oPos"},
        {"vs.1.1\nrcp r0, v0\nmov oPos, r0\n", "(2): error: unknown instruction 'rcp'"},
        {"vs.1.1\ntex t0\n", "pixel shader instruction"},
        {"vs.1.1\nmov_sat oPos, v0\n", "modifiers are not allowed"},
        {"ps.1.1\nmov r2, v0\n", "out of range"},
        {"ps.1.1\nmov r0, c8\n", "out of range"},
        {"ps.1.1\nmov v0, r0\n", "read-only"},
        {"ps.1.1\ncnd r0, r1.a, t0, t1\n", "r0.a"},
        {"ps.1.1\nmul r0, t0\n", "takes 3 operands"},
        {"ps.1.1\nmov r0.xz, v0.q\n", "bad swizzle"},
        {"ps.1.1\ndef c0, 1, 2, x, 4\n", "not a number"},
        {"ps.1.1\ntex r0\n", "writes a t register"},
        {"ps.1.1\nmul_x8 r0, t0, v0\n", "unknown instruction modifier"},
        {"vs.1.1\ndcl_bogus v0\nmov oPos, v0\n", "unknown declaration"},
        {"vs.1.1\nm4x4 oPos, v0, -c0\n", "plain c registers"},
    };
    for (const auto& [text, message] : cases)
    {
        std::shared_ptr<const ShaderProgram> program;
        std::string errors;
        EXPECT_NE(AssembleShader(text, program, errors), kOk) << text;
        EXPECT_EQ(program, nullptr) << text;
        EXPECT_NE(errors.find(message), std::string::npos) << text << " gave: " << errors;
    }
    // CompileShader is held to the same rule for a profile it does not support, and its error has
    // to name that profile.
    std::shared_ptr<const ShaderProgram> program;
    std::string errors;
    EXPECT_NE(CompileShader("float4 main() : POSITION { return 0; }", "main", "vs_2_0", program, errors),
              kOk);
    EXPECT_NE(errors.find("vs_2_0"), std::string::npos);
}

TEST(ShaderInterpreter, VertexProgramsMatchTheirNativeRoutines)
{
    const char* programs[] = {
        "vs.1.1\ndcl_position v0\ndcl_normal v1\ndcl_color v2\ndcl_texcoord v3\nm4x4 oPos, v0, c0\nmov oD0, "
        "v2\nmov oT0, v3\n",
        "vs.1.1\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\nm4x4 r0, v0, c0\nm4x4 oPos, r0, c4\nmov "
        "oD0, v1\nmov oT0, v2\n",
        "vs.1.1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\n",
    };
    // Twelve registers of four floats cover c0-c7, which the two-matrix program reads. The values
    // have both signs and go beyond 1, so clamping is exercised: c4.x is sin(27.2) * 3, about 2.6,
    // and the third program sends it to oD0.
    float constants[12 * 4];
    for (int i = 0; i < 48; ++i)
        constants[i] = std::sin(static_cast<float>(i) * 1.7f) * 3.0f;
    float inputs[kVertexInputCount][4];
    for (int r = 0; r < kVertexInputCount; ++r)
        for (int c = 0; c < 4; ++c)
            inputs[r][c] = std::cos(static_cast<float>(r * 4 + c) * 0.37f) * 0.9f;
    for (const char* text : programs)
    {
        auto program = Assemble(text);
        ASSERT_NE(program->native, NativeProgram::None) << text;
        VertexOutput native, interpreted;
        // The last argument allows the native routine when true and forces the interpreter when
        // false; 12 is the number of constant registers.
        RunVertexProgram(*program, inputs, constants, 12, native, true);
        RunVertexProgram(*program, inputs, constants, 12, interpreted, false);
        // A byte comparison leaves no tolerance for rounding and also covers outputs the program
        // never writes, such as the texture coordinate in the third text.
        EXPECT_EQ(std::memcmp(&native, &interpreted, sizeof native), 0) << text;
        EXPECT_GE(interpreted.colour[0][0], 0.0f); // colours leave saturated
        EXPECT_LE(interpreted.colour[0][3], 1.0f);
    }
    // p x M with the transposed matrix in c0-c3: a translation in row 3 moves the point.
    auto program = Assemble(programs[2]);
    // Each output component is the dot product of the point with one register, so the translation
    // sits in the fourth column: x = 1*1 + 5*1 = 6, y = 2 + 6 = 8, z = 3 + 7 = 10.
    float matrix[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    float in[kVertexInputCount][4] = {{1, 2, 3, 1}};
    // The fifth register is c4, which the program reads for its colour; it stays zero.
    float all[5 * 4] = {};
    std::memcpy(all, matrix, sizeof matrix);
    VertexOutput out;
    RunVertexProgram(*program, in, all, 5, out, false);
    EXPECT_EQ(out.position[0], 6.0f);
    EXPECT_EQ(out.position[1], 8.0f);
    EXPECT_EQ(out.position[2], 10.0f);
}

struct FixedSampler
{
    int32_t texel[4][4];
};

// The coordinates are ignored, so a result depends only on the stage number, which must be 0 to 3
// to stay inside the table.
void SampleFixed(void* context, int stage, const float*, int32_t* out)
{
    std::memcpy(out, static_cast<FixedSampler*>(context)->texel[stage], sizeof(int32_t) * 4);
}

TEST(ShaderInterpreter, PixelInstructionsWorkInClampedFixedPoint)
{
    FixedSampler sampler = {{{256, 128, 0, 256}, {}, {}, {10, 20, 30, 40}}};
    const float coordinates[4] = {0, 0, 0, 0};
    // The state borrows the coordinates, constants and sampler by pointer, so these locals have to
    // outlive every run below.
    PixelState state{};
    state.colour[0][0] = 128;
    state.colour[0][1] = 256;
    state.colour[0][2] = 64;
    state.colour[0][3] = 256;
    state.colour[1][0] = 200;
    for (auto& t : state.texCoord)
        t = coordinates;
    int32_t constants[8][4] = {};
    constants[2][0] = constants[2][1] = constants[2][2] = 10;
    state.constants = constants;
    state.sample = SampleFixed;
    state.context = &sampler;

    struct Case
    {
        const char* text;
        int32_t expected[4];
    };
    // Products are divided by 256: 256 * 128 / 256 = 128. The dp3 sum is (128*128 + 256*256 +
    // 64*64) / 256 = 336, clamped to 256 in all four channels. cnd picks its second operand when
    // r0.a is above one half, so alpha 256 gives v1 and alpha 0 gives c2. In the mad case blue is
    // 30 * 64 / 256 = 7.5, plus 10, and the expected 18 shows the half being rounded up.
    const Case cases[] = {
        {"ps.1.1\ntex t0\nmul r0, t0, v0\n", {128, 128, 0, 256}},
        {"ps.1.1\ntex t0\nmul r0, t0, v0\nadd r0, r0, v1\n", {256, 128, 0, 256}}, // clamped to 1
        {"ps.1.1\nsub r0, v1, v0\n", {72, -256, -64, -256}},                      // down to -1
        {"ps.1.1\nsub_sat r0, c2, v0\n", {0, 0, 0, 0}},
        {"ps.1.1\nmov_x4 r0, c2\n", {40, 40, 40, 0}},
        {"ps.1.1\nmov_d2 r0, v0\n", {64, 128, 32, 128}},
        {"ps.1.1\ndp3 r0, v0, v0\n", {336 > 256 ? 256 : 336, 256, 256, 256}},
        {"ps.1.1\nmov r0, -v0.a\n", {-256, -256, -256, -256}},
        {"ps.1.1\nmov r0.a, c2\nmov r0.rgb, v0\n", {128, 256, 64, 0}},
        {"ps.1.1\nmov r0, v0\ncnd r0, r0.a, v1, c2\n", {200, 0, 0, 0}},
        {"ps.1.1\nmov r0, v1\ncnd r0, r0.a, v1, c2\n", {10, 10, 10, 0}},
        {"ps.1.1\ntex t3\nmad r0, t3, v0, c2\n", {15, 30, 18, 40}},
    };
    for (const Case& c : cases)
    {
        auto program = Assemble(c.text);
        ASSERT_NE(program, nullptr);
        int32_t out[4];
        RunPixelProgram(*program, state, out);
        // Vectors compare by value and print all four channels on failure, whereas plain arrays
        // would compare as pointers.
        EXPECT_EQ(std::vector<int32_t>(out, out + 4), std::vector<int32_t>(c.expected, c.expected + 4))
            << c.text;
    }
}

} // namespace
