// Statistics of a competition, computed on demand: the fixture days of a date window are walked and the
// match records of the played fixtures read again. Nothing is counted as matches are played.
#include "game/competitions/comp_rankings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/player_season_stats.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"

namespace
{
// Builds ranked lists of players, managers and clubs, and form tables, out of played fixtures and
// stage tables. A statistics ranking runs in fixed steps: WindowBounds turns a window into two
// dates, WalkDays hands the accepted played fixtures to CollectFixture, the collectors add to one
// cStatCollection per type, OrderEntries arranges the entries and CopyInto appends their head to
// the caller's list. CollectStats and CollectSeasonStats only add to a collection, so several
// competitions can share one before it is ordered. What the entry values mean depends on the type,
// so a collector and the comparator chosen for its type must agree. RankClubs and BuildFormTable
// go their own way: the first reads current stage tables, the second walks the fixture days
// backwards into a cCompTable.
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
// Added to the season's first day, this puts the end of the season window in the future for much
// of the season. CollectStats therefore relies on WalkDays stopping at the first day with an
// unplayed fixture.
constexpr uint32_t kSeasonWindowMinutes = 360 * kMinutesPerDay;
constexpr int32_t kYoungAge = 21;
// The four kStat numbers here select a figure in GetEntryStat. They are separate from the
// eStatType and eStatValue numbers of the header, although some values coincide.
constexpr int32_t kStatMinutes = 5;
constexpr int32_t kStatGoals = 2;
constexpr int32_t kStatCautions = 17;
constexpr int32_t kStatSendingOff = 18;
constexpr int32_t kSideEntries = cMatchRecord::kLineupSize;
constexpr int32_t kTeamPlaces = 11;
// Start value of the search for the fewest games in BuildFormTable. If it still stands after the
// search, the table has no row yet.
constexpr int32_t kNoLeast = 9999;

// Player marks the daily update keeps in his packed words.
constexpr uint32_t kWorthMonthlyMark = 1u << 20; // two or more matches in the month just ended
constexpr uint32_t kCountersAbove14 = 1u << 31;  // more than 14 appearances this season

bool HasMonthlyMark(const cPlayer& p)
{
    return (p.Fields().worthWord & kWorthMonthlyMark) != 0;
}
bool HasAbove14Mark(const cPlayer& p)
{
    return (p.Fields().counters & kCountersAbove14) != 0;
}
int32_t AppearanceCount(const cPlayer& p)
{
    // The shift binds tighter than the mask, so this takes the seven bits 12 to 18 and yields 0 to
    // 127. The above-14 mark is bit 31 of the same word and is not touched by it.
    return static_cast<int32_t>(p.Fields().counters >> 12 & 0x7F);
}
int32_t PositionCode(const cPlayer& p)
{
    return static_cast<int32_t>(p.GetPosition());
}

// Drops the time of day. With 1440 minutes to a day, 3000 becomes 2880, the start of the third day
// counted from zero. Window bounds are compared with fixture day minutes, so a leftover time would
// shut out the first day itself.
uint32_t DateMinutes(uint32_t minutes)
{
    return minutes - minutes % kMinutesPerDay;
}

// First and last day (date minutes, both included) of a window; false for an unknown window.
bool WindowBounds(int32_t window, const cDateTime& today, uint32_t seasonStart, uint32_t& first,
                  uint32_t& last)
{
    const uint32_t now = today.GetDateMinutes();
    switch (window)
    {
    case kWindowWeek:
    {
        // The week up to the most recent Friday (today on a Friday).
        const int32_t w = today.GetDayOfWeek();
        // Friday is day 5 and Sunday day 0, so Saturday goes back 1 day, Sunday 2 and Thursday 6.
        // On a Wednesday (3) the step is 3 + 2 = 5 days.
        const uint32_t back = static_cast<uint32_t>(w < 5 ? w + 2 : w - 5);
        last = now - back * kMinutesPerDay;
        // The window opens on the Friday before and both ends count, so it spans eight dates.
        first = last - 7 * kMinutesPerDay;
        return true;
    }
    case kWindowMonth:
    {
        // Going back by the day of the month lands on the last day of the previous month: 15 April
        // less 15 days is 31 March.
        last = now - static_cast<uint32_t>(today.GetDay()) * kMinutesPerDay;
        cDateTime end;
        end.SetMinutes(last);
        // The length of that month is read from its own last day, so months of 28 to 31 days need
        // no table. For 31 March the step back is 30 days, to 1 March.
        first = last - static_cast<uint32_t>(end.GetDay() - 1) * kMinutesPerDay;
        return true;
    }
    case kWindowSeason:
        first = DateMinutes(seasonStart);
        last = first + kSeasonWindowMinutes;
        return true;
    default:
        return false;
    }
}

using DayList = std::vector<std::unique_ptr<cFixtureDay>>;

// The first fixture day on or after the date, or the end.
DayList::const_iterator FirstDayFrom(const DayList& days, uint32_t first)
{
    return std::lower_bound(days.begin(), days.end(), first,
                            [](const std::unique_ptr<cFixtureDay>& d, uint32_t m)
                            { return d->GetMinutes() < m; });
}

const cMatchStatsLibrary& Library()
{
    return Game().matchStats;
}

// --- Per-fixture collectors

enum class eRatingRule
{
    kWindow,     // types 4 and 7: the window's mark
    kAppearance, // type 9: the appearances against the club's league games
    kYoung,      // type 5: 21 or younger, the young player's marks
};

// Type 9: a player of the fixture's competition's own league needs half as many appearances as his club
// has games in it.
bool PassesAppearanceRule(const cPlayer& player, const cFixture& fixture)
{
    const cClub* club = player.GetClubRef().GetClub();
    // A player without a club fails the rule in every competition, before the competition is
    // looked at.
    if (!club) return false;
    const cPnPComp* comp = fixture.GetPnPComp();
    // The appearance test applies only in the league of the player's club. In a cup, or in another
    // league's fixture, he passes untested.
    if (!comp || club->GetLeagueRef() != comp->GetRef()) return true;
    const cPnPComp* league = Game().compDefinitions.Find(club->GetLeagueRef());
    const cCompStage* stage = league ? league->GetStage() : nullptr;
    const cCompTableRow* row = stage ? stage->GetDisplayTable().FindClubRow(club->GetRef()) : nullptr;
    // Whole-number halving favours the player: after 9 league games 4 appearances are enough. A
    // club whose league, stage or table row cannot be found fails the rule.
    return row && AppearanceCount(player) >= row->GamesPlayed() / 2;
}

// The marks, age and appearances are those the player has at the time of asking, not on the day of
// the match, so a player counts or not alike for all fixtures of one window, save where the rule
// looks at the competition. The week window asks for no mark.
bool RatingCounts(eRatingRule rule, const cPlayer& player, const cFixture& fixture, const cPnPComp* comp,
                  int32_t window)
{
    switch (rule)
    {
    case eRatingRule::kWindow:
        // Over a season the question is put per competition, so a fixture without a competition
        // counts for nobody here. The young rule below uses the overall above-14 mark instead and
        // needs no competition.
        return window == kWindowMonth    ? HasMonthlyMark(player)
               : window == kWindowSeason ? comp && player.SeasonStats().HasQualifyingAppearances(comp->GetRef())
                                         : true;
    case eRatingRule::kAppearance:
        return PassesAppearanceRule(player, fixture);
    case eRatingRule::kYoung:
        return player.GetAge() <= kYoungAge && (window == kWindowMonth    ? HasMonthlyMark(player)
                                                : window == kWindowSeason ? HasAbove14Mark(player)
                                                                          : true);
    }
    return true;
}

// A list the player ratings of a fixture go to, under its rule.
struct RatingTarget
{
    eRatingRule rule;
    cStatCollection* list;
};

// A player's figures are read from his first line-up entry (the one each figure's question would find): the
// line-ups are searched once per player rather than once per figure, as every player of every fixture is
// asked at each stage's end. The rankings asked together share the search and the rating, each list taking
// the player when its own rule counts him.
void CollectPlayerRatings(const cFixture& fixture, int32_t window, const RatingTarget* targets, int32_t count)
{
    const cMatchRecord& record = fixture.GetMatchRecord();
    const cPnPComp* comp = fixture.GetPnPComp();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < kSideEntries; ++i)
        {
            const RecordRef ref = record.GetLineupPlayer(side, i);
            const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
            int32_t at = 0, slot = 0;
            // Entries that are no player, and background players, are dropped before the line-up
            // search. FindLineupEntry fills at and slot, which address the figures read below, so
            // it has to succeed first.
            if (!player || player->IsBackground() || !record.FindLineupEntry(ref, at, slot)) continue;
            bool counts[kMaxRankedTogether] = {};
            bool any = false;
            // The assignment is made first and its result then joined into any. Nothing is
            // short-circuited, so the flag of every target is set even after one has accepted the
            // player.
            for (int32_t t = 0; t < count; ++t)
                any |= counts[t] = RatingCounts(targets[t].rule, *player, fixture, comp, window);
            const int32_t position = PositionCode(*player);
            // A player with no minutes, such as an unused substitute, gets neither a rating nor a
            // match. Counting the match would pull his average down.
            if (!any || record.GetEntryStat(Library(), at, slot, kStatMinutes, position) == 0) continue;
            const float rating = record.GetEntryRating(Library(), at, slot, position);
            for (int32_t t = 0; t < count; ++t)
                if (counts[t])
                    targets[t].list->AddMatch(ref).values[kStatValue1] += static_cast<int32_t>(rating * 100.0f);
        }
}

