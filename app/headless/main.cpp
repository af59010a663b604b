// The game without a window: starts or loads a game on the compiled content, advances it and reports.
#include <cstdio>
#include <string>

#include "app/headless/headless_runner.h"

int main(int argc, char** argv)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    std::string error;
    if (ParseHeadlessArguments(argc, argv, options, error) != 0)
    {
        std::fprintf(stderr, "%s%s", error.c_str(), error.back() == '\n' ? "" : "\n");
        std::fputs(HeadlessUsage(), stderr);
        return kHeadlessUsage;
    }
    if (options.helpAsked)
    {
        std::fputs(HeadlessUsage(), stdout);
        return kHeadlessOk;
    }
    return RunHeadless(options, stdout);
}
