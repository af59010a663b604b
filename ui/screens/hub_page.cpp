/*
 * Runs the manager's hub page: staff portraits with message counts, sliding progress lozenges, the
 * press news panel, the day buttons and the pop-up requests. MenuCB_Home is the entry; it works
 * only while it holds the step lock and passes the mode on to Enter, Update or PageReset. Enter
 * finds the page's elements by name into s_hub, which the other functions then read through Get.
 * Each full update turns the focused element into a selection, and the task list, lozenges and
 * news follow it. Checks that raise a hub request run before RunSpawner, so a request is served in
 * the same update.
 */
#include "ui/screens/hub_page.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/fixture.h"
#include "game/competitions/progressor.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/person.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_focus_list.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/search_criteria.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/inbox_fields.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/page_elements.h"
#include "ui/widgets/ui_event.h"
#include "ui/widgets/uip_tree.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Copy of the page's selection, written by UpdateCountersAndSelection. PageReset does not clear
// it, so it keeps its last value when the page is reset.
RecordRef g_HubSelectedSender;
// Which of the four coach task views is on, 1 to 4. UpdateTaskList steps it and picks the caption
// text from it.
int32_t g_CoachListView = 1;

namespace hub
{
// Sends the strip back to its start with the first row leading. The wait holds it there first: 200
// after a finished pass, 0 when a new list has just been built.
void Carousel::Restart(int32_t waitUpdates)
{
    row = 0;
    wait = waitUpdates;
    position = kStart;
    target = kFirstStop;
}

void Carousel::Step(int32_t count)
{
    // A wait of n lets n - 1 calls pass: with 100, ninety-nine return here and the hundredth moves
    // the strip. Zero means no wait.
    if (wait != 0 && --wait > 0) return;
    // Eases in by 3% of the remaining gap per call: a gap of 100 moves 3, then 2.91. It would
    // never quite arrive, so a gap under 1 counts as a stop.
    position += (target - position) * 0.03f;
    if (std::fabs(target - position) >= 1.0f) return;
    // A stop: the lozenges rest here before sliding one place on.
    lastStop = position;
    // The next target is measured from where the strip really stopped, which may be just short of
    // the old target, as the position is not snapped to it.
    target = position - kStride;
    wait = 100;
    if (count >= kLongList)
    {
        // Long lists step their row at every later stop: the lozenge on screen keeps its item while the next
        // one slides in.
        if (row + 1 >= count)
            Restart(200);
        else if (position <= kLongTurn)
        {
            ++row;
            position = kLongTurn;
            target = kShortTurn;
        }
        return;
    }
    // One to four items pass whole, then the pass starts again. (Four share the short lists' turn: stepping
    // their row as the long lists do would leave the carousel empty at row 4 until the list is built again.)
    if (position <= kShortTurn) Restart(200);
}

// The panel starts at 215 and glides to its first stop at -200 with no wait before it.
void NewsScroll::Restart()
{
    row = 0;
    wait = 0;
    position = 215.0f;
    target = -200.0f;
}

// Moves the news panel one step. The frame factor scales the glide, but the wait counts calls, so
// a pause gets no longer or shorter with it. The count is the whole list; shown is how many of the
// four rows hold an item now.
void NewsScroll::Step(int32_t count, int32_t shown, float frameFactor)
{
    if (wait != 0 && --wait > 0) return;
    position += (target - position) * (0.03f * frameFactor);
    if (std::fabs(target - position) >= 1.0f) return;
    wait = 200;
    // Snapping to the target keeps the stops exact at -200, -320, -440 and so on. Without it the
    // panel would halt slightly above -320 and the row test below would fail.
    position = target;
    // One or two items stay at rest: the target still equals the position, so later calls move
    // nothing.
    if (shown <= 2) return;
    // While more than three items remain from the current row, the list moves up a row and the
    // panel jumps back one row height (120), so the scroll looks unbroken. With 5 items the row
    // stops at 2, where items 2, 3 and 4 are the last three.
    if (position <= -320.0f && row + 1 <= count - 3)
    {
        ++row;
        position = -200.0f;
    }
    target = position - 120.0f;
    // Past the last row move the panel runs on until its rows have gone by. With 3 shown the limit
    // is -560: the stop at -560 is not below it, the one at -680 is, and the scroll starts over.
    if (position < -200.0f - static_cast<float>(std::min(shown, 4)) * 120.0f)
    {
        Restart();
    }
}

// Gives one missing role at a time, in the order scout, physio, coach; a club lacking several gets
// the first. Zero means that all three posts are filled.
int32_t MissingStaffKind(const cClub& club)
{
    const cClubPersonnel& staff = club.Personnel();
    if (!staff.GetScoutRef().IsSet()) return kKindScout;
    if (!staff.GetPhysioRef().IsSet()) return kKindPhysio;
    if (!staff.GetCoachRef().IsSet()) return kKindCoach;
    return 0;
}

// Looks up a function id in the table: 30 gives request 2, 124 gives 6. An id that is not listed
// gives 0, which RunSpawner treats as no request.
int32_t HubRequestOfFunction(int32_t functionId)
{
    struct Row
    {
        int32_t request;
        std::initializer_list<int32_t> functions;
    };
    static const Row kRows[] = {
        {1, {52}},
        {2, {28, 30, 38}},
        {3, {23, 36, 40}},
        {4, {31}},
        {5, {24}},
        {6, {117, 124}},
        {7, {46, 48, 53, 55, 86, 89, 91, 94, 140}},
        {8, {14, 16, 20, 21}},
        {9, {105}},
    };
    for (const Row& row : kRows)
        for (const int32_t f : row.functions)
            if (f == functionId) return row.request;
    return 0;
}
} // namespace hub

