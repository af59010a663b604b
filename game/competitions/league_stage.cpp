/*
 * Runs a league or group stage through its season: drawing clubs, starting, daily news, prize
 * money at the end and the making of fixtures. Draw, Start, DailyUpdate and End add league work to
 * the base stage's own steps and share this year's table with the schedule makers. CreateFixtures
 * picks either a general round robin or one of the fixed schedules; each walks the calendar's
 * match days, counted from 0, and places pairs of clubs on them. The split rounds are a separate
 * call, because their pairs depend on the groups assigned to the table by then.
 */
#include "game/competitions/league_stage.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
constexpr int32_t kPrizeCategory = 28;

// Pairs of 1-based places in the club list; the first club of a pair is named first.
struct Pair
{
    int8_t first, second;
};

// In each round one club sits out: place 5 in the first, then 4, 2, 3 and 1. The ten pairs cover
// every meeting of five clubs once.
constexpr Pair kFiveClubRounds[5][2] = {
    {{1, 2}, {3, 4}}, {{1, 3}, {2, 5}}, {{1, 4}, {3, 5}}, {{1, 5}, {2, 4}}, {{2, 3}, {4, 5}},
};

// Every row names all twelve places once, and the eleven rows together hold each of the 66
// possible pairs once. An edited pair must keep both properties, or a club plays twice on one day
// or misses an opponent.
constexpr Pair kTwelveClubRounds[11][6] = {
    {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}},  {{1, 3}, {2, 4}, {5, 7}, {6, 8}, {9, 11}, {10, 12}},
    {{1, 4}, {2, 3}, {5, 8}, {6, 7}, {9, 12}, {10, 11}},  {{1, 5}, {2, 6}, {3, 12}, {4, 11}, {7, 10}, {8, 9}},
    {{1, 6}, {2, 7}, {3, 11}, {4, 10}, {5, 9}, {8, 12}},  {{1, 7}, {2, 8}, {3, 10}, {4, 9}, {5, 11}, {6, 12}},
    {{1, 8}, {2, 9}, {3, 7}, {4, 12}, {5, 10}, {6, 11}},  {{1, 9}, {2, 12}, {3, 8}, {4, 5}, {6, 10}, {7, 11}},
    {{1, 10}, {2, 11}, {5, 12}, {4, 8}, {3, 6}, {7, 9}},  {{1, 11}, {2, 5}, {8, 10}, {7, 12}, {3, 9}, {4, 6}},
    {{1, 12}, {2, 10}, {4, 7}, {3, 5}, {6, 9}, {8, 11}},
};

// Places within one half of the table, 1 to 6; CreateSplitFixtures adds 6 to reach the lower half.
constexpr Pair kSplitRounds[5][3] = {
    {{1, 2}, {3, 4}, {5, 6}}, {{1, 3}, {2, 5}, {4, 6}}, {{1, 4}, {2, 6}, {3, 5}},
    {{1, 5}, {2, 4}, {3, 6}}, {{1, 6}, {2, 3}, {4, 5}},
};

// Interface texts of the European groups by node index.
struct GroupName
{
    int32_t text;
    uint16_t nodes[3];
};
// Three nodes share one text: 1539, 1898 and 2053 all show text 284.
constexpr GroupName kGroupNames[] = {
    {284, {1539, 1898, 2053}}, {285, {1542, 1900, 2057}}, {286, {1544, 1902, 2061}}, {287, {1546, 1904, 2065}},
    {288, {1548, 1906, 2069}}, {289, {1550, 1908, 2073}}, {290, {1552, 1910, 2077}}, {291, {1554, 1912, 2081}},
};

cCompCalendar& Calendar()
{
    return Game().compSystem.GetCalendar();
}
} // namespace

