/*
 * Builds an r2 image from three growing blocks: names, strings and nodes. Nodes refer to names and
 * string values by byte offset into their block, where each distinct text is stored once.
 * BeginGroup and EndGroup must pair up, because a group's size is filled in only on closing; the
 * constructor opens the root and Finish closes it. Finish works on copies, so the writer's own
 * blocks stay as they were.
 */
#include "tools/content/r2_writer.h"

#include "engine/core/r2_file.h"

#include <cstring>
#include <stdexcept>

namespace content
{
namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Overwrites four bytes that must already exist; it serves the sizes that become known only later.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}
} // namespace

R2Writer::R2Writer(const std::string& rootName)
{
    BeginGroup(rootName);
}

// Returns the offset of the text in the pool, first adding an entry of hash, length, bytes and a
// closing zero if the text is new. In an empty pool, root lands at 0 and takes 4 + 4 + 4 + 1 = 13
// bytes, so the next entry starts at 13, unaligned.
uint32_t R2Writer::Intern(std::vector<uint8_t>& pool, std::map<std::string, uint32_t>& seen,
                          const std::string& text)
{
    // The hash is taken from a C string, so with a NUL inside it would cover less text than the
    // stored length says.
    if (text.find('\0') != std::string::npos) throw std::runtime_error("a name or string holds a NUL byte");
    auto found = seen.find(text);
    if (found != seen.end()) return found->second;
    const uint32_t offset = uint32_t(pool.size());
    PutU32(pool, uint32_t(R2HashKey(text.c_str())));
    PutU32(pool, uint32_t(text.size()));
    pool.insert(pool.end(), text.begin(), text.end());
    pool.push_back(0);
    seen.emplace(text, offset);
    return offset;
}

// Writes 12 bytes, or 16 with a value. The size is stored as given, so the caller must pass the
// one that matches.
void R2Writer::AddNode(uint32_t size, uint32_t name, uint32_t flags, const uint32_t* value)
{
    PutU32(m_nodes, size);
    PutU32(m_nodes, name);
    m_nodes.push_back(uint8_t(flags));
    m_nodes.push_back(uint8_t(flags >> 8));
    m_nodes.push_back(0);
    m_nodes.push_back(0);
    if (value) PutU32(m_nodes, *value);
}

void R2Writer::BeginGroup(const std::string& name)
{
    const uint32_t offset = Intern(m_names, m_nameOffsets, name);
    m_open.push_back({uint32_t(m_nodes.size()), offset});
    // The size word spans the whole group; it is set when the group is closed.
    AddNode(0, offset, kR2KindGroupStart | kR2TypeNone, nullptr);
}

void R2Writer::EndGroup()
{
    // The last entry is the root, which is left for Finish to close.
    if (m_open.size() < 2) throw std::runtime_error("'}' without an open group");
    const Open group = m_open.back();
    m_open.pop_back();
    AddNode(kR2NodeHeaderSize, group.name, kR2KindGroupEnd | kR2TypeNone, nullptr);
    // The size runs from the start node through the end node: a group with one int has 12 + 16 +
    // 12 = 40 bytes.
    SetU32(m_nodes, group.start, uint32_t(m_nodes.size() - group.start));
}

void R2Writer::AddInt(const std::string& name, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    AddNode(16, Intern(m_names, m_nameOffsets, name), kR2KindValue | kR2TypeInt, &bits);
}

void R2Writer::AddFloat(const std::string& name, float value)
{
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the number, turning 1.5 into 1.
    std::memcpy(&bits, &value, sizeof(bits));
    AddNode(16, Intern(m_names, m_nameOffsets, name), kR2KindValue | kR2TypeFloat, &bits);
}

void R2Writer::AddString(const std::string& name, const std::string& text)
{
    const uint32_t nameOffset = Intern(m_names, m_nameOffsets, name);
    const uint32_t textOffset = Intern(m_strings, m_stringOffsets, text);
    AddNode(16, nameOffset, kR2KindValue | kR2TypeString, &textOffset);
}

void R2Writer::AddData(const std::string& name, uint32_t value)
{
    AddNode(16, Intern(m_names, m_nameOffsets, name), kR2KindValue | kR2TypeData, &value);
}

R2BlockSizes R2Writer::Sizes() const
{
    // Root end node and end-of-tree node follow the nodes written so far.
    return {uint32_t(m_names.size()), uint32_t(m_strings.size()),
            uint32_t(m_nodes.size() + 2 * kR2NodeHeaderSize)};
}

std::vector<uint8_t> R2Writer::Finish(const R2BlockSizes& minimum) const
{
    if (m_open.size() != 1) throw std::runtime_error("a group is not closed");
    std::vector<uint8_t> nodes = m_nodes;
    const Open& root = m_open.front();
    auto addNode = [&nodes](uint32_t name, uint32_t flags)
    {
        PutU32(nodes, kR2NodeHeaderSize);
        PutU32(nodes, name);
        nodes.push_back(uint8_t(flags));
        nodes.push_back(uint8_t(flags >> 8));
        nodes.push_back(0);
        nodes.push_back(0);
    };
    // The root's size is set between these two nodes, so it includes the root's end node but not
    // the end-of-tree node.
    addNode(root.name, kR2KindGroupEnd | kR2TypeNone);
    SetU32(nodes, root.start, uint32_t(nodes.size() - root.start));
    addNode(root.name, kR2KindEndOfTree | kR2TypeNone);

    std::vector<uint8_t> names = m_names, strings = m_strings;
    // Padding is added after the root's size is set, which leaves it out, and before the header
    // offsets are worked out, which count it.
    if (names.size() < minimum.names) names.resize(minimum.names, 0);
    if (strings.size() < minimum.strings) strings.resize(minimum.strings, 0);
    if (nodes.size() < minimum.nodes) nodes.resize(minimum.nodes, 0);

    // Summed in 64 bits so that the total cannot wrap before it is compared.
    const uint64_t total = uint64_t(kR2HeaderSize) + names.size() + strings.size() + nodes.size();
    if (total > 0x7FFFFFFFu) throw std::runtime_error("the tree is too large for an r2 file");
    std::vector<uint8_t> image;
    image.reserve(size_t(total));
    // The header holds the tag, the file offsets of names, strings and nodes, and the total size.
    PutU32(image, m_tag);
    PutU32(image, kR2HeaderSize);
    PutU32(image, uint32_t(kR2HeaderSize + names.size()));
    PutU32(image, uint32_t(kR2HeaderSize + names.size() + strings.size()));
    PutU32(image, uint32_t(total));
    image.insert(image.end(), names.begin(), names.end());
    image.insert(image.end(), strings.begin(), strings.end());
    image.insert(image.end(), nodes.begin(), nodes.end());
    return image;
}
} // namespace content
