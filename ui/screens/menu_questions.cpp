/*
 * Answers the yes/no questions that menus ask about a record or an element, as 1 or 0.
 * AskMenuQuestion picks a row of MenuQuestionTable and calls its predicate, which reads the game
 * core, the flow system, the UI root or the edited scout criteria. Missing data usually reads as
 * no, but some predicates deliberately answer 1 for it, so check the fallback before reusing one.
 * Some predicates also act while answering: they set a flow flag, give the element a data handle,
 * change its drawing mark or update a linked list, so asking is not free of side effects.
 */
#include "ui/screens/menu_questions.h"

#include "engine/core/file_system.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/message.h"
#include "game/match/match_engine.h"
#include "game/match/match_player.h"
#include "game/people/disclosers.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/staff_work_slots.h"
#include "game/people/user_manager.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"
#include "app/common/save_slot_file.h"
#include "ui/screens/save_slot_fields.h"

#include <cstring>
#include <string>

// The four scout form questions read the club, league and country of these criteria to decide
// which form applies.
ScoutCriteria g_ScoutCriteriaEdit;
// While this names a fixture, Q_MatchPlaying answers 1 without looking at the active page or the
// match engine.
RecordRef g_PreMatchFixture;

namespace
{
using Record = RecordRef;

cGameCore* Core()
{
    return g_GameCore;
}

// Null without a core as well as without a user, so one test of the result covers both.
cUserManager* CurrentUser()
{
    return Core() != nullptr ? Core()->users.GetCurrentUser() : nullptr;
}

// Without a core this is a default reference, so callers can test its kind without checking the
// core first.
RecordRef CurrentClubRef()
{
    return Core() != nullptr ? Core()->users.GetCurrentClubRef() : RecordRef();
}

// Fills the table rows that have no test behind them, so these questions answer 0 for whatever
// record is passed.
int32_t No(Record, cUI_Base*)
{
    return 0;
}

// --- record kinds -------------------------------------------------------------------------------------------

template <uint16_t Kind> int32_t IsKind(Record r, cUI_Base*)
{
    return r.IsOfKind(Kind) ? 1 : 0;
}

// The category numbers are those of GetPositionCategory, as the constants near the table use them:
// 1 defender, 2 midfielder, 3 attacker, 4 goalkeeper. The goalkeeper comes last, not first.
template <int32_t Category> int32_t PlayerInCategory(Record r, cUI_Base*)
{
    if (Core() == nullptr || !r.IsPlayer()) return 0;
    const cPlayer* player = r.GetPlayer();
    return player != nullptr && GetPositionCategory(player->GetPosition()) == Category ? 1 : 0;
}

int32_t Q_Manager(Record r, cUI_Base*)
{
    return r.IsManager() ? 1 : 0;
}

// Six kinds count as staff, the club board among them. Players are not in the list, and Q_Manager
// is a separate test.
int32_t Q_Staff(Record r, cUI_Base*)
{
    switch (r.kind)
    {
    case kKindComputerManager:
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindClubBoard:
    case kKindCommercialManager:
        return 1;
    default:
        return 0;
    }
}

int32_t Q_ValidData(Record r, cUI_Base*)
{
    // Both halves of the reference must be set: {0, 5} and {5, 0} are refused alike. The record is
    // not looked up, so a set reference that leads nowhere still passes.
    return r.index != 0 && r.kind != 0 ? 1 : 0;
}

// --- countries ----------------------------------------------------------------------------------------------

int32_t Q_EnougnPNPCountries(Record, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    // One played country is enough, so the loop returns at the first. Ids whose country record
    // cannot be found are passed over.
    for (uint32_t id : cCountries::kPlayable)
        if (const cCountry* country = RecordRef(static_cast<uint16_t>(id), kKindCountry).GetCountry();
            country != nullptr && country->IsPlayed())
            return 1;
    return 0;
}

int32_t Q_NGCountryPluggedIn(Record r, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    const cCountry* country = r.CountryOf();
    // A record that leads to no country answers 1; only a known country that is not played gives
    // 0.
    return country == nullptr || country->IsPlayed() ? 1 : 0;
}

// The return value is 1 on every path, because the finding is carried by the element's kMarked bit
// instead. Without an element, a core or a country reference the bit keeps its earlier value.
int32_t Q_HasDomCup2(Record r, cUI_Base* element)
{
    if (element == nullptr || Core() == nullptr || !r.IsOfKind(kKindCountry)) return 1;
    const cCountry* country = r.GetCountry();
    // Stays false when the country reference resolves to no record, so that case is marked like a
    // country without a league cup.
    bool found = false;
    if (country != nullptr)
    {
        RecordRefList cups;
        country->ListCups(&cups);
        // The search ends at the first league cup; entries that resolve to no competition are
        // skipped.
        for (int32_t i = 0; i < cups.GetLength() && !found; ++i)
            if (const cPnPComp* cup = cups.Get(i).GetCompetition(); cup != nullptr && cup->IsLeagueCup())
                found = true;
    }
    // A country without a league cup keeps the area shown but leaves it out of the page's drawing.
    element->flags2 = found ? element->flags2 & ~cUI_Base::kMarked : element->flags2 | cUI_Base::kMarked;
    return 1;
}

// --- inbox and conversation ---------------------------------------------------------------------------------

const cMessage* InboxMessage(Record r)
{
    // The record's index serves as the inbox slot. Its kind is not checked, so callers judge the
    // message found and not the record.
    return Core() != nullptr ? Core()->informer.GetMessage(r.index) : nullptr;
}

cConversation* UserConversation()
{
    return CurrentUser() != nullptr ? GetUserConversation(RecordRef()) : nullptr;
}

// A conversation that exists but is idle does not count. The message questions that give way to a
// running conversation therefore answer again as soon as it falls idle.
bool ConversationRunning()
{
    const cConversation* conversation = UserConversation();
    return conversation != nullptr && !conversation->IsIdle();
}

// The delivered class-3 message, and the first message about a fixture when it is delivered: both stop the
// day from advancing.
bool DayIsHeld()
{
    // The core is used here without a test, so callers must have checked it: Q_HomeECanFastForward
    // does so through CurrentUser, Q_HomeECanGotoNextDay directly.
    const cInformer& informer = Core()->informer;
    if (informer.FindMessageOfClass(3, 0) >= 0) return true;
    // Slot 0 is a valid find and a negative number means none, hence the test against 0 below. A
    // fixture message that is not delivered yet does not hold the day.
    const int32_t fixture = informer.FindMessageByKind(kKindFixture);
    const cMessage* message = fixture >= 0 ? informer.GetMessage(fixture) : nullptr;
    return message != nullptr && message->IsDelivered();
}

// Asking this also writes the flow flag CoreBusy as the opposite of the answer: yes stores 0, no
// stores 1. The flag is written without a user too, so it follows the latest time the question was
// asked.
int32_t Q_HomeECanFastForward(Record, cUI_Base*)
{
    cUserManager* user = CurrentUser();
    bool yes = false;
    if (user != nullptr && !DayIsHeld())
    {
        // The call needs somewhere to put the two ends of the window, but only its yes or no is
        // used here.
        uint32_t first = 0, second = 0;
        yes = user->GetFastForwardWindow(&first, &second);
    }
    if (g_FlowSystem != nullptr) g_FlowSystem->SetFlag("CoreBusy", yes ? 0 : 1);
    return yes ? 1 : 0;
}

// Needs neither a user nor a fast-forward window, and leaves CoreBusy alone. A held day is what
// stops both ways of moving on.
int32_t Q_HomeECanGotoNextDay(Record, cUI_Base*)
{
    return Core() != nullptr && !DayIsHeld() ? 1 : 0;
}

// A message of class 3 that is neither about a fixture nor a contract renewal, with or without the
// template's conversation flag.
int32_t ConversationMessage(Record r, bool conversationFlag)
{
    // While a conversation runs, the message behind it is not offered for an answer, so both
    // questions built on this test give 0.
    if (Core() == nullptr || ConversationRunning()) return 0;
    const cMessage* message = InboxMessage(r);
    if (message == nullptr || message->about.kind == kKindFixture) return 0;
    // These three types belong to Q_NGInboxManagerRenew. A message of type 8 gives 0 here and can
    // give 1 there, so a renewal is not offered as an ordinary question as well.
    if (message->type == 7 || message->type == 8 || message->type == 9) return 0;
    const cMessageTemplate* t = message->messageTemplate;
    // The template's flag must equal the argument, so one message can satisfy Q_HomeECurMessAConv
    // or Q_HomeECurMessAYESNO but not both.
    return t != nullptr && t->GetMessageClass() == 3 && t->conversation == conversationFlag ? 1 : 0;
}

int32_t Q_HomeECurMessAConv(Record r, cUI_Base*)
{
    return ConversationMessage(r, true);
}

int32_t Q_HomeECurMessAYESNO(Record r, cUI_Base*)
{
    return ConversationMessage(r, false);
}

int32_t Q_HomeEInConversation(Record, cUI_Base*)
{
    return ConversationRunning() ? 1 : 0;
}

// The kind compared is that of the message's subject. The record passed in only selects the inbox
// slot, so its own kind has no effect on the answer.
template <uint16_t Kind> int32_t MessageAbout(Record r, cUI_Base*)
{
    if (Core() == nullptr || ConversationRunning()) return 0;
    const cMessage* message = InboxMessage(r);
    return message != nullptr && message->about.kind == Kind ? 1 : 0;
}

// Unlike the other message questions this one keeps answering during a conversation: the subject
// of a running conversation takes the place of the message's, and the inbox is read only when none
// runs.
int32_t Q_HomeECurMessAPerson(Record r, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    RecordRef subject;
    if (const cConversation* conversation = UserConversation(); conversation != nullptr && !conversation->IsIdle())
        subject = conversation->GetSubject();
    else if (const cMessage* message = InboxMessage(r))
        subject = message->about;
    else
        return 0;
    // Players are ruled out first, since Q_HomeECurMessAPlayer answers for them. The club board
    // and press characters then pass by kind, before the person flag of the kind is looked at.
    if (subject.IsPlayer()) return 0;
    if (subject.kind == kKindClubBoard || subject.kind == kKindPressCharacter) return 1;
    return (GetRecordKindInfo(subject.kind).flags & kRecordKindIsPerson) != 0 ? 1 : 0;
}

int32_t Q_HomeInfoAnyEmails(Record, cUI_Base*)
{
    return Core() != nullptr && Core()->informer.CountIdleMessages() > 0 ? 1 : 0;
}

// The counterpart of the type test in ConversationMessage: the two lists of types must stay the
// same, or a renewal could be answered by both questions or by neither.
int32_t Q_NGInboxManagerRenew(Record r, cUI_Base*)
{
    if (Core() == nullptr || ConversationRunning()) return 0;
    const cMessage* message = InboxMessage(r);
    return message != nullptr && (message->type == 7 || message->type == 8 || message->type == 9) ? 1 : 0;
}

int32_t Q_NGConvHasOption(Record, cUI_Base*)
{
    const cConversation* conversation = UserConversation();
    if (conversation == nullptr) return 0;
    // One filled option anywhere is enough. The first character is read without a null test, so
    // each entry must point to a string, with an empty one standing for an unused option.
    for (const char* option : conversation->Choices().options)
        if (option[0] != 0) return 1;
    return 0;
}

// --- the way into a match -----------------------------------------------------------------------------------

cFR_Menu* TopPage()
{
    // Null both without a flow system and without an active page; the callers treat the two cases
    // alike.
    return g_FlowSystem != nullptr ? g_FlowSystem->runner.FindTopActivePage() : nullptr;
}

// The questions about going to or being in a match fall back on this when the page or record
// yields no fixture, while Q_NGIsPlayerSuspended tries it first.
const cFixture* EngineFixture()
{
    return Core() != nullptr ? Core()->matchEngine.GetFixture() : nullptr;
}

// The index of the user's tactic reference selects the slot. A null user gives null, so callers
// need a single test for both.
const cTactic* CurrentTactic(cUserManager* user)
{
    return user != nullptr ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
}

} // namespace

