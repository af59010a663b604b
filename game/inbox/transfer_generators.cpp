// The generators of the transfer and loan markets and of players' contracts: offers and bids, listings,
// interest from other clubs, loans and their rumours. Most choose their wording by the player's squad status.

#include <utility>

#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfers.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

using namespace generators;

namespace
{
using Ids = std::vector<int32_t>;

// A reference argument of the kind, or refused.
bool RefArg(const GeneratorCall& call, int32_t i, uint16_t kind, RecordRef& out)
{
    // The kind is tested after out is filled, so a refusal can leave a reference of another kind
    // in out. The callers therefore pass a local and copy it into the message parameters only on
    // success.
    return call.args.Ref(i, out) && out.IsOfKind(kind);
}

// The offer whose key the argument holds.
cTransferOffer* OfferArg(const GeneratorCall& call, int32_t i)
{
    int32_t key = 0;
    return call.args.Number(i, key) ? Game().transfers.FindByKey(key) : nullptr;
}

// --- Wordings chosen by the player's squad status: the first case whose bits the status holds wins.
struct StatusCase
{
    // One shared bit is enough to match: 0x300 accepts a status with 0x100, with 0x200 or with
    // both.
    uint16_t mask;
    Ids ids;
};
// RunStatusRow reads a row to fill the parameters and pick the wording, and AddTransferGenerators
// registers the same row with all its ids. A wording added here thus reaches both places with no
// second list to keep in step.
struct StatusRow
{
    int32_t type;
    bool club;    // a2 is a club -> club1
    bool stadium; // stadium <- club1's stadium
    // Tried in order, so the order is the precedence: a status of 0x30 takes the 0x10 list when
    // that case stands before 0x20.
    std::vector<StatusCase> cases;
    Ids otherwise;
};

const std::vector<StatusRow>& StatusRows()
{
    // Built once, on the first call, and never changed afterwards, so the pointers to rows and id
    // lists handed out from it stay valid. For type 416, status 0x20 gives 1074 to 1077, status
    // 0x100 gives 1078 to 1081, and a status with none of the listed bits gives 416 to 419.
    static const std::vector<StatusRow> rows = {
        {423, false, false, {{0x10, {1845, 1846}}, {0x20, {1849, 1850}}, {0x40, {1847, 1848}}}, Run(423, 3)},
        {416,
         true,
         true,
         {{0x10, Run(1066, 4)}, {0x20, Run(1074, 4)}, {0x40, Run(1070, 4)}, {0x300, Run(1078, 4)}},
         Run(416, 4)},
        {480, true, false, {{0x20, Run(477, 3)}, {0x40, Run(474, 3)}}, Run(480, 3)},
        {704, true, true, {{0x10, Run(709, 5)}, {0x20, Run(719, 5)}, {0x40, Run(714, 5)}}, Run(704, 5)},
        {878,
         true,
         false,
         {{0x10, {880, 881}}, {0x20, {882, 883}}, {0x40, {886, 887}}, {0x300, {884, 885}}},
         {878, 879}},
        {888,
         true,
         false,
         {{0x10, {890, 891}}, {0x20, {892, 893}}, {0x40, {894, 895}}, {0x300, {896, 897}}},
         {888, 889}},
    };
    return rows;
}

const StatusRow* FindStatusRow(int32_t type)
{
    for (const StatusRow& row : StatusRows())
        if (row.type == type) return &row;
    return nullptr;
}

// Serves every type in the table. The player must have a record because his status picks the
// wording; the club argument is read only for rows that ask for it, and a missing one refuses the
// message with 1 before any number is drawn.
int32_t RunStatusRow(GeneratorCall& call)
{
    const StatusRow* row = FindStatusRow(call.type);
    if (!row) return 1;
    RecordRef playerRef, clubRef;
    if (!PlayerArg(call, 0, playerRef) || !playerRef.IsPlayer()) return 1;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.person1 = playerRef;
    if (row->club)
    {
        if (!RefArg(call, 1, kKindClub, clubRef)) return 1;
        call.params.club1 = clubRef;
        // This flag is looked at only inside the club branch, so a row that wants a stadium must
        // also set club.
        if (row->stadium)
        {
            const cClub* club = ClubOf(clubRef);
            if (!club) return 1;
            call.params.stadium = club->GetStadiumRef();
        }
    }
    const uint16_t status = player->GetSquadStatus();
    // Starts at the fallback and is moved to the first matching case. It points into the static
    // table, so it is still good after the loop.
    const Ids* ids = &row->otherwise;
    for (const StatusCase& c : row->cases)
        if (status & c.mask)
        {
            ids = &c.ids;
            break;
        }
    return Choose(call, *ids, Draw());
}

// Type 321: the player's club news by status; 0x2 without a club has the one wording.
int32_t Run321(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!PlayerArg(call, 0, playerRef)) return 1;
    if (!playerRef.IsPlayer()) return 3;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.club1 = player->GetClubRef().ClubRefOf();
    // The order of the tests below is the precedence and differs from the table rows above: 0x40
    // and 0x4 both come before 0x20. A status of 0x24 therefore takes 1345 and 1346, not 1347 and
    // 1348.
    const uint16_t s = player->GetSquadStatus();
    const uint32_t draw = Draw();
    if (s & 0x10) return Choose(call, {1341, 1342}, draw);
    if (s & 0x40) return Choose(call, {1343, 1344}, draw);
    if (s & 0x4) return Choose(call, {1345, 1346}, draw);
    if (s & 0x20) return Choose(call, {1347, 1348}, draw);
    if (s & 0x2)
        return call.params.club1.IsOfKind(kKindClub) ? Choose(call, {1349, 1350}, draw)
                                                     : Choose(call, {1350}, draw);
    if (s & 0x800) return Choose(call, {1351, 1352}, draw);
    return Choose(call, Run(321, 3), draw);
}

