// The five cell kinds: text, progress bar, picture, frequency bonus and level icons. Each fetches its
// content, computes its colours and builds, places and queues its own sprite.
#include "ui/widgets/uip_field.h"

#include "engine/core/core_string.h"
#include "game/match/match_engine.h"
#include "game/match/match_player.h"
#include "game/match/match_team.h"
#include "game/world/game_core.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Divisor that turns the pixel rectangles of the icon tables into texture coordinates, so a left
// edge of 78 becomes 78 / 256 = 0.3047.
constexpr float kTexels = 256.0f;
constexpr int32_t kBonusPage = 1;
constexpr int32_t kLevelPage = 2;
// The squad list's field: its rows fade for players taken off in a live match.
constexpr uint32_t kSquadListField = 509;

// The clamp comes before the cast because converting an out-of-range float to uint8_t is
// undefined. An alpha of 200 scaled by 0.5 gives 100, and 200 scaled by 2 stops at 255.
uint8_t ScaleAlpha(uint8_t a, float by)
{
    return static_cast<uint8_t>(std::clamp(static_cast<float>(a) * by, 0.0f, 255.0f));
}

// Multiplies two colours channel by channel with 255 standing for one, so white leaves the other
// colour unchanged and 128 with 128 gives 64. The products are computed as int and cannot overflow
// a byte before the division.
cUI_Colour Modulate(const cUI_Colour& a, const cUI_Colour& b)
{
    const auto scale = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p * q / 255); };
    return {scale(a.a, b.a), scale(a.r, b.r), scale(a.g, b.g), scale(a.b, b.b)};
}

// Yields an empty reference when there is no UI root or no such page, so callers must test the
// result before building quads from it.
Quarry_lib::qrTextureRef TexturePage(int32_t page)
{
    cUI_NG_Res* record = g_UIRoot != nullptr ? g_UIRoot->resources.GetTexturePage(page) : nullptr;
    return record != nullptr ? record->GetTexture() : Quarry_lib::qrTextureRef();
}

// The position is the middle of the quad, not a corner. Fields not set here, such as texture
// coordinates and colours, keep the defaults of cUI_Quad unless the caller fills them.
cUI_Quad CentredQuad(float cx, float cy, float w, float h)
{
    cUI_Quad quad;
    quad.x = cx;
    quad.y = cy;
    quad.width = w;
    quad.height = h;
    return quad;
}

// A new cell of the kind with every setting of the cell.
template <class Kind> std::unique_ptr<cUIP_Field> CloneKind(const Kind& cell)
{
    // The default constructor runs the kind's Reset first, so whatever CopyInto does not carry
    // over starts from the defaults. CopyInto takes the source as an argument as well, which is
    // why the cell is passed to itself.
    auto clone = std::make_unique<Kind>();
    cell.CopyInto(cell, *clone);
    return clone;
}

// The page's tooltip of the sheet, or null.
cUIP_Tooltip* SheetTooltip(const cUIP_SpreadSheet* sheet)
{
    return sheet != nullptr && sheet->scene != nullptr ? sheet->scene->tooltip.get() : nullptr;
}
} // namespace

// --- Text ------------------------------------------------------------------------------------------------------

cUIP_Field_Text::cUIP_Field_Text() : cUIP_Field(ui_sheet::kCellText)
{
    cUIP_Field_Text::Reset();
}

// The address of tipOwner identifies this cell to the tooltip. A tooltip that another cell has
// taken over no longer matches and is left alone.
cUIP_Field_Text::~cUIP_Field_Text()
{
    // A tooltip shown for this cell must not outlive it.
    if (cUIP_Tooltip* tip = SheetTooltip(owner); tip != nullptr && tip->owner == &tipOwner)
    {
        tip->owner = nullptr;
        tip->active = 0;
    }
}

