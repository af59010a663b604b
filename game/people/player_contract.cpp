/*
 * Decides a player's squad status and his answers to offers, and posts the messages that go with
 * them. Status changes pass through one setter that refuses, draws, stores and then announces,
 * while the weekly review also writes the status directly when it returns him to the squad. For
 * contracts, a demand is built as an offer of its own, and the incoming offer is measured against
 * it and overwritten with his counter-proposal. The inbox actions at the end hand bids and loan
 * requests to the game's transfer and loan systems. Random draws come from a shared sequence, so
 * the order of tests matters; the answer to a position change is seeded apart from it.
 */
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/transfers.h"
#include "game/inbox/message_types.h"
#include "game/people/character.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
// The countdown sits in the two lowest bits of the flags, not in the status itself.
constexpr uint32_t kStatusCountdownMask = 0x3;
// Bits kept when a squad role (2, 4, 8) is added, and when the temporary status is set.
constexpr uint32_t kKeptWithRole = 0xB00E;
// Differs from the mask for roles in bit 0 alone: a temporary status keeps the plain squad bit,
// while a role replaces it.
constexpr uint32_t kKeptWithTemporary = 0xB00F;
constexpr uint32_t kContractFlags = 3u << 18;
constexpr uint32_t kNoticeInterval = 129600;
constexpr int32_t kOfferStateBlocked = 16;
constexpr int32_t kEmotionUpset = 3;
constexpr int32_t kMaxWageRaises = 1000;

// Messages.
constexpr int32_t kMsgRole4 = 140;
constexpr int32_t kMsgListed64 = 143;
constexpr int32_t kMsgPressListed16 = 380;
constexpr int32_t kMsgPressListed64 = 383;
constexpr int32_t kMsgPlayerListedOwnWord = 321;
constexpr int32_t kMsgPreContractListed = 1353;

// Remarks: (status 2 or 4 first, else 32 or 64).
constexpr int32_t kRemarksUnsettled[6][2] = {{135, 137}, {161, 157}, {151, 171},
                                             {149, 165}, {153, 177}, {155, 183}};
constexpr int32_t kRemarksRole[4][2] = {{163, 159}, {173, 175}, {167, 169}, {179, 181}};

// Position change acceptance in percent: current line by new line, then current side by new side.
constexpr int32_t kLineAcceptance[6][6] = {
    {100, 0, 0, 0, 0, 0},       {0, 100, 100, 75, 50, 50},  {0, 100, 100, 100, 75, 50},
    {0, 75, 100, 100, 100, 75}, {0, 50, 75, 100, 100, 100}, {0, 50, 50, 75, 100, 100},
};
// Both tables are indexed by the present place first, then the new one: a move from left to right
// has a 25 percent chance, one to the centre 75.
constexpr int32_t kSideAcceptance[3][3] = {{100, 75, 25}, {75, 100, 75}, {25, 75, 100}};
constexpr uint32_t kPositionSeed = 521802;

bool IsComputerClub(const cClub* club)
{
    return club && !club->IsHumanManaged();
}

// The third reference goes into the post's separate second field, not into a further argument.
void Post(int32_t type, const RecordRef& about, const RecordRef& arg = {}, const RecordRef& second = {},
          uint8_t counter = 0)
{
    cGameCore* game = g_GameCore;
    if (!game) return;
    InformerPost post;
    post.type = type;
    post.about = about;
    post.args[0] = arg;
    post.second = second;
    if (counter != 0) post.counter = counter;
    game->informer.Post(post);
}

const RecordRef kNoObject{0, 61};

// An offer's score for one of its terms.
int32_t TermScore(const cContractOffer& offer, OfferTerm term)
{
    switch (term)
    {
    case OfferTerm::kWage:
        return offer.GetWageScore();
    case OfferTerm::kYears:
        return offer.GetYearsScore();
    case OfferTerm::kGoalBonus:
        return offer.GetGoalBonusScore();
    case OfferTerm::kCleanSheetBonus:
        return offer.GetCleanSheetBonusScore();
    }
    return 0;
}

