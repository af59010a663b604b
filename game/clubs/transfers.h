#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/clubs/slots_by_player.h"
#include "game/clubs/transfer_offer.h"
#include "game/world/record_ref.h"

class cClub;
class cLentOutCounts;
class cPlayer;
class cContractOffer;
class cSaveStream;

// The record of one completed move: the player, the buying and the selling club, when, the fee and the
// player's squad status at the time. The market keeps 2,500 of them; the human manager keeps his club's
// biggest purchase and sale in this form.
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
    // Now, with the player's squad status as the detail.
    void Set(const RecordRef& movedPlayer, const RecordRef& buyingClub, const RecordRef& sellingClub,
             int32_t transferFee);
    bool InUse() const { return player.IsSet(); }
    // The 24-byte save form at record[0..23], with its check byte.
    void WriteSaveRecord(uint8_t* record) const;
    // Reads the 24-byte form; the check byte is not enforced.
    void ReadSaveRecord(const uint8_t* record);
    uint32_t GetChecksum() const;
};

// The transfer market: every open offer in 256 slots and the history of completed transfers. It keys the
// offers, runs each offer's negotiation once a day and answers the queries of the machine, the clubs, the
// people and the inbox.
class cTransferList
{
public:
    static constexpr int32_t kSlotCount = 256;
    static constexpr int32_t kCompletedCount = 2500;
    static constexpr uint32_t kTermsSeed = 1234567;
    static constexpr uint16_t kLastOfferId = 0xFFFE;

    cTransferList();

