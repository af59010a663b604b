/*
 * Turns the readable form of an r2 tree into the bytes of an r2 file. The lexer cuts the text into
 * tokens and resolves escapes, the parser checks their order, and an R2Writer collects the groups
 * and keys and yields the image at the end. Names and string values stay UTF-8, with marked raw
 * bytes among them, until the parser encodes them for the chosen code page. Tokens are pulled one
 * at a time and never put back. The first error ends the run as a runtime_error with source name
 * and line.
 */
#include "tools/content/r2_text.h"

#include "tools/content/r2_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace content
{
namespace
{
struct Token
{
    enum eKind
    {
        Word,
        Quoted,
        Open,
        Close,
        Equals,
        End
    } kind;
    std::string text; // words: as written; quoted: after escapes
    // One-based line the token stands on; the parser reports errors with it after the lexer has
    // moved on.
    int line;
};

// Hands out tokens on demand from a position that only moves forward. It keeps references to the
// text and the source name, so both must outlive it; the arguments of CompileR2Text do, because
// its parser is a temporary.
class Lexer
{
public:
    Lexer(const std::string& text, const std::string& source) : m_text(text), m_source(source) {}

    // The line is an argument because the fault may lie in an earlier token than the one last
    // read.
    [[noreturn]] void Error(int line, const std::string& message) const
    {
        throw std::runtime_error(m_source + ":" + std::to_string(line) + ": " + message);
    }

    // At the end of the text this returns End, again on each further call. Braces and '=' need no
    // blanks around them: width=640 gives a word, Equals and a word.
    Token Next()
    {
        SkipBlanks();
        if (m_pos >= m_text.size()) return {Token::End, "", m_line};
        const char c = m_text[m_pos];
        if (c == '{' || c == '}' || c == '=')
        {
            ++m_pos;
            return {c == '{'   ? Token::Open
                    : c == '}' ? Token::Close
                               : Token::Equals,
                    std::string(1, c), m_line};
        }
        if (c == '"') return Quoted();
        // The character here is neither blank nor special, so a word has at least one character. A
        // '#' ends a word too: 640#px is the word 640 followed by a comment.
        const size_t start = m_pos;
        for (; m_pos < m_text.size() && !IsSpecial(m_text[m_pos]); ++m_pos)
            if (uint8_t(m_text[m_pos]) < 0x20) Error(m_line, "control character in a word");
        return {Token::Word, m_text.substr(start, m_pos - start), m_line};
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsSpecial(char c)
    {
        return IsBlank(c) || c == '"' || c == '{' || c == '}' || c == '=' || c == '#';
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size())
        {
            const char c = m_text[m_pos];
            if (c == '#')
            {
                // Stops on the newline instead of passing it, so that the next round counts it in
                // m_line.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            }
            else if (IsBlank(c))
            {
                if (c == '\n') ++m_line;
                ++m_pos;
            }
            else
                break;
        }
    }

    // Gives 0 to 15, or -1 for another character, which lets Quoted treat a bad digit and the end
    // of the text alike.
    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Quoted text keeps UTF-8 runs and \xHH bytes apart: runs are converted later, bytes are not. A byte from
    // \xHH is marked by a preceding 0x01 byte, which cannot occur otherwise (control characters are refused).
    Token Quoted()
    {
        const int line = m_line;
        std::string out;
        // The increment first steps over the opening quote and later over the last character
        // handled, so an escape must leave m_pos on its own last character.
        for (++m_pos;; ++m_pos)
        {
            // Quoted text may not run over a line end; a break inside it is written as an escape.
            // A forgotten quote is therefore reported on its own line and does not swallow the
            // lines below.
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n') Error(line, "unterminated quoted text");
            const char c = m_text[m_pos];
            if (c == '"')
            {
                ++m_pos;
                return {Token::Quoted, out, line};
            }
            if (uint8_t(c) < 0x20 && c != '\t') Error(line, "control character in quoted text");
            if (c != '\\')
            {
                out.push_back(c);
                continue;
            }
            if (++m_pos >= m_text.size()) Error(line, "unterminated quoted text");
            switch (m_text[m_pos])
            {
            case '\\':
                out.push_back('\\');
                break;
            case '"':
                out.push_back('"');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'x':
            {
                // Each digit's position is checked before it is read. For \xE9, hi is 14 and lo is
                // 9, which gives 14 * 16 + 9 = 233.
                const int hi = m_pos + 1 < m_text.size() ? HexDigit(m_text[m_pos + 1]) : -1;
                const int lo = m_pos + 2 < m_text.size() ? HexDigit(m_text[m_pos + 2]) : -1;
                if (hi < 0 || lo < 0) Error(line, "\\x needs two hex digits");
                if (hi == 0 && lo == 0) Error(line, "\\x00 would end the text");
                // Values below 0x80 are marked as well. \x01 itself becomes two 0x01 bytes, which
                // Encode reads as one marker and one byte.
                out.push_back('\x01');
                out.push_back(char(hi * 16 + lo));
                m_pos += 2;
                break;
            }
            default:
                Error(line, std::string("unknown escape \\") + m_text[m_pos]);
            }
        }
    }

    const std::string& m_text;
    const std::string& m_source;
    size_t m_pos = 0;
    int m_line = 1;
};

// Converts the UTF-8 runs of a token's text and passes marked raw bytes through.
std::string Encode(const std::string& text, eCodepage codepage)
{
    // run gathers ordinary text until a marker cuts it. For ab\xE9c, ab is encoded first, then
    // byte 0xE9 is added untouched, then c is encoded, so the order is kept.
    std::string out, run;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\x01' && i + 1 < text.size())
        {
            out += EncodeText(run, codepage);
            run.clear();
            out.push_back(text[++i]);
        }
        else
            run.push_back(text[i]);
    }
    return out + EncodeText(run, codepage);
}

// Reads the whole word as an optional sign and a magnitude of at most 32 bits. out may already be
// written when the range check returns false, so callers use it only after true.
bool ParseInteger(const std::string& word, int64_t minimum, int64_t maximum, int64_t& out)
{
    if (word.empty()) return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const bool negative = word[0] == '-';
    const std::string digits = negative || word[0] == '+' ? word.substr(1) : word;
    // strtoull accepts a sign of its own, so a second one, as in --5, has to be refused here.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    // Base 10 unless 0x: a leading zero does not make a number octal.
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (hex && (digits[2] == '-' || digits[2] == '+' || digits[2] == ' ')) return false;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
    // The test on *end refuses words with a rest, such as 12px. The magnitude is limited before it
    // becomes signed, so the negation below cannot overflow.
    if (errno != 0 || *end != 0 || magnitude > 0xFFFFFFFFull) return false;
    out = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return out >= minimum && out <= maximum;
}

// Checks the grammar without recursion: nesting is held in the openLines list of Run and in the
// writer, not on the call stack.
class Parser
{
public:
    Parser(const std::string& text, const std::string& source, eCodepage codepage)
        : m_lexer(text, source), m_codepage(codepage)
    {
    }

    std::vector<uint8_t> Run()
    {
        Token token = m_lexer.Next();
        std::string rootName = "root";
        uint32_t tag = 0;
        bool haveTag = false;
        // root and tag may come in either order and may repeat, the last one winning. The writer
        // is made after this loop because its constructor already stores the root's name.
        while (token.kind == Token::Word && (token.text == "root" || token.text == "tag"))
        {
            const Token value = ExpectValue(token.text == "root");
            if (token.text == "root")
                rootName = Name(value);
            else
            {
                int64_t n;
                if (value.kind != Token::Word || !ParseInteger(value.text, 0, 0xFFFFFFFFll, n))
                    m_lexer.Error(value.line, "tag needs an unsigned 32-bit number");
                tag = uint32_t(n);
                haveTag = true;
            }
            token = m_lexer.Next();
        }
        R2Writer writer(rootName);
        if (haveTag) writer.SetTag(tag);
        // Lines of the group words still open, innermost last. It grows and shrinks with the
        // writer's own stack, which also holds the root.
        std::vector<int> openLines;
        for (;; token = m_lexer.Next())
        {
            if (token.kind == Token::End)
            {
                if (!openLines.empty()) m_lexer.Error(openLines.back(), "group is not closed");
                return writer.Finish();
            }
            if (token.kind == Token::Close)
            {
                if (openLines.empty()) m_lexer.Error(token.line, "'}' without an open group");
                writer.EndGroup();
                openLines.pop_back();
                continue;
            }
            if (token.kind != Token::Word)
                m_lexer.Error(token.line,
                              "expected group, int, float, string or data, found '" + token.text + "'");
            if (token.text == "group")
            {
                const std::string name = Name(ExpectValue(true));
                const Token open = m_lexer.Next();
                if (open.kind != Token::Open) m_lexer.Error(open.line, "expected '{' after the group name");
                writer.BeginGroup(name);
                openLines.push_back(token.line);
                continue;
            }
            // A root or tag line that comes after the first group or key ends up here too, and Key
            // refuses it as an unknown type.
            Key(writer, token);
        }
    }

private:
    Token ExpectValue(bool name)
    {
        const Token t = m_lexer.Next();
        if (t.kind != Token::Word && t.kind != Token::Quoted)
            m_lexer.Error(t.line, name ? "expected a name" : "expected a value");
        return t;
    }

    // Encodes names and also string values. A runtime_error from the encoding carries no position,
    // so it is thrown again with the token's line.
    std::string Name(const Token& t)
    {
        try
        {
            return Encode(t.text, m_codepage);
        }
        catch (const std::runtime_error& e)
        {
            m_lexer.Error(t.line, e.what());
        }
    }

    // Reads the rest of one statement after its type word: name, '=' and value. The type is
    // checked before more tokens are pulled, so a misspelt type is reported itself and not as a
    // missing '='.
    void Key(R2Writer& writer, const Token& type)
    {
        const std::string& kind = type.text;
        if (kind != "int" && kind != "float" && kind != "string" && kind != "data")
            m_lexer.Error(type.line, "expected group, int, float, string or data, found '" + kind + "'");
        const std::string name = Name(ExpectValue(true));
        const Token equals = m_lexer.Next();
        if (equals.kind != Token::Equals) m_lexer.Error(equals.line, "expected '=' after the key name");
        const Token value = ExpectValue(false);
        if (kind == "string")
        {
            if (value.kind != Token::Quoted) m_lexer.Error(value.line, "a string value is quoted");
            writer.AddString(name, Name(value));
            return;
        }
        if (value.kind != Token::Word) m_lexer.Error(value.line, "a number is not quoted");
        int64_t n;
        if (kind == "int")
        {
            // Hex words give the bit pattern, so 0xFFFFFFFF is -1.
            const bool hex =
                value.text.find("0x") != std::string::npos || value.text.find("0X") != std::string::npos;
            // The hex range starts at 0, so -0x1 is refused, while decimal words reach from
            // -2147483648 to 2147483647.
            if (!ParseInteger(value.text, hex ? 0 : INT32_MIN, hex ? 0xFFFFFFFFll : INT32_MAX, n))
                m_lexer.Error(value.line, "'" + value.text + "' is not a signed 32-bit integer");
            // Passing through uint32_t keeps the low 32 bits: 0x80000000 becomes -2147483648, and
            // -5 stays -5.
            writer.AddInt(name, int32_t(uint32_t(n)));
        }
        else if (kind == "data")
        {
            if (!ParseInteger(value.text, 0, 0xFFFFFFFFll, n))
                m_lexer.Error(value.line, "'" + value.text + "' is not an unsigned 32-bit number");
            writer.AddData(name, uint32_t(n));
        }
        else
        {
            errno = 0;
            char* end = nullptr;
            // strtof also accepts nan and inf, which isfinite refuses. 1e99 overflows and sets
            // errno, and 1.5f fails because the f is left over.
            const float f = std::strtof(value.text.c_str(), &end);
            if (*end != 0 || errno != 0 || !std::isfinite(f))
                m_lexer.Error(value.line, "'" + value.text + "' is not a finite float");
            writer.AddFloat(name, f);
        }
    }

    Lexer m_lexer;
    eCodepage m_codepage;
};
} // namespace

std::vector<uint8_t> CompileR2Text(const std::string& text, const std::string& sourceName, eCodepage codepage)
{
    return Parser(text, sourceName, codepage).Run();
}
} // namespace content
