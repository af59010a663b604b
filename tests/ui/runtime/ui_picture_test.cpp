// The Texture and Background elements and the page's tooltip, on the sample root's pictures.
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_tooltip.h"
#include "ui_draw_fixture.h"
#include "ui_font_fixture.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

namespace
{

class PictureTest : public ui_test::PageTest
{
protected:
    ui_test::SampleRoot root; // made before the root's Init reads the settings
};

TEST_F(PictureTest, ATexturePageCutOutTakesItsSizeFromThePage)
{
    cUI_Texture cutOut;
    const float cell[4] = {0.25f, 0.0f, 0.5f, 0.5f};
    ASSERT_EQ(cutOut.SetPicture(2, nullptr, cell), 1);
    EXPECT_EQ(cutOut.GetPage(), 2);
    EXPECT_EQ(cutOut.width, 64); // a quarter of the 256 x 256 page across, half down
    EXPECT_EQ(cutOut.height, 128);
    EXPECT_EQ(cutOut.GetWorldWidth(), 64.0f);
    // The element base asks the cut-out its size too (on-screen test, clipping, the pointer): unscaled.
    cutOut.worldScale[0] = cutOut.worldScale[1] = 2.0f;
    const cUI_Base& asElement = cutOut;
    EXPECT_EQ(asElement.GetWorldWidth(), 64.0f);
    EXPECT_EQ(asElement.GetRight() - asElement.GetLeft(), 64.0f);
    cutOut.worldScale[0] = cutOut.worldScale[1] = 1.0f;
    // Nothing and a negative page without a path change nothing.
    EXPECT_EQ(cutOut.SetPicture(0, nullptr, cell), 1);
    EXPECT_EQ(cutOut.SetPicture(-3, nullptr, cell), 1);
    EXPECT_EQ(cutOut.GetPage(), 2);

    ui_test::UIPicture picture(128, 160);
    ASSERT_TRUE(picture.Ready());
    cutOut.position[0] = 40;
    cutOut.position[1] = 80;
    cutOut.colours[3] = {255, 128, 128, 255}; // the bottom-right corner tinted
    cutOut.UpdateTree(0, 0);
    ASSERT_EQ(cutOut.Draw(5), 1);
    GetUIDrawQueue().Draw();
    picture.ExpectGolden("texture_cut_out", 2);

    // A path replaces the cell with a picture by name, at its own size.
    cutOut.SetPicture(0, "CREST", cell);
    EXPECT_EQ(cutOut.GetPage(), 0);
    EXPECT_EQ(cutOut.width, 64);
    EXPECT_EQ(cutOut.u1, 1.0f);
    EXPECT_EQ(cutOut.Draw(5), 1);
    GetUIDrawQueue().Clear();
}

TEST_F(PictureTest, FiveTilesFillTheScreen)
{
    cUI_BG background;
    background.bgFlags = 0;
    background.baseName = "MAIN1.PNG";
    ASSERT_EQ(background.LoadTextures(), 1);
    background.position[0] = 320;
    background.position[1] = 256;
    background.colours[3] = {255, 255, 160, 160}; // a warm bottom-right corner
    background.UpdateTree(0, 0);

    ui_test::UIPicture picture(160, 128);
    ASSERT_TRUE(picture.Ready());
    SetUIShaderScreens(640.0f, 512.0f, true);
    ASSERT_EQ(background.Draw(5), 1);
    GetUIDrawQueue().Draw();
    picture.ExpectGolden("background_tiles", 2);
    GetUIDrawQueue().Clear();
}

TEST_F(PictureTest, TileNamesAreBuiltAndBounded)
{
    const struct
    {
        const char* base;
        const char* prefix;
        uint32_t flags;
        int32_t chosen;
        const char* tile3; // null: refused
    } cases[] = {
        {"MAIN1.PNG", "", 0, 0, "TEXTURES\\BG\\MAIN3"},
        {"MAIN1", "", 0, 0, "TEXTURES\\BG\\MAIN3"},
        {"ART\\OLD\\MAIN1.PNG", "", 0, 0, "TEXTURES\\BG\\MAIN3"}, // the file part only
        {"", "FOLDER\\BG*", cUI_BG::kRandomVariant | cUI_BG::kWhiteSet, 2, "BG2_Whi3"},
        {"", "BG*", cUI_BG::kRandomVariant, 2, "BG2_Whi3"}, // no club: the white set
        {"", "BG", cUI_BG::kRandomVariant, 2, nullptr},     // no '*' in the prefix
        {"MA..1.PNG", "", 0, 0, nullptr},                   // would climb out of the folder
        {"", "..*", cUI_BG::kRandomVariant, 2, nullptr},
    };
    for (const auto& c : cases)
    {
        cUI_BG background;
        background.baseName = c.base;
        background.prefix = c.prefix;
        background.bgFlags = c.flags;
        background.chosen = c.chosen;
        char name[cUI_BG::kNameSize];
        const int32_t built = background.BuildTileName(3, name);
        EXPECT_EQ(built, c.tile3 != nullptr ? 1 : 0) << c.base << c.prefix;
        if (c.tile3 != nullptr) { EXPECT_STREQ(name, c.tile3); }
    }
    cUI_BG background;
    char name[cUI_BG::kNameSize];
    EXPECT_EQ(background.BuildTileName(0, name), 0);
    EXPECT_EQ(background.BuildTileName(6, name), 0);
    background.bgFlags = 0;
    background.baseName = std::string(300, 'A') + "1.PNG"; // longer than the name buffer
    EXPECT_EQ(background.BuildTileName(1, name), 0);
    EXPECT_STREQ(name, "");
    // A random variant is chosen once, among the count.
    background.bgFlags = cUI_BG::kRandomVariant;
    background.prefix = "BG*";
    background.variants = 3;
    ASSERT_EQ(background.BuildTileName(1, name), 1);
    EXPECT_GE(background.chosen, 1);
    EXPECT_LE(background.chosen, 3);
    const int32_t chosen = background.chosen;
    background.BuildTileName(2, name);
    EXPECT_EQ(background.chosen, chosen);
}

TEST_F(PictureTest, ABackgroundOfRandomVariantsWithoutAnyIsRefusedAtLoad)
{
    content::PageFileWriter writer;
    ui_page::sBackgroundRecord none;
    none.options = 1; // random variants, count 0
    none.variants = 0;
    writer.AddElement(ui_test::Record(ui_page::kTypeBackground, 1), content::PackBackgroundRecord(none));
    ui_page::sBackgroundRecord one = none;
    one.variants = 1;
    writer.AddElement(ui_test::Record(ui_page::kTypeBackground, 2), content::PackBackgroundRecord(one));
    ASSERT_EQ(Load(writer.Finish({})), 1);
    EXPECT_EQ(page.FindObject(ui_page::MakeHandle(ui_page::kTypeBackground, 1)), nullptr);
    EXPECT_NE(page.FindObject(ui_page::MakeHandle(ui_page::kTypeBackground, 2)), nullptr);
}

TEST(TooltipTest, TheBubbleStaysOnTheScreen)
{
    const struct
    {
        float x, y, w, h;
        float cx, cy;
    } cases[] = {
        {5, 100, 120, 40, 60, 100},    // moved right until its left edge is at 0
        {630, 100, 120, 40, 580, 100}, // moved left off the right edge
        {300, 20, 120, 40, 300, 20},   // its top exactly at 0: moved down by 0
        {300, 10, 120, 40, 300, 20},
        {300, 500, 120, 40, 300, 492}, // moved up by the overlap
        {300, 200, 120, 40, 300, 200},
    };
    for (const auto& c : cases)
    {
        float cx = 0.0f, cy = 0.0f;
        cUIP_Tooltip::Place(c.x, c.y, c.w, c.h, 640.0f, 512.0f, cx, cy);
        EXPECT_EQ(cx, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(cy, c.cy) << c.x << "," << c.y;
    }
}

TEST_F(PictureTest, TheTooltipFadesInWhileItsOwnerShowsAndOut)
{
    ASSERT_EQ(ui_test::StartSampleFonts(ui.fonts, cLocale::kEnglish), 0);
    cUIP_Tooltip tip;
    cUI_Poly cell;
    cell.flags |= cUI_Base::kShown | cUI_Base::kVisible;
    const cUIP_Tooltip::Owner item{nullptr, &cell}, row{&item, nullptr};
    for (const char* none : {static_cast<const char*>(nullptr), ""}) // no text: nothing
    {
        tip.Show(&row, none, 10, 10);
        EXPECT_EQ(tip.active, 0);
        EXPECT_EQ(tip.owner, nullptr);
    }
    EXPECT_EQ(GetRootOwner(&row), &cell);
    tip.Show(&row, "Top scorer", 5, 300);
    EXPECT_EQ(tip.active, 1);
    EXPECT_GT(tip.textWidth, 40.0f);
    EXPECT_EQ(tip.position[0], (tip.textWidth + 40.0f) / 2.0f); // clamped at the left edge
    EXPECT_EQ(tip.position[2], -0.1f);
    int frames = 0;
    while (tip.alpha != 255.0f && frames < 1000)
    {
        tip.Update();
        ++frames;
    }
    EXPECT_EQ(tip.alpha, 255.0f);
    EXPECT_LT(frames, 100);
    // The picture: caps, middle and pointer from page 2, and the text.
    tip.UpdateTree(0, 0);
    ASSERT_EQ(tip.Draw(5), 1);
    ASSERT_NE(tip.sprite.GetMesh(), nullptr);
    EXPECT_GT(tip.sprite.GetMesh()->quads.size(), 4u);

    tip.HideFor(&item); // not its owner
    EXPECT_EQ(tip.active, 1);
    tip.HideFor(&row);
    frames = 0;
    while (tip.alpha != 0.0f && frames < 1000)
    {
        tip.Update();
        ++frames;
    }
    EXPECT_EQ(tip.alpha, 0.0f);
    EXPECT_LT(frames, 100);
    // Its owner hidden: gone at once.
    tip.Show(&row, "Top scorer", 300, 300);
    tip.Update();
    cell.flags &= ~cUI_Base::kVisible;
    tip.Update();
    EXPECT_EQ(tip.alpha, 0.0f);
    EXPECT_EQ(tip.active, 0);
    GetUIDrawQueue().Clear();
}

} // namespace
