/*
 * Answers the interface's requests about the user's team: a handler fills the cUI_FieldRequest
 * with text, value, colour, a reference or a list, and returns 0 when it cannot.
 * RegisterFields_TeamSelection binds the handlers to field ids. The option fields first answer a
 * query with their option count and current index; a later read describes the option at
 * optionIndex, and an activated one can also store it. Formation changes then pass through
 * AfterFormationSwitch, while instructions go to the manager and to his match team if he has one.
 */
#include "ui/screens/team_selection_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/tactics.h"
#include "game/match/match_engine.h"
#include "game/match/match_team.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/team_pitch.h"

#include <algorithm>
#include <cstdio>

int32_t g_FormationChanged = 0;

namespace
{
constexpr int32_t kTeamSelection = 21;
constexpr int32_t kSubstituteText = 463;
constexpr uint16_t kKindVariant = 65;
// Shapes are numbered 1 to 7 and their options 0 to 6, so the handlers add or subtract 1 between
// the two.
constexpr int32_t kShapeCount = 7;
// The engine's run states during which the user's side is on the pitch: paused, and before kick-off.
constexpr int32_t kLiveStates[] = {cMatchEngine::kRunPaused, cMatchEngine::kRunBeforeKickOff};

// A request with neither a list holder nor a result reference asks for the number of options and
// the current one. The option handlers test this before they range-check optionIndex, which need
// not be valid yet in a query.
bool IsQueryForm(const cUI_FieldRequest& request)
{
    return request.holder == nullptr && !request.resultRef.IsSet();
}

cClub* UserClub()
{
    // The manager is checked first; g_GameCore is dereferenced only once one has been found.
    return GetCurrentUserManager() != nullptr ? g_GameCore->users.GetCurrentClubRef().GetClub() : nullptr;
}

cMatchEngine* CoreEngine()
{
    return g_GameCore != nullptr ? &g_GameCore->matchEngine : nullptr;
}

// The user's side while his match is on in the core's engine (any run state), or null.
cMatchTeam* UserMatchTeam()
{
    cMatchEngine* engine = CoreEngine();
    return engine != nullptr ? engine->GetUserTeam() : nullptr;
}

// Appends the non-empty player references of the active tactic: places first..10, then the substitutes.
void AppendTacticPlayers(RecordRefList& list, const cTactic& tactic, int32_t first, bool substitutes)
{
    // Place 0 is the goalkeeper, so first = 1 leaves him out. Empty places are skipped, so a row
    // need not equal its place number: starting from 0 with only place 3 empty, the player of
    // place 4 lands in row 3.
    for (int32_t p = first; p < cTactic::kPlaceCount; ++p)
        if (tactic.GetPlayer(p).IsOfKind(kKindPlayer)) list.Append(tactic.GetPlayer(p));
    if (!substitutes) return;
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
        if (tactic.GetSubstitute(j).IsOfKind(kKindPlayer)) list.Append(tactic.GetSubstitute(j));
}

// The request's list as a kind-1 store made for at least `capacity` rows, or null.
RecordRefList* MakeRefList(cUI_FieldRequest& request, int32_t capacity)
{
    // The order matters: the store has to be made before its list can be fetched, and the list
    // allocated before rows are appended. A failure at any step gives null, which callers turn
    // into a result of 0.
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr || list->Allocate(capacity) == 0) return nullptr;
    return list;
}

// --- line-up lists and role labels ---------------------------------------------------------------------------

int32_t LineupList(cUI_FieldRequest& request, bool wholeSquad)
{
    const cClub* club = UserClub();
    const RecordRefList* squad = club != nullptr ? &club->Personnel().GetSquad() : nullptr;
    // Room for the sixteen of the tactic as well: a player on loan here may be named without being listed.
    const int32_t capacity = std::max(squad != nullptr ? squad->GetLength() : 0, 0) + 16;
    RecordRefList* list = MakeRefList(request, capacity);
    if (list == nullptr) return 0;
    // The order of appending is the order on screen: the eleven by place, then the substitutes,
    // then the rest of the squad. This part needs no club, so the line-up is listed even when
    // squad is null.
    if (const cTactic* tactic = GetUserActiveTactic()) AppendTacticPlayers(*list, *tactic, 0, true);
    const cMatchEngine* engine = CoreEngine();
    // While the match is paused the list ends with the tactic's players even if the whole squad
    // was asked for, so SquadInLineupOrder then gives the same rows as LineupOnly.
    if (!wholeSquad || squad == nullptr || (engine != nullptr && engine->GetRunState() == cMatchEngine::kRunPaused))
        return 1;
    // The Contains test keeps a player named in the tactic from being listed twice. With 25 in the
    // squad and 16 of them in the tactic, this loop adds 9 rows.
    for (int32_t i = 0; i < squad->GetLength(); ++i)
        if (squad->Get(i).IsOfKind(kKindPlayer) && list->Contains(squad->Get(i)) == 0) list->Append(squad->Get(i));
    return 1;
}

