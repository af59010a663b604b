/*
 * Supplies the conversation functions for talks between the user and a club's board, which one
 * registration call enters into the function table by id. The questions look up the user or a club
 * afresh on each call and fold a game value into a small answer number. Contract talks take two
 * steps over the conversation's work buffer: a form function clears it and writes the proposed
 * terms, then a judging function reads them back, rebuilds the club's offer and has the club
 * compare the two. Only an answer of 1 carries the contract out. The first job follows the same
 * two steps, but its user is created only after the board agrees.
 */
#include "game/inbox/conv_board.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contracts.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/standings.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "game/world/record_ref_list.h"

// Copies the terms as they are, without applying the form's bounds. Those are enforced when
// SetManagerContractFormField edits a value, and for the years once more in MakeContract.
ManagerContractForm ManagerContractForm::From(const RecordRef& subject, const cUserContract& contract, uint32_t now)
{
    ManagerContractForm form;
    form.subject = subject;
    form.wage = contract.wage;
    form.years = contract.GetYearsLeft(now);
    std::copy(std::begin(contract.clauses), std::end(contract.clauses), form.clauses);
    return form;
}

void ManagerContractForm::MakeContract(cUserContract& out, const RecordRef& manager, uint32_t now) const
{
    // The clamp comes before the cast, so a negative count becomes 0 instead of wrapping to a huge
    // unsigned span. A form with 3 years ends at now + 3 * kMinutesPerYear, and one with 12 is
    // treated as 8.
    const uint32_t span = static_cast<uint32_t>(std::clamp(years, 0, 8)) * cContract::kMinutesPerYear;
    // Init is given neither the clauses nor the start minute, so both are filled in after it.
    out.Init(wage, now + span, manager, RecordRef(subject.index, kKindClub));
    std::copy(std::begin(clauses), std::end(clauses), out.clauses);
    out.start = now;
}

void ManagerContractForm::Write(std::vector<uint8_t>& form) const
{
    // Discards whatever the buffer held and fixes its size at once: 4 bytes of subject plus five
    // entries of 16 bytes make the 84 of kSize.
    form.assign(kSize, 0);
    conv::PutRef(form, 0, subject);
    const int32_t values[5] = {wage, years, clauses[0], clauses[1], clauses[2]};
    for (size_t i = 0; i < 5; ++i)
    {
        // Entry i starts at 4 + 16 * i, so the years (i = 1) have their value at 20, minimum at
        // 24, maximum at 28 and step at 32. Read and SetManagerContractFormField compute the same
        // offsets, so all three must change together.
        const size_t at = 4 + 16 * i;
        conv::PutS32(form, at, values[i]);
        conv::PutS32(form, at + 4, kMinimum[i]);
        conv::PutS32(form, at + 8, kMaximum[i]);
        conv::PutS32(form, at + 12, kStep[i]);
    }
}

ManagerContractForm ManagerContractForm::Read(const std::vector<uint8_t>& form)
{
    ManagerContractForm f;
    if (form.size() < kSize) return f;
    f.subject = conv::GetRef(form, 0);
    // Same order as the values array in Write. Only the value of each entry is read back; its
    // bounds and step serve the editing of the form.
    int32_t* values[5] = {&f.wage, &f.years, &f.clauses[0], &f.clauses[1], &f.clauses[2]};
    for (size_t i = 0; i < 5; ++i)
        *values[i] = conv::GetS32(form, 4 + 16 * i);
    return f;
}

int32_t LowerOwnContractWage(int32_t wage, const RecordRef& board)
{
    // The size of the wage picks the range of the cut. At 60,000 m is 20, so a draw with remainder
    // 7 takes off 7,000 + 1,000 and gives 52,000. The extra 1,000 means that even a remainder of 0
    // asks for less than the offer.
    const uint32_t m = wage <= 49999 ? 10 : wage < 100000 ? 20 : 50;
    return wage - static_cast<int32_t>(conv::GameSeededDraw(board) % m) * 1000 - 1000;
}

