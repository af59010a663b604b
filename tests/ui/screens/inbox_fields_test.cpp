// The inbox fields over a small game with a manager at club 1: the lists' class order, the sender groups'
// counts, a message's rows, opening, accepting and dismissing, and the conversation an answer opens.
#include "ui/screens/field_registrars.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/inbox_fields.h"

#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "app/common/headless_game.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/standings.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_clock.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "platform/path_resolver.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Types without an answer hook, one for each class 0..3; the welcome (1082) opens the board's conversation 4.
constexpr int32_t kQuietTypes[] = {2, 3, 5, 6}, kWelcomeType = 1082;

class InboxFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        inbox().PurgeAll();
        inbox().SetFilters(false);
        // The captions are upper-cased through the language's character map, as the programs load it (from the
        // content root; the game itself names its files from the file system's root).
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        GetSystem().charMaps.Init();
        platform::SetPathRoot("/");
        RegisterFields_Inbox(registry);
        RegisterInboxDirectFields(registry);
        g_InboxAction = -1;
        g_HubSelectedSender = RecordRef();
    }
    void TearDown() override
    {
        g_HubSelectedSender = RecordRef();
        g_InboxSelection = -1;
    }
    cInformer& inbox() const { return Core().informer; }
    cConversation& talk() const { return Core().users.GetCurrentUser()->Conversation(); }

    // A message of the class about the reference, delivered at once (posted as a plain notice, whose generator
    // takes no argument, and given the type); its slot. Without a type given it takes the class's quiet type.
    int32_t Post(int32_t messageClass, const RecordRef& about, int32_t type = 0)
    {
        // Whichever template the notice's generator chooses gives the message object its class; the class
        // queries of the inbox read the template of the message's type.
        for (int32_t id = 1; id < cInformer::kTemplateCount; ++id)
            SetClass(id, messageClass);
        cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
        for (int32_t c = 0; c < 4; ++c)
            SetClass(kQuietTypes[c], c);
        SetClass(kWelcomeType, 3);
        EXPECT_NE(message, nullptr);
        if (message == nullptr) return -1;
        message->type = type != 0 ? type : kQuietTypes[messageClass];
        message->about = about;
        message->delayDays = 0;
        return inbox().FindMessageSlot(message);
    }
    void SetClass(int32_t templateId, int32_t messageClass)
    {
        if (cMessageTemplate* tmpl = inbox().GetTemplate(templateId))
            tmpl->flags = (tmpl->flags & ~(3u << cMessageTemplate::kClassShift)) |
                          static_cast<uint32_t>(messageClass) << cMessageTemplate::kClassShift;
    }
    int32_t PostNotice(int32_t messageClass) { return Post(messageClass, RecordRef(0, kKindGameNotice)); }

    cUI_FieldRequest& Call(int32_t field, const RecordRef& input = {}, bool activated = false,
                           cUI_ListBinding* holder = nullptr)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(18, field);
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    static RecordRef Message(int32_t slot) { return RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage); }
    // The option field's display call for row i, as a selection box makes it.
    void Choose(int32_t i)
    {
        cUI_ListBinding holder;
        request = cUI_FieldRequest();
        request.holder = &holder;
        request.optionIndex = i;
        registry.GetCallback(18, 45)(request);
    }
    std::vector<int32_t> Slots(int32_t field)
    {
        cUI_ListBinding holder;
        Call(field, {}, false, &holder);
        std::vector<int32_t> slots;
        for (int32_t i = 0; i < holder.GetCount(); ++i)
            slots.push_back(holder.GetItemRef(i).index);
        return slots;
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(InboxFieldsTest, ListsPutTheImportantFirstAndLeaveOutTheUndelivered)
{
    const int32_t plain = PostNotice(0), first = PostNotice(3), news = PostNotice(1), second = PostNotice(3);
    inbox().GetMessage(PostNotice(3))->delayDays = 2;
    EXPECT_EQ(Slots(36), (std::vector<int32_t>{first, second, news, plain}));
    EXPECT_EQ(Slots(1054), (std::vector<int32_t>{news}));
    // The selected sender group's list: none selected lists nothing.
    EXPECT_TRUE(Slots(847).empty());
    EXPECT_EQ(answer, 0);
    const int32_t board = Post(0, RecordRef(1, kKindClubBoard));
    g_HubSelectedSender = RecordRef(0, kKindClubBoard);
    EXPECT_EQ(Slots(847), (std::vector<int32_t>{board}));
    g_HubSelectedSender = RecordRef(0, kKindGameNotice);
    EXPECT_EQ(Slots(847), (std::vector<int32_t>{first, second, news, plain}));
}

TEST_F(InboxFieldsTest, CountsByGroupAndClass)
{
    // Empty groups: the group counter shows "-", the press-and-news counter nothing at all.
    EXPECT_STREQ(Call(850, RecordRef(1, kKindClubBoard)).text, "-");
    EXPECT_EQ(answer, 1);
    Call(892, RecordRef(1, 34));
    EXPECT_EQ(answer, 0);
    Call(850, RecordRef());
    EXPECT_EQ(answer, 0);

    Post(3, RecordRef(1, kKindClubBoard));
    Post(0, RecordRef(1, kKindClubBoard));
    PostNotice(1);
    Post(0, RecordRef(1, 34));
    EXPECT_STREQ(Call(850, RecordRef(1, kKindClubBoard)).text, "2");
    EXPECT_EQ(Call(892, RecordRef(1, 34)).value, 4); // the press's one and the three of class 0 or 1
    EXPECT_STREQ(Call(1150).text, "1");
    EXPECT_STREQ(Call(1151).text, "3");
    EXPECT_EQ(Call(895).resultRef, RecordRef(1, 34));
}

TEST_F(InboxFieldsTest, RowsOfOneMessage)
{
    const int32_t slot = PostNotice(3);
    cMessage& message = *inbox().GetMessage(slot);
    message.headline = "Headline";
    message.body = "Body";
    char today[64];
    cGameClock::FormatDate(today, sizeof today, 0, Core().clock.GetTime());
    EXPECT_STREQ(Call(38, Message(slot)).text, today);
    EXPECT_EQ(request.resultRef, Message(slot));
    EXPECT_STREQ(Call(39, Message(slot)).text, "!");
    EXPECT_STREQ(Call(40, Message(slot)).text, "Headline");
    EXPECT_STREQ(Call(41, Message(slot)).text, "Body");
    std::string caption = GetInterfaceText(467);
    for (char& c : caption)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Call(37, Message(slot)).text, caption);
    EXPECT_STREQ(Call(46, Message(slot)).picturePath, "TEXTURES\\HOME_1.PNG");
    // An empty slot leaves every row as it was.
    for (const int32_t field : {37, 38, 39, 40, 41, 46})
    {
        Call(field, Message(99));
        EXPECT_EQ(answer, 0) << field;
    }
}

