// The line graph: what it queues for one value, zeros, long lists and league zones, its bars, its sample data
// (drawn without touching the game's generator), and pictures of each case.
#include "../runtime/ui_draw_fixture.h"
#include "../runtime/ui_page_fixture.h"
#include "engine/core/crt_random.h"
#include "ui/screens/nds_store.h"
#include "ui/widgets/uip_linegraph.h"

#include <vector>

namespace
{
using namespace ui_test;

// Graph() puts a graph with known values on the page, the tests draw it directly, and Lines()
// reads back what it queued. Positions in the queue are fractions of the 640 x 512 screen, hence
// the divisions in kBottom and kLeft.
class LineGraphTest : public PageTest
{
protected:
    // A graph at the page's centre, 400 x 130, showing the values.
    cUIP_LineGraph& Graph(const std::vector<int32_t>& values, int32_t style, uint32_t options,
                          int32_t marker = cUIP_LineGraph::kMarkerNone)
    {
        auto element = std::make_unique<cUIP_LineGraph>();
        // The number comes from the count of elements, so several graphs in one test get different
        // handles as long as none is removed.
        element->handle =
            ui_page::MakeHandle(cUIP_LineGraph::kType, static_cast<uint32_t>(page.elements.size() + 1));
        element->scene = &page;
        element->worldPosition[0] = 320.0f;
        element->worldPosition[1] = 256.0f;
        element->style = style;
        element->options = options;
        element->markerStyle = marker;
        // Without the flag a later Update, as in the test of zeros, keeps to the values put in
        // here.
        element->flags &= ~cUI_Base::kRefresh;
        IntList* list = element->valueHolder.GetIntList();
        // A new graph already holds sample values. Allocating for the new count drops them, so the
        // list then holds just the values appended below, or nothing for an empty vector.
        list->Allocate(static_cast<int32_t>(values.size()));
        for (int32_t v : values)
            list->Append(v);
        // Taken before the move empties the unique_ptr. The page owns the graph, so the reference
        // stays good while the page keeps it.
        cUIP_LineGraph& graph = *element;
        page.elements.push_back(std::move(element));
        return graph;
    }
    // The line entries of the draw queue.
    std::vector<cUI_DrawQueueEntry> Lines() const
    {
        // Holds copies of the entries, so a test may clear the queue and still read them. Entries
        // without the line flag, such as the sprites of the zones, are left out.
        std::vector<cUI_DrawQueueEntry> lines;
        const cUI_DrawQueue& queue = GetUIDrawQueue();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (queue.GetEntry(i).flags & cUI_DrawQueueEntry::kLine) lines.push_back(queue.GetEntry(i));
        return lines;
    }
    // The graph is 130 high and 400 wide around its centre, so its bottom is 65 below 256, at 321
    // / 512, and its left edge 200 before 320, at 120 / 640.
    static constexpr float kBottom = (256.0f + 65.0f) / 512.0f;
    static constexpr float kLeft = (320.0f - 200.0f) / 640.0f;
};

TEST_F(LineGraphTest, OneValueQueuesOnlyItsMarker)
{
    cUIP_LineGraph& graph =
        Graph({40}, cUIP_LineGraph::kStyleLine, cUIP_LineGraph::kShadowPass, cUIP_LineGraph::kMarkerCross);
    ASSERT_EQ(graph.Draw(5), 1);
    const std::vector<cUI_DrawQueueEntry> lines = Lines();
    ASSERT_EQ(lines.size(), 2u); // the cross's two strokes
    EXPECT_FLOAT_EQ((lines[0].line[0] + lines[0].line[2]) / 2, kLeft);
    // The middle of a stroke is the point itself. On the scale of 100 the value 40 lies 0.4 of the
    // height, 52 of 130 pixels, above the bottom.
    EXPECT_FLOAT_EQ((lines[0].line[1] + lines[0].line[3]) / 2, kBottom - 130.0f / 512.0f * 0.4f);
}

TEST_F(LineGraphTest, ZerosLieOnePixelBelowTheBottomLine)
{
    // Automatic scaling finds a maximum of 0 here, the case in which a plain division by the
    // maximum would fail. The -5 is drawn level with the zeros and does not go below them.
    cUIP_LineGraph& graph = Graph({0, 0, -5}, cUIP_LineGraph::kStyleLine, cUIP_LineGraph::kAutoMaximum);
    graph.Update();
    ASSERT_EQ(graph.Draw(5), 1);
    const std::vector<cUI_DrawQueueEntry> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const cUI_DrawQueueEntry& line : lines)
    {
        EXPECT_FLOAT_EQ(line.line[1], kBottom + 1.0f / 512.0f);
        EXPECT_FLOAT_EQ(line.line[3], kBottom + 1.0f / 512.0f);
    }
    // Three points make two steps of 200 pixels each, so the second line ends on the right edge.
    EXPECT_FLOAT_EQ(lines[1].line[2], kLeft + 400.0f / 640.0f); // two steps of half the width
    EXPECT_EQ(graph.maximum, 0);
}

