#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/ptr_list.h"

// One 4-byte entry of a character map file; kept with the map, read by nothing.
struct cCharMapEntry
{
    uint8_t bytes[4];
};

// Upper- and lower-case byte maps of one 8-bit code page, as loaded from a .CHR file.
class cCharMap
{
public:
    // File layout (little-endian): u32 version, s32 count N, s32 entry count E, u32 extra, 256 unused header
    // bytes; N u16 codes; E 4-byte entries; when version > 1, the N-byte upper map and the N-byte lower map.
    static constexpr size_t kHeaderSize = 272;
    // Counts beyond these are refused as damaged: codes are 16-bit, and no map needs more entries than codes.
    static constexpr int32_t kMaxCount = 65536;
    static constexpr int32_t kMaxEntries = 65536;
    static constexpr size_t kMaxFileSize = kHeaderSize + 2 * static_cast<size_t>(kMaxCount) +
                                           4 * static_cast<size_t>(kMaxEntries) +
                                           2 * static_cast<size_t>(kMaxCount);

    std::unique_ptr<uint16_t[]> codes;
    int32_t count = 0;
    cPtrList entries;
    uint32_t extra = 0;
    std::unique_ptr<uint8_t[]> upper;
    std::unique_ptr<uint8_t[]> lower;

    void Free();
    bool IsLoaded() const { return upper != nullptr && lower != nullptr; }
    // Reads a whole file image: 1 on success; 0 for a damaged or short image, leaving this map untouched.
    int Parse(const uint8_t* data, size_t size);
};

// The character maps of the core system: index 1 code page 1252 (Western), index 2 code page 1251
// (Cyrillic), index 0 never loaded.
class cCharMaps
{
public:
    static constexpr int kMapCount = 3;

    cCharMaps() = default;
    ~cCharMaps() { FreeAll(); }
    cCharMaps(const cCharMaps&) = delete;
    cCharMaps& operator=(const cCharMaps&) = delete;

    static int IndexOf(int32_t codePage);
    static const char* FileNameOf(int32_t codePage);

    // Frees the maps and loads both code pages from the current directory; always 0, start-up goes on
    // without a map that is missing.
    int Init();
    // 1 when the file was read; 0 when it does not open or is damaged, leaving the map as it was.
    int Load(int32_t codePage);
    int SetIdentity(int32_t codePage);

    // Case a NUL-terminated buffer through the map of the current language's code page. Through a missing
    // map the text is cut to nothing.
    void MapUpper(char* buffer) const;
    void MapLower(char* buffer) const;

    void FreeAll();
    cCharMap& GetMap(int index) { return maps_[index]; }
    const cCharMap& GetMap(int index) const { return maps_[index]; }

private:
    void Map(char* buffer, bool toUpper) const;

    cCharMap maps_[kMapCount];
};
