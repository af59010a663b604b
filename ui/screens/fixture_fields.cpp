/*
 * Answers the UI's questions about a fixture: score, clubs, statistics, event lists, squads and
 * one player's figures. A typical callback takes the fixture from the request, reads the match
 * engine if it is playing that fixture and the stored match record if not, and writes text, value,
 * record and icon back into the request. List callbacks fill a store in the request's holder; row
 * callbacks then read one packed entry of it by option index. RegisterFields_Fixture binds the
 * callbacks to their field numbers.
 */
#include "ui/screens/fixture_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/people/injury.h"
#include "game/people/manager.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

// Points the request at one cell of the match icon page. The cell's edges are fractions of the
// page: kGoalIcon's left edge 0.41015625 is 105/256 and its right edge 0.5078125 is 130/256.
void SetMatchIcon(cUI_FieldRequest& request, const MatchIconCell& cell)
{
    request.texturePage = kMatchIconPage;
    SetTextureRect(request, cell.left, cell.top, cell.right, cell.bottom);
}

namespace
{
constexpr int32_t kFixtureCategory = 6;
// These are ids for GetInterfaceText. kShootOutText serves twice: for list entries with the
// special flag and as the marker beside the winner in FixtureScoreLine.
constexpr int32_t kSeparatorText = 324, kShootOutText = 328, kSentOffText = 335, kGoalText = 279;
constexpr int32_t kKickOffLogText = 379, kHomeSideText = 455, kAwaySideText = 456;
constexpr int32_t kNotInjuredText = 277, kSubstitutedText = 276, kNoInjuryText = 78;
// The size given to one side's event list, and the size of the scorer and minute buffers in
// GoalsSoFarOf.
constexpr int32_t kListCapacity = 50;
constexpr int32_t kMaxMinute = 120;

constexpr MatchIconCell kGoalIcon{0.41015625f, 0.0f, 0.5078125f, 0.09765625f};
constexpr MatchIconCell kSentOffIcon{0.0859375f, 0.01953125f, 0.13671875f, 0.08203125f};
constexpr MatchIconCell kCautionIcon{0.0078125f, 0.01953125f, 0.05859375f, 0.08203125f};
constexpr MatchIconCell kInjuryIcon{0.1640625f, 0.01953125f, 0.21484375f, 0.08203125f};
constexpr MatchIconCell kSubstitutionIcon{0.3203125f, 0.01953125f, 0.37109375f, 0.08203125f};

// The event log's icons by event code (the engine's play phases).
const MatchIconCell* EventIcon(int32_t code)
{
    // The cells are static because the function returns their addresses; a plain local cell would
    // be gone by the time the caller reads it.
    static constexpr MatchIconCell kCorner{0.83203125f, 0.00390625f, 0.98828125f, 0.08203125f};
    static constexpr MatchIconCell kGoal{0.83203125f, 0.09375f, 0.98828125f, 0.171875f};
    static constexpr MatchIconCell kShot{0.83203125f, 0.18359375f, 0.98828125f, 0.26171875f};
    static constexpr MatchIconCell kOtherShot{0.83203125f, 0.265625f, 0.98828125f, 0.34375f};
    static constexpr MatchIconCell kCaution{0.015625f, 0.01953125f, 0.0546875f, 0.078125f};
    static constexpr MatchIconCell kSendingOff{0.08984375f, 0.01953125f, 0.1328125f, 0.078125f};
    static constexpr MatchIconCell kInjury{0.16796875f, 0.02734375f, 0.2109375f, 0.0703125f};
    switch (code)
    {
    case 18: return &kCorner;
    case 55: return &kGoal;
    case 56: return &kShot;
    case 57:
    case 58:
    case 59: return &kOtherShot;
    case 64: return &kCaution;
    case 65: return &kSendingOff;
    case 66: return &kInjury;
    // Codes without a picture give null, which LogIcon turns into the blank icon.
    default: return nullptr;
    }
}

// --- sources ------------------------------------------------------------------------------------------------

cFixture* FixtureOf(const cUI_FieldRequest& request)
{
    // A non-null fixture also proves that g_GameCore is set. LiveEngineOf, RecordStat and ShowClub
    // use g_GameCore without testing it, so a callback must get its fixture here or make the test
    // itself, as FindPlayerInMatch does.
    return g_GameCore != nullptr ? request.inputRef.GetFixture() : nullptr;
}

// The engine while it plays this fixture; null when the record is the source.
cMatchEngine* LiveEngineOf(const cFixture& fixture)
{
    return fixture.IsLiveMatch() ? &g_GameCore->matchEngine : nullptr;
}

// The engine while it holds a match at all (its teams and minute mean nothing otherwise).
cMatchEngine* EngineWithMatch()
{
    if (g_GameCore == nullptr || g_GameCore->matchEngine.GetFixture() == nullptr) return nullptr;
    return &g_GameCore->matchEngine;
}

// Minutes past 120 count as 120, so 123 gives 120. EventList and GoalsSoFarOf use the result as
// the limit for events of the fixtures that are not being watched.
int32_t EngineMinute(const cMatchEngine& engine)
{
    return std::min(engine.GetMatchMinute(), kMaxMinute);
}

// Keeps the printed number and request.value equal. Sixteen bytes hold any 32-bit number: the
// longest, -2147483648, takes 11 characters and the terminator.
void SetNumber(cUI_FieldRequest& request, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    request.SetText(text);
    request.value = value;
}

// The returned pointer leads into keep, so it is valid only while the caller's string lives and
// stays unchanged. Null means the record leads to no person, and keep is then untouched.
const char* ShortName(const RecordRef& person, std::string& keep)
{
    const cPerson* p = person.GetPerson();
    if (p == nullptr) return nullptr;
    keep = p->FormatShortName();
    return keep.c_str();
}

// --- team statistics ----------------------------------------------------------------------------------------

enum class Stat
{
    Goals,
    OnTarget,
    Shots,
    Corners,
    Offsides,
    Fouls,
    Cautions,
    SendingsOff,
    Passing,
    Tackles,
    Possession,
};

// Reads one statistic from the engine's team. The figures are those of the moment, so the same
// field can give another number on its next call.
int32_t LiveStat(const cMatchTeam& team, Stat stat)
{
    switch (stat)
    {
    case Stat::Goals: return team.CountGoals();
    case Stat::OnTarget: return team.SumShotsOnTarget();
    case Stat::Shots: return team.SumShots();
    case Stat::Corners: return team.SumCorners();
    case Stat::Offsides: return team.SumOffsides();
    case Stat::Fouls: return team.SumFouls();
    case Stat::Cautions: return team.CountBookings(MatchBooking::kCaution);
    case Stat::SendingsOff: return team.CountBookings(MatchBooking::kSendingOff);
    case Stat::Passing: return team.GetPassCompletion();
    case Stat::Tackles: return team.SumTackles();
    case Stat::Possession: return team.GetPossessionPercent();
    }
    return 0;
}

// The stored counterpart of LiveStat. Goals and bookings are counted by the record itself; the
// others are looked up through the shared statistics library by a pair of numbers, such as 3 and 0
// for shots and 3 and 1 for shots on target. Possession has no stored figure and gives 0.
int32_t RecordStat(const cMatchRecord& record, int32_t side, Stat stat)
{
    const cMatchStatsLibrary& library = g_GameCore->matchStats;
    switch (stat)
    {
    case Stat::Goals: return record.CountTeamEvents(side, cMatchRecord::kGoalsAll);
    case Stat::OnTarget: return record.GetSideStat(library, side, 3, 1);
    case Stat::Shots: return record.GetSideStat(library, side, 3, 0);
    case Stat::Corners: return record.GetSideStat(library, side, 8, 0);
    case Stat::Offsides: return record.GetSideStat(library, side, 5, 0);
    case Stat::Fouls: return record.GetSideStat(library, side, 4, 0);
    case Stat::Cautions: return record.CountBookings(side, 0);
    case Stat::SendingsOff: return record.CountBookings(side, 1);
    case Stat::Passing: return record.GetSideStat(library, side, 1, 0);
    case Stat::Tackles: return record.GetSideStat(library, side, 2, 0);
    case Stat::Possession: return 0;
    }
    return 0;
}

// Chooses between engine and record in one place, so that Count and Share get both kinds of figure
// through the same call. Side 0 is home and 1 is away.
int32_t SideStat(const cFixture& fixture, int32_t side, Stat stat)
{
    if (const cMatchEngine* engine = LiveEngineOf(fixture)) return LiveStat(engine->GetTeam(side), stat);
    return RecordStat(fixture.GetMatchRecord(), side, stat);
}

// A FieldCallback takes nothing but the request, so the statistic and the side have to be template
// parameters: each pair named in the table becomes a function of its own.
template <Stat S, int32_t Side> int32_t Count(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    SetNumber(request, SideStat(*fixture, Side, S));
    return 1;
}

// A side's share of a statistic, truncated in single precision; the passing, tackle and possession bars show
// the away side as what the home side leaves.
template <Stat S, int32_t Side> int32_t Share(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    const bool live = LiveEngineOf(*fixture) != nullptr;
    // The record gives no possession figure, so a fixture that is not live shows an even 50 for
    // both sides. Without this step the two zeros from RecordStat would make both bars 0.
    if (S == Stat::Possession && !live)
    {
        SetNumber(request, 50);
        return 1;
    }
    const int32_t h = SideStat(*fixture, 0, S), a = SideStat(*fixture, 1, S);
    const int32_t sum = h + a;
    // The test on sum avoids a division by zero when neither side has anything. The cast drops the
    // fraction: counts of 1 and 2 give shares of 33 and 66.
    const auto share = [sum](int32_t v)
    { return sum != 0 ? static_cast<int32_t>(100.0f * static_cast<float>(v) / static_cast<float>(sum)) : 0; };
    int32_t value = share(Side == 0 ? h : a);
    constexpr bool kRemainder = S == Stat::Passing || S == Stat::Tackles || S == Stat::Possession;
    // Taking 100 minus the home share makes the two bars add up to 100: 1 against 2 gives 33 and
    // 67, where plain shares would give 33 and 66. With a sum of 0 a live fixture shows 0 on both
    // sides, while a recorded one shows 0 and 100.
    if (Side == 1 && kRemainder) value = sum != 0 || (!live && S != Stat::Possession) ? 100 - share(h) : 0;
    SetNumber(request, value);
    return 1;
}

// --- goals and score ----------------------------------------------------------------------------------------

// The goals of the club on this side in the first leg of a second leg; -1 when the fixture is none.
int32_t FirstLegGoals(const cFixture& fixture, int32_t side)
{
    // GetLeg counts from 0, so 1 is the second leg. The -1 differs from a real 0, which ScorePart
    // prints in brackets.
    if (fixture.GetLeg() != 1 || !fixture.IsTwoLegged()) return -1;
    const cFixture* first = fixture.GetFirstLeg();
    if (first == nullptr) return -1;
    // The clubs may have changed sides between the legs, so the club is matched by index. If this
    // fixture's home club was away in the first leg, its goals are read from side 1 there.
    const uint32_t club = side == 0 ? fixture.GetHomeIndex() : fixture.GetAwayIndex();
    const int32_t sideThere = first->GetHomeIndex() == club ? 0 : 1;
    return first->GetMatchRecord().CountTeamEvents(sideThere, cMatchRecord::kGoalsAll);
}

// A side's part of the score: "(first) now" at home, "now (first)" away on a second leg.
int32_t ScorePart(const cFixture& fixture, int32_t side, char* text, size_t size)
{
    const int32_t goals = fixture.GetMatchRecord().CountTeamEvents(side, cMatchRecord::kGoalsAll);
    const int32_t first = FirstLegGoals(fixture, side);
    if (first < 0)
        std::snprintf(text, size, "%d", goals);
    else if (side == 0)
        std::snprintf(text, size, "(%d) %d", first, goals);
    else
        std::snprintf(text, size, "%d (%d)", goals, first);
    // The text keeps the legs apart, the result adds them. With 2 in the first leg and 1 now, home
    // reads "(2) 1", away reads "1 (2)", and the result is 3. The max keeps the -1 of a fixture
    // without a first leg out of the sum.
    return goals + std::max(first, 0);
}

template <int32_t Side> int32_t Goals(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    request.resultRef = fixture->GetRef();
    // A live fixture shows the engine's count alone. Only the record path goes through ScorePart
    // and can add the first leg, in the text as well as in the value.
    if (const cMatchEngine* engine = LiveEngineOf(*fixture))
    {
        SetNumber(request, engine->GetTeam(Side).CountGoals());
        return 1;
    }
    char text[32];
    request.value = ScorePart(*fixture, Side, text, sizeof text);
    request.SetText(text);
    return 1;
}

int32_t KickOff(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    char text[16];
    const uint32_t hour = fixture->GetKickOffHour(), minute = fixture->GetKickOffMinute();
    std::snprintf(text, sizeof text, "%u:%u", hour, minute);
    request.SetText(text);
    // The value is the time of day in minutes, so a kick-off at 15:30 gives 930.
    request.value = static_cast<int32_t>(hour * 60 + minute);
    request.resultRef = fixture->GetRef();
    return 1;
}

// The clock belongs to the engine, not to the fixture of the request, whose record is just handed
// back. Without a game the result is still 1 and the text stays as it came.
int32_t Clock(cUI_FieldRequest& request)
{
    request.resultRef = request.inputRef;
    if (g_GameCore == nullptr) return 1;
    const cMatchEngine& engine = g_GameCore->matchEngine;
    char text[32];
    engine.FormatClock(text, sizeof text, 2);
    request.SetText(text);
    request.value = static_cast<int32_t>(engine.GetClock());
    return 1;
}

int32_t KickOffDate(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    char text[96];
    // One minute count feeds both the text and the value, so the two cannot disagree.
    const uint32_t minutes = fixture->GetKickOffMinutes();
    cGameClock::FormatDate(text, sizeof text, 19, minutes);
    request.SetText(text);
    request.value = static_cast<int32_t>(minutes);
    request.resultRef = fixture->GetRef();
    return 1;
}

// The tactic a side plays: the user's chosen one, else its manager's, else the team's own.
const cTactic* SideTactic(const cMatchTeam& team)
{
    // The user's club is tested first, because a user's tactic comes from one of his slots, while
    // a manager's comes through his tactic record. If the club matches but there is no current
    // user, the search goes on with the manager. TacticName tests the result for null.
    const RecordRef club = team.GetClubRef();
    if (club == g_GameCore->users.GetCurrentClubRef())
        if (const cUserManager* user = g_GameCore->users.GetCurrentUser())
            return user->GetTacticSlot(user->GetTacticRef().index);
    if (const cManager* manager = team.GetManager()) return manager->GetTacticRef().GetTactic();
    return team.GetTactic();
}

// Having no match and having no tactic both end in 1 with the request as it came, so the text
// already in it stays. The side picks one of the engine's teams; the fixture in the request plays
// no part.
template <int32_t Side, bool WithFormation> int32_t TacticName(cUI_FieldRequest& request)
{
    // Without a match the engine's teams stand for nobody.
    const cMatchEngine* engine = EngineWithMatch();
    if (engine == nullptr) return 1;
    const cTactic* tactic = SideTactic(engine->GetTeam(Side));
    if (tactic == nullptr) return 1;
    char text[128];
    if (WithFormation)
        std::snprintf(text, sizeof text, "%s %s", tactic->GetFormationName(), tactic->GetVariantName());
    else
        std::snprintf(text, sizeof text, "%s", tactic->GetVariantName());
    request.SetText(text);
    request.resultRef = tactic->GetRef();
    return 1;
}

int32_t Venue(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    // A missing fixture also ends as a null stadium, so the one test below covers both, and
    // fixture is known to be set after it.
    const cStadium* stadium = fixture != nullptr ? fixture->GetVenueStadium() : nullptr;
    if (stadium == nullptr) return 0;
    request.SetText(stadium->GetName());
    request.resultRef = fixture->GetVenue();
    return 1;
}

int32_t Attendance(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    SetNumber(request, static_cast<int32_t>(fixture->GetMatchRecord().GetAttendance()));
    // The result record is the venue, as in the Venue field, and not the fixture the number was
    // read from.
    request.resultRef = fixture->GetVenue();
    return 1;
}

int32_t Separator(cUI_FieldRequest& request)
{
    request.SetText(GetInterfaceText(kSeparatorText));
    request.resultRef = request.inputRef;
    return 1;
}

// Goals so far: the record's goals before the engine's minute, so that the day's other fixtures unfold with
// the watched one.
template <int32_t Side> int32_t GoalsSoFarOf(const cFixture& fixture, const cMatchEngine& engine)
{
    if (LiveEngineOf(fixture) != nullptr) return engine.GetTeam(Side).CountGoals();
    // The two arrays are there for the call's sake; only its returned count is used. With the
    // engine at minute 30, another fixture's goal stored for minute 70 does not count yet.
    RecordRef scorers[kListCapacity];
    int32_t minutes[kListCapacity] = {};
    return fixture.GetMatchRecord().GetEventPlayer(Side, scorers, minutes, cMatchRecord::kGoalsAll,
                                                   EngineMinute(engine));
}

// Mends a played fixture reading 0 - 0 when no match is being played (the engine's minute is then 0): without a
// match the fields show nothing.
template <int32_t Side> int32_t GoalsSoFar(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    const cMatchEngine* engine = EngineWithMatch();
    if (fixture == nullptr || engine == nullptr) return 0;
    SetNumber(request, GoalsSoFarOf<Side>(*fixture, *engine));
    request.resultRef = fixture->GetRef();
    return 1;
}

int32_t ScoreSoFar(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    const cMatchEngine* engine = EngineWithMatch();
    if (fixture == nullptr || engine == nullptr) return 0;
    // Both sides are counted against the same engine and so at the same minute. The value is the
    // sum: "2 - 1" gives 3.
    const int32_t h = GoalsSoFarOf<0>(*fixture, *engine), a = GoalsSoFarOf<1>(*fixture, *engine);
    char text[32];
    std::snprintf(text, sizeof text, "%d - %d", h, a);
    request.SetText(text);
    request.value = h + a;
    request.resultRef = fixture->GetRef();
    return 1;
}

// --- goal and sending-off lists -----------------------------------------------------------------------------

constexpr uint32_t kEntryAlways = 1u << 23, kEntrySpecial = 1u << 24, kEntrySendingOff = 1u << 25;

// Packs one event into 32 bits: the player index in bits 0 to 15, the minute in bits 16 to 22,
// then the flags. Player 300 in minute 45 with neither optional flag gives 0xAD012C, of which
// 0x800000 is kEntryAlways. The masks cut larger numbers, so a minute must not exceed 127.
uint32_t EventEntry(uint32_t player, uint32_t minute, bool special, bool sendingOff)
{
    return (player & 0xFFFF) | (minute & 0x7F) << 16 | kEntryAlways | (special ? kEntrySpecial : 0) |
           (sendingOff ? kEntrySendingOff : 0);
}

uint32_t EntryPlayer(uint32_t entry)
{
    return entry & 0xFFFF;
}
uint32_t EntryMinute(uint32_t entry)
{
    return entry >> 16 & 0x7F;
}

// Orders by minute and puts entries with player 0 behind the others. Nothing else is compared, so
// two events of the same minute count as equal.
bool CompareEventEntries(uint32_t a, uint32_t b)
{
    if ((EntryPlayer(a) == 0) != (EntryPlayer(b) == 0)) return EntryPlayer(b) == 0;
    return EntryMinute(a) < EntryMinute(b);
}

// Fills the store that RowMinute, RowPlayer and RowIcon read, so it has to run before them on the
// same holder. Goals and sendings-off go in, cautions do not. The result is 0 without a fixture, a
// holder or a list.
template <int32_t Side> int32_t EventList(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    request.resultRef = fixture->GetRef();
    if (request.holder == nullptr || request.holder->MakeStore(5) == 0) return 0;
    EventEntryList* list = request.holder->GetKind5List();
    if (list == nullptr) return 0;
    list->Allocate(kListCapacity);
    if (const cMatchEngine* engine = LiveEngineOf(*fixture))
    {
        const cMatchTeam& team = engine->GetTeam(Side);
        // The whole slot array is scanned and slots with scorer 0 are skipped, so gaps between
        // used slots do not matter. The special flag of the entry is taken from ownGoal.
        for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
            if (const MatchGoal& goal = team.Goal(i); goal.scorer != 0)
                list->Append(EventEntry(goal.scorer, goal.minute, goal.ownGoal, false));
        for (int32_t i = 0; i < cMatchTeam::kBookingSlots; ++i)
            if (const MatchBooking& b = team.Booking(i); b.player != 0 && b.kind == MatchBooking::kSendingOff)
                list->Append(EventEntry(b.player, b.minute, false, true));
    }
    else
    {
        // While the user's match plays, the day's other matches unfold at its pace.
        cMatchEngine& watched = g_GameCore->matchEngine;
        // The limit applies only while the engine holds a match with a user's team. Otherwise the
        // window is -1 and events of all minutes are shown. At a window of 30, an event of minute
        // 30 is shown and one of minute 31 is held back.
        const int32_t window = watched.GetFixture() != nullptr && watched.GetUserTeam() != nullptr
                                   ? EngineMinute(watched)
                                   : -1;
        const auto shown = [window](uint32_t minute) { return window < 0 || static_cast<int32_t>(minute) <= window; };
        const cMatchRecord& record = fixture->GetMatchRecord();
        MatchEvent event;
        for (int32_t n = 0; n < cMatchRecord::kGoalSlots; ++n)
            if (record.GetGoal(Side, n, event) && event.player != 0 && shown(event.minute))
                list->Append(EventEntry(event.player, event.minute, event.flag, false));
        // For a booking the flag tells a sending-off from a caution, so cautions drop out here
        // just as they do for the live team.
        for (int32_t n = 0; n < cMatchRecord::kBookingSlots; ++n)
            if (record.GetBooking(Side, n, event) && event.player != 0 && event.flag && shown(event.minute))
                list->Append(EventEntry(event.player, event.minute, false, true));
    }
    // The sort must be stable: goals were appended first, so a goal and a sending-off in the same
    // minute keep that order each time the list is built.
    std::stable_sort(list->GetEntries(), list->GetEntries() + list->GetLength(), CompareEventEntries);
    return 1;
}

// The row's entry of a goal and sending-off list; 0 without a holder or for an empty row.
uint32_t RowEntry(const cUI_FieldRequest& request)
{
    // An entry of 0 also has player 0. The row callbacks can therefore reject a missing holder, a
    // missing store and an empty row with a single EntryPlayer test.
    if (request.holder == nullptr || request.holder->GetStore() == nullptr) return 0;
    const uint32_t* entry = request.holder->GetStore()->GetPlayerWord(request.optionIndex);
    return entry != nullptr ? *entry : 0;
}

int32_t RowMinute(cUI_FieldRequest& request)
{
    const uint32_t entry = RowEntry(request);
    if (EntryPlayer(entry) == 0) return 0;
    char text[64];
    // The label goes in front of the minute only for a goal entry with the special flag; other
    // entries print the bare minute.
    if ((entry & kEntrySendingOff) == 0 && (entry & kEntrySpecial) != 0)
        std::snprintf(text, sizeof text, " %s %u", GetInterfaceText(kShootOutText), EntryMinute(entry));
    else
        std::snprintf(text, sizeof text, "%u", EntryMinute(entry));
    request.SetText(text);
    // In the three row callbacks the value 100 marks a sending-off and 0 a goal.
    request.value = (entry & kEntrySendingOff) != 0 ? 100 : 0;
    return 1;
}

int32_t RowPlayer(cUI_FieldRequest& request)
{
    const uint32_t entry = RowEntry(request);
    if (EntryPlayer(entry) == 0) return 0;
    // The entry holds a bare index, so the reference is rebuilt with the player kind. If it leads
    // to no person, the result is 0 and the request stays unchanged.
    const RecordRef player(static_cast<uint16_t>(EntryPlayer(entry)), kKindPlayer);
    std::string name;
    if (ShortName(player, name) == nullptr) return 0;
    request.SetText(name.c_str());
    request.resultRef = player;
    request.value = (entry & kEntrySendingOff) != 0 ? 100 : 0;
    return 1;
}

int32_t RowIcon(cUI_FieldRequest& request)
{
    const uint32_t entry = RowEntry(request);
    if (EntryPlayer(entry) == 0) return 0;
    if ((entry & kEntrySendingOff) != 0)
    {
        SetMatchIcon(request, kSentOffIcon);
        request.SetText(GetInterfaceText(kSentOffText));
        request.value = 100;
        return 1;
    }
    SetMatchIcon(request, kGoalIcon);
    request.SetText(GetInterfaceText((entry & kEntrySpecial) != 0 ? kShootOutText : kGoalText));
    request.value = 0;
    return 1;
}

// --- the live event log -------------------------------------------------------------------------------------

int32_t EventLog(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr || request.holder == nullptr || request.holder->MakeStore(6) == 0) return 0;
    EventLogList* list = request.holder->GetKind6List();
    if (list == nullptr) return 0;
    const cMatchEngine& engine = g_GameCore->matchEngine;
    // Outside play the list is emptied and the call still counts as answered. Without the reset,
    // rows from an earlier call would stay in the holder.
    if (!engine.IsInPlay())
    {
        list->Reset();
        return 1;
    }
    list->Allocate(cMatchEngine::kEventLogSize);
    // The count is capped at the number of log slots, so a larger count cannot lead the loop past
    // the log.
    const int32_t count = std::min(engine.GetEventLogCount(), cMatchEngine::kEventLogSize);
    for (int32_t i = 0; i < count; ++i)
    {
        const cMatchEngine::MatchEventLogEntry& e = engine.GetEventLogEntry(i);
        // The low half of the first word is the player that LogPlayer shows. The second word holds
        // the minute in bits 0 to 6, the event code in bits 7 to 13 and the away mark in bit 14.
        // An away goal, code 55, in minute 30 is 30 + 7040 + 16384 = 23454.
        list->Append({static_cast<uint32_t>(e.first) | static_cast<uint32_t>(e.second) << 16, e.word});
    }
    return 1;
}

