// The staff, factfile, training and comparison page functions over the compiled sample pages, shown by a flow
// menu node in a small game with a human manager: the staff slots the club fills and the action menus that
// follow the focus, the trophy of the chosen career entry brought up while the others dim, the training grid's
// focused cell, and a comparison ended on Back.
#include "ui/screens/staff_pages.h"

#include "engine/core/heap_registry.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "../runtime/ui_page_fixture.h"
#include "support/test_game.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/tactics_page.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_reports;
void KeepReport(const char* text)
{
    g_reports.emplace_back(text);
}

// The honours list's rows: the career entry's number with the kind of a completed transfer, as field 543 fills it.
constexpr uint16_t kHonourRow = 65;

class StaffPagesTest : public TestGameTest
{
protected:
    using PageFunction = int32_t (*)(cUI_Base*, int32_t);

    void SetUp() override
    {
        TestGameTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        club = Core().users.GetCurrentClub();
        ASSERT_NE(club, nullptr);
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        static const bool registered = (RegisterMenuCallbacks(), true);
        ASSERT_TRUE(registered);
    }
    void TearDown() override
    {
        if (script != nullptr) script->NotifyScriptClosing();
        g_FocusedElement = nullptr;
        g_LastReleasedInput = 0;
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        TestGameTest::TearDown();
    }

    // The compiled sample page shown by the flow's top menu node; the page function entered, which must find
    // every element it drives.
    void Open(const char* file, PageFunction function, const RecordRef& nodeRecord = {},
              const char* scriptElement = "Main")
    {
        bytes = ui_test::ReadSamplePage(file);
        ASSERT_FALSE(bytes.empty()) << file;
        page = ui_test::ShowByFlowNode(ui, bytes, file, nodeRecord);
        ASSERT_NE(page, nullptr) << file;
        script = page->FindObjectByName(scriptElement);
        ASSERT_NE(script, nullptr);
        callback = function;
        g_reports.clear();
        g_SystemMessageHook = KeepReport;
        EXPECT_EQ(callback(script, 0), 1) << file;
        g_SystemMessageHook = EmptyMessageHook;
        EXPECT_TRUE(g_reports.empty()) << file << ": " << (g_reports.empty() ? "" : g_reports[0]);
    }
    cUI_Base* Named(const char* name) const { return page->FindObjectByName(name); }
    bool Shown(const char* name) const { return Named(name)->IsShown() != 0; }
    void Focus(const char* name)
    {
        g_FocusedElement = Named(name);
        ASSERT_NE(g_FocusedElement, nullptr) << name;
        callback(script, 1);
    }

    cClub* club = nullptr;
    cUI_System ui;
    std::vector<uint8_t> bytes;
    cUI_Scene* page = nullptr;
    cUI_Base* script = nullptr;
    PageFunction callback = nullptr;
};

const char* const kActionMenus[] = {"ACTIVATOR_MENU_CHAIRMAN",      "ACTIVATOR_MENU_FIRST_TEAM_COACH",
                                    "ACTIVATOR_MENU_FITNESS_COACH", "ACTIVATOR_MENU_GK_COACH",
                                    "ACTIVATOR_MENU_YOUTH_COACH",   "ACTIVATOR_MENU_PHYSIO",
                                    "ACTIVATOR_MENU_COMMERCIAL_MANAGER", "ACTIVATOR_MENU_SCOUT"};