TEST_F(InboxFieldsTest, APlayerOfAnotherClubCarriesHisClubInTheCaption)
{
    const cPlayer* own = nullptr;
    const cPlayer* other = nullptr;
    for (const cPlayer& p : Core().players)
    {
        const bool atUser = p.GetClubRef() == RecordRef(1, kKindClub);
        if (atUser && own == nullptr) own = &p;
        if (!atUser && other == nullptr && p.GetClubRef().IsOfKind(kKindClub)) other = &p;
    }
    ASSERT_TRUE(own != nullptr && other != nullptr);
    const std::string ownCaption = Call(37, Message(Post(0, own->GetRef()))).text;
    const std::string otherCaption = Call(37, Message(Post(0, other->GetRef()))).text;
    std::string otherClub = other->GetClubRef().GetClub()->GetName();
    std::string userClub = Core().clubs.Get(1)->GetName();
    for (std::string* name : {&otherClub, &userClub})
        for (char& c : *name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(otherCaption.find(" / " + otherClub + " / "), std::string::npos) << otherCaption;
    EXPECT_EQ(ownCaption.find(userClub), std::string::npos) << ownCaption;
    EXPECT_EQ(std::count(ownCaption.begin(), ownCaption.end(), '/'), 1) << ownCaption;
}

TEST_F(InboxFieldsTest, OpeningAMessageFromTheList)
{
    for (const int32_t type : kQuietTypes)
        ASSERT_EQ(AnswerConversationNumber(type, true), 0) << type;
    // A plain message stays; an important one that no conversation takes over goes.
    const int32_t plain = PostNotice(0);
    Call(849, Message(plain));
    EXPECT_EQ(g_InboxAction, -1) << "acts only when activated";
    Call(849, Message(plain), true);
    EXPECT_EQ(g_InboxAction, kInboxActionStayed);
    EXPECT_EQ(g_InboxSelection, plain);
    EXPECT_EQ(inbox().currentMessage, plain);
    const int32_t important = PostNotice(3);
    Call(849, Message(important), true);
    EXPECT_EQ(g_InboxAction, kInboxActionDeleted);
    EXPECT_EQ(inbox().GetMessage(important), nullptr);
    // Accepting one (field 42) leaves it where it is: only opening it from the list puts it away.
    const int32_t accepted = PostNotice(3);
    Call(42, Message(accepted), true);
    EXPECT_NE(inbox().GetMessage(accepted), nullptr);
    EXPECT_EQ(inbox().currentMessage, accepted);

    // The board's welcome opens its conversation; a body longer than the question's room is cut to it.
    const int32_t welcome = Post(3, RecordRef(1, kKindClubBoard), kWelcomeType);
    inbox().GetMessage(welcome)->body = std::string(600, 'w');
    Call(849, Message(welcome), true);
    ASSERT_TRUE(talk().IsLoaded());
    EXPECT_EQ(g_InboxAction, kInboxActionConversation);
    EXPECT_NE(inbox().GetMessage(welcome), nullptr);
    EXPECT_EQ(std::strlen(talk().Choices().speech), cConversationChoices::kTextSize - 1);
}

TEST_F(InboxFieldsTest, TheConversationPanelsFollowTheTalk)
{
    // No talk running: the question keeps "-", the options offer nothing, continue names itself.
    EXPECT_STREQ(Call(44).text, "-");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(Call(848).text, GetInterfaceText(406));

    const int32_t welcome = Post(3, RecordRef(1, kKindClubBoard), kWelcomeType);
    Call(42, Message(welcome), true);
    ASSERT_FALSE(talk().IsIdle());
    EXPECT_STREQ(Call(44).text, talk().Choices().speech);
    // Continue until the talk offers replies; then choose the second.
    for (int32_t i = 0; i < 8 && talk().Choices().count < 2 && !talk().IsIdle(); ++i)
    {
        Choose(0);
        Call(848, {}, true);
    }
    ASSERT_GE(talk().Choices().count, 2);
    const int32_t count = talk().Choices().count;
    Call(45); // the query form
    EXPECT_EQ(answer, talk().GetCurrentNode() == 1 ? 1 : count);
    Choose(1);
    EXPECT_EQ(talk().Choices().chosen, request.value);
    EXPECT_STREQ(request.text, talk().Choices().options[request.value]);

    // Played to its end, continue deletes the message being handled.
    for (int32_t i = 0; i < 20 && !talk().IsIdle(); ++i)
    {
        Choose(0);
        Call(848, {}, true);
    }
    ASSERT_TRUE(talk().IsIdle());
    Call(848, {}, true);
    EXPECT_EQ(inbox().GetMessage(welcome), nullptr);
}

// The opening reply's offset is the screen's own draw: however often the page reads the replies, the game (its
// random sequence included) saves as it was.
TEST_F(InboxFieldsTest, ShowingTheRepliesLeavesTheSaveAsItWas)
{
    const int32_t welcome = Post(3, RecordRef(1, kKindClubBoard), kWelcomeType);
    Call(42, Message(welcome), true);
    ASSERT_EQ(talk().GetCurrentNode(), 1) << "the talk stands at its opening";
    const std::filesystem::path folder = FreshTestFolder();
    const auto saved = [&](const char* name) {
        const std::filesystem::path file = folder / name;
        EXPECT_EQ(game.Runner().SaveGame(file.string()), 0) << name;
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> before = saved("before.sav");
    ASSERT_FALSE(before.empty());
    for (int32_t frame = 0; frame < 10; ++frame)
    {
        Call(45);
        EXPECT_EQ(answer, 1) << "one reply at the opening";
        Choose(0);
    }
    EXPECT_EQ(saved("after.sav"), before);
}

TEST_F(InboxFieldsTest, DismissingAndTheMatchButton)
{
    const int32_t slot = PostNotice(0);
    Call(43, Message(slot));
    EXPECT_NE(inbox().GetMessage(slot), nullptr);
    Call(43, Message(slot), true);
    EXPECT_EQ(inbox().GetMessage(slot), nullptr);
    Call(43, Message(slot), true);
    EXPECT_EQ(answer, 0);
    // Without a fixture message the match button has nothing to play.
    Call(625, {}, true);
    EXPECT_EQ(answer, 0);
}
} // namespace

namespace
{
// What the screens did with one message on one day, as the headless runner's answer plans say it.
struct DayAnswer
{
    int32_t day;
    HeadlessAnswer plan;
};

// The board's and the manager's standing questions, all in one row.
std::vector<float> Standing(const cGameCore& core)
{
    std::vector<float> scores;
    const RecordRef board(1, kKindClubBoard);
    const RecordRef manager = core.users.GetCurrentUserRef();
    for (const RecordRef& who : {board, manager})
        for (int32_t q = 0; q < 40; ++q)
            scores.push_back(core.standings.GetQuestionScore(who, q));
    return scores;
}

constexpr int32_t kDays = 14;

// Fourteen days from the hub: each day every new message is answered on screen, plain ones dismissed (field 43)
// and the first board message with a talk accepted (field 42), its talk held through the reply and continue
// fields choosing the second reply wherever there are two. The same answers given through the headless
// runner's answer plans on a game of the same seed leave the same standing.
TEST(InboxDays, AnsweringOnScreenMovesTheStandingAsTheRunnersAnswersDo)
{
    std::vector<DayAnswer> answers;
    std::vector<float> onScreen;
    {
        TestGame game(7);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        cUI_CallbackRegistry registry;
        RegisterFields_Inbox(registry);
        RegisterInboxDirectFields(registry);
        const auto call = [&](int32_t field, const RecordRef& input, int32_t option = 0) {
            cUI_ListBinding holder;
            cUI_FieldRequest request;
            request.inputRef = input;
            request.flags = cUI_FieldRequest::kActivated;
            request.optionIndex = option;
            if (field == 45) request.holder = &holder;
            return registry.GetCallback(18, field)(request);
        };
        cInformer& inbox = game.Core().informer;
        bool boardTalked = false;
        for (int32_t day = 0; day < kDays; ++day)
        {
            ASSERT_EQ(game.AdvanceDays(1), 1);
            for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
            {
                const cMessage* message = inbox.GetMessage(slot);
                if (message == nullptr || !message->IsDelivered() || message->answered) continue;
                const int32_t type = message->type;
                const bool talk = !boardTalked && message->about.kind == kKindClubBoard &&
                                  AnswerConversationNumber(type, true) != 0;
                HeadlessAnswer plan;
                plan.type = type;
                plan.accept = talk;
                if (!talk)
                {
                    call(43, RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
                    answers.push_back({day, plan});
                    continue;
                }
                boardTalked = true;
                call(42, RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
                cConversation& conversation = game.Core().users.GetCurrentUser()->Conversation();
                for (int32_t step = 0; step < 200 && !conversation.IsIdle(); ++step)
                {
                    const cConversationChoices& choices = conversation.Choices();
                    if (choices.pendingFunction == 0 && conversation.GetCurrentNode() != 0)
                    {
                        int32_t offered = 0;
                        for (const auto& option : choices.options)
                            offered += option[0] != 0 ? 1 : 0;
                        call(45, {}, offered >= 2 ? 1 : 0);
                    }
                    call(848, {});
                }
                plan.replies.assign(20, 2);
                answers.push_back({day, plan});
            }
        }
        ASSERT_TRUE(boardTalked) << "no board message with a talk in " << kDays << " days";
        onScreen = Standing(game.Core());
    }

    TestGame game(7);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    size_t next = 0;
    for (int32_t day = 0; day < kDays; ++day)
    {
        ASSERT_EQ(game.AdvanceDays(1), 1);
        std::vector<HeadlessAnswer> plans;
        for (; next < answers.size() && answers[next].day == day; ++next)
            plans.push_back(answers[next].plan);
        std::FILE* sink = std::fopen("/dev/null", "w");
        game.Runner().AnswerDelivered(plans, sink);
        std::fclose(sink);
        EXPECT_TRUE(plans.empty()) << "day " << day << ": the runner found fewer messages";
    }
    EXPECT_EQ(Standing(game.Core()), onScreen);
}
} // namespace