// Type 684: a club's view of a player, by the low byte of his status.
int32_t Run684(GeneratorCall& call)
{
    RecordRef clubRef, playerRef;
    if (!call.args.Ref(0, clubRef)) return 1;
    if (!clubRef.IsOfKind(kKindClub)) return 4;
    if (!PlayerArg(call, 1, playerRef)) return 1;
    if (!playerRef.IsPlayer()) return 3;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.club1 = clubRef;
    call.params.club2 = player->GetClubRef();
    // The cast drops bits 8 to 15, so a status of 0x300 becomes 0 and falls through to 684 to 688.
    const uint8_t s = static_cast<uint8_t>(player->GetSquadStatus());
    const uint32_t draw = Draw();
    // Each of the first two masks joins two bits, and 0x44 is tested first: a status of 0x60 gives
    // 699 to 703 although it also holds 0x20. The four lists of five together fill 684 to 703, the
    // range registered for this type.
    if (s & 0x44) return Choose(call, Run(699, 5), draw);
    if (s & 0x22) return Choose(call, Run(694, 5), draw);
    if (s & 0x10) return Choose(call, Run(689, 5), draw);
    return Choose(call, Run(684, 5), draw);
}

// Type 785: one post in five names the player's own club.
int32_t Run785(GeneratorCall& call)
{
    RecordRef playerRef, clubRef;
    if (!PlayerArg(call, 0, playerRef) || !playerRef.IsPlayer()) return 1;
    call.params.person1 = playerRef;
    if (!RefArg(call, 1, kKindClub, clubRef)) return 1;
    call.params.club1 = clubRef;
    // This number only decides between the two forms. A draw of 9 leaves 4 and leads to wording
    // 789; a draw of 7 leaves 2, and a second draw then picks from 785 to 788.
    const uint32_t first = Draw();
    if (first % 5 == 4)
    {
        // Replaces the club from the argument with the player's own. If he has none the message is
        // refused; it does not fall back to the other wordings.
        call.params.club1 = playerRef.ClubRefOf();
        if (!call.params.club1.IsOfKind(kKindClub)) return 1;
        return Choose(call, {789}, 0);
    }
    return Choose(call, Run(785, 4), Draw());
}

int32_t Run667(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!PlayerArg(call, 0, playerRef) || !playerRef.IsPlayer()) return 1;
    call.params.person1 = playerRef;
    call.params.club1 = playerRef.ClubRefOf();
    const uint32_t draw = Draw();
    // A player without a club can only get 669, which is also the last of the three wordings open
    // to a player who has one.
    return call.params.club1.IsOfKind(kKindClub) ? Choose(call, Run(667, 3), draw)
                                                 : Choose(call, {669}, draw);
}

