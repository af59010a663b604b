/*
 * Runs the inbox page: it keeps the selected sender group's list, the shown message with its
 * pictures, and the conversation panels in step with the informer and the user's conversation.
 * MenuCB_Inbox holds the step lock and passes on enter, update and reset; Enter clears s_inbox,
 * finds the elements by name and fills the list. An update handles pictures, spawned dialogs,
 * conversation or back input, and list changes, in that order. These steps share
 * g_LastReleasedInput, cleared at the end, and g_InboxAction, in which the Open field reports what
 * became of an opened message.
 */
#include "ui/screens/inbox_page.h"

#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_request.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/inbox_fields.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/page_elements.h"
#include "ui/widgets/ui_event.h"

#include <iterator>
#include <mutex>

namespace
{
using namespace page_elements;

constexpr int32_t kModeEnter = 0, kModeUpdate = 1, kModeReset = 2;
constexpr int32_t kEventShow = 101, kEventSlideIn = 401, kEventLeave = 420, kSpawnerBase = 400;
constexpr float kYourTextDelay = 60.0f;

// The order has to match kNames, because an element is fetched by its position there. The
// assertion below compares the number of names, so a swapped pair still compiles.
enum Slot : size_t
{
    kTheirText,
    kYourText,
    kContinueThem,
    kContinueYou,
    kOptions,
    kSpawner,
    kConversationMenu,
    kMessageDialog,
    kMaster,
    kTitle,
    kBody,
    kPictures,
    kGeneric,
    kSub,
    kShirtNumber,
    kFrame,
    kConvPictures,
    kConvGeneric,
    kConvSub,
    kConvShirtNumber,
    kConvFrame,
    kTalk,
    kAccept,
    kDismiss,
    kReject,
    kList,
    kHinge,
    kBack,
};
constexpr const char* kNames[] = {
    "CONVERSATION (THEIR TEXT)", "CONVERSATION (YOUR TEXT)", "PCB_CONV_CONTINUE_THEM", "PCB_CONV_CONTINUE_YOU",
    "PCSB_Options",              "MASTER_SPAWNER",           "MNU_CONVERSATION",       "1_MESSAGES_DIALOG",
    "MASTER",                    "val_message_title",        "val_message",            "PICTURES_MESSAGE",
    "pic_Generic",               "pic_Sub1",                 "txt_ShirtNo",            "pic_Frame",
    "PICTURES_CONVERSATION",     "Cpic_Generic",             "Cpic_Sub1",              "Ctxt_ShirtNo",
    "Cpic_Frame",                "PCB_TALK",                 "PCB_ACCEPT",             "PCB_DISMISS",
    "PCB_REJECT",                "PCSB_messages",            "HIDDEN_MESSAGE_HINGE",   "PCB_back",
};
static_assert(std::size(kNames) == kBack + 1);

// One picture group: generic picture, sub picture, shirt number and frame.
struct PictureGroup
{
    Slot generic, sub, shirt, frame;
};
constexpr PictureGroup kPictureGroups[] = {{kGeneric, kSub, kShirtNumber, kFrame},
                                           {kConvGeneric, kConvSub, kConvShirtNumber, kConvFrame}};

struct InboxState
{
    cPageElements elements;
    // The sorted copy behind the list widget; its first entry is the message shown after a refill.
    RecordRefList messages{cInformer::kInboxCapacity};
    // What UpdateList saw last, so that the start and the end of a conversation are each handled
    // once.
    bool conversationShown = false;
    // Set from the moment a spawned dialog is opened until this page is current again with no
    // request waiting.
    bool spawnerPending = false;
    // Counts frame factors towards kYourTextDelay; -1 means the replies' turn has come and
    // counting has stopped.
    float theirTextTimer = 0.0f;
    // The message whose pictures are up, compared with the title's record to notice a change.
    RecordRef picturesOf;
};
InboxState s_inbox;

cUI_Base* Get(Slot slot)
{
    return s_inbox.elements.Get(slot);
}




void LinkTo(cUI_Base* element, const cUI_Base* target)
{
    if (element == nullptr || target == nullptr) return;
    // The cached target is dropped together with the handle, or the element could go on reading
    // from the one it was linked to before.
    element->dataLink.linked = target->handle;
    element->dataLink.cachedLinked = nullptr;
}


// Returned by reference so that the page can use up an input by assigning 0.
int32_t& LastInput()
{
    return g_LastReleasedInput;
}

cConversation* Talk()
{
    return CurrentUserConversation();
}

bool TalkRunning()
{
    const cConversation* talk = Talk();
    return talk != nullptr && !talk->IsIdle();
}

bool Focused(Slot slot)
{
    // Without the null test, a missing element would count as focused whenever nothing has the
    // focus.
    return g_FocusedElement != nullptr && g_FocusedElement == Get(slot);
}

void PageReset()
{
    s_inbox.elements = cPageElements();
    s_inbox.conversationShown = false;
    s_inbox.spawnerPending = false;
    s_inbox.theirTextTimer = 0.0f;
    s_inbox.picturesOf = RecordRef();
}

// The message the page handles: the shown rows and the answer buttons read it, the hooks find it selected.
void ShowMessage(const RecordRef& message)
{
    for (const Slot slot : {kTitle, kBody, kTalk, kAccept, kDismiss, kReject, kHinge})
        SetRecord(Get(slot), message);
    // An unset reference selects -1 rather than its own index, so no slot counts as selected.
    g_InboxSelection = message.IsSet() ? message.index : -1;
    AskRefresh(Get(kHinge), cUI_Base::kDataChanged);
}

// Reads the group again, sorts it, copies it into the list widget's own store and shows the first
// entry, which has the highest class. An empty group shows an unset reference. RefillAndSelect and
// MessageChanged leave the page when the returned count is 0.
int32_t FillList()
{
    s_inbox.messages.Allocate(cInformer::kInboxCapacity);
    if (g_GameCore != nullptr)
        g_GameCore->informer.ListMessagesFrom(g_HubSelectedSender.kind, &s_inbox.messages);
    s_inbox.messages.Sort(CompareMessagesByClass);
    cUI_Base* list = Get(kList);
    if (list != nullptr)
    {
        if (cUI_ListBinding* holder = list->GetValueHolder(); holder != nullptr && holder->MakeStore(1))
            if (RecordRefList* store = holder->GetRefList())
            {
                store->Allocate(s_inbox.messages.GetLength() + 1);
                for (int32_t i = 0; i < s_inbox.messages.GetLength(); ++i)
                    store->Append(s_inbox.messages.Get(i));
            }
        AskRefresh(list);
    }
    const RecordRef first = s_inbox.messages.GetLength() > 0 ? s_inbox.messages.Get(0) : RecordRef();
    SetRecord(list, first);
    ShowMessage(first);
    return s_inbox.messages.GetLength();
}

// --- pictures ------------------------------------------------------------------------------------------------

void Place(cUI_Base* element, float x, float y)
{
    if (element == nullptr) return;
    const float at[3] = {x, y, -0.1f};
    element->SetPositionVec(at, 0);
}

// A player gets a kit with sub picture and shirt number but no frame; staff, board and press get a
// framed face; a club gets its badge alone.
void ShowPictures(const PictureGroup& group, const RecordRef& about)
{
    cUI_Base* generic = Get(group.generic);
    cUI_Base* sub = Get(group.sub);
    cUI_Base* shirt = Get(group.shirt);
    cUI_Base* frame = Get(group.frame);
    // The frame holds the sender's record even while hidden, because the other pictures are linked
    // to it.
    SetRecord(frame, about);
    // Puts the picture back at y -65 first, since a player's is moved to -75 and the same elements
    // serve the next message.
    Place(generic, -20.0f, -65.0f);
    switch (about.kind)
    {
    case kKindPlayer:
        Show(frame, false);
        Show(generic, true), Show(sub, true), Show(shirt, true);
        Bind(generic, 1, 326);
        Place(generic, -20.0f, -75.0f);
        Bind(sub, 1, 436);
        Bind(shirt, 1, 47);
        AskRefresh(sub), AskRefresh(shirt);
        break;
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindClubBoard:
    case 34:
        Show(frame, true);
        Show(sub, false), Show(shirt, false);
        Show(generic, true);
        Bind(generic, 18, 46);
        break;
    case kKindClub:
        Show(frame, false);
        Show(sub, false), Show(shirt, false);
        Show(generic, true);
        Bind(generic, 4, 31);
        break;
    default:
        return;
    }
    AskRefresh(generic);
    if (generic != nullptr && generic->IsShown())
    {
        // Category 18's picture field looks up a message by slot, which is the record the title
        // holds. The kit and badge fields need the sender, so they read the frame.
        LinkTo(generic, (generic->dataLink.binding & cNDS_ID::kContainerMask) == 18 ? Get(kTitle) : frame);
        generic->Update();
    }
    for (cUI_Base* shown : {sub, shirt})
        if (shown != nullptr && shown->IsShown()) shown->Update();
}

void UpdatePictures()
{
    const cUI_Base* title = Get(kTitle);
    if (title == nullptr || title->dataHandle == s_inbox.picturesOf) return;
    // Stored before the lookup, so a slot without a message is not asked again at every update.
    s_inbox.picturesOf = title->dataHandle;
    const cMessage* message = g_GameCore->informer.GetMessage(s_inbox.picturesOf.index);
    if (message == nullptr) return;
    for (const PictureGroup& group : kPictureGroups)
        ShowPictures(group, message->about);
}

// --- the conversation ----------------------------------------------------------------------------------------


// Shows or hides a part of the page: the focus list takes in, or lets go of, the buttons it holds.
void ShowPart(cUI_Base* element, bool shown)
{
    // Nothing happens when the state is already right, so this can be called at every update
    // without asking for a new focus list each time.
    if (element == nullptr || (element->IsShown() != 0) == shown) return;
    Show(element, shown);
    if (element->scene != nullptr) element->scene->focusList.RequestRebuild();
}

bool IsCurrentPage(const cUI_Base* element)
{
    return element != nullptr && PageFunctionMayRun(element, kModeUpdate);
}

// The panels' texts and replies read the talk only when asked: a panel that comes in (the talk has moved on
// since it went) reads it again, in this frame's data pass.
void ReadTalkAgain(cUI_Base* panel)
{
    if (panel != nullptr) panel->MarkTreeForRefresh(1, 1);
}

// Handles the trip to a spawned dialog and back. A function the conversation waits for becomes a
// hub request, and request 3, for example, runs spawner event 403. Once the page is current again
// with no request left, the conversation is resumed or given its answer.
void UpdateDialogs(cUI_Base* element)
{
    cInformer& inbox = g_GameCore->informer;
    cConversation* talk = Talk();
    // The spawnerPending test keeps the same waiting function from being requested again while its
    // dialog is up.
    if (!s_inbox.spawnerPending && talk != nullptr && talk->Choices().pendingFunction != 0 && !talk->IsIdle())
    {
        ShowPart(Get(kConversationMenu), false);
        ShowPart(Get(kMessageDialog), false);
        inbox.hubRequest = hub::HubRequestOfFunction(talk->Choices().pendingFunction);
    }
    if (inbox.hubRequest == 0 && IsCurrentPage(element))
    {
        if (!s_inbox.spawnerPending) return;
        s_inbox.spawnerPending = false;
        // With this flag the selected message was removed as the dialog opened, so coming back
        // clears the flag and carries no conversation on.
        if (inbox.dismissOnHubRequest)
        {
            inbox.dismissOnHubRequest = false;
            return;
        }
        SetPageRecord(Get(kSpawner), g_GameCore->users.GetCurrentUserRef());
        if (talk == nullptr) return;
        if (talk->Choices().pendingFunction != 0)
            talk->Resume(talk->Choices());
        else if (talk->GetCurrentNode() != 0)
            talk->SelectAnswer(talk->Choices());
        // The panels may have stayed in while the dialog was up.
        ReadTalkAgain(Get(kConversationMenu));
        return;
    }
    ShowPart(Get(kMessageDialog), false);
    if (inbox.hubRequest == 0) return;
    cUI_Base* spawner = Get(kSpawner);
    if (spawner == nullptr || spawner->events == nullptr) return;
    cUI_Event* event = spawner->events->FindEvent(kSpawnerBase + inbox.hubRequest);
    if (event == nullptr) return;
    spawner->RunEvent(kSpawnerBase + inbox.hubRequest, true);
    event->timeline.Tick(0.0f, 2.0f);
    // Cleared only once the event has been found and run; if the spawner or its event is missing,
    // the request stays for a later update.
    inbox.hubRequest = 0;
    s_inbox.spawnerPending = true;
    if (spawner->scene != nullptr) spawner->scene->messages.Send(kSpawnerBase, spawner->handle, 257, 0, 0, 0, 0, -1);
    if (inbox.dismissOnHubRequest)
        if (cMessage* selected = inbox.GetSelectedMessage()) inbox.RemoveMessage(selected);
}

void StartPanel(cUI_Base* panel)
{
    if (panel == nullptr) return;
    ShowPart(panel, true);
    ReadTalkAgain(panel);
    panel->RunEvent(kEventShow, true);
    panel->RunEvent(kEventSlideIn, true);
}

// False when no conversation runs (nothing else is done then).
bool UpdateConversationTexts()
{
    cConversation* talk = Talk();
    if (talk == nullptr || talk->IsIdle()) return false;
    ShowPart(Get(kConversationMenu), true);
    // A hidden panel means a new line is due: it slides in and the wait for the replies starts
    // over.
    if (cUI_Base* theirs = Get(kTheirText); theirs != nullptr && !theirs->IsShown())
    {
        StartPanel(theirs);
        s_inbox.theirTextTimer = 0.0f;
    }
    // Replies come in only when there are any, and after a delay. At a frame factor of 1 the timer
    // passes 60 on the 61st update; it then becomes -1 and rests until the next line starts.
    if (talk->Choices().count > 0 && s_inbox.theirTextTimer != -1.0f)
    {
        s_inbox.theirTextTimer += g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
        if (s_inbox.theirTextTimer > kYourTextDelay)
        {
            s_inbox.theirTextTimer = -1.0f;
            if (cUI_Base* yours = Get(kYourText); yours != nullptr && !yours->IsShown()) StartPanel(yours);
        }
    }
    if (LastInput() == kInputAccept && (Focused(kContinueThem) || Focused(kContinueYou) || Focused(kOptions)))
    {
        // Calls the Continue field directly; the activated flag is all that it reads from the
        // request.
        if (g_UIRoot != nullptr)
            if (const FieldCallback carryOn = g_UIRoot->registry.GetCallback(18, 848))
            {
                cUI_FieldRequest request;
                request.flags = cUI_FieldRequest::kActivated;
                carryOn(request);
            }
        // Hiding both panels is what lets the next update bring in the following line, as it
        // starts the panel only when it finds it hidden.
        for (const Slot slot : {kTheirText, kYourText})
            if (cUI_Base* panel = Get(slot))
            {
                const float away[3] = {1800.0f, 0.0f, 0.0f};
                panel->SetPositionVec(away, 0);
                panel->RunEvent(kEventShow, false);
                panel->RunEvent(kEventSlideIn, false);
                ShowPart(panel, false);
            }
    }
    // Also true when Continue has just ended the conversation, so the same press is not checked as
    // a way out of the page.
    return true;
}

void Leave()
{
    if (cUI_Base* master = Get(kMaster)) master->RunEvent(kEventLeave, true);
}

void CheckBack()
{
    // The back input does not count while a spawned dialog is pending, and a running conversation
    // blocks both ways out.
    const bool back = (Focused(kBack) && LastInput() == kInputAccept) ||
                      (LastInput() == kInputBack && !s_inbox.spawnerPending);
    if (!back || TalkRunning()) return;
    Leave();
    // Used up here, because UpdateList reads the same input later in this update.
    LastInput() = 0;
}

// --- the list ------------------------------------------------------------------------------------------------

void RefillAndSelect()
{
    const int32_t count = FillList();
    // The message dialog stays away while a talk holds the page (an accepted message refills the list).
    ShowPart(Get(kMessageDialog), count > 0 && !TalkRunning());
    if (count == 0) Leave();
    g_InboxAction = kInboxActionDeleted;
}

// For a message that kept its slot but may have new contents. Its reference is unchanged, so the
// body and title have to be told to read again.
void MessageChanged()
{
    const int32_t count = FillList();
    AskRefresh(Get(kBody), cUI_Base::kRefresh | cUI_Base::kChanged);
    AskRefresh(Get(kTitle), cUI_Base::kRefresh | cUI_Base::kChanged);
    // Differs from any real message reference, so the next UpdatePictures draws the pictures anew
    // even for the same slot.
    s_inbox.picturesOf = RecordRef(0xFFFF, 0xFFFF);
    if (count == 0)
    {
        ShowPart(Get(kMessageDialog), false);
        Leave();
    }
    g_InboxAction = kInboxActionDeleted;
}

void UpdateList()
{
    const cConversation* talk = Talk();
    if (talk == nullptr) return;
    // Acted on after the button cases, which deal with the list themselves, so the list is filled
    // at most once in an update.
    bool justEnded = false;
    if (!talk->IsIdle() && !s_inbox.conversationShown)
    {
        ShowPart(Get(kMessageDialog), false);
        ShowPart(Get(kConversationMenu), true);
        s_inbox.conversationShown = true;
    }
    else if (talk->IsIdle() && s_inbox.conversationShown)
    {
        s_inbox.conversationShown = false;
        ShowPart(Get(kConversationMenu), false);
        justEnded = true;
    }
    if (LastInput() == kInputAccept && (Focused(kDismiss) || Focused(kReject)))
    {
        RefillAndSelect();
        return;
    }
    if (LastInput() == kInputAccept && (Focused(kAccept) || Focused(kTalk)))
    {
        ShowMessage(s_inbox.messages.GetLength() > 0 ? s_inbox.messages.Get(0) : RecordRef());
        switch (g_InboxAction)
        {
        case kInboxActionDeleted:
        case kInboxActionAccepted:
            RefillAndSelect();
            return;
        case kInboxActionStayed:
            MessageChanged();
            return;
        // The list is left alone while the conversation runs. Continue removes the message at the
        // end, and the refill then comes through justEnded.
        case kInboxActionConversation:
            g_InboxAction = kInboxActionDeleted;
            return;
        default:
            ShowMessage(s_inbox.messages.GetLength() > 0 ? s_inbox.messages.Get(0) : RecordRef());
            return;
        }
    }
    if (justEnded)
        RefillAndSelect();
    else if (g_InboxAction == kInboxActionStayed)
        MessageChanged();
    else
        g_InboxAction = kInboxActionDeleted;
}

int32_t Enter(cUI_Base* element)
{
    if (element == nullptr) return 0;
    PageReset();
    s_inbox.elements.Find(element, kNames);
    for (const PictureGroup& group : kPictureGroups)
        for (const Slot slot : {group.generic, group.sub, group.shirt})
        {
            LinkTo(Get(slot), Get(group.frame));
            // Hidden until UpdatePictures finds a new record on the title and shows what that
            // sender needs.
            ShowPart(Get(slot), false);
        }
    ShowPart(Get(kTheirText), false);
    ShowPart(Get(kYourText), false);
    // The page files carry no hidden state: an idle conversation menu would cover the message dialog.
    ShowPart(Get(kConversationMenu), TalkRunning());
    // Has to follow Find, which supplies the list and row elements that are written here.
    FillList();
    g_InboxAction = kInboxActionDeleted;
    return 1;
}

// The order matters: a press in UpdateConversationTexts can end the conversation, and UpdateList,
// running after it, notices the end and refills the list in the same update. Clearing the input
// last keeps one press from acting twice.
int32_t Update(cUI_Base* element)
{
    UpdatePictures();
    UpdateDialogs(element);
    if (!UpdateConversationTexts()) CheckBack();
    UpdateList();
    LastInput() = 0;
    return 1;
}
} // namespace

int32_t MenuCB_Inbox(cUI_Base* element, int32_t mode)
{
    if (g_GameCore == nullptr || !PageFunctionMayRun(element, mode)) return 1;
    // While another thread steps the game the call returns with nothing done, rather than stall
    // the interface or read data that is changing. The lock is held for the rest of the call, so
    // the helpers use the informer without locking.
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    if (!stepLock.owns_lock()) return 1;
    switch (mode)
    {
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
