/*
 * Checks the bytes of a record file and hands out bounded readers over its records. Load owns the
 * buffer it frames, while Frame alone points into the caller's bytes, which must outlive the
 * frame. Both drop the previous frame first, so a refused file leaves an empty one.
 */
#include "game/world/record_file.h"

#include "engine/core/wad_system.h"

int32_t cRecordFile::Load(const char* path, uint32_t recordSize, int32_t missingResult)
{
    Release();
    cWadSystem::Get();
    uint8_t* buffer = LoadAssetFile(path, nullptr, nullptr, 1);
    if (!buffer) return missingResult;
    const int32_t result = Frame(buffer, cWadSystem::Get()->GetLastSize(), recordSize);
    if (result != 0)
    {
        delete[] buffer;
        return result;
    }
    // Ownership is taken only after Frame, because Frame calls Release, which would delete the
    // buffer if m_Owned already held it.
    m_Owned = buffer;
    return 0;
}

int32_t cRecordFile::Frame(const uint8_t* data, size_t size, uint32_t recordSize)
{
    Release();
    if (!data || recordSize == 0 || size < kHeaderSize) return kRecordFileRefused;
    cRecordReader header(data, kHeaderSize);
    const int32_t count = header.S32(kCountOffset);
    // The count is checked against the bytes actually there, so a cut file is never read past its end.
    if (count < 0 || static_cast<uint64_t>(count) * recordSize > size - kHeaderSize)
        return kRecordFileRefused;
    m_Data = data;
    m_Size = size;
    m_RecordSize = recordSize;
    m_Count = count;
    return 0;
}

void cRecordFile::Release()
{
    delete[] m_Owned;
    m_Owned = nullptr;
    m_Data = nullptr;
    m_Size = 0;
    m_RecordSize = 0;
    m_Count = 0;
}

cRecordReader cRecordFile::GetRecord(int32_t i) const
{
    if (i < 0 || i >= m_Count) return cRecordReader(nullptr, 0);
    return cRecordReader(m_Data + kHeaderSize + static_cast<size_t>(i) * m_RecordSize, m_RecordSize);
}
