/*
 * Steps through a list's options and shows the chosen one as a label between arrows or in a
 * three-slice frame. A key or pointer press ends in StepOption, which moves the selection and sets
 * kDataChanged; Update then fetches that option's label and sets kChanged; Draw rebuilds the two
 * meshes, frame and text, and clears the marks. Parameter 0 of the holder has to name the chosen
 * entry before PublishItem or the registry reads it. A page selector leaves this path early: it
 * takes its titles from the linked spreadsheet and fetches nothing.
 */
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"

#include "engine/core/core_string.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kFramePage = 1;
constexpr int32_t kArrowPage = 2;
constexpr float kTexels = 256.0f;
constexpr float kFrameHeight = 26.0f;

// Edges in texels; dividing by kTexels gives the UVs. The middle slices have left equal to right,
// so one texel column is stretched over whatever width the box needs.
struct sRect
{
    float left, top, right, bottom;
};
// Rows: normal, focused, pressed; slices: left cap, middle, right cap.
constexpr sRect kFrame[3][3] = {
    {{61, 54, 100, 80}, {104, 54, 104, 80}, {108, 54, 142, 80}},
    {{61, 14, 100, 40}, {104, 14, 104, 40}, {108, 14, 142, 40}},
    {{61, 94, 100, 120}, {104, 94, 104, 120}, {108, 94, 142, 120}},
};
constexpr int32_t kRowFocused = 1;
constexpr int32_t kRowPressed = 2;
constexpr sRect kLeftArrow{183, 237, 199, 254};
constexpr sRect kRightArrow{202, 237, 218, 254};
constexpr cUI_Colour kDimmed{255, 140, 140, 140};

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// An empty reference stands for a missing root or page, and the build methods give up on it.
Quarry_lib::qrTextureRef TexturePage(int32_t page)
{
    cUI_NG_Res* record = g_UIRoot != nullptr ? g_UIRoot->resources.GetTexturePage(page) : nullptr;
    return record != nullptr ? record->GetTexture() : Quarry_lib::qrTextureRef();
}

cUI_Colour FromBytes(const uint8_t (&bytes)[4])
{
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}
} // namespace

cUIP_SelectionBox::cUIP_SelectionBox()
{
    textColour = {255, 255, 255, 255};
    shadowColour = {255, 255, 255, 255};
    // Virtual calls don't reach a derived class from here or from the destructor, so the qualified
    // name states which Reset runs.
    cUIP_SelectionBox::Reset();
}

cUIP_SelectionBox::~cUIP_SelectionBox()
{
    cUIP_SelectionBox::Reset();
}

std::unique_ptr<cUI_Base> cUIP_SelectionBox::Clone() const
{
    auto clone = std::make_unique<cUIP_SelectionBox>();
    CopyFrom(*this, *clone);
    return clone;
}

// Also marks the data changed, but with kNoOptionField set Update stops before the fetch, so the
// placeholder label stays until an option field or a query field is there.
int32_t cUIP_SelectionBox::Reset()
{
    cUIP_Widget::Reset();
    // Has to come before SetText below, which applies this flag to the placeholder.
    upperCase = true;
    step = kStepNone;
    SetWidth(kWidth);
    SetHeight(kHeight);
    SetVisibleColumns(1);
    SetColumnCount(1);
    SetRowCount(1);
    rightPressed = leftPressed = false;
    textWidth = 0.0f;
    fetchedValue = 0;
    text.clear();
    SetText("No Data");
    flags |= kDataChanged;
    alignment = 1;
    pageSelector = false;
    picturePage = 0;
    optionField = kNoOptionField;
    optionContainer = 0;
    std::fill(std::begin(pictureRect), std::end(pictureRect), 0.0f);
    // With the zeros above this gives left, top, right, bottom of 0, 0, 1, 1 in UV units: the
    // whole page. picturePage 0 means that no picture is drawn.
    pictureRect[2] = pictureRect[3] = 1.0f;
    flags |= kFocusable;
    frameMode = kFramed;
    activated = false;
    counterText = false;
    textColour = g_UIColourWhite;
    shadowColour = g_UIColourBlack2;
    textSprite.Reset();
    return 0;
}

