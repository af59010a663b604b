// The footballer: a person of record kind 3 with his packed playing fields, his injury and discipline
// records, and the 288-byte "PLAYER" save record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "game/competitions/player_season_stats.h"
#include "game/people/discipline.h"
#include "game/people/injury.h"
#include "game/people/person.h"
#include "game/people/positions.h"
#include "game/world/game_time.h"

class cClub;
class cContractOffer;
class cRecordReader;
class cRecordWriter;
template <class T> class cCollection;

// What a fixture tells of one player and his club.
struct PlayerFixtureFacts
{
    static constexpr int32_t kSideEntries = 16;

    bool played = false;          // the fixture's played bit
    bool clubTookPart = false;    // the club is the home or the away side
    bool inLineup = false;        // the player has an entry in either line-up
    uint32_t minutes = 0;         // his entry's minutes
    uint32_t goals = 0;           // his goals in the match
    float rating = 0.0f;          // his match rating
    RecordRef side[kSideEntries]; // the players of the club's line-up entries
};

// What the user's scout makes of a player from what is disclosed of him.
struct ScoutEstimate
{
    float ability = 0.0f;
    float value = 0.0f;
    int32_t secondCount = 0; // the disclosure summary's second count
};

// The player's contract with his club as his answers read it.
struct PlayerContractInfo
{
    uint32_t wage = 0; // weekly
    uint32_t goalBonus = 0;
    uint32_t cleanSheetBonus = 0;
    uint32_t fee = 0;             // the contract's fee value
    int32_t yearsLeftByMonth = 0; // whole years left, plus one after May
    int32_t monthsLeft = 0;       // whole 30-day months left
};

// What the daily update reads of a league's competition definition.
struct LeagueDefinitionInfo
{
    bool active = false;
    uint32_t referenceDate = 0; // minutes
};

// The terms of a contract offer that are weighed one by one.
enum class OfferTerm : int32_t
{
    kWage,
    kYears,
    kGoalBonus,
    kCleanSheetBonus,
};

// The player's own members, in the order the game keeps them. The packed words keep the bit layout the
// save record's packed words are built from, so accessors elsewhere read and write bits of these words.
struct PlayerFields
{
    uint32_t ratingsA = 0;    // 0-13 this month's competitive ratings, 14-31 this season's
    uint32_t ratingsB = 0;    // 0-11 this week's, 12-21 last week's average, 22-31 last month's average
    uint32_t reserved10 = 0;  // bits 0-9
    uint32_t recentCount = 0; // 0..20
    uint32_t recentMask = 0;  // bit 0 the newest result
    uint16_t knownAsId = 0;   // replaces first name and surname when set
    uint8_t squadNumber = 0;  // at the owning club
    uint8_t loanSquadNumber = 0;
    uint16_t reserved16[2] = {};
    uint32_t attributes = 0;     // 0-6 baseline ability, 7-13 condition, 14-20 peak, 21-27 morale scale
    uint32_t skills[5] = {};     // four 7-bit skills per word
    uint32_t baselineAge = 0;    // bits 0-5
    uint32_t positionWord = 0;   // PlayerPosition in bits 0-7; the rest travels with it
    uint32_t lastInjuryWord = 0; // last healed injury type in bits 0-7; the rest travels with it
    uint16_t squadStatus = 1;
    uint16_t loanClub = 0; // club index (kind 15), 0 when not on loan
    // The club he has agreed to join when his contract runs out (a pre-contract): its index, kind 15
    // implied, 0 none. Saved in the record's second loan-club slot.
    uint16_t prevLoanClub = 0;
    uint32_t contractEnd = 0; // minutes
    uint32_t reviewDate = 0;  // minutes
    int8_t abilityGap = 0;
    int32_t valuation = -1;
    cPlayerSeasonStats seasonStats;
    float knowledge = 0.0f;
    int32_t scoutedLow = 0;
    int32_t scoutedHigh = 0;
    uint32_t counters = 0; // 0-6 goals, 7-11 other goals, 12-18 matches, 19-23 other matches, 24-30
                           // happiness, 31 past 14 matches
    uint32_t seedWord =
        0; // 0-14 other ratings, 15-18 countdown, 19-26 seed byte, 27-28, 29-31 week's matches
    uint32_t worthWord = 0; // 0-17 worth, 18-19 clauses, 20, 21 database flag, 22-23 payment countdown,
                            // 24-31 development factor
    uint32_t flags = 0;     // player flags word

