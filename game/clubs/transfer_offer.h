// One club's attempt to buy one player: the personal terms offered to him (the contract offer it is), the
// transfer terms offered to his club (fee, payment split, clauses, sell-on) and the negotiation machine that
// the transfer list runs once a day.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/clubs/contract_offer.h"
#include "game/world/record_ref.h"

class cClub;
class cPlayer;
class cRecordReader;
class cRecordWriter;

// The developer switches "Background Transfers" (every offer is withdrawn) and "User Transfer Offers" (every
// offer in which a human-managed club buys or sells is withdrawn); both off by default.
extern bool g_BackgroundTransfers;
extern bool g_UserTransferOffers;

class cTransferOffer : public cContractOffer
{
public:
    static constexpr size_t kSaveRecordSize = 80;
    static constexpr uint32_t kCheckValue = 987;
    static constexpr int32_t kRequiredTermsScore = 100;

    // Flag byte of the transfer part.
    static constexpr uint8_t kFlagPreContract = 0x01;
    static constexpr uint8_t kFlagAnsweredCounter = 0x02;
    static constexpr uint8_t kFlagHumanBuyer = 0x10;
    static constexpr uint8_t kFlagListingBid = 0x20;
    static constexpr uint8_t kFlagAskingPrice = 0x40;
    // Bit 7 of the personal-terms flags: the player has agreed to the move.
    static constexpr uint8_t kFlagPlayerAgreed = 0x80;

    // Negotiation states.
    enum eState : uint32_t
    {
        kNew = 1,
        kWaitingForUser = 2,
        kClosed = 3,
        kUserSellerAsked = 4,
        kUserSellerChoice = 5,
        kSentToSeller = 6,
        kCounterProposal = 7,
        kPlayerAsked = 8,
        kMedical = 12,
        kAgreed = 13,
        kPreContractAgreed = 15,
        kCompletion = 16,
    };
    // Results of Process.
    enum eResult : int32_t
    {
        kGoOn = 1,
        kWithdraw = 2,
        kPreContractWaiting = 5,
        kWaiting = 6,
    };

    // Draws the counter-proposals left from the game's generator.
    cTransferOffer();
    cTransferOffer(const RecordRef& player, const RecordRef& club);
    // An empty slot of the list: no draw, nothing set.
    static cTransferOffer Empty();

    void ResetTransferTerms();

    RecordRef GetKey() const { return m_Key; }
    void SetKey(const RecordRef& key) { m_Key = key; }
    // The key as the inbox's offer argument carries it.
    int32_t GetKeyWord() const { return static_cast<int32_t>(m_Key.ToWord()); }
    bool InUse() const { return GetPlayer().kind != 0; }

    uint32_t GetState() const { return m_State; }
    // 0 the current state, 1 the previous one.
    uint32_t GetStateAt(int32_t which) const { return which == 0 ? m_State : m_PrevState; }
    void SetState(uint32_t state);
    void SetTimer(uint32_t minutes);
    uint32_t GetDeadline() const { return m_Deadline; }
    void SetDeadline(uint32_t minute) { m_Deadline = minute; }

    uint8_t GetTransferFlags() const { return m_TransferFlags; }
    void SetTransferFlags(uint8_t flags) { m_TransferFlags = flags; }
    bool IsPreContract() const { return (m_TransferFlags & kFlagPreContract) != 0; }
    int32_t GetCounterProposalsLeft() const { return m_CountersLeft; }
    void SetCounterProposalsLeft(int32_t left) { m_CountersLeft = static_cast<uint8_t>(left); }
    int32_t GetPreviousCounterScore() const { return static_cast<int16_t>(m_PrevCounterScore); }
    int32_t GetTermsScore() const { return static_cast<int16_t>(m_TermsScore); }

    // Clears the player (the slot becomes free), deletes the offer's messages and sets the deadline to now.
    void Withdraw();
    // One step of the negotiation; force runs it whatever the day and the deadline. eResult.
    int32_t Process(int32_t force);
    // The later opening of the two clubs' closed windows; 0 when both are open or the player had no club.
    uint32_t GetWindowWait() const;