namespace
{
using namespace page_elements;

constexpr int32_t kModeEnter = 0, kModeUpdate = 1, kModeReset = 2, kModeReentered = 538;
// A hub request n runs the spawner's event kSpawnerBase + n, so no club (13) becomes event 413 and
// missing staff (14) event 414.
constexpr int32_t kEventOpenInbox = 420, kEventMatch = 418, kEventNextDay = 419, kSpawnerBase = 400;
constexpr int32_t kRequestNoClub = 13, kRequestMissingStaff = 14;
// Squad and transfers have no record kind of their own: they borrow the player and club kinds,
// which then serve for message lookups and for the selection.
constexpr uint16_t kKindPress = 34, kKindTransfers = kKindClub, kKindSquad = kKindPlayer;
constexpr int32_t kCoachViewText = 150;
constexpr int32_t kLozenges = 4, kNewsRows = 4;

// The sender groups in portrait order: the portrait, counter, background and mark names and the progress
// group key (0: the group lists no progress items).
struct SenderGroup
{
    uint16_t kind;
    const char* portrait;
    const char* counter;
    const char* background;
    const char* mark;
    int32_t progressKey;
};
// The order is fixed by code elsewhere: CheckStaffHinge uses 1 for coach, 2 for scout and 3 for
// physio, Enter fills 0 with the chairman and 1 to 3 with staff, and ProgressKeyOfSelection takes
// 0 as the board. Moving a row means changing those too.
constexpr SenderGroup kGroups[] = {
    {kKindClubBoard, "staff_chairman", "val_mess_count_chairman", "num_bg_chairman", "imp_tosay_chairman", 1},
    {kKindCoach, "staff_coach", "val_mess_count_head_coach", "num_bg_coach", "imp_tosay_coach", 4},
    {kKindScout, "staff_scout", "val_mess_count_scout", "num_bg_scout", "imp_tosay_scout", 6},
    {kKindPhysio, "staff_physio", "val_mess_count_physio", "num_bg_physio", "imp_tosay_physio", 5},
    {kKindSquad, "staff_squad", "val_mess_count_squad", "num_bg_squad", "imp_tosay_squad", 3},
    {kKindTransfers, "staff_transfers", "val_mess_count_transfers", "num_bg_transfers", "imp_tosay_transfers", 0},
    {kKindPress, "staff_press", "val_mess_count_press", "num_bg_press", "imp_tosay_press", 0},
};
constexpr size_t kGroupCount = std::size(kGroups);

// The slots of the page's element table: four per group, then the single elements, then the lozenges' parts
// and the news rows.
enum Slot : size_t
{
    // With seven groups the portraits take slots 0 to 6, counters 7 to 13, backgrounds 14 to 20
    // and marks 21 to 27, so a group's element is always the block's start plus the group's index.
    kPortrait = 0,
    kCounter = kGroupCount,
    kBackground = 2 * kGroupCount,
    kMark = 3 * kGroupCount,
    kSpawner = 4 * kGroupCount,
    kListener,
    kMatchDay,
    kNextDay,
    kMatchDayFocus,
    kNextDayFocus,
    kTicker,
    kProgressList,
    kProgMaster,
    kTaskList,
    kCoachViewCaption,
    kPressMain,
    kNewsList,
    kHinge,
    kLozenge,
    kLozengePart = kLozenge + kLozenges,
};
// Must stay in the same order as enum Part, since a part's number picks both its name here and its
// slot.
constexpr const char* kPartNames[] = {"title1", "title1_icon", "action_icon", "context1", "context1_icon",
                                      "context2", "context2_icon", "data1",       "data2"};
constexpr size_t kParts = std::size(kPartNames);
enum Part : size_t
{
    kTitle,
    kTitleIcon,
    kActionIcon,
    kContext1,
    kContext1Icon,
    kContext2,
    kContext2Icon,
    kData1,
    kData2
};
// Parts are stored lozenge by lozenge, nine each: data1 of the second lozenge is kLozengePart + 1
// * 9 + 7. The news rows follow with three slots each: the row, its headline and its text.
constexpr size_t kNewsRow = kLozengePart + kLozenges * kParts; // NEWS_n, val_headline_n, val_news_text_n
constexpr size_t kSlotCount = kNewsRow + 3 * kNewsRows;

// Builds the name of each slot once and keeps it for the life of the program, so the character
// pointers Enter takes from these strings stay valid. A new Slot needs its name set here, or it
// stays empty.
const std::vector<std::string>& ElementNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(kSlotCount);
        for (size_t g = 0; g < kGroupCount; ++g)
        {
            n[kPortrait + g] = kGroups[g].portrait;
            n[kCounter + g] = kGroups[g].counter;
            n[kBackground + g] = kGroups[g].background;
            n[kMark + g] = kGroups[g].mark;
        }
        n[kSpawner] = "MASTER_SPAWNER";
        n[kListener] = "LISTENER";
        n[kMatchDay] = "BUTTON_MATCH_DAY";
        n[kNextDay] = "BUTTON_NEXT_DAY";
        n[kMatchDayFocus] = "PCB_match_day";
        n[kNextDayFocus] = "PCB_next_day";
        n[kTicker] = "val_news_ticker";
        n[kProgressList] = "HIDDEN_PCSS_progessors";
        n[kProgMaster] = "PROG_MASTER";
        n[kTaskList] = "hidden_PCSS_staff_task_list";
        n[kCoachViewCaption] = "text_asignment_pos";
        n[kPressMain] = "PRESS_MAIN_ON";
        n[kNewsList] = "HIDDEN_PCSS_news";
        n[kHinge] = "hidden_Character_hinge";
        for (size_t i = 0; i < kLozenges; ++i)
        {
            n[kLozenge + i] = "LOZENGE_" + std::to_string(i + 1);
            for (size_t p = 0; p < kParts; ++p)
                n[kLozengePart + i * kParts + p] = "lozenge" + std::to_string(i + 1) + "_" + kPartNames[p];
        }
        for (size_t i = 0; i < kNewsRows; ++i)
        {
            n[kNewsRow + 3 * i] = "NEWS_" + std::to_string(i + 1);
            n[kNewsRow + 3 * i + 1] = "val_headline_" + std::to_string(i + 1);
            n[kNewsRow + 3 * i + 2] = "val_news_text_" + std::to_string(i + 1);
        }
        return n;
    }();
    return names;
}

