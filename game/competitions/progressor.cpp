/*
 * Keeps a list of progress items, each tying an event type to an owner, a subject and the pictures
 * to show for them. RecordEvent creates an item or merges into a matching one, and DailyUpdate
 * turns items ready, then finished, then deletes them. Two latches for a passed week and month,
 * set by NoteStepLatches and cleared by DropSeenItems, decide when weekly and monthly types become
 * ready and active. Load must have read the types first, because an item whose type is unknown is
 * neither created, shown nor loaded from a save.
 */
#include "game/competitions/progressor.h"

#include <cstdio>
#include <string>

#include "engine/core/string_table.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/char_skill_types.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/scout_assignments.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_transfer.h"

cProgressor* g_Progressor = nullptr;

namespace
{
constexpr const char* kDefaultPicture = "TEXTURES\\ZTEMP030.PNG";
constexpr const char* kNoSkillPicture = "TEXTURES\\ZTEMP040.PNG";
constexpr int32_t kStadiumText = 196;
constexpr int32_t kMedicalCentreText = 262;
constexpr int32_t kTrainingCentreText = 434;
constexpr uint8_t kPictureBadge = 5;
// The one item type for which GetIconTexture builds a picture of its own, from the owner's injury.
constexpr int32_t kInjuryType = 37;

// Names and paths are copied, never used as formats, and always cut to their field.
void Copy(char* buffer, size_t size, const char* text)
{
    // Null text becomes an empty string, and a null or zero-sized buffer is left alone, so callers
    // can pass optional outputs straight through.
    if (buffer && size) std::snprintf(buffer, size, "%s", text ? text : "");
}

// Outside a game the time is 0.
uint32_t Now()
{
    return g_GameCore ? g_GameCore->clock.GetTime() : 0;
}

// The category an item takes from the kind of its owner (or of its subject, without an owner).
uint32_t CategoryOfKind(uint16_t kind)
{
    switch (kind)
    {
    case kKindPlayer:
        return cProgressor::kCategoryPlayer;
    case kKindScout:
    // A staff member and the work given to them share a category, so an item is filed alike
    // whichever of the two it is about.
    case kKindScoutAssignment:
        return cProgressor::kCategoryScout;
    case kKindCoach:
    case kKindCoachCourse:
        return cProgressor::kCategoryCoach;
    case kKindPhysio:
    case kKindPhysioReport:
        return cProgressor::kCategoryPhysio;
    default:
        return cProgressor::kCategoryGeneral;
    }
}

// Skill 0, an unknown skill and a missing skill table all end in the same fixed picture, so a path
// is always written when there is room for one.
void SkillPicture(uint32_t skillType, char* path, size_t pathSize)
{
    const cCharSkillType* type = skillType != 0 && g_CharSkillTypes
                                     ? g_CharSkillTypes->GetType(static_cast<int32_t>(skillType))
                                     : nullptr;
    if (!type)
    {
        Copy(path, pathSize, kNoSkillPicture);
        return;
    }
    char name[64];
    type->GetIconName(0, name, sizeof name);
    if (path && pathSize) std::snprintf(path, pathSize, "TEXTURES\\SKILLS\\%s.PNG", name);
}

// When the reference names no person the text is left as it was.
void PersonName(const RecordRef& ref, char* text, size_t textSize)
{
    if (const cPerson* person = ref.GetPerson()) Copy(text, textSize, person->FormatFullName().c_str());
}
} // namespace

// --- cProgressorType
// ------------------------------------------------------------------------------------------