    // --- Transfer terms (transfer_terms.cpp)
    uint32_t GetFee() const { return m_Fee; }
    // Rounded to a step of the fee table.
    void SetFee(uint32_t fee);
    void RaiseFee();
    void SetPaymentSplit(int32_t upFront, int32_t instalments);
    int32_t GetUpfrontPercent() const { return m_UpFront; }
    int32_t GetInstalments() const { return m_Instalments; }
    int32_t GetInstalmentPercent() const { return 100 - m_UpFront - m_AppearancePercent - m_GoalPercent; }
    int32_t GetAppearanceCount() const { return m_AppearanceCount; }
    void SetAppearanceCount(int32_t count) { m_AppearanceCount = static_cast<uint8_t>(count); }
    int32_t GetAppearancePercent() const { return m_AppearancePercent; }
    void SetAppearancePercent(int32_t percent) { m_AppearancePercent = static_cast<uint8_t>(percent); }
    int32_t GetGoalCount() const { return m_GoalCount; }
    void SetGoalCount(int32_t count) { m_GoalCount = static_cast<uint8_t>(count); }
    int32_t GetGoalPercent() const { return m_GoalPercent; }
    void SetGoalPercent(int32_t percent) { m_GoalPercent = static_cast<uint8_t>(percent); }
    int32_t GetSellOnPercent() const { return m_SellOn; }
    void SetSellOnPercent(int32_t percent) { m_SellOn = static_cast<uint8_t>(percent); }

    // The editor's steps; each keeps the ranges and up-front + clauses at most 100.
    void ReduceUpfront();
    void RaiseUpfront();
    void AddInstalment();
    void RemoveInstalment();
    void RaiseAppearanceCount();
    void LowerAppearanceCount();
    void RaiseAppearancePercent();
    void LowerAppearancePercent();
    // The goal steps answer 0 for goalkeepers and defenders (nothing changes), else 1.
    int32_t RaiseGoalCount();
    int32_t LowerGoalCount();
    int32_t RaiseGoalPercent();
    int32_t LowerGoalPercent();
    void RaiseSellOn();
    void LowerSellOn();

    // The selling club's judgement of the terms; 100 marks an acceptable offer. ComputeTermsScore stores it.
    int32_t ComputeTermsScore();
    int32_t GetPriceScore() const;
    int32_t GetPaymentScore() const;
    int32_t GetUpfrontScore() const;
    int32_t GetInstalmentScore() const;
    int32_t GetAppearanceClauseScore() const;
    int32_t GetGoalClauseScore() const;
    int32_t GetSellOnScore() const;
    static int32_t GetRequiredTermsScore() { return kRequiredTermsScore; }

    // The terms a club opens with; randomise varies the payment terms and raises the fee a little.
    void SetAskingTerms(int32_t ignored, int32_t randomise);
    // A selling computer club's counter terms.
    void SetCounterTerms();
    // Up-front, instalment, appearance and goal amounts.
    void GetPaymentPlan(uint32_t (&amounts)[4]) const;
    bool CanBuyerAfford() const;

    // The 80-byte "TRANSFERS" record; reading leaves bit 7 of the transfer flags as it was.
    void WriteSaveRecord(uint8_t* record) const;
    void ReadSaveRecord(const uint8_t* record);

private:
    template <class IO> void Transfer(IO& io);

    struct EmptyTag
    {
    };
    explicit cTransferOffer(EmptyTag) : cContractOffer(NoStyleTag{}) {}

    int32_t GoalStepsRefused() const;
    int32_t NonUpfrontPart() const { return 100 - m_UpFront; }
    int32_t ClausePercents() const { return m_AppearancePercent + m_GoalPercent; }

    // The states' work; each answers Process's result.
    int32_t RunState(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t RunOn(uint32_t state);
    int32_t StateNew(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StateClosed(cPlayer& player, cClub* seller);
    int32_t StateUserSellerAsked(cPlayer& player);
    int32_t StateUserSellerChoice(cPlayer& player, cClub* seller);
    int32_t StateSentToSeller(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StateCounterProposal(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StatePlayerAsked(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StateMedical(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StateAgreed(cPlayer& player, cClub* buyer, cClub* seller);
    int32_t StatePreContractAgreed(cPlayer& player, cClub* buyer);

    RecordRef m_Key{0, kKindTransferOffer};
    uint16_t m_TermsScore = 0;
    uint16_t m_PrevCounterScore = 0;
    uint32_t m_State = 0;
    uint32_t m_PrevState = 0;
    uint32_t m_Deadline = 0;
    uint32_t m_Fee = 0;
    uint8_t m_AppearanceCount = 0;
    uint8_t m_AppearancePercent = 0;
    uint8_t m_GoalCount = 0;
    uint8_t m_GoalPercent = 0;
    uint8_t m_SellOn = 0;
    uint8_t m_UpFront = 0;
    uint8_t m_Instalments = 0;
    uint8_t m_CountersLeft = 0;
    uint8_t m_TransferFlags = 0;
};