// Stands outside the unnamed namespaces so that other source files can link to it. The tactic
// comes from the user passed in but the club from the current user, so the two must be the same
// person for the answer to mean anything.
bool LineupValidFor(cUserManager* user, const cFixture& fixture)
{
    const cTactic* tactic = CurrentTactic(user);
    // The fixture's own competition: a fixture reference resolves to no competition.
    const cPnPComp* competition = fixture.GetPnPComp();
    // A missing tactic or competition is a no, and of Validate's results only exactly 1 counts as
    // a valid lineup.
    return tactic != nullptr && competition != nullptr &&
           tactic->Validate(CurrentClubRef(), competition->GetRef()) == 1;
}

namespace
{

bool HubBusy()
{
    // The flags are added, so either one is enough: 1 + 0 and 0 + 1 both differ from 0. Without a
    // flow system the hub counts as not busy.
    return g_FlowSystem != nullptr && g_FlowSystem->runner.GetFlag("HubSystem") + g_FlowSystem->runner.GetFlag("NoJobHub") != 0;
}

int32_t Q_TacticsGoingToMatch(Record, cUI_Base*)
{
    if (Core() == nullptr || HubBusy() || g_MatchRun != 0) return 0;
    cUserManager* user = CurrentUser();
    if (CurrentTactic(user) == nullptr) return 0;
    const cFR_Menu* top = TopPage();
    // With no active page the answer is 1 and the lineup is not checked. Once there is a page, it
    // must carry a fixture handle.
    if (top == nullptr) return 1;
    if (top->dataHandle.kind != kKindFixture) return 0;
    const cFixture* fixture = top->dataHandle.GetFixture();
    // A handle of the fixture kind can still resolve to nothing; the lineup is then checked
    // against the engine's fixture instead.
    if (fixture == nullptr) fixture = EngineFixture();
    return fixture != nullptr && LineupValidFor(user, *fixture) ? 1 : 0;
}

// Passes the same hub, tactic and page tests as Q_TacticsGoingToMatch, but does not consult
// g_MatchRun and does not validate the lineup. A fixture from the record or the engine is enough.
int32_t Q_TacticsBackToMatch(Record r, cUI_Base*)
{
    if (Core() == nullptr || HubBusy() || CurrentTactic(CurrentUser()) == nullptr) return 0;
    const cFR_Menu* top = TopPage();
    if (top == nullptr) return 1;
    if (top->dataHandle.kind != kKindFixture) return 0;
    return r.GetFixture() != nullptr || EngineFixture() != nullptr ? 1 : 0;
}

// Here a missing page means 0, where the two questions above answer 1. The page only has to carry
// a fixture handle; the lineup is checked against the record's own fixture, with no fallback on
// the engine's.
int32_t Q_TacticsValidLineup(Record r, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    cUserManager* user = CurrentUser();
    const cFR_Menu* top = TopPage();
    if (CurrentTactic(user) == nullptr || top == nullptr || top->dataHandle.kind != kKindFixture) return 0;
    const cFixture* fixture = r.GetFixture();
    return fixture != nullptr && LineupValidFor(user, *fixture) ? 1 : 0;
}

int32_t Q_MatchPlaying(Record, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    if (g_PreMatchFixture.kind == kKindFixture) return 1;
    const cFR_Menu* top = TopPage();
    // The engine's fixture counts only while some page is active, so an engine still holding a
    // fixture does not give a yes by itself.
    return top != nullptr && (top->dataHandle.GetFixture() != nullptr || EngineFixture() != nullptr) ? 1 : 0;
}

int32_t Q_IsUserFixture(Record, cUI_Base* element)
{
    if (Core() == nullptr) return 0;
    const cInformer& informer = Core()->informer;
    // A find here ends the question before the plain fixture message is looked at, and the
    // element's handle is then left as it was.
    if (informer.FindMessageOfClass(3, kKindFixture) >= 0) return 0;
    const int32_t slot = informer.FindMessageByKind(kKindFixture);
    const cMessage* message = slot >= 0 ? informer.GetMessage(slot) : nullptr;
    if (message == nullptr || !message->IsDelivered()) return 0;
    const cFixture* fixture = message->about.GetFixture();
    if (fixture == nullptr) return 0;
    // Set before the clubs are compared, so the element points at the fixture even when the answer
    // is 0 because two other clubs play it.
    if (element != nullptr) element->SetDataHandle(fixture->GetRef());
    const RecordRef club = CurrentClubRef();
    // The IsSet test keeps a user without a club from matching a side of the fixture that is unset
    // as well.
    return club.IsSet() && (fixture->GetHomeClubRef() == club || fixture->GetAwayClubRef() == club) ? 1 : 0;
}

int32_t Q_NGIsFixtureAFriendly(Record r, cUI_Base*)
{
    const cFixture* fixture = Core() != nullptr ? r.GetFixture() : nullptr;
    return fixture != nullptr && fixture->IsFriendly() ? 1 : 0;
}

// --- the user, his club and its centres ---------------------------------------------------------------------

int32_t Q_UserHasJob(Record, cUI_Base*)
{
    // A user can exist without a job, so the kind of his club reference decides and not merely his
    // presence.
    return CurrentUser() != nullptr && CurrentClubRef().IsOfKind(kKindClub) ? 1 : 0;
}

int32_t Q_EuroCurrency(Record, cUI_Base*)
{
    return Core() != nullptr && GetGameOptions() != nullptr && GetGameOptions()->currency.GetDisplayMode() == 2 ? 1 : 0;
}

// Null when the record leads to no centre of the user. The four facility questions then answer 0,
// so a centre that does not exist is not OK either.
cCentre* UserCentre(Record r)
{
    return Core() != nullptr ? r.GetUserCentre() : nullptr;
}

int32_t Q_NGFacilityBuilding(Record r, cUI_Base*)
{
    const cCentre* centre = UserCentre(r);
    return centre != nullptr && centre->IsUnderConstruction() ? 1 : 0;
}

int32_t Q_NGFacilityRepairing(Record r, cUI_Base*)
{
    const cCentre* centre = UserCentre(r);
    return centre != nullptr && centre->IsUnderRepair() ? 1 : 0;
}

// Only running construction and running repair count against it. Days of repair needed are a
// separate matter, asked by Q_NGFacilityNeedRepairing.
int32_t Q_NGFacilityOK(Record r, cUI_Base*)
{
    const cCentre* centre = UserCentre(r);
    return centre != nullptr && !centre->IsUnderConstruction() && !centre->IsUnderRepair() ? 1 : 0;
}

int32_t Q_NGFacilityNeedRepairing(Record r, cUI_Base*)
{
    const cCentre* centre = UserCentre(r);
    return centre != nullptr && centre->GetRepairDays() > 0 ? 1 : 0;
}

// Answers 1 when the upgrade is not open to the user: the matching message to the chairman is
// redundant, the centre stands at level 8, or it is under construction.
template <int32_t MessageType, uint16_t CentreKind> int32_t UpgradingCentre(Record, cUI_Base* element)
{
    cUserManager* user = CurrentUser();
    const RecordRef club = CurrentClubRef();
    if (user == nullptr || club.GetClub() == nullptr) return 0;
    // This yes returns before the element receives its data handle, so the element keeps the one
    // it had.
    if (user->IsMessageRedundant(ChairmanOf(club), MessageType) != 0) return 1;
    // A centre shares the index of its club: the club with index 12 has its centre at {12,
    // CentreKind}.
    const RecordRef centreRef(club.index, CentreKind);
    const cCentre* centre = centreRef.GetUserCentre();
    // Given before the centre is tested for null, so the element names the centre even when no
    // record is found and the answer is 0.
    if (element != nullptr) element->SetDataHandle(centreRef);
    if (centre == nullptr) return 0;
    return centre->GetLevel() == 8 || centre->IsUnderConstruction() ? 1 : 0;
}

int32_t Q_ValidSkillLevel(Record r, cUI_Base* element)
{
    if (Core() == nullptr) return 0;
    // A record that is neither a person nor one of the five centre kinds keeps this 0 through to
    // the comparison at the end.
    int32_t level = 0;
    if ((GetRecordKindInfo(r.kind).flags & kRecordKindIsPerson) != 0)
    {
        const cPerson* person = r.LookupPerson();
        if (person == nullptr) return 0;
        level = person->GetLevel();
    }
    else if (r.kind == kKindStadium || r.kind == kKindTrainingCentre || r.kind == kKindBusinessCentre ||
             r.kind == kKindMedicalCentre || r.kind == kKindTrainingCentre2)
    {
        const cCentre* centre = r.GetUserCentre();
        if (centre == nullptr) return 0;
        level = centre->GetLevel();
    }
    if (r.IsPlayer())
    {
        // The level as the user may see it: 0 while it is hidden from him.
        const cDiscloserTable* disclosers = GetDiscloserTable();
        // Starts at 0, so the level counts as hidden unless the discloser table writes something
        // else. A hidden level answers 0 for every offset, as if the player had no level.
        int32_t disclosed = 0;
        if (r.GetPlayer() == nullptr || disclosers == nullptr) return 0;
        disclosers->CanSee(16, r, RecordRef(), &disclosed);
        if (disclosed == 0) return 0;
    }
    // The element's offset is its place in a row counted from 0. With level 3 the offsets 0, 1 and
    // 2 answer 1 and offset 3 answers 0, so three elements of the row light up.
    return element != nullptr && element->dataLink.dataOffset <= level - 1 ? 1 : 0;
}

// --- scouts, physios and coaches ----------------------------------------------------------------------------

int32_t Q_DONOTUSENGScoutTaskListEmpty(Record r, cUI_Base*)
{
    const cScout* scout = Core() != nullptr ? r.ScoutOf() : nullptr;
    return scout != nullptr && scout->AreAllTasksFree() ? 1 : 0;
}

int32_t Q_ScoutTaskUsed(Record r, cUI_Base*)
{
    const cScoutTask* task = Core() != nullptr ? r.GetScoutAssignment() : nullptr;
    return task != nullptr && task->IsInUse() ? 1 : 0;
}

int32_t Q_DONOTUSENGScoutTaskExists(Record r, cUI_Base*)
{
    return Core() != nullptr && r.GetScoutAssignment() != nullptr ? 1 : 0;
}

int32_t Q_ScoutResearchListFull(Record, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    // No scout answers 1, the same as a full list, while no core answers 0 above.
    const cScout* scout = GetUserScout();
    // Mends a list never used yet (capacity 0) reading as full: it is full at its working capacity.
    return scout == nullptr || scout->GetResearchList().GetLength() >= cScout::kResearchCapacity ? 1 : 0;
}

// The criteria's league field can hold a cup as well as a league, and either makes the search one
// by competition.
bool HasCriteriaCompetition()
{
    const RecordRef& c = g_ScoutCriteriaEdit.league;
    return c.IsOfKind(kKindLeague) || c.IsOfKind(kKindCup);
}

// The four form questions share one order of precedence: club, then competition, then country,
// then international when none of these is set. Exactly one of them answers 1 at a time, so a
// change to one condition must be carried into the others.
int32_t Q_ScoutFormInternational(Record, cUI_Base*)
{
    return !g_ScoutCriteriaEdit.club.IsOfKind(kKindClub) && !g_ScoutCriteriaEdit.country.IsOfKind(kKindCountry) &&
                   !HasCriteriaCompetition()
               ? 1
               : 0;
}

// A country gives way to a narrower choice: criteria with a country and one of its leagues answer
// 0 here and 1 in Q_ScoutFormCompetition.
int32_t Q_ScoutFormCountry(Record, cUI_Base*)
{
    return !g_ScoutCriteriaEdit.club.IsOfKind(kKindClub) && !HasCriteriaCompetition() &&
                   g_ScoutCriteriaEdit.country.IsOfKind(kKindCountry)
               ? 1
               : 0;
}

int32_t Q_ScoutFormCompetition(Record, cUI_Base*)
{
    return !g_ScoutCriteriaEdit.club.IsOfKind(kKindClub) && HasCriteriaCompetition() ? 1 : 0;
}

int32_t Q_ScoutFormClub(Record, cUI_Base*)
{
    return g_ScoutCriteriaEdit.club.IsOfKind(kKindClub) ? 1 : 0;
}

// Task type 0 reads as no task. The next two questions divide the rest: 1 is work on one player, 2
// and above concerns the team.
int32_t Q_PhysioTaskActive(Record r, cUI_Base*)
{
    const cPhysioTask* task = Core() != nullptr ? r.GetPhysioReport() : nullptr;
    return task != nullptr && task->GetTaskType() != 0 ? 1 : 0;
}

int32_t Q_PhysioTaskPlayer(Record r, cUI_Base*)
{
    const cPhysioTask* task = Core() != nullptr ? r.GetPhysioReport() : nullptr;
    // The patient must also be a player reference. A task of type 1 without one is active, yet
    // answers neither this question nor the team's.
    return task != nullptr && task->GetTaskType() == 1 && task->GetPatient().IsPlayer() ? 1 : 0;
}

int32_t Q_PhysioTaskTeam(Record r, cUI_Base*)
{
    const cPhysioTask* task = Core() != nullptr ? r.GetPhysioReport() : nullptr;
    return task != nullptr && task->GetTaskType() > 1 ? 1 : 0;
}

int32_t Q_CoachTaskUsed(Record r, cUI_Base*)
{
    const cTrainingSlot* course = Core() != nullptr ? r.GetCoachCourse() : nullptr;
    // Skill type 0 marks a course slot with nothing set, so finding the slot alone is not enough.
    return course != nullptr && course->GetSkillType() != 0 ? 1 : 0;
}

// --- people -------------------------------------------------------------------------------------------------

int32_t Q_HomeECurMessAPlayerWITHCLUB(Record r, cUI_Base*)
{
    // The record itself is taken as the player here; no inbox message is read.
    if (Core() == nullptr || !r.IsPlayer()) return 0;
    const cPlayer* player = r.GetPlayer();
    // A player reference that resolves to no record answers 1, like a player with a club, so only
    // a player known to be without one gives 0.
    return player == nullptr || player->GetClubRef().IsOfKind(kKindClub) ? 1 : 0;
}

int32_t Q_NGPersonAuto(Record r, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    // A reference without a person behind it answers 1 too; only a person who is found and not
    // flagged gives 0.
    const cPerson* person = r.GetPerson();
    // The automatic flag is bit 7 of the fifth trait's byte; bit 7 of the person's own flags is the level's.
    return person == nullptr || person->IsHired() ? 1 : 0;
}

int32_t Q_NGIsPlayerInjured(Record r, cUI_Base*)
{
    const cPlayer* player = Core() != nullptr ? r.GetPlayerByIndex() : nullptr;
    return player != nullptr && player->IsInjured() ? 1 : 0;
}

// First settles which fixture matters for the player's club, then asks the live match or the
// player's disciplinary record about it. A player without a club, or whose club has no fixture to
// find, is not suspended.
int32_t Q_NGIsPlayerSuspended(Record r, cUI_Base*)
{
    const cPlayer* player = Core() != nullptr ? r.GetPlayerByIndex() : nullptr;
    if (player == nullptr) return 0;
    const RecordRef club = player->GetClubRef();
    if (club.GetClub() == nullptr) return 0;
    const cFixture* fixture = EngineFixture();
    // The engine may hold a match between two other clubs. It is dropped here so that the club's
    // own next fixture is looked up instead.
    if (fixture != nullptr && fixture->GetHomeClubRef() != club && fixture->GetAwayClubRef() != club)
        fixture = nullptr;
    if (fixture == nullptr) fixture = Core()->compSystem.GetFixSystem().FindNextFixture(club, RecordRef());
    if (fixture == nullptr) return 0;
    // During a live match a sending-off decides and the disciplinary record is not consulted. A
    // player who is not part of the match falls through to the record below.
    if (fixture->IsLiveMatch())
        if (const cMatchPlayer* mp = Core()->matchEngine.FindMatchPlayer(player->GetRef()))
            return mp->CountSendingsOff() != 0 ? 1 : 0;
    // The ban is asked for by the competition of the chosen fixture, so the answer can change when
    // the club's next match belongs to another competition.
    const cPnPComp* competition = fixture->GetRef().CompetitionOf();
    return competition != nullptr && player->Discipline().IsSuspended(competition->GetRef()) ? 1 : 0;
}

int32_t Q_NGPlayerDisclosedL5(Record r, cUI_Base*)
{
    const cPlayer* player = Core() != nullptr ? r.GetPlayerByIndex() : nullptr;
    // A player of the user's club passes whatever his knowledge level; anyone else needs a level
    // of exactly 5.
    return player != nullptr && (player->IsAtUserClub() || player->GetKnowledgeLevel() == 5) ? 1 : 0;
}

int32_t Q_NGPersonHasContract(Record r, cUI_Base*)
{
    const cPerson* person = Core() != nullptr ? r.LookupPerson() : nullptr;
    if (person == nullptr) return 0;
    // The player test must come first, because it is what makes the cast valid. A player whose
    // knowledge value is 0 or less answers 1 before his club is looked at, so a free player can
    // read as having a contract.
    if (person->GetRef().IsPlayer() && static_cast<const cPlayer*>(person)->Fields().knowledge <= 0.0f) return 1;
    return person->GetClubRef().IsOfKind(kKindClub) ? 1 : 0;
}

int32_t Q_NGPlayerLoaned(Record r, cUI_Base*)
{
    const cPlayer* player = Core() != nullptr ? r.GetPlayerByIndex() : nullptr;
    return player != nullptr && player->IsOnLoan() ? 1 : 0;
}

int32_t Q_NGIsUserClub(Record r, cUI_Base*)
{
    if (Core() == nullptr) return 0;
    // A person is judged by whether his club is human managed, with no comparison to the current
    // user. A club or board has to be the current user's own.
    if ((GetRecordKindInfo(r.kind).flags & kRecordKindIsPerson) != 0)
    {
        const cPerson* person = r.LookupPerson();
        const cClub* club = person != nullptr ? person->GetClubRef().GetClub() : nullptr;
        return club != nullptr && club->IsHumanManaged() ? 1 : 0;
    }
    // A board carries the index of its club, so comparing indexes serves both kinds: board 12 and
    // club 12 both match a user at club 12.
    if (r.IsOfKind(kKindClubBoard) || r.IsOfKind(kKindClub))
        return CurrentUser() != nullptr && r.index == CurrentClubRef().index ? 1 : 0;
    return 0;
}

bool RunningStageActive(const cPnPComp& league)
{
    // A league without a stage counts as not active, so its clubs are not playable.
    const cCompStage* stage = league.GetStage();
    return stage != nullptr && stage->IsActive();
}

int32_t Q_NGIsClubPlayable(Record r, cUI_Base*)
{
    // The way runs from the record to its club, the club's league and that league's stage. A gap
    // at any step answers 0.
    const cClub* club = Core() != nullptr ? r.ClubOf() : nullptr;
    const cPnPComp* league = club != nullptr ? club->GetLeagueRef().GetCompetition() : nullptr;
    return league != nullptr && league->IsPlayableLeague() && RunningStageActive(*league) ? 1 : 0;
}

// --- the page and its lists ---------------------------------------------------------------------------------

cUI_Base* LinkedElement(cUI_Base* element)
{
    return element != nullptr ? element->dataLink.GetLinkedElement() : nullptr;
}

bool NeedsRefresh(const cUI_Base& element)
{
    return (element.flags & cUI_Base::kRefresh) != 0;
}

int32_t Q_EmptyList(Record, cUI_Base* element)
{
    cUI_Base* linked = LinkedElement(element);
    // Nothing linked counts as an empty list, and so does a linked element without a value holder
    // below.
    if (linked == nullptr) return 1;
    // A list waiting for its refresh could still hold the old count, so it is updated before
    // counting.
    if (NeedsRefresh(*linked))
    {
        // The list's own source goes first, so that the list is filled from current data. The
        // chain is followed one step only, and only when the list itself is due for a refresh.
        if (cUI_Base* further = LinkedElement(linked); further != nullptr && NeedsRefresh(*further))
            further->Update();
        linked->Update();
    }
    const cUI_ListBinding* holder = linked->GetValueHolder();
    return holder != nullptr && holder->GetCount() > 0 ? 0 : 1;
}

int32_t Q_DataparentValidIndex(Record, cUI_Base* element)
{
    cUI_Base* linked = LinkedElement(element);
    const cUI_ListBinding* holder = linked != nullptr ? linked->GetValueHolder() : nullptr;
    // Offsets count from 0: with 3 entries, 2 is valid and 3 is not. A holder can only come from a
    // non-null element, which is why the element needs no test of its own. No refresh is forced,
    // unlike in Q_EmptyList.
    return holder != nullptr && element->dataLink.dataOffset < holder->GetCount() ? 1 : 0;
}

bool IsBlank(char c)
{
    // Comparing with fixed characters keeps the result independent of the locale and is well
    // defined for negative char values, which isspace is not.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int32_t Q_NGUserNameEntryValid(Record, cUI_Base* element)
{
    const cUI_Base* linked = LinkedElement(element);
    if (linked == nullptr) return 0;
    const char* text = linked->GetText();
    std::string name = text != nullptr ? text : "";
    // The two ends close in on the text: \" Al \" has size 4, first stops at 1 and last at 3,
    // leaving \"Al\". A text of blanks alone ends with first equal to last and so becomes empty.
    size_t first = 0, last = name.size();
    while (first < last && IsBlank(name[first]))
        ++first;
    while (last > first && IsBlank(name[last - 1]))
        --last;
    name = name.substr(first, last - first);
    // A name equal to this interface text is refused as one the user has not changed. If the text
    // is missing it compares as empty, which is refused already.
    const char* unchanged = GetInterfaceText(437);
    return !name.empty() && name != (unchanged != nullptr ? unchanged : "") ? 1 : 0;
}

int32_t Q_NGIsBookmarked(Record, cUI_Base* element)
{
    const cUI_Scene* page = element != nullptr ? element->scene : nullptr;
    if (page == nullptr || page->flowNode == nullptr || g_UIRoot == nullptr) return 0;
    // A bookmark is identified by the menu node together with the page's data handle, so the same
    // page showing another record is asked about separately. Position 0 is a valid find.
    return g_UIRoot->flow.bookmarks.Find(page->flowNode->GetId(), page->dataHandle) >= 0 ? 1 : 0;
}

int32_t Q_NGIsBookmarkable(Record, cUI_Base* element)
{
    const cUI_Scene* page = element != nullptr ? element->scene : nullptr;
    if (page == nullptr || page->flowNode == nullptr) return 0;
    // A property of the menu node alone; the record shown and the existing bookmarks play no part.
    return (page->flowNode->menuBits & cFR_Menu::kBookmark) != 0 ? 1 : 0;
}

int32_t Q_LoadSlotValid(Record, cUI_Base*)
{
    // The slot as the load page shows it: in the user's save folder when the program has one.
    const std::string name = SaveSlotInfoPath(SaveSlotGamePath(g_SaveSlotIndex)).string();
    // Only the presence of the slot's info file is tested. Its contents are not read, so a yes
    // does not promise that the save will load.
    return cFileSystem::Exists(name.c_str()) ? 1 : 0;
}

int32_t Q_PlatformPS2(Record, cUI_Base*)
{
    return g_UIRoot != nullptr && g_UIRoot->platform.GetPlatform() == 2 ? 1 : 0;
}

// Toggles are numbered from 1 and the array from 0: Toggle<10> reads entry 9. An instance with N =
// 0 would read before the array.
template <int32_t N> int32_t Toggle(Record, cUI_Base*)
{
    return g_FrontEndToggles[N - 1] != 0 ? 1 : 0;
}

// The questions answered by a shared test, by their own names.
constexpr MenuQuestionPredicate Q_Player = IsKind<kKindPlayer>;
constexpr MenuQuestionPredicate Q_Defender = PlayerInCategory<1>;
constexpr MenuQuestionPredicate Q_Midfielder = PlayerInCategory<2>;
constexpr MenuQuestionPredicate Q_Attacker = PlayerInCategory<3>;
constexpr MenuQuestionPredicate Q_Goalkeeper = PlayerInCategory<4>;
constexpr MenuQuestionPredicate Q_Club = IsKind<kKindClub>;
constexpr MenuQuestionPredicate Q_Stadium = IsKind<kKindStadium>;
constexpr MenuQuestionPredicate Q_Country = IsKind<kKindCountry>;
constexpr MenuQuestionPredicate Q_Chairman = IsKind<kKindClubBoard>;
constexpr MenuQuestionPredicate Q_Scout = IsKind<kKindScout>;
constexpr MenuQuestionPredicate Q_Physio = IsKind<kKindPhysio>;
constexpr MenuQuestionPredicate Q_ComManager = IsKind<kKindCommercialManager>;
constexpr MenuQuestionPredicate Q_Coach = IsKind<kKindCoach>;
// The same test as Q_Coach, so it passes for any coach.
constexpr MenuQuestionPredicate Q_DONOTUSECoachFirstTeam = IsKind<kKindCoach>;
constexpr MenuQuestionPredicate Q_League = IsKind<kKindLeague>;
constexpr MenuQuestionPredicate Q_Cup = IsKind<kKindCup>;
constexpr MenuQuestionPredicate Q_Toggle1 = Toggle<1>;
constexpr MenuQuestionPredicate Q_Toggle2 = Toggle<2>;
constexpr MenuQuestionPredicate Q_Toggle3 = Toggle<3>;
constexpr MenuQuestionPredicate Q_Toggle4 = Toggle<4>;
constexpr MenuQuestionPredicate Q_Toggle5 = Toggle<5>;
constexpr MenuQuestionPredicate Q_Toggle6 = Toggle<6>;
constexpr MenuQuestionPredicate Q_Toggle7 = Toggle<7>;
constexpr MenuQuestionPredicate Q_Toggle8 = Toggle<8>;
constexpr MenuQuestionPredicate Q_Toggle9 = Toggle<9>;
constexpr MenuQuestionPredicate Q_Toggle10 = Toggle<10>;
constexpr MenuQuestionPredicate Q_HomeECurMessAMatch = MessageAbout<kKindFixture>;
constexpr MenuQuestionPredicate Q_HomeECurMessAPlayer = MessageAbout<kKindPlayer>;
// The first argument is the message type whose redundancy is asked about, the second the kind of
// centre handed to the element. They must belong to the same centre.
constexpr MenuQuestionPredicate Q_DONOTUSEUpgradingTrainingCentre = UpgradingCentre<863, kKindTrainingCentre2>;
constexpr MenuQuestionPredicate Q_DONOTUSEUpgradingMedicalCentre = UpgradingCentre<857, kKindMedicalCentre>;

} // namespace

// Rows are reached by their place in the array, so inserting, removing or moving one changes the
// question that later positions answer. Rows left out at the end would be zero-filled, and a null
// predicate answers 0.
const sMenuQuestion MenuQuestionTable[kMenuQuestions] = {
    {0, "None", No},
    {1, "Player", Q_Player},
    {2, "Defender", Q_Defender},
    {3, "Midfielder", Q_Midfielder},
    {4, "Attacker", Q_Attacker},
    {5, "Goalkeeper", Q_Goalkeeper},
    {6, "Club", Q_Club},
    {7, "Stadium", Q_Stadium},
    {8, "Country", Q_Country},
    {9, "Enougn PNP Countries", Q_EnougnPNPCountries},
    {10, "Manager", Q_Manager},
    {11, "Chairman", Q_Chairman},
    {12, "Scout", Q_Scout},
    {13, "Physio", Q_Physio},
    {14, "Agent", No},
    {15, "Com Manager", Q_ComManager},
    {16, "Coach", Q_Coach},
    {17, "Staff", Q_Staff},
    {18, "HomeE - Can Fast Forward", Q_HomeECanFastForward},
    {19, "HomeE - Can Goto Next Day", Q_HomeECanGotoNextDay},
    {20, "HomeE - Cur Mess a Conv", Q_HomeECurMessAConv},
    {21, "HomeE - In Conversation", Q_HomeEInConversation},
    {22, "DO NOT USE Coach - First Team", Q_DONOTUSECoachFirstTeam},
    {23, "DO NOT USE Coach - Youth", No},
    {24, "DO NOT USE Coach - Goalkeeping", No},
    {25, "DO NOT USE Coach - Fitness", No},
    {26, "League", Q_League},
    {27, "Cup", Q_Cup},
    {28, "Toggle 1", Q_Toggle1},
    {29, "Toggle 2", Q_Toggle2},
    {30, "Toggle 3", Q_Toggle3},
    {31, "Toggle 4", Q_Toggle4},
    {32, "Toggle 5", Q_Toggle5},
    {33, "Toggle 6", Q_Toggle6},
    {34, "Toggle 7", Q_Toggle7},
    {35, "Toggle 8", Q_Toggle8},
    {36, "Toggle 9", Q_Toggle9},
    {37, "Toggle 10", Q_Toggle10},
    {38, "HomeE - Cur Mess a YESNO", Q_HomeECurMessAYESNO},
    {39, "Load Slot Valid", Q_LoadSlotValid},
    {40, "Match - Playing", Q_MatchPlaying},
    {41, "HomeE - Cur Mess a Match", Q_HomeECurMessAMatch},
    {42, "HomeE - Cur Mess a Player", Q_HomeECurMessAPlayer},
    {43, "Tactics - Going To Match", Q_TacticsGoingToMatch},
    {44, "Tactics - Back To Match", Q_TacticsBackToMatch},
    {45, "HomeE - Cur Mess a Person", Q_HomeECurMessAPerson},
    {46, "Tactics Valid Lineup", Q_TacticsValidLineup},
    {47, "Home Info - Any Emails", Q_HomeInfoAnyEmails},
    {48, "Empty List", Q_EmptyList},
    {49, "Has DomCup 2", Q_HasDomCup2},
    {50, "DO NOT USE Upgrading Stadium", No},
    {51, "DO NOT USE Upgrading Club Shop", No},
    {52, "DO NOT USE Upgrading Training Centre", Q_DONOTUSEUpgradingTrainingCentre},
    {53, "DO NOT USE Upgrading Medical Centre", Q_DONOTUSEUpgradingMedicalCentre},
    {54, "Is User Fixture", Q_IsUserFixture},
    {55, "User Has Job", Q_UserHasJob},
    {56, "Euro Currency", Q_EuroCurrency},
    {57, "HomeE - Cur Mess a Player - WITH CLUB", Q_HomeECurMessAPlayerWITHCLUB},
    {58, "Valid Data", Q_ValidData},
    {59, "Valid Skill Level", Q_ValidSkillLevel},
    {60, "DO NOT USE NG Scout Task List Empty", Q_DONOTUSENGScoutTaskListEmpty},
    {61, "Scout Task Used", Q_ScoutTaskUsed},
    {62, "DO NOT USE NG Scout Task Exists", Q_DONOTUSENGScoutTaskExists},
    {63, "DO NOT USE NG Equip Being Fitted", No},
    {64, "DO NOT USE NG Equip Being Repaired", No},
    {65, "DO NOT USE NG Equip OK", No},
    {66, "DO NOT USE NG Equip Exists", No},
    {67, "Dataparent Valid Index", Q_DataparentValidIndex},
    {68, "NG Facility Building", Q_NGFacilityBuilding},
    {69, "NG Facility Repairing", Q_NGFacilityRepairing},
    {70, "NG Facility OK", Q_NGFacilityOK},
    {71, "Physio Task Active", Q_PhysioTaskActive},
    {72, "Physio Task Player", Q_PhysioTaskPlayer},
    {73, "Physio Task Team", Q_PhysioTaskTeam},
    {74, "Scout Research List Full", Q_ScoutResearchListFull},
    {78, "Scout Form International", Q_ScoutFormInternational},
    {76, "Scout Form Country", Q_ScoutFormCountry},
    {77, "Scout Form Competition", Q_ScoutFormCompetition},
    {78, "Scout Form Club", Q_ScoutFormClub},
    {79, "Coach Task Used", Q_CoachTaskUsed},
    {80, "NG Person Auto", Q_NGPersonAuto},
    {81, "NG Country Plugged In", Q_NGCountryPluggedIn},
    {82, "NG Conv Has Option", Q_NGConvHasOption},
    {83, "NG User Name Entry Valid", Q_NGUserNameEntryValid},
    {84, "NG Facility Need Repairing", Q_NGFacilityNeedRepairing},
    {85, "NG Is Club Playable", Q_NGIsClubPlayable},
    {86, "NG Is Player Injured", Q_NGIsPlayerInjured},
    {87, "NG Is Player Suspended", Q_NGIsPlayerSuspended},
    {88, "NG Player Disclosed L5", Q_NGPlayerDisclosedL5},
    {89, "NG Person Has Contract", Q_NGPersonHasContract},
    {90, "NG Player Loaned", Q_NGPlayerLoaned},
    {91, "NG Is Bookmarked", Q_NGIsBookmarked},
    {92, "NG Is Bookmarkable", Q_NGIsBookmarkable},
    {93, "NG Is User Club", Q_NGIsUserClub},
    {94, "NG Inbox Manager Renew", Q_NGInboxManagerRenew},
    {95, "NG is Fixture a Friendly", Q_NGIsFixtureAFriendly},
    {96, "Platform PS2", Q_PlatformPS2},
};

int32_t AskMenuQuestion(int32_t position, const RecordRef& record, cUI_Base* element)
{
    // A position outside the table answers 0, which the caller cannot tell from a real no.
    if (position < 0 || position >= kMenuQuestions) return 0;
    const MenuQuestionPredicate predicate = MenuQuestionTable[position].predicate;
    // The element is passed on as it came, null included, so each predicate that uses it has to
    // test it.
    return predicate != nullptr ? predicate(record, element) : 0;
}