bool SetManagerContractFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value)
{
    static const char* const kNames[5] = {"wage", "years", "clause1", "clause2", "clause3"};
    if (form.size() < ManagerContractForm::kSize) return false;
    for (size_t i = 0; i < 5; ++i)
        if (field == kNames[i])
        {
            const size_t at = 4 + 16 * i;
            // The bounds come from the form itself, not from kMinimum and kMaximum. With the
            // bounds Write stores, asking for 12 years stores 8. The step is not applied here.
            conv::PutS32(form, at, std::clamp(value, conv::GetS32(form, at + 4), conv::GetS32(form, at + 8)));
            return true;
        }
    return false;
}

namespace
{
uint32_t Now()
{
    return Game().clock.GetTime();
}

RecordRef BoardOf(const cClub& club)
{
    return RecordRef(club.GetIndex(), kKindClubBoard);
}

// The first contract's draw for the board in the conversation's subject.
uint32_t StartJobDraw(const cConversation& c)
{
    return conv::GameSeededDraw(c.GetSubject());
}

// --- Questions

// The club of the user's club reference; without one (no user, no club) the clubs table's first club stands
// in as the fixed default.
int32_t ConvBudgetBandAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) club = RecordRef(1, kKindClub).ClubOf();
    // Turns the band round, so a higher budget band gives a lower answer: band 1 answers 4 and
    // band 4 answers 1.
    return club ? 5 - club->GetBudgetBand() : 0;
}

int32_t ConvSubjectClubBoardReview(cConversation* c)
{
    cClub* club = conv::SubjectClub(*c);
    return club ? club->ReviewBoardExpectation(false) : 0;
}

int32_t ConvCoinToss(cConversation*)
{
    // Uses the running random generator, not the seeded draw, so asking again may give the other
    // answer. The + 1 makes the result 1 or 2.
    return static_cast<int32_t>(NextRandom() % 2) + 1;
}

int32_t ConvManagerRatingAnswer(cConversation* c)
{
    const cUserManager* user = conv::User(*c);
    if (!user) return 0;
    // Bands 3 to 6 map to 7 minus the band; every other band shares answer 5. The 0 above is kept
    // for a missing user.
    switch (user->GetRatingBand())
    {
    case 3: return 4;
    case 4: return 3;
    case 5: return 2;
    case 6: return 1;
    default: return 5;
    }
}

int32_t ConvClubStatusAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    const uint32_t status = club->GetTier();
    // Any tier other than 1 or 2, including 0, falls into answer 3.
    return status == 1 ? 1 : status == 2 ? 2 : 3;
}

int32_t ConvClubTenureAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    const uint32_t now = Now(), since = club->Personnel().GetManagerSince();
    // The comparison guards the unsigned subtraction: a start at or after the present minute
    // counts as 0 days instead of wrapping. Part days are dropped, so 800 days answers 3.
    const uint32_t days = now > since ? (now - since) / GameTime::kMinutesPerDay : 0;
    return days < 365 ? 1 : days < 730 ? 2 : days < 1095 ? 3 : 4;
}

int32_t ConvJobThreatAnswer(cConversation* c)
{
    cUserManager* user = conv::User(*c);
    if (!user) return 0;
    // The check with 5 has to come first: a user for whom both checks hold must get 3, and asking
    // with 10 first would answer 2.
    if (user->IsUnderThreatBy(5)) return 3;
    return user->IsUnderThreatBy(10) ? 2 : 1;
}

int32_t ConvClubValueAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    const int32_t percent = club->GetLeaguePositionPercent();
    // With whole percentages, 75 and above answers 3, 26 to 74 answers 2, and 25 or less answers
    // 1.
    return percent > 74 ? 3 : percent > 25 ? 2 : 1;
}

int32_t ConvNoAnswer(cConversation*)
{
    return 0;
}

int32_t ConvBoardReviewAnswer(cConversation* c)
{
    cClub* club = conv::UserClub(*c);
    return club ? club->ReviewBoardExpectation(false) : 0;
}

int32_t ConvAnswerFour(cConversation*)
{
    return 4;
}

int32_t ConvPromotionAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    // Compares the record indexes of the two leagues, so the answer depends on the order in which
    // leagues are numbered. An unchanged league answers 2.
    return club->GetSeasonStartLeagueRef().index < club->GetLeagueRef().index ? 1 : 2;
}