    bool operator==(const PlayerFields&) const = default;
};

// Final, so that calls on a player (its reference, whether it is active) need no table and can be inlined.
class cPlayer final : public cPerson
{
public:
    static constexpr uint16_t kKind = 3;
    static constexpr uint32_t kRecordSize = 288;
    static constexpr uint32_t kCheckValue = 777;
    static constexpr size_t kInjuryOffset = 44;
    static constexpr size_t kSeasonStatsOffset = 76;
    static constexpr size_t kDisciplineOffset = 152;
    static constexpr size_t kCheckOffset = 236;
    static constexpr size_t kPersonOffset = 240;

    // The transfer-offer state in which a buying club's terms are agreed.
    static constexpr int32_t kOfferStateAgreed = 15;

    // Player flags.
    static constexpr uint32_t kFlagBackground = 0x100;
    static constexpr uint32_t kFlagKnown = 0x1000;
    static constexpr uint32_t kFlagSeen = 0x2000;
    static constexpr uint32_t kFlagRetiring = 1u << 26;
    static constexpr uint32_t kScoutEstimateShift = 15; // 7 bits

    // Career events.
    static constexpr int32_t kEventInjury = 37;
    static constexpr int32_t kEventGoalMilestone = 45;
    static constexpr int32_t kEventSendingOffMilestone = 46;

    cPlayer();
    ~cPlayer() override;

    void Reset() override;
    // A set reference also fixes the peak ability, ties the skills to it and sets today's development
    // factor.
    void SetRef(const RecordRef& ref) override;
    int32_t IsActive() const override { return GetRef().kind == kKind ? cPerson::IsActive() : 0; }
    // The person's teaching, then the small chance of a training accident.
    int32_t TeachSkill(cCharacter* learner, uint32_t skillType, uint32_t points) override;

    // The known-as text, when set, stands for every part of the name.
    const char* GetFirstName() const override;
    const char* GetSurname() const override;
    std::string FormatFullName() const override;
    std::string FormatShortName() const override;
    // 0 means eighteen years of 365 days before now.
    void SetBirthDate(uint32_t minutes) override;
    // The loan club while on loan, else the owning club.
    RecordRef GetClubRef() const override
    {
        return m_Fields.loanClub ? RecordRef(m_Fields.loanClub, kKindClub) : cPerson::GetClubRef();
    }
    // The club he has agreed to move to, or none: while one is set no other club bids for him.
    RecordRef GetAgreedMoveClub() const
    {
        return m_Fields.prevLoanClub ? RecordRef(m_Fields.prevLoanClub, kKindClub) : RecordRef();
    }
    bool HasAgreedMove() const { return m_Fields.prevLoanClub != 0; }
    void SetAgreedMoveClub(const RecordRef& club)
    {
        m_Fields.prevLoanClub = club.IsOfKind(kKindClub) ? club.index : 0;
    }
    // No club releases him first (squad status 1024).
    void SetClub(const RecordRef& club) override;
    // His club (the loan club while on loan) lets him go: line-up, set pieces, the human manager's lists,
    // the inbox and the physio forget him, and every transfer offer for him is closed.
    void LeaveClub() override;
    // A club reference first drops the season statistics the new club does not share with the old.
    void SetClubRef(const RecordRef& club) override;
    void LinkToClub(const RecordRef& club) override;
    // 1353 with the buying club while a transfer offer for him is in state 15, else 321 about him.
    void PostStaffMessage() override;
    // Puts the player into the squad of his current club (after a load or a database fill); a club that
    // does not exist releases him. The join gives him no new squad number.
    void JoinCurrentClub();
    // True when on loan to the club, or (not on loan) when it is his club.
    bool IsAtClub(const RecordRef& club) const;
    // Stores the end and the day the contract is next looked at.
    void SetContractEnd(uint32_t end);
    // Whole 30-day months left; 0 when past.
    int32_t GetContractMonthsLeft() const;
    uint32_t GetChecksum() const;
    // The same sum from his record as WriteRecord has just filled it (its bytes up to the injury record's end
    // are summed as they stand), so a save need not lay his fields out a second time.
    uint32_t GetChecksumOfRecord(const uint8_t* record) const;

