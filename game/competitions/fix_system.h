// Every fixture of the running game, grouped into fixture days in date order, with the table from fixture
// number (1..7499) to fixture through which a kind-14 reference resolves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "game/competitions/fixture.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class IntList;

class cCompStage;
class cSaveStream;
struct cCompDay;
struct PlayerFixtureFacts;

// The filter codes of the fixture queries.
enum eFixtureFilter : int32_t
{
    kAnyFixture = 0,
    kNotEuropean = 1,
    kOnlyEuropean = 2,
    kAtHome = 1,
    kAway = 2,
    kNoFriendlies = 1,
    kOnlyFriendlies = 2,
};

// What a fixture query asks for; every field left as it is lets any fixture pass.
struct FixtureFilter
{
    RecordRef club{};        // kind 15: the club plays in it
    RecordRef competition{}; // kind 21 or 38: of the definition; kind 63: of the stage
    uint32_t from = 0;       // kick-off bounds in game minutes, 0 for none
    uint32_t to = 0;
    int32_t european = kAnyFixture;
    int32_t homeAway = kAnyFixture; // against the club
    int32_t leg = -1;               // -1 any
    int32_t friendly = kAnyFixture;
    uint32_t roundType = 0; // 0 any
    bool playedOnly = false;
    bool unplayedOnly = false; // wins over playedOnly
};

// Sort order of references: those that are not fixtures first (equal among themselves), then fixtures by
// kick-off.
int CompareFixtureRefsByDate(const void* a, const void* b);
// The list in the order Sort(CompareFixtureRefsByDate) gives, each fixture's time read once rather than at
// every comparison (the clubs' and players' fixture questions sort their lists on every match).
void SortFixtureRefsByDate(RecordRefList& list);

// The fixtures of one date, in kick-off order. The day owns them.
class cFixtureDay
{
public:
    explicit cFixtureDay(uint32_t minutes) : m_minutes(minutes) {}

    uint32_t GetMinutes() const { return m_minutes; }
    cDateTime GetDate() const;
    const std::vector<std::unique_ptr<cFixture>>& GetFixtures() const { return m_fixtures; }
    // The first fixture (list order) whose home club is a, or away club b, or away club a, or home club b;
    // played fixtures only when asked for.
    cFixture* FindClubFixture(const RecordRef& a, const RecordRef& b, bool includePlayed) const;
    // Whether a fixture of the day belongs to the competition definition (and to a stage of the round type,
    // unless it is 0).
    bool HasComp(const RecordRef& definition) const;
    bool HasCompFixture(const RecordRef& definition, uint32_t roundType) const;
    // The day's fixtures of the definition, at most 250; their number (0 for an empty reference).
    int32_t ListCompFixtures(const RecordRef& definition, std::vector<cFixture*>& out) const;
    uint32_t GetChecksum() const;
    // Plays every unplayed fixture of the day except those of the competition in which the human manager's
    // club plays today: they wait for his match. His match's crowd is worked out and he is told of it. 0.
    int32_t PlayFixtures();

private:
    friend class cFixSystem;

    uint32_t m_minutes = 0;
    std::vector<std::unique_ptr<cFixture>> m_fixtures;
};

class cFixSystem
{
public:
    static constexpr uint32_t kTableSize = 7500; // numbers 1..7499
    static constexpr uint32_t kRecordSize = 572;
    static constexpr uint32_t kHeapRecordSize = 8;
    static constexpr uint32_t kCalendarDays = 732;

    cFixSystem()
    {
        m_table.assign(kTableSize, nullptr);
        NoteChange();
    }
    cFixSystem(const cFixSystem&) = delete;
    cFixSystem& operator=(const cFixSystem&) = delete;

    // Deletes every day and fixture and frees every number; the eve-of-match flag is cleared.
    void Clear();
    int32_t Init()
    {
        Clear();
        return 1;
    }

    cFixtureDay* GetDayByMinutes(uint32_t minutes) const;
    cFixtureDay* GetDay(const cDateTime& date) const { return GetDayByMinutes(date.GetDateMinutes()); }
    cFixtureDay* GetOrCreateDay(uint32_t minutes);
    const std::vector<std::unique_ptr<cFixtureDay>>& GetDays() const { return m_days; }

