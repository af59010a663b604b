// Scripted input: what each verb injects frame by frame, and the lines a script refuses with their numbers.
#include "app/view/input_script.h"
#include "platform/sdl/headless_window_system.h"

#include <gtest/gtest.h>

namespace
{
using namespace input_script;
using Kind = platform::WindowEvent::Kind;

TEST(InputScriptTest, BadLinesStopTheScriptWithTheirNumbers)
{
    // The page's range leaves out its far edge: x 640 is refused here on a page 640 wide, while
    // 639.5 passes in the good script below. A leading number pins a line to a frame, and these
    // may not go down, as from 20 to 10.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"key Down\n\nkey Sideways\n", "line 3: unknown key \"Sideways\""},
        {"click 320 240\nclick 640 10\n", "line 2: the point (640, 10) is off the 640 x 512 page"},
        {"move -1 10\n", "line 1: the point (-1, 10) is off the 640 x 512 page"},
        {"rclick 10\n", "line 1: rclick takes 2 arguments"},
        {"jump 3\n", "line 1: unknown verb \"jump\""},
        {"hold Down 0\n", "line 1: hold takes a count of frames of 1 or more"},
        {"20 wait 5\n10 key Up\n", "line 2: frame 10 comes before frame 20 of an earlier line"},
        {"shot ../x\n", "line 1: \"../x\" is not a plain name (letters, digits, _ and -)"},
        {"wait x\n", "line 1: wait takes a count of frames"},
        {"12\n", "line 1: a frame number without a verb"},
        {"expect-squad H Uttley\n", "line 1: expect-squad takes a player's short name in double quotes"},
        {"expect-on-loan \"\"\n", "line 1: expect-on-loan takes a player's short name in double quotes"},
        {"expect-lineup 0 \"H Uttley\"\n", "line 1: expect-lineup takes a place 1..16, then a player's short name"},
        {"expect-lineup 2 H Uttley\n", "line 1: expect-lineup takes a player's short name in double quotes"},
        {"drag 10 20 30\n", "line 1: drag takes 4 arguments"},
        {"drag 10 20 30 600\n", "line 1: the point (30, 600) is off the 640 x 512 page"},
        {"watch-match full-time\n", "line 1: watch-match takes nothing or half-time"},
        {"flag CoreBusy\n", "line 1: flag takes 2 arguments"},
        {"flag CoreBusy on\n", "line 1: flag takes a flag's name and a value of 0 or more"},
        {"open-node 0\n", "line 1: open-node takes a node's number"},
    };
    // Each case starts with an empty list and message, so nothing left by the case before can
    // satisfy the comparison.
    for (const auto& c : cases)
    {
        std::vector<sScriptLine> lines;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, lines, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::vector<sScriptLine> lines;
    std::string error;
    // Comments are dropped both on a line of their own and after a verb, so five lines of text
    // give four entries.
    EXPECT_TRUE(ParseScript("# a walk\n5 key enter # comment\nclick 0 0\nclick 639.5 511\nwheel -2\n", lines, error))
        << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].frame, 5);
    // The key's name is in lower case here and is "Enter" in the scripts played below; both give
    // the same key.
    EXPECT_EQ(lines[0].key, platform::kKeyReturn);
    EXPECT_EQ(lines[3].count, -2);
}

// The events the window system received at each frame of a run: frame, kind, key or button, x, y.
struct Seen
{
    int32_t frame;
    Kind kind;
    int32_t what;
    int32_t x, y;
    bool repeat;
    // Whole lists are compared with this, so a missing, extra or misplaced event fails a test as a
    // wrong field does.
    bool operator==(const Seen&) const = default;
};