// Relies on EventLog having filled the holder's store. Null means there is no such row, and the
// log callbacks then answer 0.
const EventLogItem* LogRow(const cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->GetStore() == nullptr) return nullptr;
    return request.holder->GetStore()->GetEventLogItem(request.optionIndex);
}

bool IsAwayItem(const EventLogItem& item)
{
    return (item.second & 1u << 14) != 0;
}

// The home and away fields read the same rows. A row of the other side answers 1 without writing
// anything. A row of this side without a known player writes a single space, which replaces
// whatever text was there, such as the dash that Reset puts in.
template <bool Away> int32_t LogPlayer(cUI_FieldRequest& request)
{
    const EventLogItem* item = LogRow(request);
    if (item == nullptr) return 0;
    if (IsAwayItem(*item) != Away) return 1;
    const RecordRef player(static_cast<uint16_t>(item->first & 0xFFFF), kKindPlayer);
    std::string name;
    if (player.index == 0 || ShortName(player, name) == nullptr)
    {
        request.SetText(" ");
        return 1;
    }
    request.SetText(name.c_str());
    request.resultRef = player;
    return 1;
}

int32_t LogMinute(cUI_FieldRequest& request)
{
    const EventLogItem* item = LogRow(request);
    if (item == nullptr) return 0;
    const int32_t minute = static_cast<int32_t>(item->second & 0x7F);
    const int32_t code = static_cast<int32_t>(item->second >> 7 & 0x7F);
    // Code 3 shows a fixed text in place of the number, but the value is still the minute.
    if (code == 3)
    {
        request.SetText(GetInterfaceText(kKickOffLogText));
        request.value = minute;
    }
    else
        SetNumber(request, minute);
    return 1;
}

