/*
 * Keeps a strip of tabs, draws it with a smooth scroll, and shows the element of the chosen tab
 * while hiding that of the one left. The vector owns the tabs; tabArray holds plain pointers into
 * it and is what layout, input and drawing walk, so RebuildTabArray has to run after tabs are
 * added. Moves and clicks change currentTab, mark the affected tabs and set a scroll goal, and
 * Draw then steps the scroll, rebuilds marked sprites, places them and queues them. The font is
 * fetched and element handles are resolved on first use, not at load.
 */
#include "ui/widgets/uip_tablist.h"

#include "engine/core/q_log.h"
#include "engine/render/q_render.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_type_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kSkinPage = 1;
// Left cap, middle and right cap of each skin kind; kind 1 is part of the table and no tab uses it.
constexpr uip_skin::sTexelRect kTabSkins[4][3] = {
    {{193, 62, 219, 89}, {224, 62, 224, 89}, {229, 62, 255, 89}},
    {{193, 92, 219, 109}, {224, 92, 224, 109}, {229, 92, 255, 109}},
    {{193, 0, 219, 27}, {224, 0, 224, 27}, {229, 0, 255, 27}},
    {{193, 30, 219, 57}, {224, 30, 224, 57}, {229, 30, 255, 57}},
};
// The size of the cap rectangles above (219 - 193 and 89 - 62), so caps are cut one texel to a
// unit. The middle rectangles have no width and are stretched to fit the text.
constexpr float kCapWidth = 26.0f, kSkinHeight = 27.0f;
constexpr int32_t kSampleStep = 2;
} // namespace

// Keeps only the two copied bits of the flags. A text width of -1 means not measured yet; Layout
// or DrawTab measures on seeing it.
void cUIP_Tab::Clear()
{
    tabFlags = (tabFlags & ~kCopiedBits) | kRebuild | kPlace;
    skinSprite.Reset();
    textSprite.Reset();
    tabWidth = 0;
    textWidth = -1;
    name[0] = 0;
    elementHandle = 0;
    element = nullptr;
    x = 0;
}

// The sprites are dropped, not copied, so the copy is marked for rebuilding and placing. The
// measured widths come along, which spares measuring the same name again.
void cUIP_Tab::CopyFrom(const cUIP_Tab& other)
{
    tabFlags = (other.tabFlags & kCopiedBits) | kRebuild | kPlace;
    tabWidth = other.tabWidth;
    textWidth = other.textWidth;
    std::memcpy(name, other.name, sizeof name);
    elementHandle = other.elementHandle;
    element = other.element;
    x = other.x;
    skinSprite.Reset();
    textSprite.Reset();
}

cUIP_TabList::cUIP_TabList()
{
    cUIP_TabList::Reset();
}

// Reset empties the pointer array before the tabs it points at are destroyed.
cUIP_TabList::~cUIP_TabList()
{
    cUIP_TabList::Reset();
    tabs.clear();
}

std::unique_ptr<cUI_Base> cUIP_TabList::Clone() const
{
    return CloneThrough(*this);
}

// Leaves the owned tabs in the vector: only the pointers and the count go, so the list acts as
// empty until RebuildTabArray runs.
int32_t cUIP_TabList::Reset()
{
    cUIP_Widget::Reset();
    std::fill(std::begin(tabArray), std::end(tabArray), nullptr);
    currentTab = tabCount = 0;
    scrollPosition = scrollGoal = scrollLimit = 0.0f;
    font = nullptr;
    highlight.Clear();
    SetWidth(400);
    SetHeight(50);
    flags |= kFocusable;
    InvalidateGraphics();
    return 0;
}

// The copy starts at its first tab with no scroll, whatever the source shows. Tabs are appended to
// what the destination already holds, and the closing rebuild lays them out and works out the
// scroll limit again.
void cUIP_TabList::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    // Copying onto itself would push into the vector the loop below is walking, which invalidates
    // its iterators.
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_TabList*>(&source);
    auto* to = dynamic_cast<cUIP_TabList*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->currentTab = 0;
    to->scrollPosition = to->scrollGoal = 0.0f;
    to->scrollLimit = from->scrollLimit;
    for (const std::unique_ptr<cUIP_Tab>& tab : from->tabs)
    {
        auto copy = std::make_unique<cUIP_Tab>();
        copy->CopyFrom(*tab);
        to->tabs.push_back(std::move(copy));
    }
    to->RebuildTabArray();
}

