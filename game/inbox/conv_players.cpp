// Conversation functions for one player: the personal terms the user offers him (in a transfer or as a
// renewal), his position, his squad status, his complaints about being listed, buying out his contract and
// his rank in the user's squad. Without the player, offer or message they need they answer 0 and change
// nothing.
#include <algorithm>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/contracts.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfers.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_lookups.h"
#include "game/clubs/transfer_contract.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "engine/core/random.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

namespace
{
constexpr int32_t kMsgBuyOutUnaffordable = 732;
constexpr int32_t kMsgBuyOutRefused = 735;
constexpr int32_t kMsgListedAsFirstTeam = 234;
constexpr int32_t kMsgListedAsSquad = 238;
constexpr int32_t kMsgListedAsReserve = 236;
constexpr int32_t kBuyOutPayment = 50;
constexpr int32_t kSquadRoom = 50;
// The player's own club must hold more than this many players before the buy-out. A squad of 16 is
// refused; a squad of 17 passes and is left with 16.
constexpr int32_t kMinimumSquadForBuyOut = 16;
// Serves both as the upper bound of the wage entry and as the stop for the raising loop in
// ConvAskWageForm.
constexpr int32_t kMaxWage = 250000;

cInformer& Inbox()
{
    return Game().informer;
}

// --- The contract form

PlayerContractForm ContractFormOf(const cContractOffer& offer, bool renewal)
{
    // Each entry starts with the offer's present value, followed by its bounds, so a wage runs
    // from 250 to 250000. Club and player travel in the form too: ApplyToOffer checks the player
    // against the offer, and ConvJudgeRenewal rebuilds its offer from both.
    PlayerContractForm form;
    form.club = offer.GetClub();
    form.player = offer.GetPlayer();
    form.wage = {static_cast<int32_t>(offer.GetWage()), 250, kMaxWage, 0};
    form.years = {offer.GetYears(), 1, cContractOffer::kMaxYears, 1};
    form.goalBonus = {static_cast<int32_t>(offer.GetGoalBonus()), 0, 50000, 0};
    // A renewal has no signing fee, so its entry stays default. ApplyContractForm takes the same
    // renewal argument and then leaves the offer's fee alone; the two calls must agree on it.
    form.signingFee = renewal ? ConvEditEntry{} : ConvEditEntry{static_cast<int32_t>(offer.GetSigningFee()), 0, 100000000, 0};
    form.cleanSheetBonus = {static_cast<int32_t>(offer.GetCleanSheetBonus()), 0, 50000, 0};
    form.star = {offer.HasStarPlayerTerm() ? 1 : 0, 0, 1, 1};
    form.veteran = {offer.HasVeteranTerm() ? 1 : 0, 0, 1, 1};
    form.young = {offer.HasYoungPlayerTerm() ? 1 : 0, 0, 1, 1};
    return form;
}

// The reverse of ContractFormOf for the terms alone. Club and player are not written, so the
// caller must have set or checked them on the offer first.
void ApplyContractForm(const PlayerContractForm& form, cContractOffer& offer, bool renewal)
{
    // Money entries are held at 0: a negative one would wrap to a huge unsigned amount.
    offer.SetWage(static_cast<uint32_t>(std::max(form.wage.value, 0)));
    offer.SetYears(form.years.value & 0xFFFF);
    if (!renewal) offer.SetSigningFee(static_cast<uint32_t>(std::max(form.signingFee.value, 0)));
    offer.SetGoalBonus(static_cast<uint32_t>(std::max(form.goalBonus.value, 0)));
    offer.SetCleanSheetBonus(static_cast<uint32_t>(std::max(form.cleanSheetBonus.value, 0)));
    offer.SetVeteranTerm(form.veteran.value != 0);
    offer.SetStarPlayerTerm(form.star.value != 0);
    offer.SetYoungPlayerTerm(form.young.value != 0);
}

// The selected offer with the form's terms applied, and its player; null when the form, the offer or the
// player is gone, or the form was made for another player.
cTransferOffer* ApplyToOffer(cConversation* conversation, cPlayer** player)
{
    PlayerContractForm form;
    cTransferOffer* offer = ConvSelectedOffer();
    // The offer is looked up afresh from the selected message, which need not be the one the form
    // was made from. Comparing the players keeps one player's terms from landing on another's
    // offer.
    if (!offer || !LoadConvForm(*conversation, form) || form.player != offer->GetPlayer()) return nullptr;
    cPlayer* p = offer->GetPlayer().GetPlayer();
    if (!p) return nullptr;
    // Written only after every check has passed, so a null result leaves the offer as it was. The
    // terms go onto the live offer and stay there even if the player then refuses them.
    ApplyContractForm(form, *offer, false);
    *player = p;
    return offer;
}

void ConvContractForm(cConversation* conversation)
{
    if (const cTransferOffer* offer = ConvSelectedOffer()) StoreConvForm(*conversation, ContractFormOf(*offer, false));
}

// Unlike ConvContractForm, which only reads the offer, this replaces its terms with the default
// ones before the form is made. Opening the form therefore already changes the offer.
void ConvDefaultContractForm(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return;
    offer->MakeDefaultOffer(100);
    StoreConvForm(*conversation, ContractFormOf(*offer, false));
}

// The wage the player asks: the cheapest acceptable terms raised until they meet his required score, then
// raised again 0 to 3 times by a draw seeded with his key, so that he asks the same each time.
void ConvAskWageForm(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer || !offer->GetPlayer().IsPlayer()) return;
    // Starting from the default terms drops whatever an earlier round left on the offer, which the
    // repeatable result depends on.
    offer->MakeDefaultOffer(100);
    // Stops at the form's wage maximum: a score that no wage reaches would raise for ever.
    while (offer->Score(nullptr) < offer->GetRequiredScore(1) && offer->GetWage() < uint32_t(kMaxWage))
        offer->RaiseWage();
    const RecordRef key = offer->GetPlayer();
    // The kind goes into the top byte and the index is added below it; the mask keeps the seed
    // within 31 bits. Kind 2 with index 100 gives 33554432 + 100 + 53543 = 33608075, which the
    // mask leaves unchanged.
    const uint32_t seed = ((uint32_t(key.kind) << 24) + key.index + 53543u) & 0x7FFFFFFFu;
    // The remainder gives 0 to 3 extra raises: a draw of 7 gives 3, a draw of 8 gives none.
    const uint32_t k = ParkMillerStep(seed) % 4;
    for (uint32_t i = 0; i < k; ++i)
        offer->RaiseWage();
    // The asked wage is now on the offer as well as in the form, and the user's edits replace it
    // when ConvJudgeWageFinal applies the form.
    StoreConvForm(*conversation, ContractFormOf(*offer, false));
}

