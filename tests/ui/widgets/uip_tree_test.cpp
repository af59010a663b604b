// The popup tree menu without a game: which records open which popup, the layout, scrolling with its
// markers, the screen edges and the sub-menus' sides, the answers of Left and Accept, and page entries that
// reach the flow (node 611 redirected, nodes the flow lacks ignored).
#include "ui/runtime/flow_system.h"
#include "engine/core/pool_heap.h"
#include "engine/core/system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_popup_builders.h"
#include "ui/widgets/uip_tree.h"
#include "../runtime/ui_page_fixture.h"

namespace
{
using namespace ui_test;

// The test popup kind: a spare slot the tests fill with entries of their own.
constexpr int32_t kTestKind = 12;
// BuildTestEntries has the fixed signature of the builder table, so a test hands its wishes over
// through these globals. They are read while a popup is being filled: a change affects popups
// opened later, not one already open.
int32_t g_entries = 0;
int32_t g_entryKind = cUIP_TreeCell::kAction;
uint32_t g_target = 0;
RecordRef g_record;

// Fills the popup with g_entries equal entries. Every entry also names kTestKind as its sub-menu
// kind, so a sub-menu opened from one of them is filled here again with the same number of
// entries.
int32_t BuildTestEntries(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    AllocPopupCells(popup, nullptr, g_entries);
    for (int32_t i = 0; i < g_entries; ++i)
    {
        cUIP_TreeCell& e = *popup.GetEntry(i);
        e.kind = g_entryKind;
        e.subMenuKind = kTestKind;
        e.targetNode = g_target;
        e.record = g_record;
        e.SetText("entry");
    }
    return 1;
}

// Puts BuildTestEntries into a slot of the global builder table and gives the tests one owner
// element to open popups from. The globals are reset before each test, so a test sets just those
// it needs to differ.
class TreeTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        g_PopupBuilders[kTestKind] = BuildTestEntries;
        g_entries = 0;
        g_entryKind = cUIP_TreeCell::kAction;
        g_target = 0;
        g_record = RecordRef();
        // The owner is a bare member that was not loaded with the page, so its scene has to be set
        // by hand.
        owner.scene = &page;
    }
    void TearDown() override
    {
        // The builder table outlives the test; without this, slot 12 would keep pointing at
        // BuildTestEntries for the tests that follow.
        InstallPopupBuilders();
        ResetInputState();
        PageTest::TearDown();
    }
    // Returns a popup that the caller owns, or null when none opens. A null owner is replaced by
    // the fixture's own, so a test that needs a popup without owner must call OpenPopupMenu
    // itself.
    std::unique_ptr<cUIP_Tree> Open(int32_t entries, cUI_Base* by = nullptr)
    {
        g_entries = entries;
        return std::unique_ptr<cUIP_Tree>(OpenPopupMenu(kTestKind, by != nullptr ? by : &owner, nullptr));
    }
    // Draws first, because the count comes from the mesh that drawing leaves in the marker layer.
    // A layer without a mesh counts as 0 quads; a popup that can scroll both ways gives 2.
    static int32_t MarkerQuads(cUIP_Tree& popup)
    {
        popup.Draw(5);
        const cUI_SpriteMesh* mesh = popup.layers[cUIP_Tree::kMarkerLayer].GetMesh();
        return mesh != nullptr ? static_cast<int32_t>(mesh->quads.size()) : 0;
    }

    cUI_Poly owner;
};

