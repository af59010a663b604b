#pragma once
// The game program's command line: its own options (the window's size, headless runs, scripts, screenshots,
// the asset root, the developer menu) and the language words of every other argument.

#include <cstdint>
#include <string>
#include <vector>

// Picks the game language from arguments that contain a language word, whatever else they hold; nothing on the
// command line is ever taken as a file to open.
class CLanguageCommandLineInfo
{
public:
    // One argument, its leading '-' or '/' already taken off (isFlag then true). The last argument that names a
    // language wins; the language is also made the current one.
    void ParseParam(const char* text, bool isFlag, bool isLast);

    int32_t m_language = 1;
};

struct ShellOptions
{
    bool help = false;      // --help: the options are listed and nothing runs
    bool verbose = false;   // the log window's lines go to the terminal as well
    bool headless = false;
    bool developer = false; // the developer menu bar from the start
    int32_t width = 1280;   // client size
    int32_t height = 1024;
    bool sizeGiven = false;
    int32_t language = 1;
    bool languageGiven = false; // an argument named the language (else the settings file may)
    std::string script;      // an input script to play
    int32_t fixedStepMs = 0; // 0: the clock's own time; else every frame is this long
    std::string shots;       // folder of the script's screenshots
    std::string root;        // asset root (the folder holding ASSETS); empty: the current folder
    int32_t frames = -1;     // -1: until the program is closed (headless without a script: one frame)
    int32_t seed = 0;        // the seed of every new game; 0: drawn from the clock
    std::vector<int32_t> countries; // a quick game's playable countries; empty: every playable one
};

// The smallest and largest window the program draws into.
constexpr int32_t kShellMinWidth = 640;
constexpr int32_t kShellMinHeight = 512;
constexpr int32_t kShellMaxSize = 8192;

// False, with the reason, for an option it does not know or a bad value. Arguments that are no option of ours
// go through CLanguageCommandLineInfo.
bool ParseShellOptions(const std::vector<std::string>& args, ShellOptions& out, std::string& error);

// What --help prints: a usage line, then every option with one line each.
const char* ShellHelpText();
