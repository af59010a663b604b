// The generated mesh programs on the software device. The engine writes them as HLSL text whose first line
// states the combination of inputs the text was generated for; in place of an HLSL compiler, the compile step
// reads that line and the constant registers the text declares, and answers a native program that computes
// what the text describes (lights, spherical harmonics, fog, skinning, per-pixel lighting). A text without
// the line is not one of ours and does not compile.
#include "platform/render/shader_program.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform::render
{
namespace
{

constexpr int kVertexRegisterLimit = 256; // vs_2_0
constexpr int kPixelRegisterLimit = 32;   // ps_2_0
constexpr int kPaletteEntries = 40;
constexpr int kMaxLightNumber = 100;

// The register declared for name ("light3_pos"), -1 when the text declares none.
int DeclaredRegister(std::string_view text, const std::string& name)
{
    // The colon ends the name, so a longer name that merely starts the same way cannot match. The
    // first match in the text decides.
    const std::string key = name + ":";
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return -1;
    const size_t reg = text.find("register(c", at + key.size());
    const size_t line = text.find('\n', at);
    // The register must stand on the same line as the name; otherwise a declaration without one
    // would take the register of a later declaration.
    if (reg == std::string_view::npos || (line != std::string_view::npos && reg > line)) return -1;
    int value = -1;
    // Skips the ten characters of "register(c" and reads up to four more; the scan stops at the
    // first non-digit, so "25);" gives 25.
    const std::string digits(text.substr(reg + 10, 4));
    if (std::sscanf(digits.c_str(), "%d", &value) != 1) return -1;
    return value;
}

struct V3
{
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(V3 a)
{
    return std::sqrt(Dot(a, a));
}
V3 Normalise(V3 a)
{
    const float l = Length(a);
    // A zero vector stays zero instead of becoming NaN, so a missing normal or a light at the
    // shaded point yields zero dot products.
    return l > 0.0f ? a * (1.0f / l) : V3{};
}

struct C4
{
    float v[4] = {0, 0, 0, 0};
    C4& operator+=(const C4& o)
    {
        for (int i = 0; i < 4; ++i)
            v[i] += o.v[i];
        return *this;
    }
};
C4 Scale(const C4& c, float s)
{
    C4 out;
    for (int i = 0; i < 4; ++i)
        out.v[i] = c.v[i] * s;
    return out;
}
C4 Mul(const C4& a, const C4& b)
{
    C4 out;
    for (int i = 0; i < 4; ++i)
        out.v[i] = a.v[i] * b.v[i];
    return out;
}

// Constant registers read as the text declares them; beyond the file they read zeros.
struct Registers
{
    const float* data;
    int32_t count;
    // Register r starts at float 4 * r. The -1 that DeclaredRegister gives for an undeclared name
    // also lands on the zeros, so callers need no check of their own.
    const float* At(int32_t r) const
    {
        static const float kZero[4] = {0, 0, 0, 0};
        return r >= 0 && r < count ? data + 4 * r : kZero;
    }
    C4 Colour(int32_t r) const
    {
        const float* p = At(r);
        return {{p[0], p[1], p[2], p[3]}};
    }
    V3 Vector(int32_t r) const
    {
        const float* p = At(r);
        return {p[0], p[1], p[2]};
    }
};

// The two sums stay apart because each is multiplied by its own material constant, and the pixel
// program adds the highlight only after texturing.
struct ColourPair
{
    C4 colour;
    C4 specular;
};

float Pow(float base, float exponent)
{
    // Keeps std::pow away from negative bases, which would give NaN. An exponent of 0 gives 1 even
    // for a base of 0.
    if (base <= 0.0f) return exponent == 0.0f ? 1.0f : 0.0f;
    return std::pow(base, exponent);
}

// The light functions of the generated text.
ColourPair Light(const MeshProgram::Light& l, const Registers& c, float power, bool specular, V3 P, V3 N,
                 V3 V)
{
    ColourPair out;
    // The ambient part is there from the start, so a surface facing away from the light or out of
    // its range still receives it.
    out.colour = c.Colour(l.ambient);
    const C4 diffuse = c.Colour(l.diffuse);
    const C4 spec = specular ? c.Colour(l.specular) : C4{};
    if (l.kind == MeshProgram::kDirectional)
    {
        // The constant holds the direction the light travels, so it is negated to point from the
        // surface towards the light.
        const V3 Lv = c.Vector(l.dir) * -1.0f;
        const float NdotL = Dot(N, Lv);
        if (NdotL > 0.0f)
        {
            out.colour += Scale(diffuse, NdotL);
            if (specular) out.specular = Scale(spec, Pow(std::max(0.0f, Dot(Normalise(Lv + V), N)), power));
        }
        return out;
    }
    const V3 toLight = c.Vector(l.pos) - P;
    const V3 Lv = Normalise(toLight);
    const float d = Length(toLight);
    const float NdotL = Dot(N, Lv);
    const float* atten = c.At(l.attenRange);
    // Written as a negated test so that a NaN in either comparison also leaves by this return.
    // atten[3] is the range; the first three floats are the constant, linear and quadratic falloff
    // terms.
    if (!(NdotL >= 0.0f && d <= atten[3])) return out;
    // With terms 1, 0 and 0.25 at distance 2 the divisor is 1 + 0 + 1, so a is 0.5.
    float a = 1.0f / (atten[0] + atten[1] * d + atten[2] * d * d);
    if (l.kind == MeshProgram::kSpot)
    {
        const V3 spot = c.Vector(l.spot);
        const float rho = Dot(c.Vector(l.dir) * -1.0f, Lv);
        // spot.x is the cosine at which the cone is full and spot.y the one at which it ends. With
        // 0.9 and 0.8, a rho of 0.85 gives t = 0.5, and an exponent of 2 in spot.z makes the
        // factor 0.25. Equal cosines can give 0 / 0, which the next line turns into 0.
        const float t = std::clamp((rho - spot.y) / (spot.x - spot.y), 0.0f, 1.0f);
        a *= Pow(std::isnan(t) ? 0.0f : t, spot.z);
    }
    // Inside the range the ambient part is attenuated together with the diffuse part, unlike in
    // the directional branch.
    C4 lit = out.colour;
    lit += Scale(diffuse, NdotL);
    out.colour = Scale(lit, a);
    if (specular)
    {
        // The half vector here is the plain average, not normalised as for directional lights, so
        // highlights weaken as the light and view directions part.
        const V3 H = (Lv + V) * 0.5f;
        out.specular = Scale(spec, Pow(std::max(0.0f, Dot(H, N)), power) * a);
    }
    return out;
}

// The SH evaluation of the seven constants from c9.
V3 SphericalHarmonics(const Registers& c, V3 n)
{
    const float q[4] = {n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x};
    float rgb[3];
    for (int ch = 0; ch < 3; ++ch)
    {
        // Each channel has one register of linear terms plus a constant (c9 to c11) and one of
        // quadratic terms (c12 to c14); c15 holds the last weight for all three channels. For the
        // normal (0, 0, 1) the sum comes down to a[2] + a[3] + b[2].
        const float* a = c.At(9 + ch);
        const float* b = c.At(12 + ch);
        rgb[ch] = n.x * a[0] + n.y * a[1] + n.z * a[2] + a[3] + q[0] * b[0] + q[1] * b[1] + q[2] * b[2] +
                  q[3] * b[3] + c.At(15)[ch] * (n.x * n.x - n.y * n.y);
    }
    return {rgb[0], rgb[1], rgb[2]};
}

// The lights' sum in the order the text calls them.
ColourPair Lights(const MeshProgram& p, const Registers& c, float power, V3 P, V3 N, V3 V)
{
    ColourPair sum;
    for (const MeshProgram::Light& l : p.lights)
    {
        const ColourPair one = Light(l, c, power, p.specular, P, N, V);
        sum.colour += one.colour;
        sum.specular += one.specular;
    }
    return sum;
}

// row . (x, y, z, w) for the column register r of a matrix uploaded transposed.
float Column(const Registers& c, int32_t r, const float* v)
{
    // With v[3] = 1 the translation in m[3] applies, as positions need; with v[3] = 0 it drops
    // out, as normals need.
    const float* m = c.At(r);
    return m[0] * v[0] + m[1] * v[1] + m[2] * v[2] + m[3] * v[3];
}

} // namespace

// Works in stages, each of which can refuse the text: the first line gives the combination, then
// the entry point and profile must fit it, then every light and the palette must have registers
// within the profile's limit. out is set only at the end, so a failure leaves it null and errors
// filled.
Result CompileMeshProgram(std::string_view text, std::string_view entry, std::string_view profile,
                          std::shared_ptr<const ShaderProgram>& out, std::string& errors)
{
    out.reset();
    errors.clear();
    auto program = std::make_shared<ShaderProgram>();
    MeshProgram& m = program->mesh;
    const std::string first(text.substr(0, text.find('\n')));
    int sh = 0, shadow = 0, specular = 0, colours = 0, perPixel = 0;
    char tail = 0;
    // The trailing %c catches anything after the last number: a clean line converts exactly ten
    // values, while one extra character, even a space or carriage return, makes eleven and fails
    // the test.
    if (std::sscanf(
            first.c_str(),
            "// mesh vs point %d dir %d spot %d sh %d shadow %d fog %d specular %d bones %d colours %d "
            "perpixel %d%c",
            &m.point, &m.dir, &m.spot, &sh, &shadow, &m.fog, &specular, &m.bones, &colours, &perPixel,
            &tail) == 10)
    {
        m.pixel = false;
    }
    else if (std::sscanf(first.c_str(), "// mesh ps point %d dir %d spot %d specular %d%c", &m.point, &m.dir,
                         &m.spot, &specular, &tail) == 4)
    {
        m.pixel = true;
    }
    else
    {
        errors = "error: not a generated mesh program; no native program for this " + std::string(profile) +
                 " text (entry point '" + std::string(entry) + "')";
        return kErrInvalidCall;
    }
    m.sh = sh != 0;
    m.shadow = shadow != 0;
    m.specular = specular != 0;
    m.vertexColours = colours != 0;
    m.perPixel = perPixel != 0;
    if (entry != "main" || profile != (m.pixel ? "ps_2_0" : "vs_2_0"))
    {
        errors = "error: a mesh program compiles as main with profile " +
                 std::string(m.pixel ? "ps_2_0" : "vs_2_0");
        return kErrInvalidCall;
    }
    if (m.point < 0 || m.dir < 0 || m.spot < 0)
    {
        errors = "error: a negative light count";
        return kErrInvalidCall;
    }

    // The lights the text declares, numbered across kinds as the generator numbers them. Vertex colours
    // replace lighting: such a text declares no light.
    int32_t highest = m.pixel ? 2 : 25;
    // Numbering does not restart per kind: with two point lights and one directional light, the
    // directional one is light2. The order of counts must match the values of MeshProgram::Kind,
    // because the loop index is cast to it.
    int number = 0;
    const int32_t counts[3] = {m.vertexColours ? 0 : m.point, m.vertexColours ? 0 : m.dir,
                               m.vertexColours ? 0 : m.spot};
    for (int kind = 0; kind < 3; ++kind)
        for (int32_t n = 0; n < counts[kind] && number <= kMaxLightNumber; ++n, ++number)
        {
            MeshProgram::Light l;
            l.kind = static_cast<MeshProgram::Kind>(kind);
            const std::string base = "light" + std::to_string(number) + "_";
            l.pos = DeclaredRegister(text, base + "pos");
            l.dir = DeclaredRegister(text, base + "dir");
            l.ambient = DeclaredRegister(text, base + "ambient");
            l.diffuse = DeclaredRegister(text, base + "diffuse");
            l.specular = DeclaredRegister(text, base + "specular");
            l.attenRange = DeclaredRegister(text, base + "attenrange");
            l.spot = DeclaredRegister(text, base + "spot");
            // Each kind needs only the registers Light reads for it: a direction for directional,
            // position and attenuation for point, and all of these plus the cone for spot. A
            // specular register is required only when the first line asks for highlights.
            const bool whole =
                l.ambient >= 0 && l.diffuse >= 0 && (!m.specular || l.specular >= 0) &&
                (kind == MeshProgram::kDirectional ? l.dir >= 0 : l.pos >= 0 && l.attenRange >= 0) &&
                (kind != MeshProgram::kSpot || (l.dir >= 0 && l.spot >= 0));
            if (!whole)
            {
                errors = "error: light " + std::to_string(number) + " is not declared whole";
                return kErrInvalidCall;
            }
            // Undeclared registers are -1 and so never raise the maximum.
            for (int32_t r : {l.pos, l.dir, l.ambient, l.diffuse, l.specular, l.attenRange, l.spot})
                highest = std::max(highest, r);
            m.lights.push_back(l);
        }
    if (m.pixel && m.perPixel) m.perPixel = false;
    if (!m.pixel)
    {
        // The search takes this declaration literally, spacing included. It is required even when
        // the first line names no bones.
        m.paletteRegister = DeclaredRegister(text, "float4x3 mWorld[MAX_MATRIX]");
        if (m.paletteRegister < 0)
        {
            errors = "error: no bone palette declared";
            return kErrInvalidCall;
        }
        // Each palette entry takes three registers, so 40 entries fill 120. A palette at c26 ends
        // at c145, and c136 is the last start that fits in 256 registers.
        highest = std::max(highest, m.paletteRegister + 3 * kPaletteEntries - 1);
    }
    const int limit = m.pixel ? kPixelRegisterLimit : kVertexRegisterLimit;
    // highest began at the last fixed register the run functions read, c2 for pixel and c25 for
    // vertex programs, so those are covered even without lights.
    if (highest >= limit)
    {
        errors = "error: the program needs constant register c" + std::to_string(highest) + "; " +
                 std::string(profile) + " has " + std::to_string(limit);
        return kErrInvalidCall;
    }

    program->type = m.pixel ? ShaderType::Pixel : ShaderType::Vertex;
    program->version = m.pixel ? 0xFFFF0200u : 0xFFFE0200u;
    program->native = m.pixel ? NativeProgram::MeshPixel : NativeProgram::MeshVertex;
    if (m.pixel)
    {
        program->texturesSampled = 1;
    }
    else
    {
        // The first number of each entry is a vertex usage as device.h numbers them (0 position, 3
        // normal, 10 colour, 1 weights, 2 indices, 5 texture coordinates); the last is the slot
        // that RunMeshVertexProgram reads from inputs.
        program->inputs = {{0, 0, kMeshInputPosition}, {3, 0, kMeshInputNormal},  {10, 0, kMeshInputColour},
                           {1, 0, kMeshInputWeights},  {2, 0, kMeshInputIndices}, {5, 0, kMeshInputTex}};
        program->writesColour[0] = program->writesColour[1] = true;
        for (bool& t : program->writesTexCoord)
            t = true;
        program->writesFog = m.fog != 0;
    }
    out = program;
    return kOk;
}

// Skins the vertex if the program has bones, projects it, then derives world position, normal and
// view vector for fog and lighting. Three exits follow: vertex colours, per-pixel lighting and
// full vertex lighting. Each goes through finish, so both output colours are written on every
// path.
void RunMeshVertexProgram(const MeshProgram& p, const float (*inputs)[4], const float* constants,
                          uint32_t constantCount, VertexOutput& out)
{
    const Registers c{constants, static_cast<int32_t>(constantCount)};
    float position[4] = {inputs[kMeshInputPosition][0], inputs[kMeshInputPosition][1],
                         inputs[kMeshInputPosition][2], 1.0f};
    V3 normal{inputs[kMeshInputNormal][0], inputs[kMeshInputNormal][1], inputs[kMeshInputNormal][2]};
    if (p.bones != 0)
    {
        // Byte i of the index word is the palette entry of weight i; entries beyond the palette read zeros.
        const float* packed = inputs[kMeshInputIndices];
        // The index word arrives as a colour, read as (r, g, b, a) / 255 from an ARGB word, so its
        // lowest byte is in blue. Swapping the first and third values restores byte order.
        const float bytes[4] = {packed[2], packed[1], packed[0], packed[3]};
        float skinned[3] = {0, 0, 0};
        V3 n{};
        for (int i = 0; i < 4; ++i)
        {
            // Adding 0.5 rounds to the nearest entry; without it, 7 / 255 * 255 could come out
            // just below 7 and be cut to 6.
            const int index = static_cast<int>(bytes[i] * 255.0f + 0.5f);
            const float weight = inputs[kMeshInputWeights][i];
            if (index < 0 || index >= kPaletteEntries) continue;
            const int32_t r = p.paletteRegister + 3 * index;
            // Weights are used as given and not rescaled, so they should sum to 1; a smaller sum
            // pulls the position towards the origin.
            for (int k = 0; k < 3; ++k)
                skinned[k] += Column(c, r + k, position) * weight;
            const float n4[4] = {normal.x, normal.y, normal.z, 0.0f};
            n = n + V3{Column(c, r, n4), Column(c, r + 1, n4), Column(c, r + 2, n4)} * weight;
        }
        position[0] = skinned[0];
        position[1] = skinned[1];
        position[2] = skinned[2];
        normal = n;
    }
    // c0 to c3 give the output position, and c21 to c23 below give the world position. Both start
    // from the skinned position.
    for (int k = 0; k < 4; ++k)
        out.position[k] = Column(c, k, position);
    const V3 P{Column(c, 21, position), Column(c, 22, position), Column(c, 23, position)};
    const float n4[4] = {normal.x, normal.y, normal.z, 0.0f};
    // Normalising after the transform also evens out the length that blending several bones
    // changes.
    const V3 N = Normalise({Column(c, 21, n4), Column(c, 22, n4), Column(c, 23, n4)});
    out.texCoord[0][0] = inputs[kMeshInputTex][0];
    out.texCoord[0][1] = inputs[kMeshInputTex][1];
    const V3 eye = c.Vector(8);
    const V3 V = Normalise(eye - P);
    C4 diffuse = c.Colour(4);
    C4 specular;
    if (p.fog != 0)
    {
        const float d = Length(eye - P);
        const float* f = c.At(25);
        // Linear fog: f[1] is the distance at which the factor reaches 0 and f[2] the slope. With
        // 100 and 0.02, a distance of 75 gives 0.5. Modes 2 and 3 use the density f[3] instead; at
        // a distance of 100 and a density of 0.01 both give about 0.37.
        if (p.fog == 1) out.fog = std::clamp((f[1] - d) * f[2], 0.0f, 1.0f);
        if (p.fog == 2) out.fog = 1.0f / std::exp(d * f[3]);
        if (p.fog == 3) out.fog = 1.0f / std::exp((d * f[3]) * (d * f[3]));
    }
    if (p.shadow)
    {
        out.texCoord[3][0] = Column(c, 17, position);
        out.texCoord[3][1] = Column(c, 18, position);
    }
    auto finish = [&]()
    {
        std::copy(diffuse.v, diffuse.v + 4, out.colour[0]);
        std::copy(specular.v, specular.v + 4, out.colour[1]);
    };
    if (p.vertexColours)
    {
        // The vertex colour replaces the c4 start value altogether, and no material, light or
        // clamp touches it. Fog and shadow coordinates are already written by now.
        std::copy(inputs[kMeshInputColour], inputs[kMeshInputColour] + 4, diffuse.v);
        finish();
        return;
    }
    const bool lit = p.sh || p.perPixel || !p.lights.empty();
    if (lit)
    {
        const V3 shValue = p.sh ? SphericalHarmonics(c, N) : V3{};
        const C4 shTerm{{shValue.x, shValue.y, shValue.z, 1.0f}};
        if (p.sh) diffuse += shTerm;
        const ColourPair sum = Lights(p, c, c.At(7)[0], P, N, V);
        diffuse += sum.colour;
        specular += sum.specular;
        // The material multiplies the whole sum, including the c4 start value. In the unlit branch
        // below, c5 is added instead.
        diffuse = Mul(diffuse, c.Colour(5));
        if (p.specular) specular = Mul(specular, c.Colour(6));
        if (p.perPixel)
        {
            // Sets 2 and 1 carry world position and normal to RunMeshPixelProgram, which reads
            // them from the same places.
            out.texCoord[2][0] = P.x, out.texCoord[2][1] = P.y, out.texCoord[2][2] = P.z;
            out.texCoord[1][0] = N.x, out.texCoord[1][1] = N.y, out.texCoord[1][2] = N.z;
            // The pixel program multiplies its own highlights by this interpolated colour, so the
            // bare material goes out here in place of the vertex highlight.
            specular = p.specular ? c.Colour(6) : C4{};
            if (p.sh)
            {
                // Averages the lit diffuse with the raw harmonics: 0.6 and 0.4 give 0.5.
                diffuse += shTerm;
                diffuse = Scale(diffuse, 0.5f);
            }
            finish();
            return;
        }
    }
    else
    {
        diffuse += c.Colour(5);
    }
    for (float& v : diffuse.v)
        v = std::min(1.0f, v);
    if (p.specular)
        for (float& v : specular.v)
            v = std::min(1.0f, v);
    else
        specular = C4{};
    finish();
}

// Samples the texture, lights the pixel from the interpolated position and normal, and combines
// both. Colours come in and go out as integers in which 256 stands for 1.0; the arithmetic between
// is in floats.
void RunMeshPixelProgram(const MeshProgram& p, const PixelState& state, int32_t* out)
{
    static const float kNoConstants[1][4] = {{0, 0, 0, 0}};
    // Without constants the count is 0, so every register reads zeros and the stand-by array only
    // keeps the pointer valid.
    const Registers c{state.floatConstants != nullptr ? &state.floatConstants[0][0] : &kNoConstants[0][0],
                      state.floatConstants != nullptr ? state.floatConstantCount : 0};
    // 256 in all channels is opaque white, so a pixel without a sampler or coordinates shows its
    // plain diffuse colour.
    int32_t texel[4] = {256, 256, 256, 256};
    if (state.sample != nullptr && state.texCoord[0] != nullptr)
        state.sample(state.context, 0, state.texCoord[0], texel);
    C4 texture;
    for (int i = 0; i < 4; ++i)
        texture.v[i] = static_cast<float>(texel[i]) / 256.0f;
    const float* worldPos = state.texCoord[2];
    const float* normal = state.texCoord[1];
    const V3 P = worldPos != nullptr ? V3{worldPos[0], worldPos[1], worldPos[2]} : V3{};
    // Interpolation shortens normals: halfway between (1, 0, 0) and (0, 1, 0) the length is about
    // 0.71, which would dim the light if it were not restored.
    const V3 N = normal != nullptr ? Normalise({normal[0], normal[1], normal[2]}) : V3{};
    const V3 V = Normalise(c.Vector(1) - P);
    C4 diffuse;
    C4 inputSpecular;
    for (int i = 0; i < 4; ++i)
    {
        diffuse.v[i] = static_cast<float>(state.colour[0][i]) / 256.0f;
        inputSpecular.v[i] = static_cast<float>(state.colour[1][i]) / 256.0f;
    }
    C4 specular;
    if (p.lights.empty())
    {
        // This sum is not clamped before texturing, unlike the lit one: 1 + 1 with a texel of 0.5
        // still gives 1.0, where a clamped sum would give 0.5.
        diffuse += c.Colour(2);
    }
    else
    {
        const ColourPair sum = Lights(p, c, c.At(0)[0], P, N, V);
        diffuse += sum.colour;
        specular += sum.specular;
        diffuse = Mul(diffuse, c.Colour(2));
        for (float& v : diffuse.v)
            v = std::min(1.0f, v);
    }
    C4 result = Mul(texture, diffuse);
    if (p.specular)
    {
        specular = Mul(specular, inputSpecular);
        for (float& v : specular.v)
            v = std::min(1.0f, v);
        // The highlight is added after the texture product, so a dark texel does not dim it. The
        // loop in += covers alpha as well.
        result += specular;
    }
    for (int i = 0; i < 4; ++i)
    {
        const float v = result.v[i];
        // Rounds to the nearest step of 1 / 256, so 0.5 gives 128 and -1 gives -256. NaN is caught
        // first because converting it to an integer is undefined.
        out[i] =
            std::isnan(v) ? 0 : static_cast<int32_t>(std::floor(std::clamp(v, -1.0f, 1.0f) * 256.0f + 0.5f));
    }
}

} // namespace platform::render
