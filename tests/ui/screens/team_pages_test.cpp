// The tactics and pre-match pages on small pages made by the page compiler's writer, shown by a flow menu node
// over a small game whose human manager has his next fixture: markers up to the first empty place, the glide
// toward a new formation, the passing and marking animations, a short line-up completed on entering; both
// line-ups of the fixture laid out by formation, transparent until their side fades in, and the enter that
// needs a fixture; a swap on the line-up redraws the markers of the places it changed.
#include "ui/screens/prematch_page.h"
#include "ui/screens/tactics_page.h"

#include "../runtime/ui_font_fixture.h"
#include "../runtime/ui_page_fixture.h"
#include "engine/core/heap_registry.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/match/live_match_fixture.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "platform/path_resolver.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/menu_questions.h"
#include "ui/screens/team_pitch.h"
#include "ui/screens/team_selection_fields.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ui_test;

class TeamPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        club = game.Core().users.GetCurrentClubRef().GetClub();
        ASSERT_NE(club, nullptr);
        // The UI starts on the content root (the sample pages' lists read the game through its field
        // descriptions); the archive's loose root it sets is put back for the next test's game.
        m_pathRoot = platform::GetPathRoot();
        m_looseRoot = cWadSystem::Get()->GetLooseRoot();
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        const int32_t initialised = ui.Init(640, 512, nullptr, nullptr, nullptr, 0);
        platform::SetPathRoot(m_pathRoot);
        ASSERT_EQ(initialised, 1);
        static const bool registered = (RegisterMenuCallbacks(), true);
        ASSERT_TRUE(registered);
        ASSERT_NE(club->GetSelection(club->GetLeagueRef()), nullptr);
        ASSERT_TRUE(Tactic().CopyFromLineup(club->GetRef()));
        g_FormationChanged = 0;
    }
    void TearDown() override
    {
        if (script != nullptr) script->NotifyScriptClosing();
        GetUIDrawQueue().Clear();
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        game.Core().matchEngine.Reset();
        cWadSystem::Get()->SetLooseRoot(m_looseRoot.c_str());
    }
    cTactic& Tactic() { return *GetUserActiveTactic(); }

    // A page whose script element names the page function; the flow's top menu node shows it.
    cUI_Scene* Open(content::PageFileWriter& writer, const char* function, const RecordRef& nodeRecord)
    {
        return OpenBytes(writer.Finish({}), function, nodeRecord);
    }
    cUI_Scene* OpenBytes(std::vector<uint8_t> bytes, const char* function, const RecordRef& nodeRecord)
    {
        file = std::move(bytes);
        page = ShowByFlowNode(ui, file, "fixture", nodeRecord);
        if (page == nullptr) return nullptr;
        script = page->FindObjectByName(function);
        if (script == nullptr) script = page->FindObjectByName("Script");
        EXPECT_NE(script, nullptr) << function;
        return page;
    }
    static ui_page::sElementRecord Sized(int32_t type, uint32_t id, uint16_t w, uint16_t h, uint32_t parent = 0)
    {
        ui_page::sElementRecord record = Record(type, id, parent);
        record.width = w;
        record.height = h;
        return record;
    }
    void AddScript(content::PageFileWriter& writer, const char* function)
    {
        ui_page::sElementRecord record = Record(ui_page::kTypeMenu, 1);
        record.scriptId = writer.AddString(function);
        AddNamed(writer, record, "Script");
    }
    cUI_Base* Named(const char* name) const { return page->FindObjectByName(name); }

    cUI_Scene* OpenTactics()
    {
        content::PageFileWriter writer;
        AddScript(writer, "Tactics");
        AddNamed(writer, Sized(ui_page::kTypePoly, 2, 220, 340), "MENU_FORMATION_PLAYERS");
        for (int32_t n = 1; n <= 11; ++n)
            AddNamed(writer, Sized(ui_page::kTypeTexture, 10 + static_cast<uint32_t>(n), 8, 8, FileHandle(89, 2)),
                     "formation_player_" + std::to_string(n));
        uint32_t id = 30;
        for (const char* name : {"PATIENT_PASSING", "DIRECT_PASSING", "LONG_PASSING", "COUNTER_ATTACK", "MAN_MARKING",
                                 "ZONAL"})
            AddNamed(writer, Sized(ui_page::kTypePoly, id++, 10, 10), name);
        AddNamed(writer, Record(ui_page::kTypeSelectionBox, 40), "PCSB_passing_style");
        AddNamed(writer, Record(ui_page::kTypeSelectionBox, 41), "PCSB_marking");
        return Open(writer, "Tactics", RecordRef());
    }
    void Frame(int32_t mode = 1) { MenuCB_Tactics(script, mode); }
    // Whole frames as the window runs them: the clock's tick (the elements' events), then the page's draw (its
    // messages, the page function, the data pass).
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            ui.clock.Tick(nullptr);
            page->Draw();
            GetUIDrawQueue().Clear();
        }
    }

    TestGame game;
    cFixture* fixture = nullptr;
    cClub* club = nullptr;
    cUI_System ui;
    cUI_Scene* page = nullptr;
    cUI_Base* script = nullptr;
    std::vector<uint8_t> file;
    std::string m_pathRoot, m_looseRoot;
};

