// The start-up order every program runs first thing, window or not: the class records (the scene classes
// register whether or not a screen draws them), the spline basis, the renderer's entries, the pixel formats
// and the image handler tables, each at its place in the order.
#pragma once

#include <span>

#include "engine/core/static_init.h"

// Runs the order once, with the engine's hooks and the program's own (the entries of the subsystems above
// the engine); later calls do nothing. 1 when this call ran it, else 0.
int RunProgramStartUp(std::span<const StaticInitHook> programHooks = {});
