// The screen flow driven frame by frame over the compiled sample graph (data/ui/sample/flow.txt): the start
// page, a question asking a scripted hook, returning to the page below, a dialog over a blurred page, show
// only me, and the exception pages of raised flags.
#include "engine/core/r2_node.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "support/test_game.h"
#include "tools/content/r2_writer.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_draw_fixture.h"
#include "ui/runtime/ui_sample_flow_fixture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{

// The hook the sample's question asks (slot 1): answers from a script, 0 once it runs dry.
std::deque<int32_t> g_answers;
// Counts calls of the hook, including those made when the script is empty, so a test can tell a
// question that was not asked from one that got no useful answer.
int32_t g_asked = 0;
int32_t ScriptedHook(int32_t* /*value*/, cFR_If* /*question*/)
{
    ++g_asked;
    // Calling front() on an empty deque is undefined, so the empty script is handled first.
    if (g_answers.empty()) return 0;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

std::vector<std::string> g_trace;
// Copies the text, since the caller's buffer need not live beyond the call.
void KeepTrace(const char* text)
{
    g_trace.emplace_back(text);
}

uint32_t Menu(uint32_t number)
{
    return MakeFlowNodeId(cFR_Node::kMenu, number);
}

// Looks only at messages still waiting in the page's queue. Tests clear the queue before the step
// they check, so that a message from an earlier step is not taken for a new one.
bool HasPending(const cUI_Scene& page, int32_t id)
{
    for (const cUI_Message& m : page.messages.GetPending())
        if (m.id == id) return true;
    return false;
}

// Opens the sample flow anew for each test, with the scripted hook behind its question. Nodes in
// flow.loaded are the templates; starting one puts a clone into flow.runner.active, so a change to
// a template affects later starts and a change to an active node only that run.
class FlowTest : public ui_test::SampleFlowTest
{
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_asked = 0;
        g_trace.clear();
        // The trace has to be caught before the flow opens, because the exception pages are
        // reported while it loads.
        g_DebugTraceHook = KeepTrace;
        OpenSampleFlow(ScriptedHook, 56);
    }
    void TearDown() override
    {
        SampleFlowTest::TearDown();
        // The draw queue is global, so entries left here would be counted by the next test that
        // draws.
        GetUIDrawQueue().Clear();
        g_DebugTraceHook = DiscardDebugTrace;
    }
    // Gives the loaded template of a menu, not its active clone. A title that no menu has falls
    // back to the question, so the flow must hold one.
    const cFR_Node& Loaded(const char* title) const
    {
        for (const std::unique_ptr<cFR_Node>& node : flow.loaded)
        {
            const auto* menu = dynamic_cast<const cFR_Menu*>(node.get());
            if (menu != nullptr && menu->title == title) return *node;
        }
        return *FindQuestion();
    }
    cFR_Node* FindQuestion() const
    {
        for (const std::unique_ptr<cFR_Node>& node : flow.loaded)
            if (node->IsQuestion()) return node.get();
        return nullptr;
    }
    // What an element of the page does when it is accepted: the node its output leads to starts.
    cFR_Node* Ask(cUI_Base* origin = nullptr)
    {
        // The returned node is the one now in the active list; changes to a single run belong
        // there, not on the template.
        return ActivateFlowNode(flow.runner, *FindQuestion(), origin);
    }
};

