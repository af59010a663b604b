// What a club knows of its own squad: its rating, its position counts, the position groups of its tactic, the
// squad status after matches, the filling of a short squad, the selection and the set-piece takers.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/world/clubs_table.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

namespace
{
// Ranks and counts the club's squad, fills it up when too few players are available, and gives the
// set-piece roles to starters. AnalyseSquad sorts players into position groups that ShapeOfTactic
// derives from the tactic and keeps until its codes change. UpdateSquadAfterMatch records who
// played and then, for clubs without a human manager, changes player statuses by form.
// PickSetPieceTaker needs a lineup, which GetSelection checks and picks anew if need be; one that
// was already complete is handed from role to role, so the check is not repeated.
constexpr int32_t kRatingEleven = 11;
constexpr int32_t kFullSquad = 16;
// The status values from here on are single bits, so several can be tested in one mask.
constexpr uint16_t kStatusListedByClub = 0x0010;
constexpr uint16_t kStatusDropped = 8;
constexpr uint16_t kStatusUnsettled = 0x0004;
constexpr uint16_t kStatusWantsLoan = 0x0200;
constexpr uint16_t kStatusWantsMove = 0x0040;

// Gives null for a reference of another kind, a missing record or an inactive player, so callers
// need only one test.
const cPlayer* AvailablePlayer(const RecordRef& ref)
{
    const cPlayer* player = ref.IsOfKind(kKindPlayer) ? ref.GetPlayer() : nullptr;
    return player && player->IsActive() ? player : nullptr;
}

// Goalkeepers go to slot 0 and the other categories keep their own number. Slot 4 must stay free
// of categories, as CountPositions keeps the total there.
int32_t PositionCountIndex(int32_t category)
{
    return category == kPositionCategoryGK ? 0 : category;
}

// Set-piece roles in their storage slots (the three free-kick roles are stored 3, 5, 4).
constexpr int32_t kSlotOfRole[cClub::kSetPieceRoleCount] = {0, 1, 2, 3, 5, 4, 6, 7};
} // namespace

// --- Rating and best players
// ---------------------------------------------------------------------------------------------

int32_t cClub::GetRating() const
{
    // A rating other than 0 is taken as it stands; 0 means that it has to be worked out from the
    // squad. The result is not stored, so each such call walks the squad again.
    if (m_Rating != 0) return m_Rating;
    // The eleven highest abilities; a new value goes before the first smaller one.
    int32_t best[kRatingEleven] = {};
    const RecordRefList& squad = m_Personnel.GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const cPlayer* player = squad.Get(i).GetPlayer();
        if (!player) continue;
        const int32_t ability = player->CalcAbility();
        for (int32_t k = 0; k < kRatingEleven; ++k)
            if (best[k] < ability)
            {
                // The list stays in falling order and its last value drops out. With 80, 70, 60
                // held, an ability of 75 stops at k = 1, moves 70 and 60 on by one, and leaves 80,
                // 75, 70, 60.
                std::move_backward(best + k, best + kRatingEleven - 1, best + kRatingEleven);
                best[k] = ability;
                break;
            }
    }
    int32_t sum = 0, count = 0;
    for (int32_t value : best)
        if (value != 0)
        {
            sum += value;
            ++count;
        }
    // The average is over the places filled, not over eleven: 80, 75 and 70 alone give 225 / 3 =
    // 75. An empty squad gives 0 and avoids a division by zero.
    return count ? sum / count : 0;
}

RecordRef cClub::GetBestPlayer() const
{
    RecordRef best;
    // Starting at -1 lets a player of ability 0 be chosen. Among equals the first in the squad
    // stays, and an empty squad gives an unset reference.
    int32_t bestAbility = -1;
    const RecordRefList& squad = m_Personnel.GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayer(); player && player->CalcAbility() > bestAbility)
        {
            bestAbility = player->CalcAbility();
            best = squad.Get(i);
        }
    return best;
}

bool cClub::IsTopThreePlayer(const RecordRef& player) const
{
    RecordRef top[3];
    m_Personnel.GetTopThreePlayers(top);
    // The IsSet test matters in a squad of fewer than three, where an unset reference could match
    // an unfilled place.
    return player.IsSet() && (top[0] == player || top[1] == player || top[2] == player);
}

bool cClub::IsAmongBestFifteen(const RecordRef& player) const
{
    std::vector<std::pair<int32_t, RecordRef>> order;
    const RecordRefList& squad = m_Personnel.GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* p = squad.Get(i).GetPlayer()) order.push_back({p->CalcAbility(), squad.Get(i)});
    // The stable sort keeps squad order among equal abilities, so a tie for the fifteenth place
    // goes to the player listed first.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < order.size() && i < 15; ++i)
        if (order[i].second == player) return true;
    return false;
}

