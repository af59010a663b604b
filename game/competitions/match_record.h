// The result of one fixture: score, scorers, bookings, substitutions, injuries, attendance and both line-ups.
// Its 552 bytes are saved as they stand inside every fixture record, so the layout is a file format: every
// field is read and written at its byte and bit position, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cMatchStatsLibrary;

// One player's line of a line-up (three words in the record).
struct cLineupEntry
{
    static constexpr size_t kSize = 12;

    uint32_t player = 0;         // 15 bits, 0 = empty entry
    uint32_t shootOutKick = 0;   // 0 none, 1 taken and missed, 2 scored
    uint32_t statsIndex = 0;     // 11 bits, index of the player's match-statistics item
    uint32_t tackles = 0;        // 5 bits
    int8_t position = 0;         // line-up position byte
    uint32_t passes = 0;         // 8 bits
    uint32_t minutes = 0;        // 7 bits; 0 = did not take part
    uint32_t passCompletion = 0; // 7 bits, percent

    RecordRef GetPlayer() const { return player != 0 ? RecordRef(player, kKindPlayer) : RecordRef(); }
    void Pack(uint8_t* out) const;
    static cLineupEntry Unpack(const uint8_t* in);
};

// A goal, booking or injury as the record holds it.
struct MatchEvent
{
    uint32_t player = 0;
    uint32_t minute = 0;
    bool flag = false; // own goal; sending-off
};

struct MatchInjury
{
    uint32_t player = 0;
    uint32_t type = 0;
    uint32_t minute = 0;
};

// Inputs of a player's match rating.
struct RatingFrame
{
    RecordRef player; // rated only while he exists and is active
    int32_t positionCode = 0;
    int32_t ownGoals = 0; // goals of the player's side
    int32_t goalsAgainst = 0;
    int32_t saves = 0;
    int32_t fouls = 0;
    int32_t onTarget = 0;
    int32_t offTarget = 0;
    int32_t goals = 0;
    int32_t tackles = 0;
    int32_t passCompletion = 0;
};

class cMatchRecord
{
public:
    static constexpr size_t kSize = 552;
    static constexpr int32_t kGoalSlots = 8;
    static constexpr int32_t kBookingSlots = 10;
    static constexpr int32_t kSubstitutionSlots = 3;
    static constexpr int32_t kInjurySlots = 3;
    static constexpr int32_t kLineupSize = 16;
    static constexpr uint32_t kMaxAttendance = 0x1FFFF;

    // Goal kinds of the counters.
    static constexpr int32_t kGoalsOwnSide = 0; // goals that are not own goals
    static constexpr int32_t kGoalsOwn = 4;
    static constexpr int32_t kGoalsAll = 5;

    cMatchRecord() { Clear(); }

    void Clear();
    uint32_t GetChecksum() const;
    const uint8_t* GetBytes() const { return m_bytes; }
    // The saved form, taken as it stands.
    void SetBytes(const uint8_t* bytes);

    // --- Goals, bookings, substitutions, injuries (side 0 home, 1 away)
    // 1 when stored in the side's first free slot, 0 when the slots are full or the side is not 0 or 1.
    int32_t AddGoal(int32_t side, uint32_t scorer, uint32_t minute, bool ownGoal);
    int32_t AddBooking(int32_t side, uint32_t player, uint32_t minute, int32_t kind);
    int32_t AddSubstitution(int32_t side, uint32_t playerOn, uint32_t playerOff, uint32_t minute);
    void SetInjury(int32_t side, int32_t slot, const MatchInjury& injury);

    // A used slot's event; false for an unused slot or one out of range.
    bool GetGoal(int32_t side, int32_t slot, MatchEvent& out) const;
    bool GetBooking(int32_t side, int32_t slot, MatchEvent& out) const;
    // Player off, player on and minute of a substitution slot; false when unused.
    bool GetSubstitution(int32_t side, int32_t slot, uint32_t& off, uint32_t& on, uint32_t& minute) const;
    MatchInjury GetInjury(int32_t side, int32_t slot) const;