template <bool Away> int32_t LogIcon(cUI_FieldRequest& request)
{
    const EventLogItem* item = LogRow(request);
    if (item == nullptr) return 0;
    const int32_t code = static_cast<int32_t>(item->second >> 7 & 0x7F);
    // An event of the other side and an event without a picture both end in the blank icon, so an
    // earlier picture cannot stay. The value tells them apart: 0 for the other side, the event
    // code for this one.
    const MatchIconCell* icon = IsAwayItem(*item) == Away ? EventIcon(code) : nullptr;
    SetMatchIcon(request, icon != nullptr ? *icon : kBlankIcon);
    request.value = IsAwayItem(*item) == Away ? code : 0;
    return 1;
}

// --- clubs --------------------------------------------------------------------------------------------------

void ShowClub(cUI_FieldRequest& request, const cClub& club)
{
    request.SetText(club.GetName());
    request.resultRef = club.GetRef();
    request.texturePage = kBadgePage;
    BadgeCellUV(static_cast<int16_t>(club.GetBadgeCell()), request.uv);
    // Only the current user's club changes the colour; for other clubs the colour already in the
    // request stays.
    if (club.GetRef() == g_GameCore->users.GetCurrentClubRef()) request.colour = UserClubColour;
}

template <int32_t Side> int32_t ClubName(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    const cClub* club = fixture == nullptr ? nullptr : Side == 0 ? fixture->GetHomeClub() : fixture->GetAwayClub();
    if (club == nullptr) return 0;
    ShowClub(request, *club);
    return 1;
}

