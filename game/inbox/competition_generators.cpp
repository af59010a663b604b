// The generators of messages about competitions and tables: the user's league position, table news,
// favourites and outsiders, cup ties, the last clubs of a cup and the players of the year.

#include <algorithm>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/ref_value_list.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

using namespace generators;

namespace
{
using Ids = std::vector<int32_t>;

int32_t StoredRating(const RecordRef& club)
{
    const cClub* record = ClubOf(club);
    return record ? record->GetRatingByte() : 0;
}

// The club's manager, or the current user at the human manager's club.
RecordRef ManagerOrUser(const cClub& club)
{
    return club.IsHumanManaged() ? Game().users.GetCurrentUserRef() : club.Personnel().GetManagerRef();
}

// The stage a kind-63 reference names; null for another kind or a missing stage.
cCompStage* StageOf(const RecordRef& ref)
{
    return ref.kind == kKindCompStage && ref.index != 0 ? Game().compSystem.GetStageNode(ref.index) : nullptr;
}

// The user's club's place in its league stage's table sorted by stored rating (1-based; -1 when not in it).
// 6 when the user has no club, or its league has no definition or running stage.
int32_t UserLeaguePosition(int32_t& position, RecordRef& clubRef, RecordRef& league)
{
    clubRef = Game().users.GetCurrentClubRef();
    const cClub* club = ClubOf(clubRef);
    if (!club) return 6;
    league = club->GetLeagueRef();
    if (!league.IsOfKind(kKindLeague) || !Game().compDefinitions.Find(league.index)) return 6;
    const cCompStage* stage = Game().compSystem.GetStageOfComp(league.index);
    if (!stage) return 6;
    cCompTable byRating;
    stage->ThisYear().CopyToAndSort(byRating, cCompTable::kSortRating);
    position = byRating.FindClubPosition(clubRef);
    if (position <= 0) position = -1;
    return 0;
}

int32_t RunLeaguePosition(GeneratorCall& call)
{
    const int32_t t = call.type;
    RecordRef arg;
    if (t == 613 && !(call.args.Ref(0, arg) && arg.IsOfKind(kKindLeague))) return 9;
    if (t == 587 && !(call.args.Ref(0, arg) && arg.IsOfKind(kKindCup))) return 7;
    int32_t p = -1;
    RecordRef club, league;
    if (const int32_t r = UserLeaguePosition(p, club, league); r != 0) return r;
    const bool high = p >= 1 && p <= (t == 557 ? 3 : t == 575 || t == 613 || t == 587 ? 4 : 6);
    const uint32_t draw = Draw();
    switch (t)
    {
    case 557:
        call.params.competition1 = league;
        call.params.club1 = club;
        return Choose(call, high ? Run(557, 3) : Run(560, 3), draw);
    case 575:
        return Choose(call, high ? Run(575, 3) : Run(578, 3), draw);
    case 581:
        if (Game().clock.GetDate().GetMonth() == 12) return 0; // no table talk in December
        return Choose(call, high ? Ids{581, 581, 581} : Run(584, 3), draw);
    case 593:
        return Choose(call, {high ? 593 : 596}, draw);
    case 599:
        return Choose(call, {high ? 599 : 602}, draw);
    case 613:
        call.params.competition1 = arg;
        return Choose(call, high ? Run(613, 3) : Run(616, 3), draw);
    default: // 587
        call.params.competition3 = arg;
        return Choose(call, high ? Run(587, 3) : Run(590, 3), draw);
    }
}

// --- Table news: a club of a stage's table at a drawn place P, against its place R by rating.

struct NewsRule
{
    int32_t type;
    int32_t lowestPlace; // P = lowestPlace + draw % places
    int32_t places;
    int32_t bandShift; // 1 for 1501, whose bands sit one place higher
    int32_t delayDraw; // delayDays = 1 + draw % delayDraw; 0 none
};

// The picked club and the table's two views of it.
struct NewsPick
{
    RecordRef club;
    int32_t p = 0;
    int32_t r = 0;
};

// 0 with the pick; 1 when the stage, its rows or the picked row is missing.
int32_t PickNewsClub(GeneratorCall& call, const NewsRule& rule, NewsPick& pick)
{
    RecordRef stageRef;
    if (!call.args.Ref(0, stageRef)) return 1;
    const cCompStage* stage = StageOf(stageRef);
    if (!stage) return 1;
    call.params.competition1 = stage->GetCompRef();
    const cCompTable& table = stage->ThisYear();
    const int32_t count = table.GetRowCount();
    if (count == 0) return 1;
    cCompTable standings;
    table.CopyToAndSort(standings, cCompTable::kSortStandings);
    if (rule.type == 1501)
    {
        if (count == 1) return 1;
        int32_t k = 1 + static_cast<int32_t>(Draw() % 6);
        if (count <= 6) k = 1 + static_cast<int32_t>(Draw() % static_cast<uint32_t>(count - 1));
        pick.p = count - k;
        // The stage's own table, not the sorted copy, names the club here.
        pick.club = table.GetClubRefAt(pick.p);
    }
    else
    {
        pick.p = rule.lowestPlace + static_cast<int32_t>(Draw() % static_cast<uint32_t>(rule.places));
        pick.club = standings.GetClubRefAt(pick.p);
    }
    // A place beyond the table's rows names nobody: nothing to write about.
    if (!pick.club.IsOfKind(kKindClub)) return 1;
    cCompTable byRating;
    standings.CopyToAndSort(byRating, cCompTable::kSortRating);
    pick.r = byRating.FindClubPosition(pick.club);
    call.params.club1 = pick.club;
    return 0;
}

int32_t RunTableNews(GeneratorCall& call)
{
    static const NewsRule kRules[] = {
        {1366, 1, 3, 0, 0}, {1393, 5, 2, 0, 7}, {1420, 7, 3, 0, 0},
        {1501, 0, 0, 1, 5}, {1447, 1, 4, 0, 3}, {1474, 4, 5, 0, 4},
    };
    const NewsRule* rule = nullptr;
    for (const NewsRule& r : kRules)
        if (r.type == call.type) rule = &r;
    if (!rule) return 1;
    int32_t kind = 0;
    call.args.Number(1, kind);
    const int32_t column = kind == 0 ? 0 : kind == 1 ? 1 : 2;

    NewsPick pick;
    if (const int32_t refused = PickNewsClub(call, *rule, pick); refused != 0) return refused;
    const cClub* club = ClubOf(pick.club);
    if (!club) return 1;
    const RecordRef manager = club->Personnel().GetManagerRef();
    if (call.type == 1420) call.params.manager = manager;
    if (call.type == 1501 || call.type == 1447 || call.type == 1474)
    {
        if (!manager.IsManager()) return 1;
        call.params.manager = manager;
    }
    if (call.type == 1447 || call.type == 1474)
    {
        call.params.number1 = pick.r - pick.p + (call.type == 1447 ? 2 : 8);
        call.params.ordinal = call.params.number1;
    }

    // Rated at least as high as placed; placed one or two above the rating; placed three or more above.
    const int32_t p = pick.p + rule->bandShift, r = pick.r;
    const int32_t band = r >= p ? 0 : r >= p - 2 ? 2 : 1;
    int32_t id = call.type + 9 * band + 3 * column + static_cast<int32_t>(Draw() % 3);
    if (call.type == 1420 && id == 1446 && !manager.IsManager()) id = 1445;
    Choose(call, {id}, 0);

    // The chosen wording waits a while before it is delivered, from now on for every message that uses it.
    if (cMessageTemplate* chosen = call.informer.GetTemplate(id))
    {
        if (call.type == 1420)
            chosen->SetDelayDays(static_cast<int32_t>((1 + Draw() % 14) % 8));
        else if (rule->delayDraw)
            chosen->SetDelayDays(1 + static_cast<int32_t>(Draw() % static_cast<uint32_t>(rule->delayDraw)));
    }
    return 0;
}

// --- Favourites, outsiders and the richest clubs of a competition (126, 129, 132)

int32_t RunRanking(GeneratorCall& call)
{
    RecordRef competition;
    call.args.Ref(0, competition);
    const cPnPComp* definition = Game().compDefinitions.Find(competition);
    if (!definition || !definition->GetStage()) return 1;
    const int32_t kind = call.type == 126 ? 0 : call.type == 129 ? 1 : 2;
    RefValueList ranked;
    if (definition->RankClubs(kind, &ranked, 3) != 3) return 1;
    RecordRef MessageParams::*clubs[3] = {&MessageParams::club1, &MessageParams::club2,
                                          &MessageParams::club3};
    for (int32_t i = 0; i < 3; ++i)
        call.params.*clubs[i] = ranked.GetAt(i).ref;
    call.params.competition1 = competition;
    if (kind != 2)
    {
        const cClub* first = ClubOf(call.params.club1);
        if (!first || !first->Personnel().GetManagerRef().IsManager()) return 1;
        call.params.manager = first->Personnel().GetManagerRef();
        return Choose(call, Run(call.type, 3), Draw());
    }
    // The richest: one of the three with a manager to quote, drawn until one is found.
    bool tried[3] = {};
    for (;;)
    {
        const uint32_t d = Draw() % 3;
        int32_t pick = -1;
        if (d == 0 && !tried[0])
            pick = 0;
        else if (d == 1 && !tried[1])
            pick = 1;
        else if (!tried[2])
            pick = 2;
        if (pick < 0) return 1;
        const cClub* club = ClubOf(ranked.GetAt(pick).ref);
        if (!club) return 1;
        if (!club->Personnel().GetManagerRef().IsManager())
        {
            tried[pick] = true;
            continue;
        }
        int64_t money = club->GetBankBalance();
        if (club->IsHumanManaged())
            if (const cUserManager* user = Game().users.GetCurrentUser())
                money = user->Ledger().GetRunningBalance();
        const uint32_t size = static_cast<uint32_t>(std::min<int64_t>(money < 0 ? -money : money, INT32_MAX));
        const int32_t rounded =
            static_cast<int32_t>(std::min<uint32_t>(RoundMoney(size, cContractOffer::kFeeTable), INT32_MAX));
        call.params.money = money < 0 ? -rounded : rounded;
        call.params.club1 = club->GetRef();
        call.params.manager = club->Personnel().GetManagerRef();
        return Choose(call, Run(132, 3), Draw());
    }
}

// --- Cup ties and finals

// A cup tie of the user's club against a1 in the stage a2 (1158).
int32_t Run1158(GeneratorCall& call)
{
    RecordRef clubRef, stageRef;
    call.args.Ref(0, clubRef);
    const cClub* club = ClubOf(clubRef);
    if (!club) return 1;
    call.args.Ref(1, stageRef);
    const cCompStage* stage = StageOf(stageRef);
    if (!stage) return 1;
    const RecordRef user = Game().users.GetCurrentClubRef();
    const cClub* userClub = ClubOf(user);
    if (!userClub) return 1;
    call.params.club1 = clubRef;
    call.params.club2 = user;
    call.params.competition3 = stage->GetCompRef();
    call.params.competition1 = club->GetLeagueRef();
    call.params.stadium = userClub->GetStadiumRef();
    call.params.country = *club->GetCountryRef();
    const uint32_t round = stage->GetRoundType();
    const cPnPComp* definition = stage->GetPnPComp();
    if (!definition || !definition->IsEuropean())
    {
        static const uint32_t kRounds[] = {5, 6, 7, 8, 9, 10, 14, 15, 16};
        static const int32_t kFirst[] = {1158, 1161, 1164, 1167, 1170, 1173, 1176, 1179, 1182};
        for (size_t i = 0; i < std::size(kRounds); ++i)
            if (kRounds[i] == round) return Choose(call, Run(kFirst[i], 3), Draw());
        return 1;
    }
    // The European group stage names the group's other clubs.
    const auto groupRivals = [&](int32_t most, bool validOnly)
    {
        RecordRef MessageParams::*slots[4] = {&MessageParams::club1, &MessageParams::club2,
                                              &MessageParams::club3, &MessageParams::club4};
        int32_t n = 0;
        for (int32_t p = 1; p <= stage->ThisYear().GetHighestPosition() && n < most; ++p)
        {
            const RecordRef rival = stage->ThisYear().GetClubRefAt(p);
            if (rival == user || (validOnly && !ClubOf(rival))) continue;
            if (!validOnly && !rival.IsSet()) continue;
            call.params.*slots[n++] = rival;
        }
    };
    struct Pair
    {
        uint32_t round;
        int32_t first;
        int32_t second;
    };
    static const Pair kCup[] = {{1, 1879, 1880},  {5, 1185, 1186},  {7, 1189, 1190}, {8, 1191, 1192},
                                {14, 1193, 1194}, {15, 1195, 1196}, {16, 1197, 1198}};
    static const Pair kLeague[] = {
        {1, 1201, 1202}, {6, 1203, 1204}, {14, 1205, 1206}, {15, 1207, 1207}, {16, 1209, 1210}};
    const int32_t number = definition->GetNumber();
    if (number != cPnPComp::kEuropeanCup && number != cPnPComp::kEuropeanLeague) return 0;
    const bool cup = number == cPnPComp::kEuropeanCup;
    for (const Pair& pair : cup ? std::span<const Pair>(kCup) : std::span<const Pair>(kLeague))
        if (pair.round == round)
        {
            if (round == 1) groupRivals(cup ? 4 : 3, !cup);
            return Choose(call, {pair.first, pair.second}, Draw());
        }
    return 1;
}

// A two-club tie in the stage a1 (1600): a clear favourite may lead the story.
int32_t Run1600(GeneratorCall& call)
{
    RecordRef stageRef;
    if (!call.args.Ref(0, stageRef) || stageRef.kind != kKindCompStage) return 7;
    const cCompStage* stage = StageOf(stageRef);
    if (!stage) return 11;
    call.params.competition3 = stage->GetCompRef();
    cCompTable byRating;
    stage->ThisYear().CopyToAndSort(byRating, cCompTable::kSortRating);
    RecordRefList clubs;
    if (byRating.GetClubList(clubs) != 2) return 1;
    const RecordRef a = clubs.Get(0), b = clubs.Get(1);
    const cClub* clubA = ClubOf(a);
    const cClub* clubB = ClubOf(b);
    const RecordRef ma = clubA ? ManagerOrUser(*clubA) : RecordRef();
    const RecordRef mb = clubB ? ManagerOrUser(*clubB) : RecordRef();
    const cPnPComp* definition = stage->GetPnPComp();
    const int32_t number = definition ? definition->GetNumber() : 0;
    const int32_t first = number == cPnPComp::kEuropeanLeague ? 1582
                          : number == cPnPComp::kEuropeanCup  ? 1591
                                                              : 1600;
    // The list: first+6..first+8, then first..first+5.
    const auto idAt = [first](uint32_t i)
    { return i < 3 ? first + 6 + static_cast<int32_t>(i) : first + static_cast<int32_t>(i) - 3; };
    uint32_t offset = 0;
    call.params.club1 = a;
    call.params.manager = ma;
    call.params.club2 = b;
    const uint32_t draw = Draw();
    if (std::abs(StoredRating(a) - StoredRating(b)) > 2)
    {
        if (draw & 1)
            offset = 3;
        else
        {
            call.params.club1 = b;
            call.params.manager = mb;
            call.params.club2 = a;
            offset = 6;
        }
    }
    return Choose(call, {idAt(offset + draw % 3)}, 0);
}

// The definition a1 names: its number, or a league or cup reference to it.
const cPnPComp* DefinitionArg(const GeneratorCall& call)
{
    int32_t index = 0;
    RecordRef ref;
    if (call.args.Ref(0, ref))
    {
        if (!ref.IsOfKind(kKindLeague) && !ref.IsOfKind(kKindCup)) return nullptr;
        index = ref.index;
    }
    else if (!call.args.Number(0, index))
        return nullptr;
    if (index <= 0 || index > cPnPCompSystem::kHighestNumber) return nullptr;
    return Game().compDefinitions.Find(index);
}

// The clubs of a definition's current round, by stored rating, highest first.
std::vector<RecordRef> ClubsOfCurrentRound(const cPnPComp& definition)
{
    RecordRefList list;
    definition.GetClubsInRoundType(definition.GetRoundType(), list);
    std::vector<RecordRef> clubs;
    for (int32_t i = 0; i < list.GetLength(); ++i)
        clubs.push_back(list.Get(i));
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const RecordRef& a, const RecordRef& b)
                     { return StoredRating(a) > StoredRating(b); });
    return clubs;
}

