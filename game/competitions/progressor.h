// The progressor: career events of the game world, kept as items for the human manager's screens. Each item
// is of a type read from the language folder's "PROGRESSOR.BIN" (with its texts in "PROGRESSOR.SIN"); the
// items are saved as the "PROGRESSOR" chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/world/collection.h"
#include "game/world/record_ref.h"

class cSaveStream;
class cStringTable;
class cGameClock;

// One type of career event: its texts and when its items are shown.
struct cProgressorType
{
    static constexpr uint32_t kRecordSize = 28;

    enum eMerge : uint32_t
    {
        kMergeNew = 0,     // a new item for every event
        kMergeAdd = 1,     // the amount is added to the matching item
        kMergeReplace = 2, // the matching item takes the event's values
        kMergeNewToo = 3,  // a new item for every event
    };

    uint16_t firstText = 0;
    uint16_t secondText = 0;
    bool always = false;
    uint32_t merge = kMergeNew;
    bool monthly = false;
    bool season = false;
    bool weekly = false;
    // How the progressor screen shows an item of the type: a tick or an up/down arrow, the value kinds of its
    // first two values and the alignments of its two blocks and two values.
    bool tick = false;
    bool arrow = false;
    uint32_t valueKind1 = 0;
    uint32_t valueKind2 = 0;
    uint32_t blockAlign1 = 0;
    uint32_t blockAlign2 = 0; // one bit
    uint32_t valueAlign1 = 0;
    uint32_t valueAlign2 = 0;
    // The record's seven little-endian words as read: the hub lays an item's lozenge out from them (hide bits
    // in the low byte of word 5, part places in words 2, 3, 4 and 6).
    uint32_t words[kRecordSize / 4] = {};

    void Read(cRecordReader& record);
};

// One item: an event's owner and subject, its amount and time, and the ready-made pictures of both.
class cProgressorItem
{
public:
    static constexpr size_t kRecordSize = 464;
    static constexpr uint32_t kFlagFinished = 1u << 2;
    static constexpr uint32_t kFlagReady = 1u << 3;
    static constexpr uint32_t kFlagSeen = 1u << 4;
    static constexpr uint32_t kSavedFlags = 0x1F;
    static constexpr size_t kTextSize = 128;
    static constexpr size_t kPathSize = 64;

    // What the item shows of one of its references.
    struct Picture
    {
        char text[kTextSize] = {};
        char path[kPathSize] = {};
        uint8_t kind = 0;
        float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    };

    uint32_t flags = 0;
    RecordRef ref;
    uint32_t type = 0;
    uint32_t value = 0;
    int32_t amount = 0;
    RecordRef owner;
    RecordRef subject;
    uint32_t time = 0;
    uint32_t category = 0;
    RecordRef extra;
    Picture ownerPicture;
    Picture subjectPicture;

    RecordRef GetRef() const { return ref; }
    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag) { flags |= flag; }
    void Unset(uint32_t flag) { flags &= ~flag; }

    // The 464-byte save form for both directions (cRecordLoad or cRecordSave).
    template <class IO> void Transfer(IO& io);
};

// A career event as a caller asked for it, whether or not it became an item.
struct ProgressorEvent
{
    int32_t type = 0;
    int32_t category = 0;
    RecordRef owner;
    int32_t value = 0;
    int32_t amount = 0;
    RecordRef subject;
    RecordRef extra;
    bool operator==(const ProgressorEvent&) const = default;
};

// The text, picture path, picture kind and texture rectangle of a reference, as an item shows it; the path
// buffer's text is answered ("TEXTURES\ZTEMP030.PNG" when there is no buffer). Texts are cut to their
// buffers.
const char* GetIconTexture(const RecordRef& ref, char* text, size_t textSize, char* path, size_t pathSize,
                           uint8_t* kind, float* rect);

class cProgressor : public cCollection<cProgressorItem>
{
public:
    static constexpr int32_t kCapacity = 100;
    static constexpr const char* kName = "NG Progressor";
    static constexpr const char* kChunkTag = "PROGRESSOR";
    static constexpr int32_t kMissingFile = 13;
    // Also the scouting screen's time factor: an assignment's estimate counts months of weeks.
    static constexpr float kWeeksPerMonth = 4.33f;

