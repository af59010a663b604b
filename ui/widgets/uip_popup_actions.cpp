/*
 * Turns the action code of a chosen popup entry into a change of the game. RunPopupAction refuses
 * disabled entries and codes outside the table, takes the step lock and calls the function that
 * kHandlers holds at that index. The handlers resolve the entry's record through small helpers
 * that give null for the wrong kind, and answer 0 when the record they need is missing. The match
 * handlers steer play through two things at once, the engine's run state and the shared g_Match
 * flags, so both must be kept in step.
 */
#include "ui/widgets/uip_popup_actions.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/fixture.h"
#include "game/inbox/informer.h"
#include "game/match/match_engine.h"
#include "game/people/coach.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/live_match_flags.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_tree.h"

#include <mutex>

namespace
{
// Messages the actions post or clear.
enum : int32_t
{
    // The popup builder decides whether the talk and announcement entries are enabled by asking
    // about types 333 and 269 as plain numbers, so a change here must be made there too.
    kMsgTalkToPlayer = 333,
    kMsgListedUnhappy = 336,
    kMsgKeyPlayerListed = 339,
    kMsgListingWithdrawn = 234,
    kMsgListingAnnounced = 269,
};
// Match-engine run states and phases the live fixture's control reads.
enum : int32_t
{
    // BuildFixturePopup tests the same states and phases as bare numbers (8 and 10, then 1, 7 and
    // 13) to choose the entry's caption. The two places must agree, or the caption promises
    // something ControlMatch does not do.
    kRunPlaying = 8,
    kRunPauseRequested = 9,
    kRunResumePending = 10,
    kPhaseKickOff = 1,
    kPhaseHalfTime = 7,
    kPhaseFullTime = 13,
};
// The squad lists of the tactics, club and shortlist pages that take picks.
constexpr uint32_t kSquadLists[] = {22101, 9813, 8533};

using Handler = int32_t (*)(const cUIP_TreeCell& entry);

cGameCore* Core()
{
    return g_GameCore;
}

cUserManager* User()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
}

// A non-null answer also proves that the core exists, which is why handlers that have passed this
// check use Core() and Post without testing them again.
cPlayer* PlayerOf(const cUIP_TreeCell& entry)
{
    return Core() != nullptr && entry.record.IsOfKind(kKindPlayer) ? entry.record.GetPlayerByIndex() : nullptr;
}

// A fixture that is not the live match gives null, so the match handlers cannot act on the engine
// from another fixture's popup.
cFixture* LiveFixtureOf(const cUIP_TreeCell& entry)
{
    if (Core() == nullptr || !entry.record.IsOfKind(kKindFixture)) return nullptr;
    cFixture* fixture = entry.record.GetFixture();
    return fixture != nullptr && fixture->IsLiveMatch() ? fixture : nullptr;
}

// Index 0 counts as nobody, and only the four staff kinds are looked up; a player's record gives
// null here.
cPerson* StaffOf(const cUIP_TreeCell& entry)
{
    if (Core() == nullptr || entry.record.index == 0) return nullptr;
    switch (entry.record.kind)
    {
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindCommercialManager: return entry.record.LookupPerson();
    default: return nullptr;
    }
}

// Uses the core without a check, so callers must have resolved a record first. Without a second
// record the message carries an empty one.
void Post(int32_t type, const RecordRef& about, const RecordRef& second = RecordRef())
{
    InformerPost post;
    post.type = type;
    post.about = about;
    post.second = second;
    Core()->informer.Post(post);
}

// FindInShortlist answers -1 for a player who is not listed. Adding answers 1, while removing
// answers the refill code, since a list on show may still hold his row.
int32_t ToggleShortlist(const cUIP_TreeCell& entry)
{
    cUserManager* user = User();
    if (PlayerOf(entry) == nullptr || user == nullptr) return 0;
    if (user->FindInShortlist(entry.record) == -1)
    {
        user->AddToShortlist(entry.record);
        return 1;
    }
    user->RemoveFromShortlist(entry.record);
    return kPopupActionRefill;
}

// Gives code 2 a handler, so that the entry is answered with 1 instead of the 0 of an unknown
// code.
int32_t DoNothing(const cUIP_TreeCell&)
{
    return 1;
}

// The offers wait in the market for its next daily pass; the popup only closes.
int32_t OfferLoan(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    return player != nullptr ? player->MakeLoanRequest() : 0;
}

int32_t OfferFreeAgent(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    return player != nullptr ? player->MakePreContractBid() : 0;
}

// Passes on the answer of the player's own bid method; the 0 for a record that is not a player
// looks the same to the caller as a 0 from that method.
int32_t BidForPlayer(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    return player != nullptr ? player->MakeTransferBid() : 0;
}