TEST_F(TeamPagesTest, MarkersAreDrawnUpToTheFirstEmptyPlaceAndGlideTowardTheFormation)
{
    Tactic().SetPlayer(2, RecordRef());
    ASSERT_NE(OpenTactics(), nullptr);
    Frame(0);
    EXPECT_EQ(Tactic().CountPlayers(), 16) << "entering completes a short line-up";
    EXPECT_NE(page->refreshAll, 0) << "the line-up list, fetched before the function ran, reads it again";
    // Left (the drawings released), then redrawn by the re-enter message over a place emptied meanwhile.
    Frame(2);
    Tactic().SetPlayer(2, RecordRef());
    Frame(538);
    EXPECT_NE(GetTacticsMarker(0).sprite.GetMesh(), nullptr);
    EXPECT_NE(GetTacticsMarker(1).sprite.GetMesh(), nullptr);
    for (int32_t n = 2; n < 11; ++n)
        EXPECT_EQ(GetTacticsMarker(n).sprite.GetMesh(), nullptr) << n;
    Frame(0);

    // About 2.4 % of the remaining distance per update.
    const float w = TacticsMarkerEasing();
    EXPECT_NEAR(w, 0.0245f, 0.0005f);
    cMatchSlotRef cell;
    GetFormationSlotCell(Tactic().GetRef().index, 1, 0, cell);
    ASSERT_TRUE(cell.IsSet());
    const float target = 220.0f * static_cast<float>(cell.column) / 11.0f;
    float x = GetTacticsMarker(1).position[0];
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        Frame();
        const float expected = x + (target - x) * w;
        EXPECT_NEAR(GetTacticsMarker(1).position[0], expected, 0.01f) << frame;
        x = GetTacticsMarker(1).position[0];
    }
    EXPECT_FLOAT_EQ(Named("formation_player_2")->position[0], std::trunc(x) - 93.0f);
}

TEST_F(TeamPagesTest, AFormationChangeRedrawsTheMarkersAndOnlyTheChosenAnimationsShow)
{
    ASSERT_NE(OpenTactics(), nullptr);
    Frame(0);
    EXPECT_EQ(page->refreshAll, 0) << "a full line-up leaves the page's data as fetched";
    for (int32_t n = 0; n < 11; ++n)
        EXPECT_NE(GetTacticsMarker(n).sprite.GetMesh(), nullptr) << n;
    Named("PCSB_passing_style")->selection = 2;
    Named("PCSB_marking")->selection = 1;
    Frame();
    EXPECT_EQ(Named("PATIENT_PASSING")->IsShown(), 0);
    EXPECT_EQ(Named("DIRECT_PASSING")->IsShown(), 0);
    EXPECT_NE(Named("LONG_PASSING")->IsShown(), 0);
    EXPECT_EQ(Named("COUNTER_ATTACK")->IsShown(), 0);
    EXPECT_EQ(Named("MAN_MARKING")->IsShown(), 0);
    EXPECT_NE(Named("ZONAL")->IsShown(), 0);

    g_FormationChanged = 1;
    Frame();
    EXPECT_EQ(g_FormationChanged, 0);
    EXPECT_NE(page->refreshAll, 0) << "the role labels follow the new formation";
    EXPECT_NE(GetTacticsMarker(10).sprite.GetMesh(), nullptr);

    script->NotifyScriptClosing();
    script = nullptr;
    for (int32_t n = 0; n < 11; ++n)
        EXPECT_EQ(GetTacticsMarker(n).sprite.GetMesh(), nullptr) << "leaving releases the drawings: " << n;
}

