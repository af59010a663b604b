// The lists and figures of the sample pages over a small real game with a human manager, as the flow opens them:
// each shows what the game holds (the club's fixtures, the league table with the user's club marked, the market
// with its players' values, the country's cups with their named rounds, the squad, the staff search, the league
// calendar, the manager's record, the club's and a match's figures, a centre in depth, each centre's building
// choices, the staff's skills and the progressor's events by whom they concern).
#include "sample_page_game.h"

#include "../runtime/ui_font_fixture.h"

#include "game/clubs/club_centres.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/facility_types.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/progressor.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/clubs_table.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "engine/core/string_table.h"
#include "app/common/save_slot_file.h"
#include "support/scratch_folder.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/save_slot_fields.h"
#include "ui/widgets/uip_field.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"

namespace
{

class PageListsTest : public SamplePageGameTest
{
protected:
    // Six weeks in, when the league and the cups have drawn their fixtures.
    void SetUp() override
    {
        SamplePageGameTest::SetUp();
        ASSERT_EQ(game.AdvanceDays(45), 45);
    }
    int32_t ClubToJoin() override { return FirstClubOfARunningLeague(); }
    // The club's first played fixture (not a friendly), the days played on until it has played one; empty when
    // it has none.
    RecordRef FirstPlayedFixture()
    {
        FixtureFilter played;
        played.club = club->GetRef();
        played.playedOnly = true;
        played.friendly = 0;
        RecordRefList fixtures(100);
        for (int32_t day = 0; day < 60 && Core().compSystem.GetFixSystem().QueryFixtures(&fixtures, played) == 0;
             ++day)
            EXPECT_EQ(game.AdvanceDays(1), 1);
        return fixtures.GetLength() > 0 ? fixtures.Get(0) : RecordRef();
    }
    // A figure the page filled: neither empty nor the reset "-".
    void ExpectFilled(const char* element) const
    {
        const std::string text = Text(element);
        EXPECT_FALSE(text.empty()) << element;
        EXPECT_NE(text, "-") << element;
    }
};

// The text cell of the sheet's column for the visible row, fetched afresh.
const cUIP_Field_Text* FetchedCell(cUI_Scene& page, const char* sheetName, int32_t column, int32_t row)
{
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(page.FindObjectByName(sheetName));
    if (sheet == nullptr) return nullptr;
    auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCellAt(column, row));
    if (cell == nullptr) return nullptr;
    cell->SetFetchNeeded(1);
    cell->Fetch(row, column);
    return cell;
}

TEST_F(PageListsTest, TheClubsFixturesListEveryFixtureOfTheUsersClubThoughThePageCarriesNoRecord)
{
    // The business menu opens the page with no record of its own.
    Open("CLUBFIXTURES.MNB");
    cUI_ListBinding* fixtures = Holder("Fixtures");
    ASSERT_NE(fixtures, nullptr);
    ASSERT_GT(fixtures->GetCount(), 20) << "a league season's fixtures";
    for (int32_t row = 0; row < fixtures->GetCount(); ++row)
    {
        const cFixture* fixture = fixtures->GetItemRef(row).GetFixture();
        ASSERT_NE(fixture, nullptr) << row;
        EXPECT_TRUE(fixture->HasClub(club->GetRef().index)) << row;
    }
}

TEST_F(PageListsTest, TheLeagueTableMarksTheUsersClubInItsColour)
{
    Open("LEAGUETABLE.MNB", club->GetLeagueRef());
    cUI_ListBinding* table = Holder("Table");
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->GetCount(), 1);
    int32_t marked = 0, others = 0;
    for (int32_t row = 0; row < table->GetCount() && row < 16; ++row)
    {
        const cUIP_Field_Text* name = FetchedCell(*page, "Table", 1, row);
        ASSERT_NE(name, nullptr) << row;
        const bool user = name->GetRecord() == club->GetRef();
        const cUI_Colour& colour = name->GetTextColour();
        const bool gold = colour.r == UserClubColour.r && colour.g == UserClubColour.g && colour.b == UserClubColour.b;
        EXPECT_EQ(gold, user) << row << " " << name->GetText();
        (user ? marked : others) += 1;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_GT(others, 0);
}

TEST_F(PageListsTest, TheMarketListsItsPlayersWithTheirValues)
{
    Open("MARKETPLAYERS.MNB");
    cUI_ListBinding* players = Holder("Players");
    ASSERT_NE(players, nullptr);
    ASSERT_GT(players->GetCount(), 0);
    const int32_t rows = players->GetCount() < 10 ? players->GetCount() : 10;
    for (int32_t row = 0; row < rows; ++row)
    {
        const cUIP_Field_Text* value = FetchedCell(*page, "Players", 2, row);
        ASSERT_NE(value, nullptr) << row;
        EXPECT_NE(value->GetText(), "-") << row;
        EXPECT_FALSE(value->GetText().empty()) << row;
    }
}

