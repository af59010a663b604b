// The page checker's short form in the suite: the game program walks a quick game's squad, shortlist, staff and
// training pages in English at the test size, `check-page` on each once it has settled, and none may show a
// finding (scripts/check_pages.sh walks every page at both sizes in every language).
#include "app/view/page_check.h"
#include "support/screen_test.h"

#include <sstream>

namespace
{

std::string FindingLines(const std::string& errors)
{
    std::istringstream in(errors);
    std::string line, found;
    while (std::getline(in, line))
        if (line.rfind("page-check: ", 0) == 0) found += line + "\n";
    return found;
}

TEST(PageCheckContrast, MeasuresAsTheGuidelinesDo)
{
    const struct
    {
        uint32_t a, b;
        double low, high;
    } kCases[] = {
        {0x000000, 0xFFFFFF, 20.9, 21.0},
        {0xFFFFFF, 0x000000, 20.9, 21.0}, // either way round
        {0x286E3C, 0x286E3C, 1.0, 1.0},
        {0x404040, 0x286E3C, 1.0, 2.0}, // the old pre-match names on their panel: unreadable
        {0xFFFFFF, 0x286E3C, 5.0, 7.0},
    };
    for (const auto& c : kCases)
    {
        const double ratio = page_check::ContrastRatio(c.a, c.b);
        EXPECT_GE(ratio, c.low) << std::hex << c.a << " on " << c.b;
        EXPECT_LE(ratio, c.high) << std::hex << c.a << " on " << c.b;
    }
}

TEST_F(ScreenTest, TheSquadAndStaffPagesShowNoFinding)
{
    const std::string script = R"(wait 60
key Enter
wait 60
click NewGame
wait 60
click Quick
wait-idle
wait 60
expect-page gamehub
click Squad
wait 60
expect-page squad
check-page
click Shortlist
wait 60
expect-page shortlist
check-page
click Back
wait 60
click Back
wait 60
click Staff
wait 60
expect-page staff
click Training
wait 60
expect-page training
check-page
)";
    std::string errors;
    ASSERT_EQ(RunGameScript(script, errors), 0) << errors;
    for (const char* page : {"SQUAD", "SHORTLIST", "TRAINING"})
        EXPECT_NE(errors.find(std::string("page-checked: ") + page + " "), std::string::npos) << page;
    EXPECT_EQ(FindingLines(errors), "");
}

} // namespace
