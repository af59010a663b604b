/*
 * Answers the inbox's list, text, picture, count and button fields, and carries out the player's
 * answers to messages. Row callbacks take the message slot from the request's inputRef, fill in
 * text, value or picture, and return 0 when the slot holds no message. Accept, Dismiss, Open and
 * Continue act when the request is activated: the first three run the informer's hooks, and a
 * conversation loaded by an accept hook gets the message body as its question. Open leaves its
 * outcome in g_InboxAction for the page, and Select records the slot being handled so that
 * Continue can remove that message later. The two register functions bind the callbacks to
 * category 18.
 */
#include "ui/screens/inbox_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"
#include "ui/screens/hub_page.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

int32_t g_InboxAction = kInboxActionDeleted;

namespace
{
constexpr int32_t kInbox = 18;
// These are RecordRef kinds: GroupButton builds {1, 3}, {1, 15} and {1, 34} from them, and the
// counts pass them to ListMessagesFrom.
constexpr int32_t kPlayerGroup = 3, kClubGroup = 15, kPressGroup = 34;
constexpr int32_t kImportantPrefixText = 467, kPrefixText = 374, kFriendlyText = 271, kMatchText = 326,
                  kVersusText = 324, kPressText = 208, kBoardText = 209, kCoachText = 246, kContinueText = 406;
constexpr const char* kHomePicture = "TEXTURES\\HOME_1.PNG";

// The option offset field 45's query chose for its display calls (0 unless the talk stands at node 1).
int32_t s_optionOffset = 0;

// Null while no game core exists, so list and count fields can be asked without a game.
cInformer* Inbox()
{
    return g_GameCore != nullptr ? &g_GameCore->informer : nullptr;
}

// The message the row fields are asked about: the slot is the input record's index, whatever its kind.
cMessage* MessageOf(const cUI_FieldRequest& request)
{
    // A message found here also proves that g_GameCore exists, which is why the row callbacks use
    // it without a further test afterwards.
    const cInformer* inbox = Inbox();
    return inbox != nullptr ? inbox->GetMessage(request.inputRef.index) : nullptr;
}

// A running conversation (a node current or a line waiting), or null.
cConversation* RunningConversation()
{
    cConversation* talk = CurrentUserConversation();
    return talk != nullptr && !talk->IsIdle() ? talk : nullptr;
}

// The value keeps the number in both cases and only the text differs: a count of 0 with zeroText
// "-" shows "-" with value 0, while a null zeroText prints "0".
void SetNumber(cUI_FieldRequest& request, int32_t count, const char* zeroText)
{
    request.value = count;
    if (count == 0 && zeroText != nullptr)
        request.SetText(zeroText);
    else
        std::snprintf(request.text, sizeof request.text, "%d", count);
}

// The body of a message that stayed with its type becomes the question of the conversation its hook loaded;
// the body may be longer than the question's room.
void BodyToQuestion(const cMessage& message, cConversation& talk)
{
    // The bound is the size of the speech array, so a longer body is cut there and still ends with
    // a terminator.
    std::snprintf(talk.Choices().speech, sizeof talk.Choices().speech, "%s", message.body.c_str());
}

// Marks the slot as the one the user handles: the list's selection and the informer's current message.
void Select(cInformer& inbox, int32_t slot)
{
    // Both are set before a hook runs. Continue later uses currentMessage to find the message it
    // removes once the conversation is over.
    g_InboxSelection = slot;
    inbox.currentMessage = slot;
}

// --- lists -------------------------------------------------------------------------------------------------

RecordRefList* RefStore(cUI_FieldRequest& request)
{
    // A missing holder and a store that cannot be made both come back as null, so callers have one
    // case to test before they fill the list.
    if (request.holder == nullptr || !request.holder->MakeStore(1)) return nullptr;
    return request.holder->GetRefList();
}

int32_t InboxList(cUI_FieldRequest& request)
{
    RecordRefList* list = RefStore(request);
    const cInformer* inbox = Inbox();
    if (list == nullptr || inbox == nullptr) return 0;
    // Room for a full inbox is made before the informer fills the list; the sort then brings class
    // 3 to the top.
    list->Allocate(cInformer::kInboxCapacity);
    inbox->ListIdleMessages(*list);
    list->Sort(CompareMessagesByClass);
    return 1;
}

// Gathers and sorts the group in a temporary list, then copies it into the holder's store. The
// selected sender is checked before RefStore, so no store is made while no group is selected. A
// group without messages still returns 1, with an empty list.
int32_t SenderGroupList(cUI_FieldRequest& request)
{
    const cInformer* inbox = Inbox();
    if (request.holder == nullptr || g_HubSelectedSender.kind == 0 || inbox == nullptr) return 0;
    RecordRefList* list = RefStore(request);
    if (list == nullptr) return 0;
    RecordRefList group(cInformer::kInboxCapacity);
    inbox->ListMessagesFrom(g_HubSelectedSender.kind, &group);
    group.Sort(CompareMessagesByClass);
    // One place more than there are messages: 4 messages ask for 5 places, and an empty group
    // still asks for 1.
    list->Allocate(group.GetLength() + 1);
    for (int32_t i = 0; i < group.GetLength(); ++i)
        list->Append(group.Get(i));
    return 1;
}

// No sort follows here, so the rows keep the order in which the informer lists them.
int32_t Class1List(cUI_FieldRequest& request)
{
    RecordRefList* list = RefStore(request);
    const cInformer* inbox = Inbox();
    if (list == nullptr || inbox == nullptr) return 0;
    list->Allocate(cInformer::kInboxCapacity);
    inbox->ListClass1Messages(list);
    return 1;
}

// --- one message's rows ------------------------------------------------------------------------------------

std::string PersonName(const RecordRef& ref)
{
    // A reference that leads to no person record falls back to the name the reference itself
    // gives.
    if (const cPerson* person = ref.LookupPerson()) return person->FormatFullName();
    char name[128];
    ref.GetName(name, sizeof name);
    return name;
}

// Joins the prefix, the sender's club, name and role, and upper-cases the whole at the end. The
// club is named only when it is not the user's: a player elsewhere gives "prefix / club / name -
// kind", one of the user's own gives "prefix / name - kind".
int32_t Caption(cUI_FieldRequest& request)
{
    const cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    request.resultRef = request.inputRef;
    const char* prefix = GetInterfaceText(MessageClassOf(*message) == 3 ? kImportantPrefixText : kPrefixText);
    const RecordRef about = message->about;
    const RecordRef userClub = g_GameCore->users.GetCurrentClubRef();
    // May be null, so the name falls back to an empty string and the cases below test the pointer
    // before they compare clubs.
    const cClub* club = about.ClubOf();
    const char* clubName = club != nullptr ? club->GetName() : "";
    char name[128];
    char* text = request.text;
    const size_t size = sizeof request.text;
    switch (about.kind)
    {
    case kKindGameNotice:
        std::snprintf(text, size, "%s", prefix);
        break;
    case kKindClub:
        std::snprintf(text, size, "%s - %s", prefix, clubName);
        break;
    case kKindPlayer:
        about.GetName(name, sizeof name);
        // A player without a club takes the short form too, as there would be no club name to put
        // between the slashes.
        if (club == nullptr || club->GetRef() == userClub)
            std::snprintf(text, size, "%s / %s - %s", prefix, name, about.GetKindName());
        else
            std::snprintf(text, size, "%s / %s / %s - %s", prefix, clubName, name, about.GetKindName());
        break;
    case kKindFixture:
    {
        // A reference that finds no fixture still gets a caption: the ordinary match text is used,
        // and a null opponent club prints as an empty name.
        const cFixture* fixture = about.GetFixture();
        const RecordRef opponent = fixture != nullptr ? fixture->GetOpponentRef(userClub) : RecordRef();
        const cClub* other = opponent.GetClub();
        std::snprintf(text, size, "%s %s %s",
                      GetInterfaceText(fixture != nullptr && fixture->IsFriendly() ? kFriendlyText : kMatchText),
                      GetInterfaceText(kVersusText), other != nullptr ? other->GetName() : "");
        break;
    }
    case kPressGroup:
        std::snprintf(text, size, "%s / %s", prefix, GetInterfaceText(kPressText));
        break;
    case kKindClubBoard:
        // The chairman's name fills the buffer only when there is a club; otherwise it has to be
        // emptied by hand before it is printed.
        if (club != nullptr) club->GetChairmanName(name, sizeof name);
        else name[0] = 0;
        if (club == nullptr || club->GetRef() == userClub)
            std::snprintf(text, size, "%s / %s - %s", prefix, name, GetInterfaceText(kBoardText));
        else
            std::snprintf(text, size, "%s / %s / %s - %s", prefix, clubName, name, GetInterfaceText(kBoardText));
        break;
    case kKindCoach:
        // The temporary string lives until the whole call has ended, so its c_str() stays valid
        // while snprintf reads it.
        std::snprintf(text, size, "%s / %s - %s", prefix, PersonName(about).c_str(), GetInterfaceText(kCoachText));
        break;
    default:
        std::snprintf(text, size, "%s / %s - %s", prefix, PersonName(about).c_str(), about.GetKindName());
        break;
    }
    MakeTextUpper(request.text, true);
    return 1;
}

// The date is the game clock's present one, the same for each row. The message is looked up only
// to return 0 for an empty slot.
int32_t Today(cUI_FieldRequest& request)
{
    if (MessageOf(request) == nullptr) return 0;
    request.resultRef = request.inputRef;
    cGameClock::FormatDate(request.text, sizeof request.text, 0, g_GameCore->clock.GetTime());
    return 1;
}

// Class 3 gives value 1 and "!"; classes 0 to 2 give value 0 and a single space.
int32_t ImportantMark(cUI_FieldRequest& request)
{
    const cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    request.resultRef = request.inputRef;
    const bool important = MessageClassOf(*message) == 3;
    request.value = important ? 1 : 0;
    request.SetText(important ? "!" : " ");
    return 1;
}

int32_t Headline(cUI_FieldRequest& request)
{
    const cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    request.resultRef = request.inputRef;
    request.SetText(message->headline.c_str());
    return 1;
}

int32_t Body(cUI_FieldRequest& request)
{
    const cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    request.resultRef = request.inputRef;
    request.SetText(message->body.c_str());
    return 1;
}

// Chooses by the kind of sender: the club's kit for a player, a face for other persons, the board
// and the press, the badge for a club, and the home picture for the rest.
int32_t Picture(cUI_FieldRequest& request)
{
    const cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    const RecordRef about = message->about;
    // The board, the press and game notices count as senders even with index 0. For other kinds a
    // zero index means there is no sender, and the home picture is returned before resultRef or
    // the widget's scale is touched.
    if ((about.index == 0 || about.kind == 0) && about.kind != kKindClubBoard && about.kind != kPressGroup &&
        about.kind != kKindGameNotice)
    {
        request.SetPicture(kHomePicture);
        return 1;
    }
    request.resultRef = about;
    float scale = 1.0f;
    if (about.kind == kKindPlayer)
    {
        const cClub* club = about.ClubOf();
        char path[cUI_FieldRequest::kPictureSize];
        // A player without a club gets the fixed "shinoclb" kit; otherwise the club's kit texture
        // is looked up by GetDataText and the path is built around its name.
        std::snprintf(path, sizeof path, "TEXTURES\\KITS\\%s.PNG",
                      club != nullptr ? GetDataText(club->GetKitTexture()) : "shinoclb");
        request.SetPicture(path);
    }
    else if (about.IsPerson() || about.kind == kKindClubBoard || about.kind == kPressGroup)
    {
        std::string face;
        GetFaceTextureName(face, about);
        request.SetPicture(face.c_str());
        scale = 0.75f;
    }
    else if (const cClub* club = about.kind == kKindClub ? about.GetClub() : nullptr)
    {
        club->GetBadgePath(request.picturePath, sizeof request.picturePath);
    }
    else
    {
        request.SetPicture(kHomePicture);
    }
    // The scale is written for full-size pictures as well, so a widget that last showed a face at
    // 0.75 goes back to 1.
    if (request.widget != nullptr)
    {
        const float to[3] = {scale, scale, 1.0f};
        request.widget->SetScale(to);
    }
    return 1;
}

// --- answers -----------------------------------------------------------------------------------------------

// Runs the message's accept hook as the handled message; the mark only tells the headless runner it was answered.
void RunAccept(cInformer& inbox, cMessage& message, int32_t slot)
{
    Select(inbox, slot);
    // Has to be written before the hook, because the hook may delete the message and the reference
    // must not be used after that.
    message.answered = true;
    inbox.RunAcceptHook(&message);
}

// Without activation this is a display query and changes nothing. A fixture message runs no hook:
// the day's other fixtures are played and the match is handed back in resultRef. Other messages
// run their accept hook, and a conversation it loads takes over the body.
int32_t Accept(cUI_FieldRequest& request)
{
    if (!request.IsActivated()) return 1;
    cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    if (message->about.kind == kKindFixture)
    {
        PlayTodaysOtherFixtures(*g_GameCore);
        if (const cFixture* fixture = message->about.GetFixture()) request.resultRef = fixture->GetRef();
        return 1;
    }
    cInformer& inbox = g_GameCore->informer;
    const int32_t slot = request.inputRef.index;
    // Copied beforehand, since after the hook the slot may be empty or hold a message of another
    // type. The body becomes the question only if the slot still has this type and a conversation
    // is loaded.
    const int32_t type = message->type;
    RunAccept(inbox, *message, slot);
    const cMessage* after = inbox.GetMessage(slot);
    cConversation* talk = CurrentUserConversation();
    if (after != nullptr && after->type == type && talk != nullptr && talk->IsLoaded()) BodyToQuestion(*after, *talk);
    return 1;
}

// Unlike Accept, which leaves the message's fate to its hook, this removes whatever is in the slot
// once the hook has returned.
int32_t Dismiss(cUI_FieldRequest& request)
{
    if (!request.IsActivated()) return 1;
    cMessage* message = MessageOf(request);
    if (message == nullptr) return 0;
    cInformer& inbox = g_GameCore->informer;
    const int32_t slot = request.inputRef.index;
    Select(inbox, slot);
    message->answered = true;
    inbox.RunDismissHook(message);
    // The hook may have put the message away already: delete whatever the slot still holds.
    if (cMessage* after = inbox.GetMessage(slot)) inbox.RemoveMessage(after);
    return 1;
}

// Runs the accept hook as Accept does, but also reports the outcome. g_InboxAction starts at 1 and
// stays there if the slot is empty afterwards. A message still in the slot makes it 2; if its type
// is unchanged, a loaded conversation makes it 3, and without one a class 3 message is removed and
// makes it 0.
int32_t Open(cUI_FieldRequest& request)
{
    if (!request.IsActivated()) return 1;
    cMessage* message = MessageOf(request);
    if (message == nullptr) return 1;
    cInformer& inbox = g_GameCore->informer;
    const int32_t slot = request.inputRef.index;
    const int32_t type = message->type;
    RecordRef second = message->subject;
    // Set ahead of the hook, so the early return for an emptied slot leaves this outcome behind.
    g_InboxAction = kInboxActionAccepted;
    RunAccept(inbox, *message, slot);
    cMessage* after = inbox.GetMessage(slot);
    // A hook may set the offer on the message it keeps; one it deleted is read as it was before.
    if (after == message) second = after->subject;
    // An offer message opens its offer on the page the flow goes to next.
    if (second.IsSet() && request.widget != nullptr && request.widget->scene != nullptr)
        if (cFR_Menu* node = request.widget->scene->flowNode) node->dataHandle = second;
    if (after == nullptr) return 1;
    g_InboxAction = kInboxActionStayed;
    // Another type means the hook has changed what the slot holds: the message stays, and its body
    // is not taken as a question.
    if (after->type != type) return 1;
    cConversation* talk = CurrentUserConversation();
    if (talk != nullptr && talk->IsLoaded())
    {
        g_InboxAction = kInboxActionConversation;
        BodyToQuestion(*after, *talk);
    }
    else if (MessageClassOf(*after) == 3)
    {
        // Classes 0 to 2 do not come here; without a conversation they keep their slot and the
        // outcome 2.
        g_InboxAction = kInboxActionDeleted;
        inbox.RemoveMessage(after);
    }
    return 1;
}

// One button with three uses: unactivated it supplies its caption, with an idle conversation it
// closes the matter by removing the handled message, and with a running one it moves the
// conversation on.
int32_t Continue(cUI_FieldRequest& request)
{
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kContinueText));
        return 1;
    }
    cConversation* talk = CurrentUserConversation();
    if (talk == nullptr) return 1;
    cConversationChoices& choices = talk->Choices();
    // Comes before the idle test so that the test sees the choices already cleared when node 0 is
    // current and no answers are on offer.
    if (talk->GetCurrentNode() == 0 && choices.count == 0) choices.Clear();
    if (talk->IsIdle())
    {
        cInformer& inbox = g_GameCore->informer;
        // This is the slot Select stored when the message was answered. The lookup may give null,
        // as a hook can have removed the message already.
        if (cMessage* handled = inbox.GetMessage(inbox.currentMessage)) inbox.RemoveMessage(handled);
        if (g_FlowSystem != nullptr)
        {
            g_FlowSystem->SetFlag("HubSystem", 1);
            g_FlowSystem->SetFlag("NoJobHub", 1);
        }
        return 1;
    }
    // A waiting function goes first; an answer is selected only when none is pending. The choices
    // carry the index that Options stored in chosen.
    if (choices.pendingFunction != 0)
        talk->Resume(choices);
    else
        talk->SelectAnswer(choices);
    return 1;
}