// The base Reset runs first so that the defaults of this kind, such as clearing kGraded, have the
// last word.
void cUIP_Field_Text::Reset()
{
    cUIP_Field::Reset();
    // Only the shadow bit survives a reset. Font and alignment both go back to 1 and the
    // upper-case bit is dropped.
    textWord = (textWord & kShadowBit) | 1u << kFontShift | 1u << kAlignShift;
    text = kResetText;
    shadowOffset[0] = shadowOffset[1] = 1.0f;
    shadowColour = {255, 0, 0, 0};
    textColour = {255, 255, 255, 255};
    formatKind = 0;
    textWidth = 0;
    flags &= ~kGraded;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Text::Clone() const
{
    return CloneKind(*this);
}

// The common settings are copied even when the two cells are of different kinds; the text settings
// need both to be text cells. The text is assigned directly rather than through SetText, as the
// source has already put it in its final case.
void cUIP_Field_Text::CopyInto(const cUIP_Field& source, cUIP_Field& destination) const
{
    CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Field_Text*>(&source);
    auto* to = dynamic_cast<cUIP_Field_Text*>(&destination);
    if (from == nullptr || to == nullptr || from == to) return;
    to->textWord = from->textWord;
    to->shadowOffset[0] = from->shadowOffset[0];
    to->shadowOffset[1] = from->shadowOffset[1];
    to->shadowColour = from->shadowColour;
    to->textColour = from->textColour;
    to->text = from->text;
    to->formatKind = from->formatKind;
    to->textWidth = from->textWidth;
}

// Repacks the record's text word into the cell's own bit layout, as the two use separate shift
// constants: two bits of alignment, eight bits of font and the two style bits.
void cUIP_Field_Text::LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* page)
{
    using R = ui_sheet::sCellRecord;
    const uint32_t alignment = r.textWord >> R::kAlignShift & 3u;
    const uint32_t font = r.textWord >> R::kFontShift & 0xFFu;
    textWord = ((r.textWord & R::kShadow) ? kShadowBit : 0u) | font << kFontShift | alignment << kAlignShift |
               ((r.textWord & R::kUpperCase) ? kUpperCaseBit : 0u);
    shadowColour = {r.shadowColour[0], r.shadowColour[1], r.shadowColour[2], r.shadowColour[3]};
    textColour = {r.textColour[0], r.textColour[1], r.textColour[2], r.textColour[3]};
    shadowOffset[0] = r.shadowX;
    shadowOffset[1] = r.shadowY;
    formatKind = r.formatKind;
    // An id of 0 means the record names no string. That case, a missing page and an id the page
    // cannot resolve all end up as a single space.
    const uint32_t id = r.textWord & R::kStringIdMask;
    const char* pooled = id != 0 && page != nullptr ? page->GetString(static_cast<int32_t>(id)) : nullptr;
    // Emptied first so that SetText does not take the new string for an unchanged one and return
    // early.
    text.clear();
    SetText(id == 0 || pooled == nullptr ? " " : pooled);
}

// Null leaves the present text alone, while an empty string clears it. The content sprite is
// dropped only when the stored text really changes, so fetching the same text again costs no
// rebuild.
void cUIP_Field_Text::SetText(const char* newText)
{
    if (newText == nullptr) return;
    std::string stored = newText;
    if (!stored.empty() && IsUpperCase())
    {
        MakeTextUpper(stored.data(), true);
        stored.resize(std::strlen(stored.c_str())); // a missing character map cuts the text
    }
    // Compared after the upper-casing, so "abc" set on an upper-case cell that already holds "ABC"
    // counts as unchanged.
    if (stored == text) return;
    text = std::move(stored);
    ResetContentSprite();
}

// Looks at this cell and then up its chain of templates, and takes the colour of the first one
// flagged as coloured by the callback. The walk stops after eight cells, which also ends a chain
// that loops. The cast needs each flagged template to be a text cell too. With no flagged cell the
// root's colour applies.
const cUI_Colour& cUIP_Field_Text::GetTextColour() const
{
    const cUIP_Field* cell = this;
    for (int32_t i = 0; i < 8 && cell != nullptr; ++i, cell = cell->templateCell)
        if (cell->flags & kColourFromCallback) return static_cast<const cUIP_Field_Text*>(cell)->textColour;
    return RootText().textColour;
}

// A marked cell keeps the colours the base class has just set. Otherwise the text colour, replaced
// by the grade colour of corner 0 when the cell is graded, is worked into the content corners.
int32_t cUIP_Field_Text::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    cUIP_Field::GetColours(background, content);
    if (TakesMarkedColour()) return 1;
    cUI_Colour c = GetTextColour();
    if (IsGraded()) GetColour(c, 0);
    ModulatedContent(c, content);
    return 1;
}

// Maps the outcome of RunFetch onto the cell: a refusal returns 0, a fetch that is not needed
// leaves everything as it is, and a row without an item blanks the text so that no old string
// stays on show.
int32_t cUIP_Field_Text::Fetch(int32_t row, int32_t /*column*/)
{
    cUI_FieldRequest request;
    // The format comes from the root text cell, so cells made from one template ask for the same
    // format.
    request.formatKind = RootText().formatKind;
    switch (RunFetch(row, {true, true, false, false, true}, request))
    {
    case kFetchRefused: return 0;
    case kFetchNotNeeded: return 1;
    case kFetchNoItem: SetText(""); break;
    case kFetchDone:
        value = request.value;
        record = request.resultRef;
        if (flags & kColourFromCallback) textColour = request.colour;
        // An activated cell publishes its fetched record as an override for other callbacks,
        // provided the record is set and the sheet names a target other than -1.
        if ((flags & kActivated) && record.IsSet() && owner->dataLink.publishOverride != -1 &&
            g_CallbackRegistry != nullptr)
            g_CallbackRegistry->SetOverride(owner->dataLink.publishOverride, record);
        // Activation is good for one completed fetch, whether or not anything was published;
        // otherwise each later fetch would publish again.
        flags &= ~kActivated;
        SetText(request.text);
        break;
    }
    return EndFetch(false);
}

