/*
 * Plots the integers of a bound list as a joined line with markers or as gradient bars. Draw picks
 * DrawLines or DrawBars by style; both go through BeginPlot, which draws the grid, fetches the
 * list and works out the plot's frame. GetValues also sets pointCount, which the plotting loops
 * rely on, so it has to run before them. No geometry is kept between draws: it is sent out afresh
 * each time, and Draw ends by flushing the draw batch.
 */
#include "ui/widgets/uip_linegraph.h"

#include "engine/core/q_log.h"
#include "engine/render/qr_draw_batch.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/pnp_comp.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/nds_store.h"
#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_type_records.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr cUI_Colour kBarColours[10] = {
    {255, 0, 128, 192}, {255, 255, 128, 64}, {255, 0, 128, 0}, {255, 0, 128, 192}, {255, 255, 128, 0},
    {255, 128, 0, 0},   {255, 255, 255, 0},  {255, 255, 0, 0}, {255, 0, 255, 0},   {255, 0, 0, 255},
};
// Badge cells are 16 by 20 texels on a 128-texel page, which gives eight cells to a row.
constexpr float kBadgeTexels = 128.0f, kBadgeWidth = 16.0f, kBadgeHeight = 20.0f;
constexpr int32_t kUnknownBadge = 23;
} // namespace

cUIP_LineGraph::cUIP_LineGraph()
{
    cUIP_LineGraph::Reset();
}

cUIP_LineGraph::~cUIP_LineGraph()
{
    cUIP_LineGraph::Reset();
}

std::unique_ptr<cUI_Base> cUIP_LineGraph::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_LineGraph::Reset()
{
    cUIP_Widget::Reset();
    style = kStyleBars;
    gridLines = 20;
    SetWidth(400);
    SetHeight(130);
    lineWidth = 2;
    maximum = 100;
    options = kGrid | kShadowPass;
    gridColour = g_UIColourLightGrey;
    lineColour = g_UIColourWhite;
    markerSize = 1;
    markerStyle = kMarkerNone;
    badges.Reset();
    InvalidateGraphics();
    // The sample values are made last, after the base reset, so a graph that has not been fed yet
    // still has something to plot.
    MakeSampleData();
    return 0;
}

void cUIP_LineGraph::MakeSampleData()
{
    // Random sample data until the callback delivers real values.
    valueHolder.DeleteStore();
    // The store has to be of this kind, since GetValues refuses any other.
    valueHolder.MakeStore(kStoreKind);
    IntList* list = valueHolder.GetIntList();
    if (list == nullptr) return;
    // At most 24 values. A draw of 0 leaves the store empty, and the graph then shows no plot.
    const int32_t n = sampleRandom.Next() % 25;
    if (n == 0 || list->Allocate(n) == 0) return;
    for (int32_t i = 0; i < n; ++i)
        list->Append(sampleRandom.Next() % 100);
}

void cUIP_LineGraph::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_LineGraph*>(&source);
    auto* to = dynamic_cast<cUIP_LineGraph*>(&destination);
    if (from == nullptr || to == nullptr) return;
    // Only the settings for the look are copied here; the value store and the badges are not among
    // them.
    to->options = from->options;
    to->style = from->style;
    to->gridLines = from->gridLines;
    to->lineWidth = from->lineWidth;
    to->maximum = from->maximum;
    to->gridColour = from->gridColour;
    to->lineColour = from->lineColour;
    to->markerSize = from->markerSize;
    to->markerStyle = from->markerStyle;
}

int32_t cUIP_LineGraph::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const ui_widgets::sLineGraphRecord r =
        ui_widgets::ReadRecord<ui_widgets::sLineGraphRecord, ui_widgets::TransferLineGraphRecord>(extra);
    // The mask lets only the four known option bits through from the record. The maximum and the
    // grid colour are not read here and keep their present values.
    options = r.options & kRecordOptions;
    style = r.style;
    lineWidth = r.lineWidth;
    markerSize = r.markerSize;
    lineColour = {r.lineColour[0], r.lineColour[1], r.lineColour[2], r.lineColour[3]};
    gridLines = r.gridLines;
    markerStyle = r.markerStyle;
    return 1;
}