int32_t cClub::GetMedicalScore() const
{
    // Only the club of the current user has a score; the rest get 0. The sum runs up to 11, at
    // most 6 from the physio and 5 from the centre.
    if (!IsHumanManaged() || !g_GameCore) return 0;
    const cUserManager* user = Game().users.GetCurrentUser();
    if (!user || !(user->GetClubRef() == m_Ref)) return 0;
    int32_t physio = 0;
    if (const cPerson* p = m_Personnel.GetPhysioRef().GetPerson())
        physio = std::min(6, static_cast<int32_t>(static_cast<float>(p->GetRating()) / 1000000.0f * 7.0f));
    const int32_t centre = std::min(5, static_cast<int32_t>(user->Centres().GetMedicalRating() * 6.0f));
    return physio + centre;
}

// --- Counts and analysis
// ------------------------------------------------------------------------------------------------

void cClub::CountPositions(const RecordRef& competition, uint8_t (&counts)[kPositionCountCount]) const
{
    std::fill(std::begin(counts), std::end(counts), 0);
    RecordRefList list(cClubPersonnel::kSquadCapacity);
    m_Personnel.ListAvailablePlayers(&list, competition);
    for (int32_t i = 0; i < list.GetLength(); ++i)
        if (const cPlayer* player = AvailablePlayer(list.Get(i)))
        {
            ++counts[PositionCountIndex(GetPositionCategory(player->GetPosition()))];
            ++counts[4];
        }
}

bool cClub::HasFullSquad(const RecordRef& competition) const
{
    uint8_t counts[kPositionCountCount];
    CountPositions(competition, counts);
    return counts[4] > 15;
}

cTactic* cClub::GetTacticSlot() const
{
    // Callers must allow for null, which is returned when there is no game core.
    return g_GameCore ? Game().tactics.GetSlot(m_Tactic.index) : nullptr;
}

const cClub::TacticShape& cClub::ShapeOfTactic(const cTactic& tactic) const
{
    static_assert(TacticShape::kPlaces == cTactic::kPlaceCount && TacticShape::kCodes == kPositionCount + 1);
    // The shape is kept in the club and rebuilt only when a place's code differs from the stored
    // one. The returned reference points at that store, so a call with another tactic changes what
    // an earlier caller holds.
    TacticShape& shape = m_TacticShape;
    bool same = shape.known;
    for (int32_t p = 0; same && p < cTactic::kPlaceCount; ++p)
        same = shape.codes[p] == tactic.Place(p).code;
    if (same) return shape;

    shape = TacticShape();
    shape.known = true;
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        const uint8_t code = tactic.Place(p).code;
        shape.codes[p] = code;
        bool joined = false;
        // The loop does not stop at the first match, so a place counts in each group it fully
        // fits, and the places of all groups can add up to more than the tactic has. A place that
        // fits none opens a new group while there is room, and is otherwise left out.
        for (uint32_t g = 0; g < shape.groupCount; ++g)
            if (GetPositionCompatibility(code, shape.positions[g]) >= 1.0f)
            {
                ++shape.places[g];
                joined = true;
            }
        if (!joined && shape.groupCount < kAnalysisGroups)
        {
            shape.positions[shape.groupCount] = code;
            shape.places[shape.groupCount++] = 1;
        }
    }
    // Codes past the last position read as no position, as the compatibility table reads them.
    for (int32_t position = 0; position < TacticShape::kCodes; ++position)
    {
        int8_t group = -1;
        float best = 0.0f;
        for (uint32_t g = 0; g < shape.groupCount; ++g)
        {
            const float c = GetPositionCompatibility(position, shape.positions[g]);
            // Only a strictly better fit replaces the group, so the earliest one wins a tie. A
            // position with no fit above 0 keeps group -1, which AnalyseSquad passes over.
            if (c > best)
            {
                best = c;
                group = static_cast<int8_t>(g);
            }
        }
        shape.fitGroup[position] = group;
        shape.fitBest[position] = best;
    }
    return shape;
}