TEST_F(TreeTest, RecordsOpenThePopupOfTheirKindOrNone)
{
    // The index matters as well as the kind: a player with index 5 opens popup 15, while index 0
    // gives 0, the answer for no popup. Kind 0 gives the same even with a valid index.
    struct Case
    {
        RecordRef record;
        int32_t kind;
    } cases[] = {
        {{5, kKindPlayer}, 15},       {{1, kKindUser}, 25},          {{2, kKindScout}, 17},
        {{2, kKindStadium}, 17},      {{1, kKindTrainingCentre}, 16}, {{1, kKindMedicalCentre}, 16},
        {{3, kKindClubBoard}, 17},    {{9, kKindFixture}, 19},       {{4, kKindCountry}, 21},
        {{4, kKindLeague}, 22},       {{4, kKindCup}, 22},           {{7, kKindClub}, 23},
        {{7, kKindTactic}, 0},        {{0, kKindPlayer}, 0},         {{5, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextPopupKind(c.record), c.kind) << c.record.kind << "/" << c.record.index;
}

TEST_F(TreeTest, AClubCentreOpensEmptyAStadiumAndKindTwentyOpenNothing)
{
    std::unique_ptr<cUIP_Tree> centre(OpenContextPopup({1, kKindMedicalCentre}, &owner));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(g_OpenContextPopup, centre.get());
    EXPECT_EQ(centre->GetEntryCount(), 0);
    // An empty popup keeps the height of ten rows, 266, whereas one with three entries shrinks to
    // 3 * 19 + 76 = 133.
    EXPECT_EQ(centre->GetPopupHeight(), 10 * 19 + 76);
    centre->Draw(5); // strips only: no rows, no highlight
    EXPECT_EQ(centre->layers[cUIP_Tree::kHighlightLayer].GetMesh(), nullptr);
    // The popup is released before the call because closing deletes it; a unique_ptr still holding
    // it would delete it a second time at the end of the test.
    EXPECT_EQ(ClosePopupIfOpen(centre.release()), 0); // deleted as the open context popup
    EXPECT_EQ(g_OpenContextPopup, nullptr);

    EXPECT_EQ(OpenContextPopup({2, kKindStadium}, &owner), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);
    // 0 is what ContextPopupKind answers for a record without a popup, and -1 and 26 lie on either
    // side of the kinds in the table above.
    for (int32_t kind : {0, 20, 26, -1})
        EXPECT_EQ(OpenPopupMenu(kind, &owner, nullptr), nullptr) << kind;
}

TEST_F(TreeTest, FewEntriesShowAllTheirRowsAndDownStopsAtTheLast)
{
    std::unique_ptr<cUIP_Tree> popup = Open(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->visibleRows, 3);
    EXPECT_EQ(popup->GetPopupHeight(), 3 * 19 + 76);
    // The selection goes from row 0 to 1 to 2, and the last two presses leave it there. They still
    // answer 1, so the popup keeps the key even when nothing moves.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(popup->OnDown(1, 1.0f), 1);
    EXPECT_EQ(popup->selectedRow, 2);
    EXPECT_EQ(popup->firstVisible, 0);
    EXPECT_EQ(MarkerQuads(*popup), 0);
}

TEST_F(TreeTest, TwelveEntriesScrollByOneUpToTheLastTwoWithTheirMarkers)
{
    std::unique_ptr<cUIP_Tree> popup = Open(12);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->visibleRows, 10);
    EXPECT_EQ(MarkerQuads(*popup), 1); // more below only
    // Nine presses take the selection from row 0 to row 9, the last visible one, without
    // scrolling. The tenth press, below, has no row left and moves the window instead.
    for (int32_t i = 0; i < 9; ++i)
        popup->OnDown(1, 1.0f);
    EXPECT_EQ(popup->selectedRow, 9);
    EXPECT_EQ(popup->firstVisible, 0);
    popup->OnDown(1, 1.0f);
    EXPECT_EQ(popup->firstVisible, 1);
    EXPECT_EQ(MarkerQuads(*popup), 2); // more above and below
    // The first of these two presses brings firstVisible to 2, the furthest it can go with 12
    // entries and 10 rows; the second changes nothing.
    popup->OnDown(1, 1.0f);
    popup->OnDown(1, 1.0f);
    EXPECT_EQ(popup->firstVisible, 2);
    // selectedRow counts from the top of the window, not of the list: row 9 with firstVisible 2 is
    // entry 11.
    EXPECT_EQ(popup->GetSelectedEntry(), popup->GetEntry(11));
    EXPECT_EQ(MarkerQuads(*popup), 1); // more above only
    // Nine presses lead from row 9 back to row 0 with the window still at 2; the tenth scrolls it
    // to 1.
    for (int32_t i = 0; i < 10; ++i)
        popup->OnUp(1, 1.0f);
    EXPECT_EQ(popup->selectedRow, 0);
    EXPECT_EQ(popup->firstVisible, 1);
}

TEST_F(TreeTest, APopupPastTheRightEdgeOpensLeftwardsAndItsSubMenusFallBackRight)
{
    std::unique_ptr<cUIP_Tree> popup = Open(2);
    ASSERT_NE(popup, nullptr);
    const float w = static_cast<float>(popup->GetPopupWidth());
    // The screen is 640 by 512. With two entries the popup is 2 * 19 + 76 = 114 high, so a top of
    // 500 is pulled up to 398, and the left edge moves until the right edge lies at 640.
    popup->PlaceAt(630.0f, 500.0f);
    popup->KeepOnScreen();
    EXPECT_EQ(popup->GetX(), 640.0f - w);
    EXPECT_EQ(popup->GetY(), 512.0f - static_cast<float>(popup->GetPopupHeight()));
    EXPECT_EQ(popup->openedLeftwards, 1);
    // A negative position is raised to 0 on both axes, and the leftward mark of the previous
    // placement is cleared.
    popup->PlaceAt(-5.0f, -3.0f);
    popup->KeepOnScreen();
    EXPECT_EQ(popup->GetX(), 0.0f);
    EXPECT_EQ(popup->GetY(), 0.0f);
    EXPECT_EQ(popup->openedLeftwards, 0);

    // A popup whose owner popup opened leftwards tries the left first, and the right when that starts below 0.
    popup->openedLeftwards = 1;
    // Each popup is declared after its owner, so the unique_ptrs delete them in the reverse order
    // and no owner goes before its sub-menu.
    std::unique_ptr<cUIP_Tree> parent = Open(2, popup.get());
    std::unique_ptr<cUIP_Tree> sub = Open(2, parent.get());
    parent->PlaceAt(100.0f, 40.0f);
    parent->PositionSubMenu(*sub);
    EXPECT_EQ(sub->GetX(), 100.0f - w);
    EXPECT_EQ(sub->openedLeftwards, 1);
    // At 20 the left side would start at 20 - w, below 0, so the sub-menu goes to the parent's
    // right edge, 20 + w, and its leftward mark is cleared.
    parent->PlaceAt(20.0f, 40.0f);
    parent->PositionSubMenu(*sub);
    EXPECT_EQ(sub->GetX(), 20.0f + w);
    EXPECT_EQ(sub->openedLeftwards, 0);
    // Room on neither side: right of 0, never off the screen.
    parent->PlaceAt(w - 10.0f, 40.0f);
    // Writing the width straight into the field makes the sub-menu too wide for both sides without
    // needing a caption of that length.
    sub->widestText = 600;
    parent->PositionSubMenu(*sub);
    EXPECT_EQ(sub->GetX(), 0.0f);
    EXPECT_EQ(sub->openedLeftwards, 0);
}

TEST_F(TreeTest, RightOpensASubMenuThatTakesTheKeysAndLeftClosesIt)
{
    g_entryKind = cUIP_TreeCell::kSubMenu;
    std::unique_ptr<cUIP_Tree> popup = Open(2);
    // Row 1 is selected before the sub-menu opens, so the check of its height below can tell the
    // entry's row from the popup's top: one row down is 19.
    popup->OnDown(1, 1.0f);
    EXPECT_EQ(popup->OnRight(1, 1.0f), 1);
    // This pointer is borrowed from the popup. It is not used again after the Left below, which
    // takes the sub-menu away.
    cUIP_Tree* sub = popup->GetSubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->owner, popup.get());
    EXPECT_NE(sub->flags2 & cUI_Base::kFocused, 0u);
    EXPECT_EQ(sub->GetY(), popup->GetY() + 19.0f);
    // The key is sent to the root popup on purpose: it has to pass it down to the open sub-menu.
    popup->OnDown(1, 1.0f);
    EXPECT_EQ(sub->selectedRow, 1); // the sub-menu took it
    EXPECT_EQ(popup->FindDeepestOpen(), sub);
    EXPECT_EQ(sub->FindRootPopup(), popup.get());
    // The sub-menu refuses Left (it has an owner), so it closes; the root context popup refuses it too.
    EXPECT_EQ(popup->OnLeft(1, 1.0f), 1);
    EXPECT_EQ(popup->GetSubMenu(), nullptr);
    EXPECT_NE(popup->flags2 & cUI_Base::kFocused, 0u);
    EXPECT_EQ(popup->OnLeft(1, 1.0f), 0);
    // The hub favourites popup has no owner and keeps Left.
    std::unique_ptr<cUIP_Tree> ownerless(OpenPopupMenu(kTestKind, nullptr, nullptr));
    EXPECT_EQ(ownerless->OnLeft(1, 1.0f), 1);
}

