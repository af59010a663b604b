// The business pages over the compiled sample pages and pictures in a small game with a human manager: the
// skills page lists the character skills of the club's coach (the human manager has none of his own), and the
// pictures the facility and skill fields name are compiled ones, not the missing picture's stand-in; the
// physio's page lists his treatments (its sheet's field is described as a list).
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/facility_types.h"
#include "game/people/char_skill_types.h"
#include "game/people/coach.h"
#include "game/people/injury.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/person_skills.h"
#include "game/people/users.h"
#include "platform/path_resolver.h"
#include "sample_page_game.h"
#include "support/test_game.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_texture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using BusinessPageDataTest = SamplePageGameTest;

TEST_F(BusinessPageDataTest, TheSkillsPageListsTheSkillsOfTheClubsCoach)
{
    const cCoach* coach = club->Personnel().GetCoachRef().GetCoach();
    ASSERT_NE(coach, nullptr);
    ASSERT_NE(coach->GetSkills(), nullptr);
    const int32_t count = coach->GetSkills()->GetCount();
    ASSERT_GT(count, 0);

    // Opened afresh, and with the record an earlier page left with the flow (a league chosen on the
    // competitions page), which names no coach.
    for (const RecordRef& carried : {RecordRef(), RecordRef(1, kKindLeague)})
    {
        SCOPED_TRACE(testing::Message() << "carried kind " << carried.kind);
        Open("SKILLS.MNB", carried);
        cUI_Base* coachName = page->FindObjectByName("Coach");
        ASSERT_NE(coachName, nullptr);
        EXPECT_EQ(coachName->dataHandle, coach->GetRef());
        cUI_Base* skills = page->FindObjectByName("Skills");
        ASSERT_NE(skills, nullptr);
        cUI_ListBinding* holder = skills->GetValueHolder();
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->GetCount(), count);
        for (int32_t row = 0; row < count; ++row)
        {
            const cPersonSkill* skill = holder->GetItemRef(row).GetSkill();
            ASSERT_NE(skill, nullptr) << row;
            EXPECT_EQ(skill->owner, coach->GetRef()) << row;
        }
        Close();
    }
}

// A picture a field names ("TEXTURES\\FACILITY\\training3.PNG", "ffsk3") as the asset loader looks it up: in
// capitals under the sample's asset folder, with ".PNG" when it has no extension.
bool Compiled(std::string name)
{
    for (char& c : name)
        c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.find('.') == std::string::npos) name += ".PNG";
    return std::filesystem::is_regular_file(std::filesystem::path(TOLVANE_SAMPLE_ROOT) / "ASSETS" / name);
}

TEST_F(BusinessPageDataTest, EveryFacilityTypesPicturesAndEveryLevelsDialAndBadgeAreCompiled)
{
    const cFacility_Sys& types = Core().facilityTypes;
    int32_t named = 0;
    for (int32_t id = 1; id <= types.GetHighestIndex(); ++id)
    {
        const char* picture = types.GetType(id) != nullptr ? types.GetThirdText(id) : nullptr;
        if (picture == nullptr) continue;
        ++named;
        EXPECT_TRUE(Compiled(std::string("TEXTURES\\FACILITY\\") + picture + ".PNG")) << id << " " << picture;
        EXPECT_TRUE(Compiled(std::string("TEXTURES\\FACILITY\\") + picture + "_2.PNG")) << id << " " << picture;
    }
    EXPECT_GT(named, 0);
    for (int32_t level = 1; level <= 8; ++level)
    {
        EXPECT_TRUE(Compiled("ffsk" + std::to_string(level))) << level;
        EXPECT_TRUE(Compiled("TEXTURES\\FACILITY\\facl" + std::to_string(level) + ".PNG")) << level;
    }
}


TEST_F(BusinessPageDataTest, ThePhysiosPageListsHisTreatments)
{
    cPhysio* physio = club->Personnel().GetPhysioRef().GetPhysio();
    ASSERT_NE(physio, nullptr);
    cPlayer* patient = club->Personnel().GetSquad().Get(0).GetPlayerByIndex();
    ASSERT_NE(patient, nullptr);
    patient->Injury().Start(1, 0);
    patient->Injury().SetTimeRemaining(10.0f * 1440);
    const RecordRef treatment = physio->AddTreatmentRecord(patient->GetRef(), &patient->Injury());
    ASSERT_TRUE(treatment.IsSet());

    Open("PHYSIO.MNB", physio->GetRef());
    cUI_Base* sheet = page->FindObjectByName("Treatments");
    ASSERT_NE(sheet, nullptr);
    cUI_ListBinding* holder = sheet->GetValueHolder();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->GetCount(), 1) << "the treatments sheet's field must be described as a list";
    EXPECT_EQ(holder->GetItemRef(0), treatment);
}

// The centres' state and stars and a facility type's stars are shown as pictures beside their words: each
// page's picture element names a compiled picture ("eq_ok", "Q2"...).
TEST_F(BusinessPageDataTest, TheStateAndStarPicturesOfTheCentresPagesAreCompiled)
{
    const struct
    {
        const char* page;
        const char* element;
    } shown[] = {
        {"FACILITIES.MNB", "P25_794"},
        {"FACILITIES.MNB", "P25_846"},
        {"BUILDING.MNB", "StatePicture"},
        {"BUILDING.MNB", "ChoiceStars"},
    };
    for (const auto& s : shown)
    {
        SCOPED_TRACE(testing::Message() << s.page << " " << s.element);
        Open(s.page);
        const auto* picture = dynamic_cast<const cUI_Texture*>(page->FindObjectByName(s.element));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->named, nullptr) << "the field named no picture";
        EXPECT_TRUE(Compiled(picture->named->GetName())) << picture->named->GetName();
        Close();
    }
}

} // namespace