void cProgressorType::Read(cRecordReader& record)
{
    // Bit 0 of this word is an alignment flag and the text number sits above it: a word of 401
    // gives text 200 and blockAlign2 1.
    firstText = static_cast<uint16_t>(record.U32(0) >> 1);
    secondText = record.U16(6);
    // Bit 0 of this half-word is the always flag; bit 1, read further down, is the tick.
    always = (record.U16(14) & 1) != 0;
    const uint32_t w16 = record.U32(16);
    // The merge rule is bits 25 and 26, next to single flags in bits 30 and 31. A word of
    // 0x84000000 gives merge 2 and monthly set, with arrow clear.
    merge = w16 >> 25 & 3;
    monthly = (w16 >> 31) != 0;
    const uint32_t w20 = record.U32(20);
    season = (w20 & 1) != 0;
    weekly = (w20 >> 8 & 1) != 0;
    blockAlign2 = record.U32(0) & 1;
    tick = (record.U16(14) >> 1 & 1) != 0;
    valueKind1 = record.U32(12) >> 23 & 0x1F;
    valueKind2 = w16 >> 5 & 0xF;
    blockAlign1 = w16 >> 19 & 3;
    valueAlign1 = w16 >> 21 & 3;
    valueAlign2 = w16 >> 23 & 3;
    arrow = (w16 >> 30 & 1) != 0;
    // The raw words are kept beside the decoded fields, one for every four bytes of the record.
    for (uint32_t i = 0; i < kRecordSize / 4; ++i)
        words[i] = record.U32(i * 4);
}

// --- cProgressorItem
// ------------------------------------------------------------------------------------------

template <class IO> void cProgressorItem::Transfer(IO& io)
{
    // One layout serves saving and loading, so a changed offset applies to both. Flags outside
    // kSavedFlags are masked off in both directions and never reach a loaded item.
    if constexpr (IO::kLoading)
    {
        io.U32(0, flags);
        flags &= kSavedFlags;
    }
    else
    {
        // The mask is applied to a copy, so saving does not strip the live item of its unsaved
        // flags.
        const uint32_t saved = flags & kSavedFlags;
        io.U32(0, saved);
    }
    io.Ref(4, ref);
    io.U32(8, type);
    io.U32(12, value);
    io.S32(16, amount);
    io.Ref(20, owner);
    io.Ref(24, subject);
    io.U32(28, time);
    io.U32(32, category);
    io.Ref(36, extra);
    // A picture takes 212 bytes: the text from 0, the path from 128, the kind at 192 and four
    // floats from 196. The first one starts at 40, so the second starts at 40 + 212 = 252 and ends
    // at 464.
    const auto picture = [&io](size_t at, Picture& p)
    {
        io.Text(at, p.text, kTextSize);
        io.Text(at + 128, p.path, kPathSize);
        io.U8(at + 192, p.kind);
        // Three zero bytes after the one-byte kind bring the floats to a multiple of four and keep
        // stray memory out of the save.
        io.Zero(at + 193, 3);
        for (size_t i = 0; i < 4; ++i)
            io.F32(at + 196 + 4 * i, p.rect[i]);
    };
    picture(40, ownerPicture);
    picture(252, subjectPicture);
}

// --- GetIconTexture
// -------------------------------------------------------------------------------------------

