/*
 * Carries out the numbered hooks by which the flow script asks about the game and acts on it. A
 * hook receives the asking question, which may be null, and returns a number as its answer; the
 * question's dataHandle names the record concerned and can carry one on to the next page. The
 * conversation hooks step the current user's conversation, take messages from the inbox and set
 * the hub flags. Others start or play a match, flag menu nodes as finished or test a record.
 * RegisterOtherFlowHooks enters them in the hook table, and FindDayResultComps picks the
 * competitions for the results page.
 */
#include "app/shell/flow_hooks.h"

#include <string>
#include "app/shell/flow_questions.h"
#include "ui/screens/front_end_fields.h" // g_QuickStartChoice

#include <cstring>
#include <string>

#include "app/common/headless_game.h"
#include "app/common/save_slot_file.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_system.h"

namespace
{
// A country's own cups on the results page, by the country's table index: its first and second cup (0 none).
struct CountryCups
{
    // Compared with the index of the club's country reference; the two numbers after it are
    // competition numbers.
    int32_t country;
    uint16_t first, second;
};
constexpr CountryCups kCountryCups[] = {
    {29, 29, 30}, {34, 64, 63}, {36, 62, 0}, {45, 67, 0}, {76, 65, 66}, {82, 61, 0},
};
} // namespace

// Returns 1 if at least one competition has a fixture on the day, with each one found in its own
// slot, and 0 otherwise. The slots are emptied first, so an early return leaves no competition of
// an earlier call.
int32_t FindDayResultComps(const cGameCore& game, const cDateTime& day, RecordRef (&comps)[kDayResultCompCount])
{
    for (RecordRef& comp : comps)
        comp = RecordRef();
    const cClub* club = game.users.GetCurrentUser() != nullptr ? game.users.GetCurrentClub() : nullptr;
    if (club == nullptr) return 0;
    const cPnPComp* league = game.compDefinitions.Find(club->GetLeagueRef());
    if (league == nullptr || league->GetStage() == nullptr) return 0;
    const cFixtureDay* fixtures = game.compSystem.GetFixSystem().GetDay(day);
    // A day on which the user's own club has a fixture gives no results here.
    if (fixtures == nullptr || fixtures->FindClubFixture(club->GetRef(), club->GetRef(), true) != nullptr) return 0;

    struct Candidate
    {
        uint16_t number;
        eDayResultComp slot;
    };
    // Three entries are fixed and a country adds up to two, so the array needs room for five. A
    // club of country 34 adds 64 as first cup and 63 as second; one of country 36 adds just 62.
    Candidate candidates[kDayResultCompCount] = {{league->GetNumber(), kDayResultLeague},
                                                 {cPnPComp::kEuropeanLeague, kDayResultEuropeanA},
                                                 {cPnPComp::kEuropeanCup, kDayResultEuropeanB}};
    int32_t count = 3;
    for (const CountryCups& cups : kCountryCups)
        if (cups.country == club->GetCountryRef()->index)
        {
            candidates[count++] = {cups.first, kDayResultFirstCup};
            if (cups.second != 0) candidates[count++] = {cups.second, kDayResultSecondCup};
        }
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const Candidate& candidate = candidates[i];
        // A number without a definition in this game counts as absent.
        const cPnPComp* comp = game.compDefinitions.Find(candidate.number);
        if (comp == nullptr || !fixtures->HasComp(comp->GetRef())) continue;
        // The slot follows the competition's role, not the order of finding, so slots between two
        // filled ones may be empty.
        comps[candidate.slot] = comp->GetRef();
        found = 1;
    }
    return found;
}

