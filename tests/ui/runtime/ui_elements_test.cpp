// Menu show-ifs, the Menu's record, the Poly's activation and drawing, and the compiled sample page drawn.
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/ui_function_registry.h"
#include "ui/screens/front_end_fields.h"
#include "ui_draw_fixture.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{

// The area's question is "Toggle 1" (position 28): the first front-end toggle answers it.
constexpr int32_t kToggleQuestion = 28;
int32_t& g_answer = g_FrontEndToggles[0];
int32_t g_reentered = 0;

int32_t CountReentered(cUI_Base*, int32_t reason)
{
    if (reason == 538) ++g_reentered;
    return 1;
}

class MenuTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        static const bool registered = GetFunctionRegistry().Register(CountReentered, "CountReentered") >= 0;
        ASSERT_TRUE(registered);
        g_answer = 0;
        g_reentered = 0;
    }
    void TearDown() override
    {
        g_answer = 0;
        PageTest::TearDown();
    }
    cUI_Menu* LoadMenu(int32_t question, uint32_t menuFlags, const ui_page::sElementRecord& record = Record(5, 1))
    {
        content::PageFileWriter writer;
        ui_page::sElementRecord r = record;
        r.nameId = writer.AddString("Area");
        r.nameHash = HashName("Area");
        writer.AddElement(r, content::PackMenuRecord({question, menuFlags}));
        // A child that counts the message the Menu sends to its subtree when it shows.
        ui_page::sElementRecord inside = Record(89, 2, r.handle);
        inside.scriptId = writer.AddString("CountReentered");
        AddNamed(writer, inside, "Inside");
        if (Load(writer.Finish({})) != 1) return nullptr;
        return static_cast<cUI_Menu*>(Named("Area"));
    }
};

TEST_F(MenuTest, TheQuestionShowsOrHidesTheAreaAsTheFlagSays)
{
    struct Case
    {
        int32_t answer;
        uint32_t menuFlags;
        bool shown;
    } cases[] = {{0, 0, true}, {0, cUI_Menu::kShowWhenYes, false}, {5, 0, false}, {5, cUI_Menu::kShowWhenYes, true}};
    for (const Case& c : cases)
    {
        cUI_Menu* menu = LoadMenu(kToggleQuestion, c.menuFlags);
        ASSERT_NE(menu, nullptr);
        menu->SetShown(c.shown ? 0 : 1); // start from the other state
        g_answer = c.answer;
        page.Update();
        EXPECT_EQ(menu->IsShown() != 0, c.shown) << c.answer << " " << c.menuFlags;
    }
}

TEST_F(MenuTest, ShowingAnnouncesItselfOnceAndAMenuWithoutQuestionOrLinkStaysAsItIs)
{
    cUI_Menu* menu = LoadMenu(kToggleQuestion, cUI_Menu::kShowWhenYes);
    g_answer = 0;
    page.Update();
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(page.layoutChanged, 1);
    g_answer = 1;
    menu->flags &= ~cUI_Base::kRefresh;
    page.Update();
    EXPECT_TRUE(menu->IsShown());
    // Showing marks the area for a refresh; the unbound Menu's own refresh in the same frame drops its mark.
    EXPECT_FALSE(menu->flags & cUI_Base::kRefresh);
    // Message 538 goes to the Menu's subtree (scope word 304: all children of the target, the Menu).
    ASSERT_EQ(page.messages.GetPending().size(), 1u);
    EXPECT_EQ(page.messages.GetPending().front().id, 538);
    EXPECT_EQ(page.messages.GetPending().front().scope, 304u);
    EXPECT_EQ(page.messages.GetPending().front().target, menu->handle);
    page.Update();
    EXPECT_EQ(g_reentered, 1);
    page.Update(); // already shown: no second message
    page.Update();
    EXPECT_EQ(g_reentered, 1);

    cUI_Menu* plain = LoadMenu(0, cUI_Menu::kShowWhenYes);
    plain->SetShown(0);
    page.Update();
    EXPECT_FALSE(plain->IsShown());
    // A linked element's record decides when there is no question: empty hides, a record shows.
    ui_page::sElementRecord linkedRecord = Record(5, 1);
    linkedRecord.link.linked = FileHandle(5, 1); // linked to itself
    cUI_Menu* linked = LoadMenu(0, 0, linkedRecord);
    page.Update();
    EXPECT_FALSE(linked->IsShown());
    linked->dataHandle = RecordRef(3, 2);
    page.Update();
    EXPECT_TRUE(linked->IsShown());
    linked->dataHandle = RecordRef();
    linked->menuFlags |= cUI_Menu::kKeepWhenEmpty;
    page.Update();
    EXPECT_TRUE(linked->IsShown());
}

