// The show-if questions: the table as page files number it, the record-kind questions, the scout form's four
// exclusive questions, the answers that read a small game, and how a Menu area applies an answer.
#include "ui/screens/menu_questions.h"

#include "../runtime/ui_page_fixture.h"
#include "../runtime/ui_sample_flow_fixture.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/disclosers.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_menu.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(MenuQuestionTable, PositionsNamesAndIdsAreThePageFilesAndTheSharedNoAnswersNo)
{
    for (int32_t position = 0; position < kMenuQuestions; ++position)
    {
        const sMenuQuestion& entry = MenuQuestionTable[position];
        EXPECT_EQ(entry.id, position == 75 ? 78 : position) << position;
        EXPECT_NE(entry.predicate, nullptr) << position;
    }
    EXPECT_STREQ(MenuQuestionTable[9].name, "Enougn PNP Countries");
    EXPECT_STREQ(MenuQuestionTable[75].name, "Scout Form International");
    EXPECT_STREQ(MenuQuestionTable[78].name, "Scout Form Club");
    EXPECT_STREQ(MenuQuestionTable[96].name, "Platform PS2");
    for (int32_t position : {0, 14, 23, 24, 25, 50, 51, 63, 64, 65, 66})
        EXPECT_EQ(MenuQuestionTable[position].predicate, MenuQuestionTable[0].predicate) << position;
}