const char* GetIconTexture(const RecordRef& ref, char* text, size_t textSize, char* path, size_t pathSize,
                           uint8_t* kind, float* rect)
{
    // Without a path buffer nothing is filled in, not even the text, and the constant is returned
    // in place of the caller's buffer.
    if (!path || pathSize == 0) return kDefaultPicture;
    // The default is written first, so a case that finds no record, or has no picture of its own,
    // can simply break.
    Copy(path, pathSize, kDefaultPicture);

    switch (ref.kind)
    {
    case kKindProgressorItem:
    {
        const cProgressorItem* item = ref.GetProgressorItem();
        // Items of other types keep the default picture and leave the text untouched.
        if (!item || item->type != kInjuryType) break;
        const cPlayer* player = item->owner.GetPlayer();
        if (!player) break;
        Copy(text, textSize, player->FormatFullName().c_str());
        // An injury type of 0 means none at the moment; it is passed on as skill 0, which selects
        // the no-skill picture without looking an injury type up.
        const int32_t injury = player->Injury().GetType();
        SkillPicture(injury != 0 ? static_cast<uint32_t>(GetInjuryType(injury).physioSkill) : 0, path,
                     pathSize);
        break;
    }
    // People get only their name; the picture stays the default one.
    case kKindPlayer:
    case kKindComputerManager:
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindCommercialManager:
        PersonName(ref, text, textSize);
        break;
    case kKindClub:
        if (const cClub* club = ref.GetClub())
        {
            Copy(text, textSize, club->GetName());
            // A club's path also stays the default. The kind and the rectangle are what tell the
            // caller to draw a badge.
            if (kind) *kind = kPictureBadge;
            if (rect)
            {
                // Badges are cells of 16 by 20 pixels, eight to a row, on a 128-pixel sheet. Cell
                // 10 is column 2, row 1: left 32/128 = 0.25 and top 20/128 = 0.15625, and adding
                // one cell gives right 0.375 and bottom 0.3125.
                const uint32_t badge = club->GetBadgeCell();
                rect[0] = static_cast<float>(badge % 8 * 16) / 128.0f;
                rect[1] = static_cast<float>(badge / 8 * 20) / 128.0f;
                rect[2] = rect[0] + 0.125f;
                rect[3] = rect[1] + 0.15625f;
            }
        }
        break;
    case kKindStadium:
        Copy(text, textSize, GetInterfaceText(kStadiumText));
        break;
    case kKindLeague:
    case kKindCup:
        if (const cPnPComp* comp = ref.GetCompetition())
        {
            Copy(text, textSize, comp->GetName());
            Copy(path, pathSize, comp->GetTrophyTexture());
        }
        break;
    case kKindMedicalCentre:
    case kKindTrainingCentre2:
        Copy(text, textSize,
             GetInterfaceText(ref.kind == kKindMedicalCentre ? kMedicalCentreText : kTrainingCentreText));
        // The name is set even without a centre; only the picture needs one. No extension is added
        // here, so the picture name has to include it.
        if (const cCentre* centre = ref.GetUserCentre())
            std::snprintf(path, pathSize, "TEXTURES\\FACILITY\\%s", centre->GetPictureName());
        break;
    case kKindPersonSkill:
        if (const cPersonSkill* skill = ref.GetSkill())
        {
            Copy(text, textSize, skill->GetTypeName());
            SkillPicture(skill->type, path, pathSize);
        }
        break;
    case kKindScoutAssignment:
        if (const cScoutTask* task = ref.GetScoutAssignment())
        {
            // FormatDescription is handed the buffer directly rather than through Copy, so the
            // null and size test is made here.
            if (text && textSize) task->FormatDescription(text, textSize);
            // Zeroed so that the path below is built from a valid string even if no icon name is
            // written.
            char name[64] = {};
            task->GetIconName(name, sizeof name);
            std::snprintf(path, pathSize, "TEXTURES\\PROGRESSOR\\%s.PNG", name);
        }
        break;
    case kKindPhysioReport:
        if (const cPhysioTask* report = ref.GetPhysioReport())
        {
            const char* kindName = GetTreatmentTypeName(report->GetTaskType());
            const cPerson* patient = report->GetPatient().GetPerson();
            if (text && textSize)
            {
                // The patient is named only for an injury treatment and only when the person can
                // be found; otherwise the treatment's name stands alone.
                if (report->GetTaskType() == cPhysioTask::kTaskTreatInjury && patient)
                    std::snprintf(text, textSize, "%s: %s", kindName, patient->FormatFullName().c_str());
                else
                    Copy(text, textSize, kindName);
            }
            SkillPicture(report->GetSkillType(), path, pathSize);
        }
        break;
    case kKindCoachCourse:
        if (const cTrainingSlot* course = ref.GetCoachCourse())
        {
            // With an unknown skill the text is left as it was, while SkillPicture still supplies
            // its fallback.
            const cCharSkillType* type =
                g_CharSkillTypes ? g_CharSkillTypes->GetType(static_cast<int32_t>(course->GetSkillType()))
                                 : nullptr;
            if (type) Copy(text, textSize, type->GetName());
            SkillPicture(course->GetSkillType(), path, pathSize);
        }
        break;
    default:
        break;
    }
    return path;
}

// --- cProgressor
// ----------------------------------------------------------------------------------------------