int32_t SquadInLineupOrder(cUI_FieldRequest& request)
{
    return LineupList(request, true);
}

int32_t LineupOnly(cUI_FieldRequest& request)
{
    return LineupList(request, false);
}

int32_t RoleLabel(cUI_FieldRequest& request)
{
    const RecordRef player = request.GetHandle(kKindPlayer);
    if (!player.IsOfKind(kKindPlayer)) return 0;
    request.resultRef = player;
    const cTactic* tactic = GetUserActiveTactic();
    // The eleven are searched before the substitutes, so a place on the pitch decides the label if
    // he is found in both. Without a tactic the result is -1 and he gets the dash.
    const int32_t place = tactic != nullptr ? tactic->FindPlayer(player) : -1;
    if (place >= 0)
    {
        // Label and colour follow the code of the place he fills in the tactic, not the player's
        // own position.
        const PlayerPosition code = tactic->Place(place).code;
        request.value = code;
        request.SetText(GetPositionAbbreviationOf(&code));
        request.colour = PositionUIColour(code);
    }
    else if (tactic != nullptr && tactic->FindSubstitute(player) >= 0)
    {
        // The value is 0 both for a substitute and for a player left out; only text and colour
        // tell them apart.
        request.value = 0;
        request.SetText(GetInterfaceText(kSubstituteText));
        request.colour = g_UIColourWhite;
    }
    else
    {
        request.value = 0;
        request.SetText("-");
        request.colour = g_UIColourLightGrey;
    }
    return 1;
}

// --- formation shape and variant ------------------------------------------------------------------------------

// After a formation field switched the active tactic: the tactics page redraws, and a side on the pitch in
// the user's match keeps its players in their places and takes the new formation's cells. (The switch itself
// carries the eleven and the substitutes over, cUserManager::SetTacticRef.)
void AfterFormationSwitch()
{
    // Raised before the match is looked at, so the page redraws with or without a match.
    g_FormationChanged = 1;
    cMatchEngine* engine = CoreEngine();
    cMatchTeam* team = UserMatchTeam();
    // A team can only have come from a non-null engine, so engine needs no check of its own once
    // team is known. In run states outside kLiveStates the line-up is left as it is.
    if (team == nullptr || std::find(std::begin(kLiveStates), std::end(kLiveStates), engine->GetRunState()) ==
                               std::end(kLiveStates))
        return;
    team->RefreshLineup();
}

int32_t FormationShape(cUI_FieldRequest& request)
{
    if (IsQueryForm(request))
    {
        const cTactic* tactic = GetUserActiveTactic();
        // Shape 3 is option 2. Without a tactic the index stays as it came, but the count is still
        // returned.
        if (tactic != nullptr) request.optionIndex = tactic->GetShape() - 1;
        return kShapeCount;
    }
    if (g_GameCore == nullptr || request.optionIndex < 0 || request.optionIndex >= kShapeCount) return 0;
    request.value = request.optionIndex;
    // A shape is represented by the slot of its variant 0, so choosing another shape also selects
    // that variant, whichever one was active before.
    const cTactic* shown = g_GameCore->tactics.GetSlot(FormationFromShape(request.optionIndex + 1, 0));
    if (shown == nullptr) return 0;
    request.SetText(shown->GetFormationName());
    request.resultRef = shown->GetRef();
    cUserManager* user = GetCurrentUserManager();
    // A plain read only describes the option. The switch needs activation, a step by the user, a
    // manager and a defined tactic.
    if (request.IsActivated() && request.step != 0 && user != nullptr && shown->IsDefined())
    {
        // The tactic has to be set before AfterFormationSwitch, whose line-up refresh works from
        // the new formation.
        user->SetTacticRef(shown->GetRef());
        AfterFormationSwitch();
    }
    return 1;
}