// Types 53 and 327: news of a player, worded by whether he plays for the user's club, whichever type it is.
int32_t Run53(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!PlayerArg(call, 0, playerRef) || !playerRef.IsPlayer()) return 1;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.person1 = playerRef;
    const RecordRef clubRef = player->GetClubRef();
    const cClub* club = ClubOf(clubRef);
    if (!club) return 4;
    call.params.club1 = clubRef;
    // Both types end here and the club alone decides: a type 53 call for one of the user's players
    // is worded from 327 to 329. The age is set only for the other wordings.
    if (player->IsAtUserClub()) return Choose(call, Run(327, 3), Draw());
    call.params.number1 = player->GetAge();
    return Choose(call, Run(53, 3), Draw());
}

// Type 816: a club compared with the user's by their stored ratings.
int32_t Run816(GeneratorCall& call)
{
    RecordRef clubRef;
    if (!RefArg(call, 0, kKindClub, clubRef)) return 1;
    call.params.club1 = clubRef;
    const cClub* club = ClubOf(clubRef);
    const cClub* own = ClubOf(Game().users.GetCurrentClubRef());
    if (!club || !own) return 1;
    const uint32_t draw = Draw();
    // The comparison is strict, so a club with the same rating as the user's is worded by 819 and
    // 820 along with the lower rated ones.
    if (own->GetRatingByte() < club->GetRatingByte()) return Choose(call, Run(816, 3), draw);
    return Choose(call, {819, 820}, draw);
}

// --- The player-transfer prologue: a1 a player at a club with a valid manager.
int32_t PlayerAtClub(GeneratorCall& call, int32_t playerRefusal, cPlayer*& player, cClub*& club)
{
    RecordRef ref;
    if (!PlayerArg(call, 0, ref)) return 1;
    if (!ref.IsPlayer()) return playerRefusal;
    player = PlayerOf(ref);
    if (!player) return playerRefusal;
    const RecordRef clubRef = player->GetClubRef();
    club = ClubOf(clubRef);
    if (!club) return 1;
    const RecordRef manager = club->Personnel().GetManagerRef();
    if (!manager.IsManager()) return 1;
    call.params.person1 = ref;
    call.params.club1 = clubRef;
    call.params.manager = manager;
    return 0;
}

// The plain members: T..T+count-1, or a parity choice.
int32_t RunTransferNews(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    const int32_t t = call.type;
    // Must agree with the counts registered in AddTransferGenerators: 140 chooses from 140 to 142,
    // while 149 chooses from 149 and 150.
    const int32_t count = (t == 137 || t == 140 || t == 143) ? 3 : 2;
    return Choose(call, Run(t, count), Draw());
}

int32_t Run135(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    call.params.stadium = club->GetStadiumRef();
    const uint32_t draw = Draw();
    return club->IsHumanManaged() ? Choose(call, {1695, 1696}, draw) : Choose(call, {135, 136}, draw);
}

int32_t Run196(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    // Without this call the choice below would use the number that is thrown away here.
    Draw(); // discarded
    return Choose(call, {196, 144, 145}, Draw());
}

int32_t Run199(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    return Choose(call, Run(199, 3), Draw());
}

int32_t Run193(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    // The sum is worked out by the transfer system at this moment; it is not taken from an offer.
    call.params.money = Game().transfers.ValuePlayer(*player);
    return Choose(call, Run(193, 3), Draw());
}

// Type 202: a player's new contract, with his weekly worth and the years it runs.
int32_t Run202(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 3, player, club); refused != 0) return refused;
    const uint32_t draw = Draw();
    call.params.wage = player->GetWorth();
    // Whole years, rounded down: 30 months left gives 2, and 11 months gives 0.
    call.params.number1 = player->GetContractMonthsLeft() / 12;
    return Choose(call, Run(202, 3), draw);
}

// Closing an offer the way the list closes one: state 3, deadline now.
void CloseOffer(cTransferOffer& offer)
{
    // The offer object stays in use after this: RunOwnClubOffer still reads its club, and
    // RunFailedMove its fee, before withdrawing it.
    offer.SetState(cTransferOffer::kClosed);
    offer.SetTimer(0);
}