// The page's state between updates (program-wide: one hub page at a time).
struct HubState
{
    cPageElements elements;
    // The last group portrait picked, not owned. The re-entry mode gives it the focus again when
    // nothing else has it.
    cUI_Base* selectedPortrait = nullptr;
    // Three stages of one choice: selection follows the focus, published is the last one passed on
    // to g_HubSelectedSender, and listed is the one the progress items were built for. A
    // difference between them triggers the rebuild.
    RecordRef selection, published, listed;
    hub::Carousel carousel;
    hub::NewsScroll news;
    int32_t newsRefillPending = 1;
    int32_t taskListBound = 0;
    float coachViewTimer = 0.0f;
    int32_t refreshPending = 0;
    RecordRefList progressItems{cProgressor::kCapacity};
    RecordRefList newsItems{cInformer::kInboxCapacity};
};
HubState s_hub;

cUI_Base* Get(size_t slot)
{
    return s_hub.elements.Get(slot);
}





// Returns a reference, so setting it to 0 consumes the released input for the whole program, not
// just a local copy.
int32_t& LastInput()
{
    return g_LastReleasedInput;
}

// Without a UI root the factor is 1, so timers and scrolling go on at the plain per-update rate.
float FrameFactor()
{
    return g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
}

cConversation* UserTalk()
{
    return CurrentUserConversation();
}

bool TalkRunning()
{
    const cConversation* talk = UserTalk();
    return talk != nullptr && !talk->IsIdle();
}

void FillTicker()
{
    cUI_Base* ticker = Get(kTicker);
    if (ticker == nullptr || g_GameCore == nullptr) return;
    char text[2048];
    // Starts as an empty string, so the ticker gets valid text even if no headline is written into
    // the buffer.
    text[0] = 0;
    g_GameCore->informer.JoinClass1Headlines(text, sizeof text);
    ticker->SetText(text);
    if (auto* tickerText = dynamic_cast<cUI_Text*>(ticker)) tickerText->tickerSpeed = 1.0f;
}

// Returns the page to its state before entry. The element table is emptied too, so Enter must call
// this before it looks the elements up. Clearing the last input keeps the press that led here from
// acting on the page.
void PageReset()
{
    s_hub.elements = cPageElements();
    s_hub.selectedPortrait = nullptr;
    s_hub.selection = s_hub.published = s_hub.listed = RecordRef();
    s_hub.carousel = hub::Carousel();
    s_hub.news = hub::NewsScroll();
    s_hub.newsRefillPending = 1;
    s_hub.taskListBound = 0;
    s_hub.coachViewTimer = 0.0f;
    s_hub.refreshPending = 0;
    g_CoachListView = 1;
    LastInput() = 0;
    ResetSearchCriteria();
}

// Forces both lists to be built again after the game has moved on. The news refills through its
// pending flag, the progress items through the listed marker.
void ListReset()
{
    AskRefresh(Get(kNewsList));
    s_hub.newsItems.Allocate(cInformer::kInboxCapacity);
    s_hub.carousel.position = hub::Carousel::kStart;
    s_hub.carousel.target = hub::Carousel::kFirstStop;
    // A marker that differs from an ordinary selection, so ListProgressItems rebuilds even though
    // the user's selection has not changed. That rebuild also restarts the carousel's row and
    // wait.
    s_hub.listed = RecordRef(0xFFFF, 0xFFFF);
    s_hub.newsRefillPending = 1;
}

