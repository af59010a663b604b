/*
 * Turns a text script into timed keyboard, pointer and wheel input for the game, plus checks on
 * what the page shows. ParseScript splits the text into lines and lets the parse function of the
 * line's verb fill in keys, points and counts; a cScriptPlayer later calls the same verb's run
 * function when the line's frame comes. A run function queues window events with a delay in
 * frames, or leaves an action for the end of the frame, and answers how many frames the next line
 * has to wait. BeginFrame must come before the game handles a frame's input and EndFrame after
 * that frame, with the same frame number, because both queues are stamped with it. The first
 * failure is kept as the player's error and stops both calls from then on.
 */
#include "app/view/input_script.h"

#include "app/view/page_check.h"
#include "app/view/script_game_verbs.h"

#include "app/view/view_3d.h"
#include "engine/core/locale.h"
#include "engine/core/system.h"
#include "game/world/game_core.h"
#include "platform/posix_file.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace input_script
{
namespace
{

using Kind = platform::WindowEvent::Kind;

// One row of the table that ScriptKeyCode searches before it tries single letters and digits.
struct sKeyName
{
    // Compared without regard to case, so "pageup" in a script finds "PageUp".
    const char* name;
    // Must not be 0, since the parsers read a code of 0 as an unknown key.
    int32_t key;
};

// The keys a script names; letters and digits are themselves.
constexpr sKeyName kKeyNames[] = {
    {"Left", platform::kKeyLeft},         {"Right", platform::kKeyRight},
    {"Up", platform::kKeyUp},             {"Down", platform::kKeyDown},
    {"Home", platform::kKeyHome},         {"End", platform::kKeyEnd},
    {"PageUp", platform::kKeyPageUp},     {"PageDown", platform::kKeyPageDown},
    {"Enter", platform::kKeyReturn},      {"Backspace", platform::kKeyBackspace},
    {"Delete", platform::kKeyDelete},     {"Space", platform::kKeySpace},
    {"Escape", platform::kKeyEscape},     {"Tab", platform::kKeyTab},
    {"Minus", '-'},                       {"Plus", '='},
    {"PadMinus", platform::kKeyPadMinus}, {"PadPlus", platform::kKeyPadPlus},
    {"PadZero", platform::kKeyPadZero},   {"F2", platform::kKeyF2},
    {"Ctrl", platform::kKeyLeftCtrl},
};

// Reads a whole word of digits as a number of at least `least`. A sign, a blank or a decimal point
// makes it fail, so ParseWheel takes the minus off first. When the number is merely too small,
// `out` has already been written, so callers must go by the answer and not by the value.
bool ReadCount(const std::string& text, int32_t least, int32_t& out)
{
    // Nine digits at most keep std::stoi in range: 999999999 fits an int32_t, while ten digits
    // might not and would throw. The cast to unsigned char is needed because isdigit is undefined
    // for negative char values.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    out = std::stoi(text);
    return out >= least;
}

// Leaves `error` alone when the count fits; otherwise the message names the verb as written, which
// lets verbs share one parser and still report themselves.
bool ArgCount(const sScriptLine& line, size_t count, std::string& error)
{
    if (line.args.size() == count) return true;
    error = line.verb + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments");
    return false;
}

bool ParseKey(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 1, error)) return false;
    line.key = ScriptKeyCode(line.args[0]);
    if (line.key == 0) error = "unknown key \"" + line.args[0] + "\"";
    return line.key != 0;
}

// Checks the key before the count, so a line with both wrong reports the key. The count is at
// least 1 because RunHold needs one frame with the key down before its release.
bool ParseHold(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 2, error)) return false;
    line.key = ScriptKeyCode(line.args[0]);
    if (line.key == 0)
    {
        error = "unknown key \"" + line.args[0] + "\"";
        return false;
    }
    if (!ReadCount(line.args[1], 1, line.count))
    {
        error = "hold takes a count of frames of 1 or more";
        return false;
    }
    return true;
}