// The opponent is worked out from g_LastShownClub, shared state that this callback only reads. The
// same fixture can therefore give either club, depending on what that variable holds at the
// moment, and the result is 0 while it holds no club.
int32_t Opponent(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr || !g_LastShownClub.IsOfKind(kKindClub)) return 0;
    const cClub* club = fixture->GetOpponentRef(g_LastShownClub).GetClub();
    if (club == nullptr) return 0;
    ShowClub(request, *club);
    return 1;
}

int32_t UserSide(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    const RecordRef club = g_GameCore->users.GetCurrentClubRef();
    if (!club.IsOfKind(kKindClub)) return 0;
    const bool home = club == fixture->GetHomeClubRef();
    const char* word = GetInterfaceText(home ? kHomeSideText : kAwaySideText);
    // Makes a string of the word's first character; a null text gives an empty string. The value
    // set below uses the same numbers as the side parameters, 0 for home and 1 for away.
    const char first[2] = {word != nullptr ? word[0] : '\0', '\0'};
    request.SetText(first);
    request.value = home ? 0 : 1;
    return 1;
}

// --- one player in one match --------------------------------------------------------------------------------

// The player and fixture a player field reads, or why it reads nothing.
struct PlayerInMatch
{
    RecordRef player;
    cFixture* fixture = nullptr;
    cMatchPlayer* live = nullptr; // set while the engine plays the fixture
};

