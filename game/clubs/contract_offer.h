// The personal terms a club offers a player: wage, years, bonuses, signing-on fee and three special terms.
// Every transfer offer carries one and the contract talks use one too. This is its record with the money
// steps and the years table; how a player weighs a set of terms (its scores, the score he requires and the
// cheapest acceptable offer) comes with the transfer market and does nothing yet.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cContractOffer
{
public:
    // Flag byte.
    static constexpr uint8_t kFlagYoungPlayer = 0x01;
    static constexpr uint8_t kFlagStarPlayer = 0x02;
    static constexpr uint8_t kFlagVeteran = 0x04;
    static constexpr uint8_t kFlagFreeAgent = 0x08;
    static constexpr uint8_t kFlagRenewal = 0x40;
    static constexpr int32_t kMaxYears = 8;
    static constexpr int32_t kOldestAgeRow = 36;

    // Money step tables.
    enum MoneyTable : int32_t
    {
        kWageTable = 0,
        kFeeTable = 1,
    };

    RecordRef GetPlayer() const { return m_Player; }
    void SetPlayer(const RecordRef& player) { m_Player = player; }
    RecordRef GetClub() const { return m_Club; }
    void SetClub(const RecordRef& club) { m_Club = club; }
    RecordRef GetPlayerClub() const { return m_PlayerClub; }
    void SetPlayerClub(const RecordRef& club) { m_PlayerClub = club; }

    uint32_t GetWage() const { return m_Wage; }
    // Rounded to the wage table's step.
    void SetWage(uint32_t wage);
    // To the next wage step above.
    void RaiseWage();
    uint32_t GetGoalBonus() const { return m_GoalBonus; }
    void SetGoalBonus(uint32_t bonus) { m_GoalBonus = bonus; }
    uint32_t GetCleanSheetBonus() const { return m_CleanSheetBonus; }
    void SetCleanSheetBonus(uint32_t bonus) { m_CleanSheetBonus = bonus; }
    uint32_t GetSigningFee() const { return m_SigningFee; }
    void SetSigningFee(uint32_t fee) { m_SigningFee = fee; }
    int32_t GetYears() const { return m_Years; }
    void SetYears(int32_t years) { m_Years = static_cast<uint16_t>(years); }

    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags; }
    bool HasYoungPlayerTerm() const { return (m_Flags & kFlagYoungPlayer) != 0; }
    bool HasStarPlayerTerm() const { return (m_Flags & kFlagStarPlayer) != 0; }
    bool HasVeteranTerm() const { return (m_Flags & kFlagVeteran) != 0; }
    void SetYoungPlayerTerm(bool on) { SetFlag(kFlagYoungPlayer, on); }
    void SetStarPlayerTerm(bool on) { SetFlag(kFlagStarPlayer, on); }
    void SetVeteranTerm(bool on) { SetFlag(kFlagVeteran, on); }
    bool IsRenewal() const { return (m_Flags & kFlagRenewal) != 0; }

    // Negotiation turns left, one used by each answer.
    int32_t GetTurnsLeft() const { return m_TurnsLeft; }
    void SetTurnsLeft(int32_t turns) { m_TurnsLeft = static_cast<uint8_t>(turns); }

    int16_t GetScore() const { return m_Score; }
    int16_t GetRequiredScore() const { return m_RequiredScore; }

    // The scoring of the market. Until it exists every set of terms scores 0 (each term too), a player
    // requires 100 and the cheapest acceptable offer leaves the terms as they are.
    int32_t Score(const cContractOffer* other);
    int32_t GetRequiredScore(int32_t withAbilityStep);
    int32_t GetWageScore() const { return 0; }
    int32_t GetYearsScore() const { return 0; }
    int32_t GetGoalBonusScore() const { return 0; }
    int32_t GetCleanSheetBonusScore() const { return 0; }
    void MakeDefaultOffer(int32_t /*ignored*/) {}

    // The years table: how a player of an age (16..36, older counts as 36) likes a length of 1..8 years
    // (0 counts as 1); 10 marks the length he prefers. 0 for ages below 16.
    static int32_t GetYearsTableScore(int32_t age, int32_t years);
    // The first length 1..7 whose entry is 10, else 1.
    static int32_t GetDefaultYears(int32_t age);

private:
    void SetFlag(uint8_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }

    RecordRef m_Player;
    RecordRef m_Club;
    RecordRef m_PlayerClub;
    uint32_t m_Wage = 0;
    uint32_t m_GoalBonus = 0;
    uint32_t m_CleanSheetBonus = 0;
    uint32_t m_SigningFee = 0;
    uint16_t m_Years = 0;
    int16_t m_Score = 0;
    int16_t m_RequiredScore = 0;
    uint8_t m_Flags = 0;
    uint8_t m_TurnsLeft = 0;
};

// The amount rounded to the nearest step of its band; 0 counts as the table's lowest step.
uint32_t RoundMoney(uint32_t amount, int32_t table);
// One step more than RoundMoney gives.
uint32_t StepUpMoney(uint32_t amount, int32_t table);
