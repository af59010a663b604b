// One match of the game world: a home and an away club in one competition stage on one fixture day, with its
// kick-off, leg, friendly flag and the match record that holds the result once played.
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/competitions/match_record.h"
#include "game/world/record_ref.h"

class cClub;
class cCompStage;
class cPnPComp;
class cStadium;
struct cCompDay;

class cFixture
{
public:
    static constexpr uint32_t kDefaultImportance = 2;

    cFixture() { Reset(); }

    void Reset();

    // --- Packed fields (kept at their widths)
    uint32_t GetNumber() const { return m_number; }
    void SetNumber(uint32_t number) { m_number = number & 0x1FFF; }
    RecordRef GetRef() const { return RecordRef(m_number, kKindFixture); }
    uint32_t GetHomeIndex() const { return m_home; }
    uint32_t GetAwayIndex() const { return m_away; }
    void SetClubs(uint32_t home, uint32_t away)
    {
        m_home = home & 0x7FF;
        m_away = away & 0x7FF;
    }
    uint32_t GetLeg() const { return m_leg; }
    void SetLeg(uint32_t leg) { m_leg = leg & 7; }
    bool IsFriendly() const { return m_friendly; }
    void SetFriendly(bool on) { m_friendly = on; }
    bool GetSpareFlag() const { return m_spare; }
    void SetSpareFlag(bool on) { m_spare = on; }
    uint32_t GetImportance() const { return m_importance; }
    void SetImportance(uint32_t importance) { m_importance = importance & 7; }
    // Only the low five bits of the minute are kept: 20:45 reads back as 20:13.
    void SetKickOff(uint32_t hour, uint32_t minute)
    {
        m_hour = hour & 0x1F;
        m_minute = minute & 0x1F;
    }
    uint32_t GetKickOffHour() const { return m_hour; }
    uint32_t GetKickOffMinute() const { return m_minute; }
    // The fixture day's date at 00:00 in game minutes, and the calendar bucket it was scheduled on.
    uint32_t GetDayMinutes() const { return m_dayMinutes; }
    void SetDayMinutes(uint32_t minutes) { m_dayMinutes = minutes; }
    uint32_t GetCalendarDay() const { return m_calendarDay; }
    void SetCalendarDay(uint32_t day) { m_calendarDay = day & 0xFFFF; }
    // The calendar record the fixture was scheduled on (its bucket goes with it); null without one.
    const cCompDay* GetCompDay() const { return m_compDay; }
    void SetCompDay(const cCompDay* day);
    bool IsOnFixedDate() const;

    // The stage the fixture belongs to; its index is the stage node's.
    cCompStage* GetStage() const { return m_stage; }
    void SetStage(cCompStage* stage);
    uint32_t GetStageIndex() const { return m_stageIndex; }
    void SetStageIndex(uint32_t index) { m_stageIndex = index & 0xFFFF; }
    RecordRef GetStageRef() const;
    cPnPComp* GetPnPComp() const;

    cMatchRecord& GetMatchRecord() { return m_record; }
    const cMatchRecord& GetMatchRecord() const { return m_record; }
    bool IsPlayed() const { return m_record.IsPlayed(); }

    uint32_t GetChecksum() const;

    // --- Time
    cDateTime GetKickOffTime() const;
    uint32_t GetKickOffMinutes() const { return GetKickOffTime().GetMinutes(); }
    int32_t GetCompWeek() const;

    // --- Clubs
    bool HasClub(uint32_t clubIndex) const { return clubIndex == m_home || clubIndex == m_away; }
    RecordRef GetHomeClubRef() const { return RecordRef(m_home, kKindClub); }
    RecordRef GetAwayClubRef() const { return RecordRef(m_away, kKindClub); }
    RecordRef GetOpponentRef(const RecordRef& club) const;
    cClub* GetHomeClub() const;
    cClub* GetAwayClub() const;
    bool HasPlayer(const RecordRef& player) const
    {
        return m_record.HasLineupPlayer(player) && player.IsPlayer();
    }

    // --- Competition
    bool IsLeagueFixture() const;
    bool IsCupRound() const;
    bool IsRoundTypeTwoToFour() const;
    bool IsEuropean() const;
    bool IsTwoLegged() const;
    // The first leg of a second leg (leg 1): the earliest fixture of the stage in which this home club plays.
    const cFixture* GetFirstLeg() const;

    // --- Venue and kit
    // The club whose ground hosts the match: the home club, or a fixed host for finals; 0 without a home
    // club.
    uint32_t GetVenueHost() const;
    RecordRef GetVenue() const;
    // The venue's stadium; null when the venue is no stadium.
    cStadium* GetVenueStadium() const;
    int32_t GetKitColour(int32_t side) const;
    int32_t GetKitDetailColour(int32_t side) const;
    int32_t GetHomeKitColour() const { return GetKitColour(0); }
    int32_t GetAwayKitColour() const { return GetKitColour(1); }
    int32_t GetHomeKitDetailColour() const { return GetKitDetailColour(0); }
    int32_t GetAwayKitDetailColour() const { return GetKitDetailColour(1); }
    // Whether the real-time match engine holds this fixture.
    bool IsLiveMatch() const;

    // --- Rules of the tie (a home goals, b away goals of this match)
    bool NeedsExtraTime(int32_t a, int32_t b) const;
    bool NeedsPenalties(int32_t a, int32_t b) const;
    bool NeedsReplay(int32_t a, int32_t b) const;
    RecordRef GetWinner() const;
    bool IsDecidedOnPenalties() const;
    // The side kept from scoring in a cup tie: 1 the home club, 2 the away club, when exactly that one plays
    // in a league whose stage plays no matches; else 0.
    int32_t GetHeldBackSide() const;

    // --- Playing
    // Plays the match through the quick simulator and hands the result on. 1, or 0 when the simulator
    // refuses the match (the fixture stays unplayed).
    int32_t Play() { return Play(false); }
    // The human manager's own fixture when he does not watch it: the same steps.
    int32_t PlayUserMatch() { return Play(true); }
    // The human manager's match played in the real-time engine, its record written: the result is handed on
    // as Play hands it on (the participants, the table, the managers; a friendly only the participants). 1,
    // or 0 for a fixture not played.
    int32_t HandOnLiveResult();
    // The players who took part and both clubs take their after-match steps.
    void UpdateParticipants();
    // The home club's crowd at the venue (with its season-ticket holders for a domestic league match), stored
    // in the match record, which marks the fixture as played. 0, and nothing written, without both clubs.
    uint32_t SettleGate();
    // Goals of a side (1 home, 2 away) over the match.
    int32_t CountGoals(int32_t side) const { return m_record.GetScore(side == 1 ? 0 : 1); }

private:
    int32_t Play(bool userMatch);
    // The participants' after-match steps and the table's entry of a result just written; the fixtures'
    // change count notes it.
    void EnterResult();

    cMatchRecord m_record;
    cCompStage* m_stage = nullptr;
    uint32_t m_stageIndex = 0;
    uint32_t m_home = 0;
    uint32_t m_away = 0;
    uint32_t m_hour = 0;
    uint32_t m_minute = 0;
    uint32_t m_number = 0;
    uint32_t m_importance = kDefaultImportance;
    uint32_t m_leg = 0;
    bool m_spare = false;
    bool m_friendly = false;
    uint32_t m_dayMinutes = 0;
    uint32_t m_calendarDay = 0;
    const cCompDay* m_compDay = nullptr;
};
