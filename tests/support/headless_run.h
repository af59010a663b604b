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

// What print(stream) writes, as text.
template <class Print> std::string CaptureText(Print&& print)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    print(out);
    std::fclose(out);
    std::string captured(text, size);
    std::free(text);
    return captured;
}

inline RunResult RunWith(const HeadlessOptions& options, cHeadlessGame::CoreFactory factory = {})
{
    RunResult run;
    run.report =
        CaptureText([&](std::FILE* out) { run.exitCode = RunHeadless(options, out, std::move(factory)); });
    return run;
}
