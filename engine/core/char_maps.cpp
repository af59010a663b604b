/*
 * Loads the case tables of two code pages and uses them to change the case of text in place. Load
 * reads a file image into memory, and cCharMap::Parse checks its size in full before it replaces
 * anything in a map. Map then picks a table by the system's current language and rewrites the
 * buffer byte by byte, so a map has to be loaded before text goes through it.
 */
#include "engine/core/char_maps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/system.h"

namespace
{
constexpr int32_t kCyrillicCodePage = 1251;
constexpr int32_t kWesternCodePage = 1252;

// Bounds-checked little-endian reading of a file image.
class ImageReader
{
public:
    ImageReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The reading methods check nothing themselves, so a Has call must cover them first. That
    // keeps pos_ within size_, and the subtraction cannot wrap as pos_ + bytes could for a huge
    // count.
    bool Has(size_t bytes) const { return bytes <= size_ - pos_; }
    uint32_t U32()
    {
        const uint8_t* p = data_ + pos_;
        pos_ += 4;
        // The top byte is widened first, because 0x80 or more shifted left by 24 does not fit a
        // signed int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    uint16_t U16()
    {
        const uint8_t* p = data_ + pos_;
        pos_ += 2;
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    const uint8_t* Bytes(size_t count)
    {
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }
    void Skip(size_t count) { pos_ += count; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The one place the character map files are read from disk; at most limit bytes are taken.
bool ReadCharMapFile(const char* fileName, size_t limit, std::vector<uint8_t>& image)
{
    std::FILE* file = cFileSystem::Open(fileName, "rb");
    if (file == nullptr) return false;
    image.clear();
    uint8_t chunk[4096];
    while (image.size() < limit)
    {
        const size_t wanted = std::min(sizeof chunk, limit - image.size());
        const size_t got = cFileSystem::Read(chunk, 1, wanted, file);
        image.insert(image.end(), chunk, chunk + got);
        // A short read means the end of the file or a read error. The bytes read so far are still
        // handed over, and Parse decides whether they are enough.
        if (got < wanted) break;
    }
    cFileSystem::Close(file);
    return true;
}
} // namespace

void cCharMap::Free()
{
    codes.reset();
    upper.reset();
    lower.reset();
    count = 0;
    entries.RemoveAll();
}

int cCharMap::Parse(const uint8_t* data, size_t size)
{
    if (data == nullptr) return 0;
    ImageReader in(data, size);
    if (!in.Has(kHeaderSize)) return 0;
    const uint32_t version = in.U32();
    const int32_t newCount = static_cast<int32_t>(in.U32());
    const int32_t entryCount = static_cast<int32_t>(in.U32());
    const uint32_t newExtra = in.U32();
    in.Skip(kHeaderSize - 16);
    if (newCount < 0 || newCount > kMaxCount || entryCount < 0 || entryCount > kMaxEntries) return 0;

    const size_t n = static_cast<size_t>(newCount);
    // With N = 256, E = 0 and version 2 this is 512 + 0 + 512 = 1024 bytes after the header. Bytes
    // beyond that are ignored.
    const size_t needed = 2 * n + 4 * static_cast<size_t>(entryCount) + (version > 1 ? 2 * n : 0);
    if (!in.Has(needed)) return 0;

    // Everything is built aside and only taken over once the whole file has been read.
    std::unique_ptr<uint16_t[]> newCodes;
    if (n > 0)
    {
        newCodes = std::make_unique<uint16_t[]>(n);
        for (size_t i = 0; i < n; ++i)
            newCodes[i] = in.U16();
    }
    cPtrList newEntries;
    for (int32_t i = 0; i < entryCount; ++i)
    {
        auto* entry = new cCharMapEntry;
        const uint8_t* bytes = in.Bytes(4);
        for (int b = 0; b < 4; ++b)
            entry->bytes[b] = bytes[b];
        newEntries.Append(entry);
    }
    // Both maps start as identity, which is what a version 1 file keeps. They are allocated even
    // for n = 0, so IsLoaded holds for an empty map and Map leaves the text as it is.
    auto newUpper = std::make_unique<uint8_t[]>(n);
    auto newLower = std::make_unique<uint8_t[]>(n);
    for (size_t i = 0; i < n; ++i)
        newUpper[i] = newLower[i] = static_cast<uint8_t>(i);
    if (version > 1)
    {
        const uint8_t* upperBytes = in.Bytes(n);
        const uint8_t* lowerBytes = in.Bytes(n);
        for (size_t i = 0; i < n; ++i)
        {
            newUpper[i] = upperBytes[i];
            newLower[i] = lowerBytes[i];
        }
    }

    Free();
    codes = std::move(newCodes);
    count = newCount;
    entries = std::move(newEntries);
    extra = newExtra;
    upper = std::move(newUpper);
    lower = std::move(newLower);
    return 1;
}

int cCharMaps::IndexOf(int32_t codePage)
{
    // Other code pages share slot 0, which Init does not load and Map does not read.
    if (codePage == kCyrillicCodePage) return 2;
    if (codePage == kWesternCodePage) return 1;
    return 0;
}

const char* cCharMaps::FileNameOf(int32_t codePage)
{
    return codePage == kCyrillicCodePage ? "QV_RUSS.CHR" : "QV_EURO.CHR";
}

int cCharMaps::Init()
{
    FreeAll();
    Load(kWesternCodePage);
    Load(kCyrillicCodePage);
    return 0;
}

int cCharMaps::Load(int32_t codePage)
{
    std::vector<uint8_t> image;
    if (!ReadCharMapFile(FileNameOf(codePage), cCharMap::kMaxFileSize, image)) return 0;
    return maps_[IndexOf(codePage)].Parse(image.data(), image.size());
}

int cCharMaps::SetIdentity(int32_t codePage)
{
    cCharMap& map = maps_[IndexOf(codePage)];
    if (map.count < 0) return 0;
    // With no tables there is nothing to reset. The map stays unloaded, and Map still cuts text
    // that goes through it.
    if (!map.IsLoaded()) return 1;
    for (int32_t i = 0; i < map.count; ++i)
        map.upper[i] = map.lower[i] = static_cast<uint8_t>(i);
    return 1;
}

void cCharMaps::MapUpper(char* buffer) const
{
    Map(buffer, true);
}

void cCharMaps::MapLower(char* buffer) const
{
    Map(buffer, false);
}

void cCharMaps::Map(char* buffer, bool toUpper) const
{
    if (buffer == nullptr) return;
    const cCharMap& map = maps_[GetSystem().locale.IsRussian() ? 2 : 1];
    const uint8_t* table = toUpper ? map.upper.get() : map.lower.get();
    for (char* at = buffer; *at != '\0'; ++at)
    {
        if (table == nullptr)
        {
            *at = '\0';
            return;
        }
        // char may be signed, so the cast keeps bytes from 0x80 up from becoming negative indexes.
        // With a count of 128, byte 224 has no table entry and stays unchanged.
        const auto byte = static_cast<uint8_t>(*at);
        if (byte < map.count) *at = static_cast<char>(table[byte]);
    }
}

void cCharMaps::FreeAll()
{
    for (cCharMap& map : maps_)
        map.Free();
}