void cUIP_SelectionBox::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    // The widget part is copied for any pair of elements; the members below need both to be
    // selection boxes.
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_SelectionBox*>(&source);
    auto* to = dynamic_cast<cUIP_SelectionBox*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->alignment = from->alignment;
    to->text = from->text;
    to->fetchedValue = from->fetchedValue;
    to->textWidth = from->textWidth;
    to->pageSelector = from->pageSelector;
    to->optionField = from->optionField;
    to->optionContainer = from->optionContainer;
    to->frameMode = from->frameMode;
    to->counterText = from->counterText;
    to->textColour = from->textColour;
    to->shadowColour = from->shadowColour;
    // The target's text mesh still shows its former label, so it is dropped and not shared with
    // the source.
    to->textSprite.Reset();
}

int32_t cUIP_SelectionBox::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    ui_page::sSelectionBoxRecord box;
    // Reads from the same start as the widget part above, not from behind it.
    ui_page::TransferSelectionBoxRecord(ui_page::cRecordReader(extra), box);
    using W = ui_page::sSelectionBoxWord;
    // One word packs alignment, page selector, frame mode, case, counter and font. Alignment needs
    // no shift because it sits in the lowest bits.
    alignment = static_cast<int32_t>(box.box & W::kAlignMask);
    pageSelector = (box.box & W::kPageSelector) != 0;
    frameMode = static_cast<int32_t>((box.box & W::kFrameMask) >> W::kFrameShift);
    upperCase = (box.box & W::kUpperCase) != 0;
    counterText = (box.box & W::kCounterText) != 0;
    fontIndex = static_cast<int32_t>((box.box & W::kFontMask) >> W::kFontShift);
    optionField = box.optionField;
    optionContainer = box.optionContainer;
    textColour = FromBytes(box.textColour);
    shadowColour = FromBytes(box.shadowColour);
    return 1;
}

// Works on its own copy of the text, cuts it to kMaxText bytes and measures it with the current
// font, so a later change of fontIndex or upperCase has no effect on the label until the next
// call.
void cUIP_SelectionBox::SetText(const char* newText)
{
    if (newText == nullptr || newText[0] == 0)
    {
        text.clear();
        flags |= kChanged;
        return;
    }
    std::string buffer(newText);
    if (upperCase) MakeTextUpper(buffer.data(), true);
    if (buffer.size() > static_cast<size_t>(kMaxText)) buffer.resize(kMaxText);
    text = buffer.c_str(); // a NUL inside the text ends the label there
    const cFont_Font* font = GetUIFont(fontIndex);
    // Rounds to a whole pixel, so 57.6 becomes 58. BuildFramed places centred and right-aligned
    // labels by this width; without a font it is 0.
    textWidth = font != nullptr ? std::trunc(font->GetTextWidth(text.c_str()) + 0.5f) : 0.0f;
    flags |= kChanged;
}

// Refuses a negative page and keeps the low eight bits of others, so 256 becomes 0, no picture. A
// null uv keeps the former rectangle. It doesn't set kChanged; Update does that after the call.
int32_t cUIP_SelectionBox::SetPicture(int32_t texturePage, const char* /*path*/, const float* uv)
{
    if (texturePage < 0) return 0;
    picturePage = texturePage & 0xFF;
    if (uv != nullptr) std::copy(uv, uv + 4, pictureRect);
    return 1;
}

int32_t cUIP_SelectionBox::InvalidateSprite()
{
    cUIP_Widget::InvalidateSprite();
    // The label has a mesh of its own beside the frame's, and Build relies on this call to drop
    // the old one when kChanged is set.
    textSprite.Reset();
    return 1;
}

int32_t cUIP_SelectionBox::CanTakeFocus() const
{
    if (!IsFocusable()) return 0;
    // This flag lets a hidden box take the focus, but not one that isn't focusable.
    if (flags & kFocusWhenEmpty) return 1;
    return IsShown() && IsVisible() ? 1 : 0;
}

int32_t cUIP_SelectionBox::OnFocusGained()
{
    cUIP_Widget::OnFocusGained();
    // The frame row and the arrow colour depend on the focus, so the meshes must be rebuilt.
    flags |= kChanged;
    PublishItem();
    return 1;
}

