// The quick match simulator: decides every match nobody watches. A pass projects the whole match from the
// current line-ups; the running match takes from the projection only the stretch up to its latest
// team-changing event (a sending-off or an injury), then the match is projected again from there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cClub;
class cFixture;
class cGameCore;
class cPlayer;
struct cLineupEntry;

// A bit field of a packed counter word: the word's number, its shift and width. Additions wrap inside the
// field.
struct HAMField
{
    uint8_t word;
    uint8_t shift;
    uint8_t width;
};

template <int N> struct HAMPackedWords
{
    uint32_t words[N] = {};

    uint32_t Get(HAMField f) const { return (words[f.word] >> f.shift) & Mask(f); }
    void Set(HAMField f, uint32_t value)
    {
        const uint32_t mask = Mask(f) << f.shift;
        words[f.word] = (words[f.word] & ~mask) | ((value << f.shift) & mask);
    }
    void Add(HAMField f, uint32_t amount) { Set(f, Get(f) + amount); }
    static uint32_t Mask(HAMField f) { return f.width >= 32 ? 0xFFFFFFFFu : (1u << f.width) - 1; }
};

// One player's place on a team sheet and his figures in the match.
struct cHAMPlayerSlot : HAMPackedWords<5>
{
    // Word 1
    static constexpr HAMField kSentOffMinute{0, 0, 7};
    static constexpr HAMField kBookingMinute{0, 7, 7};
    static constexpr HAMField kMark{0, 14, 7};
    static constexpr HAMField kPasses{0, 21, 7};
    static constexpr HAMField kCounter1{0, 28, 4};
    // Word 2
    static constexpr HAMField kMinutes{1, 0, 8};
    static constexpr HAMField kContribution{1, 8, 7};
    static constexpr HAMField kCounter2{1, 15, 7};
    static constexpr HAMField kShots{1, 22, 5};
    static constexpr HAMField kOnTarget{1, 27, 5};
    // Word 3
    static constexpr HAMField kSaves{2, 0, 5};
    static constexpr HAMField kFouls{2, 5, 5};
    static constexpr HAMField kCounter3{2, 10, 4};
    static constexpr HAMField kRestarts{2, 14, 4};
    static constexpr HAMField kBlocked{2, 18, 4};
    static constexpr HAMField kGoals{2, 22, 4};
    static constexpr HAMField kCounter4{2, 26, 3};
    static constexpr HAMField kCautions{2, 29, 2};
    // Word 4: the card state is 1 for a sending-off inside a projection, the card event's value once the
    // running match has taken it; shoot-out marks: bit 0 took a kick, bit 2 scored.
    static constexpr HAMField kCardState{3, 3, 3};
    static constexpr HAMField kSentOff{3, 6, 1};
    static constexpr HAMField kShootout{3, 7, 4};
    static constexpr HAMField kReplacedBy{3, 11, 15};
    // Word 5
    static constexpr HAMField kSubMinute{4, 0, 7};

    static constexpr uint8_t kGoalkeeperCode = 5;
    static constexpr uint32_t kKickTaken = 1;
    static constexpr uint32_t kKickScored = 4;

    uint8_t position = 0;
    RecordRef player; // index 0: an empty slot

    bool HasPlayer() const { return player.index != 0; }
    void Clear() { *this = cHAMPlayerSlot(); }
    // On the pitch in the running match: neither substituted nor sent off.
    bool IsOnPitch() const { return HasPlayer() && Get(kSubMinute) == 0 && Get(kSentOff) == 0; }
};

// The figures of one side of a match.
struct cHAMSideTotals : HAMPackedWords<3>
{
    // Word A
    static constexpr HAMField kGoals{0, 0, 4};
    static constexpr HAMField kCounterA1{0, 4, 3};
    static constexpr HAMField kCounterA2{0, 7, 3};
    static constexpr HAMField kShots{0, 10, 7};
    static constexpr HAMField kOnTarget{0, 17, 6};
    static constexpr HAMField kBlocked{0, 23, 5};
    static constexpr HAMField kPenalties{0, 28, 4};
    // Word B
    static constexpr HAMField kCorners{1, 0, 6};
    static constexpr HAMField kCounterB{1, 6, 5};
    static constexpr HAMField kPasses{1, 11, 10};
    static constexpr HAMField kAverageMark{1, 21, 7};
    static constexpr HAMField kCautions{1, 28, 4};
    // Word C
    static constexpr HAMField kContribution{2, 0, 10};
    static constexpr HAMField kFouls{2, 10, 7};
    static constexpr HAMField kSendingsOff{2, 17, 3};
    static constexpr HAMField kShootoutGoals{2, 20, 4};