// --- the staff -----------------------------------------------------------------------------------------------

cClub* UserClub()
{
    return g_GameCore->users.GetCurrentClubRef().GetClub();
}

// Any kind other than scout or coach gives the physio, so callers must pass one of the three staff
// kinds; both callers here do.
RecordRef StaffOf(const cClub& club, uint16_t kind)
{
    const cClubPersonnel& staff = club.Personnel();
    return kind == kKindScout ? staff.GetScoutRef() : kind == kKindCoach ? staff.GetCoachRef() : staff.GetPhysioRef();
}

// Keeps the staff member shown on the hinge in step with the club. When the post is held by
// someone else than the hinge shows, the portrait takes the new holder and the hinge is refreshed
// with them.
void CheckStaffHinge()
{
    cUI_Base* hinge = Get(kHinge);
    cClub* club = UserClub();
    if (hinge == nullptr || club == nullptr) return;
    const RecordRef held = hinge->dataHandle;
    if (held.kind != kKindScout && held.kind != kKindCoach && held.kind != kKindPhysio) return;
    RecordRef person = StaffOf(*club, held.kind);
    if (person == held) return;
    const size_t group = held.kind == kKindScout ? 2 : held.kind == kKindCoach ? 1 : 3;
    SetRecord(Get(kPortrait + group), person);
    // The hinge accepts only a person who can be found and belongs to this club; otherwise it is
    // given an unset record. The portrait above has already taken the holder as it is.
    if (const cPerson* who = person.LookupPerson(); who == nullptr || who->GetClubRef() != club->GetRef())
        person = RecordRef();
    SetRecord(hinge, person);
    AskRefresh(hinge, cUI_Base::kDataChanged);
}

// Calls Update directly, so the rebound list is brought up to date within this page update, and
// then asks for one more refresh after it.
void RefreshTaskList(cUI_Base& list)
{
    AskRefresh(&list);
    list.MarkTreeForRefresh(1, 1);
    list.Update();
    AskRefresh(&list);
}


// Binds the hidden task list to the selected staff kind. It runs before the selection is read, so
// it works with the selection of the update before. The bound flag drops whenever a new selection
// is published, which makes the next call bind again.
void UpdateTaskList()
{
    cUI_Base* list = Get(kTaskList);
    const uint16_t kind = s_hub.selection.kind;
    if (kind != kKindScout && kind != kKindPhysio && kind != kKindCoach)
    {
        s_hub.coachViewTimer = 0.0f;
        return;
    }
    bool changed = false;
    if (kind == kKindCoach)
    {
        if (!s_hub.taskListBound)
        {
            s_hub.taskListBound = 1;
            // Starts above the limit of 200, so the test below fires in this same call and the
            // caption and list are filled at once instead of after a full period.
            s_hub.coachViewTimer = 201.0f;
            if (list != nullptr) Bind(list, 8, 947);
        }
        else
            s_hub.coachViewTimer += FrameFactor();
        if (s_hub.coachViewTimer > 200.0f)
        {
            s_hub.coachViewTimer = 0.0f;
            // Cycles 1, 2, 3, 4, 1. From 1 the view becomes 2 and the caption text is 150 + 2 - 1
            // = 151.
            g_CoachListView = g_CoachListView % 4 + 1;
            if (cUI_Base* caption = Get(kCoachViewCaption))
                caption->SetText(GetInterfaceText(kCoachViewText + g_CoachListView - 1));
            changed = true;
        }
    }
    else if (!s_hub.taskListBound)
    {
        s_hub.taskListBound = 1;
        if (list != nullptr) Bind(list, kind == kKindScout ? 7 : 9, kind == kKindScout ? 796 : 854);
        changed = true;
    }
    if (changed && list != nullptr) RefreshTaskList(*list);
}

// --- counters and the selection ------------------------------------------------------------------------------

int32_t GroupCount(const cInformer& inbox, size_t group)
{
    // With no list to fill, only the returned number is used. The press also counts the ordinary
    // messages, so its counter can be above the number of messages sent by the press.
    int32_t count = inbox.ListMessagesFrom(kGroups[group].kind, nullptr);
    if (kGroups[group].kind == kKindPress) count += inbox.CountOrdinaryMessages();
    return count;
}

// Squad, transfers and press stand for no single record, so their selection is a reference with 0
// and the group's kind. UpdateNews and ProgressKeyOfSelection then need only the kind.
RecordRef PortraitSelection(const cUI_Base& portrait, size_t group)
{
    const uint16_t kind = kGroups[group].kind;
    if (kind == kKindSquad || kind == kKindTransfers || kind == kKindPress) return RecordRef(0, kind);
    return portrait.dataHandle;
}