TEST_F(LineGraphTest, LongListsDrawEveryLineButAtMost151MarkersAnd500Points)
{
    std::vector<int32_t> values(200);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(i % 90);
    cUIP_LineGraph& graph =
        Graph(values, cUIP_LineGraph::kStyleLine, cUIP_LineGraph::kShadowPass, cUIP_LineGraph::kMarkerCross);
    ASSERT_EQ(graph.Draw(5), 1);
    // 200 points are joined by 199 lines, doubled by the shadow pass, and each of the 151 crosses
    // has two strokes: 398 + 302 = 700.
    EXPECT_EQ(Lines().size(), 2u * 199u + 2u * 151u);
    EXPECT_EQ(graph.pointCount, 200);
    // Lines() counts everything in the queue, so it has to be emptied before the next graph is
    // drawn.
    GetUIDrawQueue().Clear();

    // With the grid and square markers (four lines each), every entry still finds room in the queue.
    cUIP_LineGraph& squares = Graph(values, cUIP_LineGraph::kStyleLine,
                                    cUIP_LineGraph::kShadowPass | cUIP_LineGraph::kGrid, cUIP_LineGraph::kMarkerSquare);
    ASSERT_EQ(squares.Draw(5), 1);
    // 22 grid lines, 398 lines of the graph and 604 marker sides come to 1024 entries.
    EXPECT_EQ(Lines().size(), 22u + 2u * 199u + 4u * 151u);
    GetUIDrawQueue().Clear();

    // Without a shadow pass or markers each line is queued once, so the 620 values, cut to 500
    // points, leave 499 lines.
    cUIP_LineGraph& longer = Graph(std::vector<int32_t>(620, 30), cUIP_LineGraph::kStyleLine, 0);
    ASSERT_EQ(longer.Draw(5), 1);
    EXPECT_EQ(longer.pointCount, 500);
    EXPECT_EQ(Lines().size(), 499u);
}

TEST_F(LineGraphTest, LeagueZonesCoverTheirShareOfTheHeight)
{
    cUIP_LineGraph& graph = Graph({}, cUIP_LineGraph::kStyleBars, 0);
    // Of 20 places the top 2 and the last 3 get a zone, each place taking 130 / 20 = 6.5 of the
    // height. The empty value list shows that the zones do not depend on the values.
    graph.DrawZones(20, 2, 3);
    const cUI_DrawQueue& queue = GetUIDrawQueue();
    ASSERT_EQ(queue.GetCount(), 2);
    const cUI_MeshQuad& top = queue.GetEntry(0).sprite->GetMesh()->quads[0];
    const cUI_MeshQuad& foot = queue.GetEntry(1).sprite->GetMesh()->quads[0];
    EXPECT_FLOAT_EQ(top.height, 13.0f);                              // 130 / 10
    EXPECT_FLOAT_EQ(foot.height, 19.5f);                             // 3 x 130 / 20
    // The graph's bottom is at 321, and 321 - 19.5 = 301.5, which is cut to 301.
    EXPECT_FLOAT_EQ(queue.GetEntry(1).sprite->matrix(3, 1), 301.0f); // its foot on the graph's (truncated)
    EXPECT_NEAR(top.colours[0][3], 150.0f / 255.0f, 1e-6);
    EXPECT_NEAR(foot.colours[3][3], 75.0f / 255.0f, 1e-6);
}