// Works in both directions from the player's present state. Listing sets status 16, and
// withdrawing sets status 1. Each direction also removes inbox messages that the change has made
// out of date: withdrawing, for example, deletes the key-player message that listing may have
// posted.
int32_t ToggleTransferList(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    cInformer& inbox = Core()->informer;
    const RecordRef ref = entry.record;
    if (!player->IsTransferListed())
    {
        inbox.DeleteMessagesOfTypeAbout(kMsgListedUnhappy, ref);
        const cClub* club = player->GetClub();
        // Only the result of GetBestPlayers is used; the five references it has room for are not
        // read afterwards.
        RecordRef best[5];
        if (club != nullptr && club->Personnel().GetBestPlayers(best, 5, ref, 5) && !player->HasStatusBits2to8())
            Post(kMsgKeyPlayerListed, ref);
        player->SetSquadStatus(16);
        inbox.DeleteMessagesOfTypeWithSubject(kMsgListingWithdrawn, ref);
        return 1;
    }
    // 0x60 is 32 + 64. A status of 48, for instance, leaves 32 after the mask, so the player keeps
    // his status and the answer is still 1. BuildPlayerPopup disables the entry by the same mask.
    if ((player->GetSquadStatus() & 0x60) != 0) return 1;
    player->SetSquadStatus(1);
    if (inbox.FindMessageOfTypeAbout(kMsgListingWithdrawn, ref) < 0) Post(kMsgListingWithdrawn, RecordRef(0, 61), ref);
    inbox.DeleteMessagesOfTypeAbout(kMsgKeyPlayerListed, ref);
    return 1;
}

// The status passed is 256 to list the player and 1 to take him off, the same 1 that ends a
// transfer listing.
int32_t ToggleLoanList(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    player->SetSquadStatus(player->IsLoanListed() ? 1 : 256);
    return 1;
}

// No check for an earlier talk is made here; the builder disables the entry while a message of
// type 333 about the player is redundant.
int32_t TalkToPlayer(const cUIP_TreeCell& entry)
{
    if (PlayerOf(entry) == nullptr) return 0;
    Post(kMsgTalkToPlayer, entry.record);
    return 1;
}

int32_t PlayerStaffMessage(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    player->PostStaffMessage();
    return 1;
}

// Changes nothing: the answer only says whether the human manager has a coach to ask.
int32_t AskCoach(const cUIP_TreeCell& entry)
{
    if (PlayerOf(entry) == nullptr) return 0;
    return GetUserCoach() != nullptr ? 1 : 0;
}

int32_t AnnounceListing(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    // The qualified call takes cPerson's own GetClubRef, whatever cPlayer may define under that
    // name.
    Post(kMsgListingAnnounced, ChairmanOf(player->cPerson::GetClubRef()), entry.record);
    player->InviteOffers();
    return 1;
}

int32_t AskValue(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    player->PostValueMessage();
    return 1;
}

// The board requests: the human manager asks his club's board.
template <void (cUserManager::*Request)()> int32_t AskBoard(const cUIP_TreeCell& entry)
{
    // The request is a template argument, so each board entry gets its own plain function that
    // fits the Handler type and the table needs no extra data.
    cUserManager* user = User();
    if (!entry.record.IsClubBoard() || user == nullptr) return 0;
    (user->*Request)();
    return 1;
}

// Raises the stop flag along with the run state. While g_MatchStopPending is nonzero, ControlMatch
// does not take its resume path.
int32_t PauseMatch(const cUIP_TreeCell& entry)
{
    if (LiveFixtureOf(entry) == nullptr) return 0;
    g_MatchStopPending = 1;
    Core()->matchEngine.SetRunState(kRunPauseRequested);
    return 1;
}

// The match page's control element restarts the match view at full time.
int32_t RestartMatchView()
{
    cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    cUI_Base* master = page != nullptr ? page->FindObjectByName("MASTER") : nullptr;
    if (master == nullptr) return 0;
    // The page's record is copied to the element before the event starts, so it is already in
    // place when the event runs.
    if (page->flowNode != nullptr) master->dataHandle = page->flowNode->dataHandle;
    if (master->events)
        if (cUI_Event* restart = master->events->FindEvent(411))
        {
            // The timeline is wound back first; otherwise the event would run on from wherever its
            // time stood. A page without event 411 is still answered with 1.
            restart->timeline.SetTime(0.0f);
            restart->SetRunning(true, master->handle);
        }
    return 1;
}

