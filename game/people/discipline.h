// A player's fouls, cards and bans for the season. Competitions fall into two groups, ordinary ones and those
// whose definition carries the separate-discipline rule; each group keeps its own counts, its own ban start
// and its own matches to serve, so a ban earned in one group never keeps a player out of the other.
//
// The counts are plain bit fields: an addition beyond a field's width wraps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cRecordReader;
class cRecordWriter;

enum DisciplineGroup : int32_t
{
    kDisciplineNoCompetition = -1, // the reference names no competition
    kDisciplineOrdinary = 0,
    kDisciplineSeparate = 1,
};


// The separate-discipline flag of a competition; a reference that names no competition is ordinary.
bool IsSeparateDisciplineCompetition(RecordRef competition);

class cDiscipline
{
public:
    static constexpr size_t kRecordSize = 16;

    cDiscipline() { Reset(); }
    // Everything cleared but bits 19-31 of the separate word.
    void Reset();
    // The season's fouls and cards; bans, their starts and the served flag stay.
    void ClearSeasonCounts();

    int32_t GetYellowCards() const { return Field(m_ordinary, 17, 6); }
    void SetYellowCards(int32_t n) { SetField(m_ordinary, 17, 6, n); }
    int32_t GetSeparateYellowCards() const { return Field(m_separate, 7, 4); }
    void SetSeparateYellowCards(int32_t n) { SetField(m_separate, 7, 4, n); }
    int32_t GetRedCards() const { return Field(m_ordinary, 3, 5); }
    void SetRedCards(int32_t n) { SetField(m_ordinary, 3, 5, n); }
    int32_t GetSeparateRedCards() const { return Field(m_ordinary, 27, 3); }
    void SetSeparateRedCards(int32_t n) { SetField(m_ordinary, 27, 3, n); }
    int32_t GetFouls() const { return Field(m_ordinary, 8, 9); }
    void SetFouls(int32_t n) { SetField(m_ordinary, 8, 9, n); }
    int32_t GetSeparateFouls() const { return Field(m_separate, 0, 7); }
    void SetSeparateFouls(int32_t n) { SetField(m_separate, 0, 7, n); }
    // Separate yellow cards plus the 2-bit count kept beside the separate red cards.
    int32_t GetCardSum() const { return GetSeparateYellowCards() + Field(m_ordinary, 30, 2); }

    int32_t GetMatchesBanned() const { return Field(m_ordinary, 23, 4); }
    int32_t GetSeparateMatchesBanned() const { return Field(m_separate, 11, 4); }
    int32_t GetSuspensionState() const { return Field(m_ordinary, 0, 3); }
    int32_t GetSeparateSuspensionState() const { return Field(m_separate, 15, 3); }
    bool HasServedSuspension() const { return Field(m_separate, 18, 1) != 0; }
    void ClearServedSuspension() { SetField(m_separate, 18, 1, 0); }
    uint32_t GetSuspensionStart() const { return m_ordinaryStart; }
    uint32_t GetSeparateSuspensionStart() const { return m_separateStart; }
    // Sets the ordinary start when none is set or the date is earlier.
    void SetSuspensionStart(uint32_t date);

    uint32_t GetChecksum() const;

    // After the caller has raised the group's yellow-card count: the ban check of that group. A reference
    // that names no competition does nothing and answers 0.
    int32_t AddBooking(RecordRef competition, RecordRef player);
    int32_t OnBooking(RecordRef competition, RecordRef player) { return AddBooking(competition, player); }
    // Ban checks on the current yellow-card counts; answer the group's suspension state.
    int32_t AddYellowCard(RecordRef player);
    int32_t AddSeparateYellowCard(RecordRef player, RecordRef competition);
    // The ban for a sending-off; the caller raises the group's red-card count afterwards. Answers the
    // group's suspension state.
    int32_t AddRedCard(RecordRef competition, RecordRef player);

    bool IsSuspended(RecordRef competition) const;
    // One match of a ban in force served in the competition's group.
    void ServeMatch(RecordRef competition, RecordRef player);

    // The 16-byte record inside the player's save record.
    void Write(cRecordWriter& writer, size_t offset) const;
    void Read(cRecordReader& reader, size_t offset);

    uint32_t GetOrdinaryWord() const { return m_ordinary; }
    uint32_t GetSeparateWord() const { return m_separate; }

private:
    static int32_t Field(uint32_t word, int shift, int width)
    {
        return static_cast<int32_t>((word >> shift) & ((1u << width) - 1));
    }
    static void SetField(uint32_t& word, int shift, int width, int32_t value)
    {
        const uint32_t mask = ((1u << width) - 1) << shift;
        word = (word & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
    }

    uint32_t m_ordinaryStart = 0;
    uint32_t m_separateStart = 0;
    uint32_t m_ordinary = 0;
    uint32_t m_separate = 0;
};
