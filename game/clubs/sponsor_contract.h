#pragma once

#include <cstdint>

#include "game/clubs/contracts.h"

class cClub;

// The human manager's club's sponsor deal (kind 2): a total amount paid in yearly instalments over two to
// four years, renewed with new terms whenever it runs out. Its own reference and its club party are the
// sponsor {club index, 28}; its person party is the club. Its last-payment field keeps the next due time.
class cSponsorContract : public cContract
{
public:
    static constexpr uint16_t kRecordSize = 56;
    static constexpr int32_t kFirstInstalmentCategory = 29;
    static constexpr int32_t kInstalmentCategory = 30;
    static constexpr int32_t kMsgRenewed = 738;

    int32_t DailyUpdate(const cGameClock& clock) override;
    void OnPeriod(const cGameClock& clock) override;
    void Reset() override;
    int32_t GetKind() const override { return kSponsor; }
    uint32_t GetChecksum() const override;
    uint16_t GetRecordSize() const override { return kRecordSize; }
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<cSponsorContract>(*this); }
    void Write(cRecordWriter& out) const override;
    void Read(cRecordReader& in) override;

    // A new deal of the club: it runs out one to four days from now, terms still to come.
    void Start(const RecordRef& clubRef, uint32_t now);
    // New terms from today to the end of a season two to four years on; message 738 to the board.
    void Renew(const cGameClock& clock);

    uint32_t GetDueTime() const { return lastPayment; }
    RecordRef GetClubRef() const { return person; }
    RecordRef GetSponsorParty() const { return club; }

    int32_t sponsorNumber = 0;
    int32_t amount = 0;
    uint8_t years = 0;
    uint8_t firstPayment = 1;
};

struct SponsorTerms
{
    int32_t sponsorNumber = 0;
    int32_t years = 0;
    int32_t amount = 0; // for all the years
};

// Terms by the club's league level and rating, drawn from the game's generator.
SponsorTerms GetSponsorTerms(const cClub& club);
// The yearly amount for the club's rating.
int32_t GetSponsorAmount(const cClub& club);
// 30th of the month of the club's league season end, years on (one less before this season's end).
uint32_t GetSponsorEndDate(const cClub& club, int32_t years, uint32_t now);
// Makes the club's deal and keeps it in the contract list: in January to June it runs to 5 July, from
// September to 3 July next year, with first terms drawn (shown, not paid); in July and August the few days'
// placeholder stays. The kept contract, or null.
cSponsorContract* CreateSponsorContract(const RecordRef& club);