// The nine wordings of the last clubs of a cup: by the definition's European id.
const Ids* NineIds(const cPnPComp& d, const Ids& domestic, const Ids& id31, const Ids& id32)
{
    if (!d.IsEuropean()) return &domestic;
    if (d.GetNumber() == cPnPComp::kEuropeanLeague) return &id31;
    if (d.GetNumber() == cPnPComp::kEuropeanCup) return &id32;
    return nullptr;
}

// Type 1573: the last four of a cup; the second-rated of the four is never named.
int32_t Run1573(GeneratorCall& call)
{
    const cPnPComp* d = DefinitionArg(call);
    if (!d) return 1;
    call.params.competition3 = d->GetRef();
    std::vector<RecordRef> clubs = ClubsOfCurrentRound(*d);
    if (clubs.size() != 4) return 7;
    static const Ids kDomestic = Run(1573, 9), k31 = Run(1537, 9), k32 = Run(1555, 9);
    const Ids* ids = NineIds(*d, kDomestic, k31, k32);
    if (!ids) return 0;
    const uint32_t b = Draw() % 3;
    static const int kPick[3] = {0, 2, 3};
    call.params.club1 = clubs[static_cast<size_t>(kPick[b])];
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    call.params.manager = club->Personnel().GetManagerRef();
    call.params.stadium = club->GetStadiumRef();
    size_t index = 3 * b + Draw() % 3;
    if (!call.params.manager.IsManager())
    {
        if ((*ids)[index] == 1556) ++index;
        if ((*ids)[index] == 1581) --index;
    }
    return Choose(call, {(*ids)[index]}, 0);
}