// Types 240 and 645: the offer for the player and his own club falls through; it is closed (and 240
// withdraws it) whether or not the message is then kept.
int32_t RunOwnClubOffer(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    // The player's own club is passed as the offering club, so this finds only an offer that his
    // present club has made for him.
    cTransferOffer* offer = Game().transfers.FindByPlayerAndClub(call.params.person1, player->GetClubRef());
    if (!offer) return 1;
    CloseOffer(*offer);
    // Type 240 writes the offer's club to club2 and keeps the club1 set by PlayerAtClub, while 645
    // overwrites club1. The kind check below works on whichever field was written.
    RecordRef& field = call.type == 240 ? call.params.club2 : call.params.club1;
    field = offer->GetPlayerClub();
    if (!field.IsOfKind(kKindClub)) return 1;
    if (call.type == 645) return Choose(call, Run(645, 5), Draw());
    call.params.number1 = player->GetContractMonthsLeft() / 12;
    call.params.wage = player->GetWorth();
    // The answer of Choose is dropped on purpose of the flow here: the offer is withdrawn and 0
    // returned whatever it was. Withdrawing comes last, when nothing more is read from the offer.
    Choose(call, Run(240, 4), Draw());
    offer->Withdraw();
    return 0;
}

// The wording of a player's squad status: the first case whose bits the status holds, else the last list.
const Ids& ByStatus(uint16_t status, const std::vector<StatusCase>& cases, const Ids& otherwise)
{
    // Returns a reference to one of the arguments, so the caller has to keep both lists alive
    // while it uses the result.
    for (const StatusCase& c : cases)
        if (status & c.mask) return c.ids;
    return otherwise;
}

uint16_t StatusOf(const RecordRef& player)
{
    const cPlayer* record = PlayerOf(player);
    // A player without a record counts as status 0, which matches no mask and so leads to the
    // fallback wording.
    return record ? record->GetSquadStatus() : 0;
}

// Type 450: a club is interested in a player; it needs that club's offer for him.
int32_t Run450(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!PlayerArg(call, 0, playerRef) || !playerRef.IsPlayer()) return 1;
    call.params.person1 = playerRef;
    MessageParams& p = call.params;
    call.args.Ref(1, p.club1);
    call.args.Ref(2, p.club2);
    // The offer is looked up by the second club argument, the one that made it; the first may be
    // something other than a club, which is handled below.
    const cTransferOffer* offer = Game().transfers.FindByPlayerAndClub(playerRef, p.club2);
    if (!offer) return 1;
    if (!p.club1.IsOfKind(kKindClub))
    {
        if (!p.club2.IsOfKind(kKindClub)) return 4;
        // With no first club the offering club takes its place, and two wordings of their own are
        // used.
        p.club1 = p.club2;
        return Choose(call, {1872, 1873}, Draw());
    }
    const uint32_t draw = Draw();
    if (offer->GetTransferFlags() & cTransferOffer::kFlagPreContract)
    {
        // The remainder picks both the wording and the roles of the clubs, so it is worked out
        // here and Choose gets a list of one. A draw of 7 leaves 1: the clubs are swapped and the
        // id is 1831. A remainder of 0 keeps them and gives 1830.
        const uint32_t k = draw % 3;
        if (k != 0) std::swap(p.club1, p.club2);
        return Choose(call, {1830 + static_cast<int32_t>(k)}, 0);
    }
    const uint16_t status = StatusOf(playerRef);
    if (status & 0x10) return Choose(call, Run(525, 5), draw);
    if (status & 0x20)
    {
        // Draws leaving 0, 1 or 2 name the offering club in club1 as well; a draw of 12 leaves 2
        // and does so. The same draw goes to Choose, which ties the club to the wording.
        if (draw % 5 <= 2) p.club1 = p.club2;
        return Choose(call, Run(515, 5), draw);
    }
    if (status & 0x40) return Choose(call, Run(520, 5), draw);
    return Choose(call, Run(450, 5), draw);
}

// --- Offers named by their key

