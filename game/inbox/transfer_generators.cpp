// The generators of the transfer and loan markets and of players' contracts: offers and bids, listings,
// interest from other clubs, loans and their rumours. Most choose their wording by the player's squad status.

#include <utility>

#include "game/clubs/club.h"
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
    return call.args.Ref(i, out) && out.IsOfKind(kind);
}

// A deal the markets do not hold yet refuses with 1; once they hold it, reading it comes with them.
int32_t NotHeldYet(const void* /*found*/)
{
    return 1;
}

// The offer whose key the argument holds; the market lists none until it is built, so these refuse with 1.
cTransferOffer* OfferArg(const GeneratorCall& call, int32_t i)
{
    int32_t key = 0;
    return call.args.Number(i, key) ? Game().transfers.FindByKey(key) : nullptr;
}

// --- Wordings chosen by the player's squad status: the first case whose bits the status holds wins.
struct StatusCase
{
    uint16_t mask;
    Ids ids;
};
struct StatusRow
{
    int32_t type;
    bool club;    // a2 is a club -> club1
    bool stadium; // stadium <- club1's stadium
    std::vector<StatusCase> cases;
    Ids otherwise;
};

const std::vector<StatusRow>& StatusRows()
{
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

int32_t RunStatusRow(GeneratorCall& call)
{
    const StatusRow* row = FindStatusRow(call.type);
    if (!row) return 1;
    RecordRef playerRef, clubRef;
    if (!RefArg(call, 0, kKindPlayer, playerRef)) return 1;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.person1 = playerRef;
    if (row->club)
    {
        if (!RefArg(call, 1, kKindClub, clubRef)) return 1;
        call.params.club1 = clubRef;
        if (row->stadium)
        {
            const cClub* club = ClubOf(clubRef);
            if (!club) return 1;
            call.params.stadium = club->GetStadiumRef();
        }
    }
    const uint16_t status = player->GetSquadStatus();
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
    if (!call.args.Ref(0, playerRef)) return 1;
    if (!playerRef.IsPlayer()) return 3;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.club1 = player->GetClubRef().ClubRefOf();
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
    if (!call.args.Ref(1, playerRef)) return 1;
    if (!playerRef.IsPlayer()) return 3;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.club1 = clubRef;
    call.params.club2 = player->GetClubRef();
    const uint8_t s = static_cast<uint8_t>(player->GetSquadStatus());
    const uint32_t draw = Draw();
    if (s & 0x44) return Choose(call, Run(699, 5), draw);
    if (s & 0x22) return Choose(call, Run(694, 5), draw);
    if (s & 0x10) return Choose(call, Run(689, 5), draw);
    return Choose(call, Run(684, 5), draw);
}

// Type 785: one post in five names the player's own club.
int32_t Run785(GeneratorCall& call)
{
    RecordRef playerRef, clubRef;
    if (!RefArg(call, 0, kKindPlayer, playerRef)) return 1;
    call.params.person1 = playerRef;
    if (!RefArg(call, 1, kKindClub, clubRef)) return 1;
    call.params.club1 = clubRef;
    const uint32_t first = Draw();
    if (first % 5 == 4)
    {
        call.params.club1 = playerRef.ClubRefOf();
        if (!call.params.club1.IsOfKind(kKindClub)) return 1;
        return Choose(call, {789}, 0);
    }
    return Choose(call, Run(785, 4), Draw());
}

int32_t Run667(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!RefArg(call, 0, kKindPlayer, playerRef)) return 1;
    call.params.person1 = playerRef;
    call.params.club1 = playerRef.ClubRefOf();
    const uint32_t draw = Draw();
    return call.params.club1.IsOfKind(kKindClub) ? Choose(call, Run(667, 3), draw) : Choose(call, {669}, draw);
}

// Types 53 and 327: news of a player, worded by whether he plays for the user's club, whichever type it is.
int32_t Run53(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!RefArg(call, 0, kKindPlayer, playerRef)) return 1;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    call.params.person1 = playerRef;
    const RecordRef clubRef = player->GetClubRef();
    const cClub* club = ClubOf(clubRef);
    if (!club) return 4;
    call.params.club1 = clubRef;
    if (club->IsHumanManaged()) return Choose(call, Run(327, 3), Draw());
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
    if (own->GetRatingByte() < club->GetRatingByte()) return Choose(call, Run(816, 3), draw);
    return Choose(call, {819, 820}, draw);
}