// True only for the squad list while the user's team is in a match whose run state is above 1. A
// row counts when its player has a substitution entry, or when it is row 11 or later and the team
// has made three or more. With three made, row 11 counts, while row 10 still needs an entry of its
// own. It relies on the record stored by Fetch.
bool cUIP_Field_Text::IsSubstitutedRow(int32_t row) const
{
    if (g_GameCore == nullptr || owner == nullptr || owner->dataLink.GetFieldIndex() != kSquadListField) return false;
    cMatchEngine& engine = Game().matchEngine;
    cMatchTeam* team = engine.GetUserTeam();
    if (team == nullptr || engine.GetRunState() <= 1) return false;
    const cMatchPlayer* player = team->FindPlayer(record);
    if (player == nullptr) return false;
    return player->FindSubstitution(nullptr, nullptr) || (row >= 11 && team->GetSubstitutionCount() >= 3);
}

// Shows the full text in a bubble when it is too long for its cell. In a cell 100 wide, text of
// more than 94 qualifies, but only while the cell is highlighted and selectable and the sheet has
// focus. In all other cases the bubble is hidden for this cell. The width is the one measured when
// Draw last built the text.
void cUIP_Field_Text::UpdateTooltip(float px, float py)
{
    cUIP_Tooltip* tip = SheetTooltip(owner);
    if (tip == nullptr) return;
    const float w = RootWidth(), h = RootHeight();
    tipOwner.next = nullptr;
    tipOwner.element = owner;
    if ((flags & kHighlighted) && static_cast<float>(textWidth) > w - 6.0f && IsSelectable() && owner->HasFocus())
    {
        // Shown already for this cell, text and place: the bubble is kept rather than built again every frame.
        const bool moved = (flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty);
        if (tip->owner == &tipOwner && tip->active != 0 && tip->text == text && !moved) return;
        tip->Show(&tipOwner, text.c_str(), w / 2.0f + px + owner->worldPosition[0],
                  h + py - 6.0f + owner->worldPosition[1]);
    }
    else
        tip->HideFor(&tipOwner);
}