int32_t ConvContractMonthsAnswer(cConversation* c)
{
    const cUserManager* user = conv::User(*c);
    const cClub* club = conv::UserClub(*c);
    const cContract* contract =
        user && club ? Game().contracts.FindPersonContract(club->GetRef(), user->GetRef()) : nullptr;
    if (!contract) return 0;
    const uint32_t now = Now();
    // An expired contract counts as 0 months and answers 1, while a missing contract has already
    // answered 0. Part months are dropped, so twelve and a half months count as 12 and answer 2,
    // not 3.
    const uint32_t months = contract->expiry > now ? (contract->expiry - now) / cContract::kMinutesPerMonth : 0;
    return months > 12 ? 3 : months > 3 ? 2 : 1;
}

int32_t ConvReputationAnswer(cConversation* c)
{
    const cUserManager* user = conv::User(*c);
    if (!user) return 0;
    const int32_t percent = user->GetRatingPercent();
    // 91 and above answers 3, 76 to 90 answers 2, anything lower 1.
    return percent > 90 ? 3 : percent > 75 ? 2 : 1;
}

// The board's standing score on the question; false without a user's club.
bool BoardScore(const cConversation& c, int32_t question, float& score)
{
    const cClub* club = conv::UserClub(c);
    if (!club) return false;
    // The score is kept under the board's key, not the club's. When there is no club, score stays
    // as the caller set it, so callers must check the result first.
    score = Game().standings.GetQuestionScore(BoardOf(*club), question);
    return true;
}

template <int32_t Question, int32_t SixthBand> int32_t ConvBoardConfidenceBands(cConversation* c)
{
    float s = 0;
    if (!BoardScore(*c, Question, s)) return 0;
    const float bands[6] = {5, 15, 30, 70, 80, SixthBand};
    for (int32_t i = 0; i < 6; ++i)
        if (s <= bands[i]) return i + 1;
    return 7;
}

int32_t ConvTransferWindowAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    return club->GetTransferWindowStatus(0) == 1 ? 2 : 1;
}

int32_t ConvListedPlayersAnswer(cConversation* c)
{
    const cClub* club = conv::SubjectClub(*c);
    if (!club) return 0;
    const int32_t listed = club->Personnel().CountWithStatus(0xF0);
    // Counts at the subject's club, not the user's own: none answers 1, one to three answers 2,
    // four or more answers 3.
    return listed == 0 ? 1 : listed <= 3 ? 2 : 3;
}

int32_t ConvBoardSatisfiedAnswer(cConversation* c)
{
    float s = 0;
    if (!BoardScore(*c, 0, s)) return 0;
    // Exactly 80 still answers 1. This reads question 0, the same score that
    // ConvBoardConfidenceBands<0, 99> splits more finely.
    return s <= 80 ? 1 : 2;
}

// --- Actions

int32_t ConvTakePendingJob(cConversation*)
{
    g_LogUser.TakePendingJob();
    return 0;
}

int32_t ConvJobChangeMessage(cConversation* c)
{
    cGameCore& game = Game();
    // The club is noted before LeavePendingClub runs, so the message below names the club that was
    // current on entry.
    const RecordRef club(game.users.GetCurrentClubRef().index, kKindClub);
    g_LogUser.LeavePendingClub();
    const RecordRef owner = c->GetOwnerKey();
    // By this point the pending club has already been left; a conversation without a user as owner
    // only goes without the message, and answers 4.
    if (owner.index == 0 || owner.kind != kKindUser) return 4;
    game.standings.SetUserClubContext();
    game.informer.Post(InformerPost{252, RecordRef(0, kKindGameNotice), MessageArgs{owner, club},
                                    RecordRef(c->GetSubject().index, kKindClub), -1});
    return 0;
}

