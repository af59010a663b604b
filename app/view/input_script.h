// Scripted input: a text file of lines that press keys, click and move the pointer, wait, take shots of the
// window and check which page is up. The player turns each line into window events and injects them into the
// window system the way the system's own input arrives, so a headless run and a window run go through the
// same mapping and show the same frames.
//
// A line is `[FRAME] VERB ARGUMENTS`; '#' starts a comment. A line with a frame number does not run before
// that frame; a line without one runs once the line before it is done. Verbs (kScriptVerbs):
//   key NAME          taps a key: down now, up on the next frame
//   press NAME        the key down only (held until `release NAME`)
//   release NAME      the key up
//   hold NAME N       the key held N frames, the system repeating it every frame, then let go
//   click X Y         the left button pressed and released at (X, Y) in 640 x 512 page units
//   click NAME [DX DY]  the same on the middle of the current page's element of that name, or DX DY off it
//   dclick X Y        two clicks, the second a double click
//   rclick X Y        the right button pressed and released
//   mhold X Y N       the left button pressed at (X, Y) and held N frames (the view repeats the press)
//   move X Y          the pointer moves there
//   drag X Y X2 Y2    the left button pressed at (X, Y), the pointer moved a little (picking up what lies
//                     there), then to (X2, Y2) and the button let go there
//   wheel N           the wheel turns N notches (positive: up) at the pointer
//   wait N            N frames pass
//   shot NAME         the window's frame once this frame is shown, as NAME.png in the shots folder
//   expect-page NAME  the flow's top page is the page file NAME, else the run stops
//   expect-text NAME "TEXT"  the current page's element NAME shows TEXT, else the run stops
//   check-page        the page checker (page_check.h) on the shown page: each finding a line on the error output
//                     ("page-check: PAGE WxH LANGUAGE ELEMENT: WHAT"), then "page-checked: PAGE WxH LANGUAGE"
//   wait-idle         waits until the game core has no step, load, save or target time left
//   close             the window's close button
//   answers FILE      the rules that answer the inbox from now on (the headless runner's answer file; a relative
//                     name is found beside the script)
//   play-until DATE   from the hub, day after day (YYYY-MM-DD): the delivered messages answered by the rules, then
//                     the day button; ends on that date at the hub, or early when a match day's pre-match page
//                     comes up. A message of the important class with no rule stops the run.
//   expect-squad "NAME"  the user's club has a player of that short name in its squad, else the run stops
//   expect-on-loan "NAME"  the user's club's player of that short name is out on loan (gone from its squad
//                     to another club), else the run stops
//   expect-lineup N "NAME"  place N of the user's line-up (1-11 the starters, 12-16 the substitutes) holds the
//                     player of that short name, else the run stops
//   start-match       on the pre-match page, its Play; when the line-up cannot start and the tactics page
//                     comes up instead, each player of the line-up or the bench who cannot play is exchanged
//                     there for a fit one (his row marked with 9, Enter on the other's row), as the manager
//                     does, and the match day is entered again from the hub. Ends on the live match page, or
//                     at the hub once the match was played quick.
//   watch-match       the live match page's actions menu answered by its play button (kick-off, half time, full
//                     time) until the page is left; `watch-match half-time` ends on the half-time menu instead
//   flag NAME VALUE   the flow's program flag of that name set to the value, as the program sets it (the
//                     exception pages show while theirs is raised)
//   open-node N       the flow's menu node of fixed number N opened over the page shown, as the program opens
//                     its dialogs and notices by number
// An unknown verb or key, a point off the page, a bad count or a frame number that goes back stops the run
// with the line's number.
#pragma once

