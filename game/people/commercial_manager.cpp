/*
 * Renews a person in place and moves him to and from a save record whose first word is a check
 * value.
 */
#include "game/people/commercial_manager.h"

#include <cstring>

#include "game/world/save_record.h"
#include "game/world/save_stream.h"

cCommercialManager::cCommercialManager()
{
    cPerson::Reset();
}

cCommercialManager::~cCommercialManager()
{
    cPerson::Reset();
}

void cCommercialManager::Renew()
{
    const RecordRef ref = GetRef();
    Reset();
    // The reference must be back before Regenerate, which takes its seed from it.
    SetRef(ref);
    Regenerate();
    SetActive(1);
}

int32_t cCommercialManager::WriteRecord(cSaveStream& stream, uint8_t* record, size_t size)
{
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    std::memset(record, 0, kRecordSize);
    cRecordWriter(record, kRecordSize).U32(0, kCheckValue);
    // The check value fills bytes 0 to 3, so the person's part starts at offset 4; ReadRecord must
    // skip the same four bytes.
    return cPerson::WriteRecord(stream, record, kRecordSize, 4);
}

int32_t cCommercialManager::ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size)
{
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    if (cRecordReader(record, kRecordSize).U32(0) != kCheckValue) return kSaveErrBadChunk;
    Reset();
    return cPerson::ReadRecord(stream, record + 4, cPerson::kRecordSize);
}