    // Categories of the items.
    enum eCategory : uint32_t
    {
        kCategoryGeneral = 1,
        kCategoryPlayer = 3,
        kCategoryCoach = 4,
        kCategoryPhysio = 5,
        kCategoryScout = 6,
    };
    // Filters of FindTrackers and ListReady.
    enum eFilter : int32_t
    {
        kFilterAny = 0,
        kFilterWeekly = 2,
        kFilterMonthly = 3,
        kFilterSeason = 4,
    };

    cProgressor();
    ~cProgressor() override;

    // Reads the types and their texts from "<assetRoot>\ASSETS\<languageFolder>" and starts an empty table:
    // 0; 13 when "PROGRESSOR.BIN" is missing; 4 when it is refused or the table cannot be made.
    int32_t Load(const char* assetRoot, const char* languageFolder);
    // Deletes the items, the types and their texts.
    void Clear() override;

    // Records an event (see the merge rules of the types): the item's reference, or the empty reference when
    // the type is not one of the loaded types or no slot is free.
    RecordRef RecordEvent(int32_t type, int32_t category, const RecordRef& owner, int32_t value,
                          int32_t amount, const RecordRef& subject = {}, const RecordRef& extra = {});

    // Stage 1 of the game step: finished items go, the others take their day. 0.
    int32_t DailyUpdate();
    // The shell's word after a step: a latched new week or month of the clock sets the flag it stands for.
    void NoteStepLatches(const cGameClock& clock);
    void SetWeekPassed() { m_WeekPassed = true; }
    void SetMonthPassed() { m_MonthPassed = true; }
    bool HasWeekPassed() const { return m_WeekPassed; }
    bool HasMonthPassed() const { return m_MonthPassed; }

    // The active items of the owner that pass the filter, in a list made anew for them; 0 (the list untouched)
    // for an owner without kind or index.
    int32_t FindTrackers(int32_t filter, const RecordRef& owner, RecordRefList& list) const;
    // The active ready items of the category that pass the filter; each listed item is marked seen.
    int32_t ListReady(int32_t filter, uint32_t category, RecordRefList& list);
    // Every item but those owned by the human manager's own scout, coach or physio.
    int32_t ListForManager(RecordRefList& list) const;
    int32_t ListAll(RecordRefList& list) const;
    int32_t CountReady() const;
    // Every active ready item becomes seen. 1.
    int32_t MarkAllSeen();
    // Deletes the seen items and clears both flags. 0.
    int32_t DropSeenItems();
    // Deletes every item whose owner or subject is the reference. 0.
    int32_t RemoveReferencesTo(const RecordRef& ref);
    // Deletes every item, as the end of a developer fast-forward run does; the types stay. 0.
    int32_t ClearAll();

    int32_t SaveChunk(cSaveStream& stream);
    // 9 for a chunk without records; 4 for a slot that is taken or out of range; 18 for a bad chunk or an
    // item of a type the loaded types do not hold.
    int32_t LoadChunk(cSaveStream& stream);

    int32_t GetTypeCount() const { return static_cast<int32_t>(m_Types.size()); }
    // The type of a 1-based number, or null.
    const cProgressorType* GetType(uint32_t type) const;
    const char* GetText(int32_t index) const;
    // An item is active when its type is shown every day, or weekly with a week passed, or monthly with a
    // month passed.
    bool IsActive(const cProgressorItem& item) const;

    // The latest events asked for, oldest first, for reports and tests; not saved.
    static constexpr size_t kEventLogSize = 256;
    const std::vector<ProgressorEvent>& GetEventLog() const { return m_EventLog; }
    void ClearEventLog() { m_EventLog.clear(); }

private:
    RecordRef CreateItem(int32_t type, uint32_t category, const RecordRef& owner, int32_t value,
                         int32_t amount, const RecordRef& subject, const RecordRef& extra);
    void ItemDailyUpdate(cProgressorItem& item);
    bool PassesFilter(const cProgressorItem& item, int32_t filter) const;

    std::vector<cProgressorType> m_Types;
    std::unique_ptr<cStringTable> m_Strings;
    bool m_WeekPassed = false;
    bool m_MonthPassed = false;
    std::vector<ProgressorEvent> m_EventLog;
};

extern cProgressor* g_Progressor;