int32_t cUIP_TabList::InvalidateGraphics()
{
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
    {
        tab->skinSprite.Reset();
        tab->textSprite.Reset();
        tab->Mark();
    }
    highlight.skinSprite.Reset();
    highlight.textSprite.Reset();
    return 1;
}

// Lighter than InvalidateGraphics: the text meshes stay until DrawTab replaces them. The highlight
// is emptied whole, since DrawTab refills it from the current tab when the list has focus.
int32_t cUIP_TabList::InvalidateSprite()
{
    highlight.Clear();
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
    {
        tab->skinSprite.Reset();
        tab->tabFlags |= cUIP_Tab::kRebuild;
    }
    return 1;
}

int32_t cUIP_TabList::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    // Kept as read; LoadTabs checks the range, because the tab records come later in the file.
    recordTabCount =
        ui_widgets::ReadRecord<ui_widgets::sTabListRecord, ui_widgets::TransferTabListRecord>(extra).tabCount;
    return 1;
}

// Reads every record even when AddTab refuses it, so the cursor ends behind the last one: with a
// count of 23, 23 are read and 20 kept. A failed read returns before the rebuild, so tabs added up
// to then are not in tabArray.
int32_t cUIP_TabList::LoadTabs(ui_page::cCursor& cursor)
{
    if (recordTabCount < 0)
    {
        Quarry_lib::qLog_Printf("Tab list %s: a tab count of %d reads as none\n", name.c_str(),
                                recordTabCount);
        recordTabCount = 0;
    }
    if (recordTabCount > kMaxTabs)
        Quarry_lib::qLog_Printf("Tab list %s: %d tabs, only the first %d are kept\n", name.c_str(),
                                recordTabCount, kMaxTabs);
    for (int32_t i = 0; i < recordTabCount; ++i)
    {
        ui_widgets::sTabRecord r;
        if (!cursor.Record<ui_widgets::sTabRecord, ui_widgets::TransferTabRecord>(ui_widgets::kTabRecordSize,
                                                                                  r))
            return 0;
        AddTab(r.name, r.element);
    }
    RebuildTabArray();
    return 1;
}

int32_t cUIP_TabList::AddTab(const char* tabName, uint32_t element)
{
    if (static_cast<int32_t>(tabs.size()) >= kMaxTabs) return 0;
    auto tab = std::make_unique<cUIP_Tab>();
    uip_skin::CopyName(tab->name, tabName);
    tab->elementHandle = element;
    tabs.push_back(std::move(tab));
    return 1;
}

// Growing the vector moves the owning pointers but not the tabs themselves, so these plain
// pointers hold until a tab is destroyed.
void cUIP_TabList::RebuildTabArray()
{
    std::fill(std::begin(tabArray), std::end(tabArray), nullptr);
    tabCount = 0;
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
        if (tabCount < kMaxTabs) tabArray[tabCount++] = tab.get();
    Layout();
}

cFont_Font* cUIP_TabList::GetFont()
{
    if (font == nullptr) font = GetUIFont(1);
    return font;
}

// Sets each tab's left edge in strip units, counted from the strip's start. Text widths 40 and 60
// give tabs 98 and 118 wide at x 0 and 98, 216 in total; in a list 400 wide the limit is then
// -184, meaning that nothing needs scrolling.
void cUIP_TabList::Layout()
{
    int32_t total = 0;
    for (int32_t i = 0; i < tabCount; ++i)
    {
        cUIP_Tab& tab = *tabArray[i];
        if (tab.textWidth == -1)
        {
            const cFont_Font* f = GetFont();
            tab.textWidth = f != nullptr ? static_cast<int32_t>(f->GetTextWidth(tab.name)) : 0;
            tab.tabWidth = tab.textWidth + kTabPadding;
        }
        tab.x = total;
        total += tab.tabWidth;
    }
    scrollLimit = static_cast<float>(total) - GetWorldWidth();
}

// The lookup is cached once it succeeds; while it fails it is tried again on each call.
cUI_Base* cUIP_TabList::ElementOf(cUIP_Tab& tab)
{
    if (tab.element == nullptr && ui_page::IsValidHandle(tab.elementHandle) && scene != nullptr)
        tab.element = scene->FindObject(tab.elementHandle);
    return tab.element;
}

