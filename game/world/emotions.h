#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cGameClock;
class cRecordReader;
class cRecordWriter;

// One timed emotional effect on a subject. The same 20-byte layout is used by the emotion entries of the
// conversation scripts' nodes, hence the record reader and writer.
struct EmotionEntry
{
    static constexpr uint8_t kActive = 0x1;
    static constexpr int32_t kMaxAmount = 150;
    static constexpr uint16_t kDefaultStep = 2;
    static constexpr size_t kRecordSize = 20;

    uint8_t flags = 0;
    uint8_t unused[3] = {};
    int32_t type = 0;
    int32_t amount = 0; // remaining strength
    RecordRef subject;
    uint16_t step = kDefaultStep; // lost per game day
    uint16_t unused2 = 0;

    bool IsActive() const { return (flags & kActive) != 0; }

    // Inactive, no type, amount or subject, step 2.
    void Clear();
    // Active with the type and amount as given, no subject, step 2.
    void Activate(int32_t type, int32_t amount);
    // Stores at most 150; an amount below 1 ends the entry.
    void SetAmount(int32_t amount);

    // The 20-byte record at an offset of a bigger record.
    static EmotionEntry Read(cRecordReader& reader, size_t offset);
    void Write(cRecordWriter& writer, size_t offset) const;
};

static_assert(sizeof(EmotionEntry) == EmotionEntry::kRecordSize);

// The game core's table of timed emotions. Emptied when a game starts or the core is reset; not saved.
class cEmotions
{
public:
    static constexpr int32_t kEntryCount = 500;

    cEmotions() { Init(); }

    // Clears every entry and the trailing word.
    void Init();

    // Entry i, unchecked: for indexes answered by Find.
    EmotionEntry& GetEntry(int32_t i) { return m_Entries[i]; }
    // Entry i, or null outside 0..499.
    EmotionEntry* GetEntryChecked(int32_t i);

    // The first index from start on of an active entry of that type for that subject; -1 when there is none
    // or start is outside the table.
    int32_t Find(int32_t start, int32_t type, const RecordRef& subject) const;
    // Copies the entry (amount unchanged, not limited) into the first inactive slot: its index, or -1 when
    // every slot is active.
    int32_t Add(const EmotionEntry& entry);

    // The daily stage of the game step: on a new day every active entry loses its step (an amount above 150
    // is first brought down to 150 after the loss) and ends below 1. Always 0.
    int32_t DailyUpdate(const cGameClock& clock);

    int32_t CountActive() const;

private:
    EmotionEntry m_Entries[kEntryCount];
    uint32_t m_Spare = 0;
};