// The player's answer to the form's terms; Asking goes to his required-score query (1 after the wage talk).
template <int Asking> int ConvJudgeContractTerms(cConversation* conversation)
{
    cPlayer* player = nullptr;
    cTransferOffer* offer = ApplyToOffer(conversation, &player);
    // ApplyToOffer sets the player whenever it returns an offer, so he needs no test of his own.
    // His answer is passed on unchanged, with 0 standing for nothing to judge.
    return offer ? player->ConsiderContractOffer(*offer, Asking) : 0;
}

// Id 14: the terms after the wage talk.
int ConvJudgeWageFinal(cConversation* conversation)
{
    return ConvJudgeContractTerms<1>(conversation);
}

// Id 20: the terms of the default offer as the user left them.
int ConvJudgeContractForm(cConversation* conversation)
{
    return ConvJudgeContractTerms<0>(conversation);
}

// Puts the terms on the offer without asking the player: 1 means they were applied, 0 that nothing
// was changed.
int ConvApplyContractForm(cConversation* conversation)
{
    cPlayer* player = nullptr;
    return ApplyToOffer(conversation, &player) ? 1 : 0;
}

int ConvJudgeContractFormExact(cConversation* conversation)
{
    cPlayer* player = nullptr;
    cTransferOffer* offer = ApplyToOffer(conversation, &player);
    if (!offer) return 0;
    // Folds the player's answers into two: 1 for acceptance, 2 for every other reply.
    // ConvJudgeContractForm passes the same query's answer on in full.
    return player->ConsiderContractOffer(*offer, 0) == cPlayer::kOfferAccepted ? 1 : 2;
}

