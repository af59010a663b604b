// The developer dialogs in the program: each drawn headless over a small game against its golden picture (the
// dialog's own rectangle only, so that the page behind it may change), and the menu opening them all.
#include "app/shell/dev_fast_forward.h"
#include "app/shell/dev_options.h"
#include "app/shell/dev_sys_info.h"
#include "app/shell/dev_windows.h"
#include "app/shell/main_frame.h"
#include "dev_game.h"
#include "shell_fixture.h"
#include "support/png_file.h"
#include "ui/runtime/ui_system.h"

#include <cstdlib>
#include <filesystem>

namespace
{

using shell_test::ShellTest;

// One row of the golden table: the menu command that opens a dialog, and the base name shared by
// its golden file and the "_actual" copy written on a mismatch.
struct Shot
{
    const char* name;
    int32_t command;
    int32_t width, height; // the dialog's first size
};

// The largest difference of one colour channel between two pictures, and where.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& at)
{
    // Only the three low bytes are compared, so alpha never counts. The walk ends with the shorter
    // picture, so the caller has to check the sizes first. The first pixel with the largest
    // difference wins; equal pictures leave at untouched.
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d =
                std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF));
            if (d > most)
            {
                most = d;
                at = i;
            }
        }
    return most;
}

TEST_F(ShellTest, EachDeveloperDialogMatchesItsGoldenPicture)
{
    // The window must hold the largest crop taken below, which reaches x 20 + 560 = 580 and y 40 +
    // 560 = 600; the copy loop does no bounds check of its own.
    options.width = 700;
    options.height = 640;
    options.sizeGiven = true;
    // The game first: once the program has started, its files are the program's.
    TestGame game;
    ASSERT_EQ(game.JoinAsManager(FirstLeagueClub(game.Core())), 0);
    Start();
    CMainFrame& frame = *app->GetFrame();
    // The dialogs must show the test's own small game, or the goldens would depend on another
    // world.
    ASSERT_EQ(g_GameCore, &game.Core());

    const Shot shots[] = {
        {"dev_standings", CMainFrame::kCmdShowStandings, 560, 520},
        {"dev_club_view", CMainFrame::kCmdViewClubs, 520, 560},
        {"dev_messages_editor", CMainFrame::kCmdMessagesEditor, 420, 320},
        {"dev_fast_forward", CMainFrame::kCmdFastForward, 460, 420},
        {"dev_options", CMainFrame::kCmdOptions, 360, 460},
    };
    for (const Shot& shot : shots)
    {
        ASSERT_TRUE(frame.RunCommand(shot.command)) << shot.name;
        for (int pass = 0; pass < 3; ++pass) // a window that sizes itself shows from its second frame
            ASSERT_TRUE(app->RunOnePass());
        std::vector<uint32_t> drawn;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(windows.ReadPresentedFrame(frame.GetWindow(), drawn, w, h));
        test_png::Picture picture{shot.width, shot.height, {}};
        // The crop starts at x 20, y 40 and is copied row by row; the source row is w pixels long,
        // not shot.width. Alpha is forced opaque.
        for (int32_t y = 40; y < 40 + shot.height; ++y)
            for (int32_t x = 20; x < 20 + shot.width; ++x)
                picture.argb.push_back(drawn[static_cast<size_t>(y * w + x)] | 0xFF000000u);
        // Closed before the comparison, so the next dialog is drawn alone and a failed assertion
        // below leaves no window open.
        CloseDevWindows();

        const std::string golden = std::string(TOLVANE_SHELL_GOLDEN_DIR) + "/" + shot.name + ".png";
        // Only the variable's presence counts, so even "0" rewrites the goldens, and then nothing
        // is compared.
        if (std::getenv("TOLVANE_UPDATE_GOLDENS") != nullptr)
        {
            ASSERT_TRUE(test_png::Write(golden, picture));
            continue;
        }
        test_png::Picture expected;
        ASSERT_TRUE(test_png::Read(golden, expected)) << golden << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(expected.width, shot.width);
        ASSERT_EQ(expected.height, shot.height);
        size_t at = 0;
        const int difference = MaxDifference(picture.argb, expected.argb, at);
        // A channel may be off by up to 2; from 3 on the drawn picture is kept for a look beside
        // the golden.
        if (difference > 2)
            test_png::Write(
                (std::filesystem::path(TOLVANE_TEST_DATA_DIR) / (std::string(shot.name) + "_actual.png"))
                    .string(),
                picture);
        // An expectation, not an assertion, so the remaining dialogs are still compared. The
        // position is within the crop: with width 560, at 1130 gives x 10, y 2.
        EXPECT_LE(difference, 2) << shot.name << " at x " << at % shot.width << " y " << at / shot.width;
    }
}

TEST_F(ShellTest, TheDeveloperMenuOpensEachDialogOverTheView)
{
    options.width = 800;
    options.height = 700;
    options.sizeGiven = true;
    Start();
    CMainFrame& frame = *app->GetFrame();
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(app->RunOnePass());
    std::vector<uint32_t> plain, shown;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(windows.ReadPresentedFrame(frame.GetWindow(), plain, w, h));

    // All six are opened with no pass between them, so the later frame shows them together.
    for (int32_t id :
         {CMainFrame::kCmdShowStandings, CMainFrame::kCmdViewClubs, CMainFrame::kCmdMessagesEditor,
          CMainFrame::kCmdSystemInformation, CMainFrame::kCmdFastForward, CMainFrame::kCmdOptions})
        EXPECT_TRUE(frame.RunCommand(id)) << id;
    // Dereferenced below, so a null pointer has to end the test here.
    ASSERT_NE(GetDevOptions(), nullptr);
    ASSERT_NE(GetDevFastForward(), nullptr);
    EXPECT_TRUE(IsMessagesEditorOpen());
    EXPECT_TRUE(g_SysInfo.IsVisible());
    // The slider's volume reaches the sound manager.
    GetDevOptions()->volume = 178;
    GetDevOptions()->ApplyVolume();
    EXPECT_EQ(g_UIRoot->sound.GetSfxVolume(), 178);

    for (int pass = 0; pass < 2; ++pass) // windows that size themselves show from their second frame
        ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(windows.ReadPresentedFrame(frame.GetWindow(), shown, w, h));
    int32_t changed = 0;
    // Pixels are paired by index, which needs both frames to have the same size; alpha is masked
    // out.
    for (size_t i = 0; i < shown.size(); ++i)
        changed += (shown[i] & 0xFFFFFFu) != (plain[i] & 0xFFFFFFu);
    // For a frame of 800 by 700 more than 140000 pixels must have changed, so a stray redraw is
    // not enough.
    EXPECT_GT(changed, w * h / 4);
    EXPECT_GT(frame.GetImGui().LastTriangleCount(), 0);
    CloseDevWindows();
    EXPECT_EQ(GetDevFastForward(), nullptr);
    // Closing must also clear the global pointer the dialog set for itself, or it would point at a
    // dialog that is gone.
    EXPECT_EQ(g_FastForwardDialog, nullptr);
}

} // namespace