int32_t cUIP_SelectionBox::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    flags |= kChanged;
    // The release may go to another element, which would leave a cap drawn as pressed.
    rightPressed = leftPressed = false;
    return 1;
}

int32_t cUIP_SelectionBox::OnLeft(int32_t press, float /*speed*/)
{
    cUI_Base::OnAccept(press, nullptr); // the accept claim
    return MoveLeft(1, press);
}

int32_t cUIP_SelectionBox::OnRight(int32_t press, float /*speed*/)
{
    cUI_Base::OnAccept(press, nullptr);
    return MoveRight(1, press);
}

int32_t cUIP_SelectionBox::OnAccept(int32_t press, const float* point)
{
    // Acts on the release only, press being 0; a press is just acknowledged.
    if (press != 0) return 1;
    cUI_Base::OnAccept(press, point);
    return Activate();
}

int32_t cUIP_SelectionBox::OnMouseButton(int32_t press, float speed, const float* point)
{
    RequestFocus(point, 0);
    if (point == nullptr) return 1;
    // worldPosition is the centre, so this is the distance from the left edge. For a width of 170
    // centred at 400 the edge is 315: a pointer at 350 gives 35 and steps left, one at 420 gives
    // 105, past 97, and steps right. Below a width of 112 the zones overlap and left wins.
    const float x = point[0] - (worldPosition[0] - GetWorldWidth() * 0.5f);
    if (x < kLeftZone)
    {
        g_LastReleasedInput = 0;
        OnLeft(press, speed);
    }
    else if (x >= GetWorldWidth() - kRightZone)
    {
        g_LastReleasedInput = 0;
        OnRight(press, speed);
    }
    return 1;
}

// A query field's callback is asked by option number, not by a record of the list; StepOption and
// Update branch on this.
bool cUIP_SelectionBox::IsQueryField() const
{
    return (dataLink.GetFieldInfo().flags & cUI_CallbackRegistry::kQueryField) != 0;
}

// A press moves the selection and a release only clears the pressed marks. The marks choose which
// cap BuildFramed draws as pressed.
int32_t cUIP_SelectionBox::StepOption(int32_t direction, int32_t press)
{
    rightPressed = direction > 0;
    leftPressed = direction < 0;
    if (press == 0)
    {
        rightPressed = leftPressed = false;
        flags |= kChanged;
        return 1;
    }
    // value is the number of options. With 5 of them, right from 4 gives 0 and left from 0 gives
    // 4; with none, both directions give 0.
    const int32_t n = value;
    const int32_t i = selection;
    int32_t j = 0;
    if (direction > 0)
        j = i + 1 > n - 1 ? 0 : i + 1;
    else
        j = i > 0 ? i - 1 : std::max(n - 1, 0);
    // Kept until the next fetch in Update, which hands it to the callback and sets it back to
    // kStepNone.
    step = direction > 0 ? kStepRight : kStepLeft;
    SetSelection(j);
    if (pageSelector)
    {
        // kRefresh makes Update run RefreshPageSelector, which turns the sheet to the new page. No
        // record is published here.
        flags |= direction > 0 ? kRefresh : kRefresh | kDataChanged;
        return 1;
    }
    // Must precede the two reads of the sorted item at parameter 0, here and in PublishItem, or
    // they would give the former option's record.
    holder.SetParam(0, j);
    if (!IsQueryField() && g_CallbackRegistry != nullptr)
        g_CallbackRegistry->currentRecord = holder.GetSortedItemRef(0);
    flags |= kDataChanged;
    PublishItem();
    return 1;
}

void cUIP_SelectionBox::MarkEntryChanged()
{
    if (holder.GetCount() > 0) flags |= kDataChanged;
}