// A point in page units, on the page (0 <= x < 640, 0 <= y < 512).
bool ParsePoint(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 2, error)) return false;
    char* end = nullptr;
    const float x = std::strtof(line.args[0].c_str(), &end);
    // The number has to use up the whole word: "12px" stops strtof at 'p' and is refused, and a
    // word with no number leaves `end` at its start.
    const bool xRead = end != line.args[0].c_str() && *end == 0;
    const float y = std::strtof(line.args[1].c_str(), &end);
    const bool yRead = end != line.args[1].c_str() && *end == 0;
    // strtof also accepts "nan" and "inf". A NaN would pass the range test below, as each
    // comparison with it is false, so it has to be caught here.
    if (!xRead || !yRead || !std::isfinite(x) || !std::isfinite(y))
    {
        error = "a point is two numbers";
        return false;
    }
    if (x < 0.0f || x >= 640.0f || y < 0.0f || y >= 512.0f)
    {
        error = "the point (" + line.args[0] + ", " + line.args[1] + ") is off the 640 x 512 page";
        return false;
    }
    // The point is stored only after all checks, so a refused line keeps the coordinates it had.
    line.x = x;
    line.y = y;
    return true;
}

// A point and a count of frames: the left button held there that long.
bool ParsePointHold(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 3, error)) return false;
    const std::string frames = line.args[2];
    // ParsePoint insists on exactly two arguments, so the frame count is taken off for the call
    // and put back afterwards, whether or not the point was good.
    line.args.pop_back();
    const bool point = ParsePoint(line, error);
    line.args.push_back(frames);
    if (!point) return false;
    if (ReadCount(frames, 1, line.count)) return true;
    error = "mhold takes a count of frames of 1 or more";
    return false;
}

bool ParseFrames(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 1, error)) return false;
    if (ReadCount(line.args[0], 0, line.count)) return true;
    error = line.verb + " takes a count of frames";
    return false;
}

// A positive or negative count of notches. "-3" is read as 3 and then negated; "0" fails the
// minimum of 1, and a lone "-" leaves an empty word, which ReadCount refuses.
bool ParseWheel(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 1, error)) return false;
    const std::string& a = line.args[0];
    const bool negative = !a.empty() && a[0] == '-';
    if (ReadCount(negative ? a.substr(1) : a, 1, line.count))
    {
        if (negative) line.count = -line.count;
        return true;
    }
    error = "wheel takes a non-zero count of notches";
    return false;
}

// A page or shot name: letters, digits, '_' and '-' (it becomes a file name).
bool ParseName(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 1, error)) return false;
    const std::string& n = line.args[0];
    // Without dots or slashes the name cannot point into another folder when it is used as a file
    // name, and the length stays bounded at 64.
    const bool plain = !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain)
    {
        error = "\"" + n + "\" is not a plain name (letters, digits, _ and -)";
        return false;
    }
    line.name = n;
    return true;
}