// Adds the job security change of the match to the total of each club's manager. The manager is
// read from the club as it stands at the time of asking, not from the match record.
void CollectManagerScores(const cFixture& fixture, cStatCollection& list)
{
    const RecordRef clubs[2] = {fixture.GetHomeClubRef(), fixture.GetAwayClubRef()};
    for (const RecordRef& clubRef : clubs)
    {
        const cClub* club = clubRef.GetClub();
        const RecordRef manager = club ? club->Personnel().GetManagerRef() : RecordRef();
        const cPerson* person = manager.IsManager() ? manager.GetPerson() : nullptr;
        if (!person) continue;
        // A manager who has moved on since scores nothing for his old club's match.
        const RecordRef now = person->GetClubRef();
        if (now != clubs[0] && now != clubs[1]) continue;
        list.AddMatch(manager).values[kStatValue1] += JobSecurityDeltaForMatch(fixture, clubRef);
    }
}

// Sums the goals of each scorer. An entry is made only when goals is not zero, so the match count
// of this list is the number of matches he scored in, not those he played.
void CollectGoals(const cFixture& fixture, cStatCollection& list)
{
    const cMatchRecord& record = fixture.GetMatchRecord();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < kSideEntries; ++i)
        {
            const RecordRef ref = record.GetLineupPlayer(side, i);
            const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
            int32_t at = 0, slot = 0;
            if (!player || player->IsBackground() || !record.FindLineupEntry(ref, at, slot)) continue;
            const int32_t goals = record.GetEntryStat(Library(), at, slot, kStatGoals, PositionCode(*player));
            if (goals != 0) list.AddMatch(ref).values[kStatValue1] += goals;
        }
}

