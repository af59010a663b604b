/*
 * Holds a scouting assignment's data: what it targets, how it is saved, named and pictured, and
 * which players it is studying. Targets live in two forms, the assignment's own references with a
 * kind, and a criteria block; ResolveTargetRefs derives the second from the first,
 * BuildFromCriteria the reverse. One Transfer template per type drives both saving and loading, so
 * the two cannot drift apart. The study list is a set of reusable slots whose count is kept beside
 * it and is not saved. The last functions sort the game's players by their known, seen and
 * background flags.
 */
#include "game/people/scout_assignments.h"

#include <algorithm>
#include <cstdio>

#include "game/clubs/club.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/world/record_transfer.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"

// --- Where scouting looks
// ----------------------------------------------------------------------------------------------------

namespace
{
// Checks the kind before the lookup, so a player or country reference gives null here and the
// helpers below need only one test for "no club".
const cClub* ClubAt(const RecordRef& club)
{
    return club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
}
} // namespace

// Gives an empty reference when there is no club, which later fails the kind tests in
// ResolveTargetRefs and so leaves the country option unmarked.
RecordRef GetScoutClubCountry(const RecordRef& club)
{
    const cClub* found = ClubAt(club);
    return found ? *found->GetCountryRef() : RecordRef();
}

RecordRef GetScoutClubLeague(const RecordRef& club)
{
    const cClub* found = ClubAt(club);
    return found ? found->GetLeagueRef() : RecordRef();
}

bool IsHumanClub(const RecordRef& club)
{
    const cClub* found = ClubAt(club);
    return found && found->IsHumanManaged();
}

// The false result means that there is no such club; a club with an empty squad gives true and an
// empty vector. The vector is emptied before the lookup, so entries from an earlier call do not
// survive a failure.
bool GetScoutClubSquad(const RecordRef& club, std::vector<RecordRef>& squad)
{
    squad.clear();
    const cClub* found = ClubAt(club);
    if (!found) return false;
    const RecordRefList& list = found->Personnel().GetSquad();
    for (int32_t i = 0; i < list.GetLength(); ++i)
        squad.push_back(list.Get(i));
    return true;
}

void ListOtherClubs(const RecordRef& country, std::vector<RecordRef>& clubs)
{
    clubs.clear();
    const cCountry* found = country.GetCountry();
    if (!found) return;
    RecordRefList list;
    // A country keeps far fewer clubs than the clubs table holds.
    if (!list.Allocate(2048)) return;
    found->ListOtherClubs(&list);
    for (int32_t i = 0; i < list.GetLength(); ++i)
        clubs.push_back(list.Get(i));
}

// On false the buffer is left untouched, so the caller decides what to show instead. Players,
// leagues and cups have their own name sources; other kinds fall through to the reference's
// GetName once a club or country reference is known to resolve.
bool GetScoutTargetName(const RecordRef& ref, char* buffer, size_t size)
{
    if (!buffer || size == 0) return false;
    if (ref.IsPlayer())
    {
        const cPlayer* found = ref.GetPlayer();
        if (!found) return false;
        std::snprintf(buffer, size, "%s", found->FormatShortName().c_str());
        return true;
    }
    if (ref.IsOfKind(kKindClub) && !ref.GetClub()) return false;
    if (ref.IsOfKind(kKindCountry) && !ref.GetCountry()) return false;
    if (ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup))
    {
        // Competition names come from the game core's definitions, so without a core a league or
        // cup has no name and the result is false.
        const cPnPComp* competition = g_GameCore ? g_GameCore->compDefinitions.Find(ref) : nullptr;
        if (!competition || !competition->GetName()) return false;
        std::snprintf(buffer, size, "%s", competition->GetName());
        return true;
    }
    ref.GetName(buffer, size);
    return true;
}

// --- Criteria
// ---------------------------------------------------------------------------------------------------------

template <class IO> void ScoutCriteria::Transfer(IO& io)
{
    // Offsets are relative to the start of the block, with one 4-byte step per field, the last at
    // 64. They are the saved layout: moving one changes how existing records are read.
    io.Ref(0, player);
    io.Ref(4, club);
    io.Ref(8, league);
    io.Ref(12, country);
    io.S32(16, ageBand);
    io.S32(20, position);
    if constexpr (IO::kLoading) position &= 0xFF; // the code is its low byte
    io.S32(24, valueBand);
    io.S32(28, international);
    io.Ref(32, nationality);
    io.S32(36, countryOption);
    io.S32(40, leagueOption);
    io.S32(44, clubOption);
    io.S32(48, playerOption);
    io.S32(52, positionOption);
    io.S32(56, valueOption);
    io.S32(60, ageOption);
    io.S32(64, nationalityOption);
}