int32_t cUIP_SelectionBox::PublishItem()
{
    const uint32_t handle = dataLink.GetTargetHandle();
    const uint32_t type = ui_page::HandleType(handle);
    // The handle must have a type from 1 to kMaxType and a nonzero id before it is looked up.
    if (type == 0 || type > static_cast<uint32_t>(ui_page::kMaxType) || ui_page::HandleId(handle) == 0) return 0;
    cUI_Scene* page = scene != nullptr ? scene : CurrentPage();
    cUI_Base* target = page != nullptr ? page->FindObject(handle) : nullptr;
    if (target == nullptr) return 0;
    const RecordRef r = holder.GetSortedItemRef(0);
    target->SetDataHandle(r);
    target->dataLink.inputRecord = r;
    // kRefresh does more than refetch: a target that is itself an ordinary selection box goes back
    // to its first option in Update.
    target->flags |= kRefresh | kDataChanged;
    target->dataLink.lastRecord = r;
    return 1;
}

void cUIP_SelectionBox::RefreshPageSelector()
{
    cUI_Base* linked = ui_page::HandleType(dataLink.linked) == static_cast<uint32_t>(cUIP_SpreadSheet::kType)
                           ? dataLink.GetLinkedElement()
                           : nullptr;
    if (auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(linked))
    {
        // Counted anew at each refresh, so StepOption wraps at the sheet's present number of
        // pages. If the selection has no page, the title stays as it was.
        value = static_cast<int32_t>(sheet->GetPages().size());
        if (cUIP_ColumnSet* page = sheet->GetPageAt(selection))
        {
            sheet->SelectPage(page);
            SetText(page->title.empty() ? "Not Defined" : page->title.c_str());
        }
    }
    // Cleared even without a linked sheet, so the work isn't repeated at each Update.
    flags = (flags & ~kRefresh) | kChanged;
}

int32_t cUIP_SelectionBox::Update()
{
    // Taken before the base update, so that a change in the list's length can be noticed further
    // down.
    const int32_t count0 = holder.GetCount();
    cUI_Scene* page = CurrentPage();
    cNDS_ID& link = dataLink;
    if (page != nullptr && link.acceptSlot >= 0 && link.acceptSlot < cUI_Scene::kAcceptClaims)
    {
        const cUI_Scene::AcceptClaim& claim = page->acceptClaims[link.acceptSlot];
        // Another element has claimed the accept slot this box belongs to, so the box starts again
        // at its first option.
        if (claim.claimed != 0 && claim.element != this)
        {
            flags |= kRefresh;
            SetSelection(0);
            SetCursorColumn(0);
            SetCursorRow(0);
            flags |= kDataChanged;
        }
    }
    if (pageSelector)
    {
        if (flags & kRefresh) RefreshPageSelector();
        return 1;
    }
    if (link.tableSelector > 0 && link.tableSelector < 2 && g_UIRefreshTable[link.tableSelector].raise != 0)
    {
        SetSelection(0);
        SetCursorColumn(0);
        SetCursorRow(0);
        flags |= kDataChanged;
    }
    // kRefresh restarts at the first option while kDataChanged alone refetches the current one,
    // which is why an ordinary step sets only the latter.
    if (flags & kRefresh) SetSelection(0);
    if (cUI_Base::Update() == 0) return 1;
    const bool query = IsQueryField();
    if (optionField == kNoOptionField && !query) return 1;
    // The linked element's mark must still be set when this box updates. The selection survives if
    // the list kept its length.
    if (const cUI_Base* linked = link.GetLinkedElement(); linked != nullptr && (linked->flags & kDataChanged))
    {
        flags |= kDataChanged;
        if (holder.GetCount() != count0) SetSelection(0);
        if (holder.GetCount() > 0) holder.SetParam(0, 0);
    }
    if (!(flags & kDataChanged)) return 1;

    // The fetch needs another field and record than the link itself, so they are changed in a
    // copy.
    cNDS_ID copy(link);
    copy.dataIndex = selection;
    if (query)
        copy.inputRecord = RecordRef(static_cast<uint16_t>(selection & 0xFFFF), 0);
    else
    {
        // An empty list keeps the old label, and a pending kRefresh stays set for the next Update.
        if (holder.GetStore() == nullptr || holder.GetCount() < 1) return 0;
        // Replaces only the container and field bits; the shift binds tighter than the mask, so
        // the field is moved into place first.
        copy.binding = (copy.binding & ~(cNDS_ID::kContainerMask | cNDS_ID::kFieldMask)) |
                       (static_cast<uint32_t>(optionContainer) & cNDS_ID::kContainerMask) |
                       (static_cast<uint32_t>(optionField) << cNDS_ID::kFieldShift & cNDS_ID::kFieldMask);
        copy.linked = 0;
        copy.cachedLinked = nullptr;
        copy.inputRecord = holder.GetItemRef(selection);
    }
    cUI_FieldRequest request;
    request.widget = this;
    request.optionIndex = selection;
    request.step = step;
    request.formatKind = formatKind;
    request.flags |= cUI_FieldRequest::kActivated;
    copy.Fetch(request, 0);

    fetchedValue = request.value;
    step = kStepNone;
    SetDataHandle(request.resultRef);
    if (counterText)
        std::snprintf(request.text, sizeof request.text, "%d/%d", selection + 1, value);
    SetText(request.text);
    SetPicture(request.texturePage, nullptr, request.uv);
    // Puts parameter 0 back on the shown option, since a change in the linked element may have set
    // it to 0.
    holder.SetParam(0, selection);
    flags = (flags & ~kRefresh) | kChanged;
    return 1;
}