// Brings counters, marks and backgrounds in line with the inbox, then derives the selection from
// the focus. With nothing focused the selection stays as it was.
void UpdateCountersAndSelection()
{
    const cInformer& inbox = g_GameCore->informer;
    int32_t counts[kGroupCount];
    for (size_t g = 0; g < kGroupCount; ++g)
    {
        counts[g] = GroupCount(inbox, g);
        Show(Get(kMark + g), inbox.HasClass3MessageFrom(kGroups[g].kind) != 0);
        if (cUI_Base* counter = Get(kCounter + g); counter != nullptr && counts[g] > 0)
        {
            const char* shown = counter->GetText();
            // The number on screen is compared with the real count, so a counter is refreshed only
            // when it is out of date. A count of 0 is not refreshed, as its background is hidden
            // below.
            if (shown == nullptr || std::atoi(shown) != counts[g]) AskRefresh(counter, cUI_Base::kRefresh);
        }
        Show(Get(kBackground + g), counts[g] > 0);
    }
    cUI_Base* focused = g_FocusedElement;
    if (focused != nullptr)
    {
        s_hub.selection = focused->dataHandle;
        for (size_t g = 0; g < kGroupCount; ++g)
        {
            const uint16_t kind = kGroups[g].kind;
            if (focused == Get(kPortrait + g) && (kind == kKindSquad || kind == kKindTransfers || kind == kKindPress))
            {
                s_hub.selection = PortraitSelection(*focused, g);
                s_hub.selectedPortrait = focused;
            }
        }
        if (LastInput() == kInputAccept)
        {
            bool portrait = false;
            for (size_t g = 0; g < kGroupCount; ++g)
            {
                if (focused != Get(kPortrait + g)) continue;
                portrait = true;
                // The press opens its inbox only for messages from the press itself; the ordinary
                // ones added to its counter do not count here.
                const int32_t count = kGroups[g].kind == kKindPress ? inbox.ListMessagesFrom(kKindPress, nullptr)
                                                                     : counts[g];
                if (count > 0) focused->RunEvent(kEventOpenInbox, true);
                s_hub.selectedPortrait = focused;
                s_hub.selection = PortraitSelection(*focused, g);
            }
            // Accept on anything but a portrait leaves the published selection as it was.
            if (!portrait) return;
        }
    }
    g_HubSelectedSender = s_hub.selection;
    // A changed selection is published once and frees the task list, which UpdateTaskList binds
    // again in the next update.
    if (s_hub.selection != s_hub.published)
    {
        s_hub.published = s_hub.selection;
        s_hub.taskListBound = 0;
    }
}

// Raises the request once: as soon as g_MissingStaffKind is set, this returns early until other
// code puts it back to 0. It also holds off while a conversation is running.
void CheckMissingStaff()
{
    cClub* club = UserClub();
    if (club == nullptr || g_MissingStaffKind != 0 || TalkRunning()) return;
    g_MissingStaffKind = hub::MissingStaffKind(*club);
    if (g_MissingStaffKind != 0) g_GameCore->informer.hubRequest = kRequestMissingStaff;
}

// True when it acted (the manager has no club).
bool CheckNoClub()
{
    if (g_GameCore->users.GetCurrentClubRef().IsClub()) return false;
    // Repeated in each full update while the user has no club. As the caller then skips
    // UpdateDayButtons, the day cannot be moved on from the page's buttons.
    g_GameCore->informer.hubRequest = kRequestNoClub;
    g_GameCore->informer.DeleteAllMessages();
    g_GameCore->progressor.DropSeenItems();
    return true;
}

// The fixture message's slot when the user's match is due today, else -1.
int32_t DueMatchSlot(const cInformer& inbox)
{
    const int32_t slot = inbox.FindMessageByKind(kKindFixture);
    const cMessage* message = slot > 0 ? inbox.GetMessage(slot) : nullptr;
    return message != nullptr && message->IsDelivered() ? slot : -1;
}

// Shows the match or next-day button and acts on a press. An important (class 3) message hides
// both and blocks the delete key as well. Returns 0 only when a due match has no fixture to open,
// otherwise 1.
int32_t UpdateDayButtons(cUI_Base* element)
{
    cInformer& inbox = g_GameCore->informer;
    const bool matchDue = DueMatchSlot(inbox) > 0;
    const bool important = inbox.FindMessageOfClass(3, 0) > 0;
    Show(Get(kMatchDay), !important && matchDue);
    Show(Get(kNextDay), !important && !matchDue);
    if (TalkRunning() || important) return 1;
    const cUI_Base* focused = g_FocusedElement;
    const bool pressed =
        LastInput() == kInputDelete ||
        (LastInput() == kInputAccept && focused != nullptr &&
         (focused == Get(kMatchDayFocus) || focused == Get(kNextDayFocus)));
    if (!pressed) return 1;
    // MenuCB_Home has marked the progress items as seen before this runs, so moving on clears away
    // what the page has already presented.
    g_GameCore->progressor.DropSeenItems();
    cUI_Base* listener = Get(kListener);
    if (!matchDue)
    {
        if (listener != nullptr) listener->RunEvent(kEventNextDay, true);
        return 1;
    }
    PlayTodaysOtherFixtures(*g_GameCore);
    // The message is looked up afresh, since playing the day's other fixtures came between and the
    // earlier slot may no longer hold.
    const int32_t slot = inbox.FindMessageByKind(kKindFixture);
    const cMessage* message = slot > 0 ? inbox.GetMessage(slot) : nullptr;
    const cFixture* fixture = message != nullptr ? message->about.GetFixture() : nullptr;
    if (fixture == nullptr) return 0;
    // The fixture is put on the page before the match event runs, so whatever the event opens can
    // read it. MenuCB_Home takes it off again once the match is finished.
    SetPageRecord(element, fixture->GetRef());
    SetRecord(element, fixture->GetRef());
    if (listener != nullptr) listener->RunEvent(kEventMatch, true);
    return 1;
}