// The input record can be the player or the fixture but not both, so at least one of the two comes
// from the asking element; that is why a widget is required. If the input is the player, for
// example, the fixture comes from the widget's record search.
bool FindPlayerInMatch(const cUI_FieldRequest& request, PlayerInMatch& out)
{
    if (request.widget == nullptr || g_GameCore == nullptr) return false;
    out.player = request.GetHandle(kKindPlayer);
    const RecordRef fixture = request.GetHandle(kKindFixture);
    if (!out.player.IsPlayer() || out.player.index == 0 || !fixture.IsOfKind(kKindFixture)) return false;
    out.fixture = fixture.GetFixture();
    if (out.fixture == nullptr) return false;
    if (cMatchEngine* engine = LiveEngineOf(*out.fixture))
    {
        // A live match has no figures for a player the engine does not find, so the search ends
        // there. A recorded fixture gets no such test here; PlayerFigure and Rating look at the
        // minutes played instead.
        out.live = engine->FindMatchPlayer(out.player);
        if (out.live == nullptr) return false;
    }
    return true;
}

// Supplies the position that RecordPlayerStat hands on together with the player; a reference that
// leads to no player gives 0.
int32_t PositionCodeOf(const RecordRef& player)
{
    const cPlayer* p = player.GetPlayer();
    return p != nullptr ? static_cast<int32_t>(p->GetPosition()) : 0;
}