// Without a conversation the text becomes a single space, whereas an idle conversation leaves the
// request's text as it was.
int32_t Question(cUI_FieldRequest& request)
{
    const cConversation* talk = CurrentUserConversation();
    if (talk == nullptr)
    {
        request.SetText(" ");
        return 1;
    }
    if (talk->IsIdle()) return 1;
    request.SetText(talk->Choices().speech);
    return 1;
}

// Serves two kinds of call. The query, which has no holder, settles the offset and returns how
// many options to display; the display calls then give the text of one option. At node 1 a single
// option is drawn: with 4 choices and a draw of 2 the query returns 1, and optionIndex 0 shows
// options[2].
int32_t Options(cUI_FieldRequest& request)
{
    cConversation* talk = RunningConversation();
    if (talk == nullptr) return 1;
    cConversationChoices& choices = talk->Choices();
    if (request.holder == nullptr) // the query form
    {
        if (talk->GetCurrentNode() == 1)
        {
            // The screen's own numbers: the game's sequence is saved with it, and what is drawn on screen (once
            // a refresh, however often the page reads it) must not change the game. No options draw offset 0.
            s_optionOffset = static_cast<int32_t>(UIRandom(static_cast<uint32_t>(choices.count)));
            return 1;
        }
        // Drops the offset drawn at an earlier node 1, which would otherwise shift this node's
        // options.
        s_optionOffset = 0;
        return choices.count;
    }
    const int32_t n = request.optionIndex + s_optionOffset;
    request.value = n;
    const char* option = n >= 0 && n < cConversationChoices::kOptionCount ? choices.options[n] : "";
    request.SetText(option[0] != 0 ? option : " ");
    // Each display call overwrites this, so the option displayed last is the one Continue answers
    // with.
    choices.chosen = n;
    return 1;
}