// The offer of the first argument with its player, its player's club and the offering club.
struct OfferFacts
{
    // Filled by TakeOffer, and not null once that has returned true. The three references are
    // copies whose kinds have not been checked; each generator tests the ones it needs and picks
    // its own refusal code.
    cTransferOffer* offer = nullptr;
    RecordRef player, playerClub, buyer;
};
bool TakeOffer(const GeneratorCall& call, int32_t i, OfferFacts& out)
{
    out.offer = OfferArg(call, i);
    if (!out.offer) return false;
    out.player = out.offer->GetPlayer();
    out.playerClub = out.offer->GetPlayerClub();
    out.buyer = out.offer->GetClub();
    return true;
}

// Type 461: a bid for a player, told from the buyer's side or, in some wordings, the seller's.
int32_t Run461(GeneratorCall& call)
{
    OfferFacts o;
    if (!TakeOffer(call, 0, o)) return 1;
    MessageParams& p = call.params;
    if (!o.player.IsPlayer()) return 1;
    p.person1 = o.player;
    if (!o.buyer.IsOfKind(kKindClub)) return 1;
    p.club1 = o.buyer;
    p.club2 = o.playerClub;
    if (!p.club2.IsOfKind(kKindClub)) return Choose(call, {1876, 1877}, Draw());
    // Per list, the entries that swap the clubs.
    struct Case
    {
        uint16_t mask;
        int32_t first;
        uint8_t swaps; // bit k: entry k swaps
    };
    // The last entry has mask 0 and is the fallback; the loop below skips it, since c already
    // points to it. As an example of the swap bits, 0x09 has bits 0 and 3 set, so wordings 540 and
    // 543 swap the clubs.
    static constexpr Case kCases[] = {
        {0x10, 540, 0x09}, {0x20, 530, 0x02}, {0x40, 535, 0x08}, {0, 461, 0x04}};
    const uint16_t status = StatusOf(o.player);
    const Case* c = &kCases[3];
    for (const Case& each : kCases)
        if (each.mask && (status & each.mask))
        {
            c = &each;
            break;
        }
    if (c->mask == 0x10) p.club1 = o.playerClub;
    // Drawn here because the swap bit and the id must come from the same k. With status 0x20 and a
    // draw of 6, k is 1, 0x02 has bit 1 set, the clubs swap and the id is 531.
    const uint32_t k = Draw() % 5;
    if (c->swaps >> k & 1)
    {
        p.club1 = o.playerClub;
        p.club2 = o.buyer;
    }
    return Choose(call, {c->first + static_cast<int32_t>(k)}, 0);
}

// Types 1842, 1884, 1887 and 1839: an agreed move, its wait for the window and its completion.
int32_t RunAgreedMove(GeneratorCall& call)
{
    OfferFacts o;
    if (!TakeOffer(call, 0, o)) return 1;
    MessageParams& p = call.params;
    const int32_t t = call.type;
    // The four types share the checks but not the codes: 1884 and 1887 refuse a bad club with 4,
    // the other two with 1.
    const int32_t clubRefusal = t == 1884 || t == 1887 ? 4 : 1;
    // Type 1839 tests the player before the clubs, 1887 after them and with code 3, so the type
    // decides which refusal is given when both are wrong. The other two never look at the player.
    if (t == 1839)
    {
        if (!o.player.IsPlayer()) return 1;
        p.person1 = o.player;
    }
    if (!o.buyer.IsOfKind(kKindClub)) return clubRefusal;
    p.club1 = o.buyer;
    // Leaves before the player's club is looked at, so this type also works for a player without
    // one and does not set club2.
    if (t == 1884) return Choose(call, Run(1884, 3), Draw());
    if (!o.playerClub.IsOfKind(kKindClub)) return clubRefusal;
    p.club2 = o.playerClub;
    if (t == 1887)
    {
        if (!o.player.IsPlayer()) return 3;
        p.person1 = o.player;
        p.money = static_cast<int32_t>(o.offer->GetFee());
        return Choose(call, {1887, 1888}, Draw());
    }
    return Choose(call, Run(t, 3), Draw());
}