// Keeps three figures for the home club: the sum of its gates, the highest and the lowest. Gates
// of 30000, 20000 and 25000 leave 75000, 30000 and 20000 with 3 matches, which CompareByAverage
// ranks at 25000.
void CollectAttendance(const cFixture& fixture, cStatCollection& list)
{
    const cClub* home = fixture.GetHomeClub();
    if (!home || !fixture.IsPlayed()) return;
    // A final at a fixed venue is not the home club's gate.
    const RecordRef venue = fixture.GetVenue();
    if (!venue.IsSet() || venue != home->GetStadiumRef()) return;
    const int32_t attendance = static_cast<int32_t>(fixture.GetMatchRecord().GetAttendance());
    RefValueEntry& entry = list.AddMatch(home->GetRef());
    entry.values[kStatValue1] += attendance;
    entry.values[kStatValue2] = std::max(entry.values[kStatValue2], attendance);
    // A new entry starts with 0 here, which stands for no figure yet. Without that test the
    // minimum would stay at 0 from the start.
    if (entry.values[kStatValue3] == 0 || entry.values[kStatValue3] > attendance)
        entry.values[kStatValue3] = attendance;
}

// Keeps sendings-off in the first value and cautions in the second, the order CompareByDiscipline
// weighs them in. Unlike the rating and goal collectors it takes background players too.
void CollectPlayerDiscipline(const cFixture& fixture, cStatCollection& list)
{
    const cMatchRecord& record = fixture.GetMatchRecord();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < kSideEntries; ++i)
        {
            const RecordRef ref = record.GetLineupPlayer(side, i);
            const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
            int32_t at = 0, slot = 0;
            if (!player || !record.FindLineupEntry(ref, at, slot)) continue;
            const int32_t position = PositionCode(*player);
            const int32_t cautions = record.GetEntryStat(Library(), at, slot, kStatCautions, position);
            const int32_t sentOff = record.GetEntryStat(Library(), at, slot, kStatSendingOff, position);
            // A match without a card makes no entry, so the match count tells the matches with a
            // card, and players never booked do not appear in the ranking.
            if (cautions == 0 && sentOff == 0) continue;
            RefValueEntry& entry = list.AddMatch(ref);
            entry.values[kStatValue1] += sentOff;
            entry.values[kStatValue2] += cautions;
        }
}

// The club version of the same two values, taken from the record's booking counts instead of the
// line-up. The side number serves both the record and the clubs array, so home must stay at index
// 0.
void CollectClubDiscipline(const cFixture& fixture, cStatCollection& list)
{
    const cMatchRecord& record = fixture.GetMatchRecord();
    const RecordRef clubs[2] = {fixture.GetHomeClubRef(), fixture.GetAwayClubRef()};
    for (int32_t side = 0; side < 2; ++side)
    {
        if (!clubs[side].GetClub()) continue;
        const int32_t cautions = record.CountBookings(side, 0);
        const int32_t sentOff = record.CountBookings(side, 1);
        if (cautions == 0 && sentOff == 0) continue;
        RefValueEntry& entry = list.AddMatch(clubs[side]);
        entry.values[kStatValue1] += sentOff;
        entry.values[kStatValue2] += cautions;
    }
}

