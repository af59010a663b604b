// The UI root: settings from "prefs.r2", the path slots, readiness and the projections' one-time set-up.
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "support/scratch_folder.h"
#include "tools/content/r2_text.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Drives the UI root through start-up, shut-down and the reading of settings, with files taken
// from a scratch folder. A test writes its settings as text, which is compiled into "prefs.r2",
// then calls Init or LoadPrefs and reads the outcome back through the slots, the screen sizes and
// readiness. Loading settings can also move the archive system's loose root, which outlives a
// test, so the fixture puts it back on both sides of each one. The pool and packed-text checks at
// the end need no fixture.
class UISystemTest : public ::testing::Test
{
protected:
    void SetUp() override { cWadSystem::Get()->SetLooseRoot(".\\"); }
    void TearDown() override { cWadSystem::Get()->SetLooseRoot(".\\"); }

    void WritePrefs(const std::string& text)
    {
        root.Write("prefs.r2", content::CompileR2Text(text, "prefs.txt"));
    }
    std::string Path(int32_t slot) const
    {
        char buffer[cUI_System::kPathSize];
        ui.GetPath(slot, buffer);
        return buffer;
    }

    // Declared before the UI root, so the scratch folder is in place first and goes away last.
    ScratchRoot root;
    cUI_System ui;
};

TEST_F(UISystemTest, MissingPrefsLeaveEveryDefaultAndInitStillSucceeds)
{
    EXPECT_EQ(IsUIReady(), 0);
    EXPECT_EQ(ui.Init(800, 600, nullptr, nullptr, nullptr, 1), 1);
    EXPECT_EQ(ui.ArePrefsLoaded(), 0);
    for (int32_t slot = 0; slot < cUI_System::kPathSlots; ++slot)
        EXPECT_EQ(Path(slot), ".\\") << slot;
    // The scales are the window over a 640 x 512 layout: 800 / 640 = 1.25 and 600 / 512 = about
    // 1.17.
    EXPECT_FLOAT_EQ(ui.GetScaleX(), 800.0f / 640.0f);
    EXPECT_FLOAT_EQ(ui.GetScaleY(), 600.0f / 512.0f);
    EXPECT_EQ(IsUIReady(), 1);
    ui.Reset();
    EXPECT_EQ(IsUIReady(), 0);
    EXPECT_EQ(ui.IsInitialised(), 0);
}

TEST_F(UISystemTest, PrefsFillTheSlotsInSmallLettersAndTheScreenSizes)
{
    WritePrefs(R"(group "[general]" {
        group "[paths]" {
            string "System Path" = "Data\\Game"
            string "Save Path" = "MENUS"
            string "Unknown" = "Tenth"
            string "Background Path" = ""
        }
        group "[platform]" {
            string currentplatform = "PS2"
            group "PC" { int width = 640 int height = 512 }
            group "XBOX" { int width = 720 }
        }
    })");
    EXPECT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(ui.ArePrefsLoaded(), 1);
    EXPECT_EQ(Path(cUI_System::kSystemPath), "data\\game");
    EXPECT_EQ(Path(cUI_System::kSavePath), "menus");
    // Slot 10 is itself labelled "Unknown", so that key is a real setting and not a leftover.
    EXPECT_EQ(Path(10), "tenth");
    EXPECT_EQ(Path(11), ".\\"); // empty values change nothing
    EXPECT_EQ(Path(cUI_System::kTexturePath), ".\\");
    // The sizes land by platform number: "PC" fills 1 and "XBOX" fills 3, whose height was not
    // given and stays 0.
    EXPECT_EQ(ui.platform.GetScreenWidth(1), 640);
    EXPECT_EQ(ui.platform.GetScreenHeight(1), 512);
    EXPECT_EQ(ui.platform.GetScreenWidth(3), 720);
    EXPECT_EQ(ui.platform.GetScreenHeight(3), 0);
    EXPECT_EQ(ui.platform.GetPlatform(), 1);
    // The System Path becomes the base of the loose asset files.
    EXPECT_STREQ(cWadSystem::Get()->GetLooseRoot(), "data\\game");
    // Without a first page the root is initialised but not ready.
    EXPECT_EQ(IsUIReady(), 0);
}