void ScoutCriteria::Write(cRecordWriter& record, size_t at) const
{
    cRecordSave save(record, at);
    // Transfer is not const because loading assigns the fields. Its one direct assignment, the
    // position mask, is compiled only for loading.
    const_cast<ScoutCriteria*>(this)->Transfer(save);
}

void ScoutCriteria::Read(cRecordReader& record, size_t at)
{
    cRecordLoad load(record, at);
    Transfer(load);
}

// --- Assignment
// -------------------------------------------------------------------------------------------------------

void cScoutTask::Clear()
{
    // A slot keeps its own reference when its contents go, so a free slot can still be told from
    // the others, as FormatDescription does with its index.
    const RecordRef own = ownRef;
    progress = 0;
    completed = 0;
    daysRun = 0;
    kind = kFree;
    country = competition = club = player = nationality = RecordRef();
    ageBand = 0;
    carried = 0;
    valueBand = 0;
    position = 0;
    criteria.Clear();
    // This drops the room as well as the entries, so PutInStudy fails on a cleared assignment
    // until GrowStudyRoom has been called. The count must go to zero with it.
    study.clear();
    studyCount = 0;
    ownRef = own;
}

// The source's ownRef is copied too, so an assignment copied into another slot carries the
// source's identity until the caller sets it again.
void cScoutTask::CopyFrom(const cScoutTask& other)
{
    if (&other == this) return;
    progress = other.progress;
    completed = other.completed;
    daysRun = other.daysRun;
    kind = other.kind;
    country = other.country;
    competition = other.competition;
    club = other.club;
    player = other.player;
    ageBand = other.ageBand;
    carried = other.carried;
    valueBand = other.valueBand;
    nationality = other.nationality;
    position = other.position;
    ownRef = other.ownRef;
    criteria = other.criteria;
    study = other.study;
    studyCount = other.studyCount;
}

template <class IO> void cScoutTask::Transfer(IO& io)
{
    // The study list and its count have no place in the record. Bytes 1 to 3 and byte 49 belong to
    // no field; they stay zero because WriteRecord clears the whole record first.
    io.U8(0, progress);
    // The loaded byte goes through the setter, so progress from a save obeys the same rule as
    // progress set during play.
    if constexpr (IO::kLoading) SetProgress(progress);
    io.U32(4, completed);
    io.U32(8, daysRun);
    io.S32(12, kind);
    io.Ref(16, country);
    io.Ref(20, competition);
    io.Ref(24, club);
    io.Ref(28, player);
    io.S32(32, ageBand);
    io.U32(36, carried);
    io.S32(40, valueBand);
    io.Ref(44, nationality);
    io.U8(48, position);
    io.Ref(50, ownRef);
    io.Part(kCriteriaOffset, criteria);
}

int32_t cScoutTask::WriteRecord(uint8_t* data, size_t size) const
{
    if (!data || size < kRecordSize) return kErrNoRecord;
    std::fill(data, data + kRecordSize, uint8_t{0});
    cRecordWriter record(data, kRecordSize);
    cRecordSave save(record);
    const_cast<cScoutTask*>(this)->Transfer(save);
    return 0;
}

int32_t cScoutTask::ReadRecord(const uint8_t* data, size_t size)
{
    if (!data || size < kRecordSize) return kErrNoRecord;
    cRecordReader record(data, kRecordSize);
    // Clearing comes after the size check, so a short record leaves the assignment as it was, and
    // before the load, so study entries from the previous contents do not stay with the new ones.
    Clear();
    cRecordLoad load(record);
    Transfer(load);
    return 0;
}