    static constexpr int32_t kGoalRecords = 8;
    static constexpr int32_t kInjuryRecords = 3;
    static constexpr int32_t kPenaltyRecords = 3;

    struct Goal
    {
        RecordRef scorer;
        uint8_t penalty = 0;
        int32_t minute = 0;
    };
    struct Injury
    {
        RecordRef player;
        int32_t kind = 0; // 0: a free record
        RecordRef cause;
        uint8_t minute = 0;
    };
    struct Penalty
    {
        RecordRef taker;
        uint8_t minute = 0;
    };

    RecordRef club;
    Goal goals[kGoalRecords];
    Injury injuries[kInjuryRecords];
    Penalty penalties[kPenaltyRecords];

    // Everything but the club.
    void Clear()
    {
        const RecordRef keep = club;
        *this = cHAMSideTotals();
        club = keep;
    }
    // The first goal record without a scorer, or null.
    Goal* FreeGoal();
    int32_t CountGoals() const;
};

// The match sheet of one match state: both sides' totals and line-up blocks, venue and gate.
struct cHAMSheet
{
    static constexpr int32_t kLineupEntries = 16;

    uint8_t lineupCount[2] = {};
    RecordRef venue;
    int32_t attendance = 0;
    int32_t header[3] = {};
    cHAMSideTotals totals[2];
    cHAMPlayerSlot lineup[2][kLineupEntries];

    cHAMSideTotals& GetTotals(int32_t side) { return totals[side & 1]; }
    const cHAMSideTotals& GetTotals(int32_t side) const { return totals[side & 1]; }
    cHAMPlayerSlot* GetLineupBlock(int32_t side) { return lineup[side & 1]; }
    const cHAMPlayerSlot* GetLineupBlock(int32_t side) const { return lineup[side & 1]; }
    void SetLineupCount(int32_t side, int32_t n)
    {
        if (n > 0) lineupCount[side & 1] = static_cast<uint8_t>(n);
    }
    // Clears the figures; the clubs, the venue and the line-up counts stay.
    void Clear();
    // The same, but the clubs and the venue go too.
    void Reset();
    // Side 0's entries first, each among the side's first line-up-count entries; null when none.
    const cHAMPlayerSlot* FindLineupEntry(const RecordRef& player, int32_t* side = nullptr) const;
    cHAMPlayerSlot* FindLineupEntry(const RecordRef& player, int32_t* side = nullptr)
    {
        return const_cast<cHAMPlayerSlot*>(static_cast<const cHAMSheet&>(*this).FindLineupEntry(player, side));
    }
    void CopyFrom(const cHAMSheet& other) { *this = other; }
    // The running sheet takes the projection's share of the minutes from..to.
    void TakeShare(const cHAMSheet& projection, int32_t from, int32_t to, int32_t length);
    // The match taken so far was played minutes of a match now length long: the average marks, a share of
    // the shorter match, become their share of the longer one.
    void ScaleMarks(int32_t played, int32_t length);
};

// Possession, the three zone shares of each side and the share of play in each third (percent).
class cHAMTeamSheet;

struct cHAMZones
{
    int8_t possession[2] = {};
    int8_t zone[2][3] = {};
    int8_t third[3] = {};

    void Clear() { *this = cHAMZones(); }
    // The zone balance of the home side's (side 0) and the away side's line-ups; one uniform draw.
    void Compute(const cHAMTeamSheet& side0, const cHAMTeamSheet& side1);
    int8_t* GetSideShares(int32_t side) { return zone[side & 1]; }
    const int8_t* GetSideShares(int32_t side) const { return zone[side & 1]; }
    int8_t GetThird(int32_t n) const { return third[n]; }
};

struct cHAMEvent
{
    static constexpr int32_t kSubstitution = 1;
    static constexpr int32_t kSendingOff = 2;
    static constexpr int32_t kInjury = 6;      // of the fouled player
    static constexpr int32_t kInjuryFoul = 12; // the foul causing it

    int32_t type = 0;
    int8_t minute = 0;
    RecordRef player;
    uint8_t side = 0;
    int32_t value = 0;
};

// One side's team sheet: 11 starting slots (slot 0 the goalkeeper's place), 5 bench slots and the
// substitutions made.
class cHAMTeamSheet
{
public:
    static constexpr int32_t kStarters = 11;
    static constexpr int32_t kBench = 5;
    static constexpr int32_t kSlots = kStarters + kBench;
    static constexpr int32_t kMaxLost = 3;
    static constexpr int32_t kSubRecords = 5;

    struct Substitution
    {
        RecordRef off; // now on the bench
        RecordRef on;
        int32_t minute = 0;
    };