TEST(MenuQuestionTable, RecordKindQuestionsAndPositionsOutsideTheTable)
{
    struct Case
    {
        int32_t position;
        RecordRef record;
        int32_t answer;
    } cases[] = {
        {1, {5, kKindPlayer}, 1},       {1, {0, kKindPlayer}, 0},          {1, {5, kKindClub}, 0},
        {6, {5, kKindClub}, 1},         {7, {2, kKindStadium}, 1},         {8, {29, kKindCountry}, 1},
        {10, {1, kKindUser}, 1},        {10, {1, kKindComputerManager}, 1}, {11, {3, kKindClubBoard}, 1},
        {12, {3, kKindScout}, 1},       {13, {3, kKindPhysio}, 1},         {14, {3, kKindPlayer}, 0},
        {15, {3, kKindCommercialManager}, 1}, {16, {3, kKindCoach}, 1},    {22, {3, kKindCoach}, 1},
        {17, {0, kKindClubBoard}, 1},   {17, {4, kKindPlayer}, 0},         {26, {1, kKindLeague}, 1},
        {27, {1, kKindCup}, 1},         {27, {1, kKindLeague}, 0},         {58, {1, 1}, 1},
        {58, {1, 0}, 0},                {58, {0, 1}, 0},
        // Past either end of the table: no question, whatever the record.
        {97, {5, kKindPlayer}, 0},      {-1, {5, kKindPlayer}, 0},         {1000, {5, kKindPlayer}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskMenuQuestion(c.position, c.record, nullptr), c.answer)
            << c.position << " " << c.record.index << "/" << c.record.kind;
}

TEST(MenuQuestionTable, TheScoutFormShowsOneOfFourPanelsAndPosition75IsTheInternationalOne)
{
    struct Case
    {
        RecordRef club, competition, country;
        int32_t shownPosition; // 75 international, 76 country, 77 competition, 78 club
    } cases[] = {
        {{}, {}, {}, 75},
        {{}, {}, {29, kKindCountry}, 76},
        {{}, {4, kKindCup}, {29, kKindCountry}, 77},
        {{}, {4, kKindLeague}, {}, 77},
        {{7, kKindClub}, {4, kKindLeague}, {29, kKindCountry}, 78},
        // A reference of another kind in a slot counts as nothing there.
        {{7, kKindPlayer}, {4, kKindCountry}, {}, 75},
    };
    for (const Case& c : cases)
    {
        g_ScoutCriteriaEdit.Clear();
        g_ScoutCriteriaEdit.club = c.club;
        g_ScoutCriteriaEdit.league = c.competition;
        g_ScoutCriteriaEdit.country = c.country;
        for (int32_t position = 75; position <= 78; ++position)
            EXPECT_EQ(AskMenuQuestion(position, RecordRef(), nullptr), position == c.shownPosition ? 1 : 0)
                << c.shownPosition << " asked " << position;
    }
    g_ScoutCriteriaEdit.Clear();
}

class MenuQuestionGameTest : public TestGameTest
{
};

TEST_F(MenuQuestionGameTest, PlayerPositionsCountriesAndPlayableClubsReadTheGame)
{
    // Each category question answers yes for a player of that category and no for the others.
    for (int32_t index = 1; index <= 60; ++index)
    {
        const RecordRef ref(static_cast<uint16_t>(index), kKindPlayer);
        const cPlayer* player = ref.GetPlayer();
        if (player == nullptr) continue;
        const int32_t category = GetPositionCategory(player->GetPosition());
        for (int32_t asked = 1; asked <= 4; ++asked)
            EXPECT_EQ(AskMenuQuestion(1 + asked, ref, nullptr), asked == category ? 1 : 0) << index;
    }

    // Harland (29) is played in the test game; a country that is not played answers no to "plugged in".
    EXPECT_EQ(AskMenuQuestion(9, RecordRef(), nullptr), 1);
    EXPECT_EQ(AskMenuQuestion(81, RecordRef(29, kKindCountry), nullptr), 1);
    EXPECT_EQ(AskMenuQuestion(81, RecordRef(34, kKindCountry), nullptr), 0);
    // Without a country to ask about the question shows its area.
    EXPECT_EQ(AskMenuQuestion(81, RecordRef(200, kKindCountry), nullptr), 1);
    RecordRef(29, kKindCountry).GetCountry()->SetPlayed(false);
    EXPECT_EQ(AskMenuQuestion(9, RecordRef(), nullptr), 0);
    RecordRef(29, kKindCountry).GetCountry()->SetPlayed(true);

    // A club of a running playable league is playable; one without a league, or an index the world lacks,
    // is not.
    int32_t playable = 0;
    for (uint16_t index = 1; index < 200; ++index)
        if (const cClub* club = RecordRef(index, kKindClub).GetClub())
        {
            const cPnPComp* league = club->GetLeagueRef().GetCompetition();
            const int32_t answer = AskMenuQuestion(85, club->GetRef(), nullptr);
            EXPECT_TRUE(league != nullptr || answer == 0) << index;
            playable += answer;
        }
    EXPECT_GT(playable, 0);
    EXPECT_EQ(AskMenuQuestion(85, RecordRef(9999, kKindClub), nullptr), 0);
    // Without a human manager nobody has a job.
    EXPECT_EQ(AskMenuQuestion(55, RecordRef(), nullptr), 0);
    EXPECT_EQ(AskMenuQuestion(93, RecordRef(1, kKindClub), nullptr), 0);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    EXPECT_EQ(AskMenuQuestion(55, RecordRef(), nullptr), 1);
    EXPECT_EQ(AskMenuQuestion(93, RecordRef(1, kKindClub), nullptr), 1);
    EXPECT_EQ(AskMenuQuestion(93, RecordRef(1, kKindClubBoard), nullptr), 1);
    EXPECT_EQ(AskMenuQuestion(93, RecordRef(2, kKindClub), nullptr), 0);
}

// "Valid Skill Level": icon n (row offset n) shows while the level exceeds n. A player's level counts only as
// far as the user may see it; a centre is found by its kind alone. "Scout Task List Empty" counts only the
// slots the scout's level lets him use.
TEST_F(MenuQuestionGameTest, LevelIconsAndTheScoutsUsableSlots)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUI_Menu icon;
    const auto shownUpTo = [&](const RecordRef& record)
    {
        int32_t shown = 0;
        for (icon.dataLink.dataOffset = 0; icon.dataLink.dataOffset < 8; ++icon.dataLink.dataOffset)
        {
            if (AskMenuQuestion(59, record, &icon) == 0) break;
            ++shown;
        }
        return shown;
    };
    const cClub& own = *Core().users.GetCurrentClub();
    const cPlayer& mine = *own.Personnel().GetSquad().Get(0).GetPlayer();
    EXPECT_EQ(shownUpTo(mine.GetRef()), mine.GetLevel());
    cPlayer* stranger = nullptr;
    for (int32_t i = 1; i <= Core().players.GetHighestIndex() && stranger == nullptr; ++i)
        if (cPlayer* p = Core().players.Get(i);
            p != nullptr && !p->IsBackground() && p->GetClub() != nullptr && !p->GetClub()->IsHumanManaged())
            stranger = p;
    ASSERT_NE(stranger, nullptr);
    stranger->Fields().knowledge = 0.0f;
    stranger->Fields().flags &= ~(cPlayer::kFlagKnown | cPlayer::kFlagSeen);
    int32_t disclosed = 0;
    ASSERT_EQ(GetDiscloserTable()->CanSee(16, stranger->GetRef(), RecordRef(), &disclosed), 0);
    EXPECT_EQ(shownUpTo(stranger->GetRef()), 0) << "a level the user may not see shows no icon";

    const cCentre* training = RecordRef(0, kKindTrainingCentre2).GetUserCentre();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(shownUpTo(RecordRef(0, kKindTrainingCentre2)), training->GetLevel());
    EXPECT_EQ(shownUpTo(RecordRef(0, kKindClub)), 0);
    EXPECT_EQ(AskMenuQuestion(59, RecordRef(0, kKindScout), &icon), 0) << "a person kind without a person";

    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    scout->ResetAllTasks();
    ASSERT_LT(scout->GetUsableSlots(), cScout::kTaskCount);
    EXPECT_EQ(AskMenuQuestion(60, scout->GetRef(), nullptr), 1);
    scout->GetTask(cScout::kTaskCount - 1)->kind = cScoutTask::kPlayer; // beyond his level: not his to use
    EXPECT_EQ(AskMenuQuestion(60, scout->GetRef(), nullptr), 1);
    scout->GetTask(0)->kind = cScoutTask::kPlayer;
    EXPECT_EQ(AskMenuQuestion(60, scout->GetRef(), nullptr), 0);
    scout->ResetAllTasks();
}