// Rebuilds the criteria from nothing: the target is widened upwards, so a player also brings his
// club and that club's league and country. Only the target references, the international mark and
// the four options at the end are filled; the age, value, position and nationality filters are not
// copied.
void cScoutTask::ResolveTargetRefs()
{
    criteria.Clear();
    switch (kind)
    {
    case kPlayer:
        criteria.player = player;
        if (const cPlayer* target = player.GetPlayer())
        {
            const RecordRef home = target->GetClubRef();
            // A player without a club keeps just his own reference in the criteria, so only
            // playerOption is marked.
            if (home.IsOfKind(kKindClub))
            {
                criteria.club = home;
                criteria.league = GetScoutClubLeague(home);
                criteria.country = GetScoutClubCountry(home);
            }
        }
        break;
    case kClub:
    {
        const RecordRef target = club.ClubRefOf().IsSet() ? club.ClubRefOf() : club;
        criteria.club = target;
        criteria.league = GetScoutClubLeague(target);
        criteria.country = GetScoutClubCountry(target);
        break;
    }
    case kCompetition:
    {
        criteria.league = competition;
        RecordRef home;
        int32_t code = 0;
        // Only a league is looked up for its country. A cup leaves the country empty, and
        // countryOption is then 0.
        if (competition.IsOfKind(kKindLeague) &&
            Game().compDefinitions.FindCompetition(competition, home, code))
            criteria.country = home;
        break;
    }
    case kCountry:
        criteria.country = country;
        break;
    // A free slot lands here as well as an international one.
    default:
        criteria.international = 1;
        break;
    }
    // The marks are set after the switch because they test the references it has just filled in. A
    // cup counts as a valid league option.
    const auto mark = [](bool valid) { return valid ? ScoutCriteria::kValid : 0; };
    criteria.countryOption = mark(criteria.country.IsOfKind(kKindCountry));
    criteria.leagueOption = mark(criteria.league.IsOfKind(kKindLeague) || criteria.league.IsOfKind(kKindCup));
    criteria.clubOption = mark(criteria.club.IsOfKind(kKindClub));
    criteria.playerOption = mark(criteria.player.IsOfKind(kKindPlayer));
}

void cScoutTask::BuildFromCriteria()
{
    // Clear also wipes the criteria, so they are copied out first and put back afterwards. Clear
    // also resets progress, days and study, so the result starts as new work.
    const ScoutCriteria from = criteria;
    Clear();
    criteria = from;
    player = from.player;
    club = from.club;
    competition = from.league;
    country = from.country;
    ageBand = from.ageBand;
    // Only the low byte is kept, as when criteria are loaded: 0x103 becomes 3.
    position = static_cast<uint8_t>(from.position);
    valueBand = from.valueBand;
    carried = static_cast<uint32_t>(from.international);
    nationality = from.nationality;
    // The narrowest target wins, so the order of the tests matters. Criteria resolved from a club
    // hold its league and country too, yet must give kClub; testing country first would turn them
    // into a country assignment. The international value plays no part: it is only stored in
    // carried, and kInternational is what remains when no reference is of a usable kind.
    if (player.IsOfKind(kKindPlayer))
        kind = kPlayer;
    else if (club.IsOfKind(kKindClub))
        kind = kClub;
    else if (competition.IsOfKind(kKindLeague) || competition.IsOfKind(kKindCup))
        kind = kCompetition;
    else if (country.IsOfKind(kKindCountry))
        kind = kCountry;
    else
        kind = kInternational;
}

const char* cScoutTask::GetKindName() const
{
    switch (kind)
    {
    case kPlayer:
        return GetInterfaceText(390);
    case kClub:
        return GetInterfaceText(442);
    case kCompetition:
        return GetInterfaceText(443);
    case kCountry:
        return GetInterfaceText(252);
    case kInternational:
        return GetInterfaceText(480);
    default:
        return GetInterfaceText(154);
    }
}

void cScoutTask::FormatDescription(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    char name[128] = {};
    const auto named = [&](const RecordRef& ref)
    {
        if (GetScoutTargetName(ref, name, sizeof name))
            std::snprintf(buffer, size, "%s: %s", ref.GetKindName(), name);
    };
    switch (kind)
    {
    case kPlayer:
        named(player);
        break;
    case kClub:
        named(club);
        break;
    case kCompetition:
        // Unlike the other targets, a competition whose name cannot be found still gets a line,
        // built from two interface texts.
        if (GetScoutTargetName(competition, name, sizeof name))
            std::snprintf(buffer, size, "%s: %s", competition.GetKindName(), name);
        else
            std::snprintf(buffer, size, "%s: %s", GetInterfaceText(443), GetInterfaceText(427));
        break;
    case kCountry:
        named(country);
        break;
    case kInternational:
        std::snprintf(buffer, size, "%s", GetInterfaceText(480));
        break;
    default:
        std::snprintf(buffer, size, "TASK [%d] --> %s", ownRef.index, GetInterfaceText(154));
        break;
    }
}