// --- Renewal

void ConvRenewalForm(cConversation* conversation)
{
    cPlayer* player = conversation->GetSubject().IsPlayer() ? conversation->GetSubject().GetPlayer() : nullptr;
    if (!player) return;
    // A renewal has no transfer offer behind it. This one lives only for the call, and the form
    // carries its terms, player and club over to ConvJudgeRenewal.
    cContractOffer offer;
    offer.SetPlayer(player->GetRef());
    offer.SetClub(player->cPerson::GetClubRef());
    // A negative result means there is no demand to show, so no form is stored.
    if (player->BuildContractDemand(offer) < 0) return;
    StoreConvForm(*conversation, ContractFormOf(offer, true));
}

int ConvJudgeRenewal(cConversation* conversation)
{
    PlayerContractForm form;
    if (!LoadConvForm(*conversation, form)) return 0;
    cPlayer* player = form.player.IsPlayer() ? form.player.GetPlayer() : nullptr;
    if (!player) return 0;
    cContractOffer offer;
    offer.SetPlayer(form.player);
    offer.SetClub(form.club);
    ApplyContractForm(form, offer, true);
    // Set before the player is asked, so that he judges the offer as a renewal; the OR keeps any
    // other flags already there.
    offer.SetFlags(static_cast<uint8_t>(offer.GetFlags() | cContractOffer::kFlagRenewal));
    const int32_t answer = player->ConsiderContractOffer(offer, 0);
    // Until he accepts, the terms exist only in the local offer. The contract takes them only if
    // the one found is a cTransferContract, and his answer is returned either way.
    if (answer == cPlayer::kRenewalAccepted)
        if (auto* contract = dynamic_cast<cTransferContract*>(Game().contracts.FindPlayerContractOf(form.player)))
            contract->ApplyOffer(offer, Game().clock.GetTime());
    return answer;
}

// --- Position

void ConvPositionForm(cConversation* conversation)
{
    const cPlayer* player = ConvPlayer(*conversation);
    if (!player) return;
    PositionForm form;
    form.player = player->GetRef();
    // A position outside 1 to 18 is shown as the nearest end, so 0 appears as 1; the player's own
    // value is not touched here.
    form.position = {std::clamp<int32_t>(player->GetPosition(), 1, 18), 1, 18, 1};
    StoreConvForm(*conversation, form);
}

int ConvJudgePosition(cConversation* conversation)
{
    PositionForm form;
    if (!LoadConvForm(*conversation, form)) return 0;
    cPlayer* player = form.player.IsPlayer() ? form.player.GetPlayer() : nullptr;
    if (!player) return 0;
    // Clamped again because the value comes back from the user's form: 25 is judged, and if agreed
    // stored, as 18.
    const int32_t position = std::clamp(form.position.value, 1, 18);
    const int32_t answer = player->ConsiderPositionChange(position);
    // Only answer 1 moves him; any other answer is returned with his position unchanged.
    if (answer == 1) player->SetPosition(static_cast<PlayerPosition>(position));
    return answer;
}

// --- Actions

int ConvPlayerStatusAnswer(cConversation* conversation)
{
    const cPlayer* player = ConvPlayer(*conversation);
    if (!player) return 0;
    // Tested before the status bits, so a free agent gets 7 whatever his squad status holds.
    if (player->IsFreeAgent()) return 7;
    const uint32_t status = player->GetSquadStatus();
    // Several bits may be set at once and the first match wins, so the order of these tests
    // matters. A status of 0x50 has both 0x40 and 0x10 and answers 3, not 6; with none of the
    // tested bits the answer is 1.
    if (status & (0x0004 | 0x0008)) return 2;
    if (status & (0x0040 | 0x0080)) return 3;
    if (status & 0x0002) return 4;
    if (status & 0x0020) return 5;
    if (status & 0x0010) return 6;
    return 1;
}

int ConvScoreGapAnswer(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    // A shortfall of up to 5 points still counts as close. With 60 required, a score of 55 answers
    // 1 and 54 answers 2.
    return offer->Score(nullptr) < offer->GetRequiredScore(1) - 5 ? 2 : 1;
}