// --- The player-transfer prologue: a1 a player at a club with a valid manager.
int32_t PlayerAtClub(GeneratorCall& call, int32_t playerRefusal, cPlayer*& player, cClub*& club)
{
    RecordRef ref;
    if (!call.args.Ref(0, ref)) return 1;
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
    call.params.number1 = player->GetContractMonthsLeft() / 12;
    return Choose(call, Run(202, 3), draw);
}

// Types 240 and 645 report the offer for the player and his own club; until the markets are
// built there is none and they refuse.
int32_t RunOwnClubDeal(GeneratorCall& call)
{
    cPlayer* player = nullptr;
    cClub* club = nullptr;
    if (const int32_t refused = PlayerAtClub(call, 1, player, club); refused != 0) return refused;
    const RecordRef playerRef = call.params.person1, clubRef = player->GetClubRef();
    return NotHeldYet(Game().transfers.FindByPlayerAndClub(playerRef, clubRef));
}

// Type 450: interest in a player; it needs the offer of club2 for him.
int32_t Run450(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!RefArg(call, 0, kKindPlayer, playerRef)) return 1;
    call.params.person1 = playerRef;
    call.args.Ref(1, call.params.club1);
    call.args.Ref(2, call.params.club2);
    return NotHeldYet(Game().transfers.FindByPlayerAndClub(playerRef, call.params.club2));
}

// The generators that report one offer or loan entry by its key: none is found until the markets are built.
int32_t RunOfferByKey(GeneratorCall& call)
{
    if (call.type == 466)
    {
        call.args.Ref(0, call.params.club1);
        return NotHeldYet(OfferArg(call, 1));
    }
    return NotHeldYet(OfferArg(call, 0));
}

Ids Join(std::initializer_list<Ids> lists)
{
    Ids all;
    for (const Ids& l : lists)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}
} // namespace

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
    out.push_back({327, &Run53, {}});
    out.push_back({816, &Run816, Run(816, 5)});

    for (int32_t t : {137, 140, 143})
        out.push_back({t, &RunTransferNews, Run(t, 3)});
    for (int32_t t : {236, 238, 149, 151, 153, 155, 157, 159, 161, 163, 165, 167, 169, 171, 173, 175, 177, 179, 181,
                      183})
        out.push_back({t, &RunTransferNews, Run(t, 2)});
    out.push_back({135, &Run135, {135, 136, 1695, 1696}});
    out.push_back({196, &Run196, {196, 144, 145}});
    out.push_back({199, &Run199, Run(199, 3)});
    out.push_back({193, &Run193, Run(193, 3)});
    out.push_back({202, &Run202, Run(202, 3)});
    out.push_back({240, &RunOwnClubDeal, Run(240, 4)});
    out.push_back({645, &RunOwnClubDeal, Run(645, 5)});
    out.push_back({450, &Run450, Join({{1830, 1831, 1832, 1872, 1873}, Run(450, 5), Run(515, 15)})});

    // Offers and loan entries by key.
    out.push_back({461, &RunOfferByKey, Join({Run(461, 5), Run(530, 15), {1876, 1877}})});
    out.push_back({1842, &RunOfferByKey, Run(1842, 3)});
    out.push_back({466, &RunOfferByKey, Join({Run(466, 5), {1834, 1835, 1874, 1875}})});
    out.push_back({1884, &RunOfferByKey, Run(1884, 3)});
    out.push_back({1887, &RunOfferByKey, {1887, 1888}});
    out.push_back({1839, &RunOfferByKey, Run(1839, 3)});
    out.push_back({146, &RunOfferByKey, Run(146, 3)});
    out.push_back({250, &RunOfferByKey, {250, 251}});
    out.push_back({248, &RunOfferByKey, {248, 249}});
    out.push_back({56, &RunOfferByKey, Join({Run(56, 4), Run(115, 9), Run(244, 4), Run(1818, 12)})});
    out.push_back({545, &RunOfferByKey, Join({Run(545, 12), {1878}})});
}