// Tells whether a type ranks by player rating and sets its rule. On false the rule is left unset
// and must not be read.
bool RatingRuleOf(int32_t type, eRatingRule& rule)
{
    switch (type)
    {
    case kStatYoungPlayers: rule = eRatingRule::kYoung; return true;
    case kStatRegularPlayers: rule = eRatingRule::kAppearance; return true;
    case kStatPlayers:
    case kStatTeamOfSeason: rule = eRatingRule::kWindow; return true;
    default: return false;
    }
}

// The fixture added to each list under its type.
void CollectFixture(const int32_t* types, cStatCollection* const* lists, int32_t count, int32_t window,
                    const cFixture& fixture)
{
    RatingTarget ratings[kMaxRankedTogether];
    int32_t rated = 0;
    for (int32_t k = 0; k < count; ++k)
    {
        cStatCollection& list = *lists[k];
        // Rating types are only noted here and served by one line-up pass after the loop. The
        // other types run their own collector at once, and an unknown type collects nothing.
        if (eRatingRule rule; RatingRuleOf(types[k], rule))
        {
            ratings[rated++] = {rule, &list};
            continue;
        }
        switch (types[k])
        {
        case kStatManagers:
            CollectManagerScores(fixture, list);
            break;
        case kStatScorers:
            CollectGoals(fixture, list);
            break;
        case kStatHomeAttendance:
            CollectAttendance(fixture, list);
            break;
        case kStatClubDiscipline:
            CollectClubDiscipline(fixture, list);
            break;
        case kStatPlayerDiscipline:
            CollectPlayerDiscipline(fixture, list);
            break;
        default:
            break;
        }
    }
    if (rated > 0) CollectPlayerRatings(fixture, window, ratings, rated);
}

// Walks the days first..last; a fixture the test accepts is collected when played, and with stopAtUnplayed
// an unplayed one ends the walk after its day. 1 when a day was found in the window, else 0.
template <class Accept>
int32_t WalkDays(uint32_t first, uint32_t last, bool stopAtUnplayed, Accept accept, const int32_t* types,
                 cStatCollection* const* lists, int32_t count, int32_t window)
{
    const DayList& days = Game().compSystem.GetFixSystem().GetDays();
    auto it = FirstDayFrom(days, first);
    // The result tells only whether the window holds a fixture day. It is 1 even when none of that
    // day's fixtures was accepted or played, so it does not mean that something was collected.
    if (it == days.end() || (*it)->GetMinutes() > last) return 0;
    for (; it != days.end() && (*it)->GetMinutes() <= last; ++it)
    {
        bool unplayed = false;
        for (const std::unique_ptr<cFixture>& f : (*it)->GetFixtures())
        {
            // Friendlies and fixtures refused by the test are passed over before the played check,
            // so an unplayed match of another competition does not end the walk.
            if (f->IsFriendly() || !accept(*f)) continue;
            if (!f->IsPlayed())
                unplayed = true;
            else
                CollectFixture(types, lists, count, window, *f);
        }
        // The check comes after the whole day, so the played fixtures of a half-finished day are
        // collected, whichever side of the unplayed one they stand on.
        if (stopAtUnplayed && unplayed) break;
    }
    return 1;
}

// --- Orders

using Comparator = int32_t (*)(const RefValueEntry&, const RefValueEntry&);

int32_t Matches(const RefValueEntry& e)
{
    return e.values[kStatMatches];
}

// Like the other comparators, negative puts a first and an entry without matches goes last, which
// also keeps the division from zero. Averages are in hundredths of a rating point and the
// difference is cut to a whole number: 700.0 ties with 699.4 and 699.4 with 698.8, yet 700.0 goes
// before 698.8.
int32_t CompareByAverageRating(const RefValueEntry& a, const RefValueEntry& b)
{
    if (Matches(a) == 0) return 1;
    if (Matches(b) == 0) return -1;
    const float fa = static_cast<float>(a.values[kStatValue1]) / static_cast<float>(Matches(a));
    const float fb = static_cast<float>(b.values[kStatValue1]) / static_cast<float>(Matches(b));
    return static_cast<int32_t>(fb - fa); // averages within 1 of each other tie
}
int32_t CompareByTotal(const RefValueEntry& a, const RefValueEntry& b)
{
    if (Matches(a) == 0) return 1;
    if (Matches(b) == 0) return -1;
    return b.values[kStatValue1] - a.values[kStatValue1];
}
int32_t CompareByAverage(const RefValueEntry& a, const RefValueEntry& b)
{
    if (Matches(a) == 0) return 1;
    if (Matches(b) == 0) return -1;
    // Both averages are cut to whole spectators before they are compared, so clubs less than one
    // apart can tie and then keep the order they were first met in.
    return b.values[kStatValue1] / Matches(b) - a.values[kStatValue1] / Matches(a);
}
// Ranks the worst record first, a sending-off weighing as much as three cautions. One sending-off
// and five cautions make 8 and go before two sendings-off and one caution, which make 7.
int32_t CompareByDiscipline(const RefValueEntry& a, const RefValueEntry& b)
{
    if (Matches(a) == 0) return 1;
    if (Matches(b) == 0) return -1;
    return 3 * (b.values[kStatValue1] - a.values[kStatValue1]) + b.values[kStatValue2] -
           a.values[kStatValue2];
}