// Type 466: the player will not talk to the user's club.
int32_t Run466(GeneratorCall& call)
{
    MessageParams& p = call.params;
    call.args.Ref(0, p.club1);
    const cTransferOffer* offer = OfferArg(call, 1);
    if (!offer) return 1;
    // Tested before the pre-contract flag, so a call without a club gets 1874 or 1875 even when
    // the offer is a pre-contract.
    if (!p.club1.IsOfKind(kKindClub)) return Choose(call, {1874, 1875}, Draw());
    if (offer->GetTransferFlags() & cTransferOffer::kFlagPreContract)
        return Choose(call, {1834, 1835}, Draw());
    return Choose(call, Run(466, 5), Draw());
}

// Types 146, 250 and 248: a move that fell through; the offer is withdrawn once the wording is chosen.
int32_t RunFailedMove(GeneratorCall& call)
{
    OfferFacts o;
    if (!TakeOffer(call, 0, o)) return 1;
    MessageParams& p = call.params;
    const int32_t t = call.type;
    // Done ahead of the checks, so type 248 closes its offer even when the message is then
    // refused.
    if (t == 248) CloseOffer(*o.offer);
    if (!o.playerClub.IsOfKind(kKindClub)) return 1;
    p.person1 = o.player;
    p.money = static_cast<int32_t>(o.offer->GetFee());
    const cClub* buyer = ClubOf(o.buyer);
    const RecordRef buyerManager = buyer ? buyer->Personnel().GetManagerRef() : RecordRef();
    const RecordRef user = Game().users.GetCurrentUserRef();
    int32_t id = 0;
    if (t == 146)
    {
        p.club1 = o.buyer;
        p.club2 = o.playerClub;
        id = Run(146, 3)[Draw() % 3];
    }
    else if (t == 250)
    {
        // One draw sets the order of the clubs and the id together: even puts the player's club
        // first with 251, odd puts the buyer first with 250. The manager is the buyer's in both.
        const bool even = Draw() % 2 == 0;
        p.club1 = even ? o.playerClub : o.buyer;
        p.club2 = even ? o.buyer : o.playerClub;
        p.manager = buyerManager;
        if (!p.manager.IsManager()) return 5;
        id = even ? 251 : 250;
    }
    else
    {
        p.club1 = o.buyer;
        p.club2 = o.playerClub;
        const cClub* seller = ClubOf(o.playerClub);
        // Set only to check that the selling club has a valid manager; the buyer's side replaces
        // it a few lines below. For a human-managed club the current user stands in for the
        // manager.
        p.manager = seller && seller->IsHumanManaged() ? user
                    : seller                           ? seller->Personnel().GetManagerRef()
                                                       : RecordRef();
        if (!p.manager.IsManager()) return 1;
        const bool odd = Draw() % 2 == 1;
        // An odd draw takes the buyer's manager and wording 248. An even draw leads to 249, which
        // needs a manager of the user kind, so with a buyer run by the computer it is refused with
        // 1.
        p.manager = !odd && buyer && buyer->IsHumanManaged() ? user : buyerManager;
        if (!p.manager.IsManager()) return 1;
        if (!odd && !p.manager.IsOfKind(kKindUser)) return 1;
        id = odd ? 248 : 249;
    }
    Choose(call, {id}, 0);
    // Reached only when no check above has refused. The fee and the clubs were copied into the
    // parameters earlier, so the message does not depend on the offer any more.
    o.offer->Withdraw();
    return 0;
}

// Type 545: a club makes its bid public, worded by the player's status.
int32_t Run545(GeneratorCall& call)
{
    OfferFacts o;
    if (!TakeOffer(call, 0, o)) return 1;
    MessageParams& p = call.params;
    if (!o.player.IsPlayer()) return 1;
    p.person1 = o.player;
    const cClub* buyer = ClubOf(o.buyer);
    if (!buyer) return 1;
    p.club1 = o.buyer;
    p.manager = buyer->Personnel().GetManagerRef();
    if (!p.manager.IsManager()) return 1;
    p.stadium = buyer->GetStadiumRef();
    if (!p.stadium.IsOfKind(kKindStadium)) return 1;
    p.club2 = o.playerClub;
    const uint32_t draw = Draw();
    if (!p.club2.IsOfKind(kKindClub)) return Choose(call, {1878}, draw);
    // Static because ByStatus returns a reference into these lists, and so that they are built
    // only once. A status of 0x30 takes 554 to 556, as 0x10 stands first.
    static const std::vector<StatusCase> kCases = {
        {0x10, Run(554, 3)}, {0x20, Run(548, 3)}, {0x40, Run(551, 3)}};
    static const Ids kOtherwise = Run(545, 3);
    return Choose(call, ByStatus(StatusOf(o.player), kCases, kOtherwise), draw);
}

