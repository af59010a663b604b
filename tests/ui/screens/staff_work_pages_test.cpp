// The staff's work and the manager's prospects over a small real game with a human manager, as the flow opens
// the pages: the physio's task editor and his treatments in depth, the coach's courses with the players each
// trains, the coach's skills and figures by group, the post the club has nobody in, the jobs going, and a
// league's form table.
#include "sample_page_game.h"

#include "game/clubs/club_personnel.h"
#include "game/people/coach.h"
#include "game/people/injury.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_core.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/user_manager.h"
#include "game/world/clubs_table.h"
#include "game/world/record_ref_list.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/hub_page.h"
#include "ui/widgets/uip_field.h"
#include "ui/widgets/uip_spreadsheet.h"

namespace
{

class StaffWorkPagesTest : public SamplePageGameTest
{
protected:
    // The text of a sheet's cell on a visible row, fetched afresh ("" without the cell).
    std::string Cell(const char* sheetName, int32_t column, int32_t row) const
    {
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(page->FindObjectByName(sheetName));
        auto* cell = sheet != nullptr ? dynamic_cast<cUIP_Field_Text*>(sheet->GetCellAt(column, row)) : nullptr;
        if (cell == nullptr) return "";
        cell->SetFetchNeeded(1);
        cell->Fetch(row, column);
        return cell->GetText();
    }
    // Accept pressed on the first row's cell of a sheet's column, run in the next data pass.
    void Accept(const char* sheetName, int32_t column)
    {
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(page->FindObjectByName(sheetName));
        ASSERT_NE(sheet, nullptr) << sheetName;
        sheet->SetCursorColumn(static_cast<int16_t>(column));
        sheet->SetCursorRow(0);
        sheet->OnAccept(0, nullptr);
        Settle(1);
    }
    RecordRef Handle(const char* element) const
    {
        const cUI_Base* found = page != nullptr ? page->FindObjectByName(element) : nullptr;
        return found != nullptr ? found->dataHandle : RecordRef();
    }
    void ExpectFilled(const std::string& text, const std::string& what) const
    {
        EXPECT_FALSE(text.empty()) << what;
        EXPECT_NE(text, "-") << what;
        EXPECT_NE(text, " ") << what;
    }
    // A squad player hurt for a fortnight and seen by the physio, so that he may be treated.
    cPlayer* InjureForAFortnight(int32_t squadIndex)
    {
        cPlayer* player = club->Personnel().GetSquad().Get(squadIndex).GetPlayerByIndex();
        if (player == nullptr) return nullptr;
        player->Injury().Start(1, 0);
        player->Injury().SetFlag(0x2, true); // examined by the physio
        player->Injury().SetTimeRemaining(14.0f * 1440);
        player->Injury().SetDuration(14 * 1440);
        return player;
    }
};

// The physio page offers the injured player for the focused slot; once he is in treatment and a treatment is on
// record, the treatments page lists him and gives every figure of the treatment.
TEST_F(StaffWorkPagesTest, ThePhysiosTaskChoiceAndTreatmentsInDepth)
{
    cPhysio* physio = GetUserPhysio();
    ASSERT_NE(physio, nullptr);
    for (int32_t slot = 0; slot < cPhysio::kTaskSlots; ++slot)
        physio->GetTask(slot)->Clear();
    cPlayer* patient = InjureForAFortnight(0);
    cPlayer* treated = InjureForAFortnight(1);
    ASSERT_TRUE(patient != nullptr && treated != nullptr);
    treated->Fields().flags |= cPhysio::kPlayerInTreatment;
    ASSERT_TRUE(physio->AddTreatmentRecord(treated->GetRef(), &treated->Injury()).IsSet());

    Open("PHYSIO.MNB", physio->GetRef());
    EXPECT_EQ(Handle("TaskChoice"), patient->GetRef())
        << "the first choice for the focused slot is the injured player not yet in treatment";
    ExpectFilled(Cell("Tasks", 1, 0), "the slot's subject");
    Close();

    Open("PHYSIOTREATMENTS.MNB");
    ExpectFilled(Text("Title"), "the physio's name");
    cUI_ListBinding* inTreatment = Holder("InTreatment");
    ASSERT_NE(inTreatment, nullptr);
    ASSERT_EQ(inTreatment->GetCount(), 1);
    EXPECT_EQ(inTreatment->GetItemRef(0), treated->GetRef());
    cUI_ListBinding* treatments = Holder("Treatments");
    ASSERT_NE(treatments, nullptr);
    ASSERT_EQ(treatments->GetCount(), 1);
    EXPECT_EQ(Cell("Treatments", 0, 0), treated->FormatShortName());
    for (int32_t column = 1; column < 7; ++column)
        ExpectFilled(Cell("Treatments", column, 0), "treatment column " + std::to_string(column));
}

// The courses page lists the focused course's group of players, each with a rate once the course has a skill;
// the skills page lists the coach's skills and fills his figures for all four groups.
TEST_F(StaffWorkPagesTest, TheCoachsCoursesPlayersAndSkills)
{
    cCoach* coach = GetUserCoach();
    ASSERT_NE(coach, nullptr);
    coach->AssignTrainingSkills();

    Open("COACHING.MNB");
    cUI_ListBinding* courses = Holder("Courses");
    ASSERT_NE(courses, nullptr);
    ASSERT_GT(courses->GetCount(), 0);
    const cTrainingSlot* course = courses->GetItemRef(0).GetCoachCourse();
    ASSERT_NE(course, nullptr);
    cUI_ListBinding* players = Holder("Players");
    ASSERT_NE(players, nullptr);
    RecordRefList group;
    const int32_t squad =
        club->Personnel().ListPlayersByCategory(group, cCoach::RowCategory(courses->GetItemRef(0).index / 100));
    ASSERT_GT(squad, 0);
    EXPECT_EQ(players->GetCount(), squad);
    EXPECT_EQ(Cell("Players", 0, 0), players->GetItemRef(0).GetPlayerByIndex()->FormatShortName());
    if (course->GetSkillType() != 0) ExpectFilled(Cell("Players", 1, 0), "the first player's rate");
    EXPECT_EQ(Handle("ClearCourse"), courses->GetItemRef(0)) << "the clear button acts on the focused course";
    Close();

    Open("COACHSKILLS.MNB");
    EXPECT_EQ(Text("Coach"), coach->FormatShortName());
    EXPECT_EQ(*page->FindObjectByName("Category")->GetValuePtr(), 1) << "the first skill category";
    cUI_ListBinding* skills = Holder("Skills");
    ASSERT_NE(skills, nullptr);
    EXPECT_GT(skills->GetCount(), 0);
    ExpectFilled(Cell("Skills", 0, 0), "the first skill");
    for (const char* group : {"GK", "DEF", "MID", "ATT"})
        for (const std::string figure : {"Points", "Courses"})
            EXPECT_EQ(Text((figure + group).c_str()).find_first_not_of("0123456789"), std::string::npos)
                << figure << group << ": " << Text((figure + group).c_str());
    int32_t named = 0;
    for (const char* best : {"BestGK", "BestDEF", "BestMID", "BestATT"})
    {
        const bool skill = Handle(best).IsSet();
        EXPECT_EQ(skill, !Text(best).empty() && Text(best) != " ") << best << " names the skill it points at";
        named += skill ? 1 : 0;
    }
    EXPECT_GT(named, 0) << "a coach has a best skill in some group";
}

// The staff page's Hire leads to the post the hub found empty, with the free men who could fill it; approaching
// one signs him.
TEST_F(StaffWorkPagesTest, TheEmptyPostListsFreeMenAndApproachingOneFillsIt)
{
    // The sample club with its scout gone: the hub notes the post.
    const RecordRef scout = club->Personnel().GetScoutRef();
    if (scout.IsSet()) club->Personnel().RemovePerson(scout, 0);
    ASSERT_FALSE(club->Personnel().GetScoutRef().IsSet());
    g_MissingStaffKind = hub::MissingStaffKind(*club);
    ASSERT_EQ(g_MissingStaffKind, kKindScout);

    Open("HIRESTAFF.MNB");
    ExpectFilled(Text("Role"), "the post's name");
    cUI_ListBinding* candidates = Holder("Candidates");
    ASSERT_NE(candidates, nullptr);
    ASSERT_GT(candidates->GetCount(), 0);
    for (int32_t row = 0; row < candidates->GetCount(); ++row)
    {
        const cPerson* person = candidates->GetItemRef(row).GetPerson();
        ASSERT_NE(person, nullptr) << row;
        EXPECT_TRUE(candidates->GetItemRef(row).IsOfKind(kKindScout)) << row;
        EXPECT_FALSE(person->GetClubRef().IsSet()) << row << " is free";
    }
    ExpectFilled(Cell("Candidates", 0, 0), "the first candidate's name");
    ExpectFilled(Cell("Candidates", 4, 0), "approach");

    const RecordRef first = candidates->GetItemRef(0);
    Accept("Candidates", 4);
    EXPECT_EQ(club->Personnel().GetScoutRef(), first) << "approached, he is the club's scout";
    EXPECT_EQ(g_MissingStaffKind, 0);
}

// A league club's pages once the league has played some weeks.
class LeaguePagesTest : public StaffWorkPagesTest
{
protected:
    void SetUp() override
    {
        StaffWorkPagesTest::SetUp();
        ASSERT_EQ(game.AdvanceDays(45), 45);
    }
    int32_t ClubToJoin() override { return FirstClubOfARunningLeague(); }
};

// The form table ranks the league's clubs by their last games: every club that has played is there, once.
TEST_F(LeaguePagesTest, TheFormTableRanksTheLeaguesClubs)
{
    const cPnPComp* league = club->GetLeagueRef().GetCompetition();
    ASSERT_NE(league, nullptr);
    // The table stands once the league has played and every club of it has a result.
    const int32_t number = league->GetNumber();
    const auto stands = [&]
    {
        const cCompTable* form = Core().compDefinitions.GetFormTable(&number, 1, 100, 21);
        return form != nullptr && form->GetRowCount() > 0;
    };
    for (int32_t day = 0; day < 90 && !stands(); ++day)
        ASSERT_EQ(game.AdvanceDays(1), 1);
    ASSERT_TRUE(stands());
    Open("FORMTABLE.MNB", club->GetLeagueRef());
    ExpectFilled(Text("Title"), "the league's name");
    cUI_ListBinding* table = Holder("Table");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetCompTable(), nullptr);
    const int32_t rows = table->GetCompTable()->GetRowCount();
    EXPECT_GT(rows, 1);
    EXPECT_LE(rows, static_cast<int32_t>(league->GetStage()->GetTeamAmount()));
    ExpectFilled(Cell("Table", 1, 0), "the top club");
    ExpectFilled(Cell("Table", 9, 0), "its points");
}

