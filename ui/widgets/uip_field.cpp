// The cell base: reset and copies, records, colours and grades, the header band's backgrounds, the shared
// steps of a fetch and of a draw.
#include "ui/widgets/uip_field.h"

#include "ui/runtime/font_system.h"
#include "ui/runtime/nds_id.h"
#include "ui/runtime/ui_scene.h"
#include "ui/screens/field_request.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <algorithm>
#include <cmath>

// Holds what the spreadsheet's cell kinds share: settings, colours, staleness flags and the common
// steps of fetching and drawing. Settings are read from a page record or copied from another cell,
// and several getters look them up at the end of the template chain instead of in the cell itself.
// The flag word links the stages: a needed fetch lets RunFetch issue a request, EndFetch clears
// that need and can mark the cell dirty, and EndDraw clears the draw flags. Colours combine the
// cell's corners, the sheet's effective colours and, for graded cells, the table below. A derived
// kind must therefore test the flags before it calls EndFetch or EndDraw.
const cUI_Colour cUIP_Field::kGradeColours[4][4] = {
    {{255, 253, 159, 157}, {255, 254, 6, 7}, {255, 253, 159, 157}, {255, 254, 6, 7}},
    {{255, 254, 253, 160}, {255, 254, 179, 0}, {255, 254, 253, 160}, {255, 254, 179, 0}},
    {{255, 161, 220, 254}, {255, 3, 162, 253}, {255, 161, 220, 254}, {255, 3, 162, 253}},
    {{255, 160, 218, 159}, {255, 2, 113, 0}, {255, 160, 218, 159}, {255, 2, 113, 0}},
};

namespace
{
// Treats 255 as one and truncates: 60 by 128 is 7680 / 255, giving 30. 255 leaves the other factor
// unchanged.
uint8_t Scale(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(a * b / 255);
}

cUI_Colour Modulate(const cUI_Colour& a, const cUI_Colour& b)
{
    return {Scale(a.a, b.a), Scale(a.r, b.r), Scale(a.g, b.g), Scale(a.b, b.b)};
}
} // namespace

cUIP_Field::cUIP_Field(int32_t cellKind) : kind(cellKind)
{
    cUIP_Field::Reset();
}

cUIP_Field::~cUIP_Field() = default;

std::unique_ptr<cUIP_Field> cUIP_Field::Make(int32_t cellKind)
{
    switch (cellKind)
    {
    case ui_sheet::kCellText: return std::make_unique<cUIP_Field_Text>();
    case ui_sheet::kCellProgress: return std::make_unique<cUIP_Field_Progress>();
    case ui_sheet::kCellIcon: return std::make_unique<cUIP_Field_Icon>();
    case ui_sheet::kCellFreqBonus: return std::make_unique<cUIP_Field_Freq_Bonus>();
    case ui_sheet::kCellLevel: return std::make_unique<cUIP_Field_Level>();
    default: return nullptr;
    }
}

// Leaves kind, owner and tipOwner alone, so a reset cell still belongs to its sheet.
void cUIP_Field::Reset()
{
    x = y = 0.0f;
    width = height = 1.0f;
    takeMarkedColour = 0;
    for (cUI_Colour& c : corners)
        c = {60, 255, 255, 255};
    colourSource.reset();
    contentColourSource.reset();
    alpha = 1.0f;
    value = 0;
    // A pending fetch and bits 15 and up survive. The settings bits, the highlight, the header
    // mark and kActivated are dropped, and the frame and content count as stale.
    flags = (flags & kKeptFlags) | kFrameStale | kCornersChanged | kFramePlacement | kDirty | kAlphaChanged |
            kPlacementPending | kCellVisible;
    frameSprite.Reset();
    contentSprite.Reset();
    templateCell = nullptr;
    field = kUnboundField;
    container = 0;
    spare = 0;
    record = RecordRef();
}

void cUIP_Field::CopyFrom(const cUIP_Field& source, cUIP_Field& destination) const
{
    // Without this test the Reset below would wipe the source before it is read.
    if (&source == &destination) return;
    destination.Reset();
    destination.owner = source.owner;
    destination.x = source.x;
    destination.y = source.y;
    destination.width = source.width;
    destination.height = source.height;
    destination.spare = source.spare;
    std::copy(std::begin(source.corners), std::end(source.corners), destination.corners);
    destination.takeMarkedColour = source.takeMarkedColour;
    // The copy shares the source's template and does not take the source as its template. The
    // pointer is not owning, so the template must outlive both cells.
    destination.templateCell = source.templateCell;
    // kStaleFlags includes kFetchNeeded, so the copy fetches for itself. value is not copied and
    // stays 0 until then, and kActivated is not carried over either.
    destination.flags = (destination.flags & ~kCopiedFlags) | (source.flags & kCopiedFlags) | kStaleFlags;
    destination.field = source.field;
    destination.container = source.container;
    destination.record = source.record;
    destination.frameSprite.Reset();
    destination.contentSprite.Reset();
    destination.colourSource.reset();
    destination.contentColourSource.reset();
    destination.alpha = 1.0f;
}

