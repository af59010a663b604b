/*
 * Keeps a fixed table of emotions that fade as game days pass. Add copies an entry into the first
 * free slot, Find looks one up by type and subject, and DailyUpdate takes the step off each active
 * entry until it ends. The active flag alone marks a slot as taken, so an index may later belong
 * to another emotion.
 */
#include "game/world/emotions.h"

#include "game/world/game_clock.h"
#include "game/world/save_record.h"

void EmotionEntry::Clear()
{
    *this = EmotionEntry();
}

void EmotionEntry::Activate(int32_t type_, int32_t amount_)
{
    // The other flag bits of the entry survive here, while Clear drops them all.
    flags |= kActive;
    type = type_;
    amount = amount_;
    subject.Clear();
    step = kDefaultStep;
}

void EmotionEntry::SetAmount(int32_t value)
{
    amount = value < kMaxAmount ? value : kMaxAmount;
    if (amount < 1) Clear();
}

// Bytes 1 to 3 and 18 to 19 of the record are padding: they are not read here, and Write puts
// nothing there.
EmotionEntry EmotionEntry::Read(cRecordReader& reader, size_t offset)
{
    EmotionEntry entry;
    entry.flags = reader.U8(offset + 0);
    entry.type = reader.S32(offset + 4);
    entry.amount = reader.S32(offset + 8);
    entry.subject = RecordRef(reader.U16(offset + 12), reader.U16(offset + 14));
    entry.step = reader.U16(offset + 16);
    return entry;
}

void EmotionEntry::Write(cRecordWriter& writer, size_t offset) const
{
    writer.U8(offset + 0, flags);
    writer.S32(offset + 4, type);
    writer.S32(offset + 8, amount);
    writer.U16(offset + 12, subject.index);
    writer.U16(offset + 14, subject.kind);
    writer.U16(offset + 16, step);
}

void cEmotions::Init()
{
    for (EmotionEntry& entry : m_Entries)
        entry.Clear();
    m_Spare = 0;
}

EmotionEntry* cEmotions::GetEntryChecked(int32_t i)
{
    return i >= 0 && i < kEntryCount ? &m_Entries[i] : nullptr;
}

int32_t cEmotions::Find(int32_t start, int32_t type, const RecordRef& subject) const
{
    // A negative start searches from the beginning. Passing the last hit plus one continues a
    // search.
    if (start < 0) start = 0;
    for (int32_t i = start; i < kEntryCount; ++i)
    {
        const EmotionEntry& entry = m_Entries[i];
        if (entry.IsActive() && entry.type == type && entry.subject == subject) return i;
    }
    return -1;
}

int32_t cEmotions::Add(const EmotionEntry& source)
{
    for (int32_t i = 0; i < kEntryCount; ++i)
    {
        EmotionEntry& entry = m_Entries[i];
        if (entry.IsActive()) continue;
        // Only the active bit is copied. An inactive source leaves the slot free, so the next Add
        // fills it again.
        entry.flags = (entry.flags & ~EmotionEntry::kActive) | (source.flags & EmotionEntry::kActive);
        entry.type = source.type;
        entry.amount = source.amount;
        entry.subject = source.subject;
        entry.step = source.step;
        return i;
    }
    return -1;
}

int32_t cEmotions::DailyUpdate(const cGameClock& clock)
{
    if (!clock.HasFlags(cGameClock::kNewDay)) return 0;
    for (EmotionEntry& entry : m_Entries)
    {
        if (!entry.IsActive()) continue;
        if (entry.amount <= 0)
        {
            entry.Clear();
            continue;
        }
        // Computed wide: the amount added through Add is not limited, and a step is up to 65535.
        int64_t amount = static_cast<int64_t>(entry.amount) - entry.step;
        // With a step of 2, 200 becomes 198 and is cut to 150; the next day gives 148.
        if (amount > EmotionEntry::kMaxAmount) amount = EmotionEntry::kMaxAmount;
        if (amount < 1)
            entry.Clear();
        else
            entry.amount = static_cast<int32_t>(amount);
    }
    return 0;
}

int32_t cEmotions::CountActive() const
{
    int32_t count = 0;
    for (const EmotionEntry& entry : m_Entries)
        count += entry.IsActive() ? 1 : 0;
    return count;
}