// --- the lozenges --------------------------------------------------------------------------------------------

int32_t ProgressKeyOfSelection()
{
    // Matches the selection's kind to a group: coach gives 4, squad 3, transfers and press 0. The
    // board is left out because its portrait carries the chairman's record; it is recognised below
    // by having the focus.
    for (const SenderGroup& group : kGroups)
        if (group.progressKey != 0 && group.kind == s_hub.selection.kind && group.kind != kKindClubBoard)
            return group.progressKey;
    return g_FocusedElement != nullptr && g_FocusedElement == Get(kPortrait) ? 1 : 0;
}

void ListProgressItems()
{
    // Builds only when the selection has changed. Doing it in each update would restart the
    // carousel every time and it would never move.
    if (s_hub.selection == s_hub.listed) return;
    s_hub.listed = s_hub.selection;
    s_hub.carousel.wait = 0;
    s_hub.progressItems.Allocate(cProgressor::kCapacity);
    if (const int32_t key = ProgressKeyOfSelection(); key != 0)
        g_GameCore->progressor.ListReady(cProgressor::kFilterAny, static_cast<uint32_t>(key), s_hub.progressItems);
    if (cUI_Base* list = Get(kProgressList))
    {
        if (cUI_ListBinding* holder = list->GetValueHolder(); holder != nullptr && holder->MakeStore(1))
            if (RecordRefList* store = holder->GetRefList())
            {
                // Room for one more than the items, so the store is allocated with at least one
                // entry even when the list is empty.
                store->Allocate(s_hub.progressItems.GetLength() + 1);
                for (int32_t i = 0; i < s_hub.progressItems.GetLength(); ++i)
                    store->Append(s_hub.progressItems.Get(i));
            }
        AskRefresh(list);
        list->SetDataHandle(s_hub.selection);
    }
    s_hub.carousel.Restart(0);
}

// Bits lo..hi of the type record's little-endian word at the byte offset, sign-extended when asked.
int32_t Bits(const cProgressorType& type, int32_t offset, int32_t lo, int32_t hi, bool sign)
{
    // Offsets are in bytes and must be multiples of 4: offset 24 is word 6.
    const uint32_t word = type.words[offset / 4];
    const int32_t width = hi - lo + 1;
    // The width must stay below 32, or the shift is undefined; the layout's fields are 8 bits at
    // most.
    uint32_t value = (word >> lo) & ((1u << width) - 1u);
    // Copies the field's top bit upwards: an 8-bit 0xF8 becomes 0xFFFFFFF8, which is -8. Unsigned
    // it would be 248.
    if (sign && (value & (1u << (width - 1))) != 0) value |= ~((1u << width) - 1u);
    return static_cast<int32_t>(value);
}

// Turns a type's layout position into the element's: 9 to the right and 18 down, so (-8, 5) lands
// at (1, -13).
void Place(cUI_Base* part, int32_t x, int32_t y)
{
    if (part == nullptr) return;
    const float at[3] = {static_cast<float>(x + 9), static_cast<float>(y - 18), -0.1f};
    part->SetPositionVec(at, 0);
    part->flags |= cUI_Base::kTransformDirty;
}

// Fills one lozenge from the item's type record, which says which parts are hidden and where the
// others go. If the type is not found, just the lozenge, title and title icon are shown and the
// other parts stay as they were.
void ShowLozengeParts(size_t n, const cProgressorItem& item)
{
    cUI_Base* parts[kParts];
    for (size_t p = 0; p < kParts; ++p)
        parts[p] = Get(kLozengePart + n * kParts + p);
    Show(Get(kLozenge + n), true);
    Show(parts[kTitle], true);
    Show(parts[kTitleIcon], true);
    const cProgressorType* type = g_GameCore->progressor.GetType(item.type);
    if (type == nullptr) return;
    // The low byte of word 5 hides parts: bit 1 the action icon, bits 2 to 7 the rows of the table
    // below. A value of 0x0C hides context1 and its icon.
    const uint32_t hide = type->words[5] & 0xFF;
    struct Layout
    {
        Part part;
        int32_t hideBit; // -1 never hidden
        int32_t xOffset, xLo, xHi;
        bool xSign;
        int32_t yOffset, yLo, yHi;
        bool ySign;
    };
    static constexpr Layout kLayout[] = {
        {kTitle, -1, 24, 18, 25, true, 16, 16, 18, false},
        {kContext1, 2, 24, 2, 9, true, 12, 11, 15, false},
        {kContext1Icon, 3, 8, 0, 7, false, 12, 6, 10, false},
        {kContext2, 4, 8, 22, 29, false, 16, 13, 15, false},
        {kContext2Icon, 5, 24, 10, 17, true, 12, 18, 22, false},
        {kData1, 6, 8, 8, 14, false, 24, 0, 1, true},
        {kData2, 7, 8, 15, 21, false, 16, 0, 4, false},
    };
    for (const Layout& l : kLayout)
    {
        const bool shown = l.hideBit < 0 || (hide & (1u << l.hideBit)) == 0;
        Show(parts[l.part], shown);
        if (!shown) continue;
        Place(parts[l.part], Bits(*type, l.xOffset, l.xLo, l.xHi, l.xSign), Bits(*type, l.yOffset, l.yLo, l.yHi, l.ySign));
        if (l.part == kData1 || l.part == kData2) AskRefresh(parts[l.part], cUI_Base::kChanged | cUI_Base::kRefresh);
    }
    Show(parts[kActionIcon], (hide & 2u) == 0);
}