    // The player's record minus its person part: offsets 0..239 of the record.
    void WriteFields(cRecordWriter& record) const;
    void ReadFields(cRecordReader& record);

    // Fills the 288-byte record (size at least 288) and writes it, then the character skills. The two
    // top bits of the check word keep what the buffer held. 0 or the stream's error.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size);
    // Restores the player from his 288-byte record. 18 for a short record or a check value other than
    // 777 (the record is applied all the same); the person record's result otherwise.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size);

    // --- Abilities and skills. Skills are stored at the level of the player's peak; the development
    // factor scales them, and the peak ability, down to what he can do today.
    static constexpr int32_t kSkillCount = 20;
    static constexpr int32_t kTrainingBonusTypes = 17;

    int32_t GetBaselineAbility() const { return static_cast<int32_t>(m_Fields.attributes & 0x7F); }
    int32_t GetPeakAbility() const { return static_cast<int32_t>((m_Fields.attributes >> 14) & 0x7F); }
    void SetBaselineAbility(int32_t value);
    // The stored (peak-level) skill 1..20; 0 for a number outside 1..20.
    int32_t GetStoredSkill(int32_t skill) const;
    // Stores the low 7 bits of value; a number outside 1..20 is ignored.
    void SetStoredSkill(int32_t skill, int32_t value);
    void SetDevelopmentFactor(int32_t factor);

    // Current ability, 1..99.
    int32_t CalcAbility() const
    {
        const float scale = static_cast<float>(GetDevelopmentFactor()) / 255.0f;
        const float v = scale * static_cast<float>(GetPeakAbility()) + 0.5f;
        const int32_t a = static_cast<int32_t>(v);
        return a < 1 ? 1 : (a > 99 ? 99 : a);
    }
    int32_t GetAbility() const { return CalcAbility(); }
    // Effective value of a stored value at the present development factor, 1..99.
    int32_t ScaleSkill(int32_t raw, int32_t bonus) const;
    // The stored value that gives an effective value at the present factor. A factor of 0 reaches no
    // value: a positive value then answers 99, as any value out of reach does. A value of 0 or less draws
    // a stored value from the baseline ability (player generator and the game sequence).
    int32_t StoredSkillFor(int32_t value) const;
    // A stored value whose effective value lies within 5 of the given one (1..99), drawn from the game's
    // sequence: a skill shaken up without drifting far from where it stood.
    int32_t JitterSkill(int32_t value) const;

    // The bonus level in a character-skill type 1..17 while the player's club (the loan club while on loan)
    // is a human manager's club and he has a character-skill list; else 0.
    int32_t GetTrainingBonus(int32_t type) const;
    // clang-format off
    int32_t GetTrainingBonus1() const { return GetTrainingBonus(1); }
    int32_t GetTrainingBonus2() const { return GetTrainingBonus(2); }
    int32_t GetTrainingBonus3() const { return GetTrainingBonus(3); }
    int32_t GetTrainingBonus4() const { return GetTrainingBonus(4); }
    int32_t GetTrainingBonus5() const { return GetTrainingBonus(5); }
    int32_t GetTrainingBonus6() const { return GetTrainingBonus(6); }
    int32_t GetTrainingBonus7() const { return GetTrainingBonus(7); }
    int32_t GetTrainingBonus8() const { return GetTrainingBonus(8); }
    int32_t GetTrainingBonus9() const { return GetTrainingBonus(9); }
    int32_t GetTrainingBonus10() const { return GetTrainingBonus(10); }
    int32_t GetTrainingBonus11() const { return GetTrainingBonus(11); }
    int32_t GetTrainingBonus12() const { return GetTrainingBonus(12); }
    int32_t GetTrainingBonus13() const { return GetTrainingBonus(13); }
    int32_t GetTrainingBonus14() const { return GetTrainingBonus(14); }
    int32_t GetTrainingBonus15() const { return GetTrainingBonus(15); }
    int32_t GetTrainingBonus16() const { return GetTrainingBonus(16); }
    int32_t GetTrainingBonus17() const { return GetTrainingBonus(17); }
    // clang-format on

