#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cPlayer;
class cContractOffer;
class cSaveStream;
class cTransferOffer;

// The record of one completed move: the player, the buying and the selling club, when, the fee and a player
// detail. The human manager keeps his club's biggest purchase and sale in this form; the market's own list
// of them comes with the transfer market.
struct cCompletedTransfer
{
    static constexpr size_t kSaveRecordSize = 24;
    static constexpr uint8_t kCheckByte = 211;

    RecordRef player;
    RecordRef buyer;
    RecordRef seller;
    uint32_t time = 0;
    int32_t fee = 0;
    uint16_t detail = 1;

    // No move: no references, time and fee 0, detail 1.
    void Clear() { *this = cCompletedTransfer(); }
    // The 24-byte save form at record[0..23], with its check byte.
    void WriteSaveRecord(uint8_t* record) const;
    // Reads the 24-byte form; the check byte is not enforced.
    void ReadSaveRecord(const uint8_t* record);
    uint32_t GetChecksum() const;
};

// Not built yet: the transfer market. No offer is made or negotiated, its daily stage does nothing and both
// its chunks save nothing.
class cTransferList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
    // The completed transfers ("COMP_TRANS").
    int32_t SaveCompletedChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadCompletedChunk(cSaveStream& /*stream*/) { return 0; }

    // The offer with the key; the offer of the club for the player. There is none.
    cTransferOffer* FindByKey(int32_t /*key*/) const { return nullptr; }
    cTransferOffer* FindByPlayerAndClub(const RecordRef& /*player*/, const RecordRef& /*club*/) const
    {
        return nullptr;
    }

    // --- Staff and the human manager
    // The player's market value in display money: the market values nobody yet.
    int32_t ValuePlayer(const cPlayer& /*player*/) const { return 0; }
    // The club's offer for the player in a state other than 3: there is none.
    bool HasLiveOffer(const RecordRef& /*club*/, const RecordRef& /*player*/) const { return false; }
    // The club's transfer window (flag 0 or 1 as the window's callers ask it): 1 closed, 3 open, 4..6
    // closing. No league has a window yet: every window is open.
    int32_t GetWindowStatus(const cClub& /*club*/, int32_t /*flag*/) const { return 3; }
    // --- Clubs
    // A player who left a squad leaves the transfer list. No one is listed.
    void DropPlayer(const RecordRef& /*player*/) {}
    // People: the buying club of an offer for the player in that state (none); the state of the first offer
    // for him (-1, none); whether another offer for the offer's player stands above state 5.
    RecordRef FindOfferingClub(const RecordRef& /*player*/, int32_t /*state*/) const { return {}; }
    int32_t GetFirstOfferState(const RecordRef& /*player*/) const { return -1; }
    bool HasOtherOfferAboveState5(const cContractOffer& /*offer*/) const { return false; }
    // Closes every offer for the player; closes one offer (state 3, timer 0); sets an offer's transfer terms.
    void CloseOffersOfPlayer(const RecordRef& /*player*/) {}
    void CloseOffer(cContractOffer& /*offer*/) {}
    void SetOfferTransferTerms(cContractOffer& /*offer*/, uint32_t /*fee*/, int32_t /*upFrontPercent*/,
                               int32_t /*instalments*/)
    {
    }
    void RecordDeparture(const RecordRef& /*player*/, const RecordRef& /*fromClub*/) {}
    // The human manager's offer for the player (1 add, 3 add as a free transfer); the market's answer.
    int32_t SubmitUserOffer(const RecordRef& /*player*/, const RecordRef& /*club*/, int32_t /*action*/)
    {
        return 0;
    }
    // A listed player: every club is asked whether it bids; the offers flagged 0x20 beyond the first six are
    // reset, answering how many such offers there were.
    void AskClubsToBid(const RecordRef& /*player*/) {}
    int32_t InviteListingBids(const RecordRef& /*player*/) { return 0; }
};