// An element's name as pages give it: letters, digits and the marks names use.
bool IsElementName(const std::string& n)
{
    return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// `click X Y` at a point, or `click NAME [DX DY]` on the middle of an element of the page shown then (or that far
// off it: a selection box's arrow).
bool ParseClick(sScriptLine& line, std::string& error)
{
    // The first character decides: a digit or '-' means a coordinate, anything else may be an
    // element. A name that starts with a digit is therefore taken for a point. Tokens come from a
    // word split and are never empty, so reading the first character is fine.
    const bool named = !line.args.empty() && !std::isdigit(static_cast<unsigned char>(line.args[0][0])) &&
                       line.args[0][0] != '-';
    // Only one or three arguments make the named form; with two, the line falls through to
    // ParsePoint, so "click .5 20" is still read as a point.
    if (named && (line.args.size() == 1 || line.args.size() == 3))
    {
        if (!IsElementName(line.args[0]))
        {
            error = "\"" + line.args[0] + "\" is not an element name";
            return false;
        }
        line.name = line.args[0];
        if (line.args.size() == 1) return true;
        char* end = nullptr;
        line.x = std::strtof(line.args[1].c_str(), &end);
        const bool xRead = end != line.args[1].c_str() && *end == 0;
        line.y = std::strtof(line.args[2].c_str(), &end);
        const bool yRead = end != line.args[2].c_str() && *end == 0;
        // Offsets may be negative, unlike points, so only their size is limited. A NaN or an
        // infinity fails the comparison and needs no test of its own.
        if (xRead && yRead && std::fabs(line.x) < 640.0f && std::fabs(line.y) < 512.0f) return true;
        error = "an element's offset is two numbers within the page";
        return false;
    }
    return ParsePoint(line, error);
}

// `expect-text NAME "TEXT"`: the text is everything after the name, in double quotes (blanks between its
// words are single, as the line is read word by word).
bool ParseExpectText(sScriptLine& line, std::string& error)
{
    // Joins the words again with one blank each: the words `"Hello` and `world"` become `"Hello
    // world"`. A '#' cannot be part of the text, because ParseScript cuts the line there before
    // splitting it.
    std::string text;
    for (size_t i = 1; i < line.args.size(); ++i)
        text += (i > 1 ? " " : "") + line.args[i];
    // The size test keeps a single quote mark from counting as both the opening and the closing
    // one; `""` passes and stands for an empty text.
    if (line.args.size() < 2 || !IsElementName(line.args[0]) || text.size() < 2 || text.front() != '"' ||
        text.back() != '"')
    {
        error = "expect-text takes an element's name and a text in double quotes";
        return false;
    }
    line.name = line.args[0];
    // The arguments are rewritten as the name and the text without its quotes, which is the form
    // RunExpectText reads from args[1].
    line.args = {line.name, text.substr(1, text.size() - 2)};
    return true;
}

bool ParseNothing(sScriptLine& line, std::string& error)
{
    return ArgCount(line, 0, error);
}

platform::WindowEvent KeyEvent(Kind kind, int32_t key, bool repeat)
{
    platform::WindowEvent e;
    e.kind = kind;
    e.key = key;
    e.repeat = repeat;
    return e;
}

// Key down now and up in the next frame, so the game sees the key held for one frame. The answer
// of 2 frames starts a following unnumbered line after the release has gone out.
sStepResult RunKey(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.Inject(KeyEvent(Kind::KeyDown, l.key, false), 0);
    p.Inject(KeyEvent(Kind::KeyUp, l.key, false), 1);
    return {2, false, false};
}

// Leaves the key down; a later "release" line has to let it go.
sStepResult RunPress(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.Inject(KeyEvent(Kind::KeyDown, l.key, false), 0);
    return {1, false, false};
}

sStepResult RunRelease(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.Inject(KeyEvent(Kind::KeyUp, l.key, false), 0);
    return {1, false, false};
}

// Sends a key down in each held frame, marked as a repeat from the second on. With a count of 3
// the downs go out at delays 0, 1 and 2 and the release at 3, and the next unnumbered line waits 4
// frames.
sStepResult RunHold(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    for (int32_t i = 0; i < l.count; ++i)
        p.Inject(KeyEvent(Kind::KeyDown, l.key, i > 0), i);
    p.Inject(KeyEvent(Kind::KeyUp, l.key, false), l.count);
    return {l.count + 1, false, false};
}

sStepResult RunClick(cScriptPlayer& p, const sScriptLine& l, std::string& error)
{
    // "click" and "rclick" share this function, so the verb's own spelling picks the button.
    const int32_t button = l.verb == "rclick" ? platform::kMouseRight : platform::kMouseLeft;
    float x = l.x, y = l.y;
    if (!l.name.empty())
    {
        // The element is looked up when the line runs, not when the script is read, so it has to
        // be on the page shown at that moment; if it is not, the script fails here.
        if (!FindElementPoint(l.name.c_str(), x, y))
        {
            error = "the page has no element " + l.name;
            return {0, false, true};
        }
        // For a named element, l.x and l.y are the offset from the point found, not a position on
        // the page.
        x += l.x;
        y += l.y;
    }
    // The move goes first so that the pointer is already at the spot when the button goes down.
    p.InjectPointer(Kind::MouseMove, 0, x, y, 0);
    p.InjectPointer(Kind::MouseDown, button, x, y, 0);
    p.InjectPointer(Kind::MouseUp, button, x, y, 1);
    return {2, false, false};
}

// Only queues the check; the text is compared in EndFrame, after the frame has run. The name and
// the wanted text are copied into the action because it runs after this function has returned.
sStepResult RunExpectText(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    const std::string name = l.name;
    const std::string want = l.args[1];
    p.AfterFrame(
        [name, want](std::string& error) {
            const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
            const cUI_Base* element = page != nullptr ? page->FindObjectByName(name.c_str()) : nullptr;
            const char* text = element != nullptr ? element->GetText() : nullptr;
            // The match is exact, including case. An element without text fails even when the
            // wanted text is empty, and the message then shows it as "".
            if (text != nullptr && want == text) return true;
            error = element == nullptr ? "the page has no element " + name
                                       : name + " shows \"" + (text != nullptr ? text : "") + "\", not \"" + want + "\"";
            return false;
        },
        l.line);
    return {1, false, false};
}

} // namespace