TEST_F(PageListsTest, TheCompetitionsOfferTheCountrysCupsWhoseRoundsListTheirFixtures)
{
    Open("COMPETITIONS.MNB");
    cUI_Base* firstCup = page->FindObjectByName("FirstCup");
    ASSERT_NE(firstCup, nullptr);
    const cPnPComp* cup = firstCup->dataHandle.GetCompetition();
    ASSERT_NE(cup, nullptr) << "the first cup of the country under the cursor";
    EXPECT_TRUE(cup->IsCup());
    ASSERT_NE(firstCup->GetText(), nullptr);
    EXPECT_STREQ(firstCup->GetText(), cup->GetName());
    const RecordRef cupRef = firstCup->dataHandle;
    Close();

    // On to the cup's first drawn round.
    FixtureFilter ofTheCup;
    ofTheCup.competition = cupRef;
    for (int32_t day = 0; day < 90 && Core().compSystem.GetFixSystem().QueryFixtures(nullptr, ofTheCup) == 0; ++day)
        ASSERT_EQ(game.AdvanceDays(1), 1);

    Open("CUPROUNDS.MNB", cupRef);
    cUI_ListBinding* rounds = Holder("Round");
    ASSERT_NE(rounds, nullptr);
    EXPECT_GT(rounds->GetCount(), 1) << "the cup's rounds";
    // A knockout round is named by its stage, not by a group's letter.
    EXPECT_EQ(Text("Round").rfind("GROUP", 0), std::string::npos) << Text("Round");
    ExpectFilled("Round");
    cUI_ListBinding* fixtures = Holder("Fixtures");
    ASSERT_NE(fixtures, nullptr);
    ASSERT_GT(fixtures->GetCount(), 0) << "the first round's fixtures";
    for (int32_t row = 0; row < fixtures->GetCount(); ++row)
    {
        const cFixture* fixture = fixtures->GetItemRef(row).GetFixture();
        ASSERT_NE(fixture, nullptr) << row;
        EXPECT_EQ(fixture->GetPnPComp(), cup) << row;
    }
}

TEST_F(PageListsTest, ThePlayerPageSaysHisAgeNationalityAndWhenHisContractEnds)
{
    const cPlayer* player = club->Personnel().GetSquad().Get(0).GetPlayerByIndex();
    ASSERT_NE(player, nullptr);
    Open("PLAYER.MNB", player->GetRef());
    const auto text = [this](const char* element)
    {
        const cUI_Base* found = page->FindObjectByName(element);
        return found != nullptr && found->GetText() != nullptr ? std::string(found->GetText()) : std::string();
    };
    EXPECT_EQ(text("Age"), std::to_string(player->GetAge()));
    EXPECT_NE(text("Nationality"), "");
    EXPECT_NE(text("Nationality"), "-");
    // His own club's player: the contract's end is known.
    EXPECT_NE(text("ContractEnd"), "");
    EXPECT_NE(text("ContractEnd"), "-");
}


// The squad lists the user's players whatever record the page comes with: the business pages leave a league.
TEST_F(PageListsTest, TheSquadListsTheUsersPlayersAfterTheBusinessPages)
{
    Open("SQUAD.MNB", club->GetLeagueRef());
    cUI_ListBinding* players = Holder("Players");
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->GetCount(), club->Personnel().GetSquad().GetLength());
}

// The load page over a slot never saved: the empty-slot text of the game's language in the slot's three lines,
// and no load button.
using LoadPageTest = SamplePageGameTest;
TEST_F(LoadPageTest, AnEmptySlotSaysSoAndOffersNoLoad)
{
    Open("LOADGAME.MNB");
    const std::string empty = GetInterfaceText(327);
    EXPECT_NE(empty, cStringTable::kNotLocalised);
    for (const char* line : {"SlotClub", "SlotManager", "SlotDate"})
        EXPECT_EQ(Text(line), empty) << line;
    const cUI_Base* load = page->FindObjectByName("LoadAction");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsShown());
}