// The compiled sample tactics page frame by frame as the window runs it (the clock, the page function, the data
// pass, the draw): a formation change is taken once, and a row held by a drag keeps its mark until it is dropped
// on another row, where the two players change places.
TEST_F(TeamPagesTest, ARowHeldByADragKeepsItsMarkUntilTheDropSwapsTheTwoPlayers)
{
    ASSERT_NE(OpenBytes(ui_test::ReadSamplePage("TACTICS.MNB"), "Tactics", RecordRef()), nullptr);
    Frames(3);
    auto* lineup = dynamic_cast<cUIP_SpreadSheet*>(Named("PCSS_LINE-UP"));
    ASSERT_NE(lineup, nullptr);
    ASSERT_GE(lineup->GetItemCount(), 16);
    const RecordRef formation = GetCurrentUserManager()->GetTacticRef();

    // The page reads itself again after a formation change; the formation boxes read their options as they
    // show them, which must not change the formation again.
    g_FormationChanged = 1;
    Frames(4);
    EXPECT_EQ(g_FormationChanged, 0) << "the page's own refetch raised the formation change again";
    EXPECT_EQ(GetCurrentUserManager()->GetTacticRef(), formation);

    // The first substitute (row 11) picked up and dropped on the second starter's row.
    const RecordRef starter = Tactic().GetPlayer(1), substitute = Tactic().GetSubstitute(0);
    ASSERT_TRUE(starter.IsOfKind(kKindPlayer));
    ASSERT_TRUE(substitute.IsOfKind(kKindPlayer));
    lineup->SetCursorRow(11);
    ASSERT_EQ(lineup->GetSelectedItem(), 11);
    cUI_Sprite dragged;
    ASSERT_EQ(lineup->BuildDragSprite(dragged), 1);
    Frames(4);
    EXPECT_EQ(lineup->GetMarkedRow(), 11) << "the held row lost its mark before the drop";
    lineup->SetCursorRow(1);
    lineup->OnAccept(0, nullptr);
    Frames(2);
    EXPECT_EQ(Tactic().GetPlayer(1), substitute);
    EXPECT_EQ(Tactic().GetSubstitute(0), starter);
    EXPECT_EQ(lineup->GetMarkedRow(), -1);
    // Leaving the page hands his choice to his club's selection, which a match he skips is played with.
    Frame(2);
    EXPECT_EQ(club->GetLineup()->GetStarter(1).player, substitute);
    EXPECT_EQ(club->GetLineup()->GetBench(0).player, starter);
}

// What a marker's drawing shows: each quad's place and texels (the art, then the number's glyphs).
std::vector<float> Drawn(const PitchMarker& marker)
{
    std::vector<float> drawn;
    if (const cUI_SpriteMesh* mesh = marker.sprite.GetMesh())
        for (const cUI_MeshQuad& quad : mesh->quads)
            drawn.insert(drawn.end(), {quad.left, quad.top, quad.width, quad.u0, quad.v0, quad.u1, quad.v1});
    return drawn;
}

// Two rows of the sample page's line-up exchanged by marking one and accepting on the other: the places whose
// player changed show the new player's marker as a fresh build draws it, without a formation change.
TEST_F(TeamPagesTest, ASwapOnTheLineupRedrawsTheMarkersOfThePlacesItChanged)
{
    struct Case
    {
        const char* what;
        int32_t marked, dropped; // line-up rows: 0-10 the places, 11-15 the substitutes, then the squad
    } cases[] = {{"two starters", 3, 1}, {"a substitute brought on", 11, 1}, {"a squad player brought on", 16, 2}};
    // The markers' numbers are drawn in the shell's fonts.
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    const int32_t fonts = StartSampleFonts(ui.fonts, cLocale::kEnglish);
    platform::SetPathRoot(m_pathRoot);
    ASSERT_EQ(fonts, 0);
    ASSERT_NE(OpenBytes(ui_test::ReadSamplePage("TACTICS.MNB"), "Tactics", RecordRef()), nullptr);
    auto* lineup = dynamic_cast<cUIP_SpreadSheet*>(Named("PCSS_LINE-UP"));
    ASSERT_NE(lineup, nullptr);
    Frames(3);
    ASSERT_GT(lineup->GetItemCount(), 16);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RecordRef incoming = lineup->GetValueHolder()->GetItemRef(c.marked), outgoing = Tactic().GetPlayer(c.dropped);
        ASSERT_TRUE(incoming.IsOfKind(kKindPlayer));
        ASSERT_NE(WornShirtNumber(*incoming.GetPlayer()), WornShirtNumber(*outgoing.GetPlayer()));
        const std::vector<float> before = Drawn(GetTacticsMarker(c.dropped));
        const int32_t starterMarker = c.marked < 11 ? c.marked : -1;
        lineup->SetCursorRow(static_cast<int16_t>(c.marked));
        lineup->OnKeyNine(0);
        Frames(1);
        ASSERT_EQ(lineup->GetMarkedRow(), c.marked);
        lineup->SetCursorRow(static_cast<int16_t>(c.dropped));
        lineup->OnAccept(0, nullptr);
        Frames(2);
        ASSERT_EQ(Tactic().GetPlayer(c.dropped), incoming);

        EXPECT_EQ(GetTacticsMarker(c.dropped).record, incoming);
        if (starterMarker >= 0)
        {
            EXPECT_EQ(GetTacticsMarker(starterMarker).record, outgoing);
        }
        const std::vector<float> dropped = Drawn(GetTacticsMarker(c.dropped));
        const std::vector<float> other = starterMarker >= 0 ? Drawn(GetTacticsMarker(starterMarker)) : dropped;
        g_FormationChanged = 1;
        Frames(1);
        EXPECT_NE(Drawn(GetTacticsMarker(c.dropped)), before) << "the shirt numbers drawn differ";
        EXPECT_EQ(dropped, Drawn(GetTacticsMarker(c.dropped))) << "the place's marker kept the old player's number";
        if (starterMarker >= 0)
        {
            EXPECT_EQ(other, Drawn(GetTacticsMarker(starterMarker)));
        }
    }
}