namespace
{
// The message templates that lead the okay question to a page of their own: (template, answer, choices kind).
struct OkayRoute
{
    int32_t templateId;
    int32_t answer;
    int32_t kind; // 0: the choices keep theirs
};
// A message of type 958, for example, answers 6 and sets the choices' kind to 147, while 977
// answers 5 and leaves the kind alone.
constexpr OkayRoute kOkayRoutes[] = {
    {958, 6, 147}, {964, 2, 145}, {967, 3, 146}, {972, 4, 0}, {977, 5, 0},
};
// The route whose message also hands its subject to the question; it must match an entry of
// kOkayRoutes.
constexpr int32_t kAboutTemplate = 972;

// The continue question's answer by the kind of choice the script left.
struct KindAnswer
{
    // An initializer_list does not own its numbers. They live as long as the constant table below
    // because they are written in its own braces; an entry assigned from a temporary list would be
    // left dangling.
    int32_t answer;
    std::initializer_list<int32_t> kinds;
};
// No kind stands in two rows, so the order of the rows does not matter. A kind in none of them
// answers 0.
const KindAnswer kContinueAnswers[] = {
    {1, {14, 16, 20, 21}},
    {2, {105}},
    {3, {46, 48, 53, 55, 86, 89, 91, 94, 140}},
    {4, {24}},
    {5, {28, 30, 38}},
    {6, {23, 36, 40}},
    {8, {117, 124}},
    {9, {31}},
    {10, {100}},
    {11, {52}},
};

// The two flags change together here; NewClubHook sets HubSystem alone.
void SetHub(int32_t on)
{
    SetFlowFlag("HubSystem", on);
    SetFlowFlag("NoJobHub", on);
}

// Null without a game or a current user. A result that is not null therefore also proves
// g_GameCore, which the conversation hooks rely on.
cConversation* UserConversation()
{
    cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    return user != nullptr ? &user->Conversation() : nullptr;
}

void FreeDealBuffer()
{
    if (cConversation* conversation = UserConversation()) conversation->WorkBuffer().clear();
}

// Finished and not to be returned to: the runner drops it on its next update.
void Purge(cFR_Node& node)
{
    // The node is only flagged, not erased, so callers may do this while walking the active list.
    node.SetFinished(true);
    node.Set(cFR_Node::kReturn, false);
}

// The runner keeps ownership of the node; null if nothing is active.
cFR_Node* FirstActiveNode()
{
    if (g_FlowSystem == nullptr || g_FlowSystem->runner.active.empty()) return nullptr;
    return g_FlowSystem->runner.active.front().get();
}

RecordRef QuestionRecord(const cFR_If* question) { return question != nullptr ? question->dataHandle : RecordRef(); }

int32_t NewClubHook(int32_t*, cFR_If*)
{
    cHeadlessGame* game = GetShellGame();
    if (game == nullptr || g_GameCore == nullptr) return 0;
    const RecordRef club = g_LogUser.GetClubRef();
    // The name typed on the new-game pages is the profile's: the join keeps it.
    const std::string name = std::string(g_LogUser.GetFirstName()) + " " + g_LogUser.GetSurname();
    // With both names empty the joined text is just the space, of size 1, and null is passed
    // instead of a blank name.
    game->JoinAsManager(club.index, name.size() > 1 ? name.c_str() : nullptr);
    FreeDealBuffer();
    SetFlowFlag("HubSystem", 1);
    return 0;
}

// Moves the conversation by one step. An idle one is over: the selected message is removed and the
// hub comes back. A pending function is resumed before any answer is considered, and otherwise the
// chosen answer is taken. Returns -1 if there is no conversation or flow system, else 0.
int32_t ConversationStepper()
{
    cConversation* conversation = UserConversation();
    if (conversation == nullptr || g_FlowSystem == nullptr) return -1;
    cConversationChoices& choices = conversation->Choices();
    // Without a current node and without choices, leftovers such as an old pending function are
    // cleared, so the test further down does not resume them.
    if (conversation->GetCurrentNode() == 0 && choices.count == 0) choices.Clear();
    if (conversation->IsIdle())
    {
        if (cMessage* message = g_GameCore->informer.GetSelectedMessage())
            g_GameCore->informer.RemoveMessage(message);
        SetHub(1);
    }
    else if (choices.pendingFunction != 0)
        conversation->Resume(choices);
    else
        conversation->SelectAnswer(choices);
    return 0;
}

int32_t ConversationContinueHook(int32_t*, cFR_If*)
{
    if (ConversationStepper() != 0) return -1;
    // Read after the step, since the step may leave a new kind: 105, for example, answers 2. The
    // pointer needs no test because the step returned 0.
    const int32_t kind = UserConversation()->Choices().pendingFunction;
    for (const KindAnswer& entry : kContinueAnswers)
        for (const int32_t k : entry.kinds)
            if (k == kind) return entry.answer;
    return 0;
}

int32_t ConversationOkayHook(int32_t*, cFR_If* question)
{
    cConversation* conversation = UserConversation();
    if (conversation == nullptr) return -1;
    // A conversation still at a node goes on: the hub is switched off, the answer is 0 and the
    // message stays in the inbox.
    if (conversation->GetCurrentNode() != 0)
    {
        SetHub(0);
        return 0;
    }
    cInformer& inbox = g_GameCore->informer;
    cMessage* message = inbox.GetSelectedMessage();
    int32_t answer = 0;
    // Bit 1 of the list state: the list is being changed, no message is taken from it. Routed by the
    // message's type, which mends the route that the template drawn for the text would make random.
    if (message != nullptr && (inbox.informerFlags & 2u) == 0)
        for (const OkayRoute& route : kOkayRoutes)
        {
            if (route.templateId != message->type) continue;
            answer = route.answer;
            if (route.kind != 0) conversation->Choices().pendingFunction = route.kind;
            if (route.templateId == kAboutTemplate && question != nullptr) question->dataHandle = message->about;
            SetHub(0);
        }
    // Removal comes last because the route reads the message's type and subject. A message without
    // a route is removed too, with answer 0.
    if (message != nullptr) inbox.RemoveMessage(message);
    return answer;
}

int32_t HubOnHook(int32_t*, cFR_If*)
{
    SetHub(1);
    return 0;
}

int32_t HubOffHook(int32_t*, cFR_If*)
{
    SetHub(0);
    return 0;
}

int32_t CleanupScoutCountryHook(int32_t*, cFR_If*)
{
    SetHub(1);
    // The front node of the runner is ended, so the hook depends on which page is first in the
    // active list when it runs.
    if (cFR_Node* node = FirstActiveNode()) Purge(*node);
    if (g_UIRoot != nullptr) g_UIRoot->fade.Start();
    FreeDealBuffer();
    return 0;
}

int32_t CleanupScoutTeamHook(int32_t*, cFR_If*)
{
    SetHub(1);
    FreeDealBuffer();
    return 0;
}

int32_t CleanupContractPlayersHook(int32_t*, cFR_If*)
{
    SetHub(1);
    // The players are those of the contract selection the conversation opened, never another form's bytes.
    if (cConversation* conversation = UserConversation())
    {
        // Slots can be empty or not chosen, so each is tested for its mark and for a player.
        // Without a selection the loop is skipped, but the close below still runs.
        if (const PlayerSelectionForm* form = conversation->GetPlayerSelection())
            for (int32_t i = 0; i < PlayerSelectionForm::kSlots; ++i)
                if (form->selected[i] != 0 && form->players[i].IsPlayer())
                    if (cPlayer* player = form->players[i].GetPlayer()) player->PostStaffMessage();
        conversation->ClosePlayerSelection();
    }
    // Cleared last, after the selection has been read and closed.
    FreeDealBuffer();
    return 0;
}

// Ends the first active menu whose file name contains "tactics" and leaves any further one alone.
int32_t PurgeTacticsMenuHook(int32_t*, cFR_If*)
{
    if (g_FlowSystem == nullptr) return 0;
    for (const std::unique_ptr<cFR_Node>& node : g_FlowSystem->runner.active)
        if (const auto* menu = dynamic_cast<const cFR_Menu*>(node.get());
            menu != nullptr && menu->fileName.find("tactics") != std::string::npos)
        {
            Purge(*node);
            break;
        }
    return 0;
}

int32_t PurgeAllMenusHook(int32_t*, cFR_If*)
{
    if (g_FlowSystem != nullptr) FlagAllFlowNodes(g_FlowSystem->runner.active);
    return 0;
}

// While the clock still has a time to run to, the question is put off with kHookAskAgain. After
// that 1 means that nothing waits for the user: the conversation is idle or absent and no idle
// message is left. Otherwise the answer is 0.
int32_t HomeWhereHook(int32_t*, cFR_If*)
{
    if (g_GameCore == nullptr) return 0;
    if (g_GameCore->clock.GetRunUntil() != 0) return kHookAskAgain;
    const cConversation* conversation = UserConversation();
    const bool idle = conversation == nullptr || conversation->IsIdle();
    return idle && g_GameCore->informer.CountIdleMessages() <= 0 ? 1 : 0;
}

int32_t NormalQuickHook(int32_t*, cFR_If*) { return g_QuickStartChoice; }

// Null for a missing question, a missing game or a record of another kind, so the hooks that use
// it need no checks of their own for these.
cFixture* QuestionFixture(const cFR_If* question)
{
    const RecordRef ref = QuestionRecord(question);
    if (g_GameCore == nullptr || !ref.IsOfKind(kKindFixture)) return nullptr;
    return g_GameCore->compSystem.GetFixSystem().GetFixture(ref);
}

int32_t StartMatchHook(int32_t*, cFR_If* question)
{
    if (cFixture* fixture = QuestionFixture(question)) g_GameCore->matchEngine.StartMatch(fixture);
    return 0;
}

int32_t UserGotAJobHook(int32_t*, cFR_If*)
{
    // The answer runs against the name: 0 when the user has a club, 1 when he has none or there is
    // no game.
    return g_GameCore != nullptr && g_GameCore->users.GetCurrentClubRef().IsClub() ? 0 : 1;
}

int32_t LastGameFriendlyHook(int32_t*, cFR_If* question)
{
    const cFixture* fixture = QuestionFixture(question);
    return fixture != nullptr && fixture->IsFriendly() ? 1 : 0;
}

int32_t IsUserPlayerHook(int32_t*, cFR_If* question)
{
    const RecordRef ref = QuestionRecord(question);
    const cPlayer* player = g_GameCore != nullptr && ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    // Here too 0 is the positive answer, a player at the user's club; 1 covers other players and
    // records that are no player.
    return player != nullptr && player->IsAtUserClub() ? 0 : 1;
}

// The contract page's offer: the talk with the player on the page starts, and the inbox holds it (answer
// 0); a player the manager cannot talk to about his contract, or a talk already running, keeps the page (1).
int32_t ContractTalkHook(int32_t*, cFR_If* question)
{
    return g_GameCore != nullptr && StartContractTalk(QuestionRecord(question)) == 1 ? 0 : 1;
}

// Ends what StartPrematchHook began: the fixture kept for the match pages and the question's own
// record are emptied, and the flow system is told that the match is finished.
int32_t MatchCleanUpHook(int32_t*, cFR_If* question)
{
    if (question != nullptr) question->dataHandle = RecordRef();
    if (g_FlowSystem != nullptr) g_FlowSystem->matchFinished = 1;
    g_PreMatchFixture = RecordRef();
    return 0;
}

int32_t IsUserClubHook(int32_t*, cFR_If* question)
{
    if (g_GameCore == nullptr) return 0;
    const cClub* club = QuestionRecord(question).ClubOf();
    return club != nullptr && club->IsHumanManaged() ? 1 : 0;
}

int32_t UserPlaysMatchesHook(int32_t*, cFR_If* question)
{
    // With the option off, 0 is answered and the fixture is not touched. With it on the answer is
    // 1, even if the fixture is missing or already played.
    if (g_OptionSkipUserMatches == 0) return 0;
    // Played once: the match-day message goes with the match, as the live match's record takes it, so that
    // the hub offers the next day instead of the same match again.
    if (cFixture* fixture = QuestionFixture(question); fixture != nullptr && !fixture->IsPlayed())
        if (fixture->PlayUserMatch() == 1) g_GameCore->informer.DeleteMessagesOfType(kMsgMatchDay);
    return 1;
}

int32_t IsCountryPlayableHook(int32_t*, cFR_If* question)
{
    const RecordRef ref = QuestionRecord(question);
    if (g_GameCore == nullptr || !ref.IsOfKind(kKindCountry)) return 0;
    const cCountry* country = ref.CountryOf();
    return country != nullptr && country->IsPlayed() && country->IsPlayable() ? 1 : 0;
}

int32_t IsCompetitionPlayableHook(int32_t*, cFR_If* question)
{
    const RecordRef ref = QuestionRecord(question);
    if (g_GameCore == nullptr || !(ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup))) return 0;
    const cPnPComp* comp = ref.CompetitionOf();
    // Leagues and cups alike count as playable when the definition carries the in-play flag.
    return comp != nullptr && (comp->GetFlags() & cPnPComp::kFlagInPlay) != 0 ? 1 : 0;
}