// Shows up to four items starting at the carousel's row. The first pass decides which lozenges are
// visible; if none is, the carousel does not step.
void UpdateLozenges()
{
    ListProgressItems();
    const int32_t count = s_hub.progressItems.GetLength();
    bool any = false;
    for (size_t n = 0; n < kLozenges; ++n)
    {
        const int32_t row = s_hub.carousel.row + static_cast<int32_t>(n);
        const RecordRef entry = row < count ? s_hub.progressItems.Get(row) : RecordRef();
        const bool shown = entry.index != 0 && entry.kind == kKindProgressorItem;
        Show(Get(kLozenge + n), shown);
        any = any || shown;
    }
    if (!any) return;
    s_hub.carousel.Step(count);
    for (size_t n = 0; n < kLozenges; ++n)
    {
        // Read again after Step, which may have moved the row on, so the parts are filled for the
        // new row.
        const int32_t row = s_hub.carousel.row + static_cast<int32_t>(n);
        if (row >= count) continue;
        const cProgressorItem* item = s_hub.progressItems.Get(row).GetProgressorItem();
        if (item == nullptr)
            Show(Get(kLozenge + n), false);
        else
            ShowLozengeParts(n, *item);
    }
    if (cUI_Base* master = Get(kProgMaster))
    {
        // One parent element carries the whole strip, so only its x changes. The fraction is cut
        // off for display, while the carousel keeps the exact position for its easing.
        const float at[3] = {std::trunc(s_hub.carousel.position), master->position[1], -0.2f};
        master->SetPositionVec(at, 0);
        master->flags |= cUI_Base::kTransformDirty;
    }
}

// --- the news panel ------------------------------------------------------------------------------------------

void UpdateNews()
{
    // The news rows belong to the press alone.
    Show(Get(kPressMain), s_hub.selection.kind == kKindPress);
    if (s_hub.selection.kind != kKindPress) return;
    // Set by PageReset and ListReset. The list is read again only when the press is next selected,
    // and the scroll then starts from the top.
    if (s_hub.newsRefillPending)
    {
        s_hub.newsRefillPending = 0;
        s_hub.newsItems.Allocate(cInformer::kInboxCapacity);
        g_GameCore->informer.ListClass1Messages(&s_hub.newsItems);
        AskRefresh(Get(kNewsList));
        s_hub.news.Restart();
    }
    const int32_t count = s_hub.newsItems.GetLength();
    int32_t shown = 0;
    for (int32_t n = 0; n < kNewsRows; ++n)
    {
        const int32_t row = s_hub.news.row + n;
        const RecordRef entry = row < count ? s_hub.newsItems.Get(row) : RecordRef();
        const bool visible = entry.IsSet();
        Show(Get(kNewsRow + 3 * static_cast<size_t>(n)), visible);
        if (visible)
        {
            ++shown;
            for (size_t text = 1; text <= 2; ++text)
                if (cUI_Base* row = Get(kNewsRow + 3 * static_cast<size_t>(n) + text))
                {
                    // Headline and text get the same message; each element draws its own part of
                    // it.
                    SetRecord(row, entry);
                    AskRefresh(row, cUI_Base::kRefresh);
                }
        }
    }
    if (shown == 0) return;
    s_hub.news.Step(count, shown, FrameFactor());
    if (cUI_Base* panel = Get(kPressMain))
    {
        // The news moves vertically, so x is kept and y comes from the scroll, cut to whole units.
        const float at[3] = {panel->position[0], std::trunc(s_hub.news.position), -0.2f};
        panel->SetPositionVec(at, 0);
        panel->flags |= cUI_Base::kTransformDirty;
    }
}

// --- the spawner ---------------------------------------------------------------------------------------------

void RunSpawner(cUI_Base* element)
{
    // Turns a pending hub request into an event on the spawner element. If the spawner or the
    // event is not there, the request is left pending and tried again in the next update.
    cInformer& inbox = g_GameCore->informer;
    cUI_Base* spawner = Get(kSpawner);
    const int32_t request = inbox.hubRequest;
    if (request <= 0 || spawner == nullptr || spawner->events == nullptr) return;
    cUI_Event* event = spawner->events->FindEvent(kSpawnerBase + request);
    if (event == nullptr) return;
    spawner->RunEvent(kSpawnerBase + request, true);
    event->timeline.Tick(g_UIRoot != nullptr ? g_UIRoot->clock.time : 0.0f, 2.0f);
    inbox.hubRequest = 0;
    // The request may ask for the message that led to it to go. That happens only once its event
    // has run, so a request still waiting keeps its message.
    if (inbox.dismissOnHubRequest)
        if (cMessage* selected = inbox.GetSelectedMessage()) inbox.RemoveMessage(selected);
    SetPageRecord(element, RecordRef());
    inbox.dismissOnHubRequest = false;
}

