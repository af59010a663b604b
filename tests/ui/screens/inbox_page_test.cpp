// The inbox page over the compiled sample page, shown by a flow menu node in a small game with a human manager,
// frame by frame as the window runs it (the page function, then the data pass): the board's welcome accepted,
// its talk's lines and replies on the conversation panels, a reply chosen in the options box, and the sender's
// face beside his message; the hub's counters and the inbox's shirt numbers drawn over what they sit on.
#include "ui/screens/inbox_page.h"

#include "../runtime/ui_page_fixture.h"
#include "engine/core/system.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"
#include "support/test_game.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/menu_callbacks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kWelcomeType = 1082;

class InboxPageTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        cInformer& inbox = Core().informer;
        inbox.PurgeAll();
        inbox.SetFilters(false);
        // The field descriptions and texts come from the content root; the game names its own files (the
        // conversation scripts) from the file system's root.
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        GetSystem().charMaps.Init();
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        platform::SetPathRoot("/");
        static const bool registered = (RegisterMenuCallbacks(), true);
        ASSERT_TRUE(registered);
        g_HubSelectedSender = RecordRef(1, kKindClubBoard);
    }
    void TearDown() override
    {
        g_FocusedElement = nullptr;
        g_LastReleasedInput = 0;
        g_HubSelectedSender = RecordRef();
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        platform::SetPathRoot("");
    }
    cConversation& Talk() const { return Core().users.GetCurrentUser()->Conversation(); }

    // The board's welcome, delivered: it opens the board's talk when accepted.
    int32_t PostWelcome()
    {
        cInformer& inbox = Core().informer;
        cMessage* message =
            inbox.PostMessage(kWelcomeType, RecordRef(1, kKindClubBoard), Core().users.GetCurrentClubRef());
        EXPECT_NE(message, nullptr);
        if (message == nullptr) return -1;
        message->delayDays = 0;
        return inbox.FindMessageSlot(message);
    }
    void Open(const RecordRef& nodeRecord = {})
    {
        bytes = ui_test::ReadSamplePage("INBOX.MNB");
        ASSERT_FALSE(bytes.empty());
        page = ui_test::ShowByFlowNode(ui, bytes, "INBOX.MNB", nodeRecord);
        ASSERT_NE(page, nullptr);
        Frames(2);
    }
    // Frames as the window runs them: the clock's fresh refresh budget, the page function, then the data pass
    // of every shown element.
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            ui.registry.ResetBudget();
            page->Update();
        }
    }
    cUI_Base* Named(const char* name) const
    {
        cUI_Base* element = page->FindObjectByName(name);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    std::string Text(const char* name) const
    {
        const cUI_Base* element = Named(name);
        const char* text = element != nullptr ? element->GetText() : nullptr;
        return text != nullptr ? text : "";
    }
    // The options box shows its reply in capitals.
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    std::string Reply() const { return Text("PCSB_Options"); }
    bool Shown(const char* name) const { return Named(name)->IsShown() != 0; }
    // The element takes the focus through the page's focus list, then Enter goes down (a frame) and up.
    void Accept(const char* name)
    {
        cUI_Base* element = Named(name);
        ASSERT_NE(element, nullptr);
        page->focusList.SetFocus(element);
        ASSERT_EQ(g_FocusedElement, element) << name << " takes no focus";
        DispatchInput(kInputAccept, 1, 0, 0, 1.0f);
        Frames(1);
        DispatchInput(kInputAccept, 0, 0, 0, 1.0f);
        Frames(1);
    }
    // Their line comes in at once; your replies 60 frames (1.2 seconds) after it, with their own Continue
    // beside the one under their line.
    void WaitForReplies()
    {
        EXPECT_FALSE(Shown("CONVERSATION (YOUR TEXT)"));
        EXPECT_TRUE(Shown("PCB_CONV_CONTINUE_THEM"));
        Frames(61);
        EXPECT_TRUE(Shown("CONVERSATION (YOUR TEXT)"));
        EXPECT_TRUE(Shown("PCB_CONV_CONTINUE_THEM"));
        EXPECT_TRUE(Shown("PCB_CONV_CONTINUE_YOU"));
    }
    // Continues the talk by the Continue on show until it offers at least two replies; each line shows as it
    // comes.
    void ContinueToReplies()
    {
        for (int32_t i = 0; i < 6 && Talk().Choices().count < 2 && !Talk().IsIdle(); ++i)
        {
            Accept(Shown("PCB_CONV_CONTINUE_THEM") ? "PCB_CONV_CONTINUE_THEM" : "PCB_CONV_CONTINUE_YOU");
            Frames(2);
            EXPECT_TRUE(Shown("CONVERSATION (THEIR TEXT)"));
            EXPECT_EQ(Text("TheirLine"), Talk().Choices().speech) << "step " << i;
        }
        ASSERT_GE(Talk().Choices().count, 2);
        WaitForReplies();
    }

    cUI_System ui;
    std::vector<uint8_t> bytes;
    cUI_Scene* page = nullptr;
};