// Takes part of the club's transfer budget away, with the share chosen by the script that is
// running. Every path answers 1, whether or not money moved, so the answer does not tell the
// script if a cut was made.
int32_t ConvBudgetCut(cConversation* c)
{
    cUserManager* user = conv::User(*c);
    const cClub* club = conv::UserClub(*c);
    if (!user || !club) return 1;
    const int32_t b = club->GetTransferBudget();
    int64_t amount = 0;
    switch (c->GetScriptNumber())
    {
    case 62:
        // Divides before multiplying, so the share is worked out on whole hundreds. With a budget
        // of 2,000,000 and a remainder of 3 this is 20,000 * 23 = 460,000. The flag is set even if
        // the amount later turns out to be 0.
        amount = int64_t(b / 100) * (20 + static_cast<int32_t>(NextRandom() % 6));
        user->SetFlagsA(user->GetFlagsA() | cUserManager::kA2);
        break;
    case 59: amount = b / 10; break;
    case 54: amount = int64_t(b / 100) * (30 + static_cast<int32_t>(NextRandom() % 6)); break;
    default: return 1;
    }
    // The share comes from the club's figure but is capped by the user's own transfer budget: a
    // cut of 460,000 against 400,000 left takes 400,000. Nothing is booked or announced for an
    // amount of 0 or less.
    amount = std::min<int64_t>(amount, user->GetTransferBudget());
    if (amount <= 0) return 1;
    const int32_t cut = static_cast<int32_t>(amount);
    ClubTransaction(user->GetRef(), club->GetRef(), cut, 49);
    // The budget is read again after the transaction, and the floor of 0 holds even if that call
    // has already lowered it.
    user->SetTransferBudget(std::max(user->GetTransferBudget() - cut, 0));
    Game().informer.PostMessage(1636, BoardOf(*club), cut);
    return 1;
}

int32_t ConvDeclineJob(cConversation* c)
{
    cClub* club = conv::SubjectClub(*c);
    cUserManager* user = conv::User(*c);
    if (!club || !user) return 0;
    // The pending manager must be compared before the next line clears it. The offer is resolved
    // as refused only when that manager is not this conversation's owner; the application is
    // withdrawn in both cases.
    if (club->GetPendingManager() != c->GetOwnerKey()) club->ResolveManagerOffer(user->GetRef(), false);
    club->SetPendingManager({});
    user->WithdrawApplication(club->GetRef());
    return 0;
}

int32_t ConvSignForClub(cConversation* c)
{
    cClub* club = conv::SubjectClub(*c);
    const cUserManager* user = conv::User(*c);
    if (club && user) club->Personnel().SignPerson(user->GetRef());
    return 0;
}

int32_t ConvClubYearEnd(cConversation* c)
{
    if (cClub* club = conv::UserClub(*c)) club->ReplaceChairman();
    return 0;
}

// --- The manager's own contract and job offers

// The manager contract form of the club's offer to the user; renewing his own contract asks a lower wage.
void WriteOfferForm(cConversation* c, const cClub* club, bool renewal)
{
    // Cleared before the checks, so a failure leaves no old terms behind: an empty buffer reads as
    // an unset subject, and JudgeOfferForm then answers 0.
    c->WorkBuffer().clear();
    const cUserManager* user = conv::User(*c);
    if (!user || !club) return;
    cUserContract offer;
    club->MakeContractOffer(offer, user->GetRef());
    ManagerContractForm form = ManagerContractForm::From(c->GetSubject(), offer, Now());
    // The draw is seeded from the subject and the game's seed, so reopening the talk at the same
    // offer shows the same wage instead of rolling a new one.
    if (renewal) form.wage = LowerOwnContractWage(form.wage, c->GetSubject());
    form.Write(c->WorkBuffer());
}

// The club's answer to the form's terms (1 agrees), with the contract they make; 0 without the club, the user
// or the form's subject.
int32_t JudgeOfferForm(cConversation* c, const cClub* club, const cUserManager* user, cUserContract& proposed)
{
    const ManagerContractForm form = ManagerContractForm::Read(c->WorkBuffer());
    if (!club || !user || !form.subject.IsSet()) return 0;
    cUserContract offer;
    // The club's side is built anew here, since the form carries only the user's proposal. The
    // caller receives the proposed contract even when the club turns it down.
    club->MakeContractOffer(offer, user->GetRef());
    form.MakeContract(proposed, user->GetRef(), Now());
    return club->JudgeContractCounter(offer, proposed);
}

void ConvOwnContractForm(cConversation* c)
{
    WriteOfferForm(c, conv::UserClub(*c), true);
}

