/*
 * Runs a club's sponsor deal from its creation through its renewals. CreateSponsorContract starts
 * a deal that pays nothing yet; DailyUpdate tells when a payment is due, OnPeriod books it, and
 * from the expiry on DailyUpdate renews the deal of a human-managed club. Renew draws fresh terms
 * and sets the new end date. The first instalment hangs on firstPayment, the later ones on
 * lastPayment, which holds the time the next one falls due.
 */
#include "game/clubs/sponsor_contract.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
constexpr uint32_t kMinutesPerDay = 1440;

struct AmountBand
{
    int32_t above; // the band holds ratings above this
    uint32_t spread;
    int32_t base;
};
// (r % spread + base) x 100,000 by the drawn rating; 31 and below pay tens of thousands.
constexpr AmountBand kAmountBands[] = {
    {96, 51, 50}, {91, 61, 40}, {86, 51, 30}, {81, 41, 20}, {76, 21, 10}, {71, 11, 10}, {66, 11, 5},
    {61, 6, 5},   {56, 9, 2},   {51, 4, 2},   {46, 5, 1},   {41, 4, 1},   {36, 3, 1},   {31, 2, 1},
};

uint32_t MinutesOf(int year, int month, int day)
{
    return cDateTime(year, month, day).GetMinutes();
}
} // namespace

void cSponsorContract::Reset()
{
    cContract::Reset();
    sponsorNumber = 0;
    amount = 0;
    years = 0;
    firstPayment = 1;
}

// person takes the club, while club takes the deal's own reference, which shares the club's index.
// years stays 0 from Reset, so nothing is paid until terms are filled in.
void cSponsorContract::Start(const RecordRef& clubRef, uint32_t now)
{
    Reset();
    ownRef = RecordRef(clubRef.index, kKindSponsor);
    club = ownRef;
    person = clubRef;
    start = now;
    // One to four days ahead.
    expiry = lastPayment = now + (NextRandom() % 4 + 1) * kMinutesPerDay;
}

int32_t cSponsorContract::DailyUpdate(const cGameClock& clock)
{
    const uint32_t now = clock.GetTime();
    if (now < expiry)
    {
        if (firstPayment) return kPay;
        return lastPayment < now ? kPay : kNothing;
    }
    const cClub* owner = person.IsOfKind(kKindClub) ? person.GetClub() : nullptr;
    if (owner && owner->IsHumanManaged()) Renew(clock);
    // A sponsor deal ends only with the human manager's time at the club.
    return kNothing;
}

void cSponsorContract::OnPeriod(const cGameClock& clock)
{
    // A freshly started deal has firstPayment set but no years; this keeps it from paying and from
    // dividing by 0.
    if (years == 0) return;
    if (firstPayment)
    {
        // amount covers the whole deal. GetSponsorTerms makes it a multiple of years, so the
        // division leaves no remainder.
        ClubTransaction(person, club, amount / years, kFirstInstalmentCategory);
        firstPayment = 0;
        return;
    }
    if (lastPayment < clock.GetTime())
    {
        ClubTransaction(person, club, amount / years, kInstalmentCategory);
        // Moves on from the due time, not from now, so a late payment does not shift the following
        // ones.
        lastPayment += kMinutesPerYear;
    }
}

void cSponsorContract::Renew(const cGameClock& clock)
{
    const cClub* owner = person.IsOfKind(kKindClub) ? person.GetClub() : nullptr;
    if (!owner) return;
    const SponsorTerms terms = GetSponsorTerms(*owner);
    sponsorNumber = terms.sponsorNumber;
    years = static_cast<uint8_t>(terms.years);
    amount = terms.amount;
    start = clock.GetTime();
    expiry = GetSponsorEndDate(*owner, terms.years, start);
    lastPayment = start + kMinutesPerYear;
    firstPayment = 1;
    Game().informer.PostMessage(kMsgRenewed, RecordRef(person.index, kKindClubBoard), ownRef);
}

