#include "app/view/program_options.h"

#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"

#include <cstdio>

bool ParseClientSize(const std::string& text, int32_t& width, int32_t& height)
{
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

bool ParseBoundedNumber(const std::string& text, int32_t least, int32_t most, int32_t& out)
{
    int value = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c", &value, &extra) != 1 || value < least || value > most) return false;
    out = value;
    return true;
}

std::unique_ptr<platform::WindowSystem> MakeWindowSystem(bool headless, const char* program)
{
    if (headless) return std::make_unique<platform::HeadlessWindowSystem>();
    std::string why;
    std::unique_ptr<platform::WindowSystem> windows = platform::CreateSdlWindowSystem(&why);
    if (windows == nullptr)
        std::fprintf(stderr, "%s: no display (%s); use --headless to run without one\n", program,
                     why.empty() ? "the window system did not start" : why.c_str());
    return windows;
}