// Top-down merge sort: the first half keeps the middle entry, and an entry of the second half goes first
// only when it compares below. The "within 1" ties of the rating order are not transitive, so the library's
// sorts, which need a strict weak order, would not do.
void MergeSort(std::vector<RefValueEntry>& entries, size_t from, size_t to, Comparator compare,
               std::vector<RefValueEntry>& scratch)
{
    if (to - from < 2) return;
    const size_t mid = from + (to - from + 1) / 2;
    MergeSort(entries, from, mid, compare, scratch);
    MergeSort(entries, mid, to, compare, scratch);
    // The scratch vector is shared by all levels. It may be cleared only here, after both halves
    // are sorted, because the recursive calls fill it themselves.
    scratch.clear();
    size_t a = from, b = mid;
    while (a < mid && b < to)
        scratch.push_back(compare(entries[b], entries[a]) < 0 ? entries[b++] : entries[a++]);
    while (a < mid)
        scratch.push_back(entries[a++]);
    while (b < to)
        scratch.push_back(entries[b++]);
    std::copy(scratch.begin(), scratch.end(), entries.begin() + static_cast<std::ptrdiff_t>(from));
}

void Sort(std::vector<RefValueEntry>& entries, Comparator compare)
{
    std::vector<RefValueEntry> scratch;
    // Reserved once for the longest merge, the whole range, so no merge has to reallocate.
    scratch.reserve(entries.size());
    MergeSort(entries, 0, entries.size(), compare, scratch);
}

// The best eleven: places by position code, the holders moved to the head in place order.
void PickTeamOfSeason(std::vector<RefValueEntry>& entries, int32_t window)
{
    struct Group
    {
        int32_t place;
        int32_t places;
        std::array<int32_t, 3> codes;
    };
    // Each row gives the first place, the number of places and the position codes that may fill
    // them. The counts add up to the eleven places and no two rows overlap. Code 0 only pads the
    // short rows, which is why the search below refuses a player whose code is 0.
    static constexpr Group kGroups[] = {
        {0, 1, {5, 0, 0}},   {1, 1, {1, 2, 0}},    {2, 2, {7, 8, 0}},    {4, 1, {3, 4, 0}},
        {5, 1, {9, 12, 16}}, {6, 2, {11, 14, 18}}, {8, 1, {10, 13, 17}}, {9, 2, {6, 15, 0}},
    };
    std::array<int32_t, kTeamPlaces> holder;
    // An index of -1 marks a place nobody holds; 0 would be a valid entry.
    holder.fill(-1);
    std::vector<int32_t> average(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const RefValueEntry& e = entries[i];
        const cPlayer* player = e.ref.IsPlayer() ? e.ref.GetPlayer() : nullptr;
        if (!player || player->IsBackground() || Matches(e) == 0) continue;
        // Over a season a player needs the above-14 mark as well, on top of the per-competition
        // test he passed when his ratings were collected.
        if (window == kWindowSeason && !HasAbove14Mark(*player)) continue;
        const int32_t code = PositionCode(*player);
        const Group* group = nullptr;
        for (const Group& g : kGroups)
            if (code != 0 && std::find(g.codes.begin(), g.codes.end(), code) != g.codes.end()) group = &g;
        if (!group) continue;
        const int32_t idx = static_cast<int32_t>(i);
        // Total over matches, in whole hundredths: 2110 over 3 matches gives 703. It is stored
        // before the comparisons below, which read it by entry index.
        average[i] = e.values[kStatValue1] / Matches(e);
        int32_t& first = holder[static_cast<size_t>(group->place)];
        // Only a strictly higher average displaces a holder, so on a tie the player met earlier
        // keeps the place.
        const auto better = [&](int32_t held) { return average[i] > average[static_cast<size_t>(held)]; };
        if (group->places == 1)
        {
            if (first < 0 || better(first)) first = idx;
            continue;
        }
        int32_t& second = holder[static_cast<size_t>(group->place + 1)];
        if (first < 0)
            first = idx;
        else if (second < 0)
            second = idx;
        else if (better(first))
            first = idx;
        else if (better(second))
            second = idx;
    }
    std::vector<RefValueEntry> ordered;
    std::vector<bool> placed(entries.size(), false);
    ordered.reserve(entries.size());
    // An unfilled place leaves no gap: the next holder moves up, so a position in the list is not
    // the place number. The remaining entries follow in the order they were met.
    for (int32_t h : holder)
        if (h >= 0)
        {
            ordered.push_back(entries[static_cast<size_t>(h)]);
            placed[static_cast<size_t>(h)] = true;
        }
    for (size_t i = 0; i < entries.size(); ++i)
        if (!placed[i]) ordered.push_back(entries[i]);
    entries.swap(ordered);
}