TEST_F(TreeTest, AcceptOnADisabledOrLabelEntryDoesNothing)
{
    g_entryKind = cUIP_TreeCell::kLabel;
    std::unique_ptr<cUIP_Tree> popup = Open(2);
    // OnAccept answers 1 in all the cases here, so the close request is what shows whether an
    // entry acted.
    EXPECT_EQ(popup->OnAccept(0, 0), 1);
    EXPECT_FALSE(popup->IsCloseRequested());
    g_entryKind = cUIP_TreeCell::kAction;
    // The kind is copied into the entries while a popup is filled, so a changed g_entryKind needs
    // a new popup. The assignment opens it first and then deletes the old one.
    popup = Open(2);
    popup->GetEntry(0)->enabled = 0;
    popup->GetEntry(0)->action = 2;
    EXPECT_EQ(popup->OnAccept(0, 0), 1);
    EXPECT_FALSE(popup->IsCloseRequested());
    popup->GetEntry(0)->enabled = 1;
    EXPECT_EQ(popup->OnAccept(1, 0), 1); // Accept acts on the release
    EXPECT_FALSE(popup->IsCloseRequested());
    EXPECT_EQ(popup->OnAccept(0, 0), 1); // action 2 does nothing and answers 1
    EXPECT_TRUE(popup->IsCloseRequested());
}

