/*
 * Checks a swap of two rows of the squad list against the match rules and carries it out where the
 * squad is held. SwapSquadRows first reads who the two players are, then asks the core's match and
 * the live match whether the exchange is refused. Only after that does it swap the list rows,
 * write the tactic and pass the change to the match. The order matters, because a refusal must
 * leave list, tactic and match as they were.
 */
#include "ui/widgets/uip_list_rules.h"

#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/match/match_team.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_list_binding.h"

#include <algorithm>

namespace list_rules
{
namespace
{
enum eRole
{
    kNoRole,
    kStarter,
    kSubstitute,
};

cTactic* UserTactic()
{
    cUserManager* user = GetCurrentUserManager();
    return user != nullptr ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
}

// The eleven is searched before the bench, so a player found in both counts as a starter. Without
// a tactic both players of a swap get kNoRole and only the list rows change places.
eRole RoleOf(const cTactic* tactic, const RecordRef& player)
{
    if (tactic == nullptr) return kNoRole;
    if (tactic->FindPlayer(player) >= 0) return kStarter;
    return tactic->FindSubstitute(player) >= 0 ? kSubstitute : kNoRole;
}

// The human manager's side in the game core's match, or null when the core holds no match of his club.
cMatchTeam* CoreUserTeam()
{
    return g_GameCore != nullptr ? g_GameCore->matchEngine.GetUserTeam() : nullptr;
}

// The human manager's side in the match being played, or null.
cMatchTeam* LiveUserTeam()
{
    return g_LiveMatchEngine != nullptr ? g_LiveMatchEngine->GetUserTeam() : nullptr;
}

bool Substituted(cMatchPlayer* p)
{
    return p != nullptr && p->FindSubstitution(nullptr, nullptr);
}

bool SentOff(cMatchPlayer* p)
{
    return p != nullptr && p->CountSendingsOff() > 0;
}

// Where the person stands in the side: slots 0-10 on the pitch, 11 on for the bench; -1 when not in it.
int32_t SlotOf(cMatchTeam& team, const RecordRef& person)
{
    for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
        if (team.Player(i).GetPerson() == person) return i;
    for (int32_t i = 0; i < cMatchTeam::kBenchPlayers; ++i)
        if (team.BenchPlayer(i).GetPerson() == person) return cMatchTeam::kPitchPlayers + i;
    return -1;
}

// The two match players trade places on the pitch or the bench, each slot keeping its own number.
void ExchangeMatchPlayers(cMatchTeam* team, const RecordRef& a, const RecordRef& b)
{
    if (team == nullptr) return;
    cMatchPlayer* first = team->FindPlayer(a);
    cMatchPlayer* second = team->FindPlayer(b);
    if (first != nullptr && second != nullptr) first->ExchangePlaces(*second);
}
} // namespace

bool SquadSubstitutionsUsed()
{
    const cMatchTeam* team = CoreUserTeam();
    return team != nullptr && team->GetSubstitutionCount() >= kSubstitutionLimit;
}

// Without a match in the core each row may be marked. After the third substitution rows from 11 on
// are refused, while a starter can still be marked to trade places inside the eleven.
bool CanMarkSquadRow(const cUI_ListBinding& list, int32_t s)
{
    cMatchTeam* team = CoreUserTeam();
    if (team == nullptr) return true;
    if (team->GetSubstitutionCount() >= kSubstitutionLimit && s >= kFirstBenchRow) return false;
    return !Substituted(team->FindPlayer(list.GetItemRef(s)));
}

int32_t SwapSquadRows(cUI_ListBinding& list, int32_t a, int32_t b)
{
    if (a == -1 || b == -1 || a == b || list.GetStore() == nullptr) return 0;
    // With the rows in tactic order, the lower row holds the starter when a starter meets a
    // substitute. The branches below rely on this and have no case for the reverse pairing.
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    const RecordRef low = list.GetItemRef(lo), high = list.GetItemRef(hi);
    cTactic* tactic = UserTactic();
    const eRole roleLow = RoleOf(tactic, low), roleHigh = RoleOf(tactic, high);
    const bool eitherBench = roleLow == kSubstitute || roleHigh == kSubstitute;

    cMatchTeam* team = CoreUserTeam();
    if (team != nullptr)
    {
        cMatchPlayer* first = team->FindPlayer(low);
        cMatchPlayer* second = team->FindPlayer(high);
        if (Substituted(first) || Substituted(second)) return 1;
        // A sent-off player blocks the exchange only when one of the two is a substitute; he may
        // still trade places with another starter.
        if (eitherBench && (SentOff(first) || SentOff(second))) return 1;
        if (team->GetSubstitutionCount() >= kSubstitutionLimit && eitherBench) return 1;
    }
    cMatchTeam* live = LiveUserTeam();
    // Row 0 is stricter: a player sent off in the live match cannot leave it, even for another
    // starter.
    if (lo == 0 && live != nullptr && SentOff(live->FindPlayer(low))) return 1;

    list.SwapItems(lo, hi);
    const cMatchEngine* engine = g_GameCore != nullptr ? &g_GameCore->matchEngine : nullptr;
    const bool kickedOff = engine != nullptr && engine->GetRunState() > cMatchEngine::kRunBeforeKickOff;
    if (tactic != nullptr)
    {
        // All places are looked up before the first write. With low at 3 and high at 7, the first
        // SetPlayer leaves high at both, and only the saved 7 still tells where low belongs.
        const int32_t placeLow = tactic->FindPlayer(low), placeHigh = tactic->FindPlayer(high);
        const int32_t benchLow = tactic->FindSubstitute(low), benchHigh = tactic->FindSubstitute(high);
        if (roleLow == kStarter && roleHigh == kStarter)
        {
            tactic->SetPlayer(placeLow, high);
            tactic->SetPlayer(placeHigh, low);
            ExchangeMatchPlayers(live, low, high);
        }
        else if (roleLow == kStarter && roleHigh == kSubstitute)
        {
            tactic->SetPlayer(placeLow, high);
            tactic->SetSubstitute(benchHigh, low);
            if (kickedOff && team != nullptr)
            {
                // SlotOf counts the bench from 11 while MakeSubstitution takes a bench index from
                // 0, so slot 13 is passed as 2. The user flag is set only if the engine answers
                // nonzero.
                const int32_t off = SlotOf(*team, low), on = SlotOf(*team, high);
                if (off >= 0 && on >= cMatchTeam::kPitchPlayers &&
                    team->MakeSubstitution(off, on - cMatchTeam::kPitchPlayers, false) != 0)
                    g_GameCore->matchEngine.SetFlags(cMatchEngine::kFlagUserSubstitution, true);
            }
        }
        else if (roleLow == kStarter)
            tactic->SetPlayer(placeLow, high);
        else if (roleLow == kSubstitute && roleHigh == kSubstitute)
        {
            tactic->SetSubstitute(benchLow, high);
            tactic->SetSubstitute(benchHigh, low);
            ExchangeMatchPlayers(live, low, high);
        }
        else if (roleLow == kSubstitute && roleHigh == kNoRole)
            tactic->SetSubstitute(benchLow, high);
    }
    // Once play has begun the side is not rebuilt; changes then reach the match only through the
    // exchanges and the substitution above.
    if (!kickedOff && live != nullptr) live->Rebuild();
    return 1;
}

// A fixture reference that yields no fixture is held back like an unplayed one.
bool PassesRecordOn(const RecordRef& record)
{
    if (record.kind != kKindFixture) return true;
    const cFixture* fixture = record.GetFixture();
    return fixture != nullptr && fixture->IsPlayed();
}
} // namespace list_rules