// The load page shows a slot's texts as the slot file holds them: a manager's name of 127 letters stays whole
// on the page, however wide its element, and the next slot's short club name replaces the first slot's.
TEST_F(LoadPageTest, ASlotsTextsShowWholeOnThePage)
{
    ASSERT_EQ(ui_test::StartSampleFonts(ui.fonts, cLocale::kEnglish), 0);
    const std::filesystem::path saves = FreshTestFolder();
    platform::SetSaveFolder(saves.string());
    SaveSlotInfo wide;
    const std::string name(127, 'W');
    std::memcpy(wide.managerName, name.c_str(), name.size());
    std::snprintf(wide.clubName, sizeof wide.clubName, "Dinamo Brakograd");
    ASSERT_TRUE(WriteSaveSlotInfo(saves / "QV09_0.svi", wide));
    SaveSlotInfo genuine;
    std::snprintf(genuine.clubName, sizeof genuine.clubName, "Tolvane Rovers");
    ASSERT_TRUE(WriteSaveSlotInfo(saves / "QV09_1.svi", genuine));

    Open("LOADGAME.MNB");
    EXPECT_EQ(Text("SlotManager"), name);
    EXPECT_EQ(Text("SlotClub"), "Dinamo Brakograd");
    auto* slot = dynamic_cast<cUIP_SelectionBox*>(page->FindObjectByName("Slot"));
    ASSERT_NE(slot, nullptr);
    page->focusList.SetFocus(slot);
    slot->OnRight(1, 1.0f);
    slot->OnRight(0, 1.0f);
    Settle();
    EXPECT_EQ(Text("SlotClub"), "Tolvane Rovers");
    platform::SetSaveFolder("");
}

// The club page shows the user's club whatever record the page comes with: the business pages leave a league.
TEST_F(PageListsTest, TheClubPageShowsTheUsersClubAfterTheBusinessPages)
{
    Open("GAMECLUB.MNB", club->GetLeagueRef());
    EXPECT_EQ(Text("Name"), std::string(club->GetName()));
    for (const char* figure : {"Squad", "Best", "League", "Position"})
        ExpectFilled(figure);
}

// The staff search lists the coaches, physios and commercial managers the user might hire: none of his own.
TEST_F(PageListsTest, TheStaffSearchListsOtherClubsStaff)
{
    Open("STAFFSEARCH.MNB");
    cUI_ListBinding* staff = Holder("Results");
    ASSERT_NE(staff, nullptr);
    ASSERT_GT(staff->GetCount(), 0);
    for (int32_t row = 0; row < staff->GetCount(); ++row)
    {
        const cPerson* person = staff->GetItemRef(row).GetPerson();
        ASSERT_NE(person, nullptr) << row;
        EXPECT_NE(person->GetClubRef(), club->GetRef()) << row;
    }
}

// The league calendar: the season's clubs, dates and progress, and its clubs by rank.
TEST_F(PageListsTest, TheLeagueCalendarGivesTheSeasonAndItsClubs)
{
    ASSERT_TRUE(FirstPlayedFixture().IsSet());
    const cPnPComp* league = club->GetLeagueRef().GetCompetition();
    ASSERT_TRUE(league != nullptr && league->GetStage() != nullptr);
    Open("LEAGUECALENDAR.MNB", club->GetLeagueRef());
    const int32_t teams = static_cast<int32_t>(league->GetStage()->GetTeamAmount());
    EXPECT_EQ(Text("V15_148"), std::to_string(teams));
    for (const char* figure : {"V15_152x", "V15_153", "V5_1167", "V15_155", "V15_151", "V5_1131"})
        ExpectFilled(figure);
    cUI_ListBinding* clubs = Holder("Clubs");
    ASSERT_NE(clubs, nullptr);
    EXPECT_EQ(clubs->GetCount(), teams);
}

// The manager's record adds up his games: all matches are the league's, the cups' and Europe's together.
TEST_F(PageListsTest, TheManagersRecordCountsHisGames)
{
    const cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(FirstPlayedFixture().IsSet());
    Open("MANAGERRECORD.MNB");
    const int32_t all = static_cast<int32_t>(user->GetMatchCounter(0) + user->GetMatchCounter(1) +
                                             user->GetMatchCounter(2));
    EXPECT_GT(all, 0);
    EXPECT_EQ(Text("AllGames"), std::to_string(all));
    EXPECT_EQ(std::stoi(Text("LeagueGames")) + std::stoi(Text("CupGames")) + std::stoi(Text("EuropeGames")), all);
    EXPECT_EQ(std::stoi(Text("AllWon")) + std::stoi(Text("AllDrawn")) + std::stoi(Text("AllLost")), all);
}

