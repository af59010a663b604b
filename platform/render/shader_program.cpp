/*
 * Turns vs.1.1 and ps.1.1 assembly text into a ShaderProgram and runs such programs on the CPU,
 * one vertex or one pixel per call. AssembleShader parses the text line by line, then Recognise
 * tags a few common instruction sequences so that RunVertexProgram can take a direct route instead
 * of interpreting them. The vertex side works in floats, the pixel side in integers where 256
 * means 1.0. The assembler checks register numbers and operand kinds, and the interpreters index
 * their arrays without checking again, so limits on the two sides must change together. Mesh
 * programs come from CompileShader and are handed to their own run functions.
 */
#include "platform/render/shader_program.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::render
{
namespace
{

struct Token
{
    std::string text;
};

// Works for empty and all-blank input, where both ends meet and the result is empty. The cast to
// unsigned char is required because isspace is undefined for negative char values. Carriage
// returns count as space, so text with Windows line ends parses too.
std::string Trim(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return std::string(s.substr(a, b - a));
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits "a, b, c" into trimmed pieces.
std::vector<std::string> SplitOperands(std::string_view s)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The index runs one past the end so that the last piece is closed by the same branch as the
    // others. Empty input therefore gives one empty string, not an empty list, which is why
    // Statement tests operands[0] as well as the count.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == ',')
        {
            out.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    return out;
}

// Maps both spellings of a component to 0..3, and anything else to -1. Callers depend on the -1:
// Dest rejects it because it is not above the last component, Source because it is negative.
int ComponentIndex(char c)
{
    switch (c)
    {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

// A single-pass parser that stops at the first error. Its methods return false once Fail has set
// the message, and callers pass that straight up. The program being filled may be left half built
// on failure, so it must then be thrown away, as AssembleShader does.
class Assembler
{
public:
    explicit Assembler(std::string& errors) : m_errors(errors) {}

    bool Run(std::string_view text, ShaderProgram& program)
    {
        m_program = &program;
        bool haveVersion = false;
        size_t at = 0;
        while (at <= text.size())
        {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            // Counted before blank lines and comments are skipped, so the number in an error
            // matches the line in the source text.
            ++m_line;
            at = end + 1;
            if (const size_t semi = line.find(';'); semi != std::string_view::npos)
                line = line.substr(0, semi);
            if (const size_t slashes = line.find("//"); slashes != std::string_view::npos)
                line = line.substr(0, slashes);
            // Everything after this point sees lower case only, so the tables and register names
            // below must be written in lower case: "oPos" is compared as "opos".
            const std::string trimmed = Lower(Trim(line));
            if (trimmed.empty())
            {
                if (end == text.size()) break;
                continue;
            }
            // The first line with content must be the version. It sets program.type, which
            // Vertex() reads, so no statement can be parsed before it.
            if (!haveVersion)
            {
                if (trimmed == "vs.1.1" || trimmed == "vs_1_1")
                    program.type = ShaderType::Vertex;
                else if (trimmed == "ps.1.1" || trimmed == "ps_1_1")
                    program.type = ShaderType::Pixel;
                else
                    return Fail("expected the version vs.1.1 or ps.1.1, found '" + trimmed + "'");
                program.version =
                    program.type == ShaderType::Vertex ? VertexShaderVersion(1, 1) : PixelShaderVersion(1, 1);
                haveVersion = true;
                continue;
            }
            if (!Statement(trimmed)) return false;
            if (end == text.size()) break;
        }
        if (!haveVersion) return Fail("empty program");
        if (program.type == ShaderType::Vertex)
        {
            // A single write to any component of oPos is enough here; the components left out keep
            // the values InitOutput gives them. This check runs after the whole text, so its error
            // carries the number of the last line read.
            bool position = false;
            for (const Instruction& in : program.code)
                position |= in.dest.file == RegisterFile::Position;
            if (!position) return Fail("the program does not write oPos");
        }
        return true;
    }

private:
    // Returns false so that callers can write "return Fail(...)". It replaces the message instead
    // of appending, and the prefix buffer has room for any int.
    bool Fail(const std::string& message)
    {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "(%d): error: ", m_line);
        m_errors = prefix + message;
        return false;
    }

    bool Vertex() const { return m_program->type == ShaderType::Vertex; }

    bool Statement(const std::string& line)
    {
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        const std::vector<std::string> operands = SplitOperands(rest);
        // Declarations are taken out before the word is split at underscores, since the part after
        // "dcl_" is a usage name and not a modifier.
        if (word.rfind("dcl", 0) == 0) return Declaration(word, operands);
        if (word == "def") return Definition(operands);

        // opcode_modifier_modifier
        std::vector<std::string> parts;
        // For "mul_x2_sat" this gives "mul", "x2" and "sat": the first part is the opcode and the
        // rest are modifiers. A stray underscore at the end gives an empty part, which is refused
        // as an unknown modifier.
        size_t start = 0;
        for (size_t i = 0; i <= word.size(); ++i)
            if (i == word.size() || word[i] == '_')
            {
                parts.push_back(word.substr(start, i - start));
                start = i + 1;
            }
        Instruction in;
        struct OpInfo
        {
            const char* name;
            Opcode op;
            uint8_t sources;
        };
        // The number is the count of source operands, so a line must carry one more than that for
        // the destination. tex has 0 because its only operand is the t register it fills; the
        // coordinates are found from that register's index.
        static const OpInfo kOps[] = {
            {"mov", Opcode::Mov, 1}, {"add", Opcode::Add, 2},   {"sub", Opcode::Sub, 2},
            {"mul", Opcode::Mul, 2}, {"mad", Opcode::Mad, 3},   {"dp3", Opcode::Dp3, 2},
            {"dp4", Opcode::Dp4, 2}, {"m4x4", Opcode::M4x4, 2}, {"tex", Opcode::Tex, 0},
            {"cnd", Opcode::Cnd, 3},
        };
        const OpInfo* info = nullptr;
        for (const OpInfo& candidate : kOps)
            if (parts[0] == candidate.name) info = &candidate;
        if (info == nullptr) return Fail("unknown instruction '" + parts[0] + "'");
        in.op = info->op;
        in.sourceCount = info->sources;
        if ((in.op == Opcode::Tex || in.op == Opcode::Cnd) && Vertex())
            return Fail("'" + parts[0] + "' is a pixel shader instruction");
        if (in.op == Opcode::M4x4 && !Vertex()) return Fail("'m4x4' is a vertex shader instruction");
        for (size_t i = 1; i < parts.size(); ++i)
        {
            if (Vertex()) return Fail("instruction modifiers are not allowed in a vertex shader");
            // The shift is a power of two applied to the result: 1 doubles, 2 multiplies by four,
            // -1 halves. RunPixelProgram applies it before clamping.
            if (parts[i] == "x2")
                in.shift = 1;
            else if (parts[i] == "x4")
                in.shift = 2;
            else if (parts[i] == "d2")
                in.shift = -1;
            else if (parts[i] == "sat")
                in.saturate = true;
            else
                return Fail("unknown instruction modifier '_" + parts[i] + "'");
        }
        if (operands.size() != static_cast<size_t>(1 + in.sourceCount) || operands[0].empty())
            return Fail("'" + parts[0] + "' takes " + std::to_string(1 + in.sourceCount) + " operands");
        if (!Dest(operands[0], in.dest)) return false;
        for (uint8_t i = 0; i < in.sourceCount; ++i)
            if (!Source(operands[1 + i], in.source[i])) return false;
        if (in.op == Opcode::Tex)
        {
            if (in.dest.file != RegisterFile::Texture) return Fail("'tex' writes a t register");
            // One bit per stage, so "tex t2" sets 1 << 2 = 4. The index is below 4, as Register
            // limits t registers.
            m_program->texturesSampled |= static_cast<uint8_t>(1u << in.dest.index);
        }
        if (in.op == Opcode::Cnd)
        {
            // Only the alpha of r0 is accepted, repeated in all four places. Writing "r0.a" or
            // "r0.w" gives the swizzle 3,3,3,3, so the interpreter can compare component by
            // component and still make one choice for the whole colour.
            const SourceOperand& c = in.source[0];
            if (c.file != RegisterFile::Temp || c.index != 0 || c.negate || c.swizzle[0] != 3 ||
                c.swizzle[1] != 3 || c.swizzle[2] != 3 || c.swizzle[3] != 3)
                return Fail("'cnd' takes its condition from r0.a");
        }
        // The second source names the first of four consecutive registers instead of a value, so a
        // negated one has no meaning to the interpreter, which uses only its index.
        if (in.op == Opcode::M4x4)
        {
            if (in.source[1].file != RegisterFile::Constant || in.source[1].negate ||
                in.source[1].swizzle[0] != 0 || in.source[1].swizzle[3] != 3)
                return Fail("'m4x4' takes its matrix from plain c registers");
            if (in.dest.mask != 0xF) return Fail("'m4x4' writes all four components");
        }
        // These flags are set if any component is written, whatever the mask. The three register
        // files exist only as vertex shader destinations, so a pixel program leaves the flags
        // alone.
        if (in.dest.file == RegisterFile::Colour) m_program->writesColour[in.dest.index] = true;
        if (in.dest.file == RegisterFile::TexCoord) m_program->writesTexCoord[in.dest.index] = true;
        if (in.dest.file == RegisterFile::Fog) m_program->writesFog = true;
        m_program->code.push_back(in);
        return true;
    }

    bool Declaration(const std::string& word, const std::vector<std::string>& operands)
    {
        if (!Vertex()) return Fail("'" + word + "' is not a ps.1.1 instruction");
        struct Usage
        {
            const char* name;
            uint8_t usage;
        };
        static const Usage kUsages[] = {
            {"position", kUsagePosition},
            {"blendweight", kUsageBlendWeight},
            {"blendindices", kUsageBlendIndices},
            {"normal", kUsageNormal},
            {"psize", kUsagePointSize},
            {"texcoord", kUsageTexCoord},
            {"tangent", kUsageTangent},
            {"binormal", kUsageBinormal},
            {"color", kUsageColour},
            {"fog", kUsageFog},
            {"depth", kUsageDepth},
        };
        // Drops the "dcl_" in front. A bare "dcl" leaves an empty name, which matches no usage and
        // ends in the error below.
        const std::string name = word.size() > 4 ? word.substr(4) : std::string();
        for (const Usage& usage : kUsages)
        {
            const size_t n = std::strlen(usage.name);
            if (name.compare(0, n, usage.name) != 0) continue;
            const std::string indexText = name.substr(n);
            // What follows the usage name must be nothing or one or two digits: "texcoord" is
            // index 0 and "texcoord12" is index 12. Any other ending moves on to the next table
            // entry, so a longer word that merely begins with a usage name is not accepted.
            if (!indexText.empty() &&
                (indexText.size() > 2 || !std::isdigit(static_cast<unsigned char>(indexText[0])) ||
                 !std::isdigit(static_cast<unsigned char>(indexText.back()))))
                continue;
            const int usageIndex = indexText.empty() ? 0 : std::atoi(indexText.c_str());
            if (operands.size() != 1) return Fail("'" + word + "' takes one v register");
            DestOperand reg;
            // Raised only around the Dest call and lowered before its result is tested, so a
            // failed declaration cannot leave v and c registers writable.
            m_inDeclOrDef = true;
            const bool named = Dest(operands[0], reg);
            m_inDeclOrDef = false;
            if (!named) return false;
            if (reg.file != RegisterFile::Input) return Fail("'" + word + "' declares a v register");
            // Only the register number is kept. A write mask, as in "v0.xyz", is checked by Dest
            // and then dropped.
            m_program->inputs.push_back({usage.usage, static_cast<uint8_t>(usageIndex), reg.index});
            return true;
        }
        return Fail("unknown declaration '" + word + "'");
    }

    // Values are only stored in the program. The run functions read c registers from the arrays
    // their caller passes, so the caller has to put these values there.
    bool Definition(const std::vector<std::string>& operands)
    {
        if (operands.size() != 5) return Fail("'def' takes a c register and four values");
        DestOperand reg;
        m_inDeclOrDef = true;
        const bool named = Dest(operands[0], reg);
        m_inDeclOrDef = false;
        if (!named) return false;
        if (reg.file != RegisterFile::Constant || reg.mask != 0xF)
            return Fail("'def' defines a whole c register");
        ShaderProgram::Definition def{reg.index, {}};
        for (int i = 0; i < 4; ++i)
        {
            const std::string& text = operands[1 + i];
            char* end = nullptr;
            def.value[i] = std::strtof(text.c_str(), &end);
            // The whole text must be used up, so "1.0f" is refused because the "f" is left over.
            // The isfinite test refuses "inf" and "nan", and also numbers too large for a float.
            if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(def.value[i]))
                return Fail("'" + text + "' is not a number");
        }
        m_program->definitions.push_back(def);
        return true;
    }

    // r3, v0, c12, t1, oPos, oD0, oT2, oFog; answers false with the error set.
    bool Register(const std::string& name, RegisterFile& file, uint8_t& index, bool asDest)
    {
        // The o registers are tested first because they have longer names than the one-letter
        // files handled below. They are write-only, and exist only in vertex shaders.
        if (name == "opos" || name == "ofog")
        {
            if (!Vertex() || !asDest) return Fail("'" + name + "' cannot be used here");
            file = name == "opos" ? RegisterFile::Position : RegisterFile::Fog;
            index = 0;
            return true;
        }
        std::string digits;
        // One above the highest number allowed. An empty name skips both branches, leaves digits
        // empty and is refused below as unknown.
        int limit = 0;
        if (name.rfind("od", 0) == 0 || name.rfind("ot", 0) == 0)
        {
            if (!Vertex() || !asDest) return Fail("'" + name + "' cannot be used here");
            file = name[1] == 'd' ? RegisterFile::Colour : RegisterFile::TexCoord;
            digits = name.substr(2);
            limit = name[1] == 'd' ? 2 : 4;
        }
        else if (!name.empty())
        {
            digits = name.substr(1);
            switch (name[0])
            {
            case 'r':
                file = RegisterFile::Temp;
                // These limits match the interpreters' arrays: 12 temporaries in RunVertexProgram,
                // 2 in RunPixelProgram, and 4 for the t registers. Raising one here without
                // enlarging the array would let a program write past its end.
                limit = Vertex() ? 12 : 2;
                break;
            case 'v':
                file = RegisterFile::Input;
                limit = Vertex() ? kVertexInputCount : 2;
                if (asDest && !m_declaring) return Fail("v registers are read-only");
                break;
            case 'c':
                file = RegisterFile::Constant;
                limit = Vertex() ? 256 : kPixelConstantCount;
                if (asDest && !m_declaring) return Fail("c registers are read-only");
                break;
            case 't':
                if (Vertex()) return Fail("'" + name + "' is not a vertex shader register");
                file = RegisterFile::Texture;
                limit = 4;
                break;
            default:
                return Fail("unknown register '" + name + "'");
            }
        }
        // Three digits at most keeps the number below 1000, so atoi cannot overflow, and the limit
        // then keeps it within the uint8_t index: "c255" is the highest constant a vertex shader
        // can name.
        if (digits.empty() || digits.size() > 3) return Fail("unknown register '" + name + "'");
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return Fail("unknown register '" + name + "'");
        const int value = std::atoi(digits.c_str());
        if (value >= limit) return Fail("register '" + name + "' is out of range");
        index = static_cast<uint8_t>(value);
        return true;
    }

    // Parses a register with an optional write mask. No mask means all four components, 0xF.
    bool Dest(const std::string& text, DestOperand& out)
    {
        const size_t dot = text.find('.');
        const std::string name = text.substr(0, dot);
        // dcl and def name v and c registers in the destination place
        m_declaring = m_inDeclOrDef;
        if (!Register(name, out.file, out.index, true)) return false;
        out.mask = 0xF;
        if (dot != std::string::npos)
        {
            const std::string mask = text.substr(dot + 1);
            uint8_t bits = 0;
            int last = -1;
            for (char c : mask)
            {
                const int comp = ComponentIndex(c);
                // Components must rise strictly, which refuses repeats, wrong order and unknown
                // letters in one test. ".xz" gives bits 1 | 4 = 5, while ".zx" fails because 0 is
                // not above 2.
                if (comp <= last) return Fail("bad write mask '." + mask + "'");
                bits |= static_cast<uint8_t>(1u << comp);
                last = comp;
            }
            if (bits == 0) return Fail("bad write mask '." + mask + "'");
            out.mask = bits;
        }
        return true;
    }

    // Parses an optional minus, a register and an optional swizzle. Space after the minus is
    // allowed.
    bool Source(const std::string& raw, SourceOperand& out)
    {
        std::string text = raw;
        if (!text.empty() && text[0] == '-')
        {
            out.negate = true;
            text = Trim(text.substr(1));
        }
        const size_t dot = text.find('.');
        const std::string name = text.substr(0, dot);
        if (!Register(name, out.file, out.index, false)) return false;
        if (dot != std::string::npos)
        {
            const std::string swizzle = text.substr(dot + 1);
            if (swizzle.empty() || swizzle.size() > 4) return Fail("bad swizzle '." + swizzle + "'");
            for (size_t i = 0; i < 4; ++i)
            {
                // A short swizzle repeats its last letter: ".xy" becomes 0,1,1,1 and ".a" becomes
                // 3,3,3,3.
                const int comp = ComponentIndex(swizzle[std::min(i, swizzle.size() - 1)]);
                if (comp < 0) return Fail("bad swizzle '." + swizzle + "'");
                out.swizzle[i] = static_cast<uint8_t>(comp);
            }
        }
        return true;
    }

    // Refers to the caller's string, which must outlive the assembler.
    std::string& m_errors;
    ShaderProgram* m_program = nullptr;
    int m_line = 0;
    // What Register reads to decide whether v and c may stand in the destination place. Dest
    // refreshes it from m_inDeclOrDef on each call, and sources never consult it.
    bool m_declaring = false;
    bool m_inDeclOrDef = false;
};

// True when the operand reads the register as it is, with no sign change or reordering. Only then
// may a native path copy the four floats directly.
bool IsPlain(const SourceOperand& s, RegisterFile file)
{
    return s.file == file && !s.negate && s.swizzle[0] == 0 && s.swizzle[1] == 1 && s.swizzle[2] == 2 &&
           s.swizzle[3] == 3;
}

// Demands a full write mask, no modifiers and plain sources, because the native paths carry out
// none of these. It does not look at which registers the sources name; Recognise tests that
// itself.
bool IsPlainOp(const Instruction& in, Opcode op, RegisterFile dest, uint8_t destIndex)
{
    if (in.op != op || in.shift != 0 || in.saturate || in.dest.file != dest || in.dest.index != destIndex ||
        in.dest.mask != 0xF)
        return false;
    for (uint8_t i = 0; i < in.sourceCount; ++i)
        if (in.source[i].negate || in.source[i].swizzle[0] != 0 || in.source[i].swizzle[1] != 1 ||
            in.source[i].swizzle[2] != 2 || in.source[i].swizzle[3] != 3)
            return false;
    return true;
}

// Matches exact sequences, in exact order, and gives None for everything else, which is then
// interpreted. A pattern must be no wider than its native code: a false match would change the
// output, while a missed one costs only speed.
NativeProgram Recognise(const ShaderProgram& p)
{
    const std::vector<Instruction>& c = p.code;
    if (p.type == ShaderType::Pixel)
    {
        // Matches "tex t0" followed by "mul r0, t0, v0"; with the two sources swapped it gives
        // None. RunPixelProgram looks only for MeshPixel, so it still interprets a program with
        // this tag.
        if (c.size() == 2 && p.definitions.empty() &&
            IsPlainOp(c[0], Opcode::Tex, RegisterFile::Texture, 0) &&
            IsPlainOp(c[1], Opcode::Mul, RegisterFile::Temp, 0) &&
            IsPlain(c[1].source[0], RegisterFile::Texture) && c[1].source[0].index == 0 &&
            IsPlain(c[1].source[1], RegisterFile::Input) && c[1].source[1].index == 0)
            return NativeProgram::PsTextureDiffuse;
        return NativeProgram::None;
    }
    // The matrix must start at the given constant, since the native paths have 0 and 4 fixed in
    // their Transform calls. Input registers may have any number, because those paths read it from
    // the instruction, but a temporary must be r0.
    auto transform = [](const Instruction& in, RegisterFile dest, RegisterFile from, uint8_t matrix)
    {
        return IsPlainOp(in, Opcode::M4x4, dest, 0) && IsPlain(in.source[0], from) &&
               (from != RegisterFile::Temp || in.source[0].index == 0) && in.source[1].index == matrix;
    };
    auto move = [](const Instruction& in, RegisterFile dest, uint8_t index, RegisterFile from)
    { return IsPlainOp(in, Opcode::Mov, dest, index) && IsPlain(in.source[0], from); };
    if (c.size() == 3 && transform(c[0], RegisterFile::Position, RegisterFile::Input, 0) &&
        move(c[1], RegisterFile::Colour, 0, RegisterFile::Input) &&
        move(c[2], RegisterFile::TexCoord, 0, RegisterFile::Input))
        return NativeProgram::VsTransformColourTex;
    if (c.size() == 3 && move(c[0], RegisterFile::Position, 0, RegisterFile::Input) &&
        move(c[1], RegisterFile::Colour, 0, RegisterFile::Input) &&
        move(c[2], RegisterFile::TexCoord, 0, RegisterFile::Input))
        return NativeProgram::VsPassColourTex;
    if (c.size() == 2 && transform(c[0], RegisterFile::Position, RegisterFile::Input, 0) &&
        move(c[1], RegisterFile::Colour, 0, RegisterFile::Constant))
        return NativeProgram::VsTransformConstColour;
    // The first matrix at c0 takes the input to r0, and the second at c4 takes r0 to the position.
    // Colour may come from an input or a constant, so the native path has to look at the operand's
    // file again.
    if (c.size() == 4 && transform(c[0], RegisterFile::Temp, RegisterFile::Input, 0) &&
        transform(c[1], RegisterFile::Position, RegisterFile::Temp, 4) &&
        (move(c[2], RegisterFile::Colour, 0, RegisterFile::Input) ||
         move(c[2], RegisterFile::Colour, 0, RegisterFile::Constant)) &&
        move(c[3], RegisterFile::TexCoord, 0, RegisterFile::Input))
        return NativeProgram::VsTwoTransforms;
    return NativeProgram::None;
}

// ---- vertex interpreter ----

inline float Dp3(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float Dp4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

const float kZero4[4] = {0, 0, 0, 0};

// Each output component is the dot product of p with one constant register. Rows past
// constantCount read as zero: with 6 constants and first = 4, rows 0 and 1 are real and rows 2 and
// 3 give 0. out must not overlap p, as p is read again after out has been partly written.
void Transform(float* out, const float* p, const float* constants, uint32_t constantCount, uint32_t first)
{
    for (uint32_t row = 0; row < 4; ++row)
    {
        const float* c = first + row < constantCount ? constants + 4 * (first + row) : kZero4;
        out[row] = Dp4(p, c);
    }
}

// Sets what a program leaves unwritten: w of 1 for position and texture coordinates, white for the
// first colour and 1 for fog. It has to run before any instruction, because masked writes keep the
// other components.
void InitOutput(VertexOutput& out)
{
    out = {};
    out.position[3] = 1.0f;
    for (float& v : out.colour[0])
        v = 1.0f;
    for (auto& t : out.texCoord)
        t[3] = 1.0f;
    out.fog = 1.0f;
}

float Saturate(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Clamps colours to 0..1; position, texture coordinates and fog pass through unchanged. NaN is
// tested first because both comparisons in Saturate are false for it and would let it through.
void FinishOutput(VertexOutput& out)
{
    for (auto& colour : out.colour)
        for (float& v : colour)
            v = std::isnan(v) ? 0.0f : Saturate(v);
}

} // namespace

int32_t FixedFromFloat(float v)
{
    // Written as "not greater" so that NaN enters this branch too and becomes 0. Clamping before
    // the cast also keeps huge values from overflowing the integer.
    if (!(v > -1.0f)) return std::isnan(v) ? 0 : -256;
    if (v >= 1.0f) return 256;
    // Rounds to the nearest step, with halves going up: 0.3 gives floor(76.8 + 0.5) = 77, and -0.5
    // gives floor(-127.5) = -128.
    return static_cast<int32_t>(std::floor(v * 256.0f + 0.5f));
}

// out is cleared first and set only at the end, so after a failure it is null and errors holds the
// message. Recognise runs only on a complete program, whose operands have all passed the
// assembler's checks.
Result AssembleShader(std::string_view text, std::shared_ptr<const ShaderProgram>& out, std::string& errors)
{
    out.reset();
    errors.clear();
    auto program = std::make_shared<ShaderProgram>();
    Assembler assembler(errors);
    if (!assembler.Run(text, *program)) return kErrInvalidCall;
    program->native = Recognise(*program);
    out = program;
    return kOk;
}

Result CompileShader(std::string_view text, std::string_view entry, std::string_view profile,
                     std::shared_ptr<const ShaderProgram>& out, std::string& errors)
{
    return CompileMeshProgram(text, entry, profile, out, errors);
}

// inputs is indexed by v register and must cover each one the program reads; constants holds
// constantCount groups of four floats. Passing allowNative as false sends the recognised patterns
// through the interpreter, which gives a way to compare the two routes.
void RunVertexProgram(const ShaderProgram& program, const float (*inputs)[4], const float* constants,
                      uint32_t constantCount, VertexOutput& out, bool allowNative)
{
    InitOutput(out);
    // Tested before allowNative is looked at, because a mesh program runs from program.mesh and
    // not from the instruction list.
    if (program.native == NativeProgram::MeshVertex)
    {
        RunMeshVertexProgram(program.mesh, inputs, constants, constantCount, out);
        FinishOutput(out);
        return;
    }
    // Constants beyond the supplied count read as zero instead of running off the array.
    auto constant = [&](uint32_t i) { return i < constantCount ? constants + 4 * i : kZero4; };
    switch (allowNative ? program.native : NativeProgram::None)
    {
    case NativeProgram::VsTransformColourTex:
    {
        // The instruction order is fixed by Recognise, so c[0], c[1] and c[2] are known to be
        // position, colour and texture coordinate. Only the input numbers still vary.
        const Instruction* c = program.code.data();
        Transform(out.position, inputs[c[0].source[0].index], constants, constantCount, 0);
        std::memcpy(out.colour[0], inputs[c[1].source[0].index], sizeof(float) * 4);
        std::memcpy(out.texCoord[0], inputs[c[2].source[0].index], sizeof(float) * 4);
        FinishOutput(out);
        return;
    }
    case NativeProgram::VsPassColourTex:
    {
        const Instruction* c = program.code.data();
        std::memcpy(out.position, inputs[c[0].source[0].index], sizeof(float) * 4);
        std::memcpy(out.colour[0], inputs[c[1].source[0].index], sizeof(float) * 4);
        std::memcpy(out.texCoord[0], inputs[c[2].source[0].index], sizeof(float) * 4);
        FinishOutput(out);
        return;
    }
    case NativeProgram::VsTransformConstColour:
    {
        const Instruction* c = program.code.data();
        Transform(out.position, inputs[c[0].source[0].index], constants, constantCount, 0);
        std::memcpy(out.colour[0], constant(c[1].source[0].index), sizeof(float) * 4);
        FinishOutput(out);
        return;
    }
    case NativeProgram::VsTwoTransforms:
    {
        const Instruction* c = program.code.data();
        float r0[4];
        Transform(r0, inputs[c[0].source[0].index], constants, constantCount, 0);
        Transform(out.position, r0, constants, constantCount, 4);
        const SourceOperand& colour = c[2].source[0];
        std::memcpy(out.colour[0],
                    colour.file == RegisterFile::Input ? inputs[colour.index] : constant(colour.index),
                    sizeof(float) * 4);
        std::memcpy(out.texCoord[0], inputs[c[3].source[0].index], sizeof(float) * 4);
        FinishOutput(out);
        return;
    }
    default:
        break;
    }

    // Zeroed for each vertex, so a register read before it is written gives 0 and nothing carries
    // over from the previous vertex.
    float temps[12][4] = {};
    auto read = [&](const SourceOperand& s, float* v)
    {
        const float* reg = kZero4;
        switch (s.file)
        {
        case RegisterFile::Temp:
            reg = temps[s.index];
            break;
        case RegisterFile::Input:
            reg = inputs[s.index];
            break;
        case RegisterFile::Constant:
            reg = constant(s.index);
            break;
        default:
            break;
        }
        // Copies the swizzled value out, so an instruction may read and write the same register:
        // "mov r0, r0.wzyx" sees the old r0 throughout.
        for (int i = 0; i < 4; ++i)
            v[i] = s.negate ? -reg[s.swizzle[i]] : reg[s.swizzle[i]];
    };
    for (const Instruction& in : program.code)
    {
        float a[4], b[4], c[4], r[4];
        if (in.sourceCount > 0) read(in.source[0], a);
        // For m4x4 the second operand is the start of a matrix, so it is not loaded as a value;
        // Transform takes its index below.
        if (in.sourceCount > 1 && in.op != Opcode::M4x4) read(in.source[1], b);
        if (in.sourceCount > 2) read(in.source[2], c);
        switch (in.op)
        {
        case Opcode::Mov:
            std::memcpy(r, a, sizeof r);
            break;
        case Opcode::Add:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] + b[i];
            break;
        case Opcode::Sub:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] - b[i];
            break;
        case Opcode::Mul:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] * b[i];
            break;
        case Opcode::Mad:
            for (int i = 0; i < 4; ++i)
            {
                const float product = a[i] * b[i];
                r[i] = product + c[i];
            }
            break;
        case Opcode::Dp3:
            r[0] = r[1] = r[2] = r[3] = Dp3(a, b);
            break;
        case Opcode::Dp4:
            r[0] = r[1] = r[2] = r[3] = Dp4(a, b);
            break;
        case Opcode::M4x4:
            Transform(r, a, constants, constantCount, in.source[1].index);
            break;
        default:
            continue;
        }
        float* dest = nullptr;
        switch (in.dest.file)
        {
        case RegisterFile::Temp:
            dest = temps[in.dest.index];
            break;
        case RegisterFile::Position:
            dest = out.position;
            break;
        case RegisterFile::Colour:
            dest = out.colour[in.dest.index];
            break;
        case RegisterFile::TexCoord:
            dest = out.texCoord[in.dest.index];
            break;
        case RegisterFile::Fog:
            // Fog is a single float taken from the x component, so a mask without x writes
            // nothing. The continue goes to the next instruction, past the masked copy, as there
            // is no four-float destination.
            if ((in.dest.mask & 1) != 0) out.fog = r[0];
            continue;
        default:
            continue;
        }
        for (int i = 0; i < 4; ++i)
            if ((in.dest.mask >> i) & 1) dest[i] = r[i];
    }
    FinishOutput(out);
}

// Runs one pixel and leaves r0 in out as four integers, 256 being 1.0. For an assembled program
// each lies in -256..256, and is 0 if never written.
void RunPixelProgram(const ShaderProgram& program, const PixelState& state, int32_t* out)
{
    if (program.native == NativeProgram::MeshPixel)
    {
        RunMeshPixelProgram(program.mesh, state, out);
        return;
    }
    int32_t temps[2][4] = {};
    int32_t textures[4][4];
    // Until a tex instruction fills it, a t register holds its texture coordinate, clamped to
    // -1..1 by the conversion. A stage with no coordinates reads as zero.
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 4; ++i)
            textures[s][i] = state.texCoord[s] != nullptr ? FixedFromFloat(state.texCoord[s][i]) : 0;
    static const int32_t kNone[4] = {0, 0, 0, 0};
    auto read = [&](const SourceOperand& s, int32_t* v)
    {
        const int32_t* reg = kNone;
        switch (s.file)
        {
        case RegisterFile::Temp:
            reg = temps[s.index];
            break;
        case RegisterFile::Input:
            reg = state.colour[s.index];
            break;
        case RegisterFile::Constant:
            reg = state.constants[s.index];
            break;
        case RegisterFile::Texture:
            reg = textures[s.index];
            break;
        default:
            break;
        }
        for (int i = 0; i < 4; ++i)
            v[i] = s.negate ? -reg[s.swizzle[i]] : reg[s.swizzle[i]];
    };
    for (const Instruction& in : program.code)
    {
        int32_t a[4] = {}, b[4] = {}, c[4] = {}, r[4];
        if (in.sourceCount > 0) read(in.source[0], a);
        if (in.sourceCount > 1) read(in.source[1], b);
        if (in.sourceCount > 2) read(in.source[2], c);
        switch (in.op)
        {
        case Opcode::Tex:
            // The sampler gets the original float coordinates, not the clamped integers in
            // textures, so coordinates beyond 1 keep their full value.
            state.sample(state.context, in.dest.index, state.texCoord[in.dest.index], r);
            break;
        case Opcode::Mov:
            std::memcpy(r, a, sizeof r);
            break;
        case Opcode::Add:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] + b[i];
            break;
        case Opcode::Sub:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] - b[i];
            break;
        case Opcode::Mul:
            for (int i = 0; i < 4; ++i)
                r[i] = FixedMul(a[i], b[i]);
            break;
        case Opcode::Mad:
            for (int i = 0; i < 4; ++i)
                r[i] = FixedMul(a[i], b[i]) + c[i];
            break;
        case Opcode::Dp3:
            // Each product carries 16 fraction bits, so the sum is rounded once and shifted back
            // by 8. With 128 (0.5) in x on both sides and zeros elsewhere, (16384 + 128) >> 8 =
            // 64, which is 0.25.
            r[0] = r[1] = r[2] = r[3] = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + 128) >> 8;
            break;
        case Opcode::Dp4:
            r[0] = r[1] = r[2] = r[3] = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + 128) >> 8;
            break;
        case Opcode::Cnd:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] > 128 ? b[i] : c[i];
            break;
        default:
            continue;
        }
        for (int i = 0; i < 4; ++i)
        {
            // The shift comes before the clamp, so a sum above 1.0 can be halved without loss: 200
            // + 200 = 400 gives 200 with _d2, where clamping first would give 128.
            int32_t v = in.shift >= 0 ? r[i] * (1 << in.shift) : (r[i] >> 1);
            v = in.saturate ? std::clamp(v, 0, 256) : std::clamp(v, -256, 256);
            r[i] = v;
        }
        int32_t* dest =
            in.dest.file == RegisterFile::Texture ? textures[in.dest.index] : temps[in.dest.index];
        for (int i = 0; i < 4; ++i)
            if ((in.dest.mask >> i) & 1) dest[i] = r[i];
    }
    std::memcpy(out, temps[0], sizeof(int32_t) * 4);
}

} // namespace platform::render
