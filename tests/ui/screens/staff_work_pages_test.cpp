// The staff's work pages over a small real game with a human manager, as the flow opens them: the physio's task
// editor and his treatments in depth, the coach's courses with the players each trains, and the coach's skills
// and figures by group.
#include "sample_page_game.h"

#include "game/clubs/club_personnel.h"
#include "game/people/coach.h"
#include "game/people/injury.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "ui/widgets/uip_field.h"
#include "ui/widgets/uip_spreadsheet.h"

namespace
{

class StaffWorkPagesTest : public SamplePageGameTest
{
protected:
    std::string Text(const char* element) const
    {
        const cUI_Base* found = page != nullptr ? page->FindObjectByName(element) : nullptr;
        return found != nullptr && found->GetText() != nullptr ? std::string(found->GetText()) : std::string();
    }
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
} // namespace
