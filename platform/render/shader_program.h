#pragma once
// The shader programs of the software device: what the assembler makes of a vs.1.1 or ps.1.1 text, and the
// interpreter that runs it. Vertex programs work in floats; pixel programs in signed fixed point with 8
// fraction bits (256 is 1.0), clamped to [-1, 1] after every instruction as the 1.x pixel units do. The
// device recognises the programs in common use and runs native routines for them that perform the same
// arithmetic, so they give exactly the interpreter's results.

#include "platform/render/device.h"

#include <cstdint>
#include <vector>

namespace platform::render
{

enum class ShaderType : uint8_t
{
    Vertex,
    Pixel,
};

enum class RegisterFile : uint8_t
{
    Temp,     // r
    Input,    // v
    Constant, // c
    Texture,  // t (pixel programs)
    Position, // oPos
    Colour,   // oD0, oD1
    TexCoord, // oT0 to oT3
    Fog,      // oFog
};

enum class Opcode : uint8_t
{
    Mov,
    Add,
    Sub,
    Mul,
    Mad,
    Dp3,
    Dp4,
    M4x4,
    Tex,
    Cnd,
};

struct SourceOperand
{
    RegisterFile file = RegisterFile::Temp;
    uint8_t index = 0;
    uint8_t swizzle[4] = {0, 1, 2, 3};
    bool negate = false;
};

struct DestOperand
{
    RegisterFile file = RegisterFile::Temp;
    uint8_t index = 0;
    uint8_t mask = 0xF; // bit n: component n written
};

struct Instruction
{
    Opcode op = Opcode::Mov;
    int8_t shift = 0; // _x2 1, _x4 2, _d2 -1
    bool saturate = false;
    uint8_t sourceCount = 0;
    DestOperand dest;
    SourceOperand source[3];
};

// The programs the device runs natively.
enum class NativeProgram : uint8_t
{
    None,
    VsTransformColourTex,   // m4x4 oPos, vP, c0 / mov oD0, vC / mov oT0, vT
    VsPassColourTex,        // mov oPos, vP / mov oD0, vC / mov oT0, vT
    VsTransformConstColour, // m4x4 oPos, vP, c0 / mov oD0, cN
    VsTwoTransforms,        // m4x4 r0, vP, c0 / m4x4 oPos, r0, c4 / mov oD0, vC or cN / mov oT0, vT
    PsTextureDiffuse,       // tex t0 / mul r0, t0, v0
    MeshVertex,             // a generated mesh vertex program (see MeshProgram)
    MeshPixel,              // a generated mesh pixel program
};

// What the compile step reads from a generated mesh program: its combination of inputs and the constant
// registers its text declares for each light and for the bone palette. -1 for a register not declared.
struct MeshProgram
{
    enum Kind : uint8_t
    {
        kPoint,
        kDirectional,
        kSpot,
    };
    struct Light
    {
        Kind kind;
        int32_t pos = -1, dir = -1, ambient = -1, diffuse = -1, specular = -1, attenRange = -1, spot = -1;
    };

    bool pixel = false;
    int32_t point = 0, dir = 0, spot = 0;
    bool sh = false, shadow = false, specular = false, vertexColours = false, perPixel = false;
    int32_t bones = 0;
    int32_t fog = 0;
    int32_t paletteRegister = -1;
    std::vector<Light> lights;
};

struct ShaderProgram
{
    struct Input
    {
        uint8_t usage;
        uint8_t usageIndex;
        uint8_t reg;
    };
    struct Definition
    {
        uint8_t reg;
        float value[4];
    };

    ShaderType type = ShaderType::Vertex;
    uint32_t version = 0;
    std::vector<Instruction> code;
    std::vector<Input> inputs;           // dcl_* of a vertex program
    std::vector<Definition> definitions; // def of a pixel program
    uint8_t texturesSampled = 0;         // bit n: tex tn
    bool writesColour[2] = {false, false};
    bool writesTexCoord[4] = {false, false, false, false};
    bool writesFog = false;
    NativeProgram native = NativeProgram::None;
    MeshProgram mesh; // for the generated mesh programs
};

// The registers a vertex program fills.
struct VertexOutput
{
    float position[4];
    float colour[2][4];
    float texCoord[4][4];
    float fog;
};

inline constexpr int kVertexInputCount = 16;
inline constexpr int kPixelConstantCount = 8;
using Fixed4 = int32_t[4];

// What a pixel program reads and writes: v0, v1 and the texture coordinates coming in, the constants (the
// program's own definitions already applied), and the sampler of each stage.
struct PixelState
{
    int32_t colour[2][4];
    const float* texCoord[4]; // the interpolated coordinates of each stage (at least u, v)
    const int32_t (*constants)[4];
    const float (*floatConstants)[4] = nullptr; // the device's own values (2.0 programs read floats)
    int32_t floatConstantCount = 0;
    // Samples stage n at (u, v); the result in fixed point.
    void (*sample)(void* context, int stage, const float* uv, int32_t* out);
    void* context;
};

// The mesh programs: compiled from the generated text's combination line and declarations, run natively.
Result CompileMeshProgram(std::string_view text, std::string_view entry, std::string_view profile,
                          std::shared_ptr<const ShaderProgram>& out, std::string& errors);
void RunMeshVertexProgram(const MeshProgram& program, const float (*inputs)[4], const float* constants,
                          uint32_t constantCount, VertexOutput& out);
void RunMeshPixelProgram(const MeshProgram& program, const PixelState& state, int32_t* out);
// The vertex inputs of a mesh program: position, normal, colour, blend weights, blend indices, coordinates.
inline constexpr int kMeshInputPosition = 0, kMeshInputNormal = 1, kMeshInputColour = 2, kMeshInputWeights = 3,
                     kMeshInputIndices = 4, kMeshInputTex = 5;

// allowNative false: interpret even a recognised program (tests compare the two).
void RunVertexProgram(const ShaderProgram& program, const float (*inputs)[4], const float* constants,
                      uint32_t constantCount, VertexOutput& out, bool allowNative = true);
// Interprets the program (the rasteriser runs recognised ones natively); answers r0.
void RunPixelProgram(const ShaderProgram& program, const PixelState& state, int32_t* out);

// Fixed-point helpers shared by the interpreter, the native routines and the fixed-function stage.
inline int32_t FixedMul(int32_t a, int32_t b)
{
    return (a * b + 128) >> 8;
}
inline int32_t FixedFromByte(uint32_t b)
{
    return static_cast<int32_t>(b + (b >> 7));
}
inline uint32_t ByteFromFixed(int32_t v)
{
    v = v < 0 ? 0 : (v > 256 ? 256 : v);
    return static_cast<uint32_t>((v * 255 + 128) >> 8);
}
int32_t FixedFromFloat(float v); // clamped to [-1, 1]

} // namespace platform::render