int32_t cUIP_LineGraph::Update()
{
    cUIP_Widget::Update();
    IntList* list = valueHolder.GetIntList();
    if (list == nullptr) return 0;
    if (options & kAutoMaximum)
    {
        uint32_t largest = 0;
        for (int32_t i = 0; i < list->GetLength(); ++i)
            largest = std::max(largest, static_cast<uint32_t>(list->Get(i)));
        // The largest value is gathered unsigned, so it is limited to what the signed maximum can
        // hold. All values in the list count here, whereas DrawLines goes by the plotted points
        // alone.
        maximum = static_cast<int32_t>(std::min<uint32_t>(largest, 0x7FFFFFFFu));
        flags |= kDataChanged;
    }
    return 1;
}

IntList* cUIP_LineGraph::GetValues()
{
    const cNDS_Store* store = valueHolder.GetStore();
    IntList* list = valueHolder.GetIntList();
    // An empty list is refused along with a wrong store, so a caller that gets a list can divide
    // by pointCount. On a null return pointCount keeps its old value and must not be used.
    if (store == nullptr || store->GetKind() != kStoreKind || list == nullptr || list->GetLength() < 1 ||
        (flags & kRefresh))
        return nullptr;
    pointCount = list->GetLength();
    // The limit protects the fixed array of points in DrawLines: of 620 values, the first 500 are
    // plotted. The list itself is not shortened, so loops must run to pointCount and not to the
    // list's length.
    if (pointCount > kMaxPoints)
    {
        Quarry_lib::qLog_Printf("Line graph %s: %d values, only the first %d are drawn\n", name.c_str(),
                                pointCount, kMaxPoints);
        pointCount = kMaxPoints;
    }
    return list;
}

float cUIP_LineGraph::PixelX() const
{
    float x = 0.0f, y = 0.0f;
    cUI_System::GetPixelScale(x, y);
    return x;
}

float cUIP_LineGraph::PixelY() const
{
    float x = 0.0f, y = 0.0f;
    cUI_System::GetPixelScale(x, y);
    return y;
}

void cUIP_LineGraph::GetFrame(float& left, float& bottom, float& sx, float& sy) const
{
    sx = PixelX();
    sy = PixelY();
    // The world position is the centre and y grows downward, so the bottom edge is the centre plus
    // half the height. At position (400, 300) and size 400 by 130 the edges are 200 and 365 units,
    // before scaling.
    left = (worldPosition[0] - static_cast<float>(width) / 2) * sx;
    bottom = (worldPosition[1] + static_cast<float>(height) / 2) * sy;
}

void cUIP_LineGraph::DrawGrid()
{
    // The count is a divisor below, so zero must not get past this line. Returning here also skips
    // the axes and the table zones, which appear only together with the grid.
    if (!(options & kGrid) || gridLines <= 0) return;
    float left = 0, bottom = 0, sx = 0, sy = 0;
    GetFrame(left, bottom, sx, sy);
    const float W = static_cast<float>(width) * sx, H = static_cast<float>(height) * sy;
    const float step = H / static_cast<float>(gridLines);
    const auto w = static_cast<float>(lineWidth);
    cUI_DrawQueue& queue = GetUIDrawQueue();
    // Counts up from the bottom: line gridLines falls on the top edge, and the bottom edge is
    // drawn after the loop. With 20 lines on a height of 130 they are 6.5 units apart.
    for (int32_t k = 1; k <= gridLines; ++k)
    {
        const float y = bottom - static_cast<float>(k) * step;
        queue.PushLine(left, y, left + W, y, w, gridColour);
    }
    queue.PushLine(left, bottom, left + W, bottom, w, gridColour);
    queue.PushLine(left, bottom, left, bottom - H, w, gridColour);
    if (options & kTableZones) DrawTableZones();
}