void cClub::AnalyseSquad(SquadAnalysis& a, bool includeInjured) const
{
    a = SquadAnalysis();
    const RecordRefList& squad = m_Personnel.GetSquad();
    a.squadSize = static_cast<uint32_t>(squad.GetLength());

    // Without a tactic there are no groups, and no player has one.
    const cTactic* tactic = GetTacticSlot();
    const TacticShape* shape = tactic ? &ShapeOfTactic(*tactic) : nullptr;
    if (shape)
    {
        a.groupCount = shape->groupCount;
        for (uint32_t g = 0; g < shape->groupCount; ++g)
            a.groups[g] = {shape->positions[g], shape->places[g], 0, {}};
    }

    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const cPlayer* player = squad.Get(i).GetPlayer();
        if (!player) continue;
        // Listed and unlisted players are counted before the injury test, so these two numbers
        // include the injured even when the groups do not.
        if (player->GetSquadStatus() & kStatusListedByClub)
            ++a.listed;
        else
            ++a.unlisted;
        if (!includeInjured && player->IsInjured()) continue;
        if (!shape) continue;
        const PlayerPosition position = player->GetPosition();
        // Positions past the last one are read as 0, which keeps the index inside the fit tables.
        const int32_t code = position <= kPositionCount ? position : 0;
        const int32_t group = shape->fitGroup[code];
        const float best = shape->fitBest[code];
        if (group < 0) continue;
        // The fit counts for at most 1.1, so an ability of 80 with a fit of 1.3 scores 88 and not
        // 104.
        const float score = static_cast<float>(player->CalcAbility()) * std::min(best, 1.1f);
        SquadAnalysis::Group& into = a.groups[group];
        uint32_t at = 0;
        // Entries stay in falling order of score, and a newcomer goes behind its equals.
        while (at < into.count && into.entries[at].score >= score)
            ++at;
        if (at >= static_cast<uint32_t>(kAnalysisListSize)) continue;
        // Only the held entries move: those past the count are all empty.
        const uint32_t kept = std::min<uint32_t>(into.count, kAnalysisListSize - 1);
        if (at < kept) std::move_backward(into.entries + at, into.entries + kept, into.entries + kept + 1);
        into.entries[at] = {score, squad.Get(i)};
        into.count = std::min<uint32_t>(into.count + 1, kAnalysisListSize);
    }
}

// --- After a match
// ------------------------------------------------------------------------------------------------------

void cClub::UpdateSquadAfterMatch(const RecordRef* participants, int32_t count)
{
    const RecordRefList& squad = m_Personnel.GetSquad();
    const auto tookPart = [&](const RecordRef& ref)
    {
        if (!AvailablePlayer(ref)) return false;
        for (int32_t i = 0; i < count; ++i)
            if (participants[i] == ref) return true;
        return false;
    };
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        cPlayer* player = squad.Get(i).GetPlayer();
        if (!player) continue;
        cDiscipline& discipline = player->Discipline();
        // The served-suspension mark (bit 18 of the discipline's second word) passes a player over.
        if (!player->IsInjured() && !discipline.HasServedSuspension() &&
            discipline.GetMatchesBanned() == 0 && discipline.GetSeparateMatchesBanned() == 0)
        {
            // Only players who were free to play get a result. Someone injured or banned is not
            // marked as left out.
            player->RecordResult(tookPart(squad.Get(i)));
            if (!player->IsTransferListed() && player->HasBrokenRun()) player->SetSquadStatus(kStatusDropped);
        }
    }
    // The mark passes a player over for this one match only.
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (cPlayer* player = squad.Get(i).GetPlayer()) player->Discipline().ClearServedSuspension();

    if (IsHumanManaged()) return;
    // Integer division rounds the limit down: a rating of 70 gives 5950 / 100 = 59, so an ability
    // of 60 is high enough to be looked at.
    const int32_t threshold = GetRating() * 85 / 100;
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        cPlayer* player = squad.Get(i).GetPlayer();
        if (!player || player->GetAge() <= 20 || player->CalcAbility() <= threshold) continue;
        const int32_t age = player->GetAge();
        const int32_t form = player->GetRecentFormPercent();
        const uint16_t status = player->GetSquadStatus();
        // The chance is 1 in 50 below the age of 25 and 1 in 10 from 25 on. A number is drawn only
        // when a branch asks for it.
        const auto chance = [age] { return NextRandom() % (age < 25 ? 50u : 10u) == 0; };
        // Discontent grows in two steps. A player of 27 with form 8 and no such status can first
        // become unsettled; once that bit is set, a later match can make him want a move. Form
        // above 50 ends the wish without a draw, unless he is on loan, and form from 25 to 50
        // changes nothing.
        if (form < 10 && (status & kStatusUnsettled))
        {
            if (chance()) player->SetSquadStatus(age <= 22 ? kStatusWantsLoan : kStatusWantsMove);
        }
        else if (form < 25 && !(status & (kStatusUnsettled | kStatusWantsMove)))
        {
            if (chance()) player->SetSquadStatus(kStatusUnsettled);
        }
        else if (form > 50 && (status & (kStatusWantsMove | kStatusWantsLoan)) && !player->IsOnLoan())
            player->SetSquadStatus(1);
    }
}