namespace
{
struct CompetitionIcons
{
    const char* icon;
    const char* progress;
};

// Chosen by country index, for the assignment that covers a country's other competitions.
// Countries not listed share the pair that CodeIcons uses for code 0.
CompetitionIcons OtherCompetitionIcons(uint16_t country)
{
    switch (country)
    {
    case 34:
        return {"sc_foth", "prg_foth"};
    case 36:
        return {"sc_goth", "prg_goth"};
    case 45:
        return {"sc_ioth", "prg_ioth"};
    case 76:
        return {"sc_scoth", "prg_scoth"};
    case 82:
        return {"sc_spoth", "prg_spoth"};
    default:
        return {"sc_eoth", "prg_eoth"};
    }
}

// The competition code is the table index, so the order of the entries is the mapping: code 10
// gives sc_g1 and code 13 gives sc_f1.
CompetitionIcons CodeIcons(int32_t code)
{
    static constexpr CompetitionIcons kByCode[] = {
        {"sc_eoth", "prg_eoth"}, // 0: none
        {"sc_e1", "prg_e1"},     {"sc_e2", "prg_e2"},     {"sc_e3", "prg_e3"},     {"sc_e4", "prg_e4"},
        {"sc_eoth", "prg_eoth"}, // 5
        {"sc_sc1", "prg_i1"},    {"sc_sc2", "prg_i2"},    {"sc_sc3", "prg_i3"},    {"sc_sc4", "prg_i4"},
        {"sc_g1", "prg_g1"},     {"sc_g2", "prg_g2"},     {"sc_goth", "prg_goth"}, {"sc_f1", "prg_f1"},
        {"sc_f2", "prg_f2"},     {"sc_foth", "prg_foth"}, {"sc_i1", "prg_i1"},     {"sc_i2", "prg_i2"},
        {"sc_ioth", "prg_ioth"}, {"sc_sp1", "prg_sp1"},   {"sc_sp2", "prg_sp2"},   {"sc_spoth", "prg_spoth"},
    };
    // The table has 22 entries, 0 to 21. The upper limit here must change together with the table,
    // or a code could read past its end or a new entry stay out of reach.
    if (code < 1 || code > 21) return kByCode[0];
    return kByCode[code];
}

CompetitionIcons IconsOfCompetition(const cScoutTask& task)
{
    // This special reference is tested before the lookup and takes its picture from the country,
    // so such an assignment needs its country set as well.
    if (task.competition == cScoutTask::kOtherCompetitions) return OtherCompetitionIcons(task.country.index);
    RecordRef country;
    int32_t code = 0;
    if (!Game().compDefinitions.FindCompetition(task.competition, country, code)) return CodeIcons(0);
    return CodeIcons(code);
}

constexpr const char* kFreeSlotIcon = "TEXTURES\\ZTEMP039";
} // namespace

void cScoutTask::GetIconName(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    // Written first so that a slot not in use returns with a valid icon name already in the
    // buffer.
    std::snprintf(buffer, size, "%s", kFreeSlotIcon);
    if (!IsInUse()) return;
    switch (kind)
    {
    case kPlayer:
        std::snprintf(buffer, size, "sc_play");
        break;
    case kClub:
        std::snprintf(buffer, size, "sc_b%d", club.index);
        break;
    case kCompetition:
        std::snprintf(buffer, size, "%s", IconsOfCompetition(*this).icon);
        break;
    case kCountry:
        // The index is padded to three digits: country 34 gives SC_034. Club indexes are not
        // padded.
        std::snprintf(buffer, size, "SC_%03d", country.index);
        break;
    case kInternational:
        std::snprintf(buffer, size, "SC_INT");
        break;
    default:
        std::snprintf(buffer, size, "BLANK");
        break;
    }
}

void cScoutTask::GetProgressIconName(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "%s", kFreeSlotIcon);
    if (!IsInUse()) return;
    switch (kind)
    {
    case kPlayer:
    {
        // The progress picture of a player assignment is that of his club, looked up at each call,
        // so it follows him when he moves. A missing player or one without a club gets the general
        // picture.
        const cPlayer* target = player.GetPlayer();
        const RecordRef home = target ? target->GetClubRef() : RecordRef();
        if (home.IsOfKind(kKindClub))
            std::snprintf(buffer, size, "prgb%d", home.index);
        else
            std::snprintf(buffer, size, "prgbgen");
        break;
    }
    case kClub:
        std::snprintf(buffer, size, "prgb%d", club.index);
        break;
    case kCompetition:
        std::snprintf(buffer, size, "%s", IconsOfCompetition(*this).progress);
        break;
    case kCountry:
        std::snprintf(buffer, size, "prg_%03d", country.index);
        break;
    case kInternational:
        std::snprintf(buffer, size, "prg_INT");
        break;
    default:
        std::snprintf(buffer, size, "BLANK");
        break;
    }
}

