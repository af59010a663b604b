// The page checker on a compiled page of its own: a text's label drawn into the text beside it is a finding,
// a label clear of it is not.
#include "app/view/page_check.h"
#include "engine/core/system.h"
#include "tools/content/page_writer.h"
#include "ui/runtime/ui_font_fixture.h"
#include "ui/runtime/ui_page_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class PageCheckLabel : public ui_test::PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, ui_test::MakeTestFont(22).release()), 0);
    }
};

TEST_F(PageCheckLabel, ALabelRunningIntoItsTextIsAFinding)
{
    // The value starts 100 left of its middle; a right-aligned label ends at its offset from the middle.
    const struct
    {
        int labelEnd;
        bool found;
    } kCases[] = {{-110, false}, {-60, true}};
    for (const auto& c : kCases)
    {
        const std::string source = "element Text Value\n  position 320 256 0\n  size 200 24\n  align left\n"
                                   "  text VALUE\n  label CAPTION\n  label-offset " +
                                   std::to_string(c.labelEnd) + " 0\n  label-align right\n";
        uint32_t nextId = 1;
        const std::map<std::string, std::string> texts = {{"VALUE", "XXXXX"}, {"CAPTION", "XXXXXX"}};
        const std::vector<uint8_t> file = content::BuildPageFile(content::ParsePageText(source, "fixture.txt"),
                                                                 nextId, texts, texts, content::eCodepage::Cp1252);
        ASSERT_EQ(Load(file), 1);
        page.Draw();
        GetUIDrawQueue().Clear();
        std::string findings;
        for (const page_check::sFinding& f : page_check::CheckPage(page, "fixture", {}))
            findings += f.element + ": " + f.what + "\n";
        EXPECT_EQ(findings.find("label \"XXXXXX\" overlaps its text \"XXXXX\"") != std::string::npos, c.found)
            << c.labelEnd << "\n" << findings;
        page.Reset();
    }
}

} // namespace