cProgressor::cProgressor()
{
    g_Progressor = this;
}

cProgressor::~cProgressor()
{
    cProgressor::Clear();
    if (g_Progressor == this) g_Progressor = nullptr;
}

// Removes the types and texts as well as the items. To drop only the items, use ClearAll.
void cProgressor::Clear()
{
    m_Types.clear();
    m_Strings.reset();
    m_WeekPassed = m_MonthPassed = false;
    cCollection::Clear();
}

int32_t cProgressor::Load(const char* assetRoot, const char* languageFolder)
{
    // Emptying comes first, so a failed load leaves no types from the previous language behind.
    Clear();
    char folder[512];
    std::snprintf(folder, sizeof folder, "%s\\ASSETS\\%s", assetRoot ? assetRoot : "",
                  languageFolder ? languageFolder : "");
    char path[600];
    std::snprintf(path, sizeof path, "%s\\PROGRESSOR.BIN", folder);
    cRecordFile file;
    if (const int32_t result = file.Load(path, cProgressorType::kRecordSize, kMissingFile); result != 0)
        return result;
    // Init empties the whole progressor (types and texts included), so they are read after it.
    if (cCollection::Init(kName, kCapacity) != 0) return kTableFailed;
    // Types are numbered from 1 and the vector from 0, so record 0 of the file is type 1.
    m_Types.resize(static_cast<size_t>(file.GetCount()));
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        m_Types[static_cast<size_t>(i)].Read(record);
    }
    std::snprintf(path, sizeof path, "%s\\PROGRESSOR.SIN", folder);
    m_Strings = std::make_unique<cStringTable>();
    m_Strings->Init(path);
    return 0;
}

// With 40 types loaded, 40 answers the last entry while 0 and 41 answer null. The pointer leads
// into the vector and does not outlive a Clear or a new Load.
const cProgressorType* cProgressor::GetType(uint32_t type) const
{
    return type >= 1 && type <= m_Types.size() ? &m_Types[type - 1] : nullptr;
}

// Before Load there are no texts, and the fixed not-localised string is given instead of null.
const char* cProgressor::GetText(int32_t index) const
{
    return m_Strings ? m_Strings->GetString(index) : cStringTable::kNotLocalised;
}

// Any one of the three conditions is enough. The season flag plays no part, and a weekly or
// monthly type without the always flag goes inactive again as soon as the latches are cleared.
bool cProgressor::IsActive(const cProgressorItem& item) const
{
    const cProgressorType* type = GetType(item.type);
    if (!type) return false;
    return type->always || (type->weekly && m_WeekPassed) || (type->monthly && m_MonthPassed);
}

RecordRef cProgressor::RecordEvent(int32_t type, int32_t category, const RecordRef& owner, int32_t value,
                                   int32_t amount, const RecordRef& subject, const RecordRef& extra)
{
    // The log has a fixed length: once it is full, the oldest entry makes room for the new one.
    if (m_EventLog.size() == kEventLogSize) m_EventLog.erase(m_EventLog.begin());
    // The event is logged before its type is checked, so events that produce no item appear in the
    // log too.
    m_EventLog.push_back({type, category, owner, value, amount, subject, extra});

    const cProgressorType* kind = type > 0 ? GetType(static_cast<uint32_t>(type)) : nullptr;
    // An unknown type, or a progressor that has not been loaded, gives an empty reference.
    if (!kind || !IsInitialised()) return {};

    cProgressorItem* match = nullptr;
    for (cProgressorItem& item : *this)
    {
        // Value and amount are not part of the match, since they are what a merge changes. The
        // first match in table order is taken.
        if (item.type == static_cast<uint32_t>(type) && item.owner == owner && item.subject == subject &&
            item.category == static_cast<uint32_t>(category) && item.extra == extra)
        {
            match = &item;
            break;
        }
    }
    // Both of these merge rules create a new item even when a match exists, so several equal items
    // can stand side by side.
    if (!match || kind->merge == cProgressorType::kMergeNew || kind->merge == cProgressorType::kMergeNewToo)
        return CreateItem(type, static_cast<uint32_t>(category), owner, value, amount, subject, extra);

    // Replacing takes the new value and amount and restamps the time. Any other rule adds up:
    // amounts of 3 and then 2 leave 5, with the value and time of the first event. The pictures
    // stay those of the item's creation in both cases.
    if (kind->merge == cProgressorType::kMergeReplace)
    {
        match->type = static_cast<uint32_t>(type);
        match->amount = amount;
        match->subject = subject;
        match->owner = owner;
        match->value = static_cast<uint32_t>(value);
        match->time = Now();
    }
    else
        match->amount += amount;
    // An item already shown would be removed by the daily update; clearing both flags lets the
    // merged news be shown again. The ready flag is left as it is.
    match->Unset(cProgressorItem::kFlagFinished | cProgressorItem::kFlagSeen);
    return match->ref;
}