void cScoutTask::GetPositionIcon(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    // The leading colons reach the global function; without them the name would find this member,
    // which takes other arguments.
    const char* icon = ::GetPositionIcon(position);
    std::snprintf(buffer, size, "%s", icon ? icon : "");
}

// An emptied slot holds an empty reference, so without the IsSet test an empty reference would be
// reported as being studied.
bool cScoutTask::IsStudying(const RecordRef& who) const
{
    return who.IsSet() && std::find(study.begin(), study.end(), who) != study.end();
}

// Room only grows, so a smaller request never drops players under study. New slots are empty
// references, which PutInStudy sees as free.
void cScoutTask::GrowStudyRoom(int32_t room)
{
    if (room > GetStudyRoom()) study.resize(static_cast<size_t>(room));
}

// Takes the first slot that holds no player and does not grow the list; false means that it is
// full. The reference must be a player's, or the count would rise while the slot still looked
// free. Duplicates are not checked here; IsStudying tells.
bool cScoutTask::PutInStudy(const RecordRef& who)
{
    for (RecordRef& slot : study)
        if (!slot.IsPlayer())
        {
            slot = who;
            ++studyCount;
            return true;
        }
    return false;
}

// Leaves a hole instead of closing the gap, so the other players keep their slot numbers. With
// room 3 and players in slots 0 and 1, emptying slot 0 gives count 1 and room 3, and the next
// PutInStudy reuses slot 0. A slot that is already empty is ignored, which keeps the count from
// falling twice.
void cScoutTask::EmptyStudySlot(int32_t i)
{
    if (i < 0 || i >= GetStudyRoom() || !study[static_cast<size_t>(i)].IsPlayer()) return;
    study[static_cast<size_t>(i)] = RecordRef();
    --studyCount;
}

// Goes on after a match, so repeated entries go too. This is sound while looping because emptying
// a slot does not shift the rest.
void cScoutTask::RemoveFromStudy(const RecordRef& who)
{
    for (int32_t i = 0; i < GetStudyRoom(); ++i)
        if (study[static_cast<size_t>(i)] == who) EmptyStudySlot(i);
}

// --- Report flags
// -----------------------------------------------------------------------------------------------------

bool IsScoutedUnreported(const cPlayer& p)
{
    const uint32_t flags = p.GetPlayerFlags();
    return (flags & cPlayer::kFlagKnown) && !(flags & (cPlayer::kFlagBackground | cPlayer::kFlagSeen));
}

// The background flag is not looked at here, so a known and seen background player passes this
// test but fails IsReportedMatch.
bool IsScoutedAndReported(const cPlayer& p)
{
    const uint32_t both = cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    return (p.GetPlayerFlags() & both) == both;
}

bool IsReportedMatch(const cPlayer& p)
{
    return !(p.GetPlayerFlags() & cPlayer::kFlagBackground) && IsScoutedAndReported(p) &&
           PlayerMatchesTask(nullptr, p);
}

namespace
{
// Matches are appended to the list without emptying it first, so the result counts this call's
// matches and not the list's length. A null list only counts.
int32_t CountPlayers(bool (*test)(const cPlayer&), RecordRefList* list)
{
    int32_t count = 0;
    for (const cPlayer& player : Game().players)
    {
        if (!test(player)) continue;
        ++count;
        if (list) list->Append(player.GetRef());
    }
    return count;
}
} // namespace

int32_t CountScoutedUnreported(RecordRefList* list)
{
    return CountPlayers(IsScoutedUnreported, list);
}

int32_t CountScoutedAndReported(RecordRefList* list)
{
    return CountPlayers(IsScoutedAndReported, list);
}

int32_t CountReportedMatches(RecordRefList* list)
{
    return CountPlayers(IsReportedMatch, list);
}

// Moves players from the unreported group to the reported one: once the seen flag is set,
// IsScoutedUnreported is false for them. A caller that needs the list of new players must
// therefore call CountScoutedUnreported before this. A second call in a row changes nothing.
void MarkFlaggedPlayersSeen()
{
    for (cPlayer& player : Game().players)
        if (IsScoutedUnreported(player)) player.Fields().flags |= cPlayer::kFlagSeen;
}