void cUIP_TabList::ShowTabElement(cUI_Base& element)
{
    element.SetShown(1);
    element.MarkTreeForRefresh(1, 0); // the Menus of the panel look at their questions again
    if (scene == nullptr) return;
    scene->BroadcastEvent(element, kEventTabShown, false, false);
    scene->messages.Send(kEventTabShown, 307, element.handle, 304, 4, 0, 0, -1);
}

void cUIP_TabList::SwitchTo(int32_t from, int32_t to)
{
    cUI_Base* before = tabArray[from] != nullptr ? ElementOf(*tabArray[from]) : nullptr;
    cUI_Base* after = tabArray[to] != nullptr ? ElementOf(*tabArray[to]) : nullptr;
    // Hiding comes first so that two tabs tied to the same element leave it shown.
    if (before != nullptr) before->SetShown(0);
    if (after != nullptr) ShowTabElement(*after);
}

// A strip shorter than the list has a negative limit, which counts as 0 here. With a limit of 200,
// a target of 350 gives 200.
float cUIP_TabList::ClampScroll(float target) const
{
    return std::min(std::max(target, 0.0f), std::max(scrollLimit, 0.0f));
}

// A step past the end stops at the last tab, without the sample. Releases return 1 and change
// nothing.
int32_t cUIP_TabList::MoveRight(int32_t count, int32_t press)
{
    if (press == 0) return 1;
    if (currentTab >= tabCount) return 0; // only without tabs
    const int32_t old = currentTab;
    tabArray[old]->Mark();
    currentTab += count;
    if (currentTab < tabCount)
        uip_skin::PlaySample(kSampleStep);
    else
        currentTab = tabCount - 1;
    cUIP_Tab& tab = *tabArray[currentTab];
    tab.Mark();
    if (currentTab != old) SwitchTo(old, currentTab);
    // A tab whose right edge is out of view is brought to the list's left edge, as far as the
    // limit allows. In a list 400 wide with a limit of 200, a tab at 350 that is 100 wide ends at
    // 450, so the goal becomes 200.
    if (static_cast<float>(tab.x + tab.tabWidth) - scrollPosition > GetWorldWidth())
        scrollGoal = ClampScroll(static_cast<float>(tab.x));
    return 1;
}

int32_t cUIP_TabList::MoveLeft(int32_t count, int32_t press)
{
    if (press == 0) return 1;
    if (currentTab == 0) return 0;
    uip_skin::PlaySample(kSampleStep);
    const int32_t old = currentTab;
    tabArray[old]->Mark();
    currentTab = std::max(currentTab - count, 0);
    cUIP_Tab& tab = *tabArray[currentTab];
    tab.Mark();
    if (currentTab != old) SwitchTo(old, currentTab);
    // The mirror of MoveRight: a tab cut at the left is brought to the list's right edge, or as
    // near as a scroll of 0 allows.
    if (static_cast<float>(tab.x) - scrollPosition < 0.0f)
        scrollGoal = ClampScroll(static_cast<float>(tab.x + tab.tabWidth) - GetWorldWidth());
    return 1;
}

int32_t cUIP_TabList::MoveFirst(int32_t press)
{
    if (press == 0 || tabCount == 0) return 1;
    if (cUIP_Tab* tab = GetTab(currentTab)) tab->Mark();
    scrollGoal = std::min(scrollLimit, 0.0f);
    currentTab = 0;
    highlight.CopyFrom(*tabArray[0]);
    return 1;
}

int32_t cUIP_TabList::MoveLast(int32_t press)
{
    if (press == 0 || tabCount == 0) return 1;
    if (cUIP_Tab* tab = GetTab(currentTab)) tab->Mark();
    scrollGoal = std::max(scrollLimit, 0.0f);
    currentTab = tabCount - 1;
    highlight.CopyFrom(*tabArray[currentTab]);
    return 1;
}

// Acts on the release only, and only the horizontal position counts.
int32_t cUIP_TabList::OnMouseButton(int32_t press, float /*speed*/, const float* point)
{
    if (press != 0 || point == nullptr) return 0;
    return ClickAt(point[0]);
}