// True when the core is in its idle state, has no request waiting and its clock has no time to run
// until. Without a game core there is nothing to wait for, so that counts as idle too.
bool GameIdle()
{
    const cGameCore* core = g_GameCore;
    return core == nullptr || (core->GetState() == cGameCore::kStateIdle &&
                               core->GetRequest() == cGameCore::kRequestNone && core->clock.GetRunUntil() == 0);
}

namespace
{

sStepResult RunClose(cScriptPlayer& p, const sScriptLine&, std::string&)
{
    platform::WindowEvent e;
    e.kind = Kind::Close;
    p.Inject(e, 0);
    return {1, false, false};
}

// While the game is busy it asks to be run again, which keeps the player on this line frame after
// frame. No limit on the wait is set here.
sStepResult RunWaitIdle(cScriptPlayer&, const sScriptLine&, std::string&)
{
    return {GameIdle() ? 1 : 0, !GameIdle(), false};
}

// The first click is complete within the current frame. In the next one a MouseDoubleClick event
// stands in place of the second button down, followed by its own release.
sStepResult RunDoubleClick(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.InjectPointer(Kind::MouseMove, 0, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseDown, platform::kMouseLeft, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseUp, platform::kMouseLeft, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseDoubleClick, platform::kMouseLeft, l.x, l.y, 1);
    p.InjectPointer(Kind::MouseUp, platform::kMouseLeft, l.x, l.y, 1);
    return {2, false, false};
}

// The button goes down now and up after `count` frames: "mhold 100 50 3" releases at delay 3 and
// holds back the next unnumbered line for 4 frames.
sStepResult RunMouseHold(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.InjectPointer(Kind::MouseMove, 0, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseDown, platform::kMouseLeft, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseUp, platform::kMouseLeft, l.x, l.y, l.count);
    return {l.count + 1, false, false};
}

sStepResult RunMove(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.InjectPointer(Kind::MouseMove, 0, l.x, l.y, 0);
    return {1, false, false};
}

sStepResult RunWheel(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    platform::WindowEvent e;
    e.kind = Kind::MouseWheel;
    e.wheel = l.count;
    p.Inject(e, 0);
    return {1, false, false};
}

// Does nothing itself; the frames it answers push back the next unnumbered line. "wait 0" lets
// that line start in the same frame.
sStepResult RunWait(cScriptPlayer&, const sScriptLine& l, std::string&)
{
    return {l.count, false, false};
}

// The picture is taken in EndFrame through the host's shot function, whose failure fails the
// script. The action may hold the player by reference because the player's own queue stores it.
sStepResult RunShot(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    const std::string name = l.name;
    p.WantPixels();
    p.AfterFrame(
        [&p, name](std::string& error) {
            if (!p.Host().shot) return true; // a run without a shots folder takes none
            return p.Host().shot(name, error);
        },
        l.line);
    return {1, false, false};
}

// `check-page`: the page checker's findings on the shown page, one line each on the error output, and a line
// that the page was checked; a finding does not stop the run, so that one walk reports every page.
sStepResult RunCheckPage(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    p.WantPixels();
    p.AfterFrame(
        [&p](std::string&) {
            // Starts from the UI root's current scene, which the loop below replaces with a raised
            // exception page; if several are raised, the last in the list wins.
            const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
            // An exception page drawn over the flow's pages while its flag is raised is what the player sees.
            if (g_FlowSystem != nullptr)
                for (const auto& r : g_FlowSystem->runner.exceptions)
                    if (r->flag != nullptr && r->page && r->enabled != 0 && *r->flag == r->trigger &&
                        r->page->GetPage() != nullptr)
                        page = r->page->GetPage();
            // The prefix shared by the output lines: page name or "none", window size and
            // language, so that findings from runs at different sizes and in different languages
            // can be told apart.
            const std::string name = p.Host().currentPage ? p.Host().currentPage() : std::string();
            const std::string where = (name.empty() ? std::string("none") : name) + " " +
                                      std::to_string(p.Host().width) + "x" + std::to_string(p.Host().height) + " " +
                                      GetSystem().locale.GetLanguageName(cLocale::kCurrent);
            // Declared outside the test because frame.pixels points at it until CheckPage is done.
            // If no frame can be read, the pointer is not set and the page is checked without that
            // picture.
            std::vector<uint32_t> pixels;
            page_check::sFrame frame;
            if (p.Host().windows != nullptr &&
                p.Host().windows->ReadPresentedFrame(p.Host().window, pixels, frame.width, frame.height))
                frame.pixels = &pixels;
            if (page != nullptr)
                for (const page_check::sFinding& f : page_check::CheckPage(*page, name, frame))
                    std::fprintf(stderr, "page-check: %s %s: %s\n", where.c_str(), f.element.c_str(), f.what.c_str());
            std::fprintf(stderr, "page-checked: %s\n", where.c_str());
            return true;
        },
        l.line);
    return {1, false, false};
}

// Compares names without regard to case once the frame is over. ParseName refuses an empty name,
// so having no page at all can never match.
sStepResult RunExpectPage(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    const std::string name = l.name;
    p.AfterFrame(
        [&p, name](std::string& error) {
            const std::string shown = p.Host().currentPage ? p.Host().currentPage() : std::string();
            if (strcasecmp(shown.c_str(), name.c_str()) == 0) return true;
            error = "expected page " + name + ", the page is " + (shown.empty() ? "none" : shown);
            return false;
        },
        l.line);
    return {1, false, false};
}

// `flag NAME VALUE`: the program's word bound to the flow's flag of that name set, as the program sets it (an
// exception page shows while its word holds the flag's trigger).
bool ParseFlag(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 2, error)) return false;
    if (IsElementName(line.args[0]) && ReadCount(line.args[1], 0, line.count))
    {
        line.name = line.args[0];
        return true;
    }
    error = "flag takes a flag's name and a value of 0 or more";
    return false;
}

