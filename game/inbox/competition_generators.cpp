// The generators of messages about competitions and tables: the user's league position, table news,
// favourites and outsiders, cup ties, the last clubs of a cup and the players of the year.

#include <algorithm>

#include "game/clubs/club.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/player.h"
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

// The user's club's place in its league stage's table sorted by stored rating (1-based; -1 when not in it).
// 6 when the user has no club, or its league has no definition or running stage.
int32_t UserLeaguePosition(int32_t& position, RecordRef& clubRef, RecordRef& league)
{
    clubRef = Game().users.GetCurrentClubRef();
    const cClub* club = ClubOf(clubRef);
    if (!club) return 6;
    league = club->GetLeagueRef();
    if (!league.IsOfKind(kKindLeague) || !Game().compDefinitions.Get(league.index)) return 6;
    StageTable table;
    if (!Game().compSystem.GetRunningStageTable(league.index, table)) return 6;
    std::stable_sort(table.rows.begin(), table.rows.end(), [](const StageTable::Row& a, const StageTable::Row& b) {
        return StoredRating(a.club) > StoredRating(b.club);
    });
    position = -1;
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (table.rows[i].club == clubRef) position = static_cast<int32_t>(i) + 1;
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

// The table news, the favourites, the cup ties and the table leaders all start from a stage of the
// running competition system, which holds none yet: each refuses once its own arguments have passed.
int32_t RunStageNews(GeneratorCall& call)
{
    switch (call.type)
    {
    case 1600:
    {
        RecordRef stage;
        if (!call.args.Ref(0, stage) || stage.kind != kKindCompStage) return 7;
        return 11;
    }
    case 1158:
    {
        RecordRef club;
        if (!call.args.Ref(0, club) || !club.IsOfKind(kKindClub)) return 1;
        return 1;
    }
    case 79:
    {
        RecordRef club;
        if (!call.args.Ref(0, club) || !club.IsOfKind(kKindClub)) return 1;
        return 1;
    }
    default:
        return 1;
    }
}

// The clubs of a cup definition's current round, by stored rating; the running stages are not built, so
// none is found.
std::vector<RecordRef> ClubsOfCurrentRound(const cPnPComp& /*definition*/)
{
    return {};
}

const cPnPComp* DefinitionArg(const GeneratorCall& call)
{
    int32_t index = 0;
    if (!call.args.Number(0, index) || index <= 0 || index > 0xFFFF) return nullptr;
    return Game().compDefinitions.Get(index);
}

// The nine wordings of the last clubs of a cup: by the definition's European id.
const Ids* NineIds(const cPnPComp& d, const Ids& domestic, const Ids& id31, const Ids& id32)
{
    if (!d.IsEuropean()) return &domestic;
    if (d.GetNumber() == 31) return &id31;
    if (d.GetNumber() == 32) return &id32;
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
    if (const cClub* club = ClubOf(call.params.club1)) call.params.manager = club->Personnel().GetManagerRef();
    const size_t band = position == 0 ? 0 : position == 12 ? 2 : 1;
    const size_t index = 3 * band + a % 3 + Draw() % 3;
    if (index >= ids->size()) return 1;
    return Choose(call, {(*ids)[index]}, 0);
}

// Type 1745, the players of the year (22 December): players of ability above 87 who appeared in more than
// half of their club's played fixtures, best average rating first. The fixture system holds no fixture
// yet, so no one qualifies and the message names nobody.
int32_t Run1745(GeneratorCall& call)
{
    struct Candidate
    {
        const cPlayer* player;
        int32_t rating;
    };
    Candidate best[3] = {};
    int32_t held = 0;
    for (const cPlayer& player : Game().players)
    {
        const int32_t played = 0, appeared = 0; // the club's played fixtures and his appearances in them
        if (player.CalcAbility() <= 87 || appeared <= played / 2) continue;
        const int32_t rating = player.GetAverageRating();
        int32_t place = held;
        while (place > 0 && rating > best[place - 1].rating)
            --place;
        if (place >= 3) continue;
        for (int32_t i = std::min(held, 2); i > place; --i)
            best[i] = best[i - 1];
        best[place] = {&player, rating};
        held = std::min(held + 1, 3);
    }
    RecordRef MessageParams::*persons[3] = {&MessageParams::person1, &MessageParams::person2, &MessageParams::person3};
    RecordRef MessageParams::*clubs[3] = {&MessageParams::club1, &MessageParams::club2, &MessageParams::club3};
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
        out.push_back({t, &RunStageNews, NewsIds(t)});
    out.push_back({126, &RunStageNews, Run(126, 3)});
    out.push_back({129, &RunStageNews, Run(129, 3)});
    out.push_back({132, &RunStageNews, Run(132, 3)});
    out.push_back({1158, &RunStageNews, [] { Ids ids = Run(1158, 53); ids.push_back(1879); ids.push_back(1880); return ids; }()});
    out.push_back({1600, &RunStageNews, Run(1582, 27)}); // 1582..1608
    out.push_back({213, &RunStageNews, Run(213, 5)});
    out.push_back({79, &RunStageNews, {79, 80}});
    out.push_back({1573, &Run1573, Run(1537, 27)}); // and 1573..1581 below
    out.back().templates.insert(out.back().templates.end(), {1573, 1574, 1575, 1576, 1577, 1578, 1579, 1580, 1581});
    out.push_back({1564, &Run1564, Run(1528, 9)}); // and 1546..1554, 1564..1572
    for (int32_t first : {1546, 1564})
        for (int32_t id : Run(first, 9))
            out.back().templates.push_back(id);
    out.push_back({1745, &Run1745, Run(1745, 3)});
}
