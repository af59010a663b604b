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

class cCompStage;
class cSaveStream;
struct cCompDay;
struct PlayerFixtureFacts;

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
    // Whether a fixture of the day belongs to the competition definition.
    bool HasComp(const RecordRef& definition) const;
    uint32_t GetChecksum() const;
    // Plays every unplayed fixture of the day except those of the competition in which the human manager's
    // club plays today: they wait for his match. His match's crowd is worked out and he is told of it. 0.
    int32_t PlayFixtures();

private:
    friend class cFixSystem;

    uint32_t m_minutes = 0;
    std::vector<std::unique_ptr<cFixture>> m_fixtures;
};

// Not built yet (with the fixture queries): sorts fixture references by kick-off; every pair compares equal.
inline int CompareFixtureRefsByDate(const void* /*a*/, const void* /*b*/)
{
    return 0;
}

class cFixSystem
{
public:
    static constexpr uint32_t kTableSize = 7500; // numbers 1..7499
    static constexpr uint32_t kRecordSize = 572;
    static constexpr uint32_t kHeapRecordSize = 8;
    static constexpr uint32_t kCalendarDays = 732;

    cFixSystem() { m_table.assign(kTableSize, nullptr); }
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

    bool IsEveMessagePosted() const { return (m_flags & 1) != 0; }
    void SetEveMessagePosted(bool on) { m_flags = on ? m_flags | 1u : m_flags & ~1u; }

    // "FIX_SYS_HEAP" and "FIX_SYS". A load refuses a count beyond the number table and a fixture number
    // outside 1..7499 or used twice (error 18); records naming no stage or no valid clubs are skipped.
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // --- Fixture queries. Not built yet: they answer as if no fixture existed.
    // The days of the league on which neither club has a fixture; their number.
    int32_t FindFreeDaysForPair(const RecordRef& /*league*/, RecordRefList& /*days*/,
                                const RecordRef& /*club*/, const RecordRef& /*other*/) const
    {
        return 0;
    }
    // The kick-off of the league's first fixture; 0 without one.
    uint32_t GetFirstLeagueKickOff(const RecordRef& /*league*/) const { return 0; }
    int32_t ListClubFixtures(const RecordRef& /*club*/, const RecordRef& /*competition*/,
                             RecordRefList& /*out*/) const
    {
        return 0;
    }
    int32_t ListRecentLeagueFixtures(const RecordRef& /*club*/, int32_t /*n*/, RecordRefList& /*out*/) const
    {
        return 0;
    }
    // The fixtures that pass every filter, as {number, 14} in number order (the list emptied first): their
    // number.
    int32_t QueryFixtures(RecordRefList* /*list*/, const RecordRef& /*club*/, const RecordRef& /*competition*/,
                          uint32_t /*from*/, uint32_t /*to*/, int32_t /*european*/, int32_t /*homeAway*/,
                          int32_t /*leg*/, int32_t /*friendly*/, uint32_t /*roundType*/, bool /*playedOnly*/,
                          bool /*unplayedOnly*/) const
    {
        return 0;
    }
    int32_t CountClubCompFixtures(const RecordRef& /*club*/, const RecordRef& /*competition*/) const { return 0; }

private:
    uint32_t FirstFreeNumber() const;
    void RestoreFixture(const uint8_t* record);

    uint32_t m_flags = 0;
    // Scheduling attempts since the last fixture was placed: a chain of moves gives up past 100.
    uint32_t m_attempts = 0;
    std::vector<std::unique_ptr<cFixtureDay>> m_days; // ascending by date
    std::vector<cFixture*> m_table;                   // entry n: fixture number n; owned by its day
};
