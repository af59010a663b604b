// One of the two teams of the real-time match: its players on the pitch and on the bench, the match's goals,
// bookings, substitutions and injuries, its possession time, the set-piece roles, and the score, scorer and
// statistic texts and ratios the match screens bind to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/match/match_instructions.h"
#include "game/match/match_player.h"
#include "game/world/record_ref.h"

class cClub;
class cInjury;
class cManager;
class cMatchEngine;
class cTactic;
class cUserManager;

struct MatchGoal
{
    uint16_t scorer = 0; // player index; 0 free
    uint8_t minute = 0;  // 7 bits
    bool ownGoal = false;
};

struct MatchBooking
{
    static constexpr uint8_t kCaution = 0;
    static constexpr uint8_t kSendingOff = 1;

    uint16_t player = 0; // 0 free
    uint8_t minute = 0;  // 7 bits
    uint8_t kind = kCaution;
};

struct MatchSubstitution
{
    uint8_t minute = 0;
    uint16_t off = 0; // 0 free
    uint16_t on = 0;
};

struct MatchTeamInjury
{
    uint16_t player = 0; // 0 free
    uint8_t type = 0;
    uint8_t minute = 0;
};

// A caller's text buffer; the team cuts what it writes to the size.
using MatchText = cMatchPlayer::TextTarget;

class cMatchTeam
{
public:
    static constexpr int32_t kPitchPlayers = 11;
    static constexpr int32_t kBenchPlayers = 11;
    static constexpr int32_t kGoalSlots = 8;
    static constexpr int32_t kBookingSlots = 10;
    static constexpr int32_t kSubstitutionSlots = 5;
    static constexpr int32_t kInjurySlots = 3;
    static constexpr int32_t kScorerLines = 8;
    static constexpr int32_t kStatCount = 8;
    static constexpr uint32_t kResetStateWord = 3495059;
    static constexpr uint8_t kNoSlot = 255;

    // The statistic lines, in their order.
    enum eStat : int32_t
    {
        kStatShots,
        kStatOnTarget,
        kStatCorners,
        kStatOffsides,
        kStatFouls,
        kStatCautions,
        kStatSendingsOff,
        kStatPossession,
    };

    cMatchTeam();
    ~cMatchTeam();
    cMatchTeam(const cMatchTeam&) = delete;
    cMatchTeam& operator=(const cMatchTeam&) = delete;

    void Reset();
    // Binds the team to the engine's fixture: 1, or 0 when the engine, its fixture, the fixture's stage or
    // the team's club is missing.
    int32_t SetUp(cMatchEngine* engine);
    // Sets the team up again on its engine from the line-up and the human manager's current tactic (before
    // kick-off, after the manager changed his selection): SetUp's answer, 0 without an engine.
    int32_t Rebuild() { return m_Engine != nullptr ? SetUp(m_Engine) : 0; }
    // During a match, after the manager changed formation: the pitch players keep their places and take
    // those places' cells of the new formation.
    void RefreshLineup();
    // Binds the engine alone (the set-up's first step).
    void Bind(cMatchEngine* engine) { m_Engine = engine; }
    cMatchEngine* GetEngine() const { return m_Engine; }

    // --- Identity and club.
    bool IsHomeTeam() const;
    cMatchTeam* GetOpponent() const;
    // The team attacks toward the high-z end in this period.
    bool MatchesSideFlag() const;
    bool IsFirstTeamWhileFlagClear() const;
    RecordRef GetClubRef() const;
    cClub* GetClub() const;
    cManager* GetManager() const;
    bool IsHumanClub() const;
    RecordRef GetTacticRef() const;
    cTactic* GetTactic() const;
    int32_t GetFixtureKit() const;
    int32_t GetFixtureKitDetail() const;
    void SetAllPlayersActive();
    // Counts every pitch player's "active" word down by one, not below 0.
    void DecrementPlayerTimers();
    // The numbers of defenders, midfielders and forwards of the team's formation.
    int32_t GetFormationValue1() const;
    int32_t GetFormationValue2() const;
    int32_t GetFormationValue3() const;

