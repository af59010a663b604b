// The sample options and club pages with the sample host's demonstration fields, drawn headless in English
// and Russian on a small game (the club page's skill spinner shows a player's skill), against golden
// pictures.
#undef TOLVANE_UI_GOLDEN_DIR
#define TOLVANE_UI_GOLDEN_DIR TOLVANE_WINDOW_GOLDEN_DIR

#include "../../ui/runtime/ui_draw_fixture.h"
#include "../../ui/runtime/ui_font_fixture.h"
#include "app/window/sample_widget_fields.h"
#include "platform/audio/null_audio_device.h"
#include "engine/core/locale.h"
#include "support/test_game.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_widgets.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class SampleWidgetPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The human manager's club: its players carry their skills.
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 1), 1);
        ui.SetCurrentScene(&page);
        ASSERT_EQ(ui.registry.LoadDescriptions(), 1);
        ASSERT_TRUE(ui.sound.Init(&audio, "ASSETS\\SOUND")); // the effects volume the scaler shows
        RegisterSampleWidgetFields(ui.registry);
    }
    void TearDown() override
    {
        ui.sound.Shutdown();
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.SetCurrentScene(nullptr);
    }
    // The page in the language, entered as the flow enters it, after frames of its opening.
    void Open(const char* folder, int32_t language, const char* name, int32_t frames)
    {
        ASSERT_EQ(ui_test::StartSampleFonts(ui.fonts, language), 0);
        ASSERT_EQ(page.Load((std::string("ASSETS\\") + folder + "\\MENUS\\" + name).c_str()), 1) << name;
        // As the flow opens a page: its time starts afresh.
        ui.clock.SetSpeed(1.0f);
        ui.clock.time = ui.clock.previousTime = 0.0f;
        page.BroadcastEvent(page.elements, 101, true, true, false);
        for (const std::unique_ptr<cUI_Base>& e : page.elements)
            e->RunEventTree(101, true); // and the opening timelines run
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            ui.clock.Tick(nullptr);
            page.Update();
            page.Draw();
            GetUIDrawQueue().Clear();
        }
    }
    void Close()
    {
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.fonts.Clear();
    }
    template <class T> T& Get(const char* name)
    {
        auto* element = dynamic_cast<T*>(page.FindObjectByName(name));
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }

    TestGame game; // the game sets its own path root, so the sample root comes after it
    ui_test::SampleRoot root;
    platform::NullAudioDevice audio;
    cUI_System ui;
    cUI_Scene page;
};

TEST_F(SampleWidgetPagesTest, TheOptionsAndClubPagesInEnglishAndRussian)
{
    const struct
    {
        const char* folder;
        int32_t language;
        const char* suffix;
    } languages[] = {{"English", cLocale::kEnglish, "english"}, {"Russian", cLocale::kRussian, "russian"}};
    for (const auto& l : languages)
    {
        Open(l.folder, l.language, "OPTIONS", 60);
        EXPECT_EQ(Get<cUIP_TabList>("Tabs").GetTabCount(), 2);
        EXPECT_TRUE(page.FindObjectByName("SoundPanel")->IsShown());
        EXPECT_FALSE(page.FindObjectByName("DisplayPanel")->IsShown());
        EXPECT_EQ(Get<cUIP_TickBox>("Music").tickValue, 1);
        EXPECT_EQ(Get<cUIP_Scaler>("EffectsVolume").maximum, 255);
        {
            ui_test::UIPicture picture(640, 512);
            ASSERT_TRUE(picture.Ready());
            page.Draw();
            GetUIDrawQueue().Draw();
            picture.ExpectGolden((std::string("options_page_") + l.suffix).c_str(), 2);
        }
        Close();

        Open(l.folder, l.language, "CLUB", 60);
        EXPECT_EQ(Get<cUIP_Level>("Form").levelValue, 4); // club 1, the manager's
        EXPECT_EQ(Get<cUIP_FreqBonus>("Bonus").grade, 2);
        EXPECT_NE(Get<cUIP_Spinner>("Skill").skill, nullptr);
        const IntList* weekly = Get<cUIP_LineGraph>("Weekly").valueHolder.GetIntList();
        ASSERT_NE(weekly, nullptr);
        EXPECT_EQ(weekly->GetLength(), sample_widget_fields::kWeeks);
        {
            ui_test::UIPicture picture(640, 512);
            ASSERT_TRUE(picture.Ready());
            page.Draw();
            GetUIDrawQueue().Draw();
            picture.ExpectGolden((std::string("club_page_") + l.suffix).c_str(), 2);
        }
        Close();
    }
}

} // namespace