    void Create(int32_t benchSize, int32_t limit, int32_t unlimited);

    cHAMPlayerSlot (&GetSlots())[kSlots] { return m_slots; }
    const cHAMPlayerSlot (&GetSlots() const)[kSlots] { return m_slots; }
    cHAMPlayerSlot& Slot(int32_t i) { return m_slots[i]; }
    const cHAMPlayerSlot& Slot(int32_t i) const { return m_slots[i]; }
    cHAMPlayerSlot& BenchSlot(int32_t i) { return m_slots[kStarters + i]; }

    RecordRef club;
    RecordRef roles[3];

    int32_t GetLost() const { return m_lost; }
    int32_t GetSubstitutionsMade() const { return m_subsMade; }
    int32_t GetBenchSize() const { return m_benchSize; }
    int32_t GetLimit() const { return m_limit; }
    const Substitution& GetSubstitution(int32_t n) const { return m_subs[n]; }

    // By player index, starters first; null when the player has no slot.
    cHAMPlayerSlot* FindSlot(const RecordRef& player);
    const cHAMPlayerSlot* FindSlot(const RecordRef& player) const;
    int32_t FindSlotIndex(const RecordRef& player) const;
    // The first starting slot of position code 5, or -1.
    int32_t FindGoalkeeper() const;
    int32_t CountStarters() const;
    int32_t CountBench() const;
    void CopySlots(cHAMPlayerSlot out[kStarters]) const { std::copy(m_slots, m_slots + kStarters, out); }
    // Starting slot 1..10 that holds a player not sent off, by the usual draw; after a few misses the draw
    // picks among the qualifying slots, and -1 when none qualifies.
    int32_t PickRandomOutfieldSlot();
    bool Substitute(const RecordRef& off, const RecordRef& on, int32_t minute);
    bool LosePlayer(const RecordRef& player);
    // The best free bench player for a position code; empty when none.
    RecordRef PickSubstitute(int32_t position) const;
    // Up to count players in kicking order; answers how many.
    int32_t ChooseShootoutTakers(int32_t count, RecordRef* out) const;
    // A running sheet takes the projection's share of the minutes from..to for its players on the pitch.
    void TakeShare(const cHAMTeamSheet& projection, int32_t from, int32_t to, int32_t length);
    // The players' marks, as the match sheet's (cHAMSheet::ScaleMarks).
    void ScaleMarks(int32_t played, int32_t length);
    // The players, places and cards of the running sheet, without its figures: how every pass starts.
    void SetFrom(const cHAMTeamSheet& running);

    // Line value of a line (1 defenders, 2 midfielders, 3 forwards, 0 all).
    float GetLineValue(int32_t line) const;

private:
    cHAMPlayerSlot m_slots[kSlots];
    int32_t m_lost = 0;
    int32_t m_subsMade = 0;
    int32_t m_benchSize = kBench;
    int32_t m_limit = 3;
    Substitution m_subs[kSubRecords + 1];
    int32_t m_unlimited = 0;
};

// One match state: both teams with their sheets, the events and the zone balance.
class cHAMSide
{
public:
    static constexpr uint8_t kFullTime = 1;
    static constexpr uint8_t kExtraTime = 2;
    static constexpr uint8_t kShootout = 4;

    struct Participant
    {
        RecordRef player;
        uint8_t position = 0;
    };

    uint8_t flags = 0;
    RecordRef fixture;
    RecordRef managers[2];
    uint16_t competition = 0;
    int32_t mode = 0;
    cHAMTeamSheet teams[2];
    cHAMZones zones;
    cHAMSheet sheet;
    std::vector<cHAMEvent> events; // latest minute first
    std::vector<Participant> participants[2];

    // Events, figures and zones go; the players stay.
    void Reset();
    void AddEvent(int32_t type, int32_t minute, const RecordRef& player, int32_t side, int32_t value);
    // The first event in list order later than the minute that changes a team (types 1, 2 and 12).
    const cHAMEvent* NextEvent(int32_t minute) const;
    const cHAMEvent* FindEvent(int32_t type, int32_t from, int32_t to) const;
    int32_t CountEvents(int32_t type, int32_t side) const;
    // The side of the sheet that holds the player (0 first), or -1.
    int32_t FindPlayerSide(const RecordRef& player) const;
    // The running match takes the projection's window from..to and the effect of its event.
    void PlayWindow(cHAMSide& projection, int32_t from, int32_t to, int32_t length, const cFixture* fixture);
    // The players of both team sheets, starters first, and the starters' and bench players' slots in the
    // match sheet's line-up blocks.
    void BuildParticipants();
    // The sides' shot, pass and blocked totals summed again over the line-up blocks; a side with fewer shots
    // on target than goals is topped up.
    void ComputeTeamTotals();
    // Rating 4..10 of a player from his line-up entry and his side's goals.
    float GetPlayerRating(const RecordRef& player, int32_t side) const;

private:
    void ApplyInjury(const cHAMEvent& foul, const cHAMSide& projection, const cFixture* fixture);
};