int32_t ConvJudgeOwnContract(cConversation* c)
{
    cUserManager* user = conv::User(*c);
    cUserContract proposed;
    const int32_t answer = JudgeOfferForm(c, conv::SubjectClub(*c), user, proposed);
    if (answer != 1) return answer;
    const cClub* own = conv::UserClub(*c);
    // Changes the existing contract in place, so its start minute and parties stay as they were.
    // The cast is needed because the clauses are reached through cUserContract; if there is no
    // such contract, only the user's own wage and state below are updated.
    if (auto* present = own ? dynamic_cast<cUserContract*>(
                                  Game().contracts.FindPersonContract(own->GetRef(), user->GetRef()))
                            : nullptr)
    {
        present->wage = proposed.wage;
        present->expiry = proposed.expiry;
        std::copy(std::begin(proposed.clauses), std::end(proposed.clauses), present->clauses);
    }
    // An answer of 1 guarantees a user, because JudgeOfferForm gives 0 without one. The floor of 0
    // keeps a negative wage from becoming a huge unsigned number.
    user->SetWage(static_cast<uint32_t>(std::max(proposed.wage, 0)));
    user->SetInitialised(1);
    return answer;
}

void ConvJobOfferForm(cConversation* c)
{
    WriteOfferForm(c, conv::SubjectClub(*c), false);
}

int32_t ConvJudgeJobOffer(cConversation* c)
{
    cClub* club = conv::SubjectClub(*c);
    const cUserManager* user = conv::User(*c);
    cUserContract proposed;
    const int32_t answer = JudgeOfferForm(c, club, user, proposed);
    if (answer != 1) return answer;
    // An answer of 1 also means club and user are both set. The agreed terms go along with the
    // acceptance, and the logged-in user's club reference is moved after it.
    club->ResolveManagerOffer(user->GetRef(), true, &proposed);
    g_LogUser.SetClubRef(club->GetRef());
    return answer;
}
} // namespace

void ConvStartJobForm(cConversation* c)
{
    c->WorkBuffer().clear();
    if (!g_GameCore || !conv::SubjectClub(*c)) return;
    const uint32_t now = Now();
    cUserContract contract;
    // Proposes 40,000 to 49,000, always below the offer of 50,000 to 60,000 that ConvStartJob
    // builds from the same draw. A draw of 37 proposes 42,000 (remainder 7) against an offer of
    // 54,000 (37 % 11 = 4).
    const int32_t wage = 49000 - static_cast<int32_t>(StartJobDraw(*c) % 10) * 1000;
    // The manager reference stays empty because no user exists yet.
    contract.Init(wage, now + cContract::kMinutesPerYear, RecordRef(), RecordRef(c->GetSubject().index, kKindClub));
    ManagerContractForm::From(c->GetSubject(), contract, now).Write(c->WorkBuffer());
}

int32_t ConvStartJob(cConversation* c)
{
    cClub* club = conv::SubjectClub(*c);
    const ManagerContractForm form = ManagerContractForm::Read(c->WorkBuffer());
    if (!club || !form.subject.IsSet()) return 0;
    cGameCore& game = Game();
    const uint32_t now = Now();
    const RecordRef clubKey = club->GetRef();
    cUserContract offer, proposed;
    offer.Init(50000 + static_cast<int32_t>(StartJobDraw(*c) % 11) * 1000, now + cContract::kMinutesPerYear,
               RecordRef(), clubKey);
    form.MakeContract(proposed, RecordRef(), now);
    const int32_t answer = club->JudgeContractCounter(offer, proposed);
    // A refusal leaves here before any user is created, so there is nothing to undo and the talk
    // can go on.
    if (answer != 1) return answer;

    if (!g_LogUser.CreateUser()) return 0;
    const RecordRef owner = game.users.GetCurrentUserRef();
    // The contract was made with an empty manager, so the new user's reference has to be written
    // into it, and into the conversation, before JoinClub receives the contract.
    c->SetOwnerKey(owner);
    proposed.person = owner;
    proposed.club = clubKey;
    g_LogUser.JoinClub(clubKey, &proposed);

    cInformer& inbox = game.informer;
    inbox.PostMessage(1082, BoardOf(*club), clubKey);
    inbox.PostMessage(389, RecordRef(static_cast<uint16_t>(club->GetSeededValue()), 34), clubKey);
    inbox.PostMessage(1325, BoardOf(*club), clubKey);
    // Every league of the club's country, in the competition system's order; a home nation's club outside
    // country 76 also hears of country 29's.
    const RecordRef country = *club->GetCountryRef();
    const cCountry* home = country.GetCountry();
    const bool alsoCountry29 = country.index != 76 && home && home->IsHomeNation();
    const RecordRef notices(0, kKindGameNotice);
    RecordRefList leagues;
    game.compDefinitions.GetLeagues(leagues, RecordRef(), false);
    for (int32_t i = 0; i < leagues.GetLength(); ++i)
    {
        const RecordRef league = leagues.Get(i);
        const cPnPComp* definition = league.GetCompetition();
        // A league without a definition gets an empty country, which matches no country that is
        // set.
        const RecordRef leagueCountry = definition ? definition->GetCountryRef() : RecordRef();
        if (leagueCountry != country && !(alsoCountry29 && leagueCountry == RecordRef(29, kKindCountry)))
            continue;
        inbox.PostMessage(126, notices);
        inbox.PostMessage(129, notices, league);
        inbox.PostMessage(132, notices, league);
    }
    // The pass over the players table: the new club's squad is known to its manager from his first day.
    for (cPlayer& player : game.players)
        player.MarkKnownAtUserClub();
    return answer;
}