// A Menu area on its own: the record comes from the field registry's current record.
class MenuAreaTest : public testing::Test
{
protected:
    void SetUp() override { g_CallbackRegistry = &registry; }
    void TearDown() override { g_CallbackRegistry = nullptr; }
    bool ShownAfter(cUI_Menu& menu, const RecordRef& record)
    {
        registry.currentRecord = record;
        menu.EvaluateShowIf();
        return menu.IsShown() != 0;
    }
    cUI_CallbackRegistry registry;
};

TEST_F(MenuAreaTest, ShowWhenYesClearedInvertsAndKeepStateLeavesAnEmptyRecordAlone)
{
    cUI_Menu menu;
    menu.question = 1; // "Player"
    menu.menuFlags = 0;
    EXPECT_TRUE(ShownAfter(menu, RecordRef(3, kKindClub)));
    EXPECT_FALSE(ShownAfter(menu, RecordRef(3, kKindPlayer)));
    EXPECT_TRUE(ShownAfter(menu, RecordRef())); // an empty record is not a player

    menu.menuFlags = cUI_Menu::kKeepWhenEmpty;
    EXPECT_FALSE(ShownAfter(menu, RecordRef(3, kKindPlayer)));
    EXPECT_FALSE(ShownAfter(menu, RecordRef(0, kKindPlayer))); // kept hidden
    EXPECT_FALSE(ShownAfter(menu, RecordRef(3, 0)));

    // A question past the table, set on the element by hand, never calls outside it.
    menu.menuFlags = cUI_Menu::kShowWhenYes;
    menu.question = 200;
    EXPECT_FALSE(ShownAfter(menu, RecordRef(3, kKindPlayer)));
    menu.question = -5;
    EXPECT_FALSE(ShownAfter(menu, RecordRef(3, kKindPlayer)));
}

// A Menu area linked to a sheet: an empty row stands for the sheet's own record unless the sheet marks rows.
class MenuLinkTest : public ui_test::PageTest
{
};

TEST_F(MenuLinkTest, AnEmptyRowOfASheetThatMarksNoRowsStandsForTheSheetsOwnRecord)
{
    auto sheet = std::make_unique<cUIP_SpreadSheet>();
    sheet->handle = ui_page::MakeHandle(ui_page::kTypeSpreadSheet, 86);
    sheet->dataHandle = RecordRef(4, kKindClub);
    auto area = std::make_unique<cUI_Menu>();
    area->handle = ui_page::MakeHandle(ui_page::kTypeMenu, 2);
    area->question = 0;
    area->dataLink.linked = sheet->handle;
    cUIP_SpreadSheet& list = *sheet;
    cUI_Menu& menu = *area;
    page.elements.push_back(std::move(sheet));
    page.elements.push_back(std::move(area));

    menu.SetShown(0);
    menu.EvaluateShowIf();
    EXPECT_TRUE(menu.IsShown());
    list.SetSheetFlag(cUIP_SpreadSheet::kMarking, 1);
    menu.EvaluateShowIf();
    EXPECT_FALSE(menu.IsShown());
}

class FastForwardQuestionTest : public ui_test::SampleFlowTest
{
};

TEST_F(FastForwardQuestionTest, ANoAnswerRaisesCoreBusy)
{
    OpenSampleFlow();
    cFR_ExceptionFlag* busy = flow.runner.FindException("CoreBusy");
    ASSERT_NE(busy, nullptr);
    busy->enabled = 0;
    // No game and so no human manager: the day cannot be fast-forwarded and the core counts as busy.
    EXPECT_EQ(AskMenuQuestion(18, RecordRef(), nullptr), 0);
    EXPECT_EQ(busy->enabled, 1);
}

} // namespace