TEST_F(FlowTest, TheProjectOpensTheStartPageAndKeepsOneRecordPerExceptionFlag)
{
    EXPECT_EQ(flow.loaded.size(), 123u); // 129 nodes less the six pages the exception records took
    ASSERT_EQ(flow.runner.active.size(), 1u);
    cFR_Menu* main = Active("Main");
    ASSERT_NE(main, nullptr);
    // The kind is part of a node id, so the number 2 alone would not match.
    EXPECT_EQ(main->GetId(), Menu(2)); // numbered in file order after the start node
    EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
    EXPECT_NE(main->GetPage()->FindObjectByName("Panel"), nullptr);
    EXPECT_TRUE(HasPending(*main->GetPage(), kUIMessagePageEntered));
    EXPECT_EQ(g_InputHoldOff, 50);
    for (const char* name : {"HubSystem", "GamePause", "NoJobHub", "CoreBusy", "NoControl", "Search"})
    {
        cFR_ExceptionFlag* record = flow.runner.FindException(name);
        ASSERT_NE(record, nullptr) << name;
        // The page has its objects although its node is not in the active list: exception pages
        // are loaded ahead, ready to be shown.
        EXPECT_NE(record->page->GetPage()->FindObjectByName("Panel"), nullptr) << name;
        EXPECT_EQ(flow.runner.IsExceptionPage(record->page->GetId()), 1);
        EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), std::string("Found Exception ") + name + "\n"),
                  g_trace.end());
    }
    EXPECT_NE(flow.runner.FindException("nojobhub"), nullptr); // names compare without case
    // The dialog keeps its fixed number.
    EXPECT_EQ(Loaded("Confirm").GetId(), Menu(900));

    // Clearing the runner empties it and lowers both raise flags of the refresh table.
    g_UIRefreshTable[0].raise = g_UIRefreshTable[1].raise = 1;
    flow.runner.Clear();
    EXPECT_TRUE(flow.runner.active.empty());
    EXPECT_EQ(g_UIRefreshTable[0].raise + g_UIRefreshTable[1].raise, 0);
}

TEST_F(FlowTest, AQuestionAsksAgainWhileBusyThenStartsItsTargetWithTheCarriedValueAndRecord)
{
    // This is the loaded template; flags and carried value set here reach the running question
    // through the clone.
    cFR_Node& question = *FindQuestion();
    // Sets two bit fields that travel from node to node: 5 << 7 is 0x280 and 3 << 15 is 0x18000,
    // together 0x18280. The check below masks with kCarriedBits, so other flags of the club page
    // do not matter.
    question.flags |= 0x5u << 7 | 0x3u << 15;
    question.carriedValue = 42;
    cFR_Node* asking = Ask();
    // The record goes on the running clone, after the start, to show that it is handed on from
    // there.
    asking->dataHandle = {7, 15};
    // The first update takes the busy answer and keeps the question in the list; the second takes
    // 1 and starts the club page.
    g_answers = {kFlowBusy, 1};
    flow.UpdateActive();
    EXPECT_EQ(flow.runner.active.size(), 2u); // still asking
    EXPECT_EQ(Active("Club"), nullptr);
    flow.UpdateActive();
    cFR_Menu* club = Active("Club");
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(g_asked, 2);
    EXPECT_EQ(flow.runner.active.size(), 2u); // the question left the list
    EXPECT_EQ(club->carriedValue, 42);
    EXPECT_EQ(club->flags & cFR_Node::kCarriedBits, 0x5u << 7 | 0x3u << 15);
    EXPECT_EQ(club->dataHandle, (RecordRef{7, 15}));
    EXPECT_EQ(GetTargetRef(*club), (RecordRef{7, 15}));
    // The club page was only started by the last update; it takes one more to load and become the
    // current scene.
    flow.UpdateActive();
    EXPECT_EQ(ui.GetCurrentScene(), club->GetPage());
    EXPECT_EQ(flow.runner.FindTopActivePage(), club);
    EXPECT_EQ(flow.runner.FindPageBelowTop(), Active("Main"));
}

TEST_F(FlowTest, AnAnswerWithoutItsOwnOutputTakesTheOkRouteAndOneWithoutAnyRouteAsksAgain)
{
    Ask();
    // No output of the question has the result 55, so it falls back to route 0.
    g_answers = {55};
    flow.UpdateActive();
    EXPECT_EQ(flow.runner.active.size(), 1u); // route 0 leads back to the main page, re-entered
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(),
                        "Question has returned a result which is not supported by an IF statement - taking OK "
                        "route"),
              g_trace.end());

    // Removes route 0 from the template before the next start, since a running clone keeps its own
    // copy of the outputs.
    FindQuestion()->outputs.erase(FindQuestion()->outputs.begin());
    Ask();
    g_answers = {55, 55};
    flow.UpdateActive();
    flow.UpdateActive();
    // One question from the first part and two from the updates above: with no route to take, each
    // update asks again.
    EXPECT_EQ(g_asked, 3);
    ASSERT_EQ(flow.runner.active.size(), 2u);
    EXPECT_TRUE(flow.runner.active.back()->IsQuestion());
    // Without a hook in its slot the question waits the same way.
    static_cast<cFR_If*>(flow.runner.active.back().get())->hookIndex = 9;
    // Slot 9 holds no hook, so the update asks nothing: the count stays at 3 and the question
    // stays in the list.
    flow.UpdateActive();
    EXPECT_EQ(g_asked, 3);
    EXPECT_EQ(flow.runner.active.size(), 2u);
}

