// A page's focus list: the focusable elements of the page (or of its active menu only) in top-to-bottom order,
// the one that has the focus, and the directional search that moves the focus to the nearest element.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cUI_Base;
class cUI_Scene;

class cUI_FocusList
{
public:
    static constexpr int32_t kCapacity = 200;
    static constexpr int32_t kMaxListed = 199;

    cUI_FocusList() { cUI_FocusList::Reset(); }
    virtual ~cUI_FocusList() { cUI_FocusList::Reset(); }
    cUI_FocusList(const cUI_FocusList&) = delete;
    cUI_FocusList& operator=(const cUI_FocusList&) = delete;

    // Empties the list, forgets the active menu and the remembered element and asks for a rebuild.
    virtual void Reset();
    void Init() { Reset(); }
    // Every listed element loses the focus and the list empties; the current index stays. 1.
    int32_t Clear();
    // Called for every Menu element: the shown Menu of the highest tab order becomes the active menu.
    int32_t SetPriority(cUI_Base* menu);
    // Lists the shown, visible and focusable elements of the tree, depth-first, parent first. 1.
    int32_t Collect(const std::vector<std::unique_ptr<cUI_Base>>& list);
    int32_t Rebuild(int32_t restore);
    int32_t RebuildIfNeeded(cUI_Scene* page);
    int32_t SetInitialFocus(cUI_Base* element);
    int32_t ResetFocus(cUI_Base* element);
    int32_t Refocus();
    int32_t FocusFirst();
    int32_t FocusLast();
    int32_t SetFocus(cUI_Base* element);
    int32_t FocusUp() { return FocusToward(kUp); }
    int32_t FocusDown() { return FocusToward(kDown); }
    int32_t FocusLeft() { return FocusToward(kLeft); }
    int32_t FocusRight() { return FocusToward(kRight); }
    // Where segment p1-p2 meets segment q1-q2 (points as x, y), bounds included: 1 with out set, else 0.
    static int32_t IntersectSegments(const float p1[2], const float p2[2], const float q1[2], const float q2[2],
                                     float out[2]);

    void RequestRebuild() { m_rebuild = 1; }
    int32_t NeedsRebuild() const { return m_rebuild; }
    // The element that has the focus, or null with an empty list.
    cUI_Base* GetCurrent() const { return m_current < m_count ? m_elements[m_current] : nullptr; }
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetCount() const { return m_count; }
    cUI_Base* GetElement(int32_t index) const { return index >= 0 && index < m_count ? m_elements[index] : nullptr; }
    cUI_Base* GetActiveMenu() const { return m_activeMenu; }
    cUI_Base* GetRemembered() const { return m_remembered; }
    // After the page's tree changed: elements that are gone leave the list and the list is rebuilt.
    void DropMissing(const std::vector<cUI_Base*>& pageElements);

    cUI_Scene* page = nullptr;

private:
    enum eDirection
    {
        kLeft = 1,
        kRight = 2,
        kUp = 3,
        kDown = 4
    };
    int32_t FocusToward(eDirection direction);
    int32_t IndexOf(const cUI_Base* element, bool last) const;
    // The first element of tab order 999 for a null element, else the element's (last) index; 0 when none.
    int32_t ChooseIndex(const cUI_Base* element) const;
    void GiveFocus(int32_t index);
    void Remember(cUI_Base* element);

    cUI_Base* m_elements[kCapacity];
    int32_t m_count;
    int32_t m_current;
    cUI_Base* m_activeMenu;
    int32_t m_rebuild;
    cUI_Base* m_remembered;
};