std::vector<std::string> g_reports;
void KeepReport(const char* text)
{
    g_reports.emplace_back(text);
}

// The sample pages as compiled carry every element their page functions drive.
TEST_F(TeamPagesTest, TheCompiledSamplePagesHoldEveryElementTheirFunctionsDrive)
{
    struct Case
    {
        const char* file;
        const char* function;
        int32_t (*callback)(cUI_Base*, int32_t);
    } cases[] = {{"TACTICS.MNB", "Tactics", MenuCB_Tactics}, {"PREMATCH.MNB", "PreMatch", MenuCB_PreMatch}};
    for (const Case& c : cases)
    {
        std::ifstream in(std::string(TOLVANE_SAMPLE_ROOT) + "/ASSETS/English/MENUS/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ui.flow.runner.active.clear();
        ASSERT_NE(OpenBytes(bytes, c.function, fixture->GetRef()), nullptr) << c.file;
        ASSERT_NE(script, nullptr) << c.file;
        if (c.callback == MenuCB_Tactics)
        {
            // The line-up's rows are exchanged by a drag, or by marking one and accepting on another.
            const auto* lineup = dynamic_cast<const cUIP_SpreadSheet*>(page->FindObjectByName("PCSS_LINE-UP"));
            ASSERT_NE(lineup, nullptr);
            EXPECT_TRUE(lineup->HasSheetFlag(cUIP_SpreadSheet::kMarking));
            EXPECT_TRUE(lineup->HasSheetFlag(cUIP_SpreadSheet::kSwapOnAccept));
            // The comparison's cancel and the pick actions find it by its packed handle (type 85, id 38).
            EXPECT_EQ(page->FindObject(9813), lineup);
        }
        g_reports.clear();
        g_SystemMessageHook = KeepReport;
        EXPECT_EQ(c.callback(script, 0), 1) << c.file;
        g_SystemMessageHook = EmptyMessageHook;
        EXPECT_TRUE(g_reports.empty()) << c.file << ": " << (g_reports.empty() ? "" : g_reports[0]);
        c.callback(script, 2);
    }
    script = nullptr;
}

class PreMatchPageTest : public TeamPagesTest
{
protected:
    cUI_Scene* OpenPreMatch(const RecordRef& nodeRecord)
    {
        content::PageFileWriter writer;
        AddScript(writer, "PreMatch");
        AddNamed(writer, Record(ui_page::kTypePoly, 2), "HINGE_FIXTURE");
        AddNamed(writer, Sized(ui_page::kTypePoly, 3, 170, 220), "HOME_PLAYERS");
        AddNamed(writer, Sized(ui_page::kTypePoly, 4, 170, 220), "AWAY_PLAYERS");
        uint32_t id = 10;
        for (const char* side : {"home", "away"})
            for (int32_t n = 1; n <= 11; ++n)
            {
                const std::string marker = std::string("plyr_") + side + "_" + std::to_string(n);
                AddNamed(writer, Sized(ui_page::kTypePoly, id++, 10, 10), marker);
                AddNamed(writer, Record(ui_page::kTypeText, id++), marker + "_name");
                AddNamed(writer, Record(ui_page::kTypeText, id++), marker + "_number");
            }
        return Open(writer, "PreMatch", nodeRecord);
    }
};

TEST_F(PreMatchPageTest, BothLineupsAreLaidOutByFormationUnseenUntilTheyFadeIn)
{
    ASSERT_NE(OpenPreMatch(fixture->GetRef()), nullptr);
    ASSERT_EQ(MenuCB_PreMatch(script, 0), 1);
    EXPECT_EQ(g_PreMatchFixture, fixture->GetRef());
    EXPECT_EQ(Named("HINGE_FIXTURE")->dataHandle, fixture->GetRef());

    const cPlayer* keeper = Tactic().GetPlayer(0).GetPlayer();
    ASSERT_NE(keeper, nullptr);
    const bool userAtHome = fixture->GetHomeClubRef() == club->GetRef();
    const std::string side = userAtHome ? "plyr_home_1" : "plyr_away_1";
    EXPECT_EQ(std::string(Named((side + "_name").c_str())->GetText()), keeper->GetSurname());
    EXPECT_EQ(std::string(Named((side + "_number").c_str())->GetText()), std::to_string(WornShirtNumber(*keeper)));

    // The goalkeeper stands in column 5, row 0: x = 17 - W / 2, y = H x 5 / 11 - H / 2 + 20.
    const cUI_Base* home = Named("plyr_home_1");
    EXPECT_FLOAT_EQ(home->position[0], std::trunc(170.0f * 0.0f / 17.0f - 85.0f + 17.0f));
    EXPECT_FLOAT_EQ(home->position[1], std::trunc(220.0f * 5.0f / 11.0f - 110.0f + 20.0f));
    for (const char* name : {"plyr_home_4", "plyr_away_9_name", "plyr_home_11_number"})
        EXPECT_EQ(Named(name)->colours[0].a, 0) << name;
    // The away side is seen from the other end.
    EXPECT_FLOAT_EQ(Named("plyr_away_1")->position[0], std::trunc(170.0f * 16.0f / 17.0f - 85.0f + 17.0f));
}

// The compiled sample page opened as the flow opens a page, frame by frame: its own requests fade the home side
// in, then switch to the away side; the user's side shows his tactic as he left it on the tactics page.
TEST_F(PreMatchPageTest, TheSamplePageFadesTheHomeSideInThenSwitchesToTheAwaySideWithTheUsersOwnChoice)
{
    // A substitute brought on for the second place, as a drag on the tactics page does.
    const RecordRef starter = Tactic().GetPlayer(1), substitute = Tactic().GetSubstitute(0);
    Tactic().SetPlayer(1, substitute);
    Tactic().SetSubstitute(0, starter);
    const cPlayer* brought = substitute.GetPlayer();
    ASSERT_NE(brought, nullptr);

    ASSERT_NE(OpenBytes(ui_test::ReadSamplePage("PREMATCH.MNB"), "PreMatch", fixture->GetRef()), nullptr);
    cFR_Menu& node = static_cast<cFR_Menu&>(*ui.flow.runner.active.back());
    node.ActivateScene(1);
    ui.SetCurrentScene(page);
    ui.clock.SetPlayMode(1); // a frame a tick, as the window runs it
    Frames(30);
    const std::string side = fixture->GetHomeClubRef() == club->GetRef() ? "plyr_home_2" : "plyr_away_2";
    EXPECT_EQ(std::string(Named((side + "_name").c_str())->GetText()), brought->GetSurname());
    for (const char* name : {"plyr_home_1", "plyr_home_11_name", "plyr_home_6_number"})
        EXPECT_GT(Named(name)->colours[0].a, 240) << name;
    for (const char* name : {"plyr_away_1", "plyr_away_11_name"})
        EXPECT_EQ(Named(name)->colours[0].a, 0) << name;

    Frames(150);
    // The switch fades the home side out while the away side comes in.
    for (const char* name : {"plyr_away_1", "plyr_away_11_name", "plyr_away_6_number"})
        EXPECT_GT(Named(name)->colours[0].a, 240) << name;
    for (const char* name : {"plyr_home_1", "plyr_home_11_name"})
        EXPECT_LT(Named(name)->colours[0].a, 15) << name;
}

TEST_F(PreMatchPageTest, TheEnterNeedsAFixtureFromTheNodeOrStillHeld)
{
    ASSERT_NE(OpenPreMatch(club->GetRef()), nullptr);
    EXPECT_EQ(MenuCB_PreMatch(script, 0), 0) << "a node record that is not a fixture";
    MenuCB_PreMatch(script, 2);
    ui.flow.runner.active.front()->dataHandle = RecordRef();
    page->flowNode = nullptr;
    EXPECT_EQ(MenuCB_PreMatch(script, 0), 0) << "no node and no fixture held since the reset";
}
} // namespace