TEST_F(FlowTest, ResolvingAQuestionFindsWhereItLeadsWithoutStartingIt)
{
    // Resolve is called straight on the template, without putting it into the active list, so the
    // list has to stay as it was.
    auto& question = static_cast<cFR_If&>(*FindQuestion());
    question.dataHandle = {3, 3};
    cFR_Node* out = nullptr;
    g_answers = {kFlowBusy, 1};
    EXPECT_EQ(question.Resolve(out), kFlowBusy);
    // While the hook is busy the result points to the question itself, which tells the caller whom
    // to ask again.
    EXPECT_EQ(out, &question);
    EXPECT_EQ(question.Resolve(out), kFlowRemove);
    // The result is the loaded club page, not a clone; the question's record is written to it,
    // ready for the caller to start it.
    EXPECT_EQ(out, &Loaded("Club"));
    EXPECT_EQ(out->dataHandle, (RecordRef{3, 3}));
    EXPECT_EQ(flow.runner.active.size(), 1u);
}

TEST_F(FlowTest, AChainOfQuestionsWaitsAtTheQuestionThatAsksToBeAskedAgain)
{
    auto& first = static_cast<cFR_If&>(*FindQuestion());
    // The clone has to be made before the routes of the first question change below. That way the
    // first leads to the clone and the clone still leads to the club page.
    std::unique_ptr<cFR_Node> clone = first.Clone(); // its answer 1 still leads to the club page
    cFR_Node& second = *clone;
    // The clone needs an id of its own, as a route names its target by id and would otherwise find
    // the first question.
    second.SetId(MakeFlowNodeId(cFR_Node::kQuestion, 777));
    // Moving the pointer leaves the node where it is on the heap, so the reference to it stays
    // valid, even if the vector grows.
    flow.loaded.push_back(std::move(clone));
    for (cFR_Connection& route : first.outputs)
        if (route.result == 1) route.target = second.GetId();
    cFR_Node* out = nullptr;
    g_answers = {1, kFlowBusy};
    EXPECT_EQ(first.Resolve(out), kFlowBusy);
    EXPECT_EQ(out, &second);
    // Only one answer is needed now: the caller goes on from the waiting question, not from the
    // start of the chain.
    g_answers = {1};
    EXPECT_EQ(static_cast<cFR_If*>(out)->Resolve(out), kFlowRemove);
    EXPECT_EQ(out, &Loaded("Club"));
    // One call for the first question and two for the second, busy and then 1.
    EXPECT_EQ(g_asked, 3); // the first question was asked once
}

TEST_F(FlowTest, ActivatingAnActiveNodeReEntersItInsteadOfCloningIt)
{
    cFR_Menu* main = Active("Main");
    // Drops the messages left from opening, then puts the page into the state of one on its way
    // out, which the activation has to undo.
    main->GetPage()->messages.Clear();
    main->GetPage()->leaving = 1;
    main->SetFinished(true);
    // The loaded template is passed in, yet the active node comes back, since one with the same id
    // is already running.
    EXPECT_EQ(ActivateFlowNode(flow.runner, Loaded("Main"), nullptr), main);
    EXPECT_EQ(flow.runner.active.size(), 1u);
    EXPECT_FALSE(main->IsFinished());
    EXPECT_EQ(main->GetPage()->leaving, 0);
    EXPECT_TRUE(HasPending(*main->GetPage(), kUIMessagePageReentered));
}