int32_t ChangeLocaleHook(int32_t*, cFR_If*)
{
    cWadSystem::Get()->ReopenLocale(GetSystem().locale.GetLanguage());
    return 0;
}

int32_t StartPrematchHook(int32_t*, cFR_If* question)
{
    const RecordRef ref = QuestionRecord(question);
    // Another kind of record leaves the earlier fixture in place.
    if (ref.IsOfKind(kKindFixture)) g_PreMatchFixture = ref;
    return 0;
}

int32_t DayResultsHook(int32_t*, cFR_If*)
{
    // Emptied before the test for a game, so that without one the page does not keep the
    // competitions of an earlier day.
    for (RecordRef& comp : g_DayResultComps)
        comp = RecordRef();
    if (g_GameCore == nullptr) return 0;
    return FindDayResultComps(*g_GameCore, g_GameCore->clock.GetDate(), g_DayResultComps);
}

int32_t LineUpValidHook(int32_t*, cFR_If* question)
{
    cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    const cFixture* fixture = QuestionFixture(question);
    return user != nullptr && fixture != nullptr && LineupValidFor(user, *fixture) ? 1 : 0;
}

// Hooks that reach g_GameCore, directly or through a helper, are wrapped in InDataPass; those that
// touch just flow flags, nodes, the locale or shell globals are entered bare. A new hook should
// follow the same split. The okay hook serves both 5 and 26, the continue hook both 6 and 27.
const FlowHookEntry kOtherHooks[] = {
    {1, InDataPass<NewClubHook>},
    {5, InDataPass<ConversationOkayHook>},
    {6, InDataPass<ConversationContinueHook>},
    {22, HubOnHook},
    {23, HubOffHook},
    {24, InDataPass<CleanupScoutCountryHook>},
    {25, InDataPass<CleanupScoutTeamHook>},
    {26, InDataPass<ConversationOkayHook>},
    {27, InDataPass<ConversationContinueHook>},
    {29, InDataPass<CleanupContractPlayersHook>},
    {30, PurgeTacticsMenuHook},
    {33, InDataPass<DayResultsHook>},
    {38, PurgeAllMenusHook},
    {41, InDataPass<HomeWhereHook>},
    {42, NormalQuickHook},
    {43, InDataPass<LineUpValidHook>},
    {44, InDataPass<StartMatchHook>},
    {46, InDataPass<UserGotAJobHook>},
    {47, InDataPass<LastGameFriendlyHook>},
    {48, InDataPass<IsUserPlayerHook>},
    {49, MatchCleanUpHook},
    {50, InDataPass<IsUserClubHook>},
    {51, InDataPass<UserPlaysMatchesHook>},
    {52, InDataPass<IsCountryPlayableHook>},
    {53, InDataPass<IsCompetitionPlayableHook>},
    {54, ChangeLocaleHook},
    {55, StartPrematchHook},
    {56, InDataPass<ContractTalkHook>},
};
} // namespace

void RegisterOtherFlowHooks(cFR_HookTable& table)
{
    for (const FlowHookEntry& entry : kOtherHooks)
        table.Register(entry.id, entry.hook);
}