void cUIP_LineGraph::DrawTableZones()
{
    RecordRef record = dataHandle;
    // The graph's own record takes precedence; the linked element's is used only when none is set.
    if (!record.IsSet())
        if (const cUI_Base* linked = dataLink.GetLinkedElement()) record = linked->dataHandle;
    if (record.kind != kKindClub && record.kind != kKindLeague && record.kind != kKindCup) return;
    const cPnPComp* competition = record.CompetitionOf();
    // Only a running league gets zones; for any other competition the stage stays null and nothing
    // is drawn.
    const cCompStage* stage =
        competition != nullptr && competition->IsRunningLeague() ? competition->GetStage() : nullptr;
    if (stage == nullptr) return;
    // The rows of the displayed table stand for the places, so each zone takes its share of the
    // graph's height.
    DrawZones(stage->GetDisplayTable().GetRowCount(), static_cast<int32_t>(competition->GetPlacesUp()),
              static_cast<int32_t>(competition->GetPlacesDown()));
}

void cUIP_LineGraph::DrawZones(int32_t clubs, int32_t promotion, int32_t relegation)
{
    // The number of clubs is the divisor for both bands.
    if (clubs <= 0) return;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Coordinates stay in plain UI units here, while the grid and the plot multiply theirs by the
    // pixel scale. The two must not be mixed.
    const float left = worldPosition[0] - W / 2, top = worldPosition[1] - H / 2;
    cUI_CornerColours corners;
    if (promotion > 0)
    {
        // The band's height is the share of places: 3 of 24 clubs on a height of 130 gives 16.25
        // units, measured down from the top edge.
        corners.c[0] = corners.c[1] = {150, 0, 255, 0};
        corners.c[2] = corners.c[3] = {25, 0, 255, 0};
        GetUIDrawQueue().PushImage(left, top, W,
                                   H * static_cast<float>(promotion) / static_cast<float>(clubs), &corners,
                                   {}, 0, 0, 1, 1);
    }
    if (relegation > 0)
    {
        // This band is measured up from the bottom edge, so its height is needed for the start
        // position as well.
        const float band = H * static_cast<float>(relegation) / static_cast<float>(clubs);
        corners.c[0] = corners.c[1] = {150, 255, 0, 0};
        corners.c[2] = corners.c[3] = {75, 255, 0, 0};
        GetUIDrawQueue().PushImage(left, top + H - band, W, band, &corners, {}, 0, 0, 1, 1);
    }
}

bool cUIP_LineGraph::BeginPlot(sPlot& plot)
{
    // The grid comes first so that the plot lies over it, and so that a graph without values still
    // shows it.
    DrawGrid();
    plot.list = GetValues();
    if (plot.list == nullptr) return false;
    GetFrame(plot.left, plot.bottom, plot.sx, plot.sy);
    plot.W = static_cast<float>(width) * plot.sx;
    plot.H = static_cast<float>(height) * plot.sy;
    return true;
}