int ConvFundsAnswer(cConversation* conversation)
{
    const cUserManager* user = conversation->GetUser();
    if (!user) return 0;
    // Funds of exactly 0 count as not overdrawn and answer 2.
    return ConvUserFunds(user) < 0 ? 1 : 2;
}

int ConvPlayerListComplaint(cConversation* conversation)
{
    cPlayer* player = ConvPlayer(*conversation);
    if (!player) return 0;
    // Read before the status is overwritten below, since the choice of message depends on the old
    // value.
    const uint32_t status = player->GetSquadStatus();
    // The bits are tested in a fixed order, 0x10, then 0x40, then 0x20, so 0x50 posts message 234.
    // These are the values that ConvSquadStatus16, ConvSquadStatus64 and ConvSquadStatus32 set.
    const int32_t type = (status & 0x10) ? kMsgListedAsFirstTeam
                         : (status & 0x40) ? kMsgListedAsSquad
                         : (status & 0x20) ? kMsgListedAsReserve
                                           : 0;
    if (type != 0) Inbox().PostMessage(type, player->GetRef(), player->GetRef());
    // Done even when no message was posted.
    player->SetSquadStatus(1);
    return 0;
}

// Where the player stands in the user's squad by ability, best first (an entry that is not a player sorts
// ahead of every player).
int ConvSquadRankAnswer(cConversation* conversation)
{
    const cClub* club = conv::UserClub(*conversation);
    const cPlayer* about = ConvAboutPlayer();
    if (!club || !about) return 0;
    RecordRefList squad;
    squad.Allocate(kSquadRoom, nullptr);
    club->Personnel().CopySquadList(squad);
    struct Ranked
    {
        RecordRef ref;
        int32_t ability;
    };
    std::vector<Ranked> ranked;
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const RecordRef ref = squad.Get(i);
        const cPlayer* p = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
        ranked.push_back({ref, p ? p->CalcAbility() : INT32_MAX});
    }
    // The stable sort keeps players of equal ability in squad-list order, so the same squad gives
    // the same ranks each time.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.ability > b.ability; });
    // The index counts from 0: the first three places answer 1, places 4 to 16 answer 2, places 17
    // to 26 answer 3 and the rest 4.
    for (size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].ref == about->GetRef())
            return i < 3 ? 1 : i <= 15 ? 2 : i <= 25 ? 3 : 4;
    // A player who is not in the squad list gets the same answer as one of its top three.
    return 1;
}

int ConvBuyOutPlayer(cConversation* conversation)
{
    cPlayer* player = ConvAboutPlayer();
    cUserManager* user = conversation->GetUser();
    cClub* club = conv::UserClub(*conversation);
    if (!player || !user || !club) return 0;
    const RecordRef board(club->GetRef().index, kKindClubBoard);
    const RecordRef ref = player->GetRef();
    const int32_t price = player->GetContractPayOff();
    // Widened to 64 bits so the subtraction cannot overflow. Funds equal to the price are enough,
    // as the result is then 0.
    if (int64_t(ConvUserFunds(user)) - price < 0)
    {
        Inbox().PostMessage(kMsgBuyOutUnaffordable, board, ref);
        return 0;
    }
    // This is the club the player belongs to now, looked up separately from the user's club that
    // pays.
    cClub* own = player->cPerson::GetClubRef().GetClub();
    if (!own || own->RefusesRelease(ref) != 0 ||
        own->Personnel().GetSquad().GetLength() <= kMinimumSquadForBuyOut)
    {
        Inbox().PostMessage(kMsgBuyOutRefused, board, ref);
        return 0;
    }
    // All refusals have returned by this point. From here on the steps change tactics, squad,
    // offers and money, so a new condition belongs above this line.
    user->ReplacePlayerInTactics(ref);
    own->Personnel().RemovePerson(ref, 0);
    cGameCore& game = Game();
    // The null argument names no offer to spare, whereas ConvAcceptBidOffer passes the one it
    // wants to keep.
    game.transfers.CloseOffersOfPlayerExcept(ref, nullptr);
    game.loans.CancelForPlayer(ref);
    // Goes straight to the field instead of through SetSquadStatus, and only for a player whose
    // flags are all clear.
    if (player->GetPlayerFlags() == 0) player->Fields().squadStatus = 1;
    // His club reference is emptied only after the club has removed him; a lookup through it from
    // here on no longer leads to that club.
    player->SetClub(RecordRef());
    ClubTransaction(ref, club->GetRef(), price, kBuyOutPayment);
    return 0;
}