// 0 is left, 1 centre and 2 right, the order of the rows and columns in kSideAcceptance. Whatever
// is neither left nor right counts as centre.
int32_t SideOf(int32_t position)
{
    if (IsLeftPosition(position)) return 0;
    if (IsRightPosition(position)) return 2;
    return 1;
}

} // namespace

// --- Squad status
// -------------------------------------------------------------------------------------------------

void cPlayer::SetSquadStatus(uint32_t value)
{
    // Runs in a fixed order: refusals, two draws, the change itself, then messages that depend on
    // both the old and the new status. The old value is kept because it is overwritten before the
    // last of these tests.
    cGameCore* game = g_GameCore;
    PlayerFields& f = m_Fields;
    const uint32_t old = f.squadStatus;

    // The refusals come before the draws: a player whose status cannot change (a released player joining
    // no club as a game is loaded) must not move the game's sequence.
    if (old & kStatusReleased) return;
    if (f.loanClub != 0) return;
    if (IsBackground()) return;
    if (game && game->transfers.GetFirstOfferState(GetRef()) == kOfferStateBlocked) return;
    // An ending contract can turn only into a release, and not even that while a previous loan
    // club is recorded.
    if (old == kStatusContractEnding && (value != kStatusReleased || f.prevLoanClub != 0)) return;
    // During a loan just the roles 2, 4 and 8 get through; even a release is refused.
    if ((old & kStatusOnLoan) && value != 2 && value != 4 && value != 8) return;
    // Squad counts that will set off a message: 2 to 4 for the first, 4 to 6 for the second. Both
    // are drawn for every accepted call, needed or not, which keeps the sequence independent of
    // the club.
    const int32_t x = static_cast<int32_t>(NextRandom() % 3 + 2);
    const int32_t y = static_cast<int32_t>(NextRandom() % 3 + 4);

    switch (value)
    {
    case kStatusSquad:
    case kStatusOnLoan:
        f.squadStatus = static_cast<uint16_t>(value);
        break;
    case kStatusTemporary:
        // Only the temporary status starts the countdown, at 3. Roles and listings clear it, while
        // the plain squad and loan statuses leave it as it is.
        f.flags = (f.flags & ~kStatusCountdownMask) | 3u;
        f.squadStatus = static_cast<uint16_t>((old & kKeptWithTemporary) | kStatusTemporary);
        break;
    case 2:
    case 4:
    case 8:
        f.flags &= ~kStatusCountdownMask;
        // Roles add up and listings are dropped: role 4 on top of 2 gives 6, but on top of 32 it
        // gives 4.
        f.squadStatus = static_cast<uint16_t>((old & kKeptWithRole) | value);
        break;
    case 16:
    case 32:
    case 64:
    case 128:
        f.flags &= ~kStatusCountdownMask;
        // A listing replaces the whole status, roles included. It is stored before the clubs are
        // asked to bid, so whoever reads the status during that call sees him listed.
        f.squadStatus = static_cast<uint16_t>(value);
        if (game) game->transfers.AskClubsToBid(GetRef());
        break;
    case 256:
    case 512:
        f.flags &= ~kStatusCountdownMask;
        f.squadStatus = static_cast<uint16_t>(value);
        break;
    case kStatusReleased:
        f.flags &= ~kFlagAboveClub;
        f.reviewDate = 0;
        SetContractEnd(0);
        // Released before his club lets him go, so that leaving the club (which releases a player) finds
        // nothing more to do.
        f.squadStatus = kStatusReleased;
        if (cClub* club = GetClub()) club->Personnel().RemovePerson(GetRef(), 0);
        break;
    case kStatusContractEnding:
        f.squadStatus = kStatusContractEnding;
        if (game) game->transfers.AskClubsToBid(GetRef());
        break;
    default:
        // A value not handled above changes nothing, yet the messages below are still considered.
        break;
    }

    const cClub* club = GetClub();
    if (!club) return;
    if (club->IsHumanManaged() && game)
    {
        // Counted after the change, so he is included himself. The tests ask for an exact match,
        // so the message comes as the count arrives at the drawn number, not each time it lies
        // above it.
        const int32_t n = CountSquadWithStatus(*club, value);
        // The number drawn as a threshold also picks the press character who speaks.
        const RecordRef press(static_cast<uint16_t>(y), kKindPressCharacter);
        if (n == y)
        {
            if (value == 64 && !game->informer.HasMessageFromTemplate(kMsgPressListed64))
                Post(kMsgPressListed64, press);
            if (value == 16 && !game->informer.HasMessageOfType(kMsgPressListed16)) Post(kMsgPressListed16, press);
        }
        else if (n == x && value == 16)
        {
            const uint32_t now = game->clock.GetTime();
            const uint32_t notice = club->GetSquadNoticeDate();
            // The order of the first two tests matters: the dates are unsigned, and a notice date
            // in the future would make the difference wrap to a huge number.
            if (now > notice && now - notice > kNoticeInterval && !game->informer.HasMessageOfType(kMsgPlayerBoardNotice))
                Post(kMsgPlayerBoardNotice, RecordRef(club->GetIndex(), kKindClubBoard),
                     game->users.GetCurrentClubRef());
        }
    }

    const uint32_t status = f.squadStatus;
    // 0x66 covers the bits 2, 4, 32 and 64. The draw is made for those alone, and one in five goes
    // on to a message.
    if ((status & 0x66) == 0 || NextRandom() % 5 != 0) return;
    int32_t type = 0;
    // The first match wins. At a human club bit 2 is passed over, so a status of 6 there is
    // reported as role 4. Bit 32 counts only if he was not already listed with it.
    if ((status & 2) && !club->IsHumanManaged())
        type = kMsgPlayerUnsettled;
    else if ((status & 32) && !(old & 32))
        type = kMsgPlayerListedByClub;
    else if (status & 4)
        type = kMsgRole4;
    else if (status & 64)
        type = kMsgListed64;
    if (type) Post(type, kNoObject, GetRef());
}

