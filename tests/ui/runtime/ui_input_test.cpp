// Input dispatch: the latches and the repeat filter, what reaches the focused element, the focus moves on
// refused keys, and the platform description.
#include "engine/core/system.h"
#include "ui/runtime/ui_input.h"
#include "ui_bound_fixture.h"

#include <utility>
#include <vector>

namespace
{
using namespace ui_test;

// An element that records every code that reaches it and takes them as told.
class cKeyElement : public cShowingElement
{
public:
    int32_t OnLeft(int32_t press, float) override { return Seen(kInputLeft, press); }
    int32_t OnDown(int32_t press, float) override { return Seen(kInputDown, press); }
    int32_t OnAccept(int32_t press, const float*) override { return Seen(kInputAccept, press); }
    int32_t OnMinus(int32_t press) override { return Seen(kInputMinus, press); }
    int32_t OnPlus(int32_t press) override { return Seen(kInputPlus, press); }

    std::vector<std::pair<int32_t, int32_t>> seen; // code, press
    int32_t takes = 0;

private:
    int32_t Seen(int32_t code, int32_t press)
    {
        seen.emplace_back(code, press);
        return takes;
    }
};

class InputTest : public BoundTest
{
protected:
    void SetUp() override
    {
        BoundTest::SetUp();
        ResetInputState();
        g_LastReleasedInput = 0;
    }
    void TearDown() override
    {
        ResetInputState();
        GetSystem().platform.SetPlatform(cPlatform::kPC);
        BoundTest::TearDown();
    }
    cKeyElement* Key(uint32_t id, float x, float y)
    {
        auto element = std::make_unique<cKeyElement>();
        element->handle = ui_page::MakeHandle(ui_page::kTypePoly, id);
        element->scene = &page;
        element->width = element->height = 20;
        element->position[0] = x;
        element->position[1] = y;
        element->flags |= cUI_Base::kFocusable;
        cKeyElement* raw = element.get();
        page.elements.push_back(std::move(element));
        page.TreeChanged();
        return raw;
    }
};

using Seen = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(InputTest, HeldKeysRepeatEveryOtherTimeAndLockOutTheRest)
{
    cKeyElement* e = Key(1, 100, 100);
    e->takes = 1;
    page.Update();
    ASSERT_EQ(g_FocusedElement, e);
    struct Step
    {
        int32_t code, press, answer;
    } steps[] = {
        {kInputDown, 1, 1},   {kInputDown, 1, 1},   {kInputDown, 1, 1}, // pressed, swallowed, dispatched
        {kInputAccept, 1, 1}, {kInputAccept, 0, 1},                     // locked out while Down is held
        {kInputDown, 0, 1},                                             // the release frees the rest
        {kInputAccept, 1, 1}, {kInputAccept, 0, 1},
    };
    for (const Step& s : steps)
        EXPECT_EQ(DispatchInput(s.code, s.press, 0, 0, 1.0f), s.answer) << s.code << "/" << s.press;
    EXPECT_EQ(e->seen, (Seen{{kInputDown, 1}, {kInputDown, 1}, {kInputDown, 0}, {kInputAccept, 1}, {kInputAccept, 0}}));
    EXPECT_EQ(g_LastReleasedInput, kInputAccept);
    // A release whose press never went through clears the latches and reaches nobody.
    EXPECT_EQ(DispatchInput(kInputLeft, 0, 0, 0, 1.0f), 1);
    EXPECT_EQ(e->seen.size(), 5u);
}

TEST_F(InputTest, NothingReachesAnElementWhileThePageChangesOrWithoutFocus)
{
    cKeyElement* e = Key(1, 100, 100);
    e->takes = 1;
    page.Update();
    EXPECT_EQ(DispatchInput(kInputDown, 1, 0, 0, 1.0f), 1); // held Down latches every other code
    ui.flow.runner.transition = 1;
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 1);
    ui.flow.runner.transition = 0;
    ui.fade.Start();
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 1);
    ui.fade.Reset();
    EXPECT_EQ(e->seen, (Seen{{kInputDown, 1}}));
    // The drop cleared the latches and the held key: Enter goes through now.
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 1);
    EXPECT_EQ(e->seen.back(), std::make_pair(int32_t(kInputAccept), 1));
    DispatchInput(kInputAccept, 0, 0, 0, 1.0f);

    // Without a focused element the view posts the key's message; Space is still handled.
    g_FocusedElement = nullptr;
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 0);
    EXPECT_EQ(DispatchInput(kInputHub, 0, 0, 0, 1.0f), 1);
    EXPECT_EQ(DispatchInput(0, 1, 0, 0, 1.0f), 0);
    EXPECT_EQ(DispatchInput(kInputCodes, 1, 0, 0, 1.0f), 0);
}