    // None for another kind or a number outside 1..7499.
    cFixture* GetFixture(const RecordRef& ref) const;
    // Creates a fixture on the day of the kick-off (date and time in game minutes) with the given number,
    // or the first free one for 0. None when the number is taken or out of range, no number is free, the
    // stage is missing or a club index is 0 or beyond 11 bits.
    cFixture* AddFixture(uint32_t number, uint32_t kickOffMinutes, cCompStage* stage, uint32_t home,
                         uint32_t away, uint32_t leg);
    // Unlinks and deletes the fixture; its number becomes free. Empty days stay.
    void DeleteFixture(cFixture* fixture);
    int32_t CountFixtures() const;

    // The earliest fixture (date order) of the stage in which the club plays.
    const cFixture* FindFirstStageFixture(const cCompStage* stage, uint32_t club) const;

    // Places a fixture of the stage on the real date of the calendar record in the stage's season. A clash
    // with an unplayed fixture of either club moves the less important one (the one placed first on equal
    // priority, never one on a fixed date) to its stage's reschedule day. The number is the reference's for
    // a kind-14 reference, else the first free one. Null when a club or the record is missing, both clashing
    // fixtures are on fixed dates, no number is free or a chain of moves passes 100 attempts.
    cFixture* ScheduleFixture(const RecordRef& fixture, const cCompDay* day, cCompStage* stage,
                              const RecordRef& home, const RecordRef& away, uint32_t leg);
    // The date a calendar record stands for in the stage's season.
    static cDateTime RealDateOf(const cCompDay& day, const cCompStage& stage);
    // Warns the human manager on the eve of his first match, then plays today's fixtures. 0.
    int32_t DailyUpdate(const cDateTime& today);
    // After the human manager's match: the other fixtures of today in his competition. 1.
    int32_t PlayRemainingFixtures(const cDateTime& today);
    // Writes the stage's fixtures to the competition log; only the stage of index 8847, when not European.
    void ReportFixtures(const RecordRef& stage) const;
    // Sum of the days' checksums plus the number table's (its capacity plus the used numbers' bit words).
    uint32_t GetChecksum() const;
    // Deletes the stage's fixtures and the days left empty.
    int32_t RemoveStageFixtures(const cCompStage& stage);
    // What a fixture tells of a player and his club: whether it was played, whether the club took part, the
    // player's line-up entry, goals and rating, and the players of the club's line-up. False without such a
    // fixture.
    bool GetPlayerFacts(const RecordRef& fixture, const RecordRef& player, const RecordRef& club,
                        PlayerFixtureFacts& out) const;
    // Whether the club has an unplayed fixture on the date.
    bool HasClubFixtureOnDate(const RecordRef& club, const cDateTime& date) const;

    // Changes with every fixture placed or removed and every result entered: what is worked out of the played
    // fixtures (rankings, tables on screen) need be worked out again only when it moved. Never the same for two
    // fixture systems of one process, so a replaced game never matches a count of the one before.
    uint32_t GetChangeCount() const { return m_changes; }
    void NoteChange();

    bool IsEveMessagePosted() const { return (m_flags & 1) != 0; }
    void SetEveMessagePosted(bool on) { m_flags = on ? m_flags | 1u : m_flags & ~1u; }