// Plays a script against a headless window and returns the events in the order polled; after, when
// given, collects the shots and the error of a failed check. Points in a script are on the 640 x
// 512 page, so a larger window shows how they are scaled. The frames must be enough for the script
// to finish, unless a check is meant to fail.
std::vector<Seen> Play(const char* script, int32_t frames, int32_t width = 640, int32_t height = 512,
                       std::vector<std::string>* after = nullptr)
{
    std::vector<sScriptLine> lines;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a script that fails to parse
    // is reported and the run goes on.
    EXPECT_TRUE(ParseScript(script, lines, error)) << error;
    platform::HeadlessWindowSystem windows;
    platform::Window* window = windows.CreateWindow(platform::WindowDesc{"t", width, height});
    sScriptHost host;
    host.windows = &windows;
    host.window = window;
    host.width = width;
    host.height = height;
    // Declared outside the loop because the shot callback reads it by reference to put the current
    // frame before the name.
    int32_t frameNow = 0;
    host.shot = [&](const std::string& name, std::string&) {
        if (after != nullptr) after->push_back(std::to_string(frameNow) + " shot " + name);
        return true;
    };
    host.currentPage = [] { return std::string("front"); };
    cScriptPlayer player(std::move(lines), host);
    std::vector<Seen> seen;
    for (frameNow = 0; frameNow < frames; ++frameNow)
    {
        // The frame's input is injected here and the queue is emptied before EndFrame, so each
        // event is recorded under the frame that sent it.
        EXPECT_TRUE(player.BeginFrame(frameNow));
        platform::WindowEvent e;
        while (windows.PollEvent(e))
        {
            EXPECT_EQ(e.window, window);
            // A mouse event has no key, so its button is taken; a plain move has neither and
            // records 0.
            seen.push_back({frameNow, e.kind, e.key != 0 ? e.key : e.button, e.x, e.y, e.repeat});
        }
        if (!player.EndFrame(frameNow))
        {
            if (after != nullptr) after->push_back(player.Error());
            EXPECT_FALSE(player.BeginFrame(frameNow + 1)); // a failed run stays failed
            return seen;
        }
    }
    EXPECT_TRUE(player.Finished());
    return seen;
}

// In the drags the window is twice the page's size, so y 327 becomes 654 and the small move goes
// to 658. Near the bottom edge it goes up instead: 511 becomes 1022, where 4 more would leave the
// 1024 high window, so it moves to 1018.
TEST(InputScriptTest, VerbsInjectTheirEventsFrameByFrame)
{
    // The tap takes frames 0 and 1 and the hold 2 to 5. The line pinned to frame 3 runs beside the
    // hold, and the lines after it count from there: release at 4, wait over 5 and 6, click at 7.
    const int32_t down = platform::kKeyDown, enter = platform::kKeyReturn;
    // A tap, a hold of 3 frames with an Enter pressed while Down is held, then a wait and a click.
    EXPECT_EQ(Play("key Down\nhold Down 3\n3 press Enter\nrelease Enter\nwait 2\nclick 320 256\n", 12, 1280, 1024),
              (std::vector<Seen>{
                  {0, Kind::KeyDown, down, 0, 0, false},
                  {1, Kind::KeyUp, down, 0, 0, false},
                  {2, Kind::KeyDown, down, 0, 0, false},
                  {3, Kind::KeyDown, down, 0, 0, true},
                  {3, Kind::KeyDown, enter, 0, 0, false},
                  {4, Kind::KeyDown, down, 0, 0, true},
                  {4, Kind::KeyUp, enter, 0, 0, false},
                  {5, Kind::KeyUp, down, 0, 0, false},
                  {7, Kind::MouseMove, 0, 640, 512, false},
                  {7, Kind::MouseDown, platform::kMouseLeft, 640, 512, false},
                  {8, Kind::MouseUp, platform::kMouseLeft, 640, 512, false},
              }));
    // A double click sends a full press and release in its first frame, then a double-click event
    // in place of the second press. It takes two frames, so the right click starts at 2.
    EXPECT_EQ(Play("dclick 10 20\nrclick 1 2\n", 5),
              (std::vector<Seen>{
                  {0, Kind::MouseMove, 0, 10, 20, false},
                  {0, Kind::MouseDown, platform::kMouseLeft, 10, 20, false},
                  {0, Kind::MouseUp, platform::kMouseLeft, 10, 20, false},
                  {1, Kind::MouseDoubleClick, platform::kMouseLeft, 10, 20, false},
                  {1, Kind::MouseUp, platform::kMouseLeft, 10, 20, false},
                  {2, Kind::MouseMove, 0, 1, 2, false},
                  {2, Kind::MouseDown, platform::kMouseRight, 1, 2, false},
                  {3, Kind::MouseUp, platform::kMouseRight, 1, 2, false},
              }));
    // A drag picks up with a small move while the button is held, then lets go at the second point.
    EXPECT_EQ(Play("drag 100 327 100 307\ndrag 5 511 6 500\n", 8, 1280, 1024),
              (std::vector<Seen>{
                  {0, Kind::MouseMove, 0, 200, 654, false},
                  {0, Kind::MouseDown, platform::kMouseLeft, 200, 654, false},
                  {1, Kind::MouseMove, 0, 200, 658, false},
                  {2, Kind::MouseMove, 0, 200, 614, false},
                  {3, Kind::MouseUp, platform::kMouseLeft, 200, 614, false},
                  {4, Kind::MouseMove, 0, 10, 1022, false},
                  {4, Kind::MouseDown, platform::kMouseLeft, 10, 1022, false},
                  {5, Kind::MouseMove, 0, 10, 1018, false},
                  {6, Kind::MouseMove, 0, 12, 1000, false},
                  {7, Kind::MouseUp, platform::kMouseLeft, 12, 1000, false},
              }));
}