// The club in figures and a played match's figures are filled for the user's club.
TEST_F(PageListsTest, TheClubAndItsPlayedMatchesInFigures)
{
    const RecordRef played = FirstPlayedFixture();
    ASSERT_TRUE(played.IsSet());
    Open("CLUBFACTS.MNB");
    for (const char* figure : {"V4_27", "V4_52", "V4_901", "V4_54", "V4_681", "V4_610"})
        ExpectFilled(figure);
    Close();

    const cFixture* fixture = played.GetFixture();
    ASSERT_NE(fixture, nullptr);
    Open("MATCHSTATS.MNB", fixture->GetRef());
    ExpectFilled("Home");
    ExpectFilled("Score");
    // Each side's share of a figure makes the whole of it.
    EXPECT_EQ(std::stoi(Text("S304")) + std::stoi(Text("S305")), 100);
}

// A centre in depth, opened with the medical centre: its figures, its qualities as built and as worn, and the
// other facility types of its level.
TEST_F(PageListsTest, TheCentrePageShowsTheCentreItIsOpenedWith)
{
    const cMedicalCentre* medical = GetUserMedicalCentre();
    ASSERT_NE(medical, nullptr);
    Open("CENTRE.MNB", medical->GetOwnerParty());
    EXPECT_EQ(Text("Title"), medical->GetName());
    EXPECT_EQ(Text("V25_1108"), std::to_string(medical->GetSize()));
    for (const char* figure : {"About", "V25_769", "V25_900", "V25_772", "V25_765", "V25_816", "V25_813", "V25_807",
                               "V25_811", "V25_832", "V25_833"})
        ExpectFilled(figure);
    for (const char* graph : {"Built", "Worn"})
    {
        cUI_ListBinding* qualities = Holder(graph);
        ASSERT_NE(qualities, nullptr) << graph;
        EXPECT_EQ(qualities->GetCount(), 5) << graph;
    }
    cUI_ListBinding* others = Holder("Alternatives");
    ASSERT_NE(others, nullptr);
    ASSERT_GT(others->GetCount(), 0);
    for (int32_t row = 0; row < others->GetCount(); ++row)
    {
        const RecordRef ref = others->GetItemRef(row);
        const cFacilityType* type = Core().facilityTypes.GetType(ref.index);
        ASSERT_NE(type, nullptr) << row;
        EXPECT_EQ(type->level, medical->GetLevel()) << row;
        EXPECT_NE(static_cast<int32_t>(ref.index), medical->GetTypeId()) << row;
    }
}

// The skills page lists the scout's skills under the coach's, and the figures of the coach's skill under the
// cursor.
TEST_F(PageListsTest, TheSkillsPageListsTheCoachsAndTheScoutsSkills)
{
    const cScout* scout = GetUserScout();
    ASSERT_TRUE(scout != nullptr && scout->GetSkills() != nullptr);
    Open("SKILLS.MNB");
    EXPECT_EQ(Text("Scout"), scout->FormatShortName());
    cUI_ListBinding* skills = Holder("ScoutSkills");
    ASSERT_NE(skills, nullptr);
    EXPECT_GT(skills->GetCount(), 0);
    EXPECT_EQ(skills->GetCount(), scout->GetSkills()->GetCount());
    for (const char* figure : {"V34_712", "V34_713", "V34_931"})
        ExpectFilled(figure);
}

// After weeks of play the user's list of the progressor holds his and his club's events, none of his staff's,
// and each staff list only the events of the staff member it names (the coach's weekly rating gain among them).
TEST_F(PageListsTest, TheProgressorSplitsTheEventsByWhomTheyConcern)
{
    ASSERT_TRUE(FirstPlayedFixture().IsSet());
    ASSERT_EQ(game.AdvanceDays(28), 28);
    // The shell's latch of a new week, which shows the staff's weekly items (their rating gains).
    Core().progressor.SetWeekPassed();
    Open("STAFFPROGRESS.MNB");
    const cClubPersonnel& staff = club->Personnel();
    const struct
    {
        const char* list;
        RecordRef owner;
    } lists[] = {{"CoachEvents", staff.GetCoachRef()}, {"PhysioEvents", staff.GetPhysioRef()},
                 {"ScoutEvents", staff.GetScoutRef()}};
    for (const auto& l : lists)
    {
        cUI_ListBinding* events = Holder(l.list);
        ASSERT_NE(events, nullptr) << l.list;
        for (int32_t row = 0; row < events->GetCount(); ++row)
        {
            const cProgressorItem* item = events->GetItemRef(row).GetProgressorItem();
            ASSERT_NE(item, nullptr) << l.list;
            EXPECT_EQ(item->owner, l.owner) << l.list;
        }
    }
    EXPECT_GT(Holder("CoachEvents")->GetCount(), 0) << "the coach's weekly rating gain";
    Close();
    Open("PROGRESSOR.MNB");
    cUI_ListBinding* mine = Holder("Events");
    ASSERT_NE(mine, nullptr);
    ASSERT_GT(mine->GetCount(), 0);
    for (int32_t row = 0; row < mine->GetCount(); ++row)
    {
        const cProgressorItem* item = mine->GetItemRef(row).GetProgressorItem();
        ASSERT_NE(item, nullptr) << row;
        for (const auto& l : lists)
            EXPECT_NE(item->owner, l.owner) << row;
    }
}