// One control with several meanings, tested in a fixed order: pause or continue during play,
// resume after a finished stop, and then whatever the phase calls for. Only the first test that
// fits is acted on.
int32_t ControlMatch(const cUIP_TreeCell& entry)
{
    if (LiveFixtureOf(entry) == nullptr) return 0;
    cMatchEngine& engine = Core()->matchEngine;
    const int32_t s = engine.GetRunState(), p = engine.GetPhase();
    // Half time and full time are left out even in the playing state, so that they reach the
    // switch below instead of merely toggling the pause.
    if (s == kRunPlaying && p != kPhaseHalfTime && p != kPhaseFullTime)
    {
        // The two flags move in opposition: from running 1 and paused 0 a press gives 0 and 1, and
        // the next press restores them.
        const bool running = g_MatchRun != 0;
        g_MatchRun = running ? 0 : 1;
        g_MatchUserPaused = running ? 1 : 0;
        return 1;
    }
    // Resuming waits until the requested stop is no longer pending.
    if (g_MatchStopPending == 0 && s == kRunResumePending)
    {
        engine.Resume();
        g_MatchUserPaused = 0;
        g_MatchRun = 1;
        return 1;
    }
    switch (p)
    {
    case kPhaseKickOff:
        g_MatchUserPaused = 0;
        // g_MatchKickedOff lets KickOff run once; a later press in the same phase resumes the
        // match instead.
        if (g_MatchKickedOff == 0)
        {
            engine.KickOff(256.0f);
            g_MatchKickedOff = 1;
        }
        else
            engine.Resume();
        g_MatchRun = 1;
        return 1;
    case kPhaseFullTime: g_MatchUserPaused = 0; return RestartMatchView();
    case kPhaseHalfTime:
        g_MatchHalfTimeMenuShown = g_MatchHalfTimePlayed = 1;
        g_MatchUserPaused = 0;
        g_MatchRun = 1;
        return 1;
    // In other phases the press is accepted but has no effect.
    default: return 1;
    }
}

int32_t AskMatchMenu(const cUIP_TreeCell& entry)
{
    if (LiveFixtureOf(entry) == nullptr) return 0;
    g_MatchMenuRequest = 1;
    return 1;
}

// The builder offers this for a person whose club is not the human manager's. The refill answer
// makes lists that show him read him again.
int32_t OtherClubStaff(const cUIP_TreeCell& entry)
{
    cPerson* person = StaffOf(entry);
    if (person == nullptr) return 0;
    person->OtherClubAction();
    return kPopupActionRefill;
}

int32_t StaffMessage(const cUIP_TreeCell& entry)
{
    cPerson* person = StaffOf(entry);
    if (person == nullptr) return 0;
    person->PostStaffMessage();
    return 1;
}

int32_t StaffAvailable(const cUIP_TreeCell& entry)
{
    cPerson* person = StaffOf(entry);
    if (person == nullptr) return 0;
    person->PostAvailableMessage();
    return 1;
}

// Shared by codes 23 to 25; it confirms that the record is a scout and changes nothing.
int32_t ScoutAnswer(const cUIP_TreeCell& entry)
{
    return entry.record.IsOfKind(kKindScout) ? 1 : 0;
}

// Bit 7 of the staff member's fifth trait byte, shown on his popup.
int32_t ToggleStaffFlag(const cUIP_TreeCell& entry, uint16_t kind)
{
    if (!entry.record.IsOfKind(kind)) return 0;
    // The cast to cPerson is needed because the two arms of the conditional would otherwise be
    // pointers to different classes without a common type.
    cPerson* staff = Core() == nullptr ? nullptr
                     : kind == kKindCoach ? static_cast<cPerson*>(entry.record.GetCoach())
                                          : entry.record.GetPhysio();
    if (staff != nullptr) staff->SetHired(!staff->IsHired());
    // A record of the right kind is answered with 1 even when no staff member was found behind it.
    return 1;
}

int32_t ToggleCoachFlag(const cUIP_TreeCell& entry)
{
    return ToggleStaffFlag(entry, kKindCoach);
}

int32_t TogglePhysioFlag(const cUIP_TreeCell& entry)
{
    return ToggleStaffFlag(entry, kKindPhysio);
}

// The current page is searched for the three handles in order, and the first list found is used;
// null when the page has none of them.
cUI_Base* FindSquadList()
{
    cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    if (page == nullptr) return nullptr;
    for (uint32_t handle : kSquadLists)
        if (cUI_Base* list = page->FindObject(handle)) return list;
    return nullptr;
}

// The pick itself is left to the list, through its own key handler, so this works for each kind of
// list without knowing how it marks a row.
int32_t PickForSwap(const cUIP_TreeCell& entry)
{
    if (PlayerOf(entry) == nullptr) return 0;
    cUI_Base* list = FindSquadList();
    if (list == nullptr) return 0;
    list->OnKeyNine(0);
    return 1;
}

