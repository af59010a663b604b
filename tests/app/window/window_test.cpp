// The window program: its test page headless against golden pictures, the frame a real window shows, its
// loop's end and its options.
#include "app/window/window_program.h"
#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using window_program::Options;

// The SDL video keeps a desktop-bus connection and X11 its display caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libSDL2\n";
}

// Options for a run of one frame, so that Run comes back by itself; a test then sets the outputs
// or limits it needs.
Options Headless(int w, int h)
{
    Options options;
    options.headless = true;
    options.width = w;
    options.height = h;
    options.frames = 1;
    options.root = TOLVANE_SAMPLE_ROOT;
    return options;
}

// Compares the three low bytes of a pixel and leaves out the alpha byte: 0xFF102030 against
// 0x00132030 gives 3, from the shift of 16. The index of the first pixel with the largest
// difference goes to at, which stays untouched when nothing differs, so callers set it to 0.
// Pixels beyond the shorter list are not looked at; callers compare the sizes first.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& at)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d =
                std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            if (d > worst)
            {
                worst = d;
                at = i;
            }
        }
    return worst;
}

TEST(WindowProgram, TheHeadlessTestPageMatchesItsGoldenPictures)
{
    for (auto [w, h] : {std::pair{320, 256}, std::pair{640, 512}})
    {
        const std::string name = "page_" + std::to_string(w) + "x" + std::to_string(h);
        std::vector<uint32_t> drawn;
        Options options = Headless(w, h);
        options.drawn = &drawn;
        ASSERT_EQ(window_program::Run(options), 0) << name;
        ASSERT_EQ(drawn.size(), static_cast<size_t>(w * h)) << name;
        // Makes the pixels opaque for the PNG files written below; the comparison itself ignores
        // alpha.
        for (uint32_t& pixel : drawn)
            pixel |= 0xFF000000u;

        test_png::Picture picture{w, h, drawn};
        const std::string golden = std::string(TOLVANE_WINDOW_GOLDEN_DIR) + "/" + name + ".png";
        // Comes before the golden is read, so a picture that does not exist yet can be made this
        // way.
        if (std::getenv("TOLVANE_UPDATE_GOLDENS") != nullptr)
        {
            ASSERT_TRUE(test_png::Write(golden, picture));
            continue;
        }
        test_png::Picture expected;
        ASSERT_TRUE(test_png::Read(golden, expected)) << golden << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
        // Both sizes must agree before the pixels are compared, as the difference picture below
        // indexes the golden with the drawn picture's indices.
        ASSERT_EQ(expected.width, w);
        ASSERT_EQ(expected.height, h);
        size_t at = 0;
        // Filtered sampling may round differently by a step or two; nothing else may move.
        const int difference = MaxDifference(drawn, expected.argb, at);
        if (difference > 2)
        {
            const std::filesystem::path out = std::filesystem::path(TOLVANE_TEST_DATA_DIR);
            test_png::Picture diff{w, h, std::vector<uint32_t>(drawn.size())};
            for (size_t i = 0; i < drawn.size(); ++i)
            {
                size_t unused = 0;
                // Lists of one element give the difference of this pixel alone.
                const int d = MaxDifference({drawn[i]}, {expected.argb[i]}, unused);
                // Full red marks a pixel beyond the tolerance and green holds the difference
                // itself: 5 gives 0xFFFF0500, while a tolerated 1 gives 0xFF000100.
                diff.argb[i] = 0xFF000000u | (d > 2 ? 0xFF0000u : 0u) | static_cast<uint32_t>(d) << 8;
            }
            test_png::Write((out / (name + "_actual.png")).string(), picture);
            test_png::Write((out / (name + "_difference.png")).string(), diff);
        }
        // The index is turned back into a place: 645 in a picture 320 wide is x 5, y 2.
        EXPECT_LE(difference, 2) << name << " at x " << at % static_cast<size_t>(w) << " y "
                                 << at / static_cast<size_t>(w) << "; written beside " << TOLVANE_TEST_DATA_DIR;
    }
}

TEST(WindowProgram, AWindowShowsTheHeadlessFrameAndClosingEndsTheLoop)
{
    std::string why;
    std::unique_ptr<platform::WindowSystem> sdl = platform::CreateSdlWindowSystem(&why);
    if (sdl == nullptr) GTEST_SKIP() << "no display: " << why;

    std::vector<uint32_t> headless;
    Options options = Headless(320, 256);
    options.drawn = &headless;
    ASSERT_EQ(window_program::Run(options), 0);

    std::vector<uint32_t> presented;
    options.headless = false;
    // The same options serve both runs, so the first output is detached to keep the headless frame
    // for the comparison.
    options.drawn = nullptr;
    options.presented = &presented;
    ASSERT_EQ(window_program::Run(options, sdl.get()), 0);
    ASSERT_EQ(presented.size(), headless.size());
    size_t at = 0;
    // No tolerance here, unlike the goldens: both frames come from the same machine and must agree
    // in every colour channel.
    EXPECT_EQ(MaxDifference(presented, headless, at), 0) << "at " << at;

    // A close request ends a loop that would otherwise run for ever, with 0.
    platform::HeadlessWindowSystem windows;
    platform::WindowEvent close;
    close.kind = platform::WindowEvent::Kind::Close;
    // Queued before Run, because the loop holds this thread until it ends.
    windows.PushEvent(close);
    options = Headless(64, 64);
    // Lifts the limit of one frame set by Headless, so only the close request can end the loop.
    options.frames = -1;
    EXPECT_EQ(window_program::Run(options, &windows), 0);
}

TEST(WindowProgram, WithoutADisplayTheProgramSaysSoAndFails)
{
    // Both display variables are removed and the X11 driver is forced, so SDL cannot fall back on
    // another driver. The 2>&1 is needed because popen reads only standard output.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ") +
                                TOLVANE_WINDOW_PROGRAM + " --frames 1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Reads to the end before pclose, so the program is not cut off while writing; a line longer
    // than 255 characters simply arrives in pieces.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // This is a wait status and not the plain exit code, so it is only compared with 0.
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

TEST(WindowProgram, OptionsAreCheckedAndHeadlessDrawsOneFrameByDefault)
{
    Options options;
    std::string error;
    ASSERT_TRUE(window_program::ParseOptions({"--headless", "--size", "320x256", "--root", "r"}, options, error));
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 256);
    EXPECT_EQ(options.frames, 1);
    // In turn: no height, a width of 0, text after the height, a frame count of 0, a missing value
    // and an unknown option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--size", "320"}, {"--size", "0x10"}, {"--size", "320x256x"},
          {"--frames", "0"}, {"--frames"}, {"--what"}})
    {
        Options o;
        EXPECT_FALSE(window_program::ParseOptions(bad, o, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }

    // A root without the sample content is reported, not drawn.
    Options missing = Headless(64, 64);
    missing.root = TOLVANE_TEST_DATA_DIR;
    EXPECT_EQ(window_program::Run(missing), 1);
}

} // namespace