// Works in three stages: rebuild the text mesh if it is dirty, place it if it or the sheet has
// moved, then queue it. Size and shadow settings come from the root cell, while text, alpha and
// flags are the cell's own.
int32_t cUIP_Field_Text::Draw(int32_t row, float px, float py)
{
    if (owner == nullptr) return 0;
    const bool sheetFocused = owner->HasFocus() != 0;
    // The pulsing highlight alpha is baked into the mesh, so a highlighted cell must be rebuilt on
    // every draw while the sheet has focus. In row mode the highlight is plain black text and
    // needs no such rebuild.
    if ((flags & kHighlighted) && sheetFocused && !owner->IsRowMode()) flags |= kDirty;
    if (flags & kDirty) ResetContentSprite();
    const int32_t fontIndex = GetFontIndex();
    cFont_Font* font = fontIndex > 0 ? GetUIFont(fontIndex) : nullptr;
    const cUIP_Field_Text& root = RootText();
    if (contentSprite.GetMesh() == nullptr && !text.empty() && (flags & kDirty))
    {
        // Returns before kDirty is cleared, so a later draw tries again once the font is there.
        if (font == nullptr) return 0;
        uint32_t drawFlags = HasShadow() ? cFont_Font::kWhiteText : 0u;
        if (IsSelectable()) drawFlags |= cFont_Font::kUnderline;
        const bool highlighted = (flags & kHighlighted) && sheetFocused;
        if (highlighted) drawFlags |= owner->IsRowMode() ? cFont_Font::kBlackText : cFont_Font::kHighlight;
        // Yellow, with the pulse alpha truncated, scaled by the cell's alpha and clamped to a
        // byte.
        const cUI_Colour highlight{
            static_cast<uint8_t>(std::clamp(std::trunc(owner->GetPulseAlpha()) * alpha, 0.0f, 255.0f)), 255, 255, 0};
        // The first source that applies wins: the callback's colour, then the grade, then corner 1
        // of the shared content colours, and white if there is none.
        cUI_Colour colour = g_UIColourWhite;
        if (flags & kColourFromCallback)
            colour = GetTextColour();
        else if (IsGraded())
            GetColour(colour, 0);
        else if (contentColourSource)
            colour = contentColourSource->c[1];
        colour.a = ScaleAlpha(colour.a, alpha);
        // Set after the scaling, so a faded row has alpha 100 whatever the cell's own alpha is.
        if (IsSubstitutedRow(row)) colour.a = 100;
        int32_t advance = 0;
        font->DrawText(advance, &contentSprite, text.c_str(), colour, drawFlags, root.shadowOffset,
                       &root.shadowColour, &highlight, true);
        // Kept for UpdateTooltip, which compares it with the cell width to see whether the text is
        // cut off.
        textWidth = advance;
        flags &= ~kDirty;
    }
    if (contentSprite.GetMesh() == nullptr)
    {
        EndDraw();
        // Having nothing to show, as with an empty text, still counts as drawn as long as the font
        // exists.
        return font != nullptr ? 1 : 0;
    }
    if ((flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty))
    {
        const float w = RootWidth(), h = RootHeight();
        float ax = 0.0f, ay = 0.0f;
        Turn(px, py, ax, ay);
        const float left = ax - 1.0f + owner->worldPosition[0];
        // Puts the baseline half a line height and one unit below the middle of the cell. With a
        // cell height of 20 and a line height of 16 that is 10 + 8 + 1 = 19 below its top.
        const float baseline = owner->worldPosition[1] + ay + h / 2.0f + font->GetLineHeight() / 2.0f + 1.0f;
        const float measured = font->GetTextWidth(text.c_str());
        // With a cell width of 200, a text width of 80 and left at 10, right alignment gives 200 -
        // 80 + 10 - 3 = 127, centred gives 10 - 40 + 100 = 70 and left gives 13.
        const float placed = GetAlignment() == cFont_Font::kAlignRight    ? w - measured + left - 3.0f
                             : GetAlignment() == cFont_Font::kAlignCentre ? left - measured / 2.0f + w / 2.0f
                                                                          : left + 3.0f;
        // Takes over the sheet's rotation and scale, then replaces the translation with the text's
        // own, cut to whole units so that the text does not sit between pixels.
        contentSprite.matrix = owner->matrix;
        contentSprite.matrix(3, 0) = std::trunc(placed);
        contentSprite.matrix(3, 1) = std::trunc(baseline);
        contentSprite.matrix(3, 2) = 1.0f;
        x = std::trunc(placed);
        y = std::trunc(baseline);
    }
    owner->PrepareElementShader(&contentSprite.matrix);
    if (HasShadow())
        contentSprite.QueueShadowed(root.shadowOffset[0], root.shadowOffset[1], root.shadowColour);
    else
        contentSprite.Queue();
    // Comes after the build because the tooltip test needs the current textWidth.
    UpdateTooltip(px, py);
    return EndDraw();
}

// --- Progress --------------------------------------------------------------------------------------------------

cUIP_Field_Progress::cUIP_Field_Progress() : cUIP_Field(ui_sheet::kCellProgress)
{
    cUIP_Field_Progress::Reset();
}

cUIP_Field_Progress::~cUIP_Field_Progress() = default;

// The graded flag goes on after the base Reset, which could otherwise undo it. The outline is on
// by default.
void cUIP_Field_Progress::Reset()
{
    cUIP_Field::Reset();
    flags |= kGraded;
    outlineWord = 1;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Progress::Clone() const
{
    return CloneKind(*this);
}

void cUIP_Field_Progress::CopyInto(const cUIP_Field& source, cUIP_Field& destination) const
{
    CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Field_Progress*>(&source);
    auto* to = dynamic_cast<cUIP_Field_Progress*>(&destination);
    if (from == nullptr || to == nullptr || from == to) return;
    // Only bit 0, the outline switch, is taken from the source; the other bits of the
    // destination's word stay as they were.
    to->outlineWord = (to->outlineWord & ~1u) | (from->outlineWord & 1u);
    to->flags |= kGraded;
}

void cUIP_Field_Progress::LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* /*page*/)
{
    outlineWord = (outlineWord & ~1u) | (r.kindWord & 1u);
}

// The value is a percentage, so 50 gives 0.5. A cell without a value still shows a sliver of one
// hundredth. The result is not limited here; Draw clamps it.
float cUIP_Field_Progress::GetFraction() const
{
    return value == kNoValue ? 0.01f : static_cast<float>(value) / 100.0f;
}

// Tints each corner of the content with the grade colour of the same corner, except in a marked
// cell, whose colours are left as the base class set them.
int32_t cUIP_Field_Progress::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    cUIP_Field::GetColours(background, content);
    if (TakesMarkedColour()) return 1;
    cUI_CornerColours grades;
    GetGradeColours(grades);
    for (size_t i = 0; i < 4; ++i)
        content.c[i] = Modulate(content.c[i], grades.c[i]);
    return 1;
}

