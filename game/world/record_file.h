#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/save_record.h"

constexpr int32_t kRecordFileMissing = 13; // CITIES.BIN answers 21 instead
constexpr int32_t kRecordFileRefused = 4;

// The frame every database record file (.BIN) shares, little-endian: a 16-byte header of which only the s32
// record count at offset 8 is read, then count fixed-size records back to back. A file is refused as a whole
// when its header is cut short, its count is negative or its records would run past its end; bytes after the
// last record are ignored.
class cRecordFile
{
public:
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kCountOffset = 8;

    cRecordFile() = default;
    ~cRecordFile() { Release(); }
    cRecordFile(const cRecordFile&) = delete;
    cRecordFile& operator=(const cRecordFile&) = delete;

    // Reads the whole file through the asset loader (loose files first). 0; missingResult when there is no
    // such file; 4 when it is refused.
    int32_t Load(const char* path, uint32_t recordSize, int32_t missingResult = kRecordFileMissing);
    // Frames bytes that stay the caller's: 0, or 4 when refused (nothing is then framed).
    int32_t Frame(const uint8_t* data, size_t size, uint32_t recordSize);
    // Frees a loaded file; the frame becomes empty.
    void Release();

    int32_t GetCount() const { return m_Count; }
    uint32_t GetRecordSize() const { return m_RecordSize; }
    // A bounded reader over record i (0 .. count - 1); outside that, a reader over nothing, whose reads give
    // 0.
    cRecordReader GetRecord(int32_t i) const;

private:
    uint8_t* m_Owned = nullptr;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    uint32_t m_RecordSize = 0;
    int32_t m_Count = 0;
};