// Must follow the collecting, since it sees the totals of all competitions together. The window
// matters only to the team of the season, and an unknown type leaves the entries as they were met.
void OrderEntries(int32_t type, int32_t window, std::vector<RefValueEntry>& entries)
{
    switch (type)
    {
    case kStatPlayers:
    case kStatYoungPlayers:
    case kStatRegularPlayers:
        Sort(entries, CompareByAverageRating);
        break;
    case kStatManagers:
    case kStatScorers:
        Sort(entries, CompareByTotal);
        break;
    case kStatTeamOfSeason:
        PickTeamOfSeason(entries, window);
        break;
    case kStatHomeAttendance:
        Sort(entries, CompareByAverage);
        break;
    case kStatClubDiscipline:
    case kStatPlayerDiscipline:
        Sort(entries, CompareByDiscipline);
        break;
    default:
        break;
    }
}

// The first (capacity) entries after the list's own, as far as it has room; the list's length.
int32_t CopyInto(const std::vector<RefValueEntry>& entries, RefValueList& list)
{
    const int32_t wanted = list.GetCapacity();
    for (int32_t i = 0; i < wanted && i < static_cast<int32_t>(entries.size()) && list.HasRoom(); ++i)
        list.Append(entries[static_cast<size_t>(i)]);
    return list.GetLength();
}

cDateTime Today()
{
    return Game().clock.GetDate();
}
} // namespace

// --- cPnPComp

int32_t cPnPComp::CollectStats(int32_t type, int32_t window, cStatCollection& list,
                               const cDateTime& today) const
{
    cStatCollection* lists[] = {&list};
    return CollectStats(&type, lists, 1, window, today);
}

// Adds to the given lists without emptying them, which lets a caller gather several competitions
// in one collection. It returns 0 and adds nothing when the count is out of range, the fixtures
// are not made or the window is unknown.
int32_t cPnPComp::CollectStats(const int32_t* types, cStatCollection* const* lists, int32_t count,
                               int32_t window, const cDateTime& today) const
{
    uint32_t first = 0, last = 0;
    if (count <= 0 || count > kMaxRankedTogether || !HasFixturesMade() ||
        !WindowBounds(window, today, m_SeasonStart, first, last))
        return 0;
    const auto ours = [this](const cFixture& f)
    { return f.GetStage() && f.GetStage()->GetPnPComp() == this; };
    // The walk stops after the first day with an unplayed fixture of this competition, so played
    // fixtures on later days are left out.
    return WalkDays(first, last, true, ours, types, lists, count, window);
}

// Differs from the season window of CollectStats in how it ends: it runs up to today and steps
// over unplayed fixtures, so a match still outstanding does not hide the results after it.
int32_t cPnPComp::CollectSeasonStats(int32_t type, cStatCollection& list, const cDateTime& today) const
{
    if (!HasFixturesMade()) return 0;
    const auto ours = [this](const cFixture& f)
    { return f.GetStage() && f.GetStage()->GetPnPComp() == this; };
    cStatCollection* lists[] = {&list};
    return WalkDays(DateMinutes(m_SeasonStart), today.GetDateMinutes(), false, ours, &type, lists, 1,
                    kWindowSeason);
}