int32_t cUIP_SelectionBox::BuildFramed(int32_t lookRow)
{
    const Quarry_lib::qrTextureRef skin = TexturePage(kFramePage);
    if (!skin) return 0;
    const float w = GetWorldWidth();
    // For a width of 170, b is 97: the left cap covers 0 to 39, the middle 39 to 142 and the right
    // cap 142 to 176. The lower limit of 10 keeps the middle at least 16 wide.
    const float b = std::max(w - kRightZone, 10.0f);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    const auto add = [&](const sRect& r, float x, float width) {
        batch.Add(AnchoredQuad(x, 0.0f, width, kFrameHeight, r.left / kTexels, r.top / kTexels, r.right / kTexels,
                               r.bottom / kTexels, skin));
    };
    // Build passes 3 for a right press, which has no row of its own in kFrame.
    const int32_t row = std::min(lookRow, kRowPressed);
    // During a step only the cap on that side is pressed and the other two slices look focused;
    // otherwise all three share one row.
    const sRect& left = leftPressed ? kFrame[kRowPressed][0] : rightPressed ? kFrame[kRowFocused][0] : kFrame[row][0];
    const sRect& middle = leftPressed || rightPressed ? kFrame[kRowFocused][1] : kFrame[row][1];
    const sRect& right = leftPressed ? kFrame[kRowFocused][2] : rightPressed ? kFrame[kRowPressed][2] : kFrame[row][2];
    add(left, 0.0f, kLeftZone);
    add(middle, kLeftZone, b + 6.0f);
    add(right, b + 45.0f, 34.0f);
    float pw = 0.0f;
    if (picturePage != 0)
    {
        const Quarry_lib::qrTextureRef picture = TexturePage(picturePage);
        // Leaves before Flush, so the frame quads added above don't reach the sprite either.
        if (!picture) return 0;
        pw = (pictureRect[2] - pictureRect[0]) * kTexels;
        const float ph = (pictureRect[3] - pictureRect[1]) * kTexels;
        // The picture goes left of a left-aligned or centred label and right of a right-aligned
        // one. With a width of 170, a label of 60 and a picture of 16, centring puts the picture
        // at 36 and the label at 55.
        const float x = alignment == 0   ? kLeftZone
                        : alignment == 1 ? w * 0.5f - textWidth * 0.5f - (pw + 3.0f)
                                         : b + 39.0f - (pw - 2.0f);
        batch.Add(AnchoredQuad(std::trunc(x), 3.0f, pw, ph, pictureRect[0], pictureRect[1], pictureRect[2],
                               pictureRect[3], picture));
    }
    batch.Flush(sprite);
    const float x = alignment == 0   ? pw + kLeftZone
                    : alignment == 1 ? w * 0.5f - textWidth * 0.5f
                                     : b + 39.0f - textWidth - (pw + 3.0f);
    if (cFont_Font* font = GetUIFont(fontIndex); font != nullptr && !text.empty())
    {
        // The font object holds the offset, so it is set right before the draw that uses it.
        font->drawOffsetX = std::trunc(x);
        font->drawOffsetY = 22.0f;
        int32_t advance = 0;
        font->DrawText(advance, &textSprite, text.c_str(), textColour, 0u, nullptr, nullptr, nullptr, true);
    }
    return 1;
}

