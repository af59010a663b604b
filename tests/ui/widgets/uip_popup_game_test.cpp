// The popup builders and actions over a small real game with a human manager at club 1: the player popups of
// his own and other clubs' players (own page, picks, the live match, a pending offer, free agents), the board,
// the bookmarks, a club without a scout, and what the actions change.
#include "game/clubs/club.h"
#include "game/clubs/transfer_offer.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "support/test_game.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/live_match_flags.h"
#include "ui/widgets/uip_popup_actions.h"
#include "ui/widgets/uip_tree.h"
#include "../runtime/ui_page_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace ui_test;

// Opens popups for records of a small running game and compares their entries with lists of action
// codes, then runs single actions and reads the effect back from the user, the scout, the player,
// the match engine or the globals. The set-up joins as manager of club 1 and picks one player from
// that club's squad and one from club 2's. What a popup offers depends on the element that opens
// it, the flow pages shown and the state of the game, so each test changes those first and then
// builds a new popup. The match, popup and focus globals are shared between tests and must be left
// cleared.
class PopupGameTest : public PageTest
{
protected:
    // The base goes first because the page used below comes with it. A failed ASSERT in here keeps
    // the test body from running, so the tests use user, own and other without checking them
    // again.
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        user = game.Core().users.GetCurrentUser();
        ASSERT_NE(user, nullptr);
        // The default opener of the popups: it knows its page but is not one of the page's
        // elements, and its handle marks it as no special list.
        owner.scene = &page;
        const RecordRefList& squad = UserClub().Personnel().GetSquad();
        ASSERT_GT(squad.GetLength(), 0);
        own = squad.Get(0);
        other = OtherPlayer();
        ASSERT_TRUE(other.IsSet());
    }
    void TearDown() override
    {
        ResetInputState();
        // A test may have pointed this at a menu node on its own stack, which is gone by now, so
        // it is cleared before the base tears the page down.
        page.flowNode = nullptr;
        PageTest::TearDown();
    }
    cClub& UserClub() const { return *game.Core().users.GetCurrentClubRef().GetClub(); }
    // Gives an unset record when club 2 is missing or has no squad; the set-up turns that into a
    // failure.
    RecordRef OtherPlayer() const
    {
        const cClub* club = RecordRef(2, kKindClub).GetClub();
        return club != nullptr && club->Personnel().GetSquad().GetLength() > 0 ? club->Personnel().GetSquad().Get(0)
                                                                                : RecordRef();
    }
    // The caller gets sole ownership, so the global is cleared; otherwise it would still point at
    // the popup after the unique_ptr has deleted it. Callers that go on to use the result check it
    // for null first or rely on the record having a popup.
    std::unique_ptr<cUIP_Tree> Popup(const RecordRef& record, cUI_Base* by = nullptr)
    {
        std::unique_ptr<cUIP_Tree> popup(OpenContextPopup(record, by != nullptr ? by : &owner));
        g_OpenContextPopup = nullptr; // the test owns it
        return popup;
    }
    // The entries' action codes (page entries as 1000 + their node number), and which are enabled.
    static std::vector<int32_t> Codes(const cUIP_Tree& popup, std::vector<int32_t>* enabled = nullptr)
    {
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < popup.GetEntryCount(); ++i)
        {
            const cUIP_TreeCell& e = *popup.GetEntry(i);
            // Only the low 16 bits of the target node are kept. Node 7681 reads as 8681, well
            // clear of the plain action codes the tests expect, which all lie below 1000.
            codes.push_back(e.kind == cUIP_TreeCell::kPage ? 1000 + static_cast<int32_t>(e.targetNode & 0xFFFF)
                                                            : e.action);
            // Appends without clearing, so a vector used for a second popup must be cleared in
            // between or the indexes would still read the first popup's flags.
            if (enabled != nullptr) enabled->push_back(e.enabled);
        }
        return codes;
    }
    // Runs the action from a hand-made entry with no popup behind it, so a refusal comes from the
    // action itself and not from a disabled entry. In these tests 0 means refused, while 1 or
    // kPopupActionRefill means handled.
    int32_t Run(int32_t action, const RecordRef& record)
    {
        cUIP_TreeCell entry;
        entry.kind = cUIP_TreeCell::kAction;
        entry.action = action;
        entry.record = record;
        return RunPopupAction(nullptr, &entry);
    }
    // A flow page on top of the active list, showing the record.
    cFR_Menu& ShowPage(uint32_t number, const RecordRef& record, const char* file = "page")
    {
        auto node = std::make_unique<cFR_Menu>();
        node->SetId(MakePopupNode(number));
        node->SetActive(true);
        node->dataHandle = record;
        node->fileName = file;
        // The active list owns the node. The returned reference stays good when more pages are
        // pushed, because only the pointers move, not the node, but it ends when the node leaves
        // the list.
        flow.runner.active.push_back(std::move(node));
        return static_cast<cFR_Menu&>(*flow.runner.active.back());
    }

    TestGame game;
    cFR_System& flow = ui.flow;
    cUI_Poly owner;
    cUserManager* user = nullptr;
    RecordRef own, other;
};