TEST_F(LineGraphTest, SampleDataRepeatsAndLeavesTheGamesGeneratorAlone)
{
    // The seed itself does not matter. It gives the game's generator a known state, which must be
    // the same after two graphs have been constructed, since the constructor is what makes the
    // sample data.
    CrtSrand(77);
    const uint32_t before = CrtRandState();
    cUIP_LineGraph first, second;
    EXPECT_EQ(CrtRandState(), before);
    const IntList* a = first.valueHolder.GetIntList();
    const IntList* b = second.valueHolder.GetIntList();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The first draw of the arithmetic from 1 is 41: 16 values, then 67, 34, ...
    EXPECT_EQ(a->GetLength(), 41 % 25);
    // An ASSERT, because the loop below reads both lists by the length of the first.
    ASSERT_EQ(a->GetLength(), b->GetLength());
    for (int32_t i = 0; i < a->GetLength(); ++i)
    {
        EXPECT_EQ(a->Get(i), b->Get(i));
        EXPECT_LT(a->Get(i), 100);
    }
    // Each value is a draw reduced modulo 100, so the draw 18467 gives 67.
    EXPECT_EQ(a->Get(0), 18467 % 100);
}

TEST_F(LineGraphTest, PicturesOfLinesBarsAndZones)
{
    // The bars include 150 without automatic scaling, so their picture also holds a value beyond
    // the scale, next to a 0.
    const struct
    {
        const char* golden;
        std::vector<int32_t> values;
        int32_t style;
        uint32_t options;
        int32_t marker;
    } cases[] = {
        {"line_graph_lines",
         {10, 60, 35, 90, 0, 45, 70},
         cUIP_LineGraph::kStyleLine,
         cUIP_LineGraph::kGrid | cUIP_LineGraph::kShadowPass,
         cUIP_LineGraph::kMarkerSquare},
        {"line_graph_bars",
         {20, 150, 0, 75, 40, 100, 55, 5, 90, 60, 30},
         cUIP_LineGraph::kStyleBars,
         cUIP_LineGraph::kGrid,
         cUIP_LineGraph::kMarkerNone},
        {"line_graph_single_point",
         {50},
         cUIP_LineGraph::kStyleLine,
         cUIP_LineGraph::kShadowPass,
         cUIP_LineGraph::kMarkerFilled},
    };
    // Graphs of earlier cases stay on the page, but only the new one is drawn, so each picture
    // shows a single case.
    for (const auto& c : cases)
    {
        UIPicture picture(640, 512);
        ASSERT_TRUE(picture.Ready());
        cUIP_LineGraph& graph = Graph(c.values, c.style, c.options, c.marker);
        graph.gridLines = 5;
        graph.markerSize = 4;
        // Queued ahead of the graph, so the zones come before the bars in the draw queue.
        if (c.style == cUIP_LineGraph::kStyleBars) graph.DrawZones(20, 2, 3);
        ASSERT_EQ(graph.Draw(5), 1);
        // Until here everything was only queued. This call puts it into the picture, so it has to
        // come before the comparison, and the queue is cleared afterwards so that the next case
        // starts empty.
        GetUIDrawQueue().Draw();
        picture.ExpectGolden(c.golden, 1);
        GetUIDrawQueue().Clear();
    }
}

} // namespace