// Type 1564: one of the last clubs of a cup. A position beyond the clubs found, or an index beyond the
// nine wordings, refuses the message.
int32_t Run1564(GeneratorCall& call)
{
    const cPnPComp* d = DefinitionArg(call);
    if (!d) return 1;
    call.params.competition3 = d->GetRef();
    const std::vector<RecordRef> clubs = ClubsOfCurrentRound(*d);
    static const Ids kDomestic = Run(1564, 9), k31 = Run(1528, 9), k32 = Run(1546, 9);
    const Ids* ids = NineIds(*d, kDomestic, k31, k32);
    if (!ids) return 0;
    const uint32_t a = Draw();
    const size_t position = a & 12;
    if (position >= clubs.size()) return 1;
    call.params.club1 = clubs[position];
    if (const cClub* club = ClubOf(call.params.club1))
        call.params.manager = club->Personnel().GetManagerRef();
    const size_t band = position == 0 ? 0 : position == 12 ? 2 : 1;
    const size_t index = 3 * band + a % 3 + Draw() % 3;
    if (index >= ids->size()) return 1;
    return Choose(call, {(*ids)[index]}, 0);
}

// The leader of a competition's stage (213).
int32_t Run213(GeneratorCall& call)
{
    RecordRef competition;
    call.args.Ref(0, competition);
    call.params.competition1 = competition;
    const cCompStage* stage =
        competition.index ? Game().compSystem.GetStageOfComp(competition.index) : nullptr;
    if (!stage) return 1;
    call.params.club1 = stage->ThisYear().GetClubRefAt(1);
    const cClub* leader = ClubOf(call.params.club1);
    if (!leader || !leader->Personnel().GetManagerRef().IsManager()) return 1;
    call.params.manager = leader->Personnel().GetManagerRef();
    return Choose(call, Run(213, 5), Draw());
}