TEST_F(PopupGameTest, AnOwnPlayerOffersListingsMessagesAndHisPageUnlessItIsShown)
{
    std::unique_ptr<cUIP_Tree> popup = Popup(own);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Codes(*popup), (std::vector<int32_t>{6, 7, 1000 + 7681, 8, 9, 11, 12, 1000 + 16493}));

    // On his own page the page entry goes; on a squad list of the tactics page the picks come first.
    cFR_Menu& shown = ShowPage(16493, own, "TACTICS");
    page.flowNode = &shown;
    // The eight entries above less page 16493.
    EXPECT_EQ(Popup(own)->GetEntryCount(), 7);
    cUI_Poly squadList;
    // Record and page are the same as in the call before; only the opener differs. So it is the
    // spreadsheet handle that brings in picks 28 and 29, giving nine entries instead of seven.
    squadList.handle = ui_page::MakeHandle(ui_page::kTypeSpreadSheet, 86);
    squadList.scene = &page;
    popup = Popup(own, &squadList);
    std::vector<int32_t> enabled;
    EXPECT_EQ(Codes(*popup, &enabled), (std::vector<int32_t>{28, 29, 6, 7, 1000 + 7681, 8, 9, 11, 12}));
    EXPECT_EQ(enabled[1], 0); // nothing picked yet to cancel
}

TEST_F(PopupGameTest, DuringAMatchAPlayerPopupKeepsOnlyThePicksAndThePage)
{
    // Page 1184 on the active list is enough: no fixture is bound to the match engine here.
    ShowPage(1184, RecordRef(1, kKindFixture));
    EXPECT_EQ(Codes(*Popup(own)), (std::vector<int32_t>{1000 + 16493}));
    // Node 16493 for him too, although outside a match another club's player has 16494 as his last
    // entry.
    EXPECT_EQ(Codes(*Popup(other)), (std::vector<int32_t>{1000 + 16493}));
}