TEST(InputScriptTest, ShotsAndPageChecksRunOnceTheirFrameIsShown)
{
    std::vector<std::string> after;
    Play("wait 3\nshot first\nexpect-page front\nexpect-page name\n", 8, 640, 512, &after);
    // The check that passes leaves no entry, and the one that fails ends the run with its line's
    // number.
    EXPECT_EQ(after, (std::vector<std::string>{"3 shot first", "line 4: expected page name, the page is front"}));
}

} // namespace

TEST(InputScriptTest, ElementClicksTextChecksAndTheIdleWaitParse)
{
    std::vector<input_script::sScriptLine> lines;
    std::string error;
    ASSERT_TRUE(input_script::ParseScript("click Start\nrclick PCSS_LINE-UP\nexpect-text Title \"Tolvane  2009\"\n"
                                          "wait-idle\nclick 10 20\nclick PCSB_Options 230 -4.5\n",
                                          lines, error))
        << error;
    EXPECT_EQ(lines[0].name, "Start");
    EXPECT_EQ(lines[1].name, "PCSS_LINE-UP");
    EXPECT_EQ(lines[2].name, "Title");
    EXPECT_EQ(lines[2].args[1], "Tolvane 2009"); // read word by word: one blank between words
    // An empty name marks a click on a point of the page; with a name, x and y are an offset from
    // that element.
    EXPECT_EQ(lines[4].name, "");
    EXPECT_FLOAT_EQ(lines[4].x, 10.0f);
    EXPECT_EQ(lines[5].name, "PCSB_Options"); // and an offset from its middle
    EXPECT_FLOAT_EQ(lines[5].x, 230.0f);
    // An offset may be negative, unlike a point on the page.
    EXPECT_FLOAT_EQ(lines[5].y, -4.5f);

    // Only the refusal is checked here, not its wording. A lone number is neither a point nor an
    // element, and a slash is not allowed in a name, though the hyphen and underscore above are.
    const char* bad[] = {"click", "click a b c", "click 12", "expect-text Title", "expect-text Title unquoted",
                         "expect-text \"x\"", "wait-idle 3", "click bad/name", "click Start 1 1e9"};
    for (const char* line : bad)
        EXPECT_FALSE(input_script::ParseScript(line, lines, error)) << line;
}