    // The training-bonus type that belongs to a skill 1..20, 0 for none.
    static int32_t TrainingBonusTypeOfSkill(int32_t skill);
    // ScaleSkill of a stored skill with its training bonus; the getters below are the ones the match
    // engines read.
    int32_t GetEffectiveSkill(int32_t skill) const;
    // clang-format off
    int32_t GetEffectiveSkill1() const { return GetEffectiveSkill(1); }
    int32_t GetEffectiveSkill2() const { return GetEffectiveSkill(2); }
    int32_t GetEffectiveSkill4() const { return GetEffectiveSkill(4); }
    int32_t GetEffectiveSkill6() const { return GetEffectiveSkill(6); }
    int32_t GetEffectiveSkill8() const { return GetEffectiveSkill(8); }
    int32_t GetEffectiveSkill9() const { return GetEffectiveSkill(9); }
    int32_t GetEffectiveSkill10() const { return GetEffectiveSkill(10); }
    int32_t GetEffectiveSkill11() const { return GetEffectiveSkill(11); }
    int32_t GetEffectiveSkill12() const { return GetEffectiveSkill(12); }
    int32_t GetEffectiveSkill13() const { return GetEffectiveSkill(13); }
    int32_t GetEffectiveSkill14() const { return GetEffectiveSkill(14); }
    int32_t GetEffectiveSkill15() const { return GetEffectiveSkill(15); }
    int32_t GetEffectiveSkill18() const { return GetEffectiveSkill(18); }
    int32_t GetEffectiveSkill19() const { return GetEffectiveSkill(19); }
    int32_t GetEffectiveSkill20() const { return GetEffectiveSkill(20); }
    // clang-format on

    // Ties the stored skills and the condition to the peak ability (scaled by peak / baseline, 1..99).
    // Nothing happens when the two are equal or the baseline is 0 (no ratio to scale by).
    void RescaleSkills();
    // Stores a non-zero peak (7 bits); 0 draws one up to a tenth above the baseline, at most 100.
    void SetPeakAbility(int32_t value);
    // Recomputes skill 20 after a played fixture of his club (kind 14): 1 when it was, 0 for a fixture
    // that is missing or not played, or when he has no club.
    int32_t UpdateSkill20AfterMatch(const RecordRef& fixture);

    // --- The user's scouting knowledge of the player: points from 0 up to the scale, levels 0..5.
    static constexpr int32_t kDefaultKnowledgeDivisor = 1095;
    // The program-wide divisor of the scale: the developer's "Total Discovery Time" (g_TotalDiscoveryDays).
    static float GetKnowledgeDivisor();
    // The players who are not background players / the divisor.
    float GetKnowledgeScale() const;
    int32_t GetKnowledgeLevel() const;
    // Adds points towards the next level and no further; what the level did not need is handed back in
    // points. 1 when the player is (now) fully known, else 0.
    int32_t AddKnowledge(float* points);
    // A player of a human manager's club (the loan club while on loan) is fully known.
    void MarkKnownAtUserClub();

    // --- Worth: the wage level the player is worth, and its 18-bit cache.
    float ComputeWorth() const;
    int32_t GetWorth();
    // Clears the cache; the next GetWorth computes it again.
    void ClearWorth() { m_Fields.worthWord &= ~0x3FFFFu; }
    // The contract status (bits 18-19 of the worth word) ends when his contract leaves the contract list.
    void ClearContractStatus() { m_Fields.worthWord &= ~(3u << 18); }

    // --- Position and set-piece duties.
    // Position 9 becomes 2 and 10 becomes 4.
    void NormalisePosition();
    void SetPosition(PlayerPosition position)
    {
        m_Fields.positionWord = (m_Fields.positionWord & ~0xFFu) | position;
    }
    bool IsCaptain() const;
    bool TakesPenalties() const;
    bool TakesFreeKicks() const;
    bool HoldsDefenderRole() const;
    bool TakesCorners() const;
    // His club's league or one of its three other competitions.
    bool PlaysInCompetition(const RecordRef& competition) const;