void cUIP_LineGraph::DrawLines()
{
    sPlot plot;
    if (!BeginPlot(plot)) return;
    IntList* list = plot.list;
    const float left = plot.left, bottom = plot.bottom, sx = plot.sx, sy = plot.sy, W = plot.W, H = plot.H;
    float top = static_cast<float>(maximum);
    if (options & kAutoMaximum)
    {
        int32_t largest = 0;
        for (int32_t i = 0; i < pointCount; ++i)
            largest = std::max(largest, list->Get(i));
        // The scale is taken from the plotted points and replaces the maximum from Update. If no
        // value is above zero, top becomes 1 to avoid a division by zero.
        maximum = largest;
        top = largest > 0 ? static_cast<float>(largest) : 1.0f;
    }
    const int32_t count = pointCount;
    // Points sit at the ends of the gaps, so five points use steps of W / 4 and the last lands on
    // the right edge; a single point avoids dividing by zero. A list cursor above 1 sets the
    // number of slots instead: with cursor 38 and 10 values the step is W / 37, and the line stops
    // 9/37 of the way across.
    float step = count > 1 ? W / static_cast<float>(count - 1) : W;
    // A marker word keeps a fixed number of slots; mends one of 1 or less, which would leave no step (or a
    // backward one) and points off the graph.
    if (list->cursor != -1 && list->cursor > 1) step = W / static_cast<float>(list->cursor - 1);
    sPoint points[kMaxPoints];
    const struct
    {
        float offset;
        cUI_Colour colour;
    } passes[2] = {{4.0f, g_UIColourBlack}, {0.0f, g_UIColourWhite}};
    // The black pass, shifted by 4 units, goes out first so that the white line covers it. Without
    // kShadowPass the loop starts at the white pass.
    for (int32_t pass = (options & kShadowPass) ? 0 : 1; pass < 2; ++pass)
    {
        const float dx = passes[pass].offset * sx, dy = passes[pass].offset * sy;
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t value = list->Get(i);
            const float x = left + static_cast<float>(i) * step;
            // Values of zero or less all sit one unit below the bottom edge. Otherwise the height
            // is proportional: 25 with a top of 100 lies a quarter of the way up.
            const float y = value <= 0 ? bottom + sy : bottom - H * static_cast<float>(value) / top;
            if (i > 0)
                GetUIDrawQueue().PushLine(points[i - 1].x + dx, points[i - 1].y + dy, x + dx, y + dy,
                                          static_cast<float>(lineWidth), passes[pass].colour);
            // Stored without the shadow offset, so the next segment and the markers start from the
            // true position.
            points[i] = {x, y};
        }
    }
    DrawMarkers(points, count);
}

void cUIP_LineGraph::DrawMarkers(const sPoint* points, int32_t count)
{
    // Points beyond the 151st get no marker, though the line still runs through them. A style
    // without a case leaves the method at the first point.
    for (int32_t i = 0; i < std::min(count, kMaxMarkers); ++i)
        switch (markerStyle)
        {
        case kMarkerSquare:
            DrawSquareMarker(points[i].x, points[i].y, i);
            break;
        case kMarkerFilled:
            DrawFilledMarker(points[i].x, points[i].y, i);
            break;
        case kMarkerCross:
            DrawCrossMarker(points[i].x, points[i].y, i);
            break;
        case kMarkerBadge:
            DrawBadgeMarker(points[i].x, points[i].y, i);
            break;
        default:
            return;
        }
}

void cUIP_LineGraph::DrawSquareMarker(float x, float y, int32_t /*index*/)
{
    // Half the marker's extent: a marker size of 1 gives 5 units across, so 2.5 to each side. Each
    // axis needs its own scale because the two may differ.
    const float hx = static_cast<float>(markerSize + 4) * PixelX() / 2,
                hy = static_cast<float>(markerSize + 4) * PixelY() / 2;
    cUI_DrawQueue& queue = GetUIDrawQueue();
    queue.PushLine(x - hx, y - hy, x + hx, y - hy, 2.0f, lineColour);
    queue.PushLine(x + hx, y - hy, x + hx, y + hy, 2.0f, lineColour);
    queue.PushLine(x + hx, y + hy, x - hx, y + hy, 2.0f, lineColour);
    queue.PushLine(x - hx, y + hy, x - hx, y - hy, 2.0f, lineColour);
}

void cUIP_LineGraph::DrawFilledMarker(float x, float y, int32_t /*index*/)
{
    const float s = static_cast<float>(markerSize + 4);
    // The centred flag lets the point itself be passed instead of a corner.
    Quarry_lib::DrawBatchRect(Quarry_lib::kDrawBatchCentred, x, y, s * PixelX(), s * PixelY(),
                              lineColour.ToARGB());
}

