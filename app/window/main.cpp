// tolvane-window: draws the renderer's test page in a window of its own, or headless into a PNG; with --ui it
// runs the sample front end, by hand or from an input script.
#include "app/view/program_options.h"
#include "app/window/window_program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    window_program::Options options;
#ifdef TOLVANE_SAMPLE_ROOT
    options.root = TOLVANE_SAMPLE_ROOT;
#endif
    // The settings file's language, as the game program takes it; --language names another.
    if (const int32_t stored = LanguageOfDefaultSettings(); stored != 0) options.language = stored;
    std::string error;
    if (!window_program::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    {
        std::fprintf(stderr,
                     "tolvane-window: %s\nusage: tolvane-window [--headless] [--size WxH] [--frames N] "
                     "[--screenshot FILE] [--root DIR]\n"
                     "       tolvane-window --ui [--headless] [--size WxH] [--frames N] [--root DIR] [--language NAME] "
                     "[--script FILE] [--fixed-step MS] [--shots DIR]\n",
                     error.c_str());
        return 2;
    }
    return window_program::Run(options);
}