// A game step shows over two updates: the first notes it, the second builds the lists again.
bool TwoFrameRefresh(cUI_Base* element)
{
    // The flag is taken down here, before the lists are rebuilt. If another step raises it while
    // the refresh is pending, it stays up and starts a new two-update round afterwards.
    if (g_WorldUpdated.load(std::memory_order_acquire) != 0 && !s_hub.refreshPending)
    {
        g_WorldUpdated.store(0, std::memory_order_release);
        s_hub.refreshPending = 1;
        return true;
    }
    if (s_hub.refreshPending)
    {
        ListReset();
        // The day moved on under the page: every text on it (the date, the counters) reads the game again.
        if (element != nullptr && element->scene != nullptr)
            for (const std::unique_ptr<cUI_Base>& part : element->scene->elements)
                part->MarkTreeForRefresh(1, 0);
        s_hub.refreshPending = 0;
        return true;
    }
    return false;
}

// Prepares a freshly opened page: clears the old state, finds the elements, hides the lozenges and
// their parts, and gives the portraits and counters their records. Without a club the portraits
// are left unset, and the next update raises the no-club request.
int32_t Enter(cUI_Base* element)
{
    if (element == nullptr) return 0;
    PageReset();
    std::vector<const char*> names;
    for (const std::string& name : ElementNames())
        names.push_back(name.c_str());
    s_hub.elements.Find(element, names);
    for (size_t slot = kLozenge; slot < kNewsRow; ++slot)
        Show(Get(slot), false);
    // Each counter counts the group its record's kind names; the portraits of persons stand for the club's.
    for (size_t g = 0; g < kGroupCount; ++g)
        if (cUI_Base* counter = Get(kCounter + g)) counter->dataLink.inputRecord = RecordRef(1, kGroups[g].kind);
    if (const cClub* club = UserClub())
    {
        SetRecord(Get(kPortrait), ChairmanOf(club->GetRef()));
        // Groups 1 to 3 are coach, scout and physio, the ones that stand for a person in the
        // club's staff.
        for (size_t g = 1; g <= 3; ++g)
            SetRecord(Get(kPortrait + g), StaffOf(*club, kGroups[g].kind));
    }
    FillTicker();
    return 1;
}

// One pass over the page. The order matters: the selection must be read before the lozenges and
// news that show it, and the missing-staff and no-club checks must come before RunSpawner serves
// their request.
int32_t Update(cUI_Base* element)
{
    if (g_GameCore->GetState() == cGameCore::kStateStepping) return 1;
    if (g_OpenContextPopup != nullptr || g_HubPopup != nullptr)
    {
        // A key or click released on the popup was the popup's: once it closes, the focus it hands back must
        // not take it for its own (a day button would advance the day).
        LastInput() = 0;
        return 1;
    }
    // The last input is kept here, so a press made during the refresh is handled by the next full
    // update.
    if (TwoFrameRefresh(element)) return 1;
    int32_t result = 1;
    CheckStaffHinge();
    UpdateTaskList();
    UpdateCountersAndSelection();
    CheckMissingStaff();
    if (!CheckNoClub()) result = UpdateDayButtons(element);
    UpdateLozenges();
    UpdateNews();
    RunSpawner(element);
    // The input is cleared after all steps have read it, so one press acts in one update only.
    LastInput() = 0;
    return result;
}
} // namespace

int32_t MenuCB_Home(cUI_Base* element, int32_t mode)
{
    if (g_GameCore == nullptr) return 1;
    // The page reads and changes the game: only between steps (the page update holds the step lock).
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    // A call that cannot take the lock returns at once instead of waiting, so the interface does
    // not stall during a game step.
    if (!stepLock.owns_lock()) return 1;
    // The user's match is over: the page lets go of the fixture it handed on, and its lines read the game again
    // (the result, the next match, the table), which the page coming back over the match would not do.
    if (g_FlowSystem != nullptr && g_FlowSystem->matchFinished != 0)
    {
        g_FlowSystem->matchFinished = 0;
        SetPageRecord(element, RecordRef());
        if (element != nullptr) element->MarkTreeForRefresh(1, 1);
    }
    // Done on every call that gets this far, whatever the mode. The items are marked here and
    // removed later by DropSeenItems, on a day button or when the user has no club.
    g_GameCore->progressor.MarkAllSeen();
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    // Coming back to a page that is still set up: the state is kept, the ticker is read again and,
    // if nothing has the focus, the last picked portrait gets it.
    case kModeReentered:
        FillTicker();
        if (g_FocusedElement == nullptr && s_hub.selectedPortrait != nullptr && element != nullptr &&
            element->scene != nullptr)
            element->scene->focusList.SetFocus(s_hub.selectedPortrait);
        return 1;
    case kModeEnter:
        return Enter(element);
    case kModeUpdate:
        return Update(element);
    case kModeReset:
        PageReset();
        return 1;
    default:
        return 1;
    }
}