// The fixture pointer must be set, which a successful FindPlayerInMatch ensures. The type is one
// of the record's own statistic numbers, not a PlayerStat value.
int32_t RecordPlayerStat(const PlayerInMatch& m, int32_t type)
{
    return m.fixture->GetMatchRecord().GetPlayerStat(g_GameCore->matchStats, m.player, type,
                                                     PositionCodeOf(m.player));
}

// The order matters twice: RecordTypeOf indexes its table by it, and the icon table in PlayerIcon
// needs Goals, Cautions and SendingsOff to come first. A new value also needs its place in kTypes.
enum class PlayerStat
{
    Goals,
    Cautions,
    SendingsOff,
    Passing,
    Tackles,
    OnTarget,
    Shots,
    Offsides,
    Fouls,
};

int32_t LivePlayerStat(const cMatchPlayer& p, PlayerStat stat)
{
    switch (stat)
    {
    case PlayerStat::Goals: return p.CountGoals();
    case PlayerStat::Cautions: return p.CountCautions();
    case PlayerStat::SendingsOff: return p.CountSendingsOff();
    // Integer division drops the fraction: 17 completed of 23 tried gives 1700 / 23 = 73. A player
    // who has tried no pass gets 0, which also avoids dividing by zero.
    case PlayerStat::Passing: return p.GetPassesTried() > 0 ? p.GetPassesCompleted() * 100 / p.GetPassesTried() : 0;
    case PlayerStat::Tackles: return p.GetTackles();
    case PlayerStat::OnTarget: return p.GetOnTarget();
    case PlayerStat::Shots: return p.GetAttempts();
    case PlayerStat::Offsides: return p.GetOffsides();
    case PlayerStat::Fouls: return p.GetFouls();
    }
    return 0;
}

constexpr int32_t RecordTypeOf(PlayerStat stat)
{
    // One number per PlayerStat value, in the order of the enum. Shots is the seventh value, index
    // 6, and so gives 9.
    constexpr int32_t kTypes[] = {2, 17, 18, 1, 12, 10, 9, 16, 15};
    return kTypes[static_cast<int32_t>(stat)];
}

// The record's statistic number for minutes played. A figure of 0 there is read as not having
// taken part.
constexpr int32_t kRecordMinutes = 5;

// The figure of a player field: false when the field shows nothing; played is false for a player who did not
// take part (the field then shows "-" and 0).
bool PlayerFigure(const cUI_FieldRequest& request, PlayerStat stat, int32_t& value, bool& played)
{
    PlayerInMatch m;
    if (!FindPlayerInMatch(request, m)) return false;
    // In a live match it is enough that the engine found the player. In a record the minutes are
    // asked first, because a figure of 0 alone does not tell a player without shots from one who
    // never came on.
    played = true;
    if (m.live != nullptr)
        value = LivePlayerStat(*m.live, stat);
    else if (RecordPlayerStat(m, kRecordMinutes) == 0)
        played = false, value = 0;
    else
        value = RecordPlayerStat(m, RecordTypeOf(stat));
    return true;
}

template <PlayerStat S> int32_t PlayerNumber(cUI_FieldRequest& request)
{
    int32_t value = 0;
    bool played = false;
    if (!PlayerFigure(request, S, value, played)) return 0;
    request.value = value;
    // A player without goals gets the value 0 but no new text, so the goals field keeps what it
    // had. The other figures do print their 0 when he took part.
    if (played && (S != PlayerStat::Goals || value > 0))
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        request.SetText(text);
    }
    return 1;
}

int32_t Rating(cUI_FieldRequest& request)
{
    PlayerInMatch m;
    if (!FindPlayerInMatch(request, m)) return 0;
    int32_t value = 0;
    if (m.live != nullptr)
    {
        // A time on the pitch below 1500 gives no rating: 1499 / 25 / 60 is just under 1. The
        // division is done in floating point, so nothing is cut off before the comparison. The
        // request is then left as it came.
        if (m.live->GetTimeOnPitch() / 25.0f / 60.0f < 1.0f) return 1;
        const int32_t rating = m.live->GetLiveRating();
        if (rating == 0) return 1;
        // The live rating is ten times the shown one, and the remainder is dropped: 74 shows 7.
        // The record's figure further down is used as it is.
        value = rating / 10;
    }
    else
    {
        // Without minutes played the value is set to 0 but the text is left alone, so no rating of
        // 0 is printed.
        if (RecordPlayerStat(m, kRecordMinutes) == 0)
        {
            request.value = 0;
            return 1;
        }
        value = RecordPlayerStat(m, 25);
    }
    SetNumber(request, value);
    return 1;
}