#include "platform/sdl/window_system.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace input_script
{

// One line of a script, its arguments read by its verb.
struct sScriptLine
{
    int32_t line = 0;   // in the file, from 1
    int32_t frame = -1; // the frame it waits for; -1: straight after the line before
    std::string verb;
    std::vector<std::string> args;
    // What the verb read from its arguments.
    int32_t key = 0;
    int32_t count = 0;
    float x = 0.0f;
    float y = 0.0f;
    float x2 = 0.0f; // the second point of a drag
    float y2 = 0.0f;
    std::string name;
};

class cScriptPlayer;

// What a verb's run answers: the frames until the next line may run, or again next frame (a wait on a
// condition), or the run's failure (the error names the line).
struct sStepResult
{
    int32_t frames = 0;
    bool again = false;
    bool failed = false;
};

struct sScriptVerb
{
    const char* name;
    // Reads the line's arguments into it; false with the reason (the line number is added by the caller).
    bool (*parse)(sScriptLine& line, std::string& error);
    sStepResult (*run)(cScriptPlayer& player, const sScriptLine& line, std::string& error);
};

// The verbs a script may use; new verbs are rows of this table.
const std::vector<sScriptVerb>& ScriptVerbs();
const sScriptVerb* FindScriptVerb(const std::string& name);

// A key's code from its script name ("Down", "Enter", "0", "a"), 0 for a name the script does not know.
int32_t ScriptKeyCode(const std::string& name);

// The game core has nothing left to do: no step, load or save running or asked for, no time to run to.
bool GameIdle();

// Reads a script; false with "line N: reason" at the first bad line.
bool ParseScript(const std::string& text, std::vector<sScriptLine>& out, std::string& error);
bool LoadScript(const std::string& path, std::vector<sScriptLine>& out, std::string& error);

// Where the player's events go and what it asks of the program.
struct sScriptHost
{
    platform::WindowSystem* windows = nullptr;
    platform::Window* window = nullptr;
    int32_t width = 640; // the window's client size
    int32_t height = 512;
    // Saves the frame just shown under the name; false with the reason.
    std::function<bool(const std::string& name, std::string& error)> shot;
    // The page file of the flow's top page ("" with none).
    std::function<std::string()> currentPage;
};

class cScriptPlayer
{
public:
    cScriptPlayer(std::vector<sScriptLine> lines, sScriptHost host);

    // Before the frame's events are read: injects what the script does at this frame. False once the run has
    // failed (Error() says why).
    bool BeginFrame(int32_t frame);
    // After the frame is shown: the shots and checks of this frame.
    bool EndFrame(int32_t frame);
    // Every line has run and nothing is left to inject.
    bool Finished() const;
    const std::string& Error() const { return m_error; }

    // For the verbs.
    const sScriptHost& Host() const { return m_host; }
    int32_t Frame() const { return m_frame; }
    // Queues an event for the frame `delay` frames from now (pointer events in page units).
    void Inject(platform::WindowEvent event, int32_t delay);
    void InjectPointer(platform::WindowEvent::Kind kind, int32_t button, float x, float y, int32_t delay);
    // The frame being made is looked at: a shot is taken of it or comes after waits and checks alone, or the
    // script has run its last line (the run's last frame is kept as well). A headless run paints only these.
    // Pages draw translucent parts over the frame before, so the frames leading to a shot are painted too.
    bool PixelsWanted() const;
    // The shot's line asks for this frame's pixels.
    void WantPixels() { m_pixelsFrame = m_frame; }
    // With the trace on, the note with the frame and the seconds since the start.
    void Trace(const std::string& note) const;
    // Runs after the current frame is shown; false stops the run with the error.
    void AfterFrame(std::function<bool(std::string& error)> action, int32_t line);

private:
    struct sPending
    {
        int32_t frame;
        platform::WindowEvent event;
    };
    struct sAfter
    {
        int32_t frame;
        int32_t line;
        std::function<bool(std::string& error)> action;
    };
    bool Fail(int32_t line, const std::string& reason);

    std::vector<sScriptLine> m_lines;
    sScriptHost m_host;
    size_t m_next = 0;
    int32_t m_readyFrame = 0; // the next line may not run before this frame
    int32_t m_frame = 0;
    int32_t m_pixelsFrame = -1;
    std::vector<sPending> m_pending;
    std::vector<sAfter> m_after;
    std::string m_error;
    // TOLVANE_SCRIPT_TRACE=1: each line's end, its frame and the seconds since the start, on the error output.
    bool m_trace = false;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace input_script