// --- the hub's counts and buttons --------------------------------------------------------------------------

int32_t GroupCount(cUI_FieldRequest& request, int32_t group)
{
    // A request without a set reference returns 0, even for the fixed groups that do not read its
    // kind. The null list asks the informer just for the count.
    if (request.inputRef.index == 0 || request.inputRef.kind == 0 || Inbox() == nullptr) return 0;
    SetNumber(request, Inbox()->ListMessagesFrom(group, nullptr), "-");
    return 1;
}

// The group comes from the reference the widget holds, so one field can serve several senders; the
// next two fix theirs to 3 and 15.
int32_t CountOfInputGroup(cUI_FieldRequest& request)
{
    return GroupCount(request, request.inputRef.kind);
}
int32_t CountOfPlayers(cUI_FieldRequest& request)
{
    return GroupCount(request, kPlayerGroup);
}
int32_t CountOfClubs(cUI_FieldRequest& request)
{
    return GroupCount(request, kClubGroup);
}

// Press messages and ordinary ones make one number: 2 and 3 show 5. A sum of 0 returns 0 with the
// text untouched, so no zero text is needed.
int32_t CountOfPressAndNews(cUI_FieldRequest& request)
{
    const cInformer* inbox = Inbox();
    if (request.inputRef.index == 0 || request.inputRef.kind == 0 || inbox == nullptr) return 0;
    const int32_t count = inbox->ListMessagesFrom(kPressGroup, nullptr) + inbox->CountOrdinaryMessages();
    if (count == 0) return 0;
    SetNumber(request, count, nullptr);
    return 1;
}