    // --- Condition and match form.
    // Above 100 stores 100; 0 or less draws a condition of 60..95 from the player generator.
    void SetCondition(int32_t value);
    // 1..100 (an empty condition reads as 1).
    int32_t GetCondition() const;
    // The daily recovery of a computer club's player at his club of the day; an injured player does not
    // recover. Always 1.
    int32_t RecoverCondition(const cGameDay& today, cClub* club);
    bool IsInjured() const { return m_Injury.IsActive(); }
    // Gives him an injury: a record of type 0 is only copied; otherwise he loses condition (less with a
    // skilled physio) and his club reacts.
    void ApplyInjury(const cInjury& injury);
    // The developer's injury at once: a fresh injury of the type dated now, with a rolled duration, and the
    // condition left at 1.
    void InjureAtOnce(int32_t type, uint32_t now);
    // The end of an injury under the physio's care: -1 gives the injury's own recovery rate.
    void HealInjury(int32_t condition);
    // The daily countdown of an injury no human manager's physio looks after, with its outcome.
    void InjuryDayStep(const cGameDay& today, cClub* club);
    // Daily chances of an old injury coming back and of an illness out of nowhere, at his club of the day.
    // True when the chance came up (the rest of the step may then have called out: a club look-up, an
    // injury, a message); false when only the draw was made.
    bool CheckRelapse(cClub* club);
    bool CheckIllness(cClub* club);
    int32_t GetLastInjuryType() const { return static_cast<int32_t>(m_Fields.lastInjuryWord & 0xFF); }
    // The user's scout's estimate of his ability (0..127), as the scouting update last wrote it.
    int32_t GetScoutEstimate() const
    {
        return static_cast<int32_t>((m_Fields.flags >> kScoutEstimateShift) & 0x7F);
    }
    // Appearances in all competition classes but the other-matches class, this season.
    int32_t GetSeasonAppearances() const { return m_Fields.seasonStats.GetAllAppearances(); }
    void RecordResult(bool won);
    // Share of wins among the recorded results; 100 below ten results.
    int32_t GetRecentFormPercent() const;
    // The latest result ended a run of ten.
    bool HasBrokenRun() const;
    // Hundredths; 0 before any match.
    int32_t GetAverageRating() const;
    // His ratings x 10 in his club's played fixtures of a competition (0 where he did not play), as many
    // as values holds; fixtureCount gets the number of fixtures listed. Answers the values written.
    int32_t GetRecentMatchRatings(int32_t* values, int32_t capacity, int32_t& fixtureCount,
                                  const RecordRef& competition) const;
    // His step after a fixture in which he played: milestones, morale and form messages.
    void AfterMatch();
    void PostMoraleMessages();
    // 0..morale scale from four standing questions.
    int32_t GetMorale() const override;
    int32_t GetMoraleScale() const { return static_cast<int32_t>((m_Fields.attributes >> 21) & 0x7F); }
    // The second standing value that discloser 6 shows.
    int32_t GetStandingMean() const;

    // The player code's own generator state: starts at 54321 and is not saved.
    static constexpr uint32_t kPlayerRandomStart = 54321;
    static uint32_t GetPlayerRandomState();
    static void SetPlayerRandomState(uint32_t state);

    PlayerFields& Fields() { return m_Fields; }
    const PlayerFields& Fields() const { return m_Fields; }
    cInjury& Injury() { return m_Injury; }
    const cInjury& Injury() const { return m_Injury; }
    cDiscipline& Discipline() { return m_Discipline; }
    const cDiscipline& Discipline() const { return m_Discipline; }

    PlayerPosition GetPosition() const { return static_cast<PlayerPosition>(m_Fields.positionWord & 0xFF); }
    uint16_t GetSquadStatus() const { return m_Fields.squadStatus; }
    uint32_t GetPlayerFlags() const { return m_Fields.flags; }
    int32_t GetDevelopmentFactor() const { return static_cast<int32_t>(m_Fields.worthWord >> 24); }
    int32_t GetSeedByte() const { return static_cast<int32_t>((m_Fields.seedWord >> 19) & 0xFF); }
    cPlayerSeasonStats& SeasonStats() { return m_Fields.seasonStats; }
    const cPlayerSeasonStats& SeasonStats() const { return m_Fields.seasonStats; }
    int32_t GetHappiness() const { return static_cast<int32_t>((m_Fields.counters >> 24) & 0x7F); }
    uint32_t GetContractEnd() const { return m_Fields.contractEnd; }
    uint32_t GetReviewDate() const { return m_Fields.reviewDate; }