TEST_F(InboxPageTest, AnAcceptedTalkShowsTheirLinesAndYourReplies)
{
    const int32_t slot = PostWelcome();
    ASSERT_GT(slot, 0);
    Open();
    EXPECT_TRUE(Shown("1_MESSAGES_DIALOG"));
    EXPECT_EQ(Named("PCB_ACCEPT")->dataLink.inputRecord, RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));

    Accept("PCB_ACCEPT");
    Frames(1);
    ASSERT_FALSE(Talk().IsIdle());
    EXPECT_TRUE(Shown("MNU_CONVERSATION"));
    EXPECT_FALSE(Shown("1_MESSAGES_DIALOG")) << "the talk holds the page";
    EXPECT_TRUE(Shown("CONVERSATION (THEIR TEXT)"));
    // Their line is the message's body; the reply offered is the talk's opening line.
    ASSERT_NE(Core().informer.GetMessage(slot), nullptr);
    EXPECT_EQ(Text("TheirLine"), Core().informer.GetMessage(slot)->body.substr(0, 255));
    WaitForReplies();
    EXPECT_EQ(Reply(), Upper(Talk().Choices().options[0]));

    ContinueToReplies();
    EXPECT_EQ(Reply(), Upper(Talk().Choices().options[0]));
}

// The second reply chosen in the options box ends the welcome ("Thank you, Chairman."); the first asks what the
// board expects, and their answer comes on.
TEST_F(InboxPageTest, AReplyChosenOnScreenMovesTheTalkOn)
{
    for (const int32_t reply : {1, 0})
    {
        SCOPED_TRACE(reply);
        Talk().Reset();
        ASSERT_GT(PostWelcome(), 0);
        Open();
        Accept("PCB_ACCEPT");
        ContinueToReplies();
        const std::string question = Talk().Choices().speech;
        for (int32_t step = 0; step < reply; ++step)
        {
            page->focusList.SetFocus(Named("PCSB_Options"));
            ASSERT_EQ(g_FocusedElement, Named("PCSB_Options"));
            Named("PCSB_Options")->OnRight(1, 1.0f);
            Named("PCSB_Options")->OnRight(0, 1.0f);
            Frames(1);
        }
        EXPECT_EQ(Reply(), Upper(Talk().Choices().options[reply]));
        EXPECT_EQ(Talk().Choices().chosen, reply);
        Accept("PCSB_Options");
        Frames(2);
        if (reply == 1)
        {
            EXPECT_TRUE(Talk().IsIdle()) << "the talk has ended";
            EXPECT_EQ(Talk().GetResult(), 1);
            EXPECT_FALSE(Shown("MNU_CONVERSATION"));
            EXPECT_TRUE(Shown("1_MESSAGES_DIALOG"));
        }
        else
        {
            ASSERT_FALSE(Talk().IsIdle());
            EXPECT_NE(Text("TheirLine"), question);
            EXPECT_EQ(Text("TheirLine"), Talk().Choices().speech);
        }
        Core().informer.PurgeAll();
        g_FocusedElement = nullptr;
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
    }
}