// --- Filling the squad and picking the team
// -------------------------------------------------------------------------------------

RecordRef cClub::CreatePlayerAtPosition(int32_t position)
{
    const RecordRef ref = Game().players.CreateGenerated(m_Ref);
    cPlayer* player = ref.GetPlayer();
    if (!player) return RecordRef();
    player->SetCountry(m_Country);
    // A position out of range, such as the 0 from FillSquadTo16, leaves the generated one in
    // place.
    if (position >= 1 && position <= kPositionCount) player->SetPosition(static_cast<PlayerPosition>(position));
    m_Personnel.AddPerson(ref, nullptr);
    return ref;
}

int32_t cClub::FillSquadTo16(const RecordRef& competition)
{
    RecordRefList list(cClubPersonnel::kSquadCapacity);
    const int32_t listed = m_Personnel.ListAvailablePlayers(&list, competition);
    if (listed >= kFullSquad) return listed;
    int32_t created = 0;
    const cTactic* tactic = GetTacticSlot();
    if (tactic)
        for (int32_t p = 0; p < cTactic::kPlaceCount && listed + created < kFullSquad; ++p)
        {
            const uint8_t code = tactic->Place(p).code;
            bool held = false;
            // The list was read before any player was created, so two places with the same missing
            // code get a player each. With 13 available and two such places, two are made here and
            // the loop below adds one more.
            for (int32_t i = 0; i < list.GetLength() && !held; ++i)
                if (const cPlayer* player = list.Get(i).GetPlayer()) held = player->GetPosition() == code;
            if (held) continue;
            // The players table makes at most 999 generated players: without one the squad stays short.
            if (!CreatePlayerAtPosition(code).IsSet()) return listed + created;
            ++created;
        }
    // The rest keep the positions they were generated with.
    while (listed + created < kFullSquad)
    {
        if (!CreatePlayerAtPosition(0).IsSet()) break;
        ++created;
    }
    return listed + created;
}

cLineup* cClub::GetSelection(const RecordRef& competition, bool* wasComplete)
{
    cTactic* tactic = GetTacticSlot();
    // This return leaves wasComplete unwritten, so the caller must set it beforehand.
    if (!tactic || !m_Lineup) return nullptr;
    m_Lineup->SetClubRef(m_Ref);
    const bool complete = m_Lineup->CountAvailableStarters() != 0 && !m_Lineup->IsIncomplete(competition);
    // The flag tells the state before any automatic pick: a lineup that had to be picked anew
    // still reports false.
    if (wasComplete) *wasComplete = complete;
    if (complete) return m_Lineup;
    return m_Lineup->AutoPick(tactic, 22, 5, competition) ? m_Lineup : nullptr;
}

// --- Set-piece takers
// --------------------------------------------------------------------------------------------------

RecordRef cClub::GetSetPieceTaker(int32_t role) const
{
    return role >= 0 && role < kSetPieceRoleCount ? m_SetPieceRoles[kSlotOfRole[role]] : RecordRef();
}

void cClub::SetSetPieceTaker(int32_t role, const RecordRef& player)
{
    if (role >= 0 && role < kSetPieceRoleCount) m_SetPieceRoles[kSlotOfRole[role]] = player;
}

void cClub::ClearSetPieceTaker(int32_t role)
{
    // Roles 1 and 2 share one taker, and so do 3, 4 and 5. Clearing one role therefore clears its
    // whole group, just as PickSetPieceTaker fills it.
    const auto clear = [this](std::initializer_list<int32_t> roles)
    {
        for (int32_t r : roles)
            m_SetPieceRoles[kSlotOfRole[r]] = RecordRef();
    };
    if (role == 1 || role == 2)
        clear({1, 2});
    else if (role >= 3 && role <= 5)
        clear({3, 4, 5});
    else if (role == 0 || role == 6 || role == 7)
        clear({role});
}

int32_t cClub::DropPlayer(const RecordRef& player)
{
    return m_Personnel.PlayerLeaving(player);
}