void PrepareJobOffer(cConversation& conversation, const RecordRef& club)
{
    // The subject must be set first: the form finds the club through its index and seeds the wage
    // draw from index and kind together. A subject of another kind would draw different figures.
    conversation.SetSubject(RecordRef(club.index, kKindClubBoard));
    ConvStartJobForm(&conversation);
}

int32_t AcceptJobOffer(cConversation& conversation)
{
    // Relies on the subject and work buffer that PrepareJobOffer left in the same conversation.
    return ConvStartJob(&conversation);
}

// A row holds either one function that answers at once or, in the last two columns, a pair that
// writes a form and later judges it. Some functions serve two ids. The first-job pair has no row
// because it is called directly.
const ConvRegistryRow kBoardFunctions[] = {
    {5, ConvTakePendingJob, nullptr, nullptr},
    {6, ConvBudgetBandAnswer, nullptr, nullptr},
    {7, ConvSubjectClubBoardReview, nullptr, nullptr},
    {18, ConvCoinToss, nullptr, nullptr},
    {22, ConvManagerRatingAnswer, nullptr, nullptr},
    {68, ConvClubStatusAnswer, nullptr, nullptr},
    {79, ConvClubTenureAnswer, nullptr, nullptr},
    {80, ConvJobThreatAnswer, nullptr, nullptr},
    {82, ConvClubValueAnswer, nullptr, nullptr},
    {83, ConvNoAnswer, nullptr, nullptr},
    {84, ConvNoAnswer, nullptr, nullptr},
    {110, ConvBoardReviewAnswer, nullptr, nullptr},
    {111, ConvAnswerFour, nullptr, nullptr},
    {112, ConvPromotionAnswer, nullptr, nullptr},
    {113, ConvContractMonthsAnswer, nullptr, nullptr},
    {114, ConvReputationAnswer, nullptr, nullptr},
    {115, ConvJobChangeMessage, nullptr, nullptr},
    {116, ConvJobThreatAnswer, nullptr, nullptr},
    {117, nullptr, ConvOwnContractForm, ConvJudgeOwnContract},
    {119, ConvBoardConfidenceBands<0, 99>, nullptr, nullptr},
    {120, ConvBudgetCut, nullptr, nullptr},
    {124, nullptr, ConvJobOfferForm, ConvJudgeJobOffer},
    {125, ConvDeclineJob, nullptr, nullptr},
    {126, ConvSignForClub, nullptr, nullptr},
    {130, ConvTransferWindowAnswer, nullptr, nullptr},
    {131, ConvListedPlayersAnswer, nullptr, nullptr},
    {132, ConvBoardConfidenceBands<4, 95>, nullptr, nullptr},
    {133, ConvBoardSatisfiedAnswer, nullptr, nullptr},
    {134, ConvClubYearEnd, nullptr, nullptr},
};

void RegisterBoardConversationFunctions()
{
    RegisterConversationRows(kBoardFunctions);
}
