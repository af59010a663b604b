// Builds an r2 tagged-tree image: the root group, nested groups and typed keys, in the reader's exact layout.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content
{
// Byte sizes of the three blocks of an r2 image.
struct R2BlockSizes
{
    uint32_t names = 0;
    uint32_t strings = 0;
    uint32_t nodes = 0;
};

class R2Writer
{
public:
    explicit R2Writer(const std::string& rootName = "root");

    void SetTag(uint32_t tag) { m_tag = tag; }
    void BeginGroup(const std::string& name);
    // Closes the innermost group; throws when only the root is open.
    void EndGroup();
    void AddInt(const std::string& name, int32_t value);
    void AddFloat(const std::string& name, float value);
    void AddString(const std::string& name, const std::string& text);
    void AddData(const std::string& name, uint32_t value);
    int OpenGroups() const { return int(m_open.size()); }

    // The complete file image. Each block is padded with zero bytes up to the given minimum, which keeps a
    // later index loadable into the blocks of this one.
    std::vector<uint8_t> Finish(const R2BlockSizes& minimum = {}) const;
    // Block sizes of the image Finish would give without padding.
    R2BlockSizes Sizes() const;

private:
    uint32_t Intern(std::vector<uint8_t>& pool, std::map<std::string, uint32_t>& seen,
                    const std::string& text);
    void AddNode(uint32_t size, uint32_t name, uint32_t flags, const uint32_t* value);

    uint32_t m_tag = 0x00003252; // "R2"
    std::vector<uint8_t> m_names, m_strings, m_nodes;
    std::map<std::string, uint32_t> m_nameOffsets, m_stringOffsets;
    struct Open
    {
        uint32_t start, name;
    };
    std::vector<Open> m_open;
};
} // namespace content
