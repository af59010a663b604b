// Kit colour codes: the names the database texts use for them, the palette that draws them, the colour of
// text drawn over a kit, and the clash matrix that tells two kits apart.
#pragma once

#include <cstdint>

constexpr int32_t kKitColourCount = 33;     // codes 0..32 have a palette entry
constexpr int32_t kKitClashMatrixSize = 56; // codes 0..55 are valid in the clash matrix

// The code whose name equals the text, ignoring case; 0 when none does (or the text is null).
int32_t KitColourFromName(const char* text);

// Stores the palette components (0..255) and answers 1; answers 0 and stores nothing when an output is null
// or the code is outside 0..32.
int32_t GetKitColourARGB(int32_t code, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue);

// The palette components of the colour of text drawn over that kit colour ("Black" or "White").
int32_t GetKitContrastARGB(int32_t code, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue);

// Whether a kit of the first colour is too alike a kit of the second; order matters. False outside 0..55.
bool KitColoursClash(int32_t first, int32_t second);