// Fills the table from the latest results back. A negative games value takes the whole season so
// far. The table is emptied before the fixtures are looked at, so on 0 from there the caller has
// lost its former content.
int32_t cPnPComp::BuildFormTable(cCompTable* table, int32_t capacity, int32_t games,
                                 const cDateTime& today) const
{
    if (!table || capacity <= 0) return 0;
    table->Reset();
    table->Init("STATFORM", capacity);
    if (!HasFixturesMade()) return 0;
    const DayList& days = Game().compSystem.GetFixSystem().GetDays();
    const uint32_t start = DateMinutes(m_SeasonStart);
    // The last fixture day up to today.
    auto it = std::upper_bound(days.begin(), days.end(), today.GetDateMinutes(),
                               [](uint32_t m, const std::unique_ptr<cFixtureDay>& d)
                               { return m < d->GetMinutes(); });
    // The search gave the first day after today, so the one before it is the latest day that
    // counts. No such day, or one before the season's start, means there is nothing to walk.
    if (it == days.begin() || (*std::prev(it))->GetMinutes() < start) return 0;
    while (it != days.begin())
    {
        const cFixtureDay& day = **--it;
        if (day.GetMinutes() < start) break;
        for (const std::unique_ptr<cFixture>& f : day.GetFixtures())
        {
            cCompStage* stage = f->GetStage();
            if (!stage || stage->GetPnPComp() != this || !f->IsPlayed() || f->IsFriendly() ||
                !f->GetHomeClub() || !f->GetAwayClub())
                continue;
            for (const RecordRef& club : {f->GetHomeClubRef(), f->GetAwayClubRef()})
            {
                // Positions count from 1, and a value of 0 or less means the club has no row yet.
                int32_t position = table->FindClubPosition(club);
                if (position <= 0)
                {
                    // A table without a free position passes the club over.
                    position = table->GetFreeIndex();
                    if (position <= 0 || table->CreateRowAt(position) != position) continue;
                    table->SetStage(stage);
                }
                cCompTableRow* row = table->GetRow(position);
                if (row->club == 0) row->club = static_cast<uint16_t>(club.index);
                row->AddResult(*stage, *f);
            }
        }
        if (games < 0) continue;
        // The walk back ends once every club has the games asked for.
        int32_t least = kNoLeast;
        // The minimum is taken over the clubs that have a row by now. Days are added whole, so a
        // club can end with more games than asked for: with 5 asked, one at 6 while the last
        // reaches 5.
        for (int32_t p = 1; p <= table->GetHighestPosition(); ++p)
            if (const cCompTableRow* row = table->GetRow(p)) least = std::min(least, row->GamesPlayed());
        if (least != kNoLeast && least >= games) break;
    }
    return 1;
}

// Ranks the clubs in this competition's stage tables: types 0 and 1 by rating, 2 and 3 by bank
// balance, the even ones highest first. An unknown type returns 0 with the list allocated but
// empty.
int32_t cPnPComp::RankClubs(int32_t type, RefValueList* list, int32_t count) const
{
    if (!list) return 0;
    // The working places are fixed; a caller asking for more gets the first 50.
    count = std::clamp(count, 0, kRankClubsPlaces);
    list->Allocate(count);
    if (type < 0 || type > 3) return 0;
    const bool byRating = type <= 1;
    const bool highestFirst = type == 0 || type == 2;
    std::vector<RefValueEntry> places;
    for (const cCompStage* stage : Game().compSystem.GetStagesOfDefinition(GetNumber()))
    {
        if (stage->GetRoundType() == cCompStage::kRoundPool || stage->GetPlayAmount() == 0) continue;
        const cCompTable& table = stage->ThisYear();
        for (int32_t p = 1; p <= table.GetHighestPosition(); ++p)
        {
            const cCompTableRow* row = table.GetRow(p);
            const cClub* club = row ? row->GetClubRef().GetClub() : nullptr;
            if (!club) continue;
            const RecordRef ref = club->GetRef();
            // Only clubs still among the places are recognised here. One that was pushed out and
            // turns up again in another stage is refused below, because the places have only
            // become harder to reach since.
            if (std::any_of(places.begin(), places.end(),
                            [&](const RefValueEntry& e) { return e.ref == ref; }))
                continue;
            RefValueEntry entry;
            entry.ref = ref;
            entry.values[kStatValue1] = byRating ? club->GetRating() : club->GetBankBalance();
            const int32_t v = entry.values[kStatValue1];
            auto at =
                std::find_if(places.begin(), places.end(),
                             [&](const RefValueEntry& e) {
                                 return highestFirst ? e.values[kStatValue1] < v : e.values[kStatValue1] > v;
                             });
            // The places stay sorted and at most count long. With 3 places at 90, 80 and 70, a
            // club of 85 goes in second and 70 drops out, while one of 60 finds its spot at 3 and
            // is refused. Equal values stand in the order met.
            if (at - places.begin() >= count) continue;
            places.insert(at, entry);
            if (static_cast<int32_t>(places.size()) > count) places.pop_back();
        }
    }
    for (const RefValueEntry& e : places)
        list->Append(e);
    return list->GetLength();
}

// --- cPnPCompSystem

int32_t cPnPCompSystem::RankCompStats(int32_t type, const int32_t* numbers, int32_t count, RefValueList* list,
                                      int32_t window) const
{
    if (!numbers || count <= 0 || !list) return 0;
    // The date is read once, so all competitions are measured against the same window.
    const cDateTime today = Today();
    cStatCollection collected;
    // All competitions feed one collection, so a player met in two of them has one entry with his
    // matches and totals added up. Unknown numbers are skipped.
    for (int32_t i = 0; i < count; ++i)
        if (const cPnPComp* comp = Find(numbers[i])) comp->CollectStats(type, window, collected, today);
    OrderEntries(type, window, collected.Entries());
    return CopyInto(collected.Entries(), *list);
}