// Posts title-race news on the day before the clubs in rows 1 and 2 meet. A non-zero result of the
// base update is passed on and ends the work here.
int32_t cLeagueStage::DailyUpdate(const cDateTime& date)
{
    if (const int32_t result = cCompStage::DailyUpdate(date); result != 0) return result;
    if (ThisYear().GetRowCount() == 0 || GetRoundType() != kRoundLeague || !g_GameCore) return 0;
    const cPnPComp* definition = GetPnPComp();
    // Without a definition the progress stays 0, which is below both news windows, so nothing is
    // posted.
    const float x = definition ? definition->GetSeasonProgress() : 0.0f;
    const RecordRef a = ThisYear().GetClubRefAt(1);
    const RecordRef b = ThisYear().GetClubRefAt(2);
    if (!a.IsSet() || !b.IsSet()) return 0;
    // Looks up the first club's fixture on the next day and checks that its opponent is the second
    // club. It runs only once the progress test has passed, since it stands behind the && in both
    // conditions.
    const auto meetTomorrow = [&]
    {
        cDateTime tomorrow = date;
        tomorrow.NextDay();
        const cFixtureDay* day = g_GameCore->compSystem.GetFixSystem().GetDay(tomorrow);
        const cFixture* fixture = day ? day->FindClubFixture(a, RecordRef(), false) : nullptr;
        return fixture && fixture->GetOpponentRef(a) == b;
    };
    const RecordRef news(0, static_cast<RecordKind>(61));
    if (x >= 0.2f && x <= 0.6f && meetTomorrow())
        g_GameCore->informer.PostMessage(kMsgTitleRaceMeeting, news, a, b);
    if (x >= 0.61f && x <= 0.9f && meetTomorrow())
    {
        const cCompTableRow* rowA = ThisYear().GetRow(1);
        const cCompTableRow* rowB = ThisYear().GetRow(2);
        // A lead of three points or less counts as a decider: 60 against 57 posts the message, 60
        // against 56 does not.
        if (rowA && rowB && static_cast<int32_t>(rowA->points) - rowB->points <= 3)
            g_GameCore->informer.PostMessage(kMsgTitleRaceDecider, news, a, b);
    }
    return 0;
}

// Fills the stage with its clubs first; the season renewal and the messages below read the table
// that this leaves. Returns 0 when no clubs were drawn, and 1 otherwise, even when there is no
// game core to post to.
int32_t cLeagueStage::Draw(const cCompDay& day)
{
    if (DrawClubs(day) == 0) return 0;
    if (!g_GameCore) return 1;
    const RecordRef user = g_GameCore->users.GetCurrentClubRef();
    const cPnPComp* definition = GetPnPComp();
    if (IsDomesticLeagueStage() && IsActive())
        // Season tickets and the previous rating renew as the club's league season begins.
        for (const cCompTableRow& row : ThisYear())
            if (cClub* club = row.GetClubRef().GetClub()) club->NewLeagueSeason();
    if (definition && user.IsSet() && ThisYear().ContainsClub(user) &&
        (definition->GetNumber() == cPnPComp::kEuropeanLeague || definition->GetNumber() == cPnPComp::kEuropeanCup))
        g_GameCore->informer.PostMessage(kMsgStageOpponentDrawn, RecordRef(user.index, kKindClubBoard), user,
                                         GetId());
    if (GetRoundType() == kRoundFinal)
        g_GameCore->informer.PostMessage(kMsgFinalDrawn, RecordRef(0, static_cast<RecordKind>(61)), GetId());
    return 1;
}

int32_t cLeagueStage::End(const cDateTime& today)
{
    // A stopped stage leaves before the payments, so ending it again pays no second prize.
    if (IsStopped()) return 1;
    const cPnPComp* definition = GetPnPComp();
    if (definition && definition->HasLeagueFlag() && GetRoundType() == kRoundLeague)
    {
        int32_t base = 250000;
        if (definition->GetDivision() == 1)
            base = 5000000;
        else if (definition->GetDivision() == 2)
            base = 750000;
        else if (definition->GetDivision() == 3)
            base = 500000;
        // Counts the rows that exist, not the row numbers, so a gap in the table does not lower
        // the prizes after it. A row without a club still uses up a place.
        int32_t position = 0;
        for (int32_t p = 1; p <= ThisYear().GetHighestPosition(); ++p)
        {
            const cCompTableRow* row = ThisYear().GetRow(p);
            if (!row) continue;
            ++position;
            if (row->club == 0) continue;
            // The prize is the base divided by the place, rounded down: in division 3 the first
            // gets 500000, the second 250000 and the third 166666.
            ClubTransaction(row->GetClubRef(), RecordRef(1, kKindLeague), base / position, kPrizeCategory);
        }
    }
    return cCompStage::End(today);
}