// The jobs page lists clubs other than his own, each with its league and his application; applying marks it.
TEST_F(LeaguePagesTest, TheJobsGoingAndApplyingForOne)
{
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    // A club of his league that has just lost its manager wants one: a manager in work sees such posts only.
    cClub* vacant = nullptr;
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && vacant == nullptr; ++i)
    {
        cClub* other = Core().clubs.Get(i);
        if (other != nullptr && other != club && other->GetLeagueRef() == club->GetLeagueRef() &&
            other->Personnel().GetManagerRef().IsSet())
            vacant = other;
    }
    ASSERT_NE(vacant, nullptr);
    vacant->Personnel().RemovePerson(vacant->Personnel().GetManagerRef(), 0);
    ASSERT_FALSE(vacant->Personnel().GetManagerRef().IsSet());
    Open("JOBS.MNB");
    cUI_ListBinding* openings = Holder("Openings");
    ASSERT_NE(openings, nullptr);
    ASSERT_GT(openings->GetCount(), 0);
    for (int32_t row = 0; row < openings->GetCount(); ++row)
    {
        ASSERT_NE(openings->GetItemRef(row).GetClub(), nullptr) << row;
        EXPECT_NE(openings->GetItemRef(row), club->GetRef()) << row;
    }
    bool listed = false;
    for (int32_t row = 0; row < openings->GetCount(); ++row)
        listed = listed || openings->GetItemRef(row) == vacant->GetRef();
    EXPECT_TRUE(listed) << "the club without a manager";
    ExpectFilled(Cell("Openings", 0, 0), "the club");
    ExpectFilled(Cell("Openings", 1, 0), "its league");
    ExpectFilled(Cell("Openings", 2, 0), "apply");

    const RecordRef wanted = openings->GetItemRef(0);
    ASSERT_FALSE(user->HasAppliedTo(wanted));
    Accept("Openings", 2);
    EXPECT_TRUE(user->HasAppliedTo(wanted));
}
} // namespace
