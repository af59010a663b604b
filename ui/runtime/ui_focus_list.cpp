/*
 * Decides which element of a page has the focus and where it moves next. Elements are collected
 * from the active menu, or from the whole page without one, and sorted from top to bottom;
 * m_current is the place in that list. Changes only mark the list through m_rebuild, and
 * RebuildIfNeeded later collects it again and restores the remembered element. The list holds
 * plain pointers it doesn't own, so DropMissing has to run when elements leave the page, before
 * anything calls into them again.
 */
#include "ui/runtime/ui_focus_list.h"

#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_menu.h"
#include "ui/runtime/ui_page_flow.h"
#include "ui/runtime/ui_scene.h"
#include "ui/widgets/uip_tree.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Starting value of the nearest-element search; a candidate has to be closer than this to be
// chosen at all.
constexpr float kNoDistance = 100000000.0f;
constexpr float kFar = 5000.0f;
// Sideways moves weigh a vertical offset fifteen times, so the element level with the focus wins.
constexpr float kSidewaysWeight = 15.0f;

bool ShownAndVisible(const cUI_Base& e)
{
    return e.IsShown() && e.IsVisible();
}

bool IsMenu(const cUI_Base* e)
{
    return e != nullptr && e->GetType() == ui_page::kTypeMenu;
}
} // namespace

// Forgets everything without calling the elements, so it also works when they no longer exist.
// Clear, in contrast, keeps the active menu and the remembered element.
void cUI_FocusList::Reset()
{
    std::fill(std::begin(m_elements), std::end(m_elements), nullptr);
    m_count = 0;
    m_current = 0;
    m_activeMenu = nullptr;
    m_remembered = nullptr;
    m_rebuild = 1;
}

int32_t cUI_FocusList::Clear()
{
    // Every listed element is told, not just the current one, so all of them must still be alive
    // here.
    for (int32_t i = 0; i < m_count; ++i)
        m_elements[i]->OnFocusLost();
    std::fill(std::begin(m_elements), std::end(m_elements), nullptr);
    m_count = 0;
    m_rebuild = 1;
    ResetInputState();
    return 1;
}

// Offers a menu as the one that holds the focus. The highest tabOrder wins and a tie keeps the
// present menu: against an active 5, another 5 is refused and a 6 takes over. A hidden menu that
// was active gives up its place, and the next rebuild collects from the page unless another menu
// has taken over. Answers 1 only for a takeover.
int32_t cUI_FocusList::SetPriority(cUI_Base* menu)
{
    if (menu == nullptr) return 0;
    if (ShownAndVisible(*menu))
    {
        if (menu->tabOrder == -1) return 0;
        if (m_activeMenu != nullptr && (m_activeMenu == menu || m_activeMenu->tabOrder >= menu->tabOrder)) return 0;
        m_activeMenu = menu;
        m_rebuild = 1;
        return 1;
    }
    if (m_activeMenu == menu)
    {
        m_activeMenu = nullptr;
        m_rebuild = 1;
    }
    return 0;
}

int32_t cUI_FocusList::Collect(const std::vector<std::unique_ptr<cUI_Base>>& list)
{
    for (const std::unique_ptr<cUI_Base>& e : list)
    {
        // A hidden element takes its whole subtree out of the list, even children that are shown
        // themselves.
        if (!ShownAndVisible(*e)) continue;
        // Elements beyond kMaxListed are left out, which keeps the write inside the array.
        if (e->IsFocusable() && m_count < kMaxListed) m_elements[m_count++] = e.get();
        Collect(e->GetChildList());
    }
    return 1;
}

int32_t cUI_FocusList::Rebuild(int32_t restore)
{
    Clear();
    if (m_activeMenu != nullptr)
        Collect(m_activeMenu->GetChildList());
    else if (page != nullptr)
        Collect(page->elements);
    // Equal heights keep their tree order, so the focus order does not depend on the library's sort.
    std::stable_sort(m_elements, m_elements + m_count,
                     [](const cUI_Base* a, const cUI_Base* b) { return a->worldPosition[1] < b->worldPosition[1]; });
    cUI_Base* restored = nullptr;
    if (restore != 0)
    {
        // Each Menu remembers its own focus, so closing one brings back the place held outside it.
        // A remembered element that isn't in the new list ends up as index 0 in ChooseIndex.
        if (IsMenu(m_activeMenu))
            restored = static_cast<cUI_Menu*>(m_activeMenu)->rememberedFocus;
        else if (m_remembered != nullptr && ShownAndVisible(*m_remembered))
            restored = m_remembered;
    }
    SetInitialFocus(restored);
    return 1;
}