TEST_F(PopupGameTest, AnOfferInItsLastStateDisablesTheListingsAndMessages)
{
    cTransferOffer offer(own, RecordRef(2, kKindClub));
    offer.SetState(16);
    ASSERT_GE(game.Core().transfers.AddOffer(offer), 0);
    std::vector<int32_t> enabled;
    const std::vector<int32_t> codes = Codes(*Popup(own), &enabled);
    // The flags are compared by position, so the codes must match first. A pending offer removes
    // no entry: it disables the first six, page 7681 among them, and leaves action 12 and page
    // 16493 enabled.
    ASSERT_EQ(codes, (std::vector<int32_t>{6, 7, 1000 + 7681, 8, 9, 11, 12, 1000 + 16493}));
    EXPECT_EQ(enabled, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(PopupGameTest, AnotherClubsPlayerOffersShortlistBidsAndScouting)
{
    std::vector<int32_t> enabled;
    std::vector<int32_t> codes = Codes(*Popup(other), &enabled);
    // Five entries at least, so that the first four can be copied and the last one is not among
    // them. What lies between is left open.
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ((std::vector<int32_t>(codes.begin(), codes.begin() + 4)), (std::vector<int32_t>{1, 5, 3, 4}));
    EXPECT_EQ(codes.back(), 1000 + 16494);
    EXPECT_EQ(enabled[1], 1); // a bid
    EXPECT_EQ(enabled[3], 0); // no free agent

    // A free agent may be bid for unless he has a second club.
    cPlayer& player = *other.GetPlayer();
    player.Fields().squadStatus = 0x800;
    enabled.clear();
    Codes(*Popup(other), &enabled);
    EXPECT_EQ(enabled[1], 1);
    // The status of 0x800 stays as it was, so this field alone turns the bid from enabled to
    // disabled.
    player.Fields().prevLoanClub = 3;
    enabled.clear();
    Codes(*Popup(other), &enabled);
    EXPECT_EQ(enabled[1], 0);
}

TEST_F(PopupGameTest, TheBoardsRequestsWaitWhileATalkWithTheChairmanIsPending)
{
    const RecordRef board = ChairmanOf(UserClub().GetRef());
    std::vector<int32_t> before;
    EXPECT_EQ(Codes(*Popup(board), &before), (std::vector<int32_t>{13, 14, 15, 16}));
    // At least one request must be open beforehand, or the four zeros at the end would prove
    // nothing.
    EXPECT_NE(before, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Run(16, board), 1); // message 40: the manager asks for a talk
    std::vector<int32_t> after;
    Codes(*Popup(board), &after);
    EXPECT_EQ(after, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(PopupGameTest, FifteenBookmarksShowTenRowsAndScroll)
{
    for (int32_t i = 0; i < cUserManager::kBookmarkCount; ++i)
        user->GetBookmarks()[i] = {MakePopupNode(600 + static_cast<uint32_t>(i)), RecordRef()};
    // The count is kept apart from the array, so filling the entries alone is not enough.
    user->SetBookmarkCount(cUserManager::kBookmarkCount);
    g_HubPopup = OpenPopupMenu(1, nullptr, nullptr);
    ASSERT_NE(g_HubPopup, nullptr);
    for (int32_t i = 0; i < 8; ++i)
        g_HubPopup->OnDown(1, 1.0f);
    EXPECT_EQ(g_HubPopup->GetSelectedEntry()->subMenuKind, 14);
    g_HubPopup->OnRight(1, 1.0f);
    cUIP_Tree* bookmarks = g_HubPopup->GetSubMenu();
    ASSERT_NE(bookmarks, nullptr);
    EXPECT_EQ(bookmarks->GetEntryCount(), 15);
    EXPECT_EQ(bookmarks->visibleRows, 10);
    EXPECT_STREQ(bookmarks->GetEntry(0)->caption, " "); // a page the flow has not loaded
    for (int32_t i = 0; i < 14; ++i)
        bookmarks->OnDown(1, 1.0f);
    // Fourteen steps lead from row 0 to row 14, the last. With ten rows in view the window then
    // has to start at 14 - 9 = 5.
    EXPECT_EQ(bookmarks->firstVisible, 5);
    // Deleting the popup must also clear the global, which would otherwise dangle into the next
    // test.
    delete g_HubPopup;
    EXPECT_EQ(g_HubPopup, nullptr);
}

TEST_F(PopupGameTest, WithoutAScoutTheScoutEntriesAreDisabledAndItsActionsRefused)
{
    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    // From here on the user's club has no scout, which the next check confirms before any popup is
    // built.
    ASSERT_EQ(UserClub().Personnel().RemovePerson(scout->GetRef(), 1), 1);
    ASSERT_EQ(GetUserScout(), nullptr);
    for (const RecordRef& record : {RecordRef(29, kKindCountry), RecordRef(2, kKindClub)})
    {
        std::unique_ptr<cUIP_Tree> popup = Popup(record);
        ASSERT_NE(popup, nullptr) << record.kind;
        EXPECT_EQ(popup->GetEntry(0)->enabled, 0) << record.kind;
        // The entry's own action is run although the entry is disabled, to show that the action
        // refuses by itself.
        EXPECT_EQ(Run(popup->GetEntry(0)->action, record), 0);
    }
    // A player's popup differs from those of a country or a club: the scouting entry is left out,
    // not disabled.
    const std::vector<int32_t> codes = Codes(*Popup(other));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 30), 0);
    EXPECT_EQ(Run(30, other), 0);
}

TEST_F(PopupGameTest, ShortlistAndScoutingToggleAndAnswerTheRefill)
{
    // Adding answers 1 and removing answers the refill, whereas scouting below answers the refill
    // both ways.
    EXPECT_EQ(Run(1, other), 1);
    EXPECT_GE(user->FindInShortlist(other), 0);
    EXPECT_EQ(Run(1, other), kPopupActionRefill);
    EXPECT_EQ(user->FindInShortlist(other), -1);

    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(Run(30, other), kPopupActionRefill);
    EXPECT_NE(scout->FindTask(other), nullptr);
    // The whole mask is compared because both bits must be set; a test for non-zero would pass
    // with just one.
    EXPECT_EQ(other.GetPlayer()->GetPlayerFlags() & 0x3000u, 0x3000u);
    EXPECT_EQ(Run(30, other), kPopupActionRefill);
    EXPECT_EQ(scout->FindTask(other), nullptr);
    // Wrong kinds change nothing.
    EXPECT_EQ(Run(30, RecordRef(2, kKindClub)), 0);
    EXPECT_EQ(Run(1, RecordRef()), 0);
}

TEST_F(PopupGameTest, TheTransferListToggleKeepsOtherListingsAndTheLoanListToggles)
{
    cPlayer& player = *own.GetPlayer();
    EXPECT_EQ(Run(6, own), 1);
    EXPECT_TRUE(player.IsTransferListed());
    EXPECT_EQ(Run(6, own), 1);
    EXPECT_FALSE(player.IsTransferListed());
    for (uint16_t status : {0x20, 0x40})
    {
        // With either of these statuses the action still answers 1, so only the unchanged status
        // shows that it left the listing alone.
        player.Fields().squadStatus = status;
        EXPECT_EQ(Run(6, own), 1);
        EXPECT_EQ(player.GetSquadStatus(), status);
    }
    // Replaces the 0x40 left by the loop, so that the loan toggle starts from a plain status.
    player.Fields().squadStatus = 1;
    EXPECT_EQ(Run(7, own), 1);
    EXPECT_TRUE(player.IsLoanListed());
    EXPECT_EQ(Run(7, own), 1);
    EXPECT_FALSE(player.IsLoanListed());
}

TEST_F(PopupGameTest, PlayAndPauseOfTheLiveFixtureToggle)
{
    // A fixture of clubs 1 and 2 tomorrow, in the first running stage.
    cCompStage* stage = nullptr;
    // Takes the first competition that has a stage; numbers without a definition, or with a null
    // stage, are passed over.
    for (int32_t n = 1; n <= cPnPCompSystem::kHighestNumber && stage == nullptr; ++n)
        if (const cPnPComp* comp = game.Core().compDefinitions.Find(n)) stage = comp->GetStage();
    ASSERT_NE(stage, nullptr);
    // The clock counts minutes, and 1440 of them make a day.
    const auto tomorrow = static_cast<uint32_t>(game.Core().clock.GetTime() + 1440);
    cFixture* fixture = game.Core().compSystem.GetFixSystem().AddFixture(0, tomorrow, stage, 1, 2, 0);
    ASSERT_NE(fixture, nullptr);
    cMatchEngine& engine = game.Core().matchEngine;
    EXPECT_EQ(Run(18, fixture->GetRef()), 0); // not the live match
    engine.BindFixture(fixture);
    engine.SetRunState(8);
    // Both flags start from zero: the first run gives run 1 and paused 0, the second run 0 and
    // paused 1.
    g_MatchRun = g_MatchUserPaused = 0;
    EXPECT_EQ(Run(18, fixture->GetRef()), 1);
    EXPECT_EQ(g_MatchRun, 1);
    EXPECT_EQ(g_MatchUserPaused, 0);
    EXPECT_EQ(Run(18, fixture->GetRef()), 1);
    EXPECT_EQ(g_MatchRun, 0);
    EXPECT_EQ(g_MatchUserPaused, 1);
    std::unique_ptr<cUIP_Tree> popup = Popup(fixture->GetRef());
    EXPECT_EQ(Codes(*popup), (std::vector<int32_t>{18, 17, 19}));
    EXPECT_EQ(Run(17, fixture->GetRef()), 1);
    EXPECT_EQ(g_MatchStopPending, 1);
    EXPECT_EQ(engine.GetRunState(), 9);
    g_MatchStopPending = g_MatchUserPaused = 0;
    engine.BindFixture(nullptr);
    // With the engine unbound the same fixture loses its match actions, and only the link to page
    // 1184 is left.
    EXPECT_EQ(Codes(*Popup(fixture->GetRef())), (std::vector<int32_t>{1000 + 1184}));
}

TEST_F(PopupGameTest, AnActionWaitsForAGameStepRunningOnAnotherThread)
{
    std::promise<void> locked, release;
    std::thread step([&] {
        // The lock is recursive, so it has to be held by another thread; the test's own thread
        // could simply take it again and would never wait.
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        locked.set_value();
        release.get_future().wait();
    });
    // Without this wait the action could start before the lock is held and finish at once.
    locked.get_future().wait();
    std::atomic<bool> done{false};
    std::thread action([&] {
        Run(1, other);
        done = true;
    });
    // However long the step runs, the shortlist does not change under it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep gives an action that does not wait the time to finish and be caught. These checks
    // are EXPECT, not ASSERT, because returning here would destroy threads that are not yet
    // joined, and that ends the program.
    EXPECT_FALSE(done);
    EXPECT_EQ(user->FindInShortlist(other), -1);
    // Must come before the joins: the step thread holds the lock until this arrives, and the
    // action waits for the lock.
    release.set_value();
    step.join();
    action.join();
    EXPECT_TRUE(done);
    EXPECT_GE(user->FindInShortlist(other), 0);
}

TEST_F(PopupGameTest, APickWithoutASquadListOnThePageAnswersNothing)
{
    // The page holds no spreadsheet element and no popup is passed, so these actions have no list
    // to work on.
    EXPECT_EQ(Run(28, own), 0);
    EXPECT_EQ(Run(29, own), 0);
    EXPECT_EQ(Run(27, own), 0);
    EXPECT_EQ(Run(35, own), 0);
}

TEST_F(PopupGameTest, ATextOpensItsRecordsPopupWithKeyZeroAndClosesItWithBack)
{
    cUI_Text text;
    text.scene = &page;
    text.dataHandle = other;
    // The first argument is 1 for the press and 0 for the release; both are answered with 1, so
    // the return value does not tell whether a popup opened.
    EXPECT_EQ(text.OnKeyZero(1, 0), 1);
    EXPECT_EQ(text.GetPopup(), nullptr); // it acts on the release
    EXPECT_EQ(text.OnKeyZero(0, 0), 1);
    ASSERT_NE(text.GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, text.GetPopup());
    EXPECT_NE(text.GetPopup()->flags2 & cUI_Base::kFocused, 0u);
    EXPECT_EQ(text.OnDown(1, 1.0f), 1); // the popup takes the keys
    EXPECT_EQ(text.GetPopup()->selectedRow, 1);
    EXPECT_EQ(text.OnBack(0), 1);
    EXPECT_EQ(text.GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);
    // With no popup left to close, Back is not taken and can go to someone else.
    EXPECT_EQ(text.OnBack(0), 0);
    // An element marked by its type bit opens none.
    text.flags2 |= cUI_Base::kTypeBit;
    EXPECT_EQ(text.OnKeyZero(0, 0), 0);
    EXPECT_EQ(text.GetPopup(), nullptr);
}

TEST_F(PopupGameTest, ThePageDrawsOpenPopupsAndTheirOwnersCloseThem)
{
    auto owned = std::make_unique<cUI_Text>();
    cUI_Text& text = *owned;
    text.handle = ui_page::MakeHandle(ui_page::kTypeText, 7);
    text.scene = &page;
    text.dataHandle = other;
    page.elements.push_back(std::move(owned));
    page.TreeChanged();
    ASSERT_EQ(text.OnKeyZero(0, 0), 1);
    cUIP_Tree* popup = text.GetPopup();
    ASSERT_NE(popup, nullptr);
    page.Draw();
    EXPECT_EQ(text.GetPopup(), popup); // drawn, and kept
    EXPECT_NE(popup->layers[cUIP_Tree::kFrameLayer].GetMesh(), nullptr);
    // The pointer chooses "add to the shortlist": the entry has done its work, and the popup stays on its page
    // until its owner closes it.
    ASSERT_EQ(popup->GetEntry(0)->action, 1);
    // A release without a point acts on the selected row, here still the first, whose action was
    // checked just before.
    EXPECT_EQ(popup->OnMouseButton(0, 1.0f, nullptr), 1);
    EXPECT_GE(user->FindInShortlist(other), 0);
    page.Draw();
    EXPECT_EQ(text.GetPopup(), popup);
    EXPECT_EQ(text.OnBack(0), 1);
    EXPECT_EQ(text.GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);

    // The hub favourites popup goes once an entry has opened a page.
    g_HubPopup = OpenPopupMenu(1, nullptr, nullptr);
    page.Draw();
    ASSERT_NE(g_HubPopup, nullptr);
    // Set by hand in place of an entry that opened a page. The draw before it shows that the popup
    // stays while the flag is unset; the next one deletes it.
    g_HubPopup->style |= cUIP_Tree::kCloseRequested;
    page.Draw();
    EXPECT_EQ(g_HubPopup, nullptr);
}

TEST_F(PopupGameTest, ATextWithoutARecordOpensThePopupOfItsPagesRecordNotItsFlowNodes)
{
    cFR_Menu node;
    node.dataHandle = own;
    page.flowNode = &node;
    // A different player from the flow node's, so the record in the first entry tells which of the
    // two was used.
    page.dataHandle = other;
    auto owned = std::make_unique<cUI_Text>();
    cUI_Text& text = *owned;
    text.handle = ui_page::MakeHandle(ui_page::kTypeText, 7);
    text.scene = &page;
    page.elements.push_back(std::move(owned));
    page.TreeChanged();
    ASSERT_EQ(text.OnKeyZero(0, 0), 1);
    ASSERT_NE(text.GetPopup(), nullptr);
    ASSERT_GT(text.GetPopup()->GetEntryCount(), 0);
    EXPECT_EQ(text.GetPopup()->GetEntry(0)->record, other);
    // Clears the global pointer along with the popup before the test ends.
    text.ClosePopup();
}

TEST_F(PopupGameTest, SpaceOpensTheHubFavouritesAndSpaceAgainGivesTheFocusBack)
{
    auto hub = std::make_unique<cFR_ExceptionFlag>();
    std::snprintf(hub->name, sizeof hub->name, "HubSystem");
    flow.runner.exceptions.push_back(std::move(hub));
    cUI_Poly focused;
    // Gives the popup a previous holder of the focus to hand it back to.
    g_FocusedElement = &focused;
    EXPECT_EQ(ToggleHubFavourites(1), 1); // nothing on the press
    EXPECT_EQ(g_HubPopup, nullptr);
    EXPECT_EQ(ToggleHubFavourites(0), 1);
    ASSERT_NE(g_HubPopup, nullptr);
    EXPECT_EQ(g_FocusedElement, g_HubPopup);
    EXPECT_EQ(g_HubPopup->GetEntryCount(), 9);
    EXPECT_TRUE(g_HubPopup->IsLarge());
    EXPECT_EQ(ToggleHubFavourites(0), 1);
    EXPECT_EQ(g_HubPopup, nullptr);
    EXPECT_EQ(g_FocusedElement, &focused);
    // Not while the hub system is switched off.
    flow.runner.exceptions.back()->enabled = 0;
    // The key is still answered with 1 while the hub is off, so only the null popup shows that
    // nothing opened.
    EXPECT_EQ(ToggleHubFavourites(0), 1);
    EXPECT_EQ(g_HubPopup, nullptr);
    // The element is a local of this test, and the global must not outlive it.
    g_FocusedElement = nullptr;
}

} // namespace