class cHAM
{
public:
    static constexpr int32_t kNotPlayable = 4;

    // Outcomes of GetOutcome.
    static constexpr int32_t kFinished = 7;
    static constexpr int32_t kExtraTime = 8;
    static constexpr int32_t kPenalties = 9;
    static constexpr int32_t kReplay = 10;
    static constexpr int32_t kBeforeFullTime = 11;

    explicit cHAM(cGameCore* core);
    cGameCore* GetCore() const { return m_core; }

    // Prepares the fixture's match: 0, or 4 when a club is missing or a side has fewer than 11 available
    // starters (the fixture stays unplayed).
    int32_t SetUp(cFixture* fixture);
    // Plays the match SetUp prepared (nothing after a refused set-up) to its end and carries it into the
    // world. 0.
    int32_t Play();
    void Reset();

    uint32_t GetMatchCount() const { return m_matches; }
    uint32_t GetCycleCount() const { return m_cycles; }
    const cHAMSide& GetRunning() const { return m_running; }
    const cHAMSide& GetProjection() const { return m_projection; }
    cHAMSide& Running() { return m_running; }
    cHAMSide& Projection() { return m_projection; }
    cFixture* GetFixture() const { return m_fixture; }
    void SetFixture(cFixture* fixture) { m_fixture = fixture; }
    // 120 once the running match has reached full time, else 90.
    int32_t GetMatchLength() const { return (m_running.flags & cHAMSide::kFullTime) ? 120 : 90; }

    // --- One pass and its routines: they read and write the projection only.
    void SimulateMinute();
    bool IsAvailable(const RecordRef& player) const;
    void RateContribution(int32_t side);
    float GetPassingValue(int32_t side) const;
    void SimulatePassingTotals();
    void SharePasses(int32_t side);
    void AwardMarks(int32_t side);
    void SimulateCorners();
    void SimulateDiscipline(int32_t side);
    RecordRef PickFouledPlayer(const cHAMPlayerSlot& fouler, const cHAMPlayerSlot* opponents) const;
    void SimulatePenalties();
    int32_t PenaltyDuel(int32_t keeperSide, const RecordRef& taker) const;
    void SimulateShotTotals();
    void ShareShots(int32_t side);
    void SimulateGoals();
    void SetSentOffMinutes();
    // The fixture's held-back side (1 home, 2 away, 0 none), whose goals are barred.
    int32_t CupGoalBar() const;

    // --- Outcome and shoot-out, on the running match.
    int32_t GetOutcome();
    void PenaltyShootout();

    // --- After the match, in this order.
    void CreditCleanSheets();
    void CreditGoals();
    void UpdateDiscipline();
    int32_t SettleAttendance();
    void UpdateSeasonStats();
    void UpdateRatings();
    // The match record of the fixture from the running match.
    void WriteMatchRecord();
    // The players CreditCleanSheets found in the last match.
    const std::vector<RecordRef>& GetCleanSheetCredits() const { return m_cleanSheets; }

    static float GoalChance(float v);
    static int32_t DrawInjuryType(int32_t severity);
    // The quick simulator's skill values of a player (Park-Miller draws are not touched).
    static float DefenderValue(const cPlayer& p);
    static float GoalkeeperValue(const cPlayer& p);
    static float FinishingValue(const cPlayer& p);

private:
    void RunAfterMatch();
    cClub* HomeClub() const;
    cClub* AwayClub() const;
    RecordRef CompetitionRef() const;

    cGameCore* m_core;
    cFixture* m_fixture = nullptr;
    cHAMSide m_running;
    cHAMSide m_projection;
    uint32_t m_matches = 0;
    uint32_t m_cycles = 0;
    bool m_ready = false;
    std::vector<RecordRef> m_cleanSheets;
};

// The quick simulator's draws: all from the one global Park-Miller state.
namespace HAMDraw
{
uint32_t Next();
float Uniform(); // (0, 1]
float Signed();  // (-1, 1]
} // namespace HAMDraw

// S(n, k) and S(n) of a player: stored skill n scaled with the training bonus of type k (0: none).
int32_t HAMSkill(const cPlayer& player, int32_t skill, int32_t bonusType = 0);