// Index 1 makes the reference pass the tests for a non-zero index, such as the one in GroupCount.
// The group is a template argument so that each one becomes a plain function the registry can
// hold.
template <int32_t Group> int32_t GroupButton(cUI_FieldRequest& request)
{
    request.resultRef = RecordRef(1, Group);
    request.value = 0;
    request.SetText("0");
    return 1;
}

// The counting method is a template argument, so each informer count gets its own callback without
// a wrapper written by hand.
template <int32_t (cInformer::*Count)() const> int32_t InboxCount(cUI_FieldRequest& request)
{
    if (Inbox() == nullptr) return 0;
    SetNumber(request, (Inbox()->*Count)(), "0");
    return 1;
}

// Returns 0 when the inbox has no fixture message. An undelivered message, or a match without the
// user's club, returns 1 with neither picture nor text set. Otherwise the button is drawn, and
// activating it first plays the day's other fixtures and then hands out the match.
int32_t PlayUserMatch(cUI_FieldRequest& request)
{
    cInformer* inbox = Inbox();
    if (inbox == nullptr) return 0;
    const int32_t slot = inbox->FindMessageByKind(kKindFixture);
    if (slot < 1) return 0;
    const cMessage* message = inbox->GetMessage(slot);
    const cFixture* fixture = message != nullptr ? message->about.GetFixture() : nullptr;
    const RecordRef club = g_GameCore->users.GetCurrentClubRef();
    if (message == nullptr || !message->IsDelivered() || fixture == nullptr ||
        (fixture->GetHomeClubRef() != club && fixture->GetAwayClubRef() != club))
        return 1;
    if (request.IsActivated())
    {
        PlayTodaysOtherFixtures(*g_GameCore);
        request.resultRef = fixture->GetRef();
    }
    request.SetPicture("HBTN");
    request.SetText(GetInterfaceText(kMatchText));
    // Raises only the letters a to z; other bytes, accented letters included, stay as they are.
    for (char* c = request.text; *c != 0; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    return 1;
}
} // namespace