// Writes through the record's pointer straight into the program's own variable, so the value stays
// until something else changes it. A flag that exists in the flow but has no variable bound to it
// fails like an unknown one.
sStepResult RunFlag(cScriptPlayer&, const sScriptLine& l, std::string& error)
{
    cFR_ExceptionFlag* record = g_FlowSystem != nullptr ? g_FlowSystem->runner.FindException(l.name.c_str()) : nullptr;
    if (record == nullptr || record->flag == nullptr)
    {
        error = "the flow has no bound flag " + l.name;
        return {0, false, true};
    }
    *record->flag = l.count;
    return {1, false, false};
}

// `open-node N`: the flow's menu node of that fixed number opened over the page shown, as the program opens its
// dialogs and notices by number.
bool ParseOpenNode(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 1, error)) return false;
    if (ReadCount(line.args[0], 1, line.count)) return true;
    error = "open-node takes a node's number";
    return false;
}

sStepResult RunOpenNode(cScriptPlayer&, const sScriptLine& l, std::string& error)
{
    // The line's number is only the second part of the node's id; the first is fixed at 1. Without
    // a flow system the node stays null, which also keeps the next line from using the null
    // system.
    const cFR_Node* node =
        g_FlowSystem != nullptr ? g_FlowSystem->FindNode(MakeFlowNodeId(1, static_cast<uint32_t>(l.count))) : nullptr;
    cFR_Node* shown = node != nullptr ? ActivateFlowNode(g_FlowSystem->runner, *node, nullptr) : nullptr;
    if (shown == nullptr)
    {
        error = "the flow has no menu node " + std::to_string(l.count) + " to open";
        return {0, false, true};
    }
    // Run is called on the node that ActivateFlowNode returned, which need not be the one looked
    // up.
    shown->Run();
    return {1, false, false};
}