RecordRef cProgressor::CreateItem(int32_t type, uint32_t category, const RecordRef& owner, int32_t value,
                                  int32_t amount, const RecordRef& subject, const RecordRef& extra)
{
    const int32_t index = GetFreeIndex();
    // A full table ends here with an empty reference, which callers can test with IsSet.
    if (CreateAt(index) == kNoSlot) return {};
    cProgressorItem& item = *Get(index);
    // Category 0 asks for one to be derived: from the owner when there is one, otherwise from the
    // subject.
    if (category == 0) category = CategoryOfKind(owner.IsSet() ? owner.kind : subject.kind);
    // The reference carries the slot number, and every deletion in this class finds its slot
    // through it.
    item.ref = RecordRef(static_cast<uint16_t>(index), kKindProgressorItem);
    item.type = static_cast<uint32_t>(type);
    item.category = category;
    item.owner = owner;
    item.value = static_cast<uint32_t>(value);
    item.amount = amount;
    item.subject = subject;
    item.extra = extra;
    item.time = Now();
    const auto fill = [](const RecordRef& ref, cProgressorItem::Picture& picture)
    {
        // Reset first, because GetIconTexture leaves the text, kind and rectangle untouched in
        // many of its cases.
        picture = {};
        GetIconTexture(ref, picture.text, sizeof picture.text, picture.path, sizeof picture.path,
                       &picture.kind, picture.rect);
    };
    // Names and picture paths are copied at creation, so the item goes on showing them whatever
    // happens to the owner or subject later.
    if (owner.IsSet()) fill(owner, item.ownerPicture);
    if (subject.IsSet()) fill(subject, item.subjectPicture);
    return item.ref;
}

// Removal takes two passes: an item seen today is marked finished by the next update and deleted
// by the one after it. An event merged in between clears the marks and keeps it.
int32_t cProgressor::DailyUpdate()
{
    for (cProgressorItem& item : *this)
    {
        if (item.Has(cProgressorItem::kFlagFinished))
            DeleteAt(item.ref.index);
        else
            ItemDailyUpdate(item);
    }
    return 0;
}

void cProgressor::ItemDailyUpdate(cProgressorItem& item)
{
    // This comes before the type rules, so an item that has been seen is not made ready once more.
    if (item.Has(cProgressorItem::kFlagSeen))
    {
        item.Set(cProgressorItem::kFlagFinished);
        return;
    }
    const cProgressorType* type = GetType(item.type);
    if (!type) return;
    // A season item depends on the league of the user's current club. It is finished when there is
    // no league or its stage no longer exists, and turns ready once bit 1 of the league's flags is
    // set; until then it waits.
    if (type->season)
    {
        const cClub* club = g_GameCore ? g_GameCore->users.GetCurrentClub() : nullptr;
        const cPnPComp* league = club ? club->GetLeagueRef().GetCompetition() : nullptr;
        const RecordRef stage = league ? league->GetStageRef() : RecordRef();
        if (!league || !stage.IsOfKind(kKindCompStage) || !g_GameCore->compSystem.GetStageNode(stage.index))
            item.Set(cProgressorItem::kFlagFinished);
        else if (league->GetFlags() & (1u << 1))
            item.Set(cProgressorItem::kFlagReady);
        return;
    }
    // Monthly is tested before weekly and weekly before always. A type with both the monthly and
    // the weekly flag therefore turns ready only when a month has passed.
    if (type->monthly)
    {
        if (m_MonthPassed) item.Set(cProgressorItem::kFlagReady);
    }
    else if (type->weekly)
    {
        if (m_WeekPassed) item.Set(cProgressorItem::kFlagReady);
    }
    else if (type->always)
        item.Set(cProgressorItem::kFlagReady);
}