// Tries 3 first, so a message that answers several classes counts as the highest: one answering 1
// and 3 is class 3, and one answering none is class 0.
int32_t MessageClassOf(const cMessage& message)
{
    for (int32_t c = 3; c >= 1; --c)
        if (message.AnswersClass(c)) return c;
    return 0;
}

// A negative result puts a first: class 3 against class 1 gives 1 - 3 = -2. A slot without a
// message counts as class 0, and equal classes give 0, which leaves their order to the sort. The
// inbox is fetched here because this form of comparison receives only the two elements.
int CompareMessagesByClass(const void* a, const void* b)
{
    const RecordRef& first = *static_cast<const RecordRef*>(a);
    const RecordRef& second = *static_cast<const RecordRef*>(b);
    const bool firstEmpty = first.index == 0 || first.kind == 0;
    const bool secondEmpty = second.index == 0 || second.kind == 0;
    if (firstEmpty) return secondEmpty ? 0 : -1;
    if (secondEmpty) return 1;
    const cInformer* inbox = Inbox();
    const cMessage* x = inbox != nullptr ? inbox->GetMessage(first.index) : nullptr;
    const cMessage* y = inbox != nullptr ? inbox->GetMessage(second.index) : nullptr;
    return (y != nullptr ? MessageClassOf(*y) : 0) - (x != nullptr ? MessageClassOf(*x) : 0);
}