TEST_F(FlowTest, AFinishedPageWithoutReturnLeavesAndThePageBelowIsReenteredAsItAllows)
{
    // Both passes run in one flow. The main page stays active between them, so its re-entry flag
    // is set in each pass; the club page is a new clone each time.
    for (const bool reentry : {true, false})
    {
        Ask();
        g_answers = {1};
        flow.UpdateActive();
        cFR_Menu* main = Active("Main");
        cFR_Menu* club = Active("Club");
        ASSERT_NE(club, nullptr);
        flow.UpdateActive();
        club->SetFinished(true);
        // The page is finished but still has its return flag, so this update must not remove it.
        flow.UpdateActive();
        EXPECT_EQ(Active("Club"), club) << "'ret' 1 keeps a finished page";

        // Clears the flag on the running clone only; the template keeps it, and the check above
        // holds again in the second pass.
        club->Set(cFR_Node::kReturn, false);
        main->Set(cFR_Node::kAllowReentry, reentry);
        main->GetPage()->messages.Clear();
        flow.UpdateActive();
        EXPECT_EQ(Active("Club"), nullptr);
        EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
        // The page below becomes the current scene either way; only the re-entry message depends
        // on its flag.
        EXPECT_EQ(HasPending(*main->GetPage(), kUIMessagePageReentered), reentry) << reentry;
    }
}

class FlowDrawTest : public FlowTest
{
protected:
    // As a member it is built before SetUp opens the flow and destroyed after TearDown, so it is
    // there for all drawing of a test.
    ui_test::UIPicture picture{640, 512};
};