uint32_t cSponsorContract::GetChecksum() const
{
    // The stored checksum adds the bytes of the number, amount and years words, not their values.
    uint32_t sum = cContract::GetChecksum() + firstPayment;
    // An amount of 300 (0x012C) adds 1 + 44 = 45.
    for (const uint32_t word : {static_cast<uint32_t>(sponsorNumber), static_cast<uint32_t>(amount), uint32_t{years}})
        for (int32_t shift = 0; shift < 32; shift += 8)
            sum += (word >> shift) & 0xFF;
    return sum;
}

void cSponsorContract::Write(cRecordWriter& out) const
{
    cContract::Write(out);
    out.S32(40, sponsorNumber);
    out.S32(44, amount);
    // years and firstPayment are bytes in memory but full words in the record; Read narrows them
    // from the same offsets.
    out.S32(48, years);
    out.S32(52, firstPayment);
}

void cSponsorContract::Read(cRecordReader& in)
{
    cContract::Read(in);
    sponsorNumber = in.S32(40);
    amount = in.S32(44);
    years = static_cast<uint8_t>(in.S32(48));
    firstPayment = static_cast<uint8_t>(in.S32(52));
}

int32_t GetSponsorAmount(const cClub& club)
{
    // Shifts the rating by -3 to 3. Both draws come before the band is known, so each call spends
    // two.
    const int32_t x = club.GetRating() + static_cast<int32_t>(NextRandom() % 7) - 3;
    const uint32_t r = NextRandom();
    // The highest band comes first and its bound is exclusive: x = 80 lands in the band above 76
    // and gives 1,000,000 to 3,000,000.
    for (const AmountBand& band : kAmountBands)
        if (x > band.above) return (static_cast<int32_t>(r % band.spread) + band.base) * 100000;
    return (static_cast<int32_t>(r % 6) + 5) * 10000;
}

SponsorTerms GetSponsorTerms(const cClub& club)
{
    SponsorTerms terms;
    const uint32_t tier = club.GetTier();
    const uint32_t r = NextRandom();
    // Tier 1 draws 20..53, tier 2 draws 8..43 and other tiers 1..19.
    terms.sponsorNumber = static_cast<int32_t>(tier == 1 ? r % 34 + 20 : tier == 2 ? r % 36 + 8 : r % 19 + 1);
    terms.years = static_cast<int32_t>(NextRandom() % 3 + 2);
    // The yearly figure times 2 to 4 years.
    terms.amount = GetSponsorAmount(club) * terms.years;
    return terms;
}

uint32_t GetSponsorEndDate(const cClub& club, int32_t years, uint32_t now)
{
    uint32_t seasonStart = 0, seasonEnd = 0;
    // A league whose season has no dates yet counts from today.
    if (!Game().compDefinitions.GetLeagueSeasonDates(club.GetLeagueRef(), seasonStart, seasonEnd) || seasonEnd == 0)
        seasonEnd = now;
    cDateTime end;
    end.SetMinutes(seasonEnd);
    int year = end.GetYear() + years;
    // Before the season's end the running season counts as the deal's first: three years end two
    // years after that season's final year, not three.
    if (now < seasonEnd) --year;
    return MinutesOf(year, end.GetMonth(), 30);
}

cSponsorContract* CreateSponsorContract(const RecordRef& clubRef)
{
    const cClub* owner = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!owner) return nullptr;
    cGameCore& game = Game();
    auto made = std::make_unique<cSponsorContract>();
    made->Start(clubRef, game.clock.GetTime());
    const cDateTime today = game.clock.GetDate();
    const int month = today.GetMonth();
    // In July and August the short expiry from Start stands, with no terms to show until the
    // renewal.
    if (month != 7 && month != 8)
    {
        const uint32_t end = month <= 6 ? MinutesOf(today.GetYear(), 7, 5) : MinutesOf(today.GetYear() + 1, 7, 3);
        // With both times equal and firstPayment cleared, no instalment falls due before the
        // expiry.
        made->expiry = made->lastPayment = end;
        made->firstPayment = 0;
        // The first terms are shown until the deal renews at that end, which pays them.
        const SponsorTerms terms = GetSponsorTerms(*owner);
        made->sponsorNumber = terms.sponsorNumber;
        made->years = static_cast<uint8_t>(terms.years);
        made->amount = terms.amount;
    }
    std::unique_ptr<cContract> contract = std::move(made);
    return static_cast<cSponsorContract*>(game.contracts.Add(contract));
}
