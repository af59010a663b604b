/*
 * Converts a readable list of textures with their hits and dimensions into a binary file of
 * fixed-size records. ParseTexGraphText limits the numbers and path lengths to what the records
 * hold and refuses repeated paths; BuildTexGraphFile then writes the entries in source order.
 */
#include "tools/content/texgraph_writer.h"

#include "tools/content/source_text.h"

#include <set>
#include <stdexcept>

namespace content
{
namespace
{
constexpr size_t kHeaderSize = 8;
// 128 bytes of name, 4 of hits, 2 each of width and height, and 4 of depth make 140.
constexpr size_t kRecordSize = 140;
constexpr size_t kNameRoom = 128;
// The graph counts saved hits up to this; the fixed UI textures it adds at start-up rank above any of them.
constexpr uint32_t kMostHits = 500000;
} // namespace

std::vector<TexGraphEntry> ParseTexGraphText(const std::string& text, const std::string& sourceName)
{
    std::vector<TexGraphEntry> entries;
    std::set<std::string> seen;
    ForEachSourceLine(text, sourceName, [&](const std::vector<std::string>& words, int) {
        if (words.size() != 5) throw std::runtime_error("expected '<hits> <width> <height> <depth> <path>'");
        TexGraphEntry entry;
        entry.hits = Number(words[0], kMostHits, "hits");
        // Width and height are stored in two bytes each, hence the limit of 0xFFFF.
        entry.width = Number(words[1], 0xFFFF, "a width");
        entry.height = Number(words[2], 0xFFFF, "a height");
        entry.depth = Number(words[3], 64, "a depth");
        entry.path = words[4];
        // The graph compares paths without case; 127 characters and its terminating zero fill the name.
        if (entry.path.size() >= kNameRoom) throw std::runtime_error("a path of 128 characters or more");
        // The key folds ASCII letters to upper case and '/' to '\', so "bg/a.png" and "BG\A.PNG"
        // count as one path. The entry keeps its path as written.
        std::string key;
        for (char c : entry.path)
            key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c == '/' ? '\\' : c;
        if (!seen.insert(key).second) throw std::runtime_error(entry.path + " is listed twice");
        entries.push_back(std::move(entry));
    });
    return entries;
}

std::vector<uint8_t> BuildTexGraphFile(const std::vector<TexGraphEntry>& entries)
{
    // The zero fill supplies the fourth byte of the magic and the padding after each name.
    std::vector<uint8_t> out(kHeaderSize + kRecordSize * entries.size(), 0);
    out[0] = 'T';
    out[1] = 'X';
    out[2] = 'G';
    PutLittleEndian(out, 4, static_cast<uint32_t>(entries.size()));
    size_t at = kHeaderSize;
    for (const TexGraphEntry& entry : entries)
    {
        // Stops after 127 characters even for entries that did not come from the parser, so the
        // last name byte stays zero.
        for (size_t i = 0; i < entry.path.size() && i + 1 < kNameRoom; ++i)
            out[at + i] = static_cast<uint8_t>(entry.path[i]);
        PutLittleEndian(out, at + 128, entry.hits);
        PutLittleEndian(out, at + 132, entry.width, 2);
        PutLittleEndian(out, at + 134, entry.height, 2);
        PutLittleEndian(out, at + 136, entry.depth);
        at += kRecordSize;
    }
    return out;
}
} // namespace content
