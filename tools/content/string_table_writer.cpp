/*
 * Turns readable "index: text" lines into encoded strings, then packs those into a text block and
 * an array of offsets. ParseStringTableText checks the index of a line and passes the rest to
 * DecodeLine, whose errors it rethrows with source name and line number. A text's place in the
 * returned vector is its index, and BuildStringTable writes one offset per element in that order.
 */
#include "tools/content/string_table_writer.h"

#include <map>
#include <stdexcept>

namespace content
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escapes are undone here; the UTF-8 runs between raw bytes are converted to the code page.
std::string DecodeLine(const std::string& body, eCodepage codepage)
{
    // run collects UTF-8 still to be converted, out holds finished code page bytes.
    std::string out, run;
    for (size_t i = 0; i < body.size(); ++i)
    {
        const char c = body[i];
        // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
        // negative there and be refused as control characters.
        if (uint8_t(c) < 0x20 && c != '\t') throw std::runtime_error("control character in a text");
        if (c != '\\')
        {
            run.push_back(c);
            continue;
        }
        if (++i >= body.size()) throw std::runtime_error("a text ends with a lone '\\'");
        switch (body[i])
        {
        case '\\':
            run.push_back('\\');
            break;
        case 'n':
            run.push_back('\n');
            break;
        case 'r':
            run.push_back('\r');
            break;
        case 't':
            run.push_back('\t');
            break;
        case 'x':
        {
            // The bounds tests come before the reads, so a text ending in "\x4" gives lo = -1 and
            // the error below.
            const int hi = i + 1 < body.size() ? HexDigit(body[i + 1]) : -1;
            const int lo = i + 2 < body.size() ? HexDigit(body[i + 2]) : -1;
            if (hi < 0 || lo < 0) throw std::runtime_error("\\x needs two hex digits");
            if (hi == 0 && lo == 0) throw std::runtime_error("\\x00 would end the text");
            // The pending run must be converted before the raw byte is added, or the order would
            // change. For "a\xE9b", out receives "a", then 0xE9 unconverted, and "b" follows from
            // the final return.
            out += EncodeText(run, codepage);
            run.clear();
            out.push_back(char(hi * 16 + lo));
            i += 2;
            break;
        }
        default:
            throw std::runtime_error(std::string("unknown escape \\") + body[i]);
        }
    }
    return out + EncodeText(run, codepage);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

std::vector<std::string> ParseStringTableText(const std::string& text, const std::string& sourceName,
                                              eCodepage codepage)
{
    std::vector<std::string> texts;
    size_t start = 0;
    // The counter also advances on blank and comment lines, so messages give the true line of the
    // source.
    for (int line = 1; start < text.size(); ++line)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        size_t i = row.find_first_not_of(" \t");
        if (i == std::string::npos || row[i] == '#') continue;
        auto fail = [&](const std::string& message)
        { throw std::runtime_error(sourceName + ":" + std::to_string(line) + ": " + message); };
        const size_t digits = i;
        while (i < row.size() && row[i] >= '0' && row[i] <= '9')
            ++i;
        // At most nine digits are taken, so the value cannot overflow in std::stoul.
        if (i == digits || i >= row.size() || row[i] != ':' || i - digits > 9) fail("expected 'index: text'");
        const unsigned long index = std::stoul(row.substr(digits, i - digits));
        // Comparing with the number of texts so far refuses gaps, repeats and reordering alike:
        // after 0 and 1 only 2 passes.
        if (index != texts.size())
            fail("index " + std::to_string(index) + " where " + std::to_string(texts.size()) +
                 " was expected");
        ++i;
        if (i < row.size() && row[i] == ' ') ++i;
        try
        {
            texts.push_back(DecodeLine(row.substr(i), codepage));
        }
        catch (const std::runtime_error& e)
        {
            fail(e.what());
        }
    }
    return texts;
}

StringTableImage BuildStringTable(const std::vector<std::string>& texts)
{
    StringTableImage image;
    // Maps each text already laid out to its offset. "A", "BC", "A" give the block A 0 B C 0 and
    // the offsets 0, 2, 0.
    std::map<std::string, uint32_t> placed;
    for (const std::string& t : texts)
    {
        if (t.find('\0') != std::string::npos) throw std::runtime_error("a text holds a NUL byte");
        auto found = placed.find(t);
        uint32_t offset;
        if (found != placed.end())
            offset = found->second;
        else
        {
            if (image.texts.size() + t.size() + 1 > 0xFFFFFFFFull)
                throw std::runtime_error("the text block passes 4 GiB");
            offset = uint32_t(image.texts.size());
            image.texts.insert(image.texts.end(), t.begin(), t.end());
            image.texts.push_back(0);
            placed.emplace(t, offset);
        }
        PutU32(image.offsets, offset);
    }
    return image;
}

std::string OffsetPathFor(const std::string& textPath)
{
    const size_t slash = textPath.find_last_of("/\\");
    const size_t dot = textPath.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/list" becomes "a.b/list.SOF", while
    // "a.b/list.SIN" has its extension replaced.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return textPath + ".SOF";
    return textPath.substr(0, dot + 1) + "SOF";
}
} // namespace content