// A club top of its league (79).
int32_t Run79(GeneratorCall& call)
{
    RecordRef clubRef;
    if (!call.args.Ref(0, clubRef) || !clubRef.IsOfKind(kKindClub)) return 1;
    call.params.club1 = clubRef;
    call.args.Number(1, call.params.number1);
    const cClub* club = ClubOf(clubRef);
    if (!club) return 1;
    call.params.competition1 = club->GetLeagueRef();
    const cCompStage* stage = club->GetLeagueRef().IsOfKind(kKindLeague)
                                  ? Game().compSystem.GetStageOfComp(club->GetLeagueRef().index)
                                  : nullptr;
    if (!stage || stage->ThisYear().FindClubPosition(clubRef) != 1) return 1;
    return Choose(call, {79, 80}, Draw());
}

// Type 1745, the players of the year (22 December): players of ability above 87 who appeared in more than
// half of their club's played fixtures, best average rating first. One walk over every fixture counts both
// the clubs' played matches and the candidates' appearances.
int32_t Run1745(GeneratorCall& call)
{
    struct Candidate
    {
        const cPlayer* player;
        uint32_t club;
        int32_t appeared = 0;
    };
    std::vector<Candidate> candidates;
    // Candidates by (club, player): a player is counted for the club whose squad lists him.
    std::unordered_map<uint32_t, size_t> byPair;
    const auto key = [](uint32_t club, uint32_t player) { return club << 16 | player; };
    for (const cClub& club : Game().clubs)
    {
        const uint32_t clubIndex = club.GetRef().index;
        const RecordRefList& squad = club.Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
        {
            const RecordRef ref = squad.Get(i);
            const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
            if (!player || player->CalcAbility() <= 87) continue;
            if (byPair.emplace(key(clubIndex, ref.index), candidates.size()).second)
                candidates.push_back({player, clubIndex});
        }
    }
    if (!candidates.empty())
    {
        std::vector<int32_t> played(static_cast<size_t>(Game().clubs.GetHighestIndex()) + 1, 0);
        for (const auto& day : Game().compSystem.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
            {
                const uint32_t clubs[2] = {fixture->GetHomeIndex(), fixture->GetAwayIndex()};
                const cMatchRecord& record = fixture->GetMatchRecord();
                for (const uint32_t c : clubs)
                    if (fixture->IsPlayed() && c < played.size()) ++played[c];
                for (int32_t side = 0; side < 2; ++side)
                    for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
                    {
                        const uint32_t player = record.GetLineupEntry(side, i).player;
                        if (player == 0) continue;
                        for (const uint32_t c : clubs)
                            if (const auto it = byPair.find(key(c, player)); it != byPair.end())
                                ++candidates[it->second].appeared;
                    }
            }
        for (Candidate& c : candidates)
            if (c.appeared <= played[c.club] / 2) c.player = nullptr;
    }

    struct Place
    {
        const cPlayer* player;
        int32_t rating;
    };
    Place best[3] = {};
    int32_t held = 0;
    for (const Candidate& c : candidates)
    {
        if (!c.player) continue;
        const int32_t rating = c.player->GetAverageRating();
        int32_t place = held;
        while (place > 0 && rating > best[place - 1].rating)
            --place;
        if (place >= 3) continue;
        for (int32_t i = std::min(held, 2); i > place; --i)
            best[i] = best[i - 1];
        best[place] = {c.player, rating};
        held = std::min(held + 1, 3);
    }
    RecordRef MessageParams::*persons[3] = {&MessageParams::person1, &MessageParams::person2,
                                            &MessageParams::person3};
    RecordRef MessageParams::*clubs[3] = {&MessageParams::club1, &MessageParams::club2,
                                          &MessageParams::club3};
    for (int32_t i = 0; i < held; ++i)
    {
        call.params.*persons[i] = best[i].player->GetRef();
        call.params.*clubs[i] = best[i].player->GetRef().ClubRefOf();
    }
    return Choose(call, Run(1745, 3), Draw());
}

// The table news lists: three bands of three cases of three ids.
Ids NewsIds(int32_t first)
{
    return Run(first, 27);
}
} // namespace