TEST_F(StaffPagesTest, TheSlotsShowTheClubsPeopleAndTheFocusedOnesActionMenus)
{
    cClubPersonnel& staff = club->Personnel();
    ASSERT_NE(staff.GetCoachRef().GetCoach(), nullptr);
    if (staff.GetPhysioRef().GetPhysio() != nullptr) staff.RemovePerson(staff.GetPhysioRef(), 0);
    ASSERT_EQ(staff.GetPhysioRef().GetPhysio(), nullptr);

    Open("STAFF.MNB", MenuCB_Staff);
    const RecordRef board = ChairmanOf(club->GetRef());
    EXPECT_TRUE(Shown("val_chairman"));
    EXPECT_EQ(Named("val_chairman")->dataHandle, board);
    EXPECT_EQ(Named("val_chairman")->dataLink.inputRecord, board);
    EXPECT_TRUE(Shown("val_first_team_coach"));
    EXPECT_EQ(Named("val_first_team_coach")->dataHandle, staff.GetCoachRef());
    EXPECT_FALSE(Shown("val_physio")) << "a club without a physio";
    EXPECT_EQ(Shown("val_commercial_manager"), staff.GetCommercialManagerRef().GetCommercialManager() != nullptr);
    for (const char* name : {"val_fitness_coach", "val_scout1", "ACTIVATOR_GENERAL_STAFF", "ACTIVATOR_MENU_CHAIRMAN"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_EQ(Named("MNU_TITLE_DETAILS")->dataHandle, board);

    Focus("val_first_team_coach");
    for (const char* menu : kActionMenus)
        EXPECT_EQ(Shown(menu), std::string(menu) == "ACTIVATOR_MENU_FIRST_TEAM_COACH") << menu;
    EXPECT_TRUE(Shown("ACTIVATOR_GENERAL_STAFF"));
    EXPECT_FALSE(Shown("ACTIVATOR_GENERAL_CHAIRMAN"));
    EXPECT_EQ(Named("ACTIVATOR_MENU_FIRST_TEAM_COACH")->dataHandle, staff.GetCoachRef());
    EXPECT_EQ(Named("MNU_TITLE_DETAILS")->dataHandle, staff.GetCoachRef());

    Focus("val_chairman");
    for (const char* menu : kActionMenus)
        EXPECT_EQ(Shown(menu), std::string(menu) == "ACTIVATOR_MENU_CHAIRMAN") << menu;
    EXPECT_TRUE(Shown("ACTIVATOR_GENERAL_CHAIRMAN"));
    EXPECT_FALSE(Shown("ACTIVATOR_GENERAL_STAFF"));
    EXPECT_EQ(Named("ACTIVATOR_GENERAL_CHAIRMAN")->dataHandle, board);

    // A focus off the person slots (the Back button) leaves the menus as they were.
    Focus("Back");
    EXPECT_TRUE(Shown("ACTIVATOR_MENU_CHAIRMAN"));
    EXPECT_EQ(Named("MNU_TITLE_DETAILS")->dataHandle, board);
}

TEST_F(StaffPagesTest, TheMenusThatComeUpJoinTheKeysFocusListAndThoseThatGoLeaveIt)
{
    Open("STAFF.MNB", MenuCB_Staff);
    page->focusList.RebuildIfNeeded(page);
    const auto listed = [this](const char* name)
    {
        for (int32_t i = 0; i < page->focusList.GetCount(); ++i)
            if (page->focusList.GetElement(i) == Named(name)) return true;
        return false;
    };
    EXPECT_FALSE(listed("ACTIVATOR_MENU_CHAIRMAN"));

    Focus("val_chairman");
    page->focusList.RebuildIfNeeded(page);
    EXPECT_TRUE(listed("ACTIVATOR_MENU_CHAIRMAN"));
    EXPECT_TRUE(listed("ACTIVATOR_GENERAL_CHAIRMAN"));

    Focus("val_first_team_coach");
    page->focusList.RebuildIfNeeded(page);
    EXPECT_TRUE(listed("ACTIVATOR_MENU_FIRST_TEAM_COACH"));
    EXPECT_FALSE(listed("ACTIVATOR_MENU_CHAIRMAN")) << "a hidden menu no key may reach";
}

TEST_F(StaffPagesTest, ThePageStandsForTheUsersClubNotTheRecordTheWayHereLeft)
{
    // An assignment the criteria page left with the flow: the Scout button (no record of its own) would hand it
    // on, and the scout page would find no scout in it.
    Open("STAFF.MNB", MenuCB_Staff, RecordRef(1, kKindScoutAssignment));
    EXPECT_EQ(page->flowNode->dataHandle, club->GetRef());
    EXPECT_EQ(page->dataHandle, club->GetRef());
    EXPECT_EQ(Named("Scout")->dataLink.GetInputRecord(), club->GetRef());
}

TEST_F(StaffPagesTest, TheTacticsPagesWaysToTheMatchStayHiddenOnAVisitFromTheHub)
{
    // The hub hands no fixture: neither the way into a match nor the way back to one is open, and neither
    // button is a key's to reach.
    Open("TACTICS.MNB", MenuCB_Tactics, {}, "Tactics");
    for (int32_t frame = 0; frame < 2; ++frame)
        page->Update();
    for (const char* name : {"MENU_COMPARE_TURN_OFF_GTM", "MENU_COMPARE_TURN_OFF_BTM"})
    {
        ASSERT_NE(Named(name), nullptr) << name;
        EXPECT_EQ(Named(name)->GetType(), ui_page::kTypeMenu) << name;
        EXPECT_FALSE(Shown(name)) << name;
    }
    for (int32_t i = 0; i < page->focusList.GetCount(); ++i)
        for (const char* button : {"ToMatch", "BackToMatch"})
            EXPECT_NE(page->focusList.GetElement(i), Named(button)) << button;
}

TEST(TrophyAlpha, TheChosenTrophyRisesByThreePercentOfTheGapToFullAndTheOthersDropTo64)
{
    struct Case
    {
        uint8_t alpha, raised, dimmed;
    } cases[] = {
        {64, 69, 64},   // 191 x 0.03 = 5.73
        {255, 255, 69}, // (255 - 64) x 0.03 + 64 = 69.73
        {69, 74, 64},   // below 66 after dimming: 64
        {200, 201, 68}, // 55 x 0.03 = 1.65
        {230, 231, 68}, // the gap's 3 % is under one step: one step all the same
        {252, 255, 69}, // past 252: full
        {254, 254, 69},
        {40, 46, 40}, // at or below 64 a dimmed trophy stays
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RaiseTrophyAlpha(c.alpha), c.raised) << int{c.alpha};
        EXPECT_EQ(DimTrophyAlpha(c.alpha), c.dimmed) << int{c.alpha};
    }
}

TEST_F(StaffPagesTest, TheFactfileBringsUpTheChosenEntrysTrophyAndDimsTheOthers)
{
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    const cPnPComp* league = Core().compDefinitions.Find(1);
    ASSERT_NE(league, nullptr);
    ASSERT_TRUE(league->IsLeague());
    ASSERT_EQ(league->GetDivision(), 1u);
    user->AddHonour(league->GetNumber());
    user->AddHonour(32);
    Open("FACTFILE.MNB", MenuCB_MyFactfile);
    auto* history = dynamic_cast<cUIP_SpreadSheet*>(Named("PCSS_TROPHY_HISTORY"));
    ASSERT_NE(history, nullptr);
    cUI_ListBinding* holder = history->GetValueHolder();
    ASSERT_EQ(holder->MakeStore(1), 1);
    holder->GetRefList()->Allocate(2);
    for (int32_t entry = 0; entry < 2; ++entry)
        holder->GetRefList()->Append(RecordRef(static_cast<uint16_t>(entry), kHonourRow));
    for (const char* name : {"trophy_div1", "trophy_euro_cup", "trophy_domestic_cup"})
        for (cUI_Colour& corner : Named(name)->colours)
            corner.a = 200;

    // Without the list's focus no entry is chosen: every trophy dims.
    callback(script, 1);
    EXPECT_EQ(Named("trophy_div1")->colours[0].a, 68);
    history->flags2 |= cUI_Base::kFocused;
    callback(script, 1);
    EXPECT_EQ(Named("trophy_div1")->colours[0].a, 73) << "68 + 187 x 3 %";
    EXPECT_EQ(Named("trophy_euro_cup")->colours[0].a, 64);
    EXPECT_EQ(Named("trophy_div1")->colours[0].r, 255) << "the colour stays";

    // The second entry (competition 32) takes over; the first trophy is down to 64 within two updates.
    history->selection = 1; // the first visible row: the cursor's row 0 is the second entry
    ASSERT_EQ(history->GetSelectedItem(), 1);
    callback(script, 1);
    callback(script, 1);
    EXPECT_EQ(Named("trophy_div1")->colours[3].a, 64);
    EXPECT_GT(Named("trophy_euro_cup")->colours[3].a, 64);
    for (int32_t update = 0; update < 200; ++update)
        callback(script, 1);
    EXPECT_EQ(Named("trophy_euro_cup")->colours[3].a, 255) << "the highlight reaches full";
}

TEST_F(StaffPagesTest, AnEntryWithoutACompetitionStopsTheFactfilesUpdate)
{
    Open("FACTFILE.MNB", MenuCB_MyFactfile);
    cUI_Base* history = Named("PCSS_TROPHY_HISTORY");
    cUI_ListBinding* holder = history->GetValueHolder();
    ASSERT_EQ(holder->MakeStore(1), 1);
    holder->GetRefList()->Allocate(1);
    holder->GetRefList()->Append(RecordRef(5, kHonourRow)); // no honour in entry 5
    history->flags2 |= cUI_Base::kFocused;
    Named("trophy_div2")->colours[0].a = 180;
    callback(script, 1);
    EXPECT_EQ(Named("trophy_div2")->colours[0].a, 180);
}

TEST_F(StaffPagesTest, TheTrainingGridKeepsItsFocusedCell)
{
    Open("TRAINING.MNB", MenuCB_Training);
    EXPECT_EQ(GetTrainingFocus().day, -1);
    Focus("trn_WED3");
    EXPECT_EQ(GetTrainingFocus().day, 3);
    EXPECT_EQ(GetTrainingFocus().session, 2);
    Focus("trn_SAT6");
    Focus("Back");
    EXPECT_EQ(GetTrainingFocus().day, 6) << "a focus off the grid keeps the cell";
    EXPECT_EQ(GetTrainingFocus().session, 5);
}

TEST_F(StaffPagesTest, BackEndsAComparisonOnlyWhenARowIsMarked)
{
    Open("FACTFILE.MNB", MenuCB_GenCancelCompare);
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(Named("PCSS_TROPHY_HISTORY"));
    ASSERT_NE(sheet, nullptr);
    sheet->handle = ui_page::MakeHandle(cUIP_SpreadSheet::kType, 38);
    page->TreeChanged();
    ASSERT_EQ(sheet->valueHolder.MakeStore(1), 1);
    sheet->valueHolder.SetParam(0, 4);
    sheet->valueHolder.SetParam(1, 7);
    sheet->valueHolder.SetParam(2, 9);

    g_LastReleasedInput = kInputBack;
    EXPECT_EQ(CancelPlayerComparison(), 0) << "nothing marked";
    EXPECT_EQ(sheet->valueHolder.GetParam(0), 4);
    EXPECT_EQ(sheet->valueHolder.GetParam(1), 7);

    sheet->markedRow = 2;
    g_LastReleasedInput = kInputAccept;
    EXPECT_EQ(CancelPlayerComparison(), 0) << "only Back ends it";
    g_LastReleasedInput = kInputBack;
    callback(script, 1);
    EXPECT_EQ(sheet->markedRow, -1);
    EXPECT_EQ(sheet->valueHolder.GetParam(0), 7);
    EXPECT_EQ(sheet->valueHolder.GetParam(1), -1);
    EXPECT_EQ(sheet->valueHolder.GetParam(2), -1);
    EXPECT_EQ(CancelPlayerComparison(), 0) << "already ended";
}

// The lists a comparison or a pick marks stand on their sample pages under the handles the cancel looks for, in
// its order; on the squad page, whose list it finds last, Back lets a marked row go.
TEST_F(StaffPagesTest, TheMarkedListsStandOnTheirPagesUnderTheHandlesTheCancelSeeks)
{
    const struct Case
    {
        const char* file;
        const char* sheet;
        uint32_t handle;
    } cases[] = {{"COMPARE.MNB", "PCSS_COMPARE", 22101}, {"TACTICS.MNB", "PCSS_LINE-UP", 9813},
                 {"SQUAD.MNB", "Players", 8533}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> file = ui_test::ReadSamplePage(c.file);
        cUI_Scene scene;
        ASSERT_EQ(scene.LoadFromMemory(file.data(), file.size(), c.file), 1) << c.file;
        const cUI_Base* sheet = scene.FindObjectByName(c.sheet);
        ASSERT_NE(dynamic_cast<const cUIP_SpreadSheet*>(sheet), nullptr) << c.file;
        EXPECT_EQ(scene.FindObject(c.handle), sheet) << c.file;
    }

    Open("SQUAD.MNB", MenuCB_GenCancelCompare, {}, "Squad");
    auto* players = dynamic_cast<cUIP_SpreadSheet*>(Named("Players"));
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(players->HasSheetFlag(cUIP_SpreadSheet::kMarking));
    players->markedRow = 3;
    g_LastReleasedInput = kInputBack;
    callback(script, 1);
    EXPECT_EQ(players->markedRow, -1);
}

} // namespace