TEST_F(MenuTest, TheRecordTurnsTheMarkerGreenWhiteAndDropsQuestionsPast96)
{
    ui_page::sElementRecord r = Record(5, 1);
    const uint8_t marker[4] = {25, 0, 255, 0}, other[4] = {25, 0, 255, 1};
    std::copy(marker, marker + 4, r.colours);
    std::copy(other, other + 4, r.colours + 4);
    cUI_Menu* menu = LoadMenu(97, 0xFF, r);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->colours[0], (cUI_Colour{255, 255, 255, 255}));
    EXPECT_EQ(menu->colours[1], (cUI_Colour{25, 0, 255, 1}));
    EXPECT_EQ(menu->question, 0);
    EXPECT_EQ(menu->menuFlags, 15u);
    // Its own reset keeps the base part.
    menu->position[0] = 12.0f;
    menu->Reset();
    EXPECT_FLOAT_EQ(menu->position[0], 12.0f);
    EXPECT_EQ(menu->menuFlags, cUI_Menu::kShowWhenYes);
    EXPECT_EQ(menu->colours[1], (cUI_Colour{25, 0, 255, 1}));
}

TEST_F(PageTest, APolyRecordsItsActivationUntilTheUpdateEnds)
{
    cUI_Poly poly;
    EXPECT_EQ(poly.OnAccept(1, 0), 1);
    EXPECT_EQ(poly.IsActivated(), 0);
    poly.OnAccept(0, 0);
    EXPECT_EQ(poly.IsActivated(), 1);
    EXPECT_TRUE(poly.flags & cUI_Base::kDataChanged);
    poly.EndUpdate();
    EXPECT_EQ(poly.IsActivated(), 0);
    std::unique_ptr<cUI_Base> light = cUI_Light().Clone();
    EXPECT_EQ(light->GetDrawLayer(), 0);
    EXPECT_EQ(light->IsOnScreen(), 1);
}

TEST_F(PageTest, APolyInheritingColourTakesItsParentsNewColourWithoutARebuild)
{
    cUI_Poly parent;
    parent.handle = ui_page::MakeHandle(89, 1);
    auto owned = std::make_unique<cUI_Poly>();
    cUI_Poly& child = *owned;
    child.handle = ui_page::MakeHandle(89, 2);
    child.flags |= cUI_Base::kInheritColour;
    child.SetColour({255, 255, 255, 255});
    ASSERT_EQ(parent.AddChild(std::move(owned)), &child);
    child.Draw(5);
    parent.Draw(5);
    const cUI_SpriteMesh* built = child.sprite.GetMesh();
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(child.flags & cUI_Base::kColourDirty, 0u);
    // Only the parent is marked: the child's colour chain is what makes it take the green.
    parent.SetColour({255, 0, 255, 0});
    child.Draw(5);
    EXPECT_EQ(child.sprite.GetMesh(), built);
    EXPECT_FLOAT_EQ(built->quads[0].colours[0][0], 0.0f);
    EXPECT_FLOAT_EQ(built->quads[0].colours[0][1], 1.0f);
    GetUIDrawQueue().Clear();
}

TEST_F(PageTest, ALightStandsInFrontOfTheCamera)
{
    cUI_Light light;
    light.SpareHookB();
    EXPECT_EQ(std::vector<float>(light.position, light.position + 3), std::vector<float>({0, 0, 22}));

    // The camera at (10, 20, -5) turned to look along +x: the view is the inverse of that placement.
    Quarry_lib::qmMatrix44 placement;
    Quarry_lib::qmMatrix44_Identity(placement);
    placement(0, 0) = 0.0f, placement(0, 2) = -1.0f;
    placement(2, 0) = 1.0f, placement(2, 2) = 0.0f;
    placement(3, 0) = 10.0f, placement(3, 1) = 20.0f, placement(3, 2) = -5.0f;
    Quarry_lib::qmMatrix44_Inverse(placement, ui.GetCamera()->view);
    light.SpareHookB();
    EXPECT_NEAR(light.position[0], 32.0f, 1e-4f);
    EXPECT_NEAR(light.position[1], 20.0f, 1e-4f);
    EXPECT_NEAR(light.position[2], -5.0f, 1e-4f);
}

TEST_F(PageTest, TheCompiledTwoPolyPageDrawsItsRectangles)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cWadSystem::Get()->SetLooseRoot(".\\");
    const int32_t loaded = page.Load("ASSETS\\English\\MENUS\\TWOPOLY");
    platform::SetPathRoot("");
    ASSERT_EQ(loaded, 1);
    ASSERT_NE(Named("Left"), nullptr);
    EXPECT_EQ(Named("Left")->parent, Named("Main"));
    EXPECT_TRUE(Named("Right")->IsFocusable());

    UIPicture picture(160, 128); // a quarter of the virtual screen
    ASSERT_TRUE(picture.Ready());
    page.Draw();
    ASSERT_EQ(page.GetDrawList().size(), 3u);
    EXPECT_EQ(page.GetDrawList()[0].layer, 5); // the Menu's layer above the Polys' 3
    GetUIDrawQueue().Draw();
    // The left rectangle: centred at (170, 256), 240 x 200 virtual units.
    const uint32_t left = picture.At(170 / 4, 256 / 4);
    EXPECT_EQ(left & 0xFFFFFF, 0xC82828u);
    EXPECT_EQ(picture.At(2, 2) & 0xFFFFFF, 0u); // the Menu draws nothing while its page runs
    picture.ExpectGolden("two_poly_page", 2);
    // Drawn elements are clean until something changes.
    EXPECT_EQ(Named("Left")->flags & cUI_Base::kDrawnFlags, 0u);
}

} // namespace