int32_t cUIP_TabList::ClickAt(float pointerX)
{
    if (scene != nullptr && g_FocusedElement != this) scene->focusList.SetFocus(this);
    // From page units to strip units: worldPosition is the list's centre. With the centre at 320,
    // a width of 400 and no scroll, a pointer at 230 gives 110; tabs 98 and 118 wide sum to 98 and
    // then 216, so the second is hit.
    const float c = pointerX - (worldPosition[0] - GetWorldWidth() / 2) + scrollPosition;
    float sum = 0.0f;
    for (int32_t i = 0; i < tabCount; ++i)
    {
        sum += static_cast<float>(tabArray[i]->tabWidth);
        if (sum <= c) continue;
        // Going through the moves gives a click the same element switch and scrolling as the keys.
        // A click on the current tab moves nothing but still returns 1.
        const int32_t d = i - currentTab;
        if (d < 0) MoveLeft(-d, 1);
        if (d > 0) MoveRight(d, 1);
        return 1;
    }
    return 0;
}

// Starts the page on the first tab: the elements of all tabs are hidden, then the first is shown
// if the list itself is shown and visible. The event and the message go out either way.
int32_t cUIP_TabList::OnPageEntered()
{
    if (tabCount == 0) return 0;
    for (int32_t i = 0; i < tabCount; ++i)
        if (cUI_Base* element = ElementOf(*tabArray[i])) element->SetShown(0);
    currentTab = 0;
    cUI_Base* first = ElementOf(*tabArray[0]);
    if (first == nullptr) return 1;
    if (IsShown() && IsVisible()) first->SetShown(1);
    if (scene == nullptr) return 1;
    scene->BroadcastEvent(*first, kEventTabShown, false, false);
    // Sets the event's time to -1 across the scene's elements before the first element's own
    // timeline goes to 0; the other order could overwrite that 0.
    scene->SetEventTimeById(-1.0f, kEventTabShown, scene->elements);
    if (first->events)
        if (cUI_Event* event = first->events->FindEvent(kEventTabShown)) event->timeline.SetTime(0.0f);
    scene->messages.Send(kEventTabShown, 307, first->handle, 304, 4, 0, 0, -1);
    return 1;
}

// Reports the middle of the current tab instead of the list's centre; the other coordinates stay
// the base's. With the list's left edge at 120, a tab at 98 that is 118 wide gives 120 + 98 + 59 =
// 277.
void cUIP_TabList::GetWorldPosition(float out[3]) const
{
    cUIP_Widget::GetWorldPosition(out);
    if (const cUIP_Tab* tab = GetTab(currentTab))
        out[0] = worldPosition[0] - GetWorldWidth() / 2 + static_cast<float>(tab->x) +
                 static_cast<float>(tab->tabWidth) / 2;
}

// The current tab's skin alpha and the highlight depend on focus, so kChanged makes DrawTab
// rebuild.
int32_t cUIP_TabList::OnFocusGained()
{
    cUIP_Widget::OnFocusGained();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_TabList::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    flags |= kChanged;
    return 1;
}

// Covers a tenth of the remaining way per unit of frame factor: from 0 towards 200 at factor 1 it
// reaches 20, then 38. Steps shrink as the goal nears, so the last 0.05 is jumped. The dirty flag
// makes PlaceTab move the tabs along.
void cUIP_TabList::StepScroll()
{
    if (scrollPosition == scrollGoal) return;
    if (std::fabs(scrollGoal - scrollPosition) <= 0.05f)
        scrollPosition = scrollGoal;
    else
        scrollPosition += (scrollGoal - scrollPosition) * 0.1f * uip_skin::ClampedFrameFactor();
    flags |= kTransformDirty;
}

// The highlight is built with alpha 0 because Draw sets its pulsing colour before queueing it. The
// current tab is fainter while the list has no focus.
uint32_t cUIP_TabList::KindAlpha(int32_t kind) const
{
    if (kind == kHighlight) return 0;
    return kind == kCurrentTab && !(flags2 & kFocused) ? 64u : 255u;
}