    // "FIX_SYS_HEAP" and "FIX_SYS". A load refuses a count beyond the number table and a fixture number
    // outside 1..7499 or used twice (error 18); records naming no stage or no valid clubs are skipped.
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // --- Fixture queries. None of them changes a fixture.
    // The day nearest the date's 00:00 (the earlier on a tie); null without days.
    cFixtureDay* FindNearestDay(const cDateTime& date) const;
    // The first fixture of the date's day; null without such a day.
    cFixture* GetFirstFixtureNode(const cDateTime& date) const;
    // An unplayed fixture of club a or club b on the date.
    cFixture* FindClubFixtureOnDate(const cDateTime& date, const RecordRef& a, const RecordRef& b) const;
    // Tomorrow's first fixture, played or not, of the club in a stage of the definition.
    cFixture* FindClubFixtureTomorrow(const RecordRef& club, const RecordRef& definition) const;
    // The club's next unplayed fixture from the day nearest now; only each day's first one is looked at. The
    // competition is a stage (kind 63) or a definition (21, 38), empty for any.
    cFixture* FindNextFixture(const RecordRef& club, const RecordRef& competition,
                              int32_t european = kAnyFixture, int32_t homeAway = kAnyFixture) const;
    // The club's fixture, played or not, on the day nearest now or an earlier one.
    cFixture* FindPreviousFixture(const RecordRef& club, const RecordRef& competition,
                                  int32_t european = kAnyFixture) const;
    // The matching fixtures as kind-14 references in number order (the list emptied first, when given);
    // their number.
    int32_t QueryFixtures(RecordRefList* list, const FixtureFilter& filter) const;
    // The dates (minutes) of the days that hold a fixture of the competition (kind 21 or 38), and of the club
    // when one is given, in day order; the list is emptied first. The count; 0 for another kind.
    int32_t ListFixtureDays(const RecordRef& competition, IntList& list, const RecordRef& club) const;
    // In day order the definition's first fixture, played or not; friendlies only when asked for.
    cFixture* FindFirstCompFixture(const RecordRef& definition, bool includeFriendlies) const;
    // The kick-off of the league's first fixture (no friendly); 0 without one.
    uint32_t GetFirstLeagueKickOff(const RecordRef& league) const;
    // The definition's fixtures in number order, of stages of the round type (any for 0), or of the
    // definition's week; 0 unless the reference is a league or a cup.
    int32_t ListCompFixtures(const RecordRef& definition, RecordRefList& list, uint32_t roundType) const;
    int32_t ListCompFixturesOfWeek(const RecordRef& definition, RecordRefList& list, int32_t week) const;
    // The dates (game minutes, day order) on which the definition plays, in stages of the round type (0 any).
    int32_t ListCompMatchDays(const RecordRef& definition, RecordRefList& list, uint32_t roundType) const;
    int32_t CountClubCompFixtures(const RecordRef& club, const RecordRef& competition) const;
    // The club's fixtures of the competition (empty for all), earliest first.
    int32_t ListClubFixtures(const RecordRef& club, const RecordRef& competition, RecordRefList& out) const;
    // The club's latest n played fixtures of its league, earliest first.
    int32_t ListRecentLeagueFixtures(const RecordRef& club, int32_t n, RecordRefList& out) const;
    // Goals for and against the club over its played fixtures; false for a missing club.
    bool GetClubGoalTotals(const RecordRef& club, int32_t& goalsFor, int32_t& goalsAgainst) const;
    // The stage definition's reschedule days (type 0x20, at most 100, bucket order) on which, moved into the
    // clock's year, neither club has an unplayed fixture; their number. The competition form takes a stage
    // or a definition's running stage; the plain list receives the days' dates in game minutes.
    int32_t FindFreeDaysForPair(const cCompStage* stage, std::vector<const cCompDay*>& days,
                                const RecordRef& a, const RecordRef& b) const;
    int32_t FindFreeDaysForPair(const RecordRef& competition, std::vector<const cCompDay*>& days,
                                const RecordRef& a, const RecordRef& b) const;
    int32_t FindFreeDaysForPair(const RecordRef& competition, RecordRefList& days, const RecordRef& a,
                                const RecordRef& b) const;

private:
    uint32_t FirstFreeNumber() const;
    void FreeNumber(uint32_t number);
    // The club index's row of the fixtures by club: its fixture numbers, ascending.
    void LinkClubs(const cFixture& fixture);
    void UnlinkClubs(const cFixture& fixture);
    const std::vector<uint16_t>* FixturesOfClub(const RecordRef& club) const;
    bool Matches(const cFixture& f, const FixtureFilter& filter) const;
    void RestoreFixture(const uint8_t* record);

    uint32_t m_flags = 0;
    uint32_t m_changes = 0;
    // Scheduling attempts since the last fixture was placed: a chain of moves gives up past 100.
    uint32_t m_attempts = 0;
    std::vector<std::unique_ptr<cFixtureDay>> m_days; // ascending by date
    std::vector<cFixture*> m_table;                   // entry n: fixture number n; owned by its day
    // Every number below it is taken: the search for a free number starts there, not at 1, so placing a
    // season's fixtures does not walk the table once each. Lowered by every freed number.
    mutable uint32_t m_takenBelow = 1;
    // Per club index the numbers of the fixtures it plays in, ascending: a query about one club reads its
    // own few dozen fixtures in the order a walk of the number table meets them. Kept by every placing and
    // removal of a fixture (a load places them again), never saved.
    std::vector<std::vector<uint16_t>> m_byClub;
};