// Opened from the chairman's portrait the page's record is his board, whose index is no message's slot: the face
// still comes from the message shown.
TEST_F(InboxPageTest, TheShownMessageGivesItsSendersFace)
{
    cInformer& inbox = Core().informer;
    const int32_t filler = PostWelcome();
    const int32_t slot = PostWelcome();
    ASSERT_EQ(filler, 1);
    ASSERT_NE(slot, filler);
    ASSERT_EQ(inbox.DeleteMessage(inbox.GetMessage(filler)), 0);
    Open(RecordRef(1, kKindClubBoard));
    ASSERT_TRUE(Shown("pic_Generic"));
    EXPECT_EQ(Named("pic_Generic")->dataLink.GetInputRecord(),
              RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
    // A face is drawn at three quarters; a field that found no message leaves the picture as it was.
    EXPECT_FLOAT_EQ(Named("pic_Generic")->scale[0], 0.75f);
}

// Each sender's picture the inbox and its talk ask for is in the sample, not the missing-texture square: the
// faces of every kind of sender (another club's manager's names carry no set prefix) and the picture of a
// message from no one.
TEST_F(InboxPageTest, EverySendersPictureIsInTheSample)
{
    platform::SetPathRoot(std::string(TOLVANE_SAMPLE_ROOT) + "/ASSETS");
    const auto inSample = [](const std::string& name)
    { return platform::ResolvePath(name.c_str(), platform::PathUse::Read).has_value(); };
    for (const uint16_t kind : {kKindScout, kKindCoach, kKindPhysio, kKindClubBoard, kKindCommercialManager,
                                kKindPressCharacter, kKindComputerManager})
    {
        std::string face;
        for (uint16_t index = 1; index < 500 && face.empty(); ++index)
            GetFaceTextureName(face, RecordRef(index, kind));
        ASSERT_FALSE(face.empty()) << "no sender of kind " << kind;
        EXPECT_TRUE(inSample(face)) << face;
    }
    EXPECT_TRUE(inSample("TEXTURES\\HOME_1.PNG"));
}

// A page draws its higher layers first, and a record's layer 0 reads as 5: numbers put at layer 0 over a box
// at layer 1 were drawn behind it and behind the panel (the hub's red boxes stood empty).
TEST_F(InboxPageTest, NumbersAndMarksDrawInFrontOfTheBoxesTheySitOn)
{
    struct Case
    {
        const char* page;
        const char* front;
        const char* behind;
    };
    constexpr Case kCases[] = {
        {"GAMEHUB.MNB", "val_mess_count_chairman", "num_bg_chairman"},
        {"GAMEHUB.MNB", "val_mess_count_head_coach", "num_bg_coach"},
        {"GAMEHUB.MNB", "val_mess_count_squad", "num_bg_squad"},
        {"GAMEHUB.MNB", "val_mess_count_press", "num_bg_press"},
        {"GAMEHUB.MNB", "num_bg_press", "Panel"},
        {"GAMEHUB.MNB", "imp_tosay_chairman", "Panel"},
        {"GAMEHUB.MNB", "imp_tosay_press", "Panel"},
        {"INBOX.MNB", "txt_ShirtNo", "pic_Sub1"},
        {"INBOX.MNB", "pic_Generic", "pic_Frame"},
        {"INBOX.MNB", "pic_Frame", "PICTURES_MESSAGE"},
        {"INBOX.MNB", "Ctxt_ShirtNo", "Cpic_Frame"},
    };
    for (const char* file : {"GAMEHUB.MNB", "INBOX.MNB"})
    {
        bytes = ui_test::ReadSamplePage(file);
        ASSERT_FALSE(bytes.empty()) << file;
        page = ui_test::ShowByFlowNode(ui, bytes, file, {});
        ASSERT_NE(page, nullptr) << file;
        for (const Case& c : kCases)
        {
            if (std::string(c.page) != file) continue;
            const cUI_Base* front = Named(c.front);
            const cUI_Base* behind = Named(c.behind);
            ASSERT_NE(front, nullptr);
            ASSERT_NE(behind, nullptr);
            EXPECT_LT(front->GetLayer(), behind->GetLayer()) << c.front << " over " << c.behind;
        }
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
    }
}
} // namespace