std::unique_ptr<cUIP_Field> cUIP_Field::Clone() const
{
    auto clone = std::make_unique<cUIP_Field>(kind);
    CopyFrom(*this, *clone);
    return clone;
}

// Goes through CopyFrom, whereas AssignFrom goes through CopyInto, which kinds override to add
// their own settings. Both pick the override by this cell's kind, not by other's.
cUIP_Field& cUIP_Field::Assign(const cUIP_Field& other)
{
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

cUIP_Field& cUIP_Field::AssignFrom(const cUIP_Field& other)
{
    if (&other == this) return *this;
    Reset();
    CopyInto(other, *this);
    return *this;
}

int32_t cUIP_Field::Load(ui_page::cCursor& source, const cUI_Scene* page)
{
    // The record's length depends on the kind, so kind must be right before loading. When the
    // source runs short the cell is left unchanged.
    const uint8_t* bytes = source.Take(ui_sheet::CellRecordSize(kind));
    if (bytes == nullptr) return 0;
    ui_sheet::sCellRecord r;
    ui_sheet::TransferCellRecord(ui_page::cRecordReader(bytes), r, kind);
    // The record's bits are carried over one at a time, so the file layout and the cell's flag
    // layout can differ.
    SetFlag(kSelectable, static_cast<int32_t>(r.word & ui_sheet::sCellRecord::kSelectable));
    SetFlag(kGraded, static_cast<int32_t>(r.word & ui_sheet::sCellRecord::kGraded));
    SetFlag(kAlternateRow, static_cast<int32_t>(r.word & ui_sheet::sCellRecord::kAlternateRow));
    SetFlag(kColourFromCallback, static_cast<int32_t>(r.word & ui_sheet::sCellRecord::kColourFromCallback));
    takeMarkedColour = (r.word & ui_sheet::sCellRecord::kTakeMarkedColour) != 0 ? 1 : 0;
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    spare = r.spare;
    field = r.field;
    container = r.container;
    for (size_t i = 0; i < 4; ++i)
        corners[i] = {r.colours[4 * i], r.colours[4 * i + 1], r.colours[4 * i + 2], r.colours[4 * i + 3]};
    flags |= kCornersChanged;
    LoadKind(r, page);
    return 1;
}

// A cell without a template is its own root. While a template is set, changing kGraded or
// kSelectable on the live cell has no effect, because the getters read the root.
const cUIP_Field& cUIP_Field::GetRoot() const
{
    const cUIP_Field* cell = this;
    // Templates are never made from their own cells; the bound only guards a corrupt chain.
    for (int32_t i = 0; i < 8 && cell->templateCell != nullptr; ++i)
        cell = cell->templateCell;
    return *cell;
}

// For whole values the rows change at 26, 76 and 91; negative values fall in row 0.
int32_t cUIP_Field::GradeRow(int32_t v)
{
    const float f = std::min(static_cast<float>(v), 100.0f);
    if (f <= 25.0f) return 0;
    if (f <= 75.0f) return 1;
    if (f <= 90.0f) return 2;
    return 3;
}

// The graded bit comes from the root but the value is this cell's own. An ungraded cell gets row 0
// here, while GetColour gives it white.
void cUIP_Field::GetGradeColours(cUI_CornerColours& out) const
{
    const int32_t row = IsGraded() ? GradeRow(value) : 0;
    std::copy(std::begin(kGradeColours[row]), std::end(kGradeColours[row]), out.c);
}

void cUIP_Field::GetColour(cUI_Colour& out, int32_t corner) const
{
    if (!IsGraded())
    {
        out = g_UIColourWhite;
        return;
    }
    cUI_CornerColours grades;
    GetGradeColours(grades);
    out = grades.c[std::clamp(corner, 0, 3)];
}

int32_t cUIP_Field::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    // The outputs are left as passed in, so the caller must already have filled them with the
    // marked colours.
    if (TakesMarkedColour()) return 1;
    cUI_Colour effective[4];
    for (cUI_Colour& c : effective)
        c = g_UIColourWhite;
    if (owner != nullptr) owner->GetEffectiveColours(effective);
    for (size_t i = 0; i < 4; ++i)
    {
        // Only the background takes the cell's corner colours; the content gets the sheet's
        // effective colours alone.
        background.c[i] = Modulate(corners[i], effective[i]);
        content.c[i] = effective[i];
    }
    return 1;
}