    // --- Players.
    cMatchPlayer& Player(int32_t slot) { return m_Pitch[slot]; }
    const cMatchPlayer& Player(int32_t slot) const { return m_Pitch[slot]; }
    cMatchPlayer& BenchPlayer(int32_t i) { return m_Bench[i]; }
    const cMatchPlayer& BenchPlayer(int32_t i) const { return m_Bench[i]; }
    cMatchPlayer* FindPlayer(const RecordRef& person);
    bool WasSubstitutedOn(const RecordRef& player) const;
    bool HasBall() const;
    MatchInstructions& Instructions() { return m_Instructions; }
    const MatchInstructions& Instructions() const { return m_Instructions; }

    // --- Event lists.
    void RecordGoal(cMatchPlayer* scorer, bool ownGoal);
    void RecordBooking(cMatchPlayer* player, int32_t kind);
    // The injury is the player's own, just given to him; its type goes into the list.
    void RecordInjury(cMatchPlayer* player, const cInjury* injury);
    const MatchGoal& Goal(int32_t i) const { return m_Goals[i]; }
    const MatchBooking& Booking(int32_t i) const { return m_Bookings[i]; }
    MatchSubstitution& Substitution(int32_t i) { return m_Substitutions[i]; }
    const MatchSubstitution& Substitution(int32_t i) const { return m_Substitutions[i]; }
    const MatchTeamInjury& Injury(int32_t i) const { return m_Injuries[i]; }
    // -1 is no bound; both bounds are included.
    int32_t CountGoals(int32_t from = -1, int32_t to = -1) const;
    int32_t CountFirstHalfGoals() const;
    // 0 cautions, 1 sendings-off, 2 all.
    int32_t CountBookings(int32_t kind) const;
    int32_t GetSubstitutionCount() const;
    int32_t GetInjuryCount() const;

    // --- Statistics over all 22 players.
    int32_t SumFouls() const;
    int32_t SumCorners() const;
    int32_t SumOffsides() const;
    int32_t SumShots() const;
    int32_t SumShotsOnTarget() const;
    int32_t SumTackles() const;
    int32_t CountShootOutGoals() const;
    int32_t CountShootOutKicks() const;
    int32_t GetPassCompletion() const;
    int32_t GetPossessionPercent() const;
    void AddPossessionTime(const Vector3f& ball, float ticks);
    float GetPossessionTime() const { return m_Possession; }
    float GetZoneTime(int32_t third) const { return m_ZoneTimes[third]; }

    // --- The screens' outputs.
    void BindScoreTexts(const MatchText& score, const MatchText& halfTime);
    void BindScorerText(int32_t line, const MatchText& text);
    void BindStat(int32_t stat, const MatchText& text, float* ratio);
    void PublishStats();
    void PublishScorers();

    uint32_t GetStateWord() const { return m_StateWord; }
    // The shoot-out handlers keep their kick count and scored bits in it.
    void SetStateWord(uint32_t word) { m_StateWord = word; }
    int32_t GetSettingC() const { return m_SettingC; }
    uint8_t GetCaptainSlot() const { return m_Captain; }

    // --- Decisions: set-piece roles, orders, substitutions, advice.
    // The set-piece roles: 0 captain, 1 corners left, 2 corners right, 3 wide free kicks left, 4 central free
    // kicks, 5 wide free kicks right, 6 deep free kicks, 7 penalties.
    static constexpr int32_t kRoleCount = 8;
    static constexpr int32_t kOrderSetPieces = 1;
    static constexpr int32_t kOrderShootOut = 2;