TEST_F(TreeTest, ThePointerSelectsTheRowUnderIt)
{
    std::unique_ptr<cUIP_Tree> popup = Open(3);
    popup->PlaceAt(100.0f, 100.5f);
    // The rows start 34 below the top and are 19 high: 100 + 34 + 38 + 3 = 175 lies 3 into row 2.
    EXPECT_EQ(popup->RequestFocusAt(120.0f, 100.0f + 34.0f + 19.0f * 2 + 3.0f), 1);
    EXPECT_EQ(popup->selectedRow, 2);
    EXPECT_EQ(popup->RequestFocusAt(120.0f, 120.0f), 0);                      // above the rows
    // This shows that the popup's 100.5 counts as 100. Measured from 100.5, the point 191 would
    // still be inside row 2, which would end at 191.5; measured from 100 the rows end exactly at
    // 191.
    EXPECT_EQ(popup->RequestFocusAt(120.0f, 100.0f + 34.0f + 19.0f * 3), 0); // below the last
    // The two misses did not take away the focus that the hit gave.
    EXPECT_NE(popup->flags2 & cUI_Base::kFocused, 0u);
}

TEST_F(TreeTest, CaptionsAreGoldOnlyForTheUsersClubAndFaintWhenDisabled)
{
    // Without a game there is no user's club: no entry is gold.
    cUIP_TreeCell entry;
    entry.record = RecordRef(1, kKindClub);
    EXPECT_FALSE(cUIP_Tree::CaptionColour(entry, false, RecordRef()) == g_UIColourGold);
    EXPECT_TRUE(cUIP_Tree::CaptionColour(entry, false, RecordRef(1, kKindClub)) == g_UIColourGold);
    // With the second argument true the caption is black even for the user's club, so that case
    // outranks gold.
    EXPECT_TRUE(cUIP_Tree::CaptionColour(entry, true, RecordRef(1, kKindClub)) == g_UIColourBlack);
    EXPECT_FALSE(cUIP_Tree::CaptionColour(entry, false, RecordRef(2, kKindClub)) == g_UIColourGold);
    entry.enabled = 0;
    EXPECT_EQ(cUIP_Tree::CaptionColour(entry, false, RecordRef()).a, 100);
}