void cUIP_Field::ModulatedContent(const cUI_Colour& c, cUI_CornerColours& content) const
{
    for (cUI_Colour& corner : content.c)
        corner = Modulate(corner, c);
}

int32_t cUIP_Field::GetColoursByGrade(cUI_CornerColours& background, cUI_CornerColours& content)
{
    // The qualified call bypasses the virtual override, which would recurse if it were itself
    // built on this helper.
    cUIP_Field::GetColours(background, content);
    // Tested again because the base returns 1 in either case; without it the marked colours would
    // be tinted by the grade.
    if (TakesMarkedColour()) return 1;
    cUI_Colour c;
    GetColour(c, 0);
    ModulatedContent(c, content);
    return 1;
}

void cUIP_Field::PlaceAtCentre(float px, float py, float addX)
{
    // Each part is truncated separately, so the offset is whole but can fall short of the true
    // centre: a 100 by 22 cell has q 5.5 and gives 5 + 44 = 49 and 5 + 5 = 10.
    const float w = RootWidth(), h = RootHeight(), q = h / 4.0f;
    PlaceAt(px + std::trunc(q) + std::trunc((w - 2.0f * q) / 2.0f), py + std::trunc(q) + std::trunc((h - 2.0f * q) / 2.0f),
            addX);
}

int32_t cUIP_Field::IsSelectedRow(int32_t row) const
{
    if (!IsSelectable() || owner == nullptr) return 0;
    return row + owner->GetFirstVisible() == owner->GetSelectedItem() ? 1 : 0;
}

// Drops the sprites only. No fetch is requested, so the content is rebuilt from what the cell
// already holds.
int32_t cUIP_Field::Invalidate()
{
    ResetFrameSprite();
    ResetContentSprite();
    return 1;
}

void cUIP_Field::SetHighlighted(int32_t on)
{
    if (on != 0 && !(flags & kHighlighted)) flags |= kDirty;
    SetFlag(kHighlighted, on);
}

void cUIP_Field::ResetFrameSprite()
{
    frameSprite.Reset();
    flags |= kFrameStale;
}

void cUIP_Field::ResetContentSprite()
{
    contentSprite.Reset();
    // The placement is stored in the sprite's own matrix, so a reset sprite has to be placed again
    // as well as rebuilt.
    flags |= kDirty | kPlacementPending;
}

void cUIP_Field::SetCornerColour(int32_t corner, const cUI_Colour& colour)
{
    // The index wraps, so 4 means corner 0, whereas GetColour clamps it to 3.
    corners[corner & 3] = colour;
    flags |= kCornersChanged;
}

void cUIP_Field::SetColour(const cUI_Colour& colour)
{
    for (cUI_Colour& c : corners)
        c = colour;
    flags |= kCornersChanged;
}

int32_t cUIP_Field::AddBackgroundQuads(float px, float py, int32_t marker, int32_t dim) const
{
    const bool headerCell = (flags & kHeaderCell) != 0;
    cUI_Colour c = g_UIColourWhite;
    if (owner != nullptr) c = headerCell ? owner->headerColour : owner->rowColour;
    const float w = RootWidth(), h = RootHeight();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    const auto add = [&](float qx, float qy, float qw, float qh, uint8_t a, int32_t m)
    {
        cUI_Quad quad;
        quad.x = qx;
        quad.y = qy;
        quad.width = qw;
        quad.height = qh;
        quad.flags = cUI_Quad::kAnchored;
        quad.marker = m;
        for (cUI_Colour& corner : quad.colours)
            corner = {a, c.r, c.g, c.b};
        batch.Add(quad);
    };
    int32_t mainMarker = marker;
    if (headerCell)
    {
        // A header cell first adds a strip over the middle 70% of its height, a fifth more opaque:
        // alpha 200 becomes 240, and 230 is capped at 255. The strip takes the caller's marker and
        // the main quad gets 1.
        add(px, py + 0.15f * h, w, 0.7f * h, static_cast<uint8_t>(std::min(c.a + c.a / 5, 255)), marker);
        mainMarker = 1;
    }
    // Dimming keeps a twentieth of the alpha, so 200 becomes 10. The header strip is not dimmed.
    const auto a = static_cast<uint8_t>(dim != 0 ? std::trunc(c.a * 0.05f) : c.a);
    add(px, py, w, h, a, mainMarker);
    return 1;
}