// Fills several rankings of one competition from a single walk, so the fixtures and line-up
// ratings are not read again per type. The types and lists arrays run in parallel.
void cPnPCompSystem::RankCompStatsTogether(int32_t number, const int32_t* types, RefValueList* const* lists,
                                           int32_t count, int32_t window) const
{
    if (!types || !lists || count <= 0 || count > kMaxRankedTogether) return;
    const cDateTime today = Today();
    std::array<cStatCollection, kMaxRankedTogether> collected;
    std::array<cStatCollection*, kMaxRankedTogether> into{};
    for (int32_t k = 0; k < count; ++k)
        into[static_cast<size_t>(k)] = &collected[static_cast<size_t>(k)];
    if (const cPnPComp* comp = Find(number)) comp->CollectStats(types, into.data(), count, window, today);
    for (int32_t k = 0; k < count; ++k)
    {
        std::vector<RefValueEntry>& entries = collected[static_cast<size_t>(k)].Entries();
        // A null list is allowed: its type is still collected, but neither ordered nor copied.
        if (!lists[k]) continue;
        OrderEntries(types[k], window, entries);
        CopyInto(entries, *lists[k]);
    }
}

// The same ranking narrowed to one stage. The window is measured from the season start of the
// stage's competition, but only fixtures of this very stage are accepted, so another stage's
// unplayed match does not end the walk.
int32_t cPnPCompSystem::RankStageStats(int32_t type, const RecordRef& stageRef, RefValueList* list,
                                       int32_t window) const
{
    if (!list || !stageRef.IsOfKind(kKindCompStage) || stageRef.index == 0) return 0;
    const cCompStage* stage = Game().compSystem.GetStageNode(stageRef.index);
    const cPnPComp* comp = stage ? stage->GetPnPComp() : nullptr;
    if (!comp || !stage->AreFixturesMade()) return 0;
    const cDateTime today = Today();
    uint32_t first = 0, last = 0;
    if (!WindowBounds(window, today, comp->GetSeasonStart(), first, last)) return 0;
    // The season window would run on past today, so it is cut at the current date.
    if (window == kWindowSeason) last = today.GetDateMinutes();
    cStatCollection collected;
    const auto ofStage = [stage](const cFixture& f) { return f.GetStage() == stage; };
    cStatCollection* lists[] = {&collected};
    WalkDays(first, last, true, ofStage, &type, lists, 1, window);
    OrderEntries(type, window, collected.Entries());
    return CopyInto(collected.Entries(), *list);
}

// The whole-season form for attendance and discipline only. Any other type leaves the list as it
// is and returns its present length, while bad arguments return 0.
int32_t cPnPCompSystem::RankStats(int32_t type, const int32_t* numbers, int32_t count,
                                  RefValueList* list) const
{
    if (!numbers || count <= 0 || !list) return 0;
    if (type != kStatHomeAttendance && type != kStatClubDiscipline && type != kStatPlayerDiscipline)
        return list->GetLength();
    const cDateTime today = Today();
    cStatCollection collected;
    for (int32_t i = 0; i < count; ++i)
        if (const cPnPComp* comp = Find(numbers[i])) comp->CollectSeasonStats(type, collected, today);
    OrderEntries(type, kWindowSeason, collected.Entries());
    return CopyInto(collected.Entries(), *list);
}

// Returns a table this object owns and uses again. The pointer stays valid after the call, but the
// next call overwrites the content, so a caller must not hold on to the figures.
cCompTable* cPnPCompSystem::BuildCombinedFormTable(const int32_t* numbers, int32_t count, int32_t capacity,
                                                   int32_t games)
{
    if (!numbers || count <= 0 || capacity <= 0) return nullptr;
    if (!m_CombinedTable) m_CombinedTable = std::make_unique<cCompTable>();
    cCompTable& table = *m_CombinedTable;
    table.Reset();
    const cDateTime today = Today();
    // Each definition's table starts afresh, so the table holds the last definition's results.
    for (int32_t i = 0; i < count; ++i)
        if (const cPnPComp* comp = Find(numbers[i])) comp->BuildFormTable(&table, capacity, games, today);
    // A single row without a game makes the whole result void: the table is emptied and null
    // returned, so a caller must check for null.
    for (int32_t p = 1; p <= table.GetHighestPosition(); ++p)
        if (const cCompTableRow* row = table.GetRow(p); row && row->GamesPlayed() == 0)
        {
            table.Reset();
            return nullptr;
        }
    table.Sort(1);
    return &table;
}