// The base stage starts first. For a league round the definition's season end is then set from the
// calendar, and the current user's ledger rolls over to this competition.
int32_t cLeagueStage::Start(const cDateTime& today)
{
    cCompStage::Start(today);
    if (GetRoundType() != kRoundLeague || !g_GameCore) return 1;
    if (cPnPComp* definition = GetPnPComp())
    {
        const cCompCalendar& calendar = Calendar();
        const cCompDay* start = calendar.FindDayRecord(*this, today, false);
        // The first lookup counts only if its day carries the start flag; otherwise the search is
        // repeated with the other setting, and that result is taken as it is.
        if (!start || !start->Has(cCompDay::kStart)) start = calendar.FindDayRecord(*this, today, true);
        if (start)
        {
            const cCompDay* last = calendar.FindNextDay(*this, start, cCompDay::kMatchCounted);
            cDateTime end = cCompCalendar::DateOf(last ? *last : *start);
            // Shifts the end by the years between the template's start and today: a template
            // running from 2001 to 2002 and started in 2005 ends in 2006.
            end.MoveToYear(GetTemplateEnd().GetYear() + today.GetYear() - GetTemplateStart().GetYear());
            definition->SetSeasonDates(definition->GetSeasonStart(), end.GetMinutes());
        }
    }
    if (cUserManager* user = g_GameCore->users.GetCurrentUser()) user->Ledger().RollSeason(GetCompRef());
    return 1;
}

const char* cLeagueStage::GetGroupName() const
{
    for (const GroupName& group : kGroupNames)
        for (const uint16_t node : group.nodes)
            if (node == GetId().index) return GetInterfaceText(group.text);
    // The base version must be named here: this class's GetDisplayName calls GetGroupName, so a
    // plain call would recurse without end.
    return cCompStage::GetDisplayName();
}

// Turns the 1-based places of the pair tables into 0-based list entries. The match day is already
// 0-based, and nothing is placed when the calendar has no such day.
void cLeagueStage::PlacePair(const RecordRefList& clubs, int32_t first, int32_t second, bool firstAtHome,
                             int32_t matchDay, uint32_t leg)
{
    const cCompDay* day = Calendar().GetNthMatchDay(*this, matchDay);
    if (!day) return;
    const RecordRef a = clubs.Get(first - 1);
    const RecordRef b = clubs.Get(second - 1);
    PlaceFixture(*day, firstAtHome ? a : b, firstAtHome ? b : a, leg);
}

int32_t cLeagueStage::CreateFixtures()
{
    const int32_t matchDays = Calendar().CountDays(*this, nullptr, nullptr, cCompDay::kMatch, cCompDay::kMatchCounted);
    if (matchDays == 0) return 0;
    RecordRefList clubs;
    const int32_t n = ThisYear().GetClubList(clubs);
    if (n == 0) return 0;
    const cPnPComp* definition = GetPnPComp();
    // Tested before the play amount, because the twelve-club schedule has its own fixed number of
    // cycles and ignores it.
    if (definition && definition->GetNumber() == 6) return CreateTwelveClubFixtures();
    const int32_t playAmount = static_cast<int32_t>(GetPlayAmount());
    if (n == kFixedFiveClubs && playAmount == 1) return CreateFiveClubFixtures(clubs, matchDays);
    if (playAmount == 0) return 0;

    // Rounds in one cycle: 6 match days with a play amount of 2 give 3 rounds. Days left over by
    // the division get no fixtures.
    const int32_t rounds = matchDays / playAmount;
    // The rotation order and the first cycle's pairings have room for 1,000 entries each.
    if (n > kWorkEntries || static_cast<int64_t>(rounds) * (n / 2) > kWorkEntries)
    {
        char line[160];
        std::snprintf(line, sizeof line, ">>>> FIXTURE ERROR: too many clubs or rounds - Comp [%s[%d]]\n",
                      GetDisplayName(), static_cast<int>(GetId().index));
        Log(line);
        return 0;
    }
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        order[static_cast<size_t>(k)] = k;
    std::vector<std::pair<RecordRef, RecordRef>> pairings;
    for (int32_t r = 0; r < rounds; ++r)
    {
        const cCompDay* day = Calendar().GetNthMatchDay(*this, r);
        for (int32_t j = 0; j < n / 2; ++j)
        {
            // Pairs the order from both ends inwards. With four clubs the order 0 1 2 3 gives 0-3
            // and 1-2, the next order 0 3 1 2 gives 0-2 and 3-1, and 0 2 3 1 gives 0-1 and 2-3.
            const RecordRef x = clubs.Get(order[static_cast<size_t>(j)]);
            const RecordRef y = clubs.Get(order[static_cast<size_t>(n - 1 - j)]);
            const RecordRef home = r % 2 == 1 ? x : y;
            const RecordRef away = r % 2 == 1 ? y : x;
            if (day) PlaceFixture(*day, home, away, 0);
            // Stored even when the day is missing, so that every round fills the same number of
            // entries and the later cycles can find a round by its index.
            pairings.emplace_back(home, away);
        }
        // The first stays; the last moves to second place and the others one on.
        if (n > 2)
        {
            const int32_t last = order.back();
            for (int32_t k = n - 1; k > 1; --k)
                order[static_cast<size_t>(k)] = order[static_cast<size_t>(k - 1)];
            order[1] = last;
        }
    }
    const int32_t perRound = rounds > 0 ? static_cast<int32_t>(pairings.size()) / rounds : 0;
    for (int32_t c = 1; c < playAmount; ++c)
        for (int32_t r = 0; r < rounds; ++r)
        {
            // Cycle c starts c * rounds days in: with 3 rounds, cycle 1 uses match days 3 to 5.
            // Odd cycles swap home and away, and the cycle number is stored as the leg.
            const cCompDay* day = Calendar().GetNthMatchDay(*this, c * rounds + r);
            if (!day) continue;
            for (int32_t k = 0; k < perRound; ++k)
            {
                const auto& [home, away] = pairings[static_cast<size_t>(r * perRound + k)];
                if (c % 2 == 0)
                    PlaceFixture(*day, home, away, static_cast<uint32_t>(c));
                else
                    PlaceFixture(*day, away, home, static_cast<uint32_t>(c));
            }
        }
    SetFixturesMade(true);
    return 1;
}