    // Goals of a kind; before and from are minutes or -1 for no bound (both: from < m < before).
    int32_t CountTeamEvents(int32_t side, int32_t kind, int32_t before = -1, int32_t from = -1) const;
    int32_t GetScore(int32_t side) const { return CountTeamEvents(side, kGoalsAll); }
    int32_t GetLastGoalMinute(int32_t side) const;
    int32_t CountBookings(int32_t side, int32_t kind) const;
    // The side's goals of a kind below a minute (-1: any), in slot order: scorers as player references and,
    // when given, their minutes (8 entries each at most). 0 without a scorer array.
    int32_t GetEventPlayer(int32_t side, RecordRef* scorers, int32_t* minutes, int32_t kind,
                           int32_t before) const;

    // --- Line-ups
    cLineupEntry GetLineupEntry(int32_t side, int32_t index) const;
    void SetLineupEntry(int32_t side, int32_t index, const cLineupEntry& entry);
    RecordRef GetLineupPlayer(int32_t side, int32_t index) const;
    // Side and index of a player's entry, home first; false for an empty or non-player reference.
    bool FindLineupEntry(const RecordRef& player, int32_t& side, int32_t& index) const;
    bool HasLineupPlayer(const RecordRef& player) const;
    // The line-up a player is found in, home first; 1 when in neither; -1 for anything but an existing,
    // active player.
    int32_t GetPlayerSide(const RecordRef& player) const;
    // The injury slot of a player, home first; false when none.
    bool FindInjury(const RecordRef& player, int32_t& side, int32_t& slot) const;
    int32_t GetShootoutScore(int32_t side) const;

    // --- Flags and counts
    uint32_t GetAttendance() const;
    void SetAttendance(uint32_t attendance); // clamped at the field's 17 bits
    bool IsPlayed() const { return GetAttendance() != 0; }
    bool GetExtraTime() const;
    void SetExtraTime(bool on);
    bool GetShootout() const;
    void SetShootout(bool on);
    uint32_t GetCorners(int32_t side) const;
    void SetCorners(int32_t side, uint32_t corners);

    // --- Statistics (the match-statistics items come from the library)
    int32_t GetSideStat(const cMatchStatsLibrary& library, int32_t side, int32_t type, int32_t kind) const;
    // A player's figure of a type; 0 without an entry or for a player who does not exist or is not active.
    int32_t GetPlayerStat(const cMatchStatsLibrary& library, const RecordRef& player, int32_t type,
                          int32_t positionCode) const;
    // 0 for a non-player reference or one without an entry; else 4..10 before rounding.
    float GetPlayerRating(const cMatchStatsLibrary& library, const RecordRef& player,
                          int32_t positionCode) const;
    // The same of the entry FindLineupEntry answered (a caller asking several figures of one player searches
    // the line-ups once); 0 for a side or index out of range, or an entry whose player is not active.
    int32_t GetEntryStat(const cMatchStatsLibrary& library, int32_t side, int32_t index, int32_t type,
                         int32_t positionCode) const;
    float GetEntryRating(const cMatchStatsLibrary& library, int32_t side, int32_t index,
                         int32_t positionCode) const;
    static float RatePlayer(const RatingFrame& frame);

private:
    uint32_t Word(size_t offset) const;
    void SetWord(size_t offset, uint32_t value);
    uint32_t Bits(size_t offset, int32_t shift, int32_t width) const;
    void SetBits(size_t offset, int32_t shift, int32_t width, uint32_t value);

    // Location of a 15-bit player field of a goal, booking or substitution.
    struct Field
    {
        size_t offset;
        int32_t shift;
    };
    static Field GoalScorerField(int32_t side, int32_t slot);
    static size_t GoalMinuteOffset(int32_t side, int32_t slot);
    static Field BookedPlayerField(int32_t side, int32_t slot);
    static size_t BookingByteOffset(int32_t side, int32_t slot);
    static Field SubOffField(int32_t side, int32_t slot);
    static Field SubOnField(int32_t side, int32_t slot);
    static Field SubMinuteField(int32_t side, int32_t slot); // 8 bits
    static size_t LineupOffset(int32_t side, int32_t index) { return (side == 0 ? 168 : 360) + index * 12; }

    // The player bits of a lineup entry; the side and index are valid.
    uint32_t LineupPlayerAt(int32_t side, int32_t index) const;

    uint8_t m_bytes[kSize];
};
