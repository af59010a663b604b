#pragma once
// The headless program's logic run in the test's own process, its report captured.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/headless/headless_runner.h"

struct RunResult
{
    int exitCode = -1;
    std::string report;
};

inline RunResult RunWith(const HeadlessOptions& options, cHeadlessGame::CoreFactory factory = {})
{
    RunResult run;
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    run.exitCode = RunHeadless(options, out, std::move(factory));
    std::fclose(out);
    run.report.assign(text, size);
    std::free(text);
    return run;
}