// Countries whose moves among themselves count as domestic.
bool InDomesticGroup(const RecordRef& country)
{
    // The indexes below mean countries only for this kind; a record of another kind with the same
    // index must not match.
    if (country.kind != kKindCountry) return false;
    for (uint16_t index : {29, 64, 71, 76, 94})
        if (country.index == index) return true;
    return false;
}

// Type 56: a rumour about an offer, worded by whether the move stays at home, the player's class and
// whether the buyer plays soon.
int32_t Run56(GeneratorCall& call)
{
    OfferFacts o;
    if (!TakeOffer(call, 0, o)) return 1;
    const cPlayer* player = PlayerOf(o.player);
    if (!player) return 1;
    const int32_t ability = player->CalcAbility();
    const cClub* seller = ClubOf(o.playerClub);
    const cClub* buyer = ClubOf(o.buyer);
    if (!buyer) return 1;
    const RecordRef buyerManager = buyer->Personnel().GetManagerRef();
    if (!buyerManager.IsManager()) return 1;
    // May be null when no match is found; that only narrows the wordings below and does not refuse
    // the message.
    const cFixture* next = Game().compSystem.GetFixSystem().FindNextFixture(o.buyer, buyer->GetLeagueRef());

    MessageParams& p = call.params;
    p.club1 = o.buyer;
    p.person1 = o.player;
    p.manager = buyerManager;
    p.money = static_cast<int32_t>(o.offer->GetFee());
    // A player without a club is allowed here: club2 is left empty and the second set of wordings
    // further down is used.
    p.club2 = seller ? o.playerClub : RecordRef();
    p.number1 = o.offer->GetYears();
    p.wage = static_cast<int32_t>(o.offer->GetWage());
    p.stadium = buyer->GetStadiumRef();
    p.competition1 = buyer->GetLeagueRef();
    p.country = *buyer->GetCountryRef();
    // The limit is inclusive: 85 is a star, 84 is not.
    const bool star = ability >= 85;

    const RecordRef buyerCountry = *buyer->GetCountryRef(), nationality = player->GetCountryRef();
    Ids ids;
    if (seller)
    {
        const RecordRef sellerCountry = *seller->GetCountryRef();
        // Any of three things makes the move domestic: both clubs in one country, a buyer from the
        // player's own country, or both clubs' countries in the group. Clubs from countries 29 and
        // 64 thus count as domestic to each other.
        const bool domestic = buyerCountry == sellerCountry || buyerCountry == nationality ||
                              (InDomesticGroup(buyerCountry) && InDomesticGroup(sellerCountry));
        if (domestic && !star)
            ids = next ? Ids{56, 57, 58, 59, 115, 116, 117} : Ids{56, 58, 59, 115, 116, 117};
        else if (domestic && next)
        {
            // The date is set only on this path, for a domestic star whose buyer has a fixture;
            // wording 118 is offered only here. Without a fixture the choice is 119 alone.
            p.date = static_cast<int32_t>(next->GetKickOffMinutes());
            ids = Ids{118, 119};
        }
        else if (domestic)
            ids = Ids{119};
        else
            ids = star ? Ids{122, 123, 246, 247} : Ids{120, 121, 244, 245};
    }
    else
    {
        // With no selling club the player's nationality takes the place of the seller's country in
        // the group test.
        const bool domestic =
            buyerCountry == nationality || (InDomesticGroup(buyerCountry) && InDomesticGroup(nationality));
        if (domestic)
            ids = star ? Run(1822, 2) : Run(1818, 4);
        else
            ids = star ? Run(1828, 2) : Run(1824, 4);
    }
    return Choose(call, ids, Draw());
}