// Latches are only ever set here, so a week that ended some steps ago still counts until
// DropSeenItems clears it.
void cProgressor::NoteStepLatches(const cGameClock& clock)
{
    if (clock.HasFlags(cGameClock::kLatchedWeek)) m_WeekPassed = true;
    if (clock.HasFlags(cGameClock::kLatchedMonth)) m_MonthPassed = true;
}

bool cProgressor::PassesFilter(const cProgressorItem& item, int32_t filter) const
{
    const cProgressorType* type = GetType(item.type);
    if (!type) return false;
    switch (filter)
    {
    case kFilterAny:
        return true;
    case kFilterWeekly:
        return type->weekly;
    case kFilterMonthly:
        return type->monthly;
    case kFilterSeason:
        return type->season;
    // Any filter value not named above selects the types with the always flag.
    default:
        return type->always;
    }
}

// Lists the owner's active items whether or not they are ready. The table is walked twice with the
// same test, first to count and then to fill a list of exactly that size.
int32_t cProgressor::FindTrackers(int32_t filter, const RecordRef& owner, RecordRefList& list) const
{
    // An empty owner returns before the list is touched, so it keeps its old contents.
    if (owner.kind == 0 || owner.index == 0) return 0;
    const auto tracks = [&](const cProgressorItem& item)
    { return item.owner == owner && IsActive(item) && PassesFilter(item, filter); };
    int32_t count = 0;
    for (const cProgressorItem& item : *this)
        count += tracks(item) ? 1 : 0;
    list.Allocate(count);
    for (const cProgressorItem& item : *this)
        if (tracks(item)) list.Append(item.ref);
    return count;
}

// Listing has a side effect: each item listed is marked seen, which starts its removal at the next
// daily update. Items already seen are not excluded and are listed again while they last. Entries
// are appended to what the list already holds.
int32_t cProgressor::ListReady(int32_t filter, uint32_t category, RecordRefList& list)
{
    int32_t count = 0;
    for (cProgressorItem& item : *this)
    {
        if (!item.Has(cProgressorItem::kFlagReady) || item.category != category || !IsActive(item) ||
            !PassesFilter(item, filter))
            continue;
        list.Append(item.ref);
        item.Set(cProgressorItem::kFlagSeen);
        ++count;
    }
    return count;
}

// Lists what is left for the manager: items not owned by the club's scout, coach or physio.
// Neither readiness nor the latches are considered.
int32_t cProgressor::ListForManager(RecordRefList& list) const
{
    // Without a current club these stay unset and match no owner, so every item is listed.
    RecordRef staff[3];
    if (const cClub* club = g_GameCore ? g_GameCore->users.GetCurrentClub() : nullptr)
    {
        staff[0] = club->Personnel().GetScoutRef();
        staff[1] = club->Personnel().GetCoachRef();
        staff[2] = club->Personnel().GetPhysioRef();
    }
    int32_t count = 0;
    for (const cProgressorItem& item : *this)
    {
        bool own = false;
        for (const RecordRef& person : staff)
            own = own || (person.IsSet() && item.owner == person);
        if (own) continue;
        list.Append(item.ref);
        ++count;
    }
    return count;
}

int32_t cProgressor::ListAll(RecordRefList& list) const
{
    int32_t count = 0;
    for (const cProgressorItem& item : *this)
    {
        list.Append(item.ref);
        ++count;
    }
    return count;
}