TEST_F(InputTest, RefusedKeysMoveTheFocus)
{
    cKeyElement* top = Key(1, 100, 100);
    cKeyElement* left = Key(2, 50, 200);
    cKeyElement* right = Key(3, 150, 200);
    cKeyElement* bottom = Key(4, 100, 300);
    page.Update();
    ASSERT_EQ(g_FocusedElement, top);
    const auto tap = [](int32_t code) {
        const int32_t down = DispatchInput(code, 1, 0, 0, 1.0f);
        const int32_t up = DispatchInput(code, 0, 0, 0, 1.0f);
        return down + up;
    };
    ASSERT_EQ(page.focusList.SetFocus(right), 1);
    EXPECT_EQ(tap(kInputLeft), 2); // moved on the press, not again on the release
    EXPECT_EQ(g_FocusedElement, left);
    EXPECT_EQ(tap(kInputPlus), 2);
    EXPECT_EQ(g_FocusedElement, bottom);
    EXPECT_EQ(tap(kInputMinus), 2);
    EXPECT_EQ(g_FocusedElement, top);
    // An element that takes minus keeps the focus.
    top->takes = 1;
    EXPECT_EQ(tap(kInputMinus), 2);
    ASSERT_EQ(page.focusList.SetFocus(bottom), 1);
    bottom->takes = 1;
    EXPECT_EQ(tap(kInputPlus), 2);
    EXPECT_EQ(g_FocusedElement, bottom);
    // Accept answers what the element said, so an unclaimed Enter goes on to the page.
    bottom->takes = 0;
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 0);
}

TEST_F(InputTest, ResettingKeepsTheLastReleaseOnlyOnThePC)
{
    for (const int32_t platform : {cPlatform::kPC, cPlatform::kPS2})
    {
        GetSystem().platform.SetPlatform(platform);
        g_LastReleasedInput = kInputBack;
        g_InputState.latches[3] = -1;
        ResetInputState();
        EXPECT_EQ(g_LastReleasedInput, platform == cPlatform::kPC ? kInputBack : 0) << platform;
        EXPECT_EQ(g_InputState.latches[3], 0);
    }
}

TEST_F(InputTest, PlatformDescription)
{
    cUI_PlatformInfo info;
    for (const auto& [ui, engine] : std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {3, 5}, {4, 1}, {1, 1}})
    {
        EXPECT_EQ(info.SelectPlatform(ui), 1);
        EXPECT_EQ(info.GetPlatform(), ui);
        EXPECT_EQ(GetSystem().platform.GetPlatform(), engine) << ui;
    }
    EXPECT_EQ(info.GetActionCount(), 18);
    EXPECT_STREQ(info.GetAction(17).name, "End");
    EXPECT_EQ(info.GetAction(17).releaseMessage, 536);
    EXPECT_STREQ(cUI_PlatformInfo::GetPlatformName(0), "Unknown");
    EXPECT_STREQ(cUI_PlatformInfo::GetPlatformName(7), "Unknown");
    EXPECT_STREQ(cUI_PlatformInfo::GetPlatformName(4), "GAMECUBE");

    EXPECT_EQ(info.AddScreenSize(640, 512), 1);
    EXPECT_EQ(info.SetPlatformScreen(3, 720, 576), 1);
    EXPECT_EQ(info.GetScreenWidth(3), 720);
    EXPECT_EQ(info.SetPlatformScreen(7, 720, 576), 0);
    for (int32_t i = 3; i < cUI_PlatformInfo::kMaxScreenSizes; ++i)
        info.AddScreenSize(1000 + i, 1);
    // A full table has no room: the platform keeps its screen.
    EXPECT_EQ(info.AddScreenSize(1, 1), -1);
    EXPECT_EQ(info.SetPlatformScreen(3, 1, 1), 0);
    EXPECT_EQ(info.GetScreenWidth(3), 720);
}

} // namespace
