/*
 * Records the text and number of debug breaks, prints each to stderr, and raises SIGTRAP only when
 * a debugger is attached.
 */
#include "engine/render/q_debug_break.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Quarry_lib
{
namespace
{

std::string g_lastText;
int g_count = 0;

// Linux reports the tracing process's id after "TracerPid:", and 0 means none. A status file that
// cannot be opened counts as no debugger.
bool DebuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            attached = std::atoi(line + 10) != 0;
            break;
        }
    std::fclose(status);
    return attached;
}

} // namespace

void qDebugBreak(const char* text)
{
    g_lastText = text != nullptr ? text : "";
    ++g_count;
    std::fprintf(stderr, "qDebugBreak: %s\n", g_lastText.c_str());
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

// The pointer holds only until the next qDebugBreak replaces the text.
const char* qDebugBreak_LastText()
{
    return g_lastText.c_str();
}

int qDebugBreak_Count()
{
    return g_count;
}

} // namespace Quarry_lib