int32_t FormationVariant(cUI_FieldRequest& request)
{
    const cTactic* tactic = GetUserActiveTactic();
    if (tactic == nullptr) return 0;
    int32_t variants[5] = {};
    // An option is a position in this list, not a variant number: if the list held 0, 2 and 4,
    // option 1 would mean variant 2.
    const int32_t count = ListShapeVariants(tactic->GetShape(), variants);
    if (IsQueryForm(request))
    {
        // The search stops at count, so the zeros left in the unused tail cannot be taken for
        // variant 0.
        const int32_t* found = std::find(variants, variants + count, tactic->GetVariant());
        if (found != variants + count) request.optionIndex = static_cast<int32_t>(found - variants);
        return count;
    }
    if (request.optionIndex < 0 || request.optionIndex >= count) return 0;
    const int32_t variant = variants[request.optionIndex];
    std::snprintf(request.text, sizeof request.text, "%s", cTactic::GetVariantNameOf(variant));
    request.value = variant;
    // The index of this reference is the variant number itself, not a tactic slot; the tactic's
    // reference is built further down from the formation number.
    request.resultRef = RecordRef(static_cast<uint16_t>(variant), kKindVariant);
    // The option box fetches every shown option as activated, also when the page reads itself again; only
    // the user's step to another option switches the tactic (a switch on every read would raise the
    // formation change again, and the page's refetch that follows would drop a line-up row held by a drag).
    if (!request.IsActivated() || request.step == 0) return 1;
    // The shape is kept and only the variant changes. A result below 1 is treated as no formation
    // for the pair, and the active tactic stays.
    const int32_t formation = FormationFromShape(tactic->GetShape(), variant);
    if (formation < 1) return 1;
    // The manager cannot be null here, because GetUserActiveTactic gave a tactic above.
    GetCurrentUserManager()->SetTacticRef(RecordRef(static_cast<uint16_t>(formation), kKindTactic));
    AfterFormationSwitch();
    return 1;
}

// --- team instructions ---------------------------------------------------------------------------------------

template <bool kInstructionA> int32_t TeamInstruction(cUI_FieldRequest& request)
{
    // The text ids stand in option order, which is not numeric order: option 1 of instruction A
    // shows text 331 and option 2 shows 330. Sorting them would put labels on the wrong values.
    static constexpr int32_t kTextsA[] = {329, 331, 330, 332};
    static constexpr int32_t kTextsB[] = {334, 333};
    const int32_t options = kInstructionA ? 4 : 2;
    cUserManager* user = GetCurrentUserManager();
    if (user == nullptr) return 0;
    if (IsQueryForm(request))
    {
        // Stored instructions count from 1 and options from 0, so this subtraction has to match
        // the addition made before storing.
        request.optionIndex = (kInstructionA ? user->GetInstructionA() : user->GetInstructionB()) - 1;
        return options;
    }
    if (request.optionIndex < 0 || request.optionIndex >= options) return 0;
    request.value = request.optionIndex;
    request.SetText(GetInterfaceText(kInstructionA ? kTextsA[request.optionIndex] : kTextsB[request.optionIndex]));
    // Unlike the formation fields there is no test of step: an activated read writes the shown
    // option's value.
    if (!request.IsActivated()) return 1;
    const int32_t value = request.optionIndex + 1;
    kInstructionA ? user->SetInstructionA(value) : user->SetInstructionB(value);
    // The match team holds its own instruction fields, so a choice made during a match is written
    // there too. Option 2 of instruction A stores 3, both with the manager and as the team's
    // style.
    if (cMatchTeam* team = UserMatchTeam())
        (kInstructionA ? team->Instructions().style : team->Instructions().markingMode) = value;
    return 1;
}

// --- set-piece roles -----------------------------------------------------------------------------------------

template <int32_t kRole> int32_t SetPieceSetter(cUI_FieldRequest& request)
{
    const cPlayer* player = g_GameCore != nullptr ? request.inputRef.GetPlayer() : nullptr;
    if (player == nullptr) return 0;
    request.SetText(player->FormatShortName().c_str());
    request.resultRef = player->GetRef();
    request.colour = PositionUIColour(player->GetPosition());
    if (!request.IsActivated()) return 1;
    cClub* club = player->GetClubRef().GetClub();
    // The role is set on the club that the player's own club reference names, and only if a human
    // manages it.
    if (club != nullptr && club->IsHumanManaged()) club->SetSetPieceTaker(kRole, player->GetRef());
    return 1;
}

// The candidates, opening on the row of the role's present holder (the role read need not be the one its
// setter writes: the free-kick lists are crossed).
template <int32_t kRole, bool kWithGoalkeeper> int32_t SetPieceCandidates(cUI_FieldRequest& request)
{
    // This has to come first: it creates the store and the list, and its success shows that the
    // holder used below is not null.
    if (ListTacticPlayers(request, kWithGoalkeeper) == 0) return 0;
    const cClub* club = UserClub();
    cNDS_Store* store = request.holder->GetStore();
    RecordRefList* list = request.holder->GetRefList();
    // The hint is looked up in the finished list, so it is a row number that already allows for
    // skipped empty places.
    if (club != nullptr && store != nullptr && list != nullptr)
        store->selectionHint = list->IndexOf(club->GetSetPieceTaker(kRole));
    return 1;
}