int32_t cUI_FocusList::RebuildIfNeeded(cUI_Scene* onPage)
{
    // The mark stays set on this way out, so the rebuild is put off until the page takes input
    // again.
    if (g_HubPopup != nullptr || !PageTakesInput(onPage)) return 0;
    if (m_rebuild == 0) return 1;
    ResetInputState();
    Rebuild(1);
    // Cleared after Rebuild, because the Clear inside it sets the mark again; the other way round
    // the list would be rebuilt on every call.
    m_rebuild = 0;
    return 1;
}

int32_t cUI_FocusList::IndexOf(const cUI_Base* element, bool last) const
{
    int32_t found = -1;
    for (int32_t i = 0; i < m_count; ++i)
        if (m_elements[i] == element)
        {
            found = i;
            if (!last) break;
        }
    return found;
}

// A given element that isn't listed falls back to index 0. Without one, the first element with the
// default focus tab order is taken, else index 0. The caller makes sure the list isn't empty.
int32_t cUI_FocusList::ChooseIndex(const cUI_Base* element) const
{
    if (element != nullptr) return std::max(IndexOf(element, true), 0);
    for (int32_t i = 0; i < m_count; ++i)
        if (m_elements[i]->tabOrder == cUI_Base::kDefaultFocusTabOrder) return i;
    return 0;
}

void cUI_FocusList::Remember(cUI_Base* element)
{
    if (IsMenu(m_activeMenu))
        static_cast<cUI_Menu*>(m_activeMenu)->rememberedFocus = element;
    else
        m_remembered = element;
}

// Needs an index within the list. It doesn't tell the previous holder, so a caller that moves the
// focus calls OnFocusLost on that element first.
void cUI_FocusList::GiveFocus(int32_t index)
{
    m_current = index;
    m_elements[index]->OnFocusGained();
    Remember(m_elements[index]);
}

int32_t cUI_FocusList::SetInitialFocus(cUI_Base* element)
{
    ResetInputState();
    if (!PageTakesInput(page)) return 0;
    return ResetFocus(element);
}

int32_t cUI_FocusList::ResetFocus(cUI_Base* element)
{
    if (m_count == 0)
        m_current = 0;
    else
        GiveFocus(ChooseIndex(element));
    return 1;
}

int32_t cUI_FocusList::Refocus()
{
    if (!PageIsTopActive(page)) return 0;
    ResetInputState();
    // Emptied first, so the current element gains the focus afresh even if it was already the
    // focused one.
    g_FocusedElement = nullptr;
    if (cUI_Base* current = GetCurrent())
    {
        current->OnFocusGained();
        Remember(current);
    }
    return 1;
}

int32_t cUI_FocusList::FocusFirst()
{
    if (!PageIsTopActive(page)) return 0;
    if (cUI_Base* current = GetCurrent())
    {
        current->OnFocusLost();
        // Index 0 is the topmost element, since the list is sorted by height.
        GiveFocus(0);
    }
    return 1;
}

int32_t cUI_FocusList::FocusLast()
{
    if (!PageIsTopActive(page)) return 0;
    if (cUI_Base* current = GetCurrent())
    {
        current->OnFocusLost();
        GiveFocus(m_count - 1);
    }
    return 1;
}

int32_t cUI_FocusList::SetFocus(cUI_Base* element)
{
    if (!PageIsTopActive(page)) return 0;
    const int32_t index = IndexOf(element, false);
    // Mends a first click that focused nothing: the list's current element may never have got the focus (a list
    // reset while a dialog still covered the page moves its place but gives no focus), so it still gets it here.
    if (index < 0 || (element == GetCurrent() && g_FocusedElement == element)) return 0;
    if (cUI_Base* current = GetCurrent()) current->OnFocusLost();
    GiveFocus(index);
    return 1;
}