// First rolls on age and ability gap, then may list a player good enough for his computer club,
// and only after a successful roll adjusts the gap and moves the status. The listing in the middle
// does not depend on the roll.
void cPlayer::WeeklyReview(int32_t delta)
{
    PlayerFields& f = m_Fields;
    cClub* club = GetClub();
    const int32_t r = club ? club->GetRating() : 0;

    bool trigger = false;
    const int32_t age = GetAge();
    const int32_t gap = f.abilityGap;
    // Outside 22 to 29, or with a gap below 8, no number is drawn and the later part cannot run. A
    // gap of 15 gives a 40 percent chance.
    if (age >= 22 && age <= 29)
    {
        int32_t chance = 0;
        if (gap >= 20)
            chance = 60;
        else if (gap >= 13)
            chance = 40;
        else if (gap >= 8)
            chance = 20;
        if (chance && static_cast<int32_t>(NextRandom() % 100) < chance) trigger = true;
    }

    // The conditions are tested from left to right and the draws are among them, so reordering
    // changes the sequence. With everything else met, 1 in 3 and then 1 in 2 leave a chance of 1
    // in 6.
    if (club && (club->GetStatusWord() >> 30) == 2 && !IsTransferListed() &&
        GetAbility() >= club->GetRatingByte() && NextRandom() % 3 == 0 && !club->IsHumanManaged() &&
        (NextRandom() & 1))
        SetSquadStatus(32);

    if (!trigger) return;
    // The sum is cut to eight bits and read as signed again, so it wraps: 120 + 10 becomes -126.
    f.abilityGap = static_cast<int8_t>(static_cast<uint8_t>(f.abilityGap + delta));
    // Four bits of the seed word act as a filter: just the value 0 of the sixteen goes on. The
    // bits below them hold part of the rating total used by GetAverageRating.
    if ((f.seedWord >> 15) & 0xF) return;

    const bool computerClub = r != 0 && IsComputerClub(club);
    if (r > 80)
    {
        // Writes the status directly, so none of SetSquadStatus's refusals, draws or messages take
        // place. The loan test is therefore needed here.
        if ((f.squadStatus & (2 | 32)) && IsComputerClub(club) && !IsOnLoan()) f.squadStatus = kStatusSquad;
        return;
    }
    // A wide gap moves him one step at a review: from squad to role 2, and at a later one, on a
    // coin toss at a computer club, from 2 to the listing 32.
    if (f.abilityGap >= 8)
    {
        if (f.squadStatus & 2)
        {
            if (computerClub && (NextRandom() & 1) && !IsTransferListed()) SetSquadStatus(32);
        }
        else if (f.squadStatus & 1)
            SetSquadStatus(2);
        return;
    }
    // The gap has closed, so role 2 is undone, and so is a computer club's listing 32. A human
    // manager's listing stays.
    if (((f.squadStatus & 32) && computerClub) || (f.squadStatus & 2))
        if (!IsOnLoan()) f.squadStatus = kStatusSquad;
}