    // --- Contract answers and squad status (player_contract.cpp)
    // Squad status values and groups.
    static constexpr uint16_t kStatusSquad = 0x0001;
    static constexpr uint16_t kStatusRoles = 0x000E;
    static constexpr uint16_t kStatusTransferListed = 0x00F0;
    static constexpr uint16_t kStatusLoanListed = 0x0300;
    static constexpr uint16_t kStatusReleased = 0x0400;
    static constexpr uint16_t kStatusContractEnding = 0x0800;
    static constexpr uint16_t kStatusTemporary = 0x2000;
    static constexpr uint16_t kStatusOnLoan = 0x4000;
    // Flags bit 2: his ability is above his club's rating.
    static constexpr uint32_t kFlagAboveClub = 0x4;

    // Answers of ConsiderContractOffer.
    enum ContractAnswer : int32_t
    {
        // Renewals.
        kRenewalAccepted = 1,
        kRenewalNoTurnsLeft = 2,
        kRenewalWage = 3,
        kRenewalYears = 4,
        kRenewalFarBelow = 5,
        kRenewalGoalBonus = 6,
        kRenewalCleanSheetBonus = 7,
        kRenewalVeteranTerm = 8,
        kRenewalYoungPlayerTerm = 9,
        // Transfers and free transfers.
        kOfferCounter = 1,
        kOfferYears = 2,
        kOfferSigningFee = 3,
        kOfferCleanSheetBonus = 4,
        kOfferGoalBonus = 5,
        kOfferFarBelow = 8,
        kOfferAccepted = 9,
        kOfferNoTurnsLeft = 10,
        kOfferOtherClub = 11,
        kOfferUpset = 12,
    };

    // The status word changes only through here: checks, side effects and messages.
    void SetSquadStatus(uint32_t value);
    // Tuesdays: delta (current ability - ability gap - club rating byte, 8-bit) brings the gap up to date.
    void WeeklyReview(int32_t delta);
    // The occasional remark of an unsettled or listed player.
    void PostSquadRemarks();
    bool HasStatusBits2to8() const
    {
        return HasStatusBits2to8Value(m_Fields.squadStatus);
    }
    bool IsTransferListed() const
    {
        return IsTransferListedStatus(m_Fields.squadStatus);
    }
    bool IsLoanListed() const
    {
        return IsLoanListedStatus(m_Fields.squadStatus);
    }
    bool IsReleased() const
    {
        return IsReleasedStatus(m_Fields.squadStatus);
    }
    static bool HasStatusBits2to8Value(uint32_t status)
    {
        return (status & kStatusRoles) != 0;
    }
    static bool IsTransferListedStatus(uint32_t status)
    {
        return (status & kStatusTransferListed) != 0;
    }
    static bool IsLoanListedStatus(uint32_t status)
    {
        return (status & kStatusLoanListed) != 0;
    }
    static bool IsReleasedStatus(uint32_t status)
    {
        return (status & kStatusReleased) != 0;
    }
    // 1 without a club, else the released bit.
    int32_t IsFreeAgent() const;
    // Transfer-listed, loan-listed, free or with his contract running out: what the market shows of anyone,
    // known to the user or not.
    bool IsOnMarket() const
    {
        return IsTransferListed() || IsLoanListed() || IsFreeAgent() != 0 ||
               (m_Fields.squadStatus & kStatusContractEnding) != 0;
    }
    bool IsBackground() const
    {
        return (m_Fields.flags & kFlagBackground) != 0;
    }
    bool IsOnLoan() const
    {
        return m_Fields.loanClub != 0;
    }
    // The interface text id of the status, and its text.
    int32_t GetStatusTextId() const;
    const char* GetSquadStatusText() const;
    // The player's wish for a renewal, written into the offer: -1 without a contract to renew; 2 when he is
    // unsettled, listed or a free agent, else 1.
    int32_t BuildContractDemand(cContractOffer& offer);
    // The answer code (ContractAnswer) to personal terms; asking goes to the required-score query.
    int32_t ConsiderContractOffer(cContractOffer& offer, int32_t asking);
    // 1 accepts, 2 refuses, 3 no change.
    int32_t ConsiderPositionChange(int32_t position) const;
    // Inbox and popup actions. The bids answer the market's answer (1 when the offer was added); the
    // pre-contract bid is only for a player whose contract is ending (a free agent), else 0.
    int32_t MakeTransferBid();
    int32_t MakePreContractBid();
    int32_t MakeLoanRequest();
    // Asks every club for a bid, keeps the first few, and tells his board's inbox when none came.
    void InviteOffers();
    void ListForTransfer();
    void AnnounceListing();
    // His word on being listed: 321 about himself, or, with an offer of his agreed for the end of his
    // contract (state 15), 1353 about the buying club.
    void PostListingMessage() const;
    void PostValueMessage();
    void PostTalkMessage();
    void SetAboveClubFlag(uint32_t bit);
    void SyncClubState();
    // Half of the wages still due on his contract.
    int32_t GetContractPayOff() const;