// Moves the focus to the nearest element in a direction. A ray runs from the current element's
// edge, and each candidate is measured to the point where the ray meets its facing edge, or to its
// own position when the ray misses. When nothing lies that way the focus stays and the answer is
// 0; it doesn't wrap round.
int32_t cUI_FocusList::FocusToward(eDirection direction)
{
    if (!PageIsTopActive(page)) return 0;
    cUI_Base* from = GetCurrent();
    if (from == nullptr) return 0;
    float centre[3];
    from->GetWorldPosition(centre);
    const bool sideways = direction == kLeft || direction == kRight;
    float rayFrom[2], rayTo[2];
    switch (direction)
    {
    case kDown: rayFrom[0] = rayTo[0] = centre[0], rayFrom[1] = from->GetBottom(), rayTo[1] = kFar; break;
    case kUp: rayFrom[0] = rayTo[0] = centre[0], rayFrom[1] = from->GetTop(), rayTo[1] = -kFar; break;
    case kRight: rayFrom[0] = from->GetRight(), rayTo[0] = kFar, rayFrom[1] = rayTo[1] = centre[1]; break;
    case kLeft: rayFrom[0] = from->GetLeft(), rayTo[0] = -kFar, rayFrom[1] = rayTo[1] = centre[1]; break;
    }
    // Going right measures from the right edge; every other way from the centre.
    const float origin[3] = {direction == kRight ? from->GetRight() : centre[0], centre[1], centre[2]};

    float best = kNoDistance;
    int32_t bestIndex = -1;
    for (int32_t i = 0; i < m_count; ++i)
    {
        cUI_Base* candidate = m_elements[i];
        if (candidate == from || candidate->CanTakeFocus() == 0) continue;
        float edge[4];
        bool beyond = false;
        switch (direction)
        {
        // The same edge of both elements is compared, so a candidate that overlaps the current one
        // still counts if it reaches further.
        case kDown: beyond = candidate->GetBottom() > from->GetBottom(), candidate->GetTopEdge(edge); break;
        case kUp: beyond = candidate->GetTop() < from->GetTop(), candidate->GetBottomEdge(edge); break;
        case kRight: beyond = candidate->GetRight() > from->GetRight(), candidate->GetLeftEdge(edge); break;
        case kLeft: beyond = candidate->GetLeft() < from->GetLeft(), candidate->GetRightEdge(edge); break;
        }
        if (!beyond) continue;
        float target[3] = {0.0f, 0.0f, 0.0f};
        if (IntersectSegments(rayFrom, rayTo, edge, edge + 2, target) == 0) candidate->GetWorldPosition(target);
        const float dx = target[0] - origin[0];
        // Going right, a missed candidate placed 100 across and 10 lower counts as 100 and 150,
        // about 180 away, so a level one at 170 is chosen.
        const float dy = (target[1] - origin[1]) * (sideways ? kSidewaysWeight : 1.0f);
        const float dz = target[2] - origin[2];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Strictly less, so of two equally near candidates the one earlier in the list, never the
        // lower one, wins.
        if (distance < best)
        {
            best = distance;
            bestIndex = i;
        }
    }
    if (bestIndex < 0) return 0;
    from->OnFocusLost();
    GiveFocus(bestIndex);
    return 1;
}

// Treats the segments as lines y = a * x + b and y = d * x + c, finds where they cross and checks
// that the point lies on both. (0,0)-(10,10) and (0,10)-(10,0) give a = 1, b = 0, d = -1, c = 10,
// so x = 10 / 2 = 5 and y = 5. Parallel segments answer 0 even where they overlap.
int32_t cUI_FocusList::IntersectSegments(const float p1[2], const float p2[2], const float q1[2], const float q2[2],
                                         float out[2])
{
    const bool firstVertical = p1[0] == p2[0];
    const bool secondVertical = q1[0] == q2[0];
    if (firstVertical && secondVertical) return 0;
    // A vertical segment has no slope; the 0 only avoids the division, and x is taken from that
    // segment below.
    const float a = firstVertical ? 0.0f : (p1[1] - p2[1]) / (p1[0] - p2[0]);
    const float b = p1[1] - p1[0] * a;
    const float d = secondVertical ? 0.0f : (q1[1] - q2[1]) / (q1[0] - q2[0]);
    const float c = q1[1] - q1[0] * d;
    float x, y;
    if (firstVertical)
    {
        x = p1[0];
        y = x * d + c;
    }
    else
    {
        if (secondVertical)
            x = q1[0];
        else if (a == d)
            return 0;
        else
            x = (c - b) / (a - d);
        y = x * a + b;
    }
    // The ends may come in either order and count as inside. A level segment allows a single y,
    // which its slope of 0 reproduces exactly.
    const auto within = [](float v, float e0, float e1) { return v >= std::min(e0, e1) && v <= std::max(e0, e1); };
    if (!within(x, p1[0], p2[0]) || !within(x, q1[0], q2[0]) || !within(y, p1[1], p2[1]) || !within(y, q1[1], q2[1]))
        return 0;
    if (out != nullptr)
    {
        out[0] = x;
        out[1] = y;
    }
    return 1;
}

// Removes the elements that are no longer on the page and closes the gaps in their order. Departed
// elements are only compared by address here. They must be gone before the next rebuild, whose
// Clear calls OnFocusLost on everything listed.
void cUI_FocusList::DropMissing(const std::vector<cUI_Base*>& pageElements)
{
    const auto present = [&](const cUI_Base* e) {
        return std::find(pageElements.begin(), pageElements.end(), e) != pageElements.end();
    };
    // Fetched before the list is packed, because m_current counts places in the old order. If the
    // element itself is gone, the place becomes 0.
    cUI_Base* current = GetCurrent();
    int32_t kept = 0;
    for (int32_t i = 0; i < m_count; ++i)
        if (present(m_elements[i])) m_elements[kept++] = m_elements[i];
    std::fill(m_elements + kept, m_elements + m_count, nullptr);
    m_count = kept;
    m_current = std::max(IndexOf(current, false), 0);
    if (!present(m_remembered)) m_remembered = nullptr;
    if (!present(m_activeMenu)) m_activeMenu = nullptr;
    m_rebuild = 1;
}
