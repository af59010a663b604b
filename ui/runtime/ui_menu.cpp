/*
 * Implements a container that decides for itself whether its area is shown. EvaluateShowIf picks a
 * record from the data link or the callback registry, puts it to the menu's question or just tests
 * whether it is empty, and passes the outcome to SetShown. Going from hidden to shown also
 * broadcasts event 538 on the page and rewinds the menu's own event of that id. LoadRecord limits
 * the question number and the flag bits before the evaluation uses them.
 */
#include "ui/runtime/ui_menu.h"

#include "engine/render/q_render.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_questions.h"
#include "ui/widgets/uip_spreadsheet.h"

namespace
{
constexpr int32_t kEventReentered = 538;

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

bool IsEmpty(const RecordRef& record)
{
    return record.index == 0 || record.kind == 0;
}
} // namespace

std::unique_ptr<cUI_Base> cUI_Menu::Clone() const
{
    auto clone = std::make_unique<cUI_Menu>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUI_Menu::Reset()
{
    width = 640;
    height = 512;
    question = 0;
    further = 0;
    menuFlags = kShowWhenYes;
    rememberedFocus = nullptr;
    return 0;
}

void cUI_Menu::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    cUI_Base::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUI_Menu*>(&source);
    auto* to = dynamic_cast<cUI_Menu*>(&destination);
    if (from == nullptr || to == nullptr || from == to) return;
    // Only the settings are copied: further and rememberedFocus keep the destination's values, so
    // a clone doesn't point at an element the source menu remembered.
    to->question = from->question;
    to->menuFlags = from->menuFlags & kMenuFlagBits;
}

int32_t cUI_Menu::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record,
                             const ui_page::sMenuRecord& menu)
{
    cUI_Base::LoadRecord(page, record);
    flags |= kColourDirty;
    // The layout tool's marker green stands for white.
    for (cUI_Colour& c : colours)
        if (c == cUI_Colour{25, 0, 255, 0}) c = {255, 255, 255, 255};
    // 96 is kept, while 97 or -1 becomes 0, which EvaluateShowIf takes as no question.
    question = menu.question > kMaxQuestion || menu.question < 0 ? 0 : menu.question;
    menuFlags = menu.menuFlags & kMenuFlagBits;
    return 1;
}

void cUI_Menu::SetShown(int32_t shown)
{
    // Both sides are reduced to a bool, so 1 and 2 count as the same state and a repeated call
    // marks nothing dirty.
    if ((shown != 0) == (IsShown() != 0)) return;
    flags = shown != 0 ? flags | kShown : flags & ~kShown;
    flags |= kTransformDirty;
    if (shown != 0)
        MarkTreeForRefresh(1, 0);
    else
        further = 0;
    if (cUI_Scene* page = CurrentPage()) page->layoutChanged = 1;
}

void cUI_Menu::EvaluateShowIf()
{
    RecordRef record = g_CallbackRegistry != nullptr ? g_CallbackRegistry->currentRecord : RecordRef();
    bool fromLinked = false;
    // With a container the record is the row at the linked selection plus the offset: selection 4
    // and offset 2 give row 6. If there is no such row the record stays empty. fromLinked stays
    // false here, so without a question the visibility is left alone.
    if (dataLink.dataOffset != -1 && dataLink.GetContainer() != 0)
    {
        record = RecordRef();
        if (cUI_Base* linked = dataLink.GetLinkedElement())
            if (cUI_ListBinding* holder = linked->GetValueHolder();
                holder != nullptr && holder->HasItemAt(linked->selection + dataLink.dataOffset))
                record = holder->GetItemRef(linked->selection + dataLink.dataOffset);
    }
    else if (cUI_Base* linked = dataLink.GetLinkedElement())
    {
        // The element's own record is the starting value; an element with a value holder replaces
        // it, even with an empty one.
        record = linked->dataHandle;
        if (cUI_ListBinding* holder = linked->GetValueHolder())
            record = holder->GetSortedItemRef(dataLink.itemParameter);
        // A sheet without a marked row stands for its own record, unless it lets rows be marked.
        if (IsEmpty(record) && linked->GetType() == ui_page::kTypeSpreadSheet &&
            !static_cast<const cUIP_SpreadSheet*>(linked)->HasSheetFlag(cUIP_SpreadSheet::kMarking))
            record = linked->dataHandle;
        fromLinked = true;
    }
    if ((menuFlags & kKeepWhenEmpty) && IsEmpty(record)) return;
    bool show;
    if (question != 0)
    {
        const int32_t answer = AskMenuQuestion(question, record, this);
        show = (menuFlags & kShowWhenYes) ? answer != 0 : answer == 0;
    }
    else if (fromLinked)
        show = !IsEmpty(record);
    else
        return;
    if (!show)
    {
        SetShown(0);
        return;
    }
    // Only a change from hidden to shown goes on, so evaluating again while the menu is visible
    // doesn't restart its events.
    if (IsShown()) return;
    SetShown(1);
    cUI_Scene* page = scene != nullptr ? scene : CurrentPage();
    if (page == nullptr) return;
    page->BroadcastEvent(*this, kEventReentered, true, false);
    page->SetEventTimeById(-1.0f, kEventReentered, *this);
    if (cUI_Event* own = events ? events->FindEvent(kEventReentered) : nullptr) own->timeline.SetTime(0.0f);
    if (cUI_Scene* current = CurrentPage())
        current->messages.Send(kEventReentered, 307, handle, 304, 4, 0, 0, -1);
}

int32_t cUI_Menu::Draw(int32_t pass)
{
    cUI_Scene* page = CurrentPage();
    const Quarry_lib::qrSurfaceInternal* surface = Quarry_lib::qRender::SurfaceGetCurrent();
    // The outline is the layout's guide: drawn only while the page is not running.
    if ((page == nullptr || page->state != cUI_Scene::kRunning) && pass != -1 && surface != nullptr &&
        surface->desc.width > 0 && surface->desc.height > 0)
    {
        const float W = static_cast<float>(surface->desc.width);
        const float H = static_cast<float>(surface->desc.height);
        // Sizes and positions are fractions of the surface, and the position is the centre: width
        // 640 at scale 1 and x 640 on a surface 1280 wide give w 0.5, x0 0.25 and x1 0.75.
        const float w = width * worldScale[0] / W, h = height * worldScale[1] / H;
        const float x0 = worldPosition[0] / W - w / 2, y0 = worldPosition[1] / H - h / 2;
        const float x1 = x0 + w, y1 = y0 + h;
        const cUI_Colour yellow{255, 255, 255, 0};
        const float lines[6][4] = {{x0, y0, x1, y0}, {x0, y0, x0, y1}, {x0, y1, x1, y1},
                                   {x1, y0, x1, y1}, {x0, y0, x1, y1}, {x1, y0, x0, y1}};
        for (const auto& l : lines)
            GetUIDrawQueue().PushLine(l[0], l[1], l[2], l[3], 1.0f, yellow);
    }
    flags &= ~kDrawnFlags;
    return 1;
}