// The icon forms: the count as the number field has it, the icon when above 0.
template <PlayerStat S> int32_t PlayerIcon(cUI_FieldRequest& request)
{
    // The caution and sending-off forms clear these members before the search, so they are cleared
    // even when the callback returns 0. The goals form leaves the request untouched in that case.
    if (S != PlayerStat::Goals)
    {
        request.value = 0;
        request.resultRef = RecordRef();
        request.texturePage = 0;
    }
    int32_t value = 0;
    bool played = false;
    if (!PlayerFigure(request, S, value, played)) return 0;
    request.value = value;
    if (played)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        request.SetText(text);
    }
    // Indexed by the first three PlayerStat values, so this template may be used only with Goals,
    // Cautions and SendingsOff. The icon does not repeat with the count: 2 goals show one icon and
    // the text "2".
    static constexpr const MatchIconCell* kIcons[] = {&kGoalIcon, &kCautionIcon, &kSentOffIcon};
    SetMatchIcon(request, value > 0 ? *kIcons[static_cast<int32_t>(S)] : kBlankIcon);
    return 1;
}

// Injury type and minute of a player in the match; false when he was not injured.
bool InjuryOf(const PlayerInMatch& m, int32_t& type, int32_t& minute)
{
    // FindInjury takes the minute first and the type second, the reverse of this function's own
    // order. Both have the same type, so the compiler would not notice a swap.
    if (m.live != nullptr) return m.live->FindInjury(&minute, &type);
    int32_t side = 0, slot = 0;
    const cMatchRecord& record = m.fixture->GetMatchRecord();
    // On a miss in the record, type and minute stay as they were; the callers start them at 0.
    if (!record.FindInjury(m.player, side, slot)) return false;
    const MatchInjury injury = record.GetInjury(side, slot);
    type = static_cast<int32_t>(injury.type);
    minute = static_cast<int32_t>(injury.minute);
    return true;
}

int32_t InjuryText(cUI_FieldRequest& request)
{
    PlayerInMatch m;
    if (!FindPlayerInMatch(request, m)) return 0;
    int32_t type = 0, minute = 0;
    if (!InjuryOf(m, type, minute))
    {
        request.SetText(GetInterfaceText(kNotInjuredText));
        if (m.live != nullptr) request.value = 0;
        return 1;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s, %d", GetInjuryTypeAltName(type), minute);
    request.SetText(text);
    if (m.live == nullptr) request.value = minute;
    return 1;
}

int32_t InjuryIcon(cUI_FieldRequest& request)
{
    // The blank icon goes in first, so neither an early return nor an uninjured player leaves an
    // old picture in the request. The injury icon replaces it at the very end.
    SetMatchIcon(request, kBlankIcon);
    PlayerInMatch m;
    if (!FindPlayerInMatch(request, m)) return 0;
    int32_t type = 0, minute = 0;
    if (!InjuryOf(m, type, minute))
    {
        request.SetText(GetInterfaceText(kNoInjuryText));
        request.value = 0;
        return 1;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s, %d", GetInjuryTypeName(type), minute);
    request.SetText(text);
    // The value here is a plain 0 or 1 for both sources, while InjuryText gives the minute for an
    // injury in a recorded match.
    request.value = 1;
    SetMatchIcon(request, kInjuryIcon);
    return 1;
}

// The substitution of a player: found, its minute and the other player.
bool SubstitutionOf(const PlayerInMatch& m, int32_t& minute, RecordRef& other)
{
    if (m.live != nullptr) return m.live->FindSubstitution(&minute, &other);
    // The record path takes minute 0 to mean no substitution. A stored number of 0 for the other
    // player gives the empty reference, which SubstitutionText tests by its index.
    minute = RecordPlayerStat(m, 8);
    const int32_t on = RecordPlayerStat(m, 23);
    other = on != 0 ? RecordRef(static_cast<uint16_t>(on), kKindPlayer) : RecordRef();
    return minute != 0;
}

// The substitution fields' value: found (live) or the minute (record).
bool SubstitutionValue(cUI_FieldRequest& request, int32_t& minute, RecordRef& other)
{
    PlayerInMatch m;
    if (!FindPlayerInMatch(request, m)) return false;
    const bool found = SubstitutionOf(m, minute, other);
    // A live match gives 1 or 0 and a recorded one the minute, so callers can test the value
    // against 0 but must take the minute itself from the parameter.
    request.value = m.live != nullptr ? (found ? 1 : 0) : minute;
    return true;
}

int32_t SubstitutionText(cUI_FieldRequest& request)
{
    int32_t minute = 0;
    RecordRef other;
    if (!SubstitutionValue(request, minute, other)) return 0;
    // The second test lets a live substitution at minute 0 count, because its value is then 1.
    const bool found = minute != 0 || request.value != 0;
    if (!found || other.index == 0) return 1;
    std::string name;
    if (ShortName(other, name) == nullptr) return 1;
    char text[160];
    // The text shows one more than the held minute: 59 reads as 60. request.value is not changed
    // by this.
    std::snprintf(text, sizeof text, "%d, %s", minute + 1, name.c_str());
    request.SetText(text);
    request.resultRef = other;
    return 1;
}

int32_t SubstitutionIcon(cUI_FieldRequest& request)
{
    int32_t minute = 0;
    RecordRef other;
    if (!SubstitutionValue(request, minute, other)) return 0;
    // The value set by SubstitutionValue decides text and icon together, and a recorded
    // substitution counts with whatever minute other than 0 it has.
    request.SetText(GetInterfaceText(request.value != 0 ? kSubstitutedText : kNotInjuredText));
    SetMatchIcon(request, request.value != 0 ? kSubstitutionIcon : kBlankIcon);
    return 1;
}

// A side's match squad: the engine's eleven then its bench, or the record's line-up.
template <int32_t Side> int32_t Squad(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr) return 0;
    // Has room for both sources together, more than either branch can fill, so the loops need no
    // bounds test. The players are gathered here first because Allocate is given the final count.
    RecordRef players[cMatchTeam::kPitchPlayers + cMatchTeam::kBenchPlayers + cMatchRecord::kLineupSize];
    int32_t count = 0;
    if (const cMatchEngine* engine = LiveEngineOf(*fixture))
    {
        const cMatchTeam& team = engine->GetTeam(Side);
        // The players on the pitch go in before the bench, and places without a player are
        // skipped. The rows have no gaps, so a row number does not tell a player's place in the
        // team.
        for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
            if (const RecordRef p = team.Player(i).GetPerson(); p.IsPlayer() && p.index != 0) players[count++] = p;
        for (int32_t i = 0; i < cMatchTeam::kBenchPlayers; ++i)
            if (const RecordRef p = team.BenchPlayer(i).GetPerson(); p.IsPlayer() && p.index != 0)
                players[count++] = p;
    }
    else
        for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
            if (const RecordRef p = fixture->GetMatchRecord().GetLineupEntry(Side, i).GetPlayer(); p.IsPlayer())
                players[count++] = p;
    // An empty squad empties the list the holder kept from another fixture.
    list->Allocate(count);
    for (int32_t i = 0; i < count; ++i)
        list->Append(players[i]);
    return 1;
}
} // namespace