// Adds a flow with exactly three extra nodes to the tree fixture, and makes the entries page
// entries aimed at node 611. The nodes must be loaded because an entry whose target is missing
// starts nothing.
class TreeFlowTest : public TreeTest
{
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        for (uint32_t number : {611u, 9996u, 7154u})
        {
            auto node = std::make_unique<cFR_Menu>();
            node->SetId(MakePopupNode(number));
            flow.loaded.push_back(std::move(node));
        }
        g_entryKind = cUIP_TreeCell::kPage;
        g_target = MakePopupNode(611);
    }
    // The node the page entry of that record starts.
    uint32_t Started(const RecordRef& record)
    {
        // The record is set before Open, since the builder copies it into the entry at that
        // moment.
        g_record = record;
        std::unique_ptr<cUIP_Tree> popup = Open(1);
        // Emptied so that the last active node below can only come from this Accept. If nothing
        // starts, the answer is 0.
        flow.runner.active.clear();
        EXPECT_EQ(popup->OnAccept(0, 0), 1);
        EXPECT_TRUE(popup->IsCloseRequested());
        if (flow.runner.active.empty()) return 0;
        EXPECT_EQ(flow.runner.active.back()->dataHandle, record);
        // The low 16 bits hold the plain node number, which lets the tests compare with 611
        // instead of the full id made by MakePopupNode.
        return flow.runner.active.back()->GetId() & 0xFFFF;
    }

    cFR_System& flow = ui.flow;
};

TEST_F(TreeFlowTest, NodeSixElevenOpensTheEuropeanPageTheCupPageOrItself)
{
    // The target stays 611 in all four calls; just the record decides. Cups and leagues outside
    // the two special indices part ways: the cup gets 7154, the league keeps 611.
    EXPECT_EQ(Started({31, kKindLeague}), 9996u);
    EXPECT_EQ(Started({32, kKindCup}), 9996u);
    EXPECT_EQ(Started({5, kKindCup}), 7154u);
    EXPECT_EQ(Started({5, kKindLeague}), 611u);
}

TEST_F(TreeFlowTest, APageTheFlowLacksDoesNothingButSaysWhich)
{
    // The hook is a plain function pointer, so its lambda cannot capture; a static string can be
    // reached without a capture. It survives a repeated run of the test and is therefore cleared
    // first.
    static std::string traced;
    traced.clear();
    const DebugTraceFunction kept = g_DebugTraceHook;
    g_DebugTraceHook = [](const char* line) { traced += line; };
    // 4321 is not among the nodes that SetUp loaded.
    g_target = MakePopupNode(4321);
    std::unique_ptr<cUIP_Tree> popup = Open(1);
    EXPECT_EQ(popup->OnAccept(0, 0), 1);
    g_DebugTraceHook = kept;
    EXPECT_TRUE(flow.runner.active.empty());
    EXPECT_FALSE(popup->IsCloseRequested());
    EXPECT_NE(traced.find("4321"), std::string::npos);
}

TEST_F(TreeTest, EntriesComeFromTheCellPoolWhileItHasRoomAndGoBackWithThePopup)
{
    CreateUIPools();
    auto* pool = static_cast<cPoolHeap*>(GetSystem().heaps.FindByName(kTreeCellPool));
    ASSERT_NE(pool, nullptr);
    // The pool may already be in use, so the end of the test compares with this count and not with
    // 0.
    const uint32_t before = pool->CountUsed();
    {
        // The popups live in an inner block so that they are gone before the final count.
        std::unique_ptr<cUIP_Tree> popup = Open(3);
        ASSERT_NE(popup, nullptr);
        EXPECT_GT(pool->CountUsed(), before);
        EXPECT_TRUE(pool->Owns(popup->GetEntry(0)));
        // The builder passed "entry": SetText stores the caption in capitals.
        EXPECT_STREQ(popup->GetEntry(2)->caption, "ENTRY");
        EXPECT_EQ(popup->GetEntry(2)->enabled, 1);
        // More entries than the pool's blocks: plain memory, the same popup.
        std::unique_ptr<cUIP_Tree> longList = Open(150);
        ASSERT_NE(longList, nullptr);
        EXPECT_FALSE(pool->Owns(longList->GetEntry(0)));
        EXPECT_STREQ(longList->GetEntry(149)->caption, "ENTRY");
        longList.reset();
        // The popup gets two entries in place of its three. If the first array stayed behind, the
        // count after the block would be higher than before.
        popup->AllocCells(nullptr, 2); // filled again: the first array goes back
        EXPECT_TRUE(pool->Owns(popup->GetEntry(1)));
    }
    EXPECT_EQ(pool->CountUsed(), before);
}

} // namespace