int32_t cUIP_Field_Progress::Fetch(int32_t row, int32_t /*column*/)
{
    cUI_FieldRequest request;
    switch (RunFetch(row, {false, false, true, true, false}, request))
    {
    case kFetchRefused: return 0;
    case kFetchNotNeeded: return 1;
    case kFetchNoItem: break;
    case kFetchDone: value = request.value; break;
    }
    return EndFetch(true);
}

// Builds the bar around the origin and then moves it into place, so a changed value needs a new
// mesh but a moved sheet does not.
int32_t cUIP_Field_Progress::Draw(int32_t /*row*/, float px, float py)
{
    if (owner == nullptr) return 0;
    if (flags & kDirty) ResetContentSprite();
    const float w = RootWidth(), h = RootHeight();
    // A quarter of the height is left free on each side. A cell of 100 by 20 has a margin of 5 and
    // a bar 10 high, and a value of 50 makes the bar (100 - 10) * 0.5 = 45 long.
    const float q = h / 4.0f, b = h - 2.0f * q;
    // Values above 100 stay inside the cell.
    const float length = (w - 2.0f * q) * std::clamp(GetFraction(), 0.0f, 1.0f);
    if (contentSprite.GetMesh() == nullptr)
    {
        cUI_Colour shades[4] = {g_UIColourWhite, g_UIColourWhite, g_UIColourWhite, g_UIColourWhite};
        if (contentColourSource)
        {
            const cUI_CornerColours& c = *contentColourSource;
            // Only the first two source colours are used, each on two corners, which gives a blend
            // between two colours instead of four.
            shades[0] = c.c[1], shades[1] = c.c[0], shades[2] = c.c[0], shades[3] = c.c[1];
        }
        cUI_QuadBatch& batch = GetUIQuadBatch();
        batch.Reset();
        // Bars of 10 units or less get no outline. The outline is one unit larger on each side,
        // has half the bar's colour and alpha, and is added first so that the bar covers its
        // middle.
        if (HasOutline() && length > 10.0f && contentColourSource)
        {
            cUI_Quad outline = CentredQuad(0.0f, 0.0f, length + 2.0f, b + 2.0f);
            for (size_t i = 0; i < 4; ++i)
                outline.colours[i] = {static_cast<uint8_t>(shades[i].a / 2), static_cast<uint8_t>(shades[i].r / 2),
                                      static_cast<uint8_t>(shades[i].g / 2), static_cast<uint8_t>(shades[i].b / 2)};
            batch.Add(outline);
        }
        cUI_Quad bar = CentredQuad(0.0f, 0.0f, length, b);
        std::copy(std::begin(shades), std::end(shades), bar.colours);
        batch.Add(bar);
        batch.Flush(contentSprite);
        // A fresh mesh has no position yet, so placement must follow even if the sheet has not
        // moved.
        flags |= kPlacementPending;
    }
    if (contentSprite.GetMesh() == nullptr) return EndDraw();
    // The mesh is centred, so half the length is added to keep the left end at the margin as the
    // bar grows. In the example above the centre lies 5 + 22 = 27 to the right of px.
    if ((flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty))
        PlaceAt(px + std::trunc(q) + std::trunc(length / 2.0f), py + std::trunc(q) + std::trunc(b / 2.0f));
    QueueContent();
    return EndDraw();
}

// --- Icon ------------------------------------------------------------------------------------------------------

cUIP_Field_Icon::cUIP_Field_Icon() : cUIP_Field(ui_sheet::kCellIcon)
{
    cUIP_Field_Icon::Reset();
}

cUIP_Field_Icon::~cUIP_Field_Icon()
{
    ReleasePicture();
}

