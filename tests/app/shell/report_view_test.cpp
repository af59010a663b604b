/*
 * Checks the log list behind the static AddLogLine, which writes to whichever view was last
 * published: how rows are numbered, which lines are dropped and when the list starts again.
 */
#include "app/shell/report_view.h"
#include "engine/core/system.h"

#include <gtest/gtest.h>

namespace
{

class ReportViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetSystem().Init();
        cReportView::Publish(&view);
    }
    // The view is a member and dies with the test, so it is unpublished first; otherwise a later
    // line could reach a destroyed object.
    void TearDown() override { cReportView::Publish(nullptr); }
    cReportView view;
};

TEST_F(ReportViewTest, LinesAreNumberedAndEmptyOnesIgnored)
{
    cReportView::AddLogLine("Testing 123");
    cReportView::AddLogLine("");
    cReportView::AddLogLine(nullptr);
    // The fourth call but row 1: the empty and null lines use up no number.
    cReportView::AddLogLine("Initialising WAD System");
    ASSERT_EQ(view.GetRows().size(), 2u);
    EXPECT_EQ(view.GetRows()[0].number, 0);
    EXPECT_EQ(view.GetRows()[1].number, 1);
    EXPECT_EQ(view.GetRows()[1].text, "Initialising WAD System");

    // Without a published view (or before the core system is up) lines go nowhere.
    cReportView::Publish(nullptr);
    cReportView::AddLogLine("dropped");
    EXPECT_EQ(view.GetRows().size(), 2u);
}

TEST_F(ReportViewTest, TheFiftyThousandthLineEmptiesTheListAndIsRowZero)
{
    // Stops one short of kMaxRows, leaving 49999 rows numbered 0 to 49998; the next line clears
    // them instead of becoming row 49999.
    for (int i = 0; i < cReportView::kMaxRows - 1; ++i)
        cReportView::AddLogLine("line");
    ASSERT_EQ(view.GetRows().size(), 49999u);
    EXPECT_EQ(view.GetRows().back().number, 49998);
    cReportView::AddLogLine("the next");
    ASSERT_EQ(view.GetRows().size(), 1u);
    EXPECT_EQ(view.GetRows()[0].number, 0);
    EXPECT_EQ(view.GetRows()[0].text, "the next");
    EXPECT_EQ(view.GetRowCount(), 1);
}

} // namespace