    void AssignRoles();
    void ChooseRoleHolder(int32_t type);
    // A sent-off player's roles go to others; the captaincy stays.
    void ReassignRole(int32_t slot);
    // The pitch slot holding the role, kNoSlot when none.
    uint8_t GetRoleHolder(int32_t role) const;
    // Pitch slots, 255 past the last; rebuilt only when another kind is asked for.
    const uint8_t* GetPlayerOrder(int32_t kind);
    void BuildPlayerOrder(int32_t kind);
    // 1 done, 0 refused (a slot outside 0..10, a bench player substituted off earlier, all five used).
    int32_t MakeSubstitution(int32_t pitchSlot, int32_t benchSlot, bool notify);
    // 1 done, 0 when no bench player is available.
    int32_t SubstituteInjured(cMatchPlayer* player);
    void ConsiderSubstitution();
    int32_t GetAdviceMinute() const;
    void GiveAdvice();
    // Why a selected player cannot play; an empty pitch place leaves the side short of eleven.
    enum eUnfit : int32_t
    {
        kFit,
        kGone,
        kInjured,
        kSuspended,
    };
    struct Unfit
    {
        int32_t slot = -1; // pitch slots 0..10, bench slots 11..15; -1 when everyone can play
        eUnfit reason = kFit;
    };
    // The first selected player who cannot play: the pitch first, then the first five on the bench.
    Unfit FindUnfit() const;
    // 1 all can play, 0 a pitch player cannot, -1 one of the first five bench players cannot; an empty place
    // is not looked at.
    int32_t CheckEligibility() const;
    // Per engine tick: the players' steps, the advice, a computer side's own substitution.
    void Update();
    void PrepareRestart();
    void ResetPlayerTargets();
    void PushPlayerHistories();
    // Slots of the playing pitch players, other than the excluded one, inside the area they attack.
    int32_t ListPlayersInArea(int32_t* out, const cMatchPlayer* excluded) const;
    // Moves every target but the holder's off any team-mate's position and off the opponents' positions
    // given (where they stood before either side was spread).
    void SpreadPlayers(const Vector3f (&opponents)[kPitchPlayers]);
    // Set by the engine when a substitution changed a team; the screens read it.
    bool WasNotified() const { return m_Notified; }
    void ClearNotified() { m_Notified = false; }

    // The shoot-out in the state word: kicks taken (bits 24-26, wrapping) and one scored bit per kick of the
    // first five (bits 27-31).
    void CountShootOutKick();
    void SetShootOutGoal(int32_t kick, uint32_t value);


private:
    uint8_t* RoleSlot(int32_t role);
    int32_t RoleValue(int32_t type, const cMatchPlayer& p) const;
    bool RoleSlotQualifies(int32_t type, int32_t slot) const;
    void CommentOnSubstitution(const cMatchPlayer& off);
    cTactic* GetHumanTactic() const;
    cUserManager* GetUser() const;
    RecordRef GetCompetitionRef() const;
    eUnfit WhyUnfit(const cMatchPlayer& p) const;

    int32_t Sum(int32_t (cMatchPlayer::*counter)() const) const;
    int32_t StatValue(int32_t stat) const;
    void WriteLine(const MatchText& target, const char* text) const;

    cMatchEngine* m_Engine = nullptr;
    cMatchPlayer m_Pitch[kPitchPlayers];
    cMatchPlayer m_Bench[kBenchPlayers];
    MatchInstructions m_Instructions;
    MatchGoal m_Goals[kGoalSlots];
    MatchBooking m_Bookings[kBookingSlots];
    MatchSubstitution m_Substitutions[kSubstitutionSlots];
    MatchTeamInjury m_Injuries[kInjurySlots];
    float m_Possession = 0.0f;
    float m_ZoneTimes[3] = {};
    uint32_t m_StateWord = kResetStateWord;
    uint8_t m_CornerRight = kNoSlot;
    uint8_t m_CornerLeft = kNoSlot;
    int32_t m_SettingC = 3;
    uint8_t m_FreeKickLeft = kNoSlot;
    uint8_t m_FreeKickRight = kNoSlot;
    uint8_t m_FreeKickCentre = kNoSlot;
    uint8_t m_DeepFreeKick = kNoSlot;
    uint8_t m_PenaltyTaker = kNoSlot;
    uint8_t m_Captain = kNoSlot;
    uint8_t m_PlayerOrder[kPitchPlayers];
    int32_t m_PlayerOrderKind = 0;
    MatchText m_ScoreText;
    MatchText m_HalfTimeText;
    MatchText m_ScorerTexts[kScorerLines];
    MatchText m_StatTexts[kStatCount];
    float* m_StatRatios[kStatCount] = {};
    bool m_Notified = false;
};
