// The flow-question catalogue: questions and their named results read from "quest.r2".
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "support/scratch_folder.h"
#include "tools/content/archive_packer.h"
#include "tools/content/r2_text.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

namespace
{

// Checks the question list against catalogues compiled from text: each test loads one and then
// inspects the questions, their results and the used ids. The first test packs its own "quest.r2"
// into a scratch root, and rewrites it to load the same list a second time. The other reads the
// sample root through a whole UI system, whose Reset has to empty the list again.
void WriteCatalogue(const std::filesystem::path& root, const std::string& text)
{
    std::filesystem::create_directories(root / "ASSETS");
    content::WriteFileAtomically(root / "ASSETS" / "quest.r2", content::CompileR2Text(text, "quest.txt"));
}

TEST(UIQuestionListTest, QuestionsLoadPastAGapAndKeepOnlyDistinctNamedResults)
{
    ScratchRoot scratch;
    WriteCatalogue(scratch.Folder(), R"(
group info { int amount = 3 }
group q_1 {
    int id = 0x04000007
    string name = "Advance"
    string desc = "Runs a day"
    int type = 2
    int r_amount = 4
    group results {
        int r1_value = 0
        string r1_name = "Done"
        int r2_value = 0
        string r2_name = "Again"
        int r3_value = 1
        string r3_name = "DONE"
        int r4_value = 2
    }
}
group q_3 { int id = 0x04000009 string name = "Third" }
)");
    cUI_QuestionList list;
    ASSERT_EQ(list.LoadDefault(), 1);
    // The amount of 3 bounds the search, so the gap at q_2 is stepped over and q_3 still loads.
    ASSERT_EQ(list.GetQuestions().size(), 2u); // q_2 is missing
    const cUI_Question& first = *list.GetQuestions()[0];
    // 0x04000007 holds kind 4 in its top byte and number 7 below; stored, that is 7 << 8 | 4 =
    // 0x704.
    EXPECT_EQ(first.id, 0x00000704u); // kind in the low byte, number above
    EXPECT_EQ(first.name, "Advance");
    EXPECT_EQ(first.description, "Runs a day");
    EXPECT_EQ(first.type, 2);
    // The same value, the same name in other letters and an empty name are each refused.
    ASSERT_EQ(first.results.size(), 1u);
    EXPECT_EQ(first.FindResult("done"), &first.results[0]);
    EXPECT_EQ(first.FindResult(""), nullptr);
    EXPECT_EQ(first.FindResult(std::string(256, 'd').c_str()), nullptr);
    // Ids are marked by number alone, without the kind: 7, not 0x704.
    EXPECT_EQ(list.GetIds().IsUsed(7), 1);
    EXPECT_EQ(list.GetIds().IsUsed(9), 1);
    EXPECT_EQ(list.GetIds().IsUsed(8), 0);

    WriteCatalogue(scratch.Folder(), "group q_1 { int id = 1 }\n");
    EXPECT_EQ(list.LoadDefault(), 0); // no "info"
    // A failed load also drops the two questions of the load before.
    EXPECT_TRUE(list.GetQuestions().empty());
}

TEST(UIQuestionListTest, TheUIRootLoadsTheSampleCatalogue)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cWadSystem::Get()->SetLooseRoot(".\\");
    {
        // The inner scope destroys the UI before the process-wide roots are put back.
        cUI_System ui;
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 1), 1);
        ASSERT_EQ(ui.questions.GetQuestions().size(), 2u);
        EXPECT_NE(ui.questions.GetQuestions()[0]->FindResult("Club"), nullptr);
        ui.Reset();
        EXPECT_TRUE(ui.questions.GetQuestions().empty());
    }
    cWadSystem::Get()->SetLooseRoot(".\\");
    platform::SetPathRoot("");
}

} // namespace