// Finds the player by the subject's index without first testing its kind, while
// ConvSquadStatus2048 insists on a player subject and ConvSquadStatus16 goes through ConvPlayer.
template <uint32_t Status> int ConvSquadStatusOfSubjectIndex(cConversation* conversation)
{
    cPlayer* player = conversation->GetSubject().GetPlayerByIndex();
    if (!player) return 0;
    player->SetSquadStatus(Status);
    return 0;
}

int ConvSquadStatus32(cConversation* conversation)
{
    return ConvSquadStatusOfSubjectIndex<32>(conversation);
}

int ConvSquadStatus64(cConversation* conversation)
{
    return ConvSquadStatusOfSubjectIndex<64>(conversation);
}

int ConvSquadStatus16(cConversation* conversation)
{
    cPlayer* player = ConvPlayer(*conversation);
    if (player) player->SetSquadStatus(16);
    return 0;
}

int ConvSquadStatus2048(cConversation* conversation)
{
    cPlayer* player = conversation->GetSubject().IsPlayer() ? conversation->GetSubject().GetPlayer() : nullptr;
    if (player) player->SetSquadStatus(2048);
    return 0;
}

int ConvContractYearsAnswer(cConversation* conversation)
{
    const cPlayer* player = ConvPlayer(*conversation);
    if (!player) return 0;
    PlayerContractInfo contract;
    // Having no contract answers 1, the same as a contract with no years left.
    if (!Game().contracts.FindPlayerContract(player->GetRef(), contract)) return 1;
    return contract.yearsLeftByMonth <= 0 ? 1 : 2;
}

// A row holds an id and either a single function that acts or answers, or a pair: one that fills
// the form and one that reads it back. Both halves of a pair must use the same form type, as with
// PositionForm in row 100.
const ConvRegistryRow kPlayerFunctions[] = {
    {10, ConvPlayerStatusAnswer, nullptr, nullptr},
    {14, nullptr, ConvAskWageForm, ConvJudgeWageFinal},
    {16, nullptr, ConvContractForm, ConvApplyContractForm},
    {17, ConvScoreGapAnswer, nullptr, nullptr},
    {20, nullptr, ConvDefaultContractForm, ConvJudgeContractForm},
    {21, nullptr, ConvContractForm, ConvJudgeContractFormExact},
    {96, ConvFundsAnswer, nullptr, nullptr},
    {97, ConvPlayerListComplaint, nullptr, nullptr},
    {98, ConvSquadRankAnswer, nullptr, nullptr},
    {99, ConvBuyOutPlayer, nullptr, nullptr},
    {100, nullptr, ConvPositionForm, ConvJudgePosition},
    {101, ConvSquadStatus32, nullptr, nullptr},
    {102, ConvSquadStatus64, nullptr, nullptr},
    {103, ConvSquadStatus16, nullptr, nullptr},
    {105, nullptr, ConvRenewalForm, ConvJudgeRenewal},
    {106, ConvContractYearsAnswer, nullptr, nullptr},
    {108, ConvSquadStatus2048, nullptr, nullptr},
};
} // namespace

// Posts a listing message for each slot that is both ticked and holds a player; other slots are
// skipped. It is not in the table above but has external linkage, so other code calls it directly.
int32_t ConvApplyPlayerSelection(cConversation& conversation)
{
    const PlayerSelectionForm* form = conversation.GetPlayerSelection();
    if (!form) return 0;
    for (int32_t i = 0; i < PlayerSelectionForm::kSlots; ++i)
        if (form->selected[i] && form->players[i].IsPlayer())
            if (const cPlayer* player = form->players[i].GetPlayer()) player->PostListingMessage();
    return 0;
}

// The table is local to this source file, so its functions become reachable by id only once this
// has run.
void RegisterPlayerConversationFunctions()
{
    RegisterConversationRows(kPlayerFunctions);
}