TEST_F(FlowDrawTest, ADialogOpensOverItsBlurredPageAndReturnsWhenFinished)
{
    cFR_Menu* main = Active("Main");
    cUI_Base* button = main->GetPage()->FindObjectByName("Panel");
    ui.clock.SetFrameFactor(14.0f); // seven tenths of the way to the target each draw
    flow.DrawActive();
    // The button is passed as the origin of the question; answer 2 leads to the dialog.
    Ask(button);
    g_answers = {2};
    flow.UpdateActive();
    cFR_Menu* dialog = Active("Confirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(main->IsActive());
    flow.UpdateActive(); // the dialog loads its page
    bool blurring = false;
    // Moving seven tenths of the way gives 0.7, 0.91, 0.973 and so on, which alone would not reach
    // 1 in ten draws. The exact comparison below therefore needs the amount to settle on its
    // target once it is close. The bound keeps a stuck blur from looping forever.
    for (int frame = 0; frame < 10 && main->blurAmount < 1.0f; ++frame)
    {
        flow.DrawActive();
        // The transition is noted in any frame of the loop, because it may be over by the time the
        // blur is complete.
        blurring = blurring || flow.runner.transition == 1;
    }
    EXPECT_TRUE(blurring);
    EXPECT_EQ(main->blurAmount, 1.0f);
    EXPECT_EQ(main->blurTarget, 1.0f);
    EXPECT_EQ(flow.runner.FindTopActivePage(), dialog);
    EXPECT_NE(GetUIDrawQueue().GetCount(), 0);

    main->GetPage()->messages.Clear();
    // The dialog has no return flag, so one update removes it and the blur target of the page
    // below goes back to 0; the draws that follow bring the amount down.
    dialog->SetFinished(true);
    flow.UpdateActive();
    EXPECT_EQ(Active("Confirm"), nullptr); // no return: it leaves
    EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
    EXPECT_TRUE(HasPending(*main->GetPage(), kUIMessagePageReentered));
    for (int frame = 0; frame < 10 && main->blurAmount > 0.0f; ++frame)
        flow.DrawActive();
    EXPECT_EQ(main->blurTarget, 0.0f);
    EXPECT_EQ(main->blurAmount, 0.0f);
}

// The page a dialog leaves takes the focus back at once: no click is needed before keys reach it again.
TEST_F(FlowTest, ThePageAFinishedDialogLeavesHoldsTheFocus)
{
    cFR_Menu* main = Active("Main");
    cUI_Scene& page = *main->GetPage();
    // The page needs one update of its own before its focus list has a current element to come
    // back to.
    page.Update();
    ASSERT_NE(page.focusList.GetCurrent(), nullptr);
    Ask(page.FindObjectByName("Panel"));
    g_answers = {2};
    flow.UpdateActive();
    cFR_Menu* dialog = Active("Confirm");
    ASSERT_NE(dialog, nullptr);
    flow.UpdateActive(); // the dialog loads its page and takes the focus from the page below
    // Makes sure the page below really lost the focus. Without this the final checks would also
    // pass if the dialog had not taken it.
    ASSERT_TRUE(g_FocusedElement == nullptr || g_FocusedElement->scene == dialog->GetPage());

    dialog->SetFinished(true);
    flow.UpdateActive();
    ASSERT_EQ(Active("Confirm"), nullptr);
    ASSERT_NE(g_FocusedElement, nullptr) << "nothing takes the keys";
    EXPECT_EQ(g_FocusedElement, page.focusList.GetCurrent());
    EXPECT_EQ(g_FocusedElement->scene, &page);
}

TEST_F(FlowDrawTest, AShowOnlyMePageDrawsOnlyItselfAndTheTopPage)
{
    Ask();
    g_answers = {1};
    flow.UpdateActive();
    flow.UpdateActive();
    flow.UpdateActive(); // loaded on its first run, shown from its second
    cFR_Menu* main = Active("Main");
    cFR_Menu* club = Active("Club");
    ASSERT_NE(club, nullptr);
    flow.DrawActive();
    // Without the flag both pages are drawn; this is the state that the second half is compared
    // with.
    EXPECT_FALSE(main->IsHidden());
    EXPECT_FALSE(club->IsHidden());
    club->Set(cFR_Node::kShowOnlyMe, true);
    flow.DrawActive();
    EXPECT_TRUE(main->IsHidden());
    EXPECT_FALSE(club->IsHidden());
}

TEST_F(FlowDrawTest, ARaisedFlagShowsItsPageAndADisNonSysPageStopsTheRunnerMeanwhile)
{
    int32_t flag = 0, shown = 0;
    // The record keeps the addresses of both locals: drawing reads the flag through one and
    // reports through the other whether the page is shown.
    ASSERT_EQ(flow.runner.BindException("CoreBusy", &flag, &shown, 1, 1, 1), 1);
    // A missing flag address is refused, and so is a name with no exception page in the graph.
    EXPECT_EQ(flow.runner.BindException("CoreBusy", nullptr, &shown, 1, 1, 1), 0);
    EXPECT_EQ(flow.runner.BindException("Nothing", &flag, &shown, 1, 1, 1), 0);
    cFR_Menu& page = *flow.runner.FindException("CoreBusy")->page;
    flow.DrawActive();
    EXPECT_FALSE(page.IsActive());
    EXPECT_EQ(flow.exceptionShown, 0);

    flag = 1;
    // The flag is looked at while drawing, not in UpdateActive, so a raised flag has no effect
    // until the next draw.
    flow.DrawActive();
    EXPECT_TRUE(page.IsActive());
    EXPECT_FALSE(page.IsHidden());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(flow.exceptionShown, 1);
    EXPECT_EQ(flow.runner.running, 0);
    // The question can still be added to the list while the runner is stopped; it waits there and
    // its hook is not called.
    Ask();
    g_answers = {1};
    flow.UpdateActive();
    EXPECT_EQ(g_asked, 0); // no node runs meanwhile

    flag = 0;
    flow.DrawActive();
    EXPECT_FALSE(page.IsActive());
    EXPECT_TRUE(page.IsHidden());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(flow.runner.running, 1);
    EXPECT_EQ(ui.GetCurrentScene(), Active("Main")->GetPage());
    // The question that waited in the list is asked now, without being started again.
    flow.UpdateActive();
    EXPECT_EQ(g_asked, 1);

    // A disabled flag hides its page even when raised.
    flow.SetFlag("CoreBusy", 0);
    EXPECT_EQ(flow.runner.GetFlag("CoreBusy"), 0);
    flag = 1;
    // The flag is raised but disabled, so the page stays away and the runner is not stopped.
    flow.DrawActive();
    EXPECT_FALSE(page.IsActive());
    EXPECT_EQ(flow.runner.running, 1);
}

TEST_F(FlowDrawTest, LeavingANoControlPageDropsItsFlagAndResumesTheRunner)
{
    int32_t flag = 0, shown = 0;
    ASSERT_EQ(flow.runner.BindException("NoControl", &flag, &shown, 1, 1, 1), 1);
    cFR_ExceptionFlag& record = *flow.runner.FindException("NoControl");
    flag = 1;
    flow.DrawActive();
    ASSERT_TRUE(record.page->IsActive());
    // Stops the runner by hand, so that the 1 found below can only come from LeaveException.
    flow.runner.running = 0;
    flow.runner.LeaveException(record, 1);
    // The flag has to drop along with the page, or the next draw would find it raised and show the
    // page again.
    EXPECT_EQ(flag, 0); // the trigger is 1
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(record.page->IsActive());
    EXPECT_TRUE(record.page->IsHidden());
    EXPECT_EQ(flow.runner.running, 1);
    EXPECT_EQ(ui.GetCurrentScene(), Active("Main")->GetPage());
}

TEST_F(FlowTest, HooksRegisterOnlyIntoFreeSlotsOfTheTable)
{
    cFR_HookTable table;
    // A table of no slots is refused, and registering into it fails, as there is no slot 0 yet.
    EXPECT_EQ(table.Allocate(0), 0);
    EXPECT_EQ(table.Register(0, ScriptedHook), 0);
    ASSERT_EQ(table.Allocate(56), 1);
    // 56 slots are numbered 0 to 55. A taken slot is refused even for the same hook, and so are 56
    // and -1, just outside the range.
    EXPECT_EQ(table.Register(55, ScriptedHook), 1);
    EXPECT_EQ(table.Register(55, ScriptedHook), 0);
    EXPECT_EQ(table.Register(56, ScriptedHook), 0);
    EXPECT_EQ(table.Register(-1, ScriptedHook), 0);
    EXPECT_EQ(table.Get(55), ScriptedHook);
    EXPECT_EQ(table.Get(56), nullptr);
}

TEST_F(FlowTest, TheRefreshHookRaisesTheSecondRefreshRecordOnlyWhileTheUIIsReady)
{
    g_UIRefreshTable[1].raise = 0;
    EXPECT_EQ(SetRefreshFlag(), 1);
    EXPECT_EQ(g_UIRefreshTable[1].raise, 1);
    g_UIRefreshTable[1].raise = 0;
    cUI_Scene* current = ui.GetCurrentScene();
    // Without a current scene the UI does not count as ready, so the hook returns 0 and leaves the
    // record alone.
    ui.SetCurrentScene(nullptr);
    EXPECT_EQ(SetRefreshFlag(), 0);
    EXPECT_EQ(g_UIRefreshTable[1].raise, 0);
    // The scene is put back so that TearDown finds the UI as SetUp left it.
    ui.SetCurrentScene(current);
}

// Node groups read with their defaults, the cleared bits of a target, a missing "object".
TEST(FlowNodeTest, NodeGroupsReadWithTheirDefaultsAndFaults)
{
    // Builds a project of four objects in memory. Each leaves something out or overstates it, so
    // that the reader's defaults and limits show.
    content::R2Writer r2("project");
    r2.BeginGroup("general");
    r2.AddInt("obj_amount", 4);
    r2.EndGroup();
    r2.BeginGroup("objects");
    r2.BeginGroup("object_1"); // a menu with no keys in its object group
    r2.AddInt("o_type", 1);
    r2.BeginGroup("object");
    r2.EndGroup();
    r2.BeginGroup("outputs");
    r2.AddInt("output_amount", 2);
    r2.BeginGroup("out_1");
    r2.BeginGroup("plug");
    r2.AddInt("index", 0);
    // The target's second byte, AB, is cleared on reading: 0x04AB0007 becomes 0x04000007, which
    // keeps the kind in the top byte and the number below.
    r2.AddInt("con_id", 0x04AB0007);
    r2.EndGroup();
    r2.AddInt("r_index", 5);
    r2.EndGroup();
    r2.BeginGroup("out_2"); // no plug: keeps its first values
    r2.EndGroup();
    r2.EndGroup();
    r2.EndGroup();
    r2.BeginGroup("object_2"); // a question without an object group
    r2.AddInt("o_type", 4);
    r2.EndGroup();
    r2.BeginGroup("object_3"); // a kind the flow does not know
    r2.AddInt("o_type", 2);
    r2.EndGroup();
    r2.BeginGroup("object_4"); // a question claiming two billion outputs: refused, nothing reserved for them
    r2.AddInt("o_type", 4);
    r2.BeginGroup("object");
    r2.EndGroup();
    r2.BeginGroup("outputs");
    // The count comes from the file and no output groups follow it, so it must not decide how much
    // memory is reserved.
    r2.AddInt("output_amount", 2000000000);
    r2.EndGroup();
    r2.EndGroup();
    r2.EndGroup();
    const std::vector<uint8_t> image = r2.Finish();
    cR2File file;
    file.Reserve(4096, 4096, 4096);
    ASSERT_EQ(file.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size()), "fixture", 0), 1);
    cR2Iterator root;
    root.SetFile(&file);
    root.Rewind();
    cUI_System ui;
    // Three of the four: the object of unknown kind is skipped, so object_4 ends up at index 2.
    EXPECT_EQ(ui.flow.LoadNodes(root), 3);
    ASSERT_EQ(ui.flow.loaded.size(), 3u);
    const cFR_Node& menu = *ui.flow.loaded[0];
    EXPECT_EQ(menu.GetId(), 0u);
    // The flags of a node whose group gives none of its keys.
    const uint32_t expected = cFR_Node::kReturn | cFR_Node::kActive | cFR_Node::kNeedsLoad |
                              cFR_Node::kAllowBlur | cFR_Node::kAllowReentry;
    EXPECT_EQ(menu.flags, expected);
    ASSERT_EQ(menu.outputs.size(), 2u);
    EXPECT_EQ(menu.outputs[0].GetNodeId(), 0x04000007u);
    EXPECT_EQ(menu.outputs[0].result, 5);
    // An output group without a plug still makes an output, but with no result and no index, so
    // neither lookup by value finds it by chance.
    EXPECT_EQ(menu.outputs[1].result, cFR_Connection::kNoResult);
    EXPECT_EQ(menu.FindOutputByResult(5), &menu.outputs[0]);
    EXPECT_EQ(menu.FindOutputByIndex(1), nullptr);
    EXPECT_EQ(ui.flow.loaded[1]->GetId(), 0u); // no "id": identifier 0, kind 0, whatever its type
    EXPECT_FALSE(ui.flow.loaded[1]->IsQuestion());
    EXPECT_EQ(ui.flow.loaded[1]->flags, expected);
    // The node itself is kept; only its impossible list of outputs is dropped.
    EXPECT_TRUE(ui.flow.loaded[2]->outputs.empty());
}