void cUIP_TabList::BuildTabSkin(cUI_Sprite& into, int32_t kind, int32_t textWidth)
{
    const Quarry_lib::qrTextureRef skin = uip_skin::PageTexture(kSkinPage);
    if (!skin) return;
    const uint32_t a = KindAlpha(kind);
    cUI_Colour corners[4];
    GetEffectiveColours(corners);
    for (cUI_Colour& c : corners)
        c.a = static_cast<uint8_t>(c.a * a / 255u);
    // For a text 40 wide the left cap covers 0 to 26, the middle 26 to 72 and the right cap 72 to
    // 98. That end equals the text width plus kTabPadding, so these offsets and the padding must
    // change together.
    const float w = static_cast<float>(textWidth);
    const float xs[3] = {0.0f, kCapWidth, w + 32.0f};
    const float ws[3] = {kCapWidth, w + 6.0f, kCapWidth};
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    for (int32_t i = 0; i < 3; ++i)
    {
        cUI_Quad quad = uip_skin::CutOut(xs[i], 0.0f, ws[i], kSkinHeight, kTabSkins[kind][i], skin);
        uip_skin::SetQuadColours(quad, corners);
        batch.Add(quad);
    }
    batch.Flush(into);
}

void cUIP_TabList::DrawTab(int32_t index)
{
    cUIP_Tab* tab = GetTab(index);
    if (tab == nullptr || tab->name[0] == 0) return;
    // Either the tab's own mark or a change of the whole list causes a rebuild; otherwise the
    // existing sprites are kept.
    if (!(tab->tabFlags & cUIP_Tab::kRebuild) && !(flags & kChanged)) return;
    if (tab->skinSprite.GetMesh() != nullptr && (tab->tabFlags & cUIP_Tab::kRebuild)) tab->skinSprite.Reset();
    cFont_Font* f = GetFont();
    if (tab->textWidth == -1)
    {
        tab->textWidth = f != nullptr ? static_cast<int32_t>(f->GetTextWidth(tab->name)) : 0;
        tab->tabWidth = tab->textWidth + kTabPadding;
    }
    const bool current = index == currentTab;
    if (current && (flags2 & kFocused))
    {
        // CopyFrom resets the highlight's sprites, so it has to come before the skin is built into
        // them.
        highlight.CopyFrom(*tab);
        BuildTabSkin(highlight.skinSprite, kHighlight, tab->textWidth);
        highlight.tabFlags = (highlight.tabFlags | cUIP_Tab::kPlace) & ~cUIP_Tab::kRebuild;
    }
    tab->skinSprite.Reset();
    BuildTabSkin(tab->skinSprite, current ? kCurrentTab : kOtherTab, tab->textWidth);
    if (f != nullptr)
    {
        cUI_Colour corner0;
        GetEffectiveColour(0, corner0);
        const auto scaled = [&](cUI_Colour c)
        {
            c.a = static_cast<uint8_t>(uint32_t{c.a} * corner0.a / 255u);
            return c;
        };
        const cUI_Colour text = scaled(current ? cUI_Colour{255, 255, 255, 255} : cUI_Colour{90, 0, 0, 0});
        const cUI_Colour shadow = scaled({255, 255, 255, 255});
        const float shadowOffset[2] = {1.0f, 0.0f};
        f->drawOffsetX = 30.0f;
        f->drawOffsetY = 25.0f;
        tab->textSprite.Reset();
        int32_t advance = 0;
        f->DrawText(advance, &tab->textSprite, tab->name, text, current ? 1u : 0u, shadowOffset, &shadow,
                    nullptr, true);
    }
    // A rebuilt skin still needs its position, so kPlace is set for the PlaceTab call that follows
    // in Draw.
    tab->tabFlags = (tab->tabFlags & ~cUIP_Tab::kRebuild) | cUIP_Tab::kPlace;
}

// Without a mesh it returns with kPlace still set, so the tab is placed once it has one. Positions
// are cut to whole units, the scroll on its own first: x 98, left edge 120 and scroll 20.7 give
// 198.
void cUIP_TabList::PlaceTab(cUIP_Tab& tab)
{
    if (tab.skinSprite.GetMesh() == nullptr) return;
    if (!(tab.tabFlags & cUIP_Tab::kPlace) && !(flags & kTransformDirty)) return;
    tab.skinSprite.matrix = matrix;
    tab.skinSprite.matrix(3, 0) = std::trunc(static_cast<float>(tab.x) + worldPosition[0] -
                                             GetWorldWidth() / 2 - std::trunc(scrollPosition));
    tab.skinSprite.matrix(3, 1) = std::trunc(worldPosition[1] - 12.0f);
    tab.skinSprite.matrix(3, 2) = 1.0f;
    tab.tabFlags &= ~cUIP_Tab::kPlace;
}