// Needs exactly five match days as well as five clubs. CreateFixtures returns this result
// directly, so a refusal does not fall back to the round robin.
int32_t cLeagueStage::CreateFiveClubFixtures(const RecordRefList& clubs, int32_t matchDays)
{
    if (matchDays != kFixedFiveClubs || clubs.GetLength() != kFixedFiveClubs) return 0;
    for (int32_t r = 0; r < 5; ++r)
        for (const Pair& pair : kFiveClubRounds[r])
            PlacePair(clubs, pair.first, pair.second, true, r, 0);
    SetFixturesMade(true);
    return 1;
}

int32_t cLeagueStage::CreateTwelveClubFixtures()
{
    ThisYear().ClearGroups();
    // The shuffle must come before the club list is read, since the pair tables refer to places in
    // that list; it decides which club gets which place.
    ThisYear().Sort(cCompTable::kSortRandom);
    RecordRefList clubs;
    if (ThisYear().GetClubList(clubs) != kFixedTwelveClubs) return 0;
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t r = 0; r < 11; ++r)
        {
            const bool evenRound = r % 2 == 0;
            // Cycles 0 and 2: the second club at home in even rounds; cycle 1 the reverse.
            const bool firstAtHome = k == 1 ? evenRound : !evenRound;
            for (const Pair& pair : kTwelveClubRounds[r])
                PlacePair(clubs, pair.first, pair.second, firstAtHome, 11 * k + r, 0);
        }
    SetFixturesMade(true);
    return 1;
}

// Assigns the groups before reading the list, then treats places 1 to 6 and 7 to 12 as separate
// halves. Both halves play on match days 33 to 37.
int32_t cLeagueStage::CreateSplitFixtures()
{
    ThisYear().AssignGroups();
    RecordRefList clubs;
    if (ThisYear().GetClubList(clubs) != kFixedTwelveClubs) return 0;
    for (int32_t half = 0; half < 2; ++half)
        for (int32_t r = 0; r < 5; ++r)
        {
            const bool evenRound = r % 2 == 0;
            // The halves alternate in opposite phase: in even rounds the second club hosts in the
            // upper half and the first club in the lower.
            const bool firstAtHome = half == 0 ? !evenRound : evenRound;
            for (const Pair& pair : kSplitRounds[r])
                PlacePair(clubs, pair.first + 6 * half, pair.second + 6 * half, firstAtHome, kSplitRound + r, 0);
        }
    SetFixturesMade(true);
    return 1;
}

int32_t cLeagueStage::GetMatchesPerClub() const
{
    // Twenty clubs with a play amount of 2 give 38. The split rounds are not added.
    return (static_cast<int32_t>(GetTeamAmount()) - 1) * static_cast<int32_t>(GetPlayAmount());
}

int32_t cLeagueStage::GetMatchesPlayed() const
{
    const cCompTableRow* row = ThisYear().GetRow(1);
    return row ? row->GamesPlayed() : 0;
}
