// The start-up order every program runs first thing, window or not: the class records (the scene classes
// register whether or not a screen draws them), the spline basis, the pixel formats and the renderer's
// entries.
#pragma once

// Runs the order once; later calls do nothing. 1 when this call ran it, else 0.
int RunProgramStartUp();