void AddCompetitionGenerators(std::vector<OwnGenerator>& out)
{
    out.push_back({557, &RunLeaguePosition, Run(557, 6)});
    out.push_back({575, &RunLeaguePosition, Run(575, 6)});
    out.push_back({581, &RunLeaguePosition, {581, 584, 585, 586}});
    out.push_back({593, &RunLeaguePosition, {593, 596}});
    out.push_back({599, &RunLeaguePosition, {599, 602}});
    out.push_back({613, &RunLeaguePosition, Run(613, 6)});
    out.push_back({587, &RunLeaguePosition, Run(587, 6)});

    for (int32_t t : {1366, 1393, 1420, 1447, 1474, 1501})
        out.push_back({t, &RunTableNews, NewsIds(t)});
    out.push_back({126, &RunRanking, Run(126, 3)});
    out.push_back({129, &RunRanking, Run(129, 3)});
    out.push_back({132, &RunRanking, Run(132, 3)});
    out.push_back({1158, &Run1158,
                   []
                   {
                       Ids ids = Run(1158, 53);
                       ids.push_back(1879);
                       ids.push_back(1880);
                       return ids;
                   }()});
    out.push_back({1600, &Run1600, Run(1582, 27)}); // 1582..1608
    out.push_back({213, &Run213, Run(213, 5)});
    out.push_back({79, &Run79, {79, 80}});
    out.push_back({1573, &Run1573, Run(1537, 27)}); // and 1573..1581 below
    out.back().templates.insert(out.back().templates.end(),
                                {1573, 1574, 1575, 1576, 1577, 1578, 1579, 1580, 1581});
    out.push_back({1564, &Run1564, Run(1528, 9)}); // and 1546..1554, 1564..1572
    for (int32_t first : {1546, 1564})
        for (int32_t id : Run(first, 9))
            out.back().templates.push_back(id);
    out.push_back({1745, &Run1745, Run(1745, 3)});
}