// --- drag: the left button pressed at one point, moved a little (what lies there is picked up), then moved
// to the other point and let go there.
bool ParseDrag(sScriptLine& line, std::string& error)
{
    if (!ArgCount(line, 4, error)) return false;
    // A copy of the line carries the last two arguments, so ParsePoint can check each end as an
    // ordinary point. For "drag 10 20 300 400" the line gives (10, 20) and the copy (300, 400).
    sScriptLine to = line;
    to.args = {line.args[2], line.args[3]};
    line.args.resize(2);
    const bool read = ParsePoint(line, error) && ParsePoint(to, error);
    // Puts the four arguments back together, also after a failure.
    line.args.insert(line.args.end(), to.args.begin(), to.args.end());
    if (!read) return false;
    line.x2 = to.x;
    line.y2 = to.y;
    return true;
}

sStepResult RunDrag(cScriptPlayer& p, const sScriptLine& l, std::string&)
{
    // The small pick-up move goes 2 units down, or up near the bottom edge so that it stays on the
    // page: from y 100 it goes to 102, from y 511 to 509.
    const float pickUpY = l.y < 500.0f ? l.y + 2.0f : l.y - 2.0f;
    // Each stage has a frame of its own, so the game can react to the press, the pick-up and the
    // arrival separately before the button is let go in the fourth frame.
    p.InjectPointer(Kind::MouseMove, 0, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseDown, platform::kMouseLeft, l.x, l.y, 0);
    p.InjectPointer(Kind::MouseMove, 0, l.x, pickUpY, 1);
    p.InjectPointer(Kind::MouseMove, 0, l.x2, l.y2, 2);
    p.InjectPointer(Kind::MouseUp, platform::kMouseLeft, l.x2, l.y2, 3);
    return {4, false, false};
}

} // namespace

// The one table that ties a verb's name to its parse and run functions; a new verb needs a row
// here. It is built on the first call and lives until the program ends, so the pointers
// FindScriptVerb gives out stay valid.
const std::vector<sScriptVerb>& ScriptVerbs()
{
    static const std::vector<sScriptVerb> verbs = {
        {"key", ParseKey, RunKey},
        {"press", ParseKey, RunPress},
        {"release", ParseKey, RunRelease},
        {"hold", ParseHold, RunHold},
        {"click", ParseClick, RunClick},
        {"dclick", ParsePoint, RunDoubleClick},
        {"rclick", ParseClick, RunClick},
        {"mhold", ParsePointHold, RunMouseHold},
        {"move", ParsePoint, RunMove},
        {"wheel", ParseWheel, RunWheel},
        {"wait", ParseFrames, RunWait},
        {"shot", ParseName, RunShot},
        {"expect-page", ParseName, RunExpectPage},
        {"expect-text", ParseExpectText, RunExpectText},
        {"check-page", ParseNothing, RunCheckPage},
        {"wait-idle", ParseNothing, RunWaitIdle},
        {"close", ParseNothing, RunClose},
        // The game played from its hub (script_game_verbs.h).
        {"answers", ParseAnswerRules, RunAnswerRules},
        {"play-until", ParsePlayUntil, RunPlayUntil},
        {"start-match", ParseStartMatch, RunStartMatch},
        {"watch-match", ParseWatchMatch, RunWatchMatch},
        {"expect-squad", ParseExpectSquad, RunExpectSquad},
        {"expect-on-loan", ParseExpectOnLoan, RunExpectOnLoan},
        {"expect-lineup", ParseExpectLineup, RunExpectLineup},
        // Pointer drags.
        {"drag", ParseDrag, RunDrag},
        // The flow's flags and numbered nodes, as the program raises and opens them.
        {"flag", ParseFlag, RunFlag},
        {"open-node", ParseOpenNode, RunOpenNode},
    };
    return verbs;
}

// Verbs are matched with exact case, unlike key names. Null means unknown.
const sScriptVerb* FindScriptVerb(const std::string& name)
{
    for (const sScriptVerb& v : ScriptVerbs())
        if (name == v.name) return &v;
    return nullptr;
}

// Table names win over single characters. Letters come out in lower case, so "A" and "a" give the
// same key. Marks such as '-' are not accepted as themselves and need their name, here "Minus". 0
// means unknown.
int32_t ScriptKeyCode(const std::string& name)
{
    for (const sKeyName& k : kKeyNames)
        if (strcasecmp(name.c_str(), k.name) == 0) return k.key;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    return 0;
}