void cPlayer::PostSquadRemarks()
{
    const uint32_t status = m_Fields.squadStatus;
    if ((status & (kStatusRoles | kStatusTransferListed)) == 0) return;
    int32_t type = 0;
    // The first column is for bit 2 and the second for 32; with both set, bit 2 decides. The
    // chance is 3 in 100.
    if ((status & (2 | 32)) && NextRandom() % 100 < 3)
        type = kRemarksUnsettled[NextRandom() % 6][(status & 2) ? 0 : 1];
    // Can overwrite the remark chosen above, so a player with both kinds of status still posts one
    // message at most.
    if ((status & (4 | 64)) && NextRandom() % 100 < 5)
        type = kRemarksRole[NextRandom() % 4][(status & 4) ? 0 : 1];
    if (type) Post(type, kNoObject, GetRef());
}

// No club, club index 0 and a released status all count as free, whatever the others say.
int32_t cPlayer::IsFreeAgent() const
{
    const RecordRef club = GetClubRef();
    if (club.kind != kKindClub || club.index == 0) return 1;
    return IsReleased() ? 1 : 0;
}

// The tests run from the strongest state down, and the first match gives the text. Inside each
// group the comparison is with the whole status, so a listed player with a second bit set gets the
// general text 236 and not the one for 32, 64 or 16.
int32_t cPlayer::GetStatusTextId() const
{
    const uint32_t status = m_Fields.squadStatus;
    if (IsBackground()) return 233;
    const RecordRef club = GetClubRef();
    if (club.kind != kKindClub || club.index == 0 || IsReleasedStatus(status)) return 234;
    if (IsLoanListedStatus(status))
    {
        if (status == 256) return 356;
        if (status == 512) return 357;
        return 235;
    }
    if (IsTransferListedStatus(status))
    {
        if (status == 32) return 355;
        if (status == 64) return 354;
        if (status == 16) return 353;
        return 236;
    }
    if (!HasStatusBits2to8Value(status)) return 233;
    if (status == 2) return 352;
    if (status == 4) return 351;
    return 239;
}

const char* cPlayer::GetSquadStatusText() const
{
    return GetInterfaceText(GetStatusTextId());
}

// --- Contract answers
// ----------------------------------------------------------------------------------------------