// The pointer belongs to whoever is the current user, so callers ask again at each use instead of
// keeping it.
cConversation* CurrentUserConversation()
{
    cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    return user != nullptr ? &user->Conversation() : nullptr;
}

void PlayTodaysOtherFixtures(cGameCore& core)
{
    // Steps only for the job it posted: a step with nothing to serve would run a fast-forward's next day.
    if (core.GetState() != cGameCore::kStateIdle || core.GetRequest() != cGameCore::kRequestNone) return;
    if (!core.RequestJob(cGameCore::kRequestPlayFixtures)) return;
    // Trying the lock keeps the interface from waiting while another thread steps the game. The
    // mutex is recursive, so a thread that already holds it, as MenuCB_Inbox does, still gets
    // through.
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    if (stepLock.owns_lock()) core.Step(0, 0);
}

void RegisterFields_Inbox(cUI_CallbackRegistry& registry)
{
    registry.Register(kInbox, 36, InboxList);
    registry.Register(kInbox, 847, SenderGroupList);
    // The inbox page also fetches this callback by its number, 848, so the two must change
    // together.
    registry.Register(kInbox, 848, Continue);
    registry.Register(kInbox, 849, Open);
    registry.Register(kInbox, 850, CountOfInputGroup);
    registry.Register(kInbox, 890, CountOfPlayers);
    registry.Register(kInbox, 891, CountOfClubs);
    registry.Register(kInbox, 892, CountOfPressAndNews);
    registry.Register(kInbox, 893, GroupButton<kPlayerGroup>);
    registry.Register(kInbox, 894, GroupButton<kClubGroup>);
    registry.Register(kInbox, 895, GroupButton<kPressGroup>);
    registry.Register(kInbox, 1054, Class1List);
    registry.Register(kInbox, 1150, InboxCount<&cInformer::CountClass3Messages>);
    registry.Register(kInbox, 1151, InboxCount<&cInformer::CountOrdinaryMessages>);
    registry.Register(kInbox, 1155, InboxCount<&cInformer::CountOutsideMessages>);
}

// A field registered earlier keeps its callback, so these entries act as fallbacks and the order
// of registration decides which one is used.
void RegisterInboxDirectFields(cUI_CallbackRegistry& registry)
{
    constexpr std::pair<int32_t, FieldCallback> kFields[] = {
        {37, Caption}, {38, Today},   {39, ImportantMark}, {40, Headline}, {41, Body},          {42, Accept},
        {43, Dismiss}, {44, Question}, {45, Options},      {46, Picture},  {625, PlayUserMatch},
    };
    for (const auto& [field, callback] : kFields)
        if (registry.GetCallback(kInbox, field) == nullptr) registry.Register(kInbox, field, callback);
}