int32_t CancelPick(const cUIP_TreeCell& entry)
{
    if (PlayerOf(entry) == nullptr) return 0;
    cUI_Base* list = FindSquadList();
    if (list == nullptr) return 0;
    if (auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(list)) sheet->markedRow = -1;
    if (cUI_ListBinding* binding = list->GetValueHolder())
    {
        // Parameter 1 is the picked row that HasPickedRow reads in the popup builder. It must be
        // copied to parameter 0 before it is cleared, or the row would be lost.
        binding->SetParam(0, binding->GetParam(1));
        binding->ClearParam(1);
        binding->ClearParam(2);
    }
    list->flags |= cUI_Base::kDataChanged;
    return 1;
}

// Sets or clears the scout's assignment aimed at the target; 1, or 0 without a scout.
int32_t ToggleScouting(const RecordRef& target, int32_t taskKind, cPlayer* player)
{
    cScout* scout = Core() != nullptr ? GetUserScout() : nullptr;
    if (scout == nullptr) return 0;
    // An existing task for the target is cancelled and the function ends there; the flags set on a
    // player when he was first scouted stay as they are.
    if (scout->FindTask(target) != nullptr)
    {
        scout->CancelTask(target);
        return 1;
    }
    cScoutTask task;
    task.kind = taskKind;
    // Only the reference that fits the task's kind is filled in; the default case serves
    // countries.
    switch (taskKind)
    {
    case cScoutTask::kPlayer: task.player = target; break;
    case cScoutTask::kClub: task.club = target; break;
    case cScoutTask::kCompetition: task.competition = target; break;
    default: task.country = target; break;
    }
    // Runs after the target is set, since it works from it, and before the task is handed to the
    // scout.
    task.ResolveTargetRefs();
    // Being scouted marks the player as known and seen. Callers with other targets pass null and
    // skip this.
    if (player != nullptr) player->Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    scout->AddTask(task, -1);
    return 1;
}

// Turns the plain 1 into the refill code, which the country, competition and club handlers do not
// do.
int32_t ScoutPlayer(const cUIP_TreeCell& entry)
{
    cPlayer* player = PlayerOf(entry);
    if (player == nullptr) return 0;
    return ToggleScouting(entry.record, cScoutTask::kPlayer, player) != 0 ? kPopupActionRefill : 0;
}

int32_t ScoutCountry(const cUIP_TreeCell& entry)
{
    return entry.record.IsOfKind(kKindCountry) ? ToggleScouting(entry.record, cScoutTask::kCountry, nullptr) : 0;
}

int32_t ScoutCompetition(const cUIP_TreeCell& entry)
{
    const bool competition = entry.record.IsOfKind(kKindLeague) || entry.record.IsOfKind(kKindCup);
    return competition ? ToggleScouting(entry.record, cScoutTask::kCompetition, nullptr) : 0;
}

int32_t ScoutClub(const cUIP_TreeCell& entry)
{
    return entry.record.IsOfKind(kKindClub) ? ToggleScouting(entry.record, cScoutTask::kClub, nullptr) : 0;
}

// The position in the table is the action code, and the popup builders write those codes as plain
// numbers, so entries may not be moved. Codes 0 and 27 have no handler.
constexpr Handler kHandlers[35] = {
    nullptr,
    ToggleShortlist,
    DoNothing,
    OfferLoan,
    OfferFreeAgent,
    BidForPlayer,
    ToggleTransferList,
    ToggleLoanList,
    TalkToPlayer,
    PlayerStaffMessage,
    AskCoach,
    AnnounceListing,
    AskValue,
    AskBoard<&cUserManager::RequestChairmanMeeting922>,
    AskBoard<&cUserManager::RequestChairmanMeeting919>,
    AskBoard<&cUserManager::AskVoteOfConfidence>,
    AskBoard<&cUserManager::RequestChairmanTalk>,
    PauseMatch,
    ControlMatch,
    AskMatchMenu,
    OtherClubStaff,
    StaffMessage,
    StaffAvailable,
    ScoutAnswer,
    ScoutAnswer,
    ScoutAnswer,
    ToggleCoachFlag,
    nullptr,
    PickForSwap,
    CancelPick,
    ScoutPlayer,
    TogglePhysioFlag,
    ScoutCountry,
    ScoutCompetition,
    ScoutClub,
};
} // namespace

int32_t RunPopupAction(cUIP_Tree* /*popup*/, const cUIP_TreeCell* entry)
{
    if (entry == nullptr || entry->enabled == 0) return 0;
    // Must come before the table is indexed: 34 is the last index of the 35 slots, and code 0
    // marks entries that run nothing.
    if (entry->action < 1 || entry->action > 34) return 0;
    const Handler handler = kHandlers[entry->action];
    if (handler == nullptr) return 0;
    // The handlers change the game, which a step on the worker thread may be running.
    std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
    // The lock is held until the handler returns. Being recursive, it can also be taken by a
    // thread that already holds it.
    return handler(*entry);
}
