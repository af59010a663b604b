#pragma once
// The sample world that the build compiles from data/world into asset roots (compile definitions
// TOLVANE_SAMPLE_ROOT and TOLVANE_SAMPLE_LARGE_ROOT of the test programs that use it). Until the competition
// definitions name the country folders, this list does: the data folders of the six playable countries, under
// ASSETS. The clubs of every other country are in ASSETS\CLUBS.BIN itself.

#include <cstdint>

struct SampleFolder
{
    uint32_t country;
    const char* folder;
};

inline constexpr SampleFolder kSampleFolders[] = {{29, "HARLAND"},    {34, "VALMORIE"}, {36, "OBERSTRAND"},
                                                  {45, "CASTELMARA"}, {76, "CALEDRUN"}, {82, "SORVANTA"}};
