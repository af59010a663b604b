// The personal terms a club offers a player: wage, years, bonuses, signing-on fee and three special terms.
// Every transfer offer carries one and the contract talks use one too: the record, the money steps, the
// years table, how a player weighs a set of terms, the score he requires and the cheapest acceptable offer.
#pragma once

#include <cstddef>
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
    static constexpr uint8_t kStyleShift = 4;
    static constexpr uint8_t kStyleMask = 0x30;
    // The signing-on fee counts in full (scores 5 whatever its size); a renewal's terms carry it.
    static constexpr uint8_t kFlagRenewal = 0x40;
    static constexpr uint8_t kFlagSigningFeeInFull = kFlagRenewal;
    // The player has agreed to the move (transfer offers).
    static constexpr uint8_t kFlagPlayerAgreed = 0x80;
    static constexpr int32_t kMaxYears = 8;
    static constexpr int32_t kOldestAgeRow = 36;

    // Money step tables.
    enum MoneyTable : int32_t
    {
        kWageTable = 0,
        kFeeTable = 1,
    };

    // No references, amounts or score; the offer style is one draw of the game's generator.
    cContractOffer();

    RecordRef GetPlayer() const { return m_Player; }
    // A set player also records his own club as the player's club.
    void SetPlayer(const RecordRef& player);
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

    int32_t GetStyle() const { return (m_Flags & kStyleMask) >> kStyleShift; }

    // How the player weighs the terms, each score held to a signed 16-bit value. The wage and the years are
    // weighed against his worth and the years table, or against the other offer's wage and years when one
    // is given.
    int32_t GetWageScore(const cContractOffer* other = nullptr) const;
    int32_t GetYearsScore(const cContractOffer* other = nullptr) const;
    int32_t GetGoalBonusScore() const;
    int32_t GetCleanSheetBonusScore() const;
    int32_t GetSigningFeeScore() const;
    // The sum of the scores and the terms' points; stored.
    int32_t Score(const cContractOffer* other);
    // His club's rating above the offering club's (0 for a player his club wants to move on, or without a
    // club).
    int32_t GetReputationGap() const;
    // 100 without a player; 150 for a free agent; else 100 + the reputation gap (at most 100 for a listed
    // player); the ability step adds ten per point of his ability above the offering club's rating. Stored.
    int32_t GetRequiredScore(int32_t withAbilityStep);
    // The computer club's cheapest acceptable terms for the player; nothing without a player.
    void MakeDefaultOffer(int32_t ignored);

    // The 40-byte form inside every save record that embeds the terms (IO: cRecordLoad or cRecordSave). The
    // negotiation turns ride in the reserved half-word at 34.
    template <class IO> void Transfer(IO& io);

    // The years table: how a player of an age (16..36, older counts as 36) likes a length of 1..8 years
    // (0 counts as 1); 10 marks the length he prefers. 0 for ages below 16.
    static int32_t GetYearsTableScore(int32_t age, int32_t years);
    // The first length 1..7 whose entry is 10, else 1.
    static int32_t GetDefaultYears(int32_t age);

    static constexpr size_t kSaveSize = 40;

protected:
    // An empty slot of a table: no style drawn, so that filling a table leaves the game's sequence alone.
    struct NoStyleTag
    {
    };
    explicit cContractOffer(NoStyleTag) {}

private:
    // The signing fee that earns one point: a fiftieth of the player's value, at least 250.
    uint32_t GetSigningFeeUnit() const;
    void SetFlag(uint8_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    // The worth his wage and bonuses are weighed against; 0 without a player.
    float GetWorth() const;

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

template <class IO> void cContractOffer::Transfer(IO& io)
{
    io.Ref(0, m_Player);
    io.Ref(4, m_Club);
    io.Ref(8, m_PlayerClub);
    io.U32(12, m_Wage);
    io.U32(16, m_GoalBonus);
    io.U32(20, m_CleanSheetBonus);
    io.U32(24, m_SigningFee);
    io.U16(28, m_Years);
    uint16_t score = static_cast<uint16_t>(m_Score);
    uint16_t required = static_cast<uint16_t>(m_RequiredScore);
    io.U16(30, score);
    io.U16(32, required);
    m_Score = static_cast<int16_t>(score);
    m_RequiredScore = static_cast<int16_t>(required);
    uint16_t turns = m_TurnsLeft;
    io.U16(34, turns);
    m_TurnsLeft = static_cast<uint8_t>(turns);
    io.U8(36, m_Flags);
    io.Zero(37, 3);
}