// The picture is released before the fields are cleared, because ReleasePicture needs texturePage
// and resourceHandle to know what to give back.
void cUIP_Field_Icon::Reset()
{
    ReleasePicture();
    cUIP_Field::Reset();
    // Needed as well as the release, which leaves the reference to a shared texture page in place.
    picture = {};
    resourceHandle = 0;
    u0 = v0 = 0.0f;
    u1 = v1 = 1.0f;
    texturePage = 0;
    colour = g_UIColourWhite;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Icon::Clone() const
{
    return CloneKind(*this);
}

// Only the value 1 lets go of the picture; other values just pass through to the base class.
void cUIP_Field_Icon::SetFetchNeeded(int32_t on)
{
    cUIP_Field::SetFetchNeeded(on);
    if (on == 1)
    {
        ReleasePicture();
        // With the page number cleared, the next ReleasePicture also drops a page reference that
        // the call above left in place.
        texturePage = 0;
    }
}

// Gives a loaded picture back to the resource manager. Returns 0 if there was no picture and 1
// otherwise.
int32_t cUIP_Field_Icon::ReleasePicture()
{
    if (!picture) return 0;
    // A texture page is shared and was not loaded by this cell, so there is no handle to give
    // back.
    if (texturePage > 0) return 1;
    if (cUI_ResourceManager::IsValidHandle(resourceHandle) && g_UIRoot != nullptr)
        g_UIRoot->resources.Release(resourceHandle);
    resourceHandle = 0;
    picture = {};
    return 1;
}

// The old picture goes first, so a failed load, which returns 0, does not bring it back. A null or
// empty path is a valid request for no new picture and returns 1.
int32_t cUIP_Field_Icon::SetPictureFromPath(const char* path)
{
    ReleasePicture();
    if (path == nullptr || path[0] == 0) return 1;
    cUI_NG_Res* loaded = g_UIRoot != nullptr ? g_UIRoot->resources.Load(ui_page::kTypeTexture, path, 0) : nullptr;
    if (loaded == nullptr) return 0;
    picture = loaded->GetTexture();
    texturePage = 0;
    // The handle is what ReleasePicture later passes back to the resource manager; losing it would
    // leave the picture loaded.
    resourceHandle = loaded->handle;
    return 1;
}

// Uses part of a shared page as the picture, with the rectangle given as left, top, right and
// bottom texture coordinates. Index 0 means no page and succeeds; a page that is not available
// returns 0.
int32_t cUIP_Field_Icon::SetPictureFromPage(int32_t index, const float rectangle[4])
{
    ReleasePicture();
    if (index == 0) return 1;
    const Quarry_lib::qrTextureRef page = TexturePage(index);
    if (!page) return 0;
    picture = page;
    texturePage = index;
    u0 = rectangle[0], v0 = rectangle[1], u1 = rectangle[2], v1 = rectangle[3];
    return 1;
}

// A picture from a page is only as wide as its part of the page: from 0.25 to 0.5 of a page 256
// wide makes 64. Without a picture the width is 1, not 0.
float cUIP_Field_Icon::GetPictureWidth() const
{
    if (!picture) return 1.0f;
    const auto w = static_cast<float>(GetImageWidth(picture));
    return texturePage == 0 ? w : (u1 - u0) * w;
}

float cUIP_Field_Icon::GetPictureHeight() const
{
    if (!picture) return 1.0f;
    const auto h = static_cast<float>(GetImageHeight(picture));
    return texturePage == 0 ? h : (v1 - v0) * h;
}

int32_t cUIP_Field_Icon::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    return GetColoursByGrade(background, content);
}

int32_t cUIP_Field_Icon::Fetch(int32_t row, int32_t /*column*/)
{
    cUI_FieldRequest request;
    switch (RunFetch(row, {false, false, true, false, false}, request))
    {
    case kFetchRefused: return 0;
    case kFetchNotNeeded: return 1;
    case kFetchNoItem: break;
    case kFetchDone:
        value = request.value;
        record = request.resultRef;
        if (flags & kColourFromCallback) colour = request.colour;
        // A page number takes precedence over a path; the path is looked at only when the page is
        // 0.
        if (request.texturePage != 0)
            SetPictureFromPage(request.texturePage, request.uv);
        else
            SetPictureFromPath(request.picturePath);
        break;
    }
    return EndFetch(true);
}

// The picture is drawn at its own size rather than stretched to the cell. Without a picture it
// returns 0 before touching the sprite.
int32_t cUIP_Field_Icon::Draw(int32_t /*row*/, float px, float py)
{
    if (owner == nullptr || !picture) return 0;
    if (flags & kDirty) ResetContentSprite();
    if (contentSprite.GetMesh() == nullptr)
    {
        cUI_Quad quad = CentredQuad(0.0f, 0.0f, GetPictureWidth(), GetPictureHeight());
        quad.texture = picture;
        // A picture loaded from a path uses the quad's default coordinates, as u0 to v1 describe
        // only a part of a page.
        if (texturePage > 0) quad.u0 = u0, quad.v0 = v0, quad.u1 = u1, quad.v1 = v1;
        for (cUI_Colour& c : quad.colours)
            c = colour;
        cUI_QuadBatch& batch = GetUIQuadBatch();
        batch.Reset();
        batch.Add(quad);
        batch.Flush(contentSprite);
        flags |= kPlacementPending;
    }
    if (contentSprite.GetMesh() == nullptr) return EndDraw();
    if ((flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty)) PlaceAtCentre(px, py, 0.0f);
    QueueContent();
    return EndDraw();
}

// --- Frequency bonus -------------------------------------------------------------------------------------------