// The building pages of the medical centre and the stadium offer the types of their own kind, none the centre
// has already.
TEST_F(PageListsTest, EachCentresBuildingPageOffersTheTypesOfItsKind)
{
    const struct
    {
        const char* file;
        int32_t category;
        const cCentre* centre;
    } pages[] = {{"BUILDMEDICAL.MNB", cFacilityType::kMedical, GetUserMedicalCentre()},
                 {"BUILDSTADIUM.MNB", cFacilityType::kStadium, GetUserStadiumCentre()}};
    for (const auto& p : pages)
    {
        ASSERT_NE(p.centre, nullptr) << p.file;
        Open(p.file);
        EXPECT_EQ(Text("Centre"), p.centre->GetName()) << p.file;
        cUI_ListBinding* choices = Holder("Choices");
        ASSERT_NE(choices, nullptr) << p.file;
        ASSERT_GT(choices->GetCount(), 0) << p.file;
        for (int32_t row = 0; row < choices->GetCount(); ++row)
        {
            const RecordRef ref = choices->GetItemRef(row);
            const cFacilityType* type = Core().facilityTypes.GetType(ref.index);
            ASSERT_NE(type, nullptr) << p.file << row;
            EXPECT_EQ(type->category, p.category) << p.file << row;
            EXPECT_NE(static_cast<int32_t>(ref.index), p.centre->GetTypeId()) << p.file << row;
        }
        Close();
    }
}
} // namespace

namespace
{

// The new game's club choice over a game of two countries: the leagues and clubs follow the country chosen.
class ClubChoiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        looseRoot = cWadSystem::Get()->GetLooseRoot();
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        cWadSystem::Get()->SetLooseRoot(".\\");
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
    }
    void TearDown() override
    {
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        platform::SetPathRoot("");
        cWadSystem::Get()->SetLooseRoot(looseRoot.c_str());
    }
    void Settle()
    {
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            ui.registry.ResetBudget();
            page->Update();
        }
    }
    // The country every league of the League box and every club of the Clubs sheet belongs to: the empty record
    // when they differ or there are none.
    RecordRef ListedCountry()
    {
        RecordRef country;
        bool mixed = false;
        const auto note = [&](const RecordRef& of)
        {
            if (!country.IsSet()) country = of;
            mixed = mixed || of != country;
        };
        cUI_ListBinding* leagues = page->FindObjectByName("League")->GetValueHolder();
        for (int32_t i = 0; i < leagues->GetCount(); ++i)
            if (const cPnPComp* league = leagues->GetItemRef(i).GetCompetition()) note(league->GetCountryRef());
        cUI_ListBinding* clubs = page->FindObjectByName("Clubs")->GetValueHolder();
        if (leagues->GetCount() == 0 || clubs->GetCount() == 0) return RecordRef();
        for (int32_t i = 0; i < clubs->GetCount(); ++i)
            if (const cClub* club = clubs->GetItemRef(i).GetClub()) note(*club->GetCountryRef());
        return mixed ? RecordRef() : country;
    }

    KeptRoots roots;
    TestGame game{1, {29, 34}};
    std::string looseRoot;
    cUI_System ui;
    std::vector<uint8_t> bytes;
    cUI_Scene* page = nullptr;
};

TEST_F(ClubChoiceTest, ChoosingAnotherCountryListsItsLeaguesAndClubs)
{
    bytes = ui_test::ReadSamplePage("NGCLUB.MNB");
    page = ui_test::ShowByFlowNode(ui, bytes, "NGCLUB.MNB");
    ASSERT_NE(page, nullptr);
    Settle();
    const RecordRef first = ListedCountry();
    ASSERT_TRUE(first.IsOfKind(kKindCountry)) << "one country's leagues and clubs";

    auto* country = dynamic_cast<cUIP_SelectionBox*>(page->FindObjectByName("Country"));
    ASSERT_NE(country, nullptr);
    country->MoveRight(1, 1);
    country->MoveRight(1, 0);
    Settle();
    const RecordRef second = ListedCountry();
    EXPECT_TRUE(second.IsOfKind(kKindCountry)) << "one country's leagues and clubs";
    EXPECT_NE(second, first);
    EXPECT_EQ(second, country->dataHandle);
}

} // namespace