TEST(FlowTitleTest, TitleIdsNameTheInterfaceTextsOfThePages)
{
    TestGame game;
    const cStringTable& texts = *game.Core().m_pstrings;
    cFR_Menu menu;
    // Replaces only the title id in the menu's bits and leaves the others alone, then copies the
    // title, so one menu serves for all ids.
    const auto title = [&menu](uint32_t id)
    {
        menu.menuBits = (menu.menuBits & ~cFR_Menu::kTitleIdMask) | id << cFR_Menu::kTitleIdShift;
        return std::string(menu.GetTitle());
    };
    // Ids 4001 to 4015 map to texts 541 to 555, and the second run, 4018 to 4022, to texts 558 to
    // 562. The distance of 3460 is the same in both; the gap between them has no titles.
    for (uint32_t id = 4001; id <= 4015; ++id)
        EXPECT_EQ(title(id), texts.GetString(static_cast<int32_t>(id) - 4001 + 541)) << id;
    for (uint32_t id = 4018; id <= 4022; ++id)
        EXPECT_EQ(title(id), texts.GetString(static_cast<int32_t>(id) - 4018 + 558)) << id;
    EXPECT_EQ(title(4001), "Main Menu");
    EXPECT_EQ(title(4022), "Bookmarks");
    // The ids on either side of both runs, the two in the gap, and 0, which stands for no id, give
    // an empty title.
    for (uint32_t id : {4000u, 4016u, 4017u, 4023u, 0u})
        EXPECT_EQ(title(id), "") << id;
}

} // namespace