int32_t cUIP_SelectionBox::BuildArrows()
{
    const Quarry_lib::qrTextureRef arrows = TexturePage(kArrowPage);
    if (!arrows) return 0;
    const float w = GetWorldWidth();
    const float h = GetWorldHeight();
    const cUI_Colour c = (flags2 & kFocused) ? textColour : kDimmed;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    const float aw = kLeftArrow.right - kLeftArrow.left;
    const float ah = kLeftArrow.bottom - kLeftArrow.top;
    bool drawn = false;
    const auto add = [&](const sRect& r, float centreX) {
        cUI_Quad quad;
        // These quads aren't anchored, so x is the arrow's centre and half its width puts it flush
        // with the edge.
        quad.x = centreX;
        quad.y = ah - h * 0.5f + 4.0f;
        quad.width = aw;
        quad.height = ah;
        quad.u0 = r.left / kTexels;
        quad.v0 = r.top / kTexels;
        quad.u1 = r.right / kTexels;
        quad.v1 = r.bottom / kTexels;
        quad.texture = arrows;
        for (cUI_Colour& corner : quad.colours)
            corner = c;
        batch.Add(quad);
        drawn = true;
    };
    // An arrow is missing at the end of the list on its side, although StepOption wraps there.
    if (selection > 0) add(kLeftArrow, aw / 2.0f);
    if (selection < value - 1) add(kRightArrow, w - aw / 2.0f);
    batch.Flush(sprite);
    // One visible arrow insets the text on both sides, so the label keeps its place from the first
    // option to the last.
    const float a = drawn ? aw : 1.0f;
    if (cFont_Font* font = GetUIFont(fontIndex); font != nullptr && !text.empty())
    {
        const float xh = font->GetCellHeight();
        int32_t used = 0;
        font->DrawTextBox(used, &textSprite, text.c_str(), alignment, std::trunc(a), std::trunc(xh * 0.5f + h * 0.5f),
                          std::trunc(w - 2.0f * a), std::trunc(h), c, 0u, nullptr, nullptr, true);
    }
    return 1;
}

void cUIP_SelectionBox::Build()
{
    if (flags & kChanged) InvalidateGraphics();
    if (sprite.GetMesh() == nullptr || (flags & kChanged))
    {
        const int32_t row = leftPressed ? 2 : rightPressed ? 3 : (flags2 & kFocused) ? 1 : 0;
        // The batch is shared, and a build that gave up may have left quads in it.
        GetUIQuadBatch().Reset();
        if (frameMode == kFramed)
            BuildFramed(row);
        else
            BuildArrows();
        flags = (flags & ~kColourDirty) | kTransformDirty;
    }
    // In the arrow modes a box with a single option has no quads, so the text mesh alone is
    // enough.
    const bool placed = frameMode == kFramed ? sprite.GetMesh() != nullptr
                                             : sprite.GetMesh() != nullptr || textSprite.GetMesh() != nullptr;
    if (!placed) return;
    if (IsColourChainDirty())
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        sprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty)
    {
        sprite.matrix = matrix;
        // Turns the centre into a left edge on whole pixels: 400 with a width of 170 gives 315.
        // The 13 below is half of kFrameHeight.
        sprite.matrix(3, 0) = std::trunc(worldPosition[0] - std::trunc(GetWorldWidth()) * 0.5f);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1] - 13.0f);
        sprite.matrix(3, 2) = 1.0f;
    }
}

int32_t cUIP_SelectionBox::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    cUIP_Widget::Draw(pass);
    Build();
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    // Copied after Build, which may just have moved the frame.
    textSprite.matrix = sprite.matrix;
    PrepareElementShader(&textSprite.matrix);
    if (frameMode == kArrowsShadowFocused && !(flags2 & kFocused))
        textSprite.Queue();
    else
        textSprite.QueueShadowed(1.0f, 1.0f, shadowColour);
    // Cleared last because Build works from these marks; pass -1 returns earlier and leaves them
    // set.
    flags &= ~(kTransformDirty | kColourDirty | kChanged | kFirstDraw);
    return 1;
}