    // --- Daily update and development (player_daily.cpp)
    // His day, as the players table hands it down.
    void DailyUpdate(const cGameDay& today);
    void SeasonEnd();
    void RenewContract(int32_t notify);
    void ContractReview();
    // A contract end 1..4 years ahead; answers the recomputed worth.
    int32_t SetRandomContractEnd();
    bool ShouldRetireEarly() const;
    // The same slot becomes a new young player.
    int32_t Regenerate() override;
    RecordRef BecomeManager();
    int32_t GetPeakStartAge() const;
    // The peak-end age.
    int32_t GetPeakAge() const;
    // The retirement age.
    int32_t GetCareerEndAge() const;
    // Sets the baseline age (not for background players) and answers the peak ability.
    int32_t EstimatePeakAbility();
    void UpdateDevelopmentFactor(uint32_t time);
    int32_t GetBaselineAge() const
    {
        return static_cast<int32_t>(m_Fields.baselineAge & 0x3F);
    }
    // Whole years at a time.
    int32_t GetAgeAt(uint32_t time) const;

    // --- Database record (player_database.cpp)
    static constexpr size_t kDatabaseRecordSize = 44;
    // The player id (his table index) of a "PLAYERS.BIN" record; 0 for none.
    static uint32_t DatabaseIdOf(cRecordReader& record);
    // Makes a freshly created player the one of a 44-byte "PLAYERS.BIN" record: identity, nationality, club,
    // number, position, condition, abilities and skills, reference, traits, contract and squad place. 1; 0
    // (nothing changed) for no record, a short one or player id 0.
    int32_t FillFromDatabase(const uint8_t* record, size_t size);
    int32_t FillFromDatabase(cRecordReader& record);

    // --- Generation (player_generation.cpp)
    // What a new background player is made for; passed by value.
    struct GenerationParams
    {
        RecordRef club;         // kind 15, or empty
        RecordRef country;      // kind 18 for a fixed nationality, or empty
        int32_t maxAge = 17;    // whole years; below 17 counts as 17
        int32_t abilityLow = 0; // a band is used only when both are set
        int32_t abilityHigh = 0;
        // The table whose players serve as templates; none gives a player of plain skills in the band.
        const cCollection<cPlayer>* templates = nullptr;
    };
    // Turns a freshly reset slot into a young player: birth date, nationality, names, and position and
    // skills copied, a little weaker, from a random player of suitable ability. Leaves him without a club.
    // 1.
    int32_t GenerateNew(GenerationParams params);

private:
    // Offsets 0-235 of the record (but the check value) for both directions; IO is the record's loader or
    // saver.
    template <class IO> void TransferFields(IO& io);
    // The injury is over: its type becomes the last injury type and the record is cleared.
    void EndInjury();
    // The club (by his club reference) gives one of the set-piece roles to him.
    bool HoldsSetPieceRole(std::initializer_list<int32_t> roles) const;

    PlayerFields m_Fields;
    cInjury m_Injury;
    cDiscipline m_Discipline;
};

// qsort-style comparisons of 4-byte player references: the higher market valuation / current ability
// first, or by the squad screens' position order (GetPositionSortOrder). A reference that is empty or not a
// player's sorts before every player.
int ComparePlayersByValue(const void* a, const void* b);
int ComparePlayersByAbility(const void* a, const void* b);
int ComparePlayersByPosition(const void* a, const void* b);

// Squad counts of a club: its players whose squad status has a bit of the mask; its players neither injured
// nor suspended in its league.
int32_t CountSquadWithStatus(const cClub& club, uint32_t mask);
int32_t CountAvailablePlayers(const cClub& club);

// The daily recovery's terms, bit for bit those of the float formulas: a computer club's gain from its
// rating byte (rating / 100 x 8) and the share of it a season's appearances take off (n / 35 x 0.25).
float ConditionGainOfRating(uint8_t rating);
float ConditionShareOfAppearances(int32_t appearances);