// --- formation texts of a tactic -----------------------------------------------------------------------------

const cTactic* TacticOfInput(const RecordRef& input)
{
    if (g_GameCore == nullptr) return nullptr;
    // A tactic reference picks a slot of the core's tactics by index; a reference of another kind
    // is resolved through the club it belongs to.
    if (input.kind == kKindTactic) return g_GameCore->tactics.GetSlot(input.index);
    const cClub* club = input.ClubOf();
    return club != nullptr ? club->Personnel().GetTacticForRef(input) : nullptr;
}

template <int32_t kField> int32_t FormationText(cUI_FieldRequest& request)
{
    const cTactic* tactic = TacticOfInput(request.inputRef);
    if (tactic == nullptr) return 0;
    request.resultRef = tactic->GetRef();
    // The field id is a template argument that selects the text: 28 gives the formation name, 32
    // the variant name, and 33 and 1161 both, separated by a space. A text longer than the buffer
    // is cut off.
    if (kField == 28)
        std::snprintf(request.text, sizeof request.text, "%s", tactic->GetFormationName());
    else if (kField == 32)
        std::snprintf(request.text, sizeof request.text, "%s", tactic->GetVariantName());
    else
        std::snprintf(request.text, sizeof request.text, "%s %s", tactic->GetFormationName(), tactic->GetVariantName());
    if (kField == 1161) GetFormationPicturePath(*tactic, request.picturePath, sizeof request.picturePath);
    return 1;
}
} // namespace

cTactic* GetUserActiveTactic()
{
    cUserManager* user = GetCurrentUserManager();
    // The manager's reference supplies only the index; the tactic itself comes from his own slots.
    return user != nullptr ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
}

int32_t ListTacticPlayers(cUI_FieldRequest& request, bool withGoalkeeper)
{
    RecordRefList* list = MakeRefList(request, withGoalkeeper ? 11 : 10);
    if (list == nullptr) return 0;
    // Starting at place 1 gives at most ten rows and starting at 0 at most eleven, which matches
    // the capacity asked for above. Without an active tactic the list stays empty and the call
    // still succeeds.
    if (const cTactic* tactic = GetUserActiveTactic()) AppendTacticPlayers(*list, *tactic, withGoalkeeper ? 0 : 1, false);
    return 1;
}

void RegisterFields_TeamSelection(cUI_CallbackRegistry& registry)
{
    // The template argument has to equal the registered id, since FormationText chooses its output
    // by it.
    registry.Register(kTeamSelection, 28, FormationText<28>);
    registry.Register(kTeamSelection, 32, FormationText<32>);
    registry.Register(kTeamSelection, 33, FormationText<33>);
    registry.Register(kTeamSelection, 509, SquadInLineupOrder);
    registry.Register(kTeamSelection, 510, RoleLabel);
    registry.Register(kTeamSelection, 511, LineupOnly);
    // In the set-piece entries the number in the template is the club's role index that the
    // handler reads or writes, not a field id. Only the list for role 0 includes the goalkeeper.
    registry.Register(kTeamSelection, 512, SetPieceCandidates<0, true>);
    registry.Register(kTeamSelection, 514, SetPieceSetter<0>);
    registry.Register(kTeamSelection, 515, SetPieceCandidates<1, false>);
    registry.Register(kTeamSelection, 516, SetPieceSetter<1>);
    registry.Register(kTeamSelection, 517, SetPieceCandidates<2, false>);
    registry.Register(kTeamSelection, 518, SetPieceSetter<2>);
    registry.Register(kTeamSelection, 519, SetPieceCandidates<3, false>);
    registry.Register(kTeamSelection, 520, SetPieceSetter<3>);
    registry.Register(kTeamSelection, 521, SetPieceCandidates<5, false>);
    registry.Register(kTeamSelection, 522, SetPieceSetter<4>);
    registry.Register(kTeamSelection, 523, SetPieceCandidates<4, false>);
    registry.Register(kTeamSelection, 524, SetPieceSetter<5>);
    registry.Register(kTeamSelection, 525, SetPieceCandidates<7, false>);
    registry.Register(kTeamSelection, 526, SetPieceSetter<7>);
    registry.Register(kTeamSelection, 529, TeamInstruction<true>);
    registry.Register(kTeamSelection, 530, TeamInstruction<false>);
    registry.Register(kTeamSelection, 527, FormationShape);
    registry.Register(kTeamSelection, 528, FormationVariant);
    registry.Register(kTeamSelection, 1161, FormationText<1161>);
}