Ids Join(std::initializer_list<Ids> lists)
{
    // Lists are joined in the order given and repeated ids are kept.
    Ids all;
    for (const Ids& l : lists)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}
} // namespace

// Pairs each type with the function that runs it and the ids that function may choose. The two are
// written separately outside the status rows, so a wording added to a function has to be added to
// its list here too.
void AddTransferGenerators(std::vector<OwnGenerator>& out)
{
    for (const StatusRow& row : StatusRows())
    {
        Ids ids = row.otherwise;
        for (const StatusCase& c : row.cases)
            ids.insert(ids.end(), c.ids.begin(), c.ids.end());
        out.push_back({row.type, &RunStatusRow, ids});
    }
    out.push_back({321, &Run321, Join({Run(321, 3), Run(1341, 12)})});
    out.push_back({684, &Run684, Run(684, 20)});
    out.push_back({785, &Run785, Run(785, 5)});
    out.push_back({667, &Run667, Run(667, 3)});
    out.push_back({53, &Run53, Join({Run(53, 3), Run(327, 3)})});
    // Shares the function of type 53, whose entry above already lists 327 to 329, so this one
    // carries no ids.
    out.push_back({327, &Run53, {}});
    out.push_back({816, &Run816, Run(816, 5)});

    for (int32_t t : {137, 140, 143})
        out.push_back({t, &RunTransferNews, Run(t, 3)});
    // Each of these owns its number and the next, which is why they go up in twos: 149 has 149 and
    // 150, then 151 follows.
    for (int32_t t :
         {236, 238, 149, 151, 153, 155, 157, 159, 161, 163, 165, 167, 169, 171, 173, 175, 177, 179, 181, 183})
        out.push_back({t, &RunTransferNews, Run(t, 2)});
    out.push_back({135, &Run135, {135, 136, 1695, 1696}});
    // Ids 144 and 145 also belong to type 143 above, so an id does not point to a single type.
    out.push_back({196, &Run196, {196, 144, 145}});
    out.push_back({199, &Run199, Run(199, 3)});
    out.push_back({193, &Run193, Run(193, 3)});
    out.push_back({202, &Run202, Run(202, 3)});
    out.push_back({240, &RunOwnClubOffer, Run(240, 4)});
    out.push_back({645, &RunOwnClubOffer, Run(645, 5)});
    out.push_back({450, &Run450, Join({{1830, 1831, 1832, 1872, 1873}, Run(450, 5), Run(515, 15)})});

    // Offers and loan entries by key.
    out.push_back({461, &Run461, Join({Run(461, 5), Run(530, 15), {1876, 1877}})});
    out.push_back({1842, &RunAgreedMove, Run(1842, 3)});
    out.push_back({466, &Run466, Join({Run(466, 5), {1834, 1835, 1874, 1875}})});
    out.push_back({1884, &RunAgreedMove, Run(1884, 3)});
    out.push_back({1887, &RunAgreedMove, {1887, 1888}});
    out.push_back({1839, &RunAgreedMove, Run(1839, 3)});
    out.push_back({146, &RunFailedMove, Run(146, 3)});
    out.push_back({250, &RunFailedMove, {250, 251}});
    out.push_back({248, &RunFailedMove, {248, 249}});
    // The ranges cover every branch of Run56: 115 to 123 holds the domestic and foreign wordings,
    // and 1818 to 1829 the four lists for a player without a club.
    out.push_back({56, &Run56, Join({Run(56, 4), Run(115, 9), Run(244, 4), Run(1818, 12)})});
    out.push_back({545, &Run545, Join({Run(545, 12), {1878}})});
}

namespace generators
{
bool PlayerArg(const GeneratorCall& call, int32_t i, RecordRef& out)
{
    const MessageArg& arg = call.args[i];
    // A reference is passed on whatever its kind, so a true answer does not mean a player; callers
    // still have to test IsPlayer.
    if (arg.kind == MessageArg::kRef)
    {
        out = arg.ref;
        return true;
    }
    // An offer handed over whole stands for its player, the first of its terms.
    if (arg.kind != MessageArg::kNumber) return false;
    const cTransferOffer* offer = Game().transfers.FindByKey(arg.number);
    if (!offer) return false;
    out = offer->GetPlayer();
    return true;
}
} // namespace generators