// Reads lines of the form `[FRAME] VERB ARGS`: "30 click 100 200" gives frame 30, verb "click" and
// two arguments. It stops at the first bad line, and `out` then still holds the good lines before
// it, so use it only after true.
bool ParseScript(const std::string& text, std::vector<sScriptLine>& out, std::string& error)
{
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int32_t number = 0;
    int32_t lastFrame = 0;
    while (std::getline(in, raw))
    {
        // Blank and comment lines count too, so the numbers in messages match the script as an
        // editor shows it.
        ++number;
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.empty()) continue;
        sScriptLine line;
        line.line = number;
        size_t first = 0;
        // A first word starting with a digit is always taken for a frame number, so no verb may
        // begin with one.
        if (std::isdigit(static_cast<unsigned char>(tokens[0][0])))
        {
            if (!ReadCount(tokens[0], 0, line.frame))
            {
                error = "line " + std::to_string(number) + ": \"" + tokens[0] + "\" is not a frame number";
                return false;
            }
            // Only numbered lines are compared with each other, and equal numbers are allowed, so
            // several lines can be set for one frame.
            if (line.frame < lastFrame)
            {
                error = "line " + std::to_string(number) + ": frame " + tokens[0] + " comes before frame " +
                        std::to_string(lastFrame) + " of an earlier line";
                return false;
            }
            lastFrame = line.frame;
            first = 1;
        }
        if (first >= tokens.size())
        {
            error = "line " + std::to_string(number) + ": a frame number without a verb";
            return false;
        }
        line.verb = tokens[first];
        line.args.assign(tokens.begin() + static_cast<ptrdiff_t>(first) + 1, tokens.end());
        const sScriptVerb* verb = FindScriptVerb(line.verb);
        // Set beforehand for the case where the verb is not found; a verb's parser overwrites it
        // with its own reason.
        std::string reason = "unknown verb \"" + line.verb + "\"";
        if (verb == nullptr || !verb->parse(line, reason))
        {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

bool LoadScript(const std::string& path, std::vector<sScriptLine>& out, std::string& error)
{
    std::string text;
    if (!platform::ReadWholeFile(path, text, error)) return false;
    if (!ParseScript(text, out, error))
    {
        error = path + ": " + error;
        return false;
    }
    // Set only after the whole script has parsed, so a failed load leaves the earlier folder in
    // place.
    SetScriptFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

// Takes over the lines and the host, and starts the clock that the trace times are measured from.
cScriptPlayer::cScriptPlayer(std::vector<sScriptLine> lines, sScriptHost host)
    : m_lines(std::move(lines)), m_host(std::move(host)), m_started(std::chrono::steady_clock::now())
{
    const char* trace = std::getenv("TOLVANE_SCRIPT_TRACE");
    m_trace = trace != nullptr && trace[0] == '1';
}

// Keeps the first reason only, as later ones may just follow from it. It always answers false, so
// callers can return its result directly.
bool cScriptPlayer::Fail(int32_t line, const std::string& reason)
{
    if (m_error.empty()) m_error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

// Queues the event instead of sending it: BeginFrame passes it to the window once frame m_frame +
// delay is reached. The host's window is stamped here, so callers need not fill it in.
void cScriptPlayer::Inject(platform::WindowEvent event, int32_t delay)
{
    event.window = m_host.window;
    m_pending.push_back({m_frame + delay, event});
}

void cScriptPlayer::InjectPointer(platform::WindowEvent::Kind kind, int32_t button, float x, float y, int32_t delay)
{
    platform::WindowEvent e;
    e.kind = kind;
    e.button = button;
    // Scales from the 640 x 512 page to the window's pixels, each axis on its own. In a 1280 x 720
    // window the page's middle (320, 256) becomes (640, 360).
    e.x = static_cast<int32_t>(std::lround(x * static_cast<float>(m_host.width) / 640.0f));
    e.y = static_cast<int32_t>(std::lround(y * static_cast<float>(m_host.height) / 512.0f));
    Inject(e, delay);
}

// Tells whether this frame's picture may be needed: one was asked for in this frame, or a "shot"
// comes up with only waits and expectations before it. With "wait 5", "click", "shot" ahead the
// answer is false until the click has run. It is true as well when no other kind of line is left.
bool cScriptPlayer::PixelsWanted() const
{
    if (m_pixelsFrame == m_frame) return true;
    for (size_t i = m_next; i < m_lines.size(); ++i)
    {
        const std::string& verb = m_lines[i].verb;
        if (verb == "shot") return true;
        if (verb != "wait" && verb != "expect-page" && verb != "expect-text") return false;
    }
    return true;
}

void cScriptPlayer::Trace(const std::string& note) const
{
    if (!m_trace) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    std::fprintf(stderr, "script: %s at frame %d, %.1f s\n", note.c_str(), m_frame, seconds);
}

// Stamped with the current frame, so EndFrame runs the action at the end of the frame whose line
// queued it. The line number is kept for the message if the action fails.
void cScriptPlayer::AfterFrame(std::function<bool(std::string& error)> action, int32_t line)
{
    m_after.push_back({m_frame, line, std::move(action)});
}

bool cScriptPlayer::BeginFrame(int32_t frame)
{
    if (!m_error.empty()) return false;
    m_frame = frame;
    // Lines first, so that what an earlier line left for this frame (a key's release) keeps its place before
    // what this frame's lines add after it.
    std::vector<sPending> due;
    // Due events are moved out of the queue in the order they were added, and are sent only once
    // the queue has been sorted through.
    for (auto it = m_pending.begin(); it != m_pending.end();)
        if (it->frame <= frame)
        {
            due.push_back(*it);
            it = m_pending.erase(it);
        }
        else
            ++it;
    for (const sPending& p : due)
        if (m_host.windows != nullptr) m_host.windows->InjectInput(p.event);
    while (m_next < m_lines.size())
    {
        const sScriptLine& line = m_lines[m_next];
        // A numbered line starts at its own frame even if the line before it asked for more time;
        // an unnumbered one waits for m_readyFrame. After "key Left" at frame 10 the next
        // unnumbered line starts at 12. A number already passed means at once.
        const int32_t start = line.frame >= 0 ? line.frame : m_readyFrame;
        if (start > frame) break;
        const sScriptVerb* verb = FindScriptVerb(line.verb);
        std::string reason;
        // Everything from this index on was queued by the line about to run; what lies before it
        // belongs to later frames and must stay.
        const size_t before = m_pending.size();
        // The verb is not tested for null here, so the lines must have come through ParseScript,
        // which refuses unknown verbs.
        const sStepResult result = verb->run(*this, line, reason);
        if (result.failed) return Fail(line.line, reason);
        // Leaves m_next where it is, so the same line is run again in the next frame and the lines
        // after it wait.
        if (result.again) break;
        Trace("line " + std::to_string(line.line) + " " + line.verb + " done");
        ++m_next;
        // Counted from the frame in which the line finished, so time spent in a repeated wait is
        // not taken off.
        m_readyFrame = frame + result.frames;
        // What the line does at once reaches the window this frame.
        for (auto it = m_pending.begin() + static_cast<ptrdiff_t>(before); it != m_pending.end();)
            if (it->frame <= frame)
            {
                if (m_host.windows != nullptr) m_host.windows->InjectInput(it->event);
                it = m_pending.erase(it);
            }
            else
                ++it;
    }
    return true;
}

// Runs the actions left by this frame's lines, in the order they were queued. The first that fails
// ends the script, and the ones after it are not run.
bool cScriptPlayer::EndFrame(int32_t frame)
{
    if (!m_error.empty()) return false;
    for (auto it = m_after.begin(); it != m_after.end();)
    {
        if (it->frame > frame)
        {
            ++it;
            continue;
        }
        std::string reason;
        if (!it->action(reason)) return Fail(it->line, reason);
        // Removed only after it succeeded; erase gives the next action, so the loop must not step
        // forward itself.
        it = m_after.erase(it);
    }
    return true;
}

// Done means that no line, queued event or end-of-frame action is left, so a last key's release
// still goes out. The frames asked for by a final "wait" are not counted.
bool cScriptPlayer::Finished() const
{
    return m_next >= m_lines.size() && m_pending.empty() && m_after.empty();
}

} // namespace input_script
