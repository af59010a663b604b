// The window program's start-up and frame loop, cut from the shell's to rendering alone: options, the static
// initialisers, the renderer, a window of its own (SDL, or headless), the surface, and per frame events,
// clear, the test page and the swap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
class WindowSystem;
}

namespace window_program
{

struct Options
{
    bool headless = false;
    int32_t width = 1280;
    int32_t height = 1024;
    int32_t frames = -1; // -1: until the window is closed
    std::string screenshot; // native path of a PNG of the last frame
    std::string root;       // asset root (the folder holding ASSETS)
    // --ui: the sample front end in place of the test page.
    bool ui = false;
    int32_t language = 1;      // the game language, 1 English .. 7 Dutch
    std::string script;        // input script to play (native path)
    int32_t fixedStep = 0;     // milliseconds the clock advances a frame; 0: the real clock
    std::string shots;         // folder the script's shots are written to
    // Tests: the last frame drawn (before its swap) and, when the window system can show it, the frame the
    // window shows after the swap (X8R8G8B8 rows).
    std::vector<uint32_t>* drawn = nullptr;
    std::vector<uint32_t>* presented = nullptr;
    // Benchmarks: the processor time of each frame of the front end (its thread's), in milliseconds.
    std::vector<double>* frameTimes = nullptr;
};

// False, with the reason, for an option it does not know or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// Writes X8R8G8B8 rows as a PNG at a native path; false when it cannot.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height);

// Runs the program; returns its exit code (0 when the window was closed or the frames ran out). A window
// system given is used as it is (tests); null makes the SDL one, or the headless one with --headless.
int Run(const Options& options, platform::WindowSystem* windows = nullptr);

} // namespace window_program