int32_t cUIP_TabList::Draw(int32_t pass)
{
    if (cUIP_Widget::Draw(pass) == 0) return 1;
    StepScroll();
    cUI_Colour c;
    GetEffectiveColour(0, c);
    // The tabs scroll within the list's own width: one past its edge is cut there, not drawn over the page
    // beside it (the scroll brings it in when it is chosen). Within any clip an ancestor set.
    namespace qRender = Quarry_lib::qRender;
    const bool clipped = qRender::GetScissorEnable();
    float outer[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (clipped) qRender::GetScissor(outer[0], outer[1], outer[2], outer[3]);
    // The scissor is in fractions of a 640-unit width: a list centred at 320 and 400 wide spans
    // 0.1875 to 0.8125. Taking the overlap with the ancestor's clip can leave nothing, hence the
    // floor of 0 on the width below.
    const float left = std::max((worldPosition[0] - GetWorldWidth() / 2.0f) / 640.0f, outer[0]);
    const float right = std::min((worldPosition[0] + GetWorldWidth() / 2.0f) / 640.0f, outer[0] + outer[2]);
    qRender::SetScissor(true, left, outer[1], std::max(right - left, 0.0f), outer[3]);
    // Queued ahead of the tabs. DrawTab builds the highlight in the loop below, so a newly built
    // one is first queued on the next Draw.
    if (highlight.skinSprite.GetMesh() != nullptr && (flags2 & kFocused))
    {
        const cUI_Colour pulse{static_cast<uint8_t>(std::clamp(pulseAlpha, 0.0f, 255.0f)), 255, 255, 255};
        highlight.skinSprite.SetColour(-1, cUI_Colour::Modulated(pulse, c));
        PlaceTab(highlight);
        PrepareSpriteShader(&highlight.skinSprite.matrix);
        highlight.skinSprite.Queue();
    }
    for (int32_t i = 0; i < tabCount; ++i)
    {
        DrawTab(i);
        cUIP_Tab& tab = *tabArray[i];
        PlaceTab(tab);
        if (tab.skinSprite.GetMesh() == nullptr) continue;
        PrepareSpriteShader(&tab.skinSprite.matrix);
        tab.skinSprite.SetColour(-1, c);
        tab.skinSprite.Queue();
        if (tab.textSprite.GetMesh() == nullptr) continue;
        // The text has no placement of its own and follows the skin's matrix, so it must be set
        // after PlaceTab.
        tab.textSprite.matrix = tab.skinSprite.matrix;
        PrepareElementShader(&tab.textSprite.matrix);
        if (i == currentTab)
        {
            tab.textSprite.SetColour(-1, c);
            tab.textSprite.Queue();
        }
        else
            tab.textSprite.QueueShadowed(1.0f, 0.0f, cUI_Colour::Modulated(g_UIColourWhite, c));
    }
    // Puts back the clip found on entry, so that what is drawn next is not cut to this list.
    qRender::SetScissor(clipped, outer[0], outer[1], outer[2], outer[3]);
    // Cleared only after the loop, because DrawTab and PlaceTab test the list's flags for each
    // tab.
    flags &= ~kDrawnFlags;
    return 1;
}

// Walks the owned tabs rather than tabArray, so handles are remapped even before the array is
// rebuilt.
void cUIP_TabList::RemapIds(const cUidAllocator& ids)
{
    cUI_Base::RemapIds(ids);
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
        tab->elementHandle = RemapHandle(tab->elementHandle, ids);
}

void cUIP_TabList::ReplaceHandle(uint32_t from, uint32_t to)
{
    cUI_Base::ReplaceHandle(from, to);
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
        if (tab->elementHandle == from) tab->elementHandle = to;
}

int32_t cUIP_TabList::AddDisplayString(std::vector<std::string>* list) const
{
    if (list == nullptr) return 0;
    int32_t added = 0;
    for (const std::unique_ptr<cUIP_Tab>& tab : tabs)
        added += AddUniqueString(tab->name, *list);
    return added;
}