void cUIP_LineGraph::DrawCrossMarker(float x, float y, int32_t /*index*/)
{
    const float hx = static_cast<float>(markerSize + 4) * PixelX() / 2,
                hy = static_cast<float>(markerSize + 4) * PixelY() / 2;
    GetUIDrawQueue().PushLine(x - hx, y - hy, x + hx, y + hy, 2.0f, lineColour);
    GetUIDrawQueue().PushLine(x - hx, y + hy, x + hx, y - hy, 2.0f, lineColour);
}

void cUIP_LineGraph::DrawBadgeMarker(float x, float y, int32_t index)
{
    // Badges match points by index, so a point without an entry in the list gets no marker.
    if (index >= badges.GetLength()) return;
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kBadgePage);
    if (!page) return;
    const cClub* club = badges.Get(index).GetClub();
    const int32_t badge = club != nullptr ? club->GetBadgeCell() : kUnknownBadge;
    // The cell number is split into column and row: the fallback cell 23 is column 7, row 2, so
    // its texels start at (112, 40).
    const float u = static_cast<float>(badge % 8) * kBadgeWidth,
                v = static_cast<float>(badge / 8) * kBadgeHeight;
    const float s = static_cast<float>(markerSize + 4);
    Quarry_lib::DrawBatchQuad quad;
    quad.flags = 0;
    quad.texture = page;
    // Extents of 0.8 by 1.0 of the size keep the 16 to 20 proportion of a badge cell.
    quad.x0 = x - 0.4f * s * PixelX();
    quad.x1 = x + 0.4f * s * PixelX();
    quad.y0 = y - 0.5f * s * PixelY();
    quad.y1 = y + 0.5f * s * PixelY();
    quad.u0 = u / kBadgeTexels;
    quad.v0 = v / kBadgeTexels;
    quad.u1 = (u + kBadgeWidth) / kBadgeTexels;
    quad.v1 = (v + kBadgeHeight) / kBadgeTexels;
    quad.colour = lineColour.ToARGB();
    Quarry_lib::DrawBatch_Global().AddQuad(quad);
}

cUI_Colour cUIP_LineGraph::BarColour(int32_t index)
{
    // The index must not be negative, as the remainder would then be negative too and fall before
    // the table.
    return kBarColours[index % 10];
}

void cUIP_LineGraph::DrawBars()
{
    sPlot plot;
    if (!BeginPlot(plot)) return;
    const IntList* list = plot.list;
    const float left = plot.left, bottom = plot.bottom, H = plot.H;
    // GetValues guarantees at least one point, so the division is defined. Ten bars on a width of
    // 400 get slots of 40 units and gaps of 4; each bar starts at its slot's left edge and is 32
    // wide, leaving 8 free on its right.
    const float slot = plot.W / static_cast<float>(pointCount), gap = slot / 10;
    for (int32_t i = 0; i < pointCount; ++i)
    {
        const int32_t value = list->Get(i);
        // Bars are measured against a fixed 100, not against maximum. Zero still gets a sliver of
        // 0.5% of the height, 0.65 units at 130, so its slot does not look empty.
        const float h = value == 0 ? H * 0.005f : H * static_cast<float>(value) / 100.0f;
        const cUI_Colour top = BarColour(i);
        // The foot has half the top's brightness at the same alpha, which shades the bar downward.
        const cUI_Colour foot{top.a, static_cast<uint8_t>(top.r / 2), static_cast<uint8_t>(top.g / 2),
                              static_cast<uint8_t>(top.b / 2)};
        Quarry_lib::DrawBatchRectGradient(0, left + static_cast<float>(i) * slot, bottom - h, slot - 2 * gap,
                                          h, top.ToARGB(), top.ToARGB(), foot.ToARGB(), foot.ToARGB());
    }
}

int32_t cUIP_LineGraph::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    // The grid is drawn from within these two methods, so a style that is neither of them shows
    // nothing at all.
    if (style == kStyleLine) DrawLines();
    if (style == kStyleBars) DrawBars();
    // Sends out the bars, filled markers and badges, which go into the draw batch rather than the
    // UI draw queue.
    Quarry_lib::DrawBatchFlush();
    flags &= ~kDrawnFlags;
    return 1;
}