TEST_F(UISystemTest, MissingGroupsLeaveTheirSettingsAlone)
{
    WritePrefs(R"(group "[general]" { group "[platform]" { group "PC" { int width = 1 int height = 2 } } })");
    EXPECT_EQ(ui.LoadPrefs(), 1);
    EXPECT_EQ(Path(0), ".\\");
    EXPECT_EQ(ui.platform.GetScreenWidth(1), 1);

    // A marker value, so that a write to the loose root by the next load would show.
    cWadSystem::Get()->SetLooseRoot("elsewhere");
    WritePrefs(R"(group "[general]" { group "[paths]" { string "System Path" = "ASSETS" } })");
    EXPECT_EQ(ui.LoadPrefs(), 1);
    EXPECT_EQ(Path(0), "assets");
    // Without "[platform]" the archive system's base is not taken from the System Path.
    EXPECT_STREQ(cWadSystem::Get()->GetLooseRoot(), "elsewhere");

    // A file without "[general]" still loads with 1, and slot 0 keeps "assets" from the load
    // before: loading does not clear earlier values.
    WritePrefs(R"(group "[other]" { int x = 1 })");
    EXPECT_EQ(ui.LoadPrefs(), 1);
    EXPECT_EQ(Path(0), "assets");
}

TEST_F(UISystemTest, SlotNamesAndSetPathBounds)
{
    EXPECT_STREQ(cUI_System::GetPathName(0), "System Path");
    EXPECT_STREQ(cUI_System::GetPathName(9), "Sound Path");
    EXPECT_STREQ(cUI_System::GetPathName(10), "Unknown");
    EXPECT_STREQ(cUI_System::GetPathName(12), "Wad Save Path");
    EXPECT_STREQ(cUI_System::GetPathName(13), "Unknown");
    EXPECT_STREQ(cUI_System::GetPathName(-1), "Unknown");
    // The first two calls only have to return; the empty and null texts must leave slot 2 at its
    // default.
    ui.SetPath(13, "x");
    ui.SetPath(-1, "x");
    ui.SetPath(2, "");
    ui.SetPath(2, nullptr);
    EXPECT_EQ(Path(2), ".\\");
    ui.SetPath(12, "WAD\\Saves");
    EXPECT_EQ(Path(12), "wad\\saves");
    EXPECT_EQ(Path(12 | 0x5000000), "wad\\saves"); // only the low 24 bits name the slot
    ui.GetPath(12, nullptr);
}

TEST_F(UISystemTest, ProjectionsAreSetUpOnceAndColoursByReset)
{
    EXPECT_EQ(ui.SetupProjections(), 1);
    EXPECT_EQ(ui.SetupProjections(), 0);
    // Spoils a shared colour so that Reset has something to restore; the order is alpha, red,
    // green, blue.
    g_UIColourGold = {1, 2, 3, 4};
    ui.Reset();
    EXPECT_EQ(g_UIColourGold, (cUI_Colour{255, 255, 215, 0}));
    EXPECT_EQ(g_UIColourLightGrey.ToARGB(), 0xFFC8C8C8u);
    float x = 0, y = 0;
    cUI_System::GetPixelScale(x, y);
    EXPECT_FLOAT_EQ(x, 1.0f / 640.0f);
    EXPECT_FLOAT_EQ(y, 1.0f / 512.0f);
}

TEST_F(UISystemTest, TheRootIsReachedWhileItLivesAndDeinitKeepsItInitialised)
{
    EXPECT_EQ(g_UIRoot, &ui);
    ui.Init(640, 512, nullptr, nullptr, nullptr, 1);
    cUI_Base pageless; // as the hub popup: focused, yet on no page
    g_FocusedElement = &pageless;
    EXPECT_EQ(ui.Deinit(), 1);
    EXPECT_EQ(g_FocusedElement, nullptr);
    EXPECT_EQ(ui.IsInitialised(), 1);
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    {
        // The newest root takes the global pointer. Its end clears the pointer instead of handing
        // it back to ui, which is still alive, so nothing after this block can reach ui that way.
        cUI_System second;
        EXPECT_EQ(g_UIRoot, &second);
    }
    EXPECT_EQ(g_UIRoot, nullptr);
}

TEST(UIPoolsTest, EveryPoolIsReservedUnderItsLabel)
{
    EXPECT_EQ(CreateUIPools(), 1);
    for (const char* label : {"cUI_Event", "cUI_Text Heap", "g_uip_field_text_heap Heap", "cFont_Font",
                              "CUI_BASE_PTR heap", "g_uip_field_level"})
        EXPECT_NE(GetSystem().heaps.FindByName(label), nullptr) << label;
}

const char kPacked[] = "one\0two\0";

TEST(UIPoolsTest, CopyStringAdvanceWalksPackedTexts)
{
    char out[8];
    const char* next = CopyStringAdvance(out, kPacked);
    EXPECT_STREQ(out, "one");
    next = CopyStringAdvance(out, next);
    EXPECT_STREQ(out, "two");
    // Each call returns the place after the copied terminator: kPacked + 4, then kPacked + 8,
    // which is the literal's own ninth byte and still inside the array.
    EXPECT_EQ(next, kPacked + 8);
}

} // namespace