// Seen items still count here until they are deleted.
int32_t cProgressor::CountReady() const
{
    int32_t count = 0;
    for (const cProgressorItem& item : *this)
        if (item.Has(cProgressorItem::kFlagReady) && IsActive(item)) ++count;
    return count;
}

// Covers all categories at once, unlike ListReady, and skips ready items whose type is not active
// at the moment.
int32_t cProgressor::MarkAllSeen()
{
    for (cProgressorItem& item : *this)
        if (item.Has(cProgressorItem::kFlagReady) && IsActive(item)) item.Set(cProgressorItem::kFlagSeen);
    return 1;
}

// Deletes seen items at once, without the finished stage of the daily update. Clearing the latches
// closes the period: weekly and monthly items then wait for the next week or month to pass.
int32_t cProgressor::DropSeenItems()
{
    for (cProgressorItem& item : *this)
        if (item.Has(cProgressorItem::kFlagSeen)) DeleteAt(item.ref.index);
    m_WeekPassed = m_MonthPassed = false;
    return 0;
}

// Deletes whole items rather than blanking the reference. Only owner and subject are compared; a
// match in extra does not count.
int32_t cProgressor::RemoveReferencesTo(const RecordRef& ref)
{
    for (cProgressorItem& item : *this)
        if (item.owner == ref || item.subject == ref) DeleteAt(item.ref.index);
    return 0;
}

// The types, the texts and the latches stay, so new events can be recorded straight away.
int32_t cProgressor::ClearAll()
{
    for (cProgressorItem& item : *this)
        DeleteAt(item.ref.index);
    return 0;
}

int32_t cProgressor::SaveChunk(cSaveStream& stream)
{
    // The week and month latches ride in the header's spare word: items turn ready from them, so a loaded
    // game without them would show its weekly and monthly items later than the saved one.
    const uint16_t latches = static_cast<uint16_t>((m_WeekPassed ? 1u : 0u) | (m_MonthPassed ? 2u : 0u));
    // The week is bit 0 and the month bit 1, so 3 means both have passed; LoadChunk takes them
    // apart in the same way.
    return SaveRecords(
        stream, kChunkTag, static_cast<uint16_t>(cProgressorItem::kRecordSize),
        [](cProgressorItem& item, cRecordWriter& writer)
        {
            cRecordSave io(writer);
            item.Transfer(io);
        },
        latches);
}

int32_t cProgressor::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    const int32_t result =
        BeginLoadRecords(stream, kChunkTag, static_cast<uint16_t>(cProgressorItem::kRecordSize), count);
    // A chunk that cannot be opened returns before anything is deleted, leaving the current items
    // in place.
    if (result != 0) return result;
    // A load replaces every item; the types and texts stay those of the game's language.
    DeleteAll();
    // The latches come from the header that BeginLoadRecords has just read, so they are taken
    // before the stream moves on.
    const uint16_t latches = stream.GetLastHeader().reserved;
    m_WeekPassed = (latches & 1u) != 0;
    m_MonthPassed = (latches & 2u) != 0;
    // An empty chunk is reported as kSaveErrNothing, but the old items are gone and the latches
    // restored by then.
    if (count == 0) return kSaveErrNothing;
    return LoadRecords(stream, count, static_cast<uint16_t>(cProgressorItem::kRecordSize),
                       [this](cRecordReader& reader)
                       {
                           // Each record is read into a local item and checked before a slot is
                           // made, so a refused record never enters the table. Records accepted
                           // before it remain.
                           cProgressorItem loaded;
                           cRecordLoad io(reader);
                           loaded.Transfer(io);
                           // A type the loaded file does not hold would name no record.
                           if (!GetType(loaded.type)) return static_cast<int32_t>(kSaveErrBadChunk);
                           // The item goes back to the slot its own reference names, which keeps
                           // saved references to it valid. A reference of another kind or a slot
                           // that cannot be created ends the load.
                           if (!loaded.ref.IsOfKind(kKindProgressorItem) ||
                               CreateAt(loaded.ref.index) == kNoSlot)
                               return kTableFailed;
                           *Get(loaded.ref.index) = loaded;
                           return 0;
                       });
}