    // The game core's reset: every offer slot empty, the terms generator reseeded, the keys from 0 again,
    // peak and flag 0; the history stays until Init or a load replaces it.
    void Reset();
    // A new game: as Reset, and every completed-transfer record emptied. 0.
    int32_t Init();
    // Game step stage 5: each offer's step in slot order, withdrawing those that answer 2. 0.
    int32_t DailyUpdate(const int32_t* arg);
    // "TRANSFERS" and "COMP_TRANS".
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);
    int32_t SaveCompletedChunk(cSaveStream& stream);
    int32_t LoadCompletedChunk(cSaveStream& stream);

    // --- Offers
    cTransferOffer* First() const;
    cTransferOffer* Next(const cTransferOffer* offer) const;
    int32_t Count() const;
    uint32_t GetPeakCount() const { return m_PeakCount; }
    cTransferOffer* GetSlot(int32_t slot)
    {
        m_ByPlayer.MarkStale();
        return &m_Offers[static_cast<size_t>(slot)];
    }
    // The offer whose own key is the key; the word form is the inbox's offer argument.
    cTransferOffer* FindByKey(const RecordRef& key) const;
    cTransferOffer* FindByKey(int32_t keyWord) const
    {
        return FindByKey(RecordRef::FromWord(static_cast<uint32_t>(keyWord)));
    }
    cTransferOffer* FindByPlayer(const RecordRef& player) const;
    cTransferOffer* FindByClub(const RecordRef& club) const;
    cTransferOffer* FindByPlayerAndClub(const RecordRef& player, const RecordRef& club) const;
    // False when the player certainly has no offer; the cheap question before any of the finds by player.
    bool MayHaveOfferFor(const RecordRef& player) const { return m_ByPlayer.MayHold(player); }
    // The next offer for the player after the given one (from the start without one).
    cTransferOffer* FindNextForPlayer(const RecordRef& player, const cTransferOffer* after) const;
    // The first offer for the player in states 12..16.
    cTransferOffer* FindAgreedOfferForPlayer(const RecordRef& player) const;
    // Whether another offer for the offer's player stands above state 5.
    bool HasRivalInProgress(const cTransferOffer& offer) const;
    // The first rival above state 5 that beats the offer on personal terms (by more than 5 points) or, within
    // 5 points, by its club's rating; the offer itself when none does.
    cTransferOffer* FindBetterOffer(cTransferOffer& offer);
    // The first offer for the player made by a human manager's club.
    cTransferOffer* FindUserRivalOffer(const RecordRef& player) const;
    // The player's first offer is completing (state 16): his move is agreed, so the player menu and the
    // contract talk leave him alone.
    bool IsMoveCompleting(const RecordRef& player) const;
    int32_t CountCompletedTransfers() const;
    // Offers for the player other than the given one, counted no further than `enough`: a listed player can
    // hold bids from most of the table, and the offers' own step only asks whether he has a handful.
    int32_t CountOtherOffersForPlayer(const RecordRef& player, const cTransferOffer* except,
                                      int32_t enough = INT32_MAX) const;

    // Copies the offer in and keys it; a full table lets only the current human manager's club displace a
    // computer offer. 1 stored, 0 refused.
    int32_t AddOffer(const cTransferOffer& offer);
    // The human manager's club's offer with his shortlist: 1 add and shortlist, 2 shortlist only, 3 add as a
    // pre-contract (status 0x0800 only) and shortlist, 4 shortlist (0 when full), 5 off the shortlist.
    int32_t SubmitOffer(const cTransferOffer& offer, int32_t mode);
    void CloseOffersForPlayer(const RecordRef& player);
    // Closes the offers in states 1, 3, 4 before the first in another state (answering 1), passing over 5.
    int32_t SettleRivalsForPlayer(const RecordRef& player);
    void CloseRivalOffers(const cTransferOffer& offer);
    void CloseOffersByClub(const RecordRef& club);
    void CloseOffersOfPlayerExcept(const RecordRef& player, const cTransferOffer* except);
    // The offer, when it is one of the table's: state 3, deadline now.
    void CloseOffer(const cContractOffer& offer);
    void SetRecentListFlag() { m_RecentListFlag = 1; }

    // --- Completed transfers
    const cCompletedTransfer& GetCompleted(int32_t i) const { return m_Completed[static_cast<size_t>(i)]; }
    // Takes the first empty record or one older than a year; nothing when all are in use and younger.
    // The record, or null.
    cCompletedTransfer* AddCompletedTransfer(const RecordRef& player, const RecordRef& buyer,
                                             const RecordRef& seller, int32_t fee);
    // The clubs' yearly tallies from the last year's completed transfers.
    void AddTransferTallies() const;

    // The market's own generator, which draws the personal-terms flags of a default offer: seeded with the
    // player's index (1 for 0), then one draw per chance, which succeeds when ((state >> 12) + 1) / 2^19 x 100
    // is below the percent.
    void SeedNegotiationRandom(uint16_t playerIndex) { m_TermsGenerator = playerIndex != 0 ? playerIndex : 1u; }
    bool NegotiationChance(float percent);
    uint32_t& TermsGenerator() { return m_TermsGenerator; }
    uint16_t GetNextOfferId() const { return m_NextId; }
    void SetNextOfferId(uint16_t id) { m_NextId = id; }

    // --- The people's, the clubs' and the staff's questions
    // The player's market value (his asking price when set).
    int32_t ValuePlayer(const cPlayer& player) const;
    // The club's offer for the player in a state other than 3.
    bool HasLiveOffer(const RecordRef& club, const RecordRef& player) const;
    // The club's transfer window (1 closed, 3 open, 4..6 closing).
    int32_t GetWindowStatus(const cClub& club, int32_t fullLastDay) const;
    // A player who left a squad: his offers close, except one that is completing his move.
    void DropPlayer(const RecordRef& player);
    // The buying club of the first offer for the player in the state (none).
    RecordRef FindOfferingClub(const RecordRef& player, uint32_t state) const;
    // The state of the first offer for him, -1 without one.
    int32_t GetFirstOfferState(const RecordRef& player) const;
    // Whether an offer of another club for the offer's player stands above state 5.
    bool HasOtherOfferAboveState5(const cContractOffer& offer) const;
    void CloseOffersOfPlayer(const RecordRef& player) { CloseOffersOfPlayerExcept(player, nullptr); }
    // The fee and payment split of the offer, when it is one of the table's.
    void SetOfferTransferTerms(const cContractOffer& offer, uint32_t fee, int32_t upFrontPercent,
                               int32_t instalments);
    // A player left the game's clubs: a completed transfer from his club to none.
    void RecordDeparture(const RecordRef& player, const RecordRef& fromClub);
    // The human manager's club's offer for the player (SubmitOffer's modes).
    int32_t SubmitUserOffer(const RecordRef& player, const RecordRef& club, int32_t mode);
    // A listed player: every computer club that wants him bids with its asking terms.
    void AskClubsToBid(const RecordRef& player);
    // The same, as listing bids (flag 0x20) of which the first six stand; answers how many there were.
    int32_t InviteListingBids(const RecordRef& player);
    // A club's bid for a listed player; timed bids are listing bids with a 4-minute deadline. The loans each
    // club has lent out are counted once for all the clubs asked: a bid starts or ends no loan.
    void ListPlayerForTransfer(cClub& club, const RecordRef& player, bool timed, cLentOutCounts& lentOut);

private:
    cTransferOffer* FindIf(const cTransferOffer* after, auto test) const;
    // FindIf over the player's offers only.
    cTransferOffer* FindForPlayer(const RecordRef& player, const cTransferOffer* after, auto test) const;
    cTransferOffer* ChooseDisplaced();
    bool KeyInUse(uint16_t id) const;
    uint16_t IssueKey();

    uint32_t m_TermsGenerator = kTermsSeed;
    uint16_t m_NextId = 0;
    uint32_t m_PeakCount = 0;
    uint8_t m_RecentListFlag = 0;
    std::vector<cTransferOffer> m_Offers;
    cSlotsByPlayer<cTransferOffer> m_ByPlayer;
    std::vector<cCompletedTransfer> m_Completed;
};
