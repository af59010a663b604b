#include "game/clubs/lineup.h"

#include <cstring>

void cLineup::RemovePlayer(const RecordRef& /*player*/)
{
    m_Changed = 1;
}

void cLineup::WriteSaveRecord(uint8_t* record) const
{
    if (record) std::memcpy(record, m_SavedRecord, kSaveRecordSize);
}

void cLineup::ReadSaveRecord(const uint8_t* record)
{
    if (record) std::memcpy(m_SavedRecord, record, kSaveRecordSize);
}
