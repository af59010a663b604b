// The window program's front end (--ui): the shell's start-up cut to the UI, over the sample content, and the
// main loop that ticks the UI clock, counts the input hold-off down and paints through the view, driven by the
// user or by an input script.
#pragma once

#include "app/window/window_program.h"

namespace window_program
{

// The program's start-up and loop with the sample flow; the exit code (1 when start-up or the script failed).
int RunFrontEnd(const Options& options, platform::WindowSystem& windows);

} // namespace window_program