// No path here clears kFetchNeeded, so a refused fetch is tried again on the next call. After
// kFetchDone or kFetchNoItem the kind has to finish with EndFetch itself.
cUIP_Field::eFetchStep cUIP_Field::RunFetch(int32_t row, const sFetchRule& rule, cUI_FieldRequest& request)
{
    if (owner == nullptr) return kFetchRefused;
    // Done before the flag is tested, so a change in the linked element is remembered even if this
    // attempt is then refused.
    if (rule.refetchOnLinkedChange)
        if (const cUI_Base* linked = owner->dataLink.GetLinkedElement();
            linked != nullptr && (linked->flags & cUI_Base::kDataChanged))
            flags |= kFetchNeeded;
    if (!(flags & kFetchNeeded)) return kFetchNotNeeded;
    const int32_t count = owner->GetItemCount();
    if (field == kUnboundField || (rule.refuseEmptyList && count <= 0)) return kFetchRefused;
    if (rule.needSheetContainer ? owner->dataLink.GetContainer() == 0 : container == 0) return kFetchRefused;
    const int32_t item = owner->GetFirstVisible() + row;
    // With first visible item 12, row 3 is item 15, which a list of 15 does not have. This is
    // reported apart from a refusal so that the kind can treat an empty row differently.
    if (rule.indexTest && (item < 0 || item >= count)) return kFetchNoItem;
    cNDS_ID link;
    // The shift binds tighter than the mask, so each part is cut to its own bits and cannot spill
    // into the other.
    link.binding = (static_cast<uint32_t>(container) & cNDS_ID::kContainerMask) |
                   (static_cast<uint32_t>(field) << cNDS_ID::kFieldShift & cNDS_ID::kFieldMask);
    link.inputRecord = owner->valueHolder.GetItemRef(item);
    // The callback learns the row's item through the option index.
    if (rule.passOption) link.dataIndex = item;
    request.widget = owner;
    if (rule.passOption && (flags & kActivated)) request.flags |= cUI_FieldRequest::kActivated;
    link.Fetch(request, 0);
    return kFetchDone;
}

int32_t cUIP_Field::EndFetch(bool dirty)
{
    flags &= ~kFetchNeeded;
    // Passing false leaves an earlier dirty mark in place, so a pending rebuild is not lost.
    if (dirty) flags |= kDirty;
    return 1;
}

int32_t cUIP_Field::Fetch(int32_t /*row*/, int32_t /*column*/)
{
    return 1;
}

int32_t cUIP_Field::Draw(int32_t /*row*/, float /*x*/, float /*y*/)
{
    return EndDraw();
}

void cUIP_Field::Turn(float px, float py, float& ax, float& ay) const
{
    if (owner == nullptr)
    {
        ax = px;
        ay = py;
        return;
    }
    const Quarry_lib::qmMatrix44& m = owner->matrix;
    // The point is a row vector, so a quarter turn with m(0,1) = 1 and m(1,0) = -1 takes (10, 0)
    // to (0, 10).
    ax = px * m(0, 0) + py * m(1, 0);
    ay = px * m(0, 1) + py * m(1, 1);
}

void cUIP_Field::PlaceAt(float px, float py, float addX)
{
    if (owner == nullptr) return;
    float ax = 0.0f, ay = 0.0f;
    Turn(px, py, ax, ay);
    // The whole matrix is copied first because the next lines replace its translation. Positions
    // are truncated to whole units before addX is added, so a fractional addX survives: 10 - 1 +
    // 400.5 gives 409 plus addX.
    contentSprite.matrix = owner->matrix;
    contentSprite.matrix(3, 0) = std::trunc(ax - 1.0f + owner->worldPosition[0]) + addX;
    contentSprite.matrix(3, 1) = std::trunc(owner->worldPosition[1] + ay);
    contentSprite.matrix(3, 2) = 1.0f;
}

void cUIP_Field::QueueContent()
{
    // The shader is prepared with the sprite's matrix, so the content must be placed before it is
    // queued.
    if (owner != nullptr) owner->PrepareSpriteShader(&contentSprite.matrix);
    contentSprite.Queue();
}

int32_t cUIP_Field::EndDraw()
{
    // The frame flags and kFetchNeeded are left set, since drawing the content does not settle
    // them.
    flags &= ~(kDirty | kAlphaChanged | kPlacementPending);
    return 1;
}