int32_t cPlayer::BuildContractDemand(cContractOffer& offer)
{
    // Fills the offer with what he would ask of his present club: no less than his contract gives
    // him, with the wage then raised until the score reaches 100. Without a contract it returns -1
    // and leaves the offer untouched.
    PlayerContractInfo contract;
    if ((m_Fields.worthWord & kContractFlags) == 0 || !Game().contracts.FindPlayerContract(GetRef(), contract))
        return -1;
    const int32_t result =
        (m_Fields.squadStatus & (kStatusRoles | kStatusTransferListed)) || IsFreeAgent() ? 2 : 1;

    offer.MakeDefaultOffer(100);
    if (offer.GetWage() < contract.wage) offer.SetWage(contract.wage);
    const int32_t ideal = cContractOffer::GetDefaultYears(GetAge());
    // A renewal has to lengthen the contract. With 3 years ideal and 3 left he asks for 4; with 4
    // ideal and 2 left the ideal stands. The cap comes last and can override this.
    int32_t years = ideal > contract.yearsLeftByMonth ? ideal : contract.yearsLeftByMonth + 1;
    if (years > cContractOffer::kMaxYears) years = cContractOffer::kMaxYears;
    offer.SetYears(years);
    if (offer.GetGoalBonus() < contract.goalBonus) offer.SetGoalBonus(contract.goalBonus);
    if (offer.GetCleanSheetBonus() < contract.cleanSheetBonus)
        offer.SetCleanSheetBonus(contract.cleanSheetBonus);
    if (m_Fields.flags & kFlagAboveClub) offer.SetStarPlayerTerm(true);
    // The offer is marked as a renewal and not as one to a free agent before the wage loop below
    // scores it.
    offer.SetFlags(static_cast<uint8_t>((offer.GetFlags() | cContractOffer::kFlagRenewal) &
                                        ~cContractOffer::kFlagFreeAgent));
    // From here the loop changes the wage alone, so every other term must be in place before it.
    offer.SetSigningFee(0);
    Game().transfers.SetOfferTransferTerms(offer, contract.fee, 100, 0);
    // Bounded: a scoring that never reaches 100 must not hold the game.
    for (int32_t i = 0; i < kMaxWageRaises && offer.Score(nullptr) < 100; ++i)
        offer.RaiseWage();
    return result;
}

// Renewals and offers from outside take separate paths. Both try acceptance first, then a hopeless
// score, then the turns left, and so a refused offer costs a turn only if talks go on. The
// returned code names the main shortfall, and the offer then holds his counter-proposal.
int32_t cPlayer::ConsiderContractOffer(cContractOffer& offer, int32_t asking)
{
    cGameCore& game = Game();
    cContractOffer demand;
    demand.SetPlayer(offer.GetPlayer());
    demand.SetClub(offer.GetClub());
    demand.SetPlayerClub(offer.GetPlayerClub());

    if (offer.IsRenewal())
    {
        BuildContractDemand(demand);
        const int32_t required = demand.GetRequiredScore(asking);
        const int32_t score = offer.Score(nullptr);
        if (score >= required) return kRenewalAccepted;
        // Integer arithmetic: with 90 required the limit is 6750 / 100 = 67, so 66 breaks off the
        // talks and 67 still gets a reply.
        if (score < 75 * required / 100) return kRenewalFarBelow;
        if (offer.GetTurnsLeft() == 0) return kRenewalNoTurnsLeft;
        offer.SetTurnsLeft(offer.GetTurnsLeft() - 1);

        // Compares by score, term by term, and has to run while the offer still holds the club's
        // figures, as the counter-proposal overwrites them.
        auto lower = [&](OfferTerm term) { return TermScore(offer, term) < TermScore(demand, term); };
        // The wage is also the answer when no single term is lower but the total falls short.
        int32_t code = kRenewalWage;
        if (lower(OfferTerm::kWage))
            code = kRenewalWage;
        else if (lower(OfferTerm::kYears))
            code = kRenewalYears;
        else if (lower(OfferTerm::kGoalBonus))
            code = kRenewalGoalBonus;
        else if (lower(OfferTerm::kCleanSheetBonus))
            code = kRenewalCleanSheetBonus;
        else if (demand.HasVeteranTerm() && !offer.HasVeteranTerm())
            code = kRenewalVeteranTerm;
        else if (demand.HasYoungPlayerTerm() && !offer.HasYoungPlayerTerm())
            code = kRenewalYoungPlayerTerm;
        // His counter-proposal.
        BuildContractDemand(offer);
        return code;
    }

    // Here the demand serves just to name the weak term; the required score is taken from the
    // offer itself, unlike in a renewal.
    demand.MakeDefaultOffer(100);
    if (game.transfers.HasOtherOfferAboveState5(offer)) return kOfferOtherClub;
    const int32_t upset = game.emotions.Find(0, kEmotionUpset, GetRef());
    // A negative index means no such emotion was found, so it must be tested before the entry is
    // read.
    if (upset >= 0 && game.emotions.GetEntry(upset).amount >= 100) return kOfferUpset;
    const int32_t required = offer.GetRequiredScore(asking);
    const int32_t score = offer.Score(nullptr);
    if (score >= required) return kOfferAccepted;
    if (score < 75 * required / 100)
    {
        // Unlike a renewal, a failed outside offer is closed here, and again below when no turns
        // are left.
        game.transfers.CloseOffer(offer);
        return kOfferFarBelow;
    }
    if (offer.GetTurnsLeft() == 0)
    {
        game.transfers.CloseOffer(offer);
        return kOfferNoTurnsLeft;
    }
    offer.SetTurnsLeft(offer.GetTurnsLeft() - 1);

    int32_t code = kOfferCounter;
    // A wage below the demand gives the general counter code; the other terms are named only once
    // the wage is enough.
    if (offer.GetWage() >= demand.GetWage())
    {
        if (offer.GetYears() < demand.GetYears())
            code = kOfferYears;
        else if (offer.GetSigningFee() < demand.GetSigningFee())
            code = kOfferSigningFee;
        else if (offer.GetGoalBonus() < demand.GetGoalBonus())
            code = kOfferGoalBonus;
        else if (offer.GetCleanSheetBonus() < demand.GetCleanSheetBonus())
            code = kOfferCleanSheetBonus;
    }
    offer.MakeDefaultOffer(100);
    return code;
}