// Reads the score from the record even while the engine plays the fixture. The two parts mirror
// each other, so on a second leg the earlier goals stand at the outer ends. With 2 and 1 now after
// 0 and 1 before, the line is "(0) 2", the separator and "1 (1)", and the value is 4.
int32_t FixtureScoreLine(cUI_FieldRequest& request)
{
    const cFixture* fixture = FixtureOf(request);
    if (fixture == nullptr) return 0;
    request.resultRef = fixture->GetRef();
    // An attendance of 0 is taken to mean there is no result to show. The request then gets the
    // fixture's record but no text, and the answer is still 1.
    if (fixture->GetMatchRecord().GetAttendance() == 0) return 1;
    char home[32], away[32], text[160];
    request.value = ScorePart(*fixture, 0, home, sizeof home) + ScorePart(*fixture, 1, away, sizeof away);
    const char* separator = GetInterfaceText(kSeparatorText);
    const char* marker = GetInterfaceText(kShootOutText);
    // After a shoot-out the marker stands on the winner's outer side, in front of the home part or
    // behind the away part. The last branch is taken whenever the winner is not the home club.
    if (!fixture->GetMatchRecord().GetShootout())
        std::snprintf(text, sizeof text, "%s %s %s", home, separator, away);
    else if (fixture->GetWinner() == fixture->GetHomeClubRef())
        std::snprintf(text, sizeof text, "%s%s %s %s", marker, home, separator, away);
    else
        std::snprintf(text, sizeof text, "%s %s %s%s", home, separator, away, marker);
    request.SetText(text);
    return 1;
}

// Registers each callback under category 6 by its field number. The numbers are written out, so
// the order of the rows has no meaning, and no number appears twice.
void RegisterFields_Fixture(cUI_CallbackRegistry& registry)
{
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    static constexpr Entry kFields[] = {
        {273, ClubName<0>},
        {274, ClubName<1>},
        {275, Goals<0>},
        {276, Goals<1>},
        {277, KickOff},
        {278, Clock},
        {279, KickOffDate},
        {280, TacticName<0, true>},
        {281, TacticName<1, true>},
        {282, TacticName<0, false>},
        {283, TacticName<1, false>},
        {284, Venue},
        {285, Attendance},
        {286, Share<Stat::Possession, 0>},
        {287, Share<Stat::Possession, 1>},
        {288, Share<Stat::OnTarget, 0>},
        {289, Share<Stat::OnTarget, 1>},
        {290, Share<Stat::Shots, 0>},
        {291, Share<Stat::Shots, 1>},
        {292, Share<Stat::Corners, 0>},
        {293, Share<Stat::Corners, 1>},
        {294, Share<Stat::Offsides, 0>},
        {295, Share<Stat::Offsides, 1>},
        {296, Share<Stat::Fouls, 0>},
        {297, Share<Stat::Fouls, 1>},
        {300, Share<Stat::Cautions, 0>},
        {301, Share<Stat::Cautions, 1>},
        {302, Share<Stat::SendingsOff, 0>},
        {303, Share<Stat::SendingsOff, 1>},
        {304, Share<Stat::Passing, 0>},
        {305, Share<Stat::Passing, 1>},
        {306, Share<Stat::Tackles, 0>},
        {307, Share<Stat::Tackles, 1>},
        {415, Separator},
        {423, FixtureScoreLine},
        {453, GoalsSoFar<0>},
        {454, GoalsSoFar<1>},
        {455, ScoreSoFar},
        {456, EventList<0>},
        {457, EventList<1>},
        {458, RowMinute},
        {459, RowPlayer},
        {460, RowIcon},
        {461, EventLog},
        {462, LogPlayer<false>},
        {463, LogPlayer<true>},
        {464, LogMinute},
        {465, LogIcon<false>},
        {466, LogIcon<true>},
        {534, Opponent},
        {535, UserSide},
        {664, Count<Stat::OnTarget, 0>},
        {665, Count<Stat::OnTarget, 1>},
        {666, Count<Stat::Shots, 0>},
        {667, Count<Stat::Shots, 1>},
        {668, Count<Stat::Corners, 0>},
        {669, Count<Stat::Corners, 1>},
        {670, Count<Stat::Offsides, 0>},
        {671, Count<Stat::Offsides, 1>},
        {672, Count<Stat::Fouls, 0>},
        {673, Count<Stat::Fouls, 1>},
        {674, Count<Stat::Cautions, 0>},
        {675, Count<Stat::Cautions, 1>},
        {676, Count<Stat::SendingsOff, 0>},
        {677, Count<Stat::SendingsOff, 1>},
        // One player in one match.
        {311, Rating},
        {312, PlayerNumber<PlayerStat::Goals>},
        {313, PlayerNumber<PlayerStat::Cautions>},
        {314, PlayerNumber<PlayerStat::SendingsOff>},
        {315, PlayerNumber<PlayerStat::Passing>},
        {316, PlayerNumber<PlayerStat::Tackles>},
        {317, PlayerNumber<PlayerStat::OnTarget>},
        {318, PlayerNumber<PlayerStat::Shots>},
        {319, PlayerNumber<PlayerStat::Offsides>},
        {320, PlayerNumber<PlayerStat::Fouls>},
        {321, InjuryText},
        {322, SubstitutionText},
        {416, Squad<0>},
        {417, Squad<1>},
        {447, PlayerIcon<PlayerStat::SendingsOff>},
        {448, PlayerIcon<PlayerStat::Cautions>},
        {449, InjuryIcon},
        {450, SubstitutionIcon},
        {451, PlayerIcon<PlayerStat::Goals>},
    };
    // Adding or removing a row must change this count too, or the build stops. The check notices a
    // lost row, not a wrong field number or a callback with the wrong side.
    static_assert(std::size(kFields) == 84);
    for (const Entry& entry : kFields)
        registry.Register(kFixtureCategory, entry.field, entry.callback);
}