const float cUIP_Field_Freq_Bonus::kBonusIcons[8][4] = {
    {78, 170, 94, 186},  {78, 190, 94, 206},  {78, 210, 94, 226},  {78, 230, 94, 246},
    {98, 170, 114, 186}, {98, 190, 114, 206}, {98, 210, 114, 226}, {98, 230, 114, 246},
};

cUIP_Field_Freq_Bonus::cUIP_Field_Freq_Bonus() : cUIP_Field(ui_sheet::kCellFreqBonus)
{
    cUIP_Field_Freq_Bonus::Reset();
}

cUIP_Field_Freq_Bonus::~cUIP_Field_Freq_Bonus() = default;

void cUIP_Field_Freq_Bonus::Reset()
{
    cUIP_Field::Reset();
    flags |= kGraded;
    // Draw treats an alignment of 1 as centred, 2 as right and anything else as left.
    alignmentWord = 1;
    secondValue = 0;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Freq_Bonus::Clone() const
{
    return CloneKind(*this);
}

// Only the alignment is added to the common settings. The icon number in secondValue is fetched
// content and is left for the copy's own fetch.
void cUIP_Field_Freq_Bonus::CopyInto(const cUIP_Field& source, cUIP_Field& destination) const
{
    CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Field_Freq_Bonus*>(&source);
    auto* to = dynamic_cast<cUIP_Field_Freq_Bonus*>(&destination);
    if (from == nullptr || to == nullptr || from == to) return;
    to->alignmentWord = from->alignmentWord;
}

void cUIP_Field_Freq_Bonus::LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* /*page*/)
{
    alignmentWord = r.kindWord & 3u;
}

int32_t cUIP_Field_Freq_Bonus::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    return GetColoursByGrade(background, content);
}

int32_t cUIP_Field_Freq_Bonus::Fetch(int32_t row, int32_t /*column*/)
{
    cUI_FieldRequest request;
    switch (RunFetch(row, {true, true, false, false, true}, request))
    {
    case kFetchRefused: return 0;
    case kFetchNotNeeded: return 1;
    case kFetchNoItem: break;
    case kFetchDone:
        value = request.value;
        record = request.resultRef;
        // The auxiliary value picks the icon: 1 to 8 select an entry of kBonusIcons and anything
        // else shows the number alone.
        secondValue = request.auxValue;
        flags &= ~kActivated;
        break;
    }
    return EndFetch(true);
}

// Puts the number and the icon to its right into one batch and so into one sprite. Returns 0 only
// if an icon is wanted and its page is not available; this is checked before the shared batch is
// reset.
int32_t cUIP_Field_Freq_Bonus::Build(float h)
{
    cFont_Font* font = GetUIFont(1);
    const bool icon = secondValue >= 1 && secondValue <= 8 && value != kNoValue;
    Quarry_lib::qrTextureRef page;
    if (icon)
    {
        page = TexturePage(kBonusPage);
        if (!page) return 0;
    }
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    int32_t advance = 0;
    if (font != nullptr)
    {
        // Sixteen characters hold any 32-bit number, the longest being 11 characters with its
        // sign, plus the terminator.
        char number[16];
        cUI_Colour colour = g_UIColourWhite;
        if (value == kNoValue)
            std::snprintf(number, sizeof number, "~");
        else
        {
            std::snprintf(number, sizeof number, "%d", value);
            GetColour(colour, 0);
        }
        // No sprite is passed, so the text stays in the shared batch until the Flush below, and
        // advance returns the width that places the icon.
        font->DrawText(advance, nullptr, number, colour, 0, g_UIUnitScale, &g_UIColourBlack2, nullptr, false);
    }
    if (icon)
    {
        const float* r = kBonusIcons[secondValue - 1];
        // The icon is 16 wide and centred 10 past the number, which leaves a gap of 2. After a
        // number 20 wide it spans 22 to 38.
        cUI_Quad quad = CentredQuad(static_cast<float>(advance) + 10.0f, -(h - 11.0f), r[2] - r[0], r[3] - r[1]);
        quad.texture = page;
        quad.u0 = r[0] / kTexels, quad.v0 = r[1] / kTexels, quad.u1 = r[2] / kTexels, quad.v1 = r[3] / kTexels;
        for (int32_t i = 0; i < 4; ++i)
            GetColour(quad.colours[i], i);
        batch.Add(quad);
    }
    batch.Flush(contentSprite);
    flags |= kPlacementPending;
    return 1;
}

