/*
 * Checks the sample skill content and the parser that reads it. The first test takes the sample
 * text through ParseCharSkillsText and LoadTypes into the table, then looks at each loaded type.
 * The second feeds the parser small faulty texts and compares the error messages it throws.
 */
#include "skills_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
std::string SampleSource()
{
    // A file that does not open yields an empty string here and no error, so a wrong data
    // directory shows only in the caller's checks.
    std::ifstream in(std::string(TOLVANE_PEOPLE_DATA_DIR) + "/character_skills.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SkillsTest, SampleTypesLoadAndEveryKindWithSkillsHasTwo)
{
    const std::vector<content::CharSkillTypeSource> types =
        content::ParseCharSkillsText(SampleSource(), "character_skills.txt");
    ASSERT_EQ(LoadTypes(types), 0);
    // A count equal to the highest index means the ids run from 1 to 62 without a gap.
    EXPECT_EQ(table.GetCount(), 62);
    EXPECT_EQ(table.GetHighestIndex(), 62);
    for (uint32_t kind :
         {kKindPlayer, kKindComputerManager, kKindScout, kKindCoach, kKindPhysio, kKindCommercialManager})
        EXPECT_GE(table.CountOfCategory(kind), 2) << kind;
    EXPECT_EQ(table.CountOfCategory(kKindUser), 0);
    for (int32_t id = 1; id <= 62; ++id)
    {
        const cCharSkillType* type = table.GetType(id);
        ASSERT_NE(type, nullptr) << id;
        EXPECT_STRNE(type->GetName(), "") << id;
        EXPECT_STRNE(type->GetDescription(), "") << id;
        EXPECT_EQ(std::string(type->GetIconBaseName()).rfind("s_", 0), 0u) << id;
    }
}

TEST(CharSkillsCompiler, SourceErrorsNameTheLine)
{
    const struct
    {
        const char* text;
        // A fragment to find in the error, not the whole message. The "x" is the source name
        // passed to the parser, and lines count from 1.
        const char* message;
    } cases[] = {
        {"skill 1\n  name: A\nskill 1\n  name: B\n", "x:3: skill 1 is given twice"},
        {"skill 63\n", "x:1: skill id must be 0..62"},
        {"skill 0\n", "x:1: skill id must be 1..62"},
        {"  name: A\n", "x:1: a key before the first"},
        {"skill 2\n  icon: s_a\n", "skill 2 has no name"},
        {"skill 2\n  name: A\n  people: referees\n", "x:3: unknown people 'referees'"},
        {"skill 2\n  name: A\n  positions: LW\n", "x:3: unknown position group 'LW'"},
        {"skill 2\n  name: A\n  characteristics: 1 8\n", "x:3: characteristic must be 0..7"},
        {"skill 2\n  name: A\n  kind: 12\n", "x:3: kind must be 0..11"},
        {"skill 2\n  name: A\n  training: 5\n", "x:3: training group must be 0..4"},
        {"skill 2\n  name: A\n  name: B\n", "x:3: 'name' is given twice"},
        {"skill 2\n  name: A\n  colour: red\n", "x:3: unknown key 'colour'"},
    };
    for (const auto& c : cases)
    {
        try
        {
            content::ParseCharSkillsText(c.text, "x");
            // Without this, a faulty text that parses would pass unnoticed; being non-fatal, it
            // lets the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
} // namespace