int32_t cPlayer::ConsiderPositionChange(int32_t position) const
{
    const RecordRef self = GetRef();
    // Seeded from the player, the game and a constant, without the shared sequence. Asking again
    // gives the same answer as long as his own position stays the same, and asking does not
    // disturb other draws. The wanted position is not in the seed, so one pair of rolls serves
    // them all.
    uint32_t state = SeedToState((static_cast<uint32_t>(self.kind) << 24) + self.index +
                                 static_cast<uint32_t>(Game().GetGameSeed()) + kPositionSeed);
    state = ParkMillerStep(state);
    const PlayerPosition current = GetPosition();
    if (position == 0 || position == current) return 3;
    // First the line, then the side with a new roll, and both must pass. At 75 percent for the
    // line, rolls of 0 to 74 go on; with 25 for the side, roughly 19 in 100 agree overall.
    if (static_cast<int32_t>(state % 100) >=
        kLineAcceptance[GetPositionLineOf(&current)][GetPositionLine(position)])
        return 2;
    state = ParkMillerStep(state);
    // 1 is consent and 2 refusal; 3 above means there is nothing to change.
    return static_cast<int32_t>(state % 100) < kSideAcceptance[SideOf(current)][SideOf(position)] ? 1 : 2;
}

// --- Inbox actions
// -------------------------------------------------------------------------------------------------

int32_t cPlayer::MakeTransferBid()
{
    return Game().transfers.SubmitUserOffer(GetRef(), Game().users.GetCurrentClubRef(), 1);
}

int32_t cPlayer::MakePreContractBid()
{
    // Without an ending contract it returns 0 and submits nothing.
    if ((m_Fields.squadStatus & kStatusContractEnding) == 0) return 0;
    return Game().transfers.SubmitUserOffer(GetRef(), Game().users.GetCurrentClubRef(), 3);
}

int32_t cPlayer::MakeLoanRequest()
{
    cGameCore& game = Game();
    const RecordRef userClubRef = game.users.GetCurrentClubRef();
    const cClub* userClub = userClubRef.GetClub();
    // No loan offer can be made without a club to make it.
    if (!userClub) return 0;
    const cClub* own = GetClub();
    // A window status of 1 at either club stops the request. A player without a club has just the
    // user's window to pass.
    if (own && game.transfers.GetWindowStatus(*own, 0) == 1) return 0;
    if (game.transfers.GetWindowStatus(*userClub, 0) == 1) return 0;
    game.loans.AddUserLoanRequest(GetRef(), userClubRef);
    return 1;
}