int32_t cUIP_Field_Freq_Bonus::Draw(int32_t /*row*/, float px, float py)
{
    if (owner == nullptr) return 0;
    if (flags & kDirty) ResetContentSprite();
    const float w = RootWidth(), h = RootHeight();
    if (contentSprite.GetMesh() == nullptr && Build(h) == 0) return 0;
    cFont_Font* font = GetUIFont(1);
    // The font is needed for the line height and text width below, so without it the sprite is
    // neither placed nor queued.
    if (contentSprite.GetMesh() == nullptr || font == nullptr) return EndDraw();
    if ((flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty))
    {
        float ax = 0.0f, ay = 0.0f;
        Turn(px, py, ax, ay);
        const float left = ax - 1.0f + owner->worldPosition[0];
        const float baseline = owner->worldPosition[1] + ay + h / 2.0f + font->GetLineHeight() / 2.0f + 1.0f;
        char number[16];
        std::snprintf(number, sizeof number, "%d", value);
        const float e = secondValue >= 1 && secondValue <= 8 && value != kNoValue ? 16.0f : 0.0f;
        const float t = font->GetTextWidth(number) + e;
        const float margin = std::trunc(w * 0.03f);
        // The total width t includes 16 for an icon. With a cell width of 150, t at 40, left at 10
        // and a margin of 4, right alignment gives 150 - 40 + 10 - 4 = 116, centred gives 10 - 20
        // + 75 = 65 and left gives 14.
        const float placed = GetAlignment() == 2   ? w - t + left - margin
                             : GetAlignment() == 1 ? left - t / 2.0f + w / 2.0f
                                                   : left + margin;
        contentSprite.matrix = owner->matrix;
        contentSprite.matrix(3, 0) = std::trunc(placed);
        contentSprite.matrix(3, 1) = std::trunc(baseline);
        contentSprite.matrix(3, 2) = 1.0f;
        x = std::trunc(placed);
        y = std::trunc(baseline);
    }
    QueueContent();
    return EndDraw();
}

// --- Level -----------------------------------------------------------------------------------------------------

cUIP_Field_Level::cUIP_Field_Level() : cUIP_Field(ui_sheet::kCellLevel)
{
    cUIP_Field_Level::Reset();
}

cUIP_Field_Level::~cUIP_Field_Level() = default;

void cUIP_Field_Level::Reset()
{
    cUIP_Field::Reset();
}

std::unique_ptr<cUIP_Field> cUIP_Field_Level::Clone() const
{
    return CloneKind(*this);
}

int32_t cUIP_Field_Level::GetColours(cUI_CornerColours& background, cUI_CornerColours& content)
{
    return GetColoursByGrade(background, content);
}

int32_t cUIP_Field_Level::Fetch(int32_t row, int32_t /*column*/)
{
    cUI_FieldRequest request;
    switch (RunFetch(row, {false, false, true, false, false}, request))
    {
    case kFetchRefused: return 0;
    case kFetchNotNeeded: return 1;
    case kFetchNoItem: break;
    case kFetchDone:
        value = request.value;
        record = request.resultRef;
        flags &= ~kActivated;
        break;
    }
    return EndFetch(true);
}

// Draws as many copies of one icon as the value says. Outside 1 to 8 the sprite is emptied and 0
// returned; a missing page also returns 0 but leaves the sprite as it was.
int32_t cUIP_Field_Level::BuildIcons(cUI_Sprite& sprite)
{
    if (value < 1 || value > 8)
    {
        sprite.Reset();
        return 0;
    }
    const Quarry_lib::qrTextureRef page = TexturePage(kLevelPage);
    if (!page) return 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    for (int32_t k = 0; k < value; ++k)
    {
        // Icons are 13 apart, starting at -45.5. Eight of them end at 45.5 and so lie evenly about
        // the origin, while three sit at -45.5, -32.5 and -19.5.
        cUI_Quad quad = CentredQuad(-3.5f * 13.0f + static_cast<float>(k) * 13.0f, 0.0f, 13.0f, 12.0f);
        quad.texture = page;
        quad.u0 = kLevelIcon[0] / kTexels, quad.v0 = kLevelIcon[1] / kTexels;
        quad.u1 = kLevelIcon[2] / kTexels, quad.v1 = kLevelIcon[3] / kTexels;
        batch.Add(quad);
    }
    batch.Flush(sprite);
    flags |= kPlacementPending;
    return 1;
}

int32_t cUIP_Field_Level::Draw(int32_t /*row*/, float px, float py)
{
    if (owner == nullptr) return 0;
    if (flags & kDirty) ResetContentSprite();
    // The result is not needed, as the mesh test below covers both failures. A level outside 1 to
    // 8 leaves no mesh, so the build is tried again on the next draw.
    if (contentSprite.GetMesh() == nullptr) BuildIcons(contentSprite);
    if (contentSprite.GetMesh() == nullptr) return EndDraw();
    // Eight icons are centred on the cell; fewer start at the same left place.
    if ((flags & kPlacementPending) || (owner->flags & cUI_Base::kTransformDirty)) PlaceAtCentre(px, py, 4.0f);
    QueueContent();
    return EndDraw();
}
