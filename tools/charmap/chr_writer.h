#pragma once

// Writer of character map files (.CHR), shared by the generator and the tests' fixtures.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace chr_writer
{
constexpr size_t kHeaderSize = 272;

struct ChrImage
{
    uint32_t version = 2;
    uint32_t extra = 0;
    std::vector<uint16_t> codes;   // N codes; N is the count of the file
    std::vector<uint32_t> entries; // E 4-byte entries
    std::vector<uint8_t> upper;    // written only when version > 1
    std::vector<uint8_t> lower;
    // Header counts written in place of the real ones, for damaged fixtures.
    std::optional<int32_t> countField;
    std::optional<int32_t> entryCountField;
};

inline void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> Encode(const ChrImage& image)
{
    std::vector<uint8_t> out;
    PutU32(out, image.version);
    PutU32(out, static_cast<uint32_t>(image.countField.value_or(static_cast<int32_t>(image.codes.size()))));
    PutU32(out,
           static_cast<uint32_t>(image.entryCountField.value_or(static_cast<int32_t>(image.entries.size()))));
    PutU32(out, image.extra);
    out.resize(kHeaderSize, 0);
    for (uint16_t code : image.codes)
    {
        out.push_back(static_cast<uint8_t>(code));
        out.push_back(static_cast<uint8_t>(code >> 8));
    }
    for (uint32_t entry : image.entries)
        PutU32(out, entry);
    if (image.version > 1)
    {
        out.insert(out.end(), image.upper.begin(), image.upper.end());
        out.insert(out.end(), image.lower.begin(), image.lower.end());
    }
    return out;
}

// N = 256 with the identity code table: the shape of the game's own files.
inline ChrImage MakeByteImage(const std::vector<uint8_t>& upper, const std::vector<uint8_t>& lower)
{
    ChrImage image;
    image.codes.resize(256);
    for (int i = 0; i < 256; ++i)
        image.codes[i] = static_cast<uint16_t>(i);
    image.upper = upper;
    image.lower = lower;
    return image;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
} // namespace chr_writer