void cPlayer::InviteOffers()
{
    cGameCore& game = Game();
    const RecordRef board(cPerson::GetClubRef().index, kKindClubBoard);
    // The board reports a lack of interest only if no club was invited and no such message about
    // him exists, so repeated listings do not pile up.
    if (game.transfers.InviteListingBids(GetRef()) == 0 &&
        !game.informer.HasMessageOfTypeAbout(kMsgPlayerListedNoBids, GetRef()))
        Post(kMsgPlayerListedNoBids, board, GetRef(), GetRef(), 4);
}

void cPlayer::ListForTransfer()
{
    InviteOffers();
    // The coin is tossed only for a player with the plain squad bit, after the invitations have
    // made their own draws, if any.
    if ((m_Fields.squadStatus & 1) && (NextRandom() & 1) == 0) Post(kMsgPlayerListedUnhappy, GetRef());
}

void cPlayer::AnnounceListing()
{
    // Posted before the invitations, so the announcement comes ahead of any message that nobody
    // was interested.
    Post(kMsgPlayerListingAnnounced, RecordRef(cPerson::GetClubRef().index, kKindClubBoard), GetRef(), GetRef());
    ListForTransfer();
}

void cPlayer::PostListingMessage() const
{
    const RecordRef self = GetRef();
    const cTransferList& transfers = Game().transfers;
    // A null start asks for his first offer, and each one found is passed back to get the next.
    // The first agreed pre-contract ends the search and its club is the subject; without one he
    // speaks for himself.
    for (const cTransferOffer* o = transfers.FindNextForPlayer(self, nullptr); o; o = transfers.FindNextForPlayer(self, o))
        if (o->GetState() == cTransferOffer::kPreContractAgreed)
        {
            Post(kMsgPreContractListed, o->GetClub(), self);
            return;
        }
    Post(kMsgPlayerListedOwnWord, self, self);
}

void cPlayer::PostValueMessage()
{
    const cClub* club = GetClub();
    // Without a club, press character 7 takes the message.
    const int32_t n = club ? club->GetSeededValue() : 7;
    Post(kMsgPlayerValue, RecordRef(static_cast<uint16_t>(n), kKindPressCharacter), GetRef(), GetRef());
}

void cPlayer::PostTalkMessage()
{
    Post(kMsgPlayerTalk, GetRef());
}

void cPlayer::SetAboveClubFlag(uint32_t bit)
{
    // Uses the lowest bit of the argument and moves it to bit 2, so the shift must match
    // kFlagAboveClub.
    m_Fields.flags = (m_Fields.flags & ~kFlagAboveClub) | ((bit & 1) << 2);
}

void cPlayer::SyncClubState()
{
    const cClub* club = GetClub();
    if (!club)
    {
        // With no club object to be found, the stored reference is cleared too, and the
        // comparisons below, which need a club, are skipped.
        SetClub(RecordRef());
        return;
    }
    if (IsOnLoan()) m_Fields.squadStatus = kStatusOnLoan;
    const int32_t ability = GetAbility();
    // The gap that WeeklyReview works from: ability 70 at a club rated 62 gives 8, the smallest
    // gap with a chance there. An equal ability gives 0 and leaves the flag clear.
    m_Fields.abilityGap = static_cast<int8_t>(ability - club->GetRatingByte());
    SetAboveClubFlag(ability > club->GetRatingByte() ? 1 : 0);
}

int32_t cPlayer::GetContractPayOff() const
{
    PlayerContractInfo contract;
    if (!Game().contracts.FindPlayerContract(GetRef(), contract)) return 0;
    // Widened to 64 bits so that the products below cannot overflow before the cap at the end.
    const int64_t wage = contract.wage;
    int64_t payOff = 0;
    // Half of the wages still due: 2 years at 1000 make 1000 * 2 * 52 / 2 = 52000. Months count
    // only when no year is left, at four weeks each: 6 months make 12000.
    if (contract.yearsLeftByMonth > 0)
        payOff = wage * contract.yearsLeftByMonth * 52 / 2;
    else if (contract.monthsLeft > 0)
        payOff = contract.monthsLeft * wage * 4 / 2;
    return payOff > INT32_MAX ? INT32_MAX : static_cast<int32_t>(payOff);
}
