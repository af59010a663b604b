// The Tab List (element type 87): a strip of named tabs, each tied to another element of the page (normally a
// panel). The current tab's element is shown and the others' hidden; Left, Right and a click change the
// current tab, and the strip scrolls smoothly to keep it in view.
#pragma once

#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_widget.h"

#include <memory>
#include <vector>

namespace ui_page
{
class cCursor;
}
class cFont_Font;

// One tab.
class cUIP_Tab
{
public:
    enum : uint32_t
    {
        kCopiedBits = 3u,
        kRebuild = 1u << 2,
        kPlace = 1u << 3,
    };

    cUIP_Tab() { Clear(); }
    cUIP_Tab(const cUIP_Tab&) = delete;
    cUIP_Tab& operator=(const cUIP_Tab&) = delete;

    void Clear();
    void CopyFrom(const cUIP_Tab& other);
    void Mark() { tabFlags |= kRebuild | kPlace; }

    uint32_t tabFlags = 0;
    cUI_Sprite skinSprite;
    cUI_Sprite textSprite;
    int32_t tabWidth = 0;
    int32_t textWidth = -1;
    char name[uip_skin::kNameSize] = {};
    uint32_t elementHandle = 0;
    cUI_Base* element = nullptr;
    int32_t x = 0;
};

class cUIP_TabList : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 87;
    static constexpr int32_t kMaxTabs = 20;
    static constexpr int32_t kTabPadding = 58;
    static constexpr int32_t kEventTabShown = 420;
    enum eSkinKind : int32_t
    {
        kOtherTab = 0,
        kCurrentTab = 2,
        kHighlight = 3,
    };

    cUIP_TabList();
    ~cUIP_TabList() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override;
    int32_t InvalidateSprite() override;
    // The base's, then every tab's element handle.
    void RemapIds(const cUidAllocator& ids) override;
    void ReplaceHandle(uint32_t from, uint32_t to) override;
    // Every tab's name.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    // The widget part and the tab count; the tab records follow through LoadTabs.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);
    // The tab records after the extra record: all are read, at most 20 kept. 0 when they run past the file.
    int32_t LoadTabs(ui_page::cCursor& cursor);
    // A tab by name and element handle, as the page file gives it; 0 when the list is full.
    int32_t AddTab(const char* tabName, uint32_t element);
    void RebuildTabArray();
    void Layout();

    int32_t OnLeft(int32_t press, float /*speed*/) override { return MoveLeft(1, press); }
    int32_t OnRight(int32_t press, float /*speed*/) override { return MoveRight(1, press); }
    int32_t MoveLeft(int32_t count, int32_t press) override;
    int32_t MoveRight(int32_t count, int32_t press) override;
    int32_t MoveFirst(int32_t press) override;
    int32_t MoveLast(int32_t press) override;
    int32_t OnMouseButton(int32_t press, float speed, const float* point) override;
    // A click released at x (page units): 0 beyond the last tab.
    int32_t ClickAt(float pointerX);
    int32_t OnPageEntered() override;
    void GetWorldPosition(float out[3]) const override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;

    int32_t GetTabCount() const { return tabCount; }
    int32_t GetCurrentTab() const { return currentTab; }
    cUIP_Tab* GetTab(int32_t index) const
    {
        return index >= 0 && index < tabCount ? tabArray[index] : nullptr;
    }
    void StepScroll();

    std::vector<std::unique_ptr<cUIP_Tab>> tabs;
    cUIP_Tab* tabArray[kMaxTabs] = {};
    int32_t currentTab = 0;
    int32_t tabCount = 0;
    float scrollPosition = 0.0f;
    float scrollGoal = 0.0f; // where the scroll position is heading
    float scrollLimit = 0.0f;
    cFont_Font* font = nullptr;
    cUIP_Tab highlight;

private:
    int32_t recordTabCount = 0;
    cFont_Font* GetFont();
    cUI_Base* ElementOf(cUIP_Tab& tab);
    // The new current tab's element shown, the old one's hidden, event and message 420.
    void SwitchTo(int32_t from, int32_t to);
    void ShowTabElement(cUI_Base& element);
    float ClampScroll(float target) const;
    uint32_t KindAlpha(int32_t kind) const;
    void BuildTabSkin(cUI_Sprite& into, int32_t kind, int32_t textWidth);
    void DrawTab(int32_t index);
    void PlaceTab(cUIP_Tab& tab);
};