void cClub::ForgetSetPieceTaker(const RecordRef& player)
{
    // This goes by slot and chooses nobody new; RepickRolesOf is the one that looks for a
    // successor.
    for (RecordRef& holder : m_SetPieceRoles)
        if (holder == player) holder = RecordRef();
}

const cLineup* cClub::PickSetPieceTaker(int32_t role, const cLineup* complete)
{
    // A club object that is not the one in the clubs table is turned away, so a copy never picks
    // takers.
    if (role < 0 || role >= kSetPieceRoleCount || !g_GameCore || Game().clubs.Get(m_Ref.index) != this)
        return nullptr;
    const cLineup* selection = complete;
    if (!selection)
    {
        // The match simulator holds no fixture between matches: the selection for the league.
        const RecordRef competition = m_League;
        const RecordRef managerRef = m_Personnel.GetManagerRef();
        cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr;
        bool wasComplete = false;
        selection = manager ? manager->EnsureLineupComplete(competition, &wasComplete)
                            : GetSelection(competition, &wasComplete);
        // Only a lineup that needed no repair is passed back. After a repaired one the result is
        // null, and PickSetPieceTakers looks the selection up again for the next role.
        if (selection && wasComplete) complete = selection;
    }
    // With nobody to pick the role is emptied: its holder may have left the club.
    if (!selection)
    {
        ClearSetPieceTaker(role);
        return nullptr;
    }

    // A holder who still starts and is available keeps the role, even if another starter would
    // score higher.
    const RecordRef holder = GetSetPieceTaker(role);
    for (int32_t place = 1; place < cLineup::kStarterCount; ++place)
        if (AvailablePlayer(selection->GetStarter(place).player) &&
            selection->GetStarter(place).player == holder)
            return complete;

    RecordRef winner;
    // A score must be above 0 to win, so the -1 of an unsuitable player never does. That shuts
    // goalkeepers out of roles 1 and 2, and everyone but defenders out of role 6. The earlier
    // place wins a tie.
    int32_t best = 0;
    for (int32_t place = 1; place < cLineup::kStarterCount; ++place)
    {
        const RecordRef ref = selection->GetStarter(place).player;
        const cPlayer* player = AvailablePlayer(ref);
        if (!player) continue;
        const int32_t category = GetPositionCategory(player->GetPosition());
        int32_t score = -1;
        switch (role)
        {
        case 0:
            score = player->CalcAbility() + player->GetEffectiveSkill20();
            break;
        case 1:
        case 2:
            if (category != kPositionCategoryGK) score = player->GetEffectiveSkill12();
            break;
        case 3:
        case 4:
        case 5:
            score = player->GetEffectiveSkill15() + player->GetEffectiveSkill12();
            break;
        case 6:
            if (category == kPositionCategoryDEF) score = player->GetEffectiveSkill12();
            break;
        default:
            score = player->GetEffectiveSkill15() + player->GetEffectiveSkill8();
            break;
        }
        if (score > best)
        {
            best = score;
            winner = ref;
        }
    }
    // Role 0 falls back on the starter in place 1 when nobody scored.
    if (!winner.IsSet() && role == 0) winner = selection->GetStarter(1).player;
    // Without a winner the roles keep their holders.
    if (!winner.IsSet()) return complete;
    const auto store = [&](std::initializer_list<int32_t> roles)
    {
        for (int32_t r : roles)
            m_SetPieceRoles[kSlotOfRole[r]] = winner;
    };
    if (role == 1 || role == 2)
        store({1, 2});
    else if (role >= 3 && role <= 5)
        store({3, 5, 4});
    else
        store({role});
    return complete;
}

void cClub::PickSetPieceTakers()
{
    const cLineup* complete = nullptr;
    for (int32_t role = 0; role < kSetPieceRoleCount; ++role)
        complete = PickSetPieceTaker(role, complete);
}

void cClub::RepickRolesOf(const RecordRef& player)
{
    if (!player.IsOfKind(kKindPlayer)) return;
    // The holder is read afresh for each role. Once role 4 has a new taker, 3 and 5 have him too
    // and are not picked again. A player who is still an available starter keeps his roles.
    for (int32_t role : {0, 6, 4, 3, 5, 1, 2})
        if (GetSetPieceTaker(role) == player) PickSetPieceTaker(role);
    if (IsHumanManaged())
    {
        // For a human manager role 7 is not picked again here; the player is replaced in the
        // user's own order instead.
        if (cUserManager* user = Game().users.FindUserByClub(m_Ref)) user->ReplaceInSetPieceOrder(player);
    }
    else if (GetSetPieceTaker(7) == player)
        PickSetPieceTaker(7);
}
