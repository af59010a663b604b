#pragma once
// The sample world that the build compiles from data/world into asset roots (compile definitions
// TOLVANE_SAMPLE_ROOT and TOLVANE_SAMPLE_LARGE_ROOT of the test programs that use it). The data folders of the
// six playable countries under ASSETS, as the sample competitions name them. The clubs of every other country
// are in ASSETS\CLUBS.BIN itself.

#include <cstdint>

struct SampleFolder
{
    uint32_t country;
    const char* folder;
};

inline constexpr SampleFolder kSampleFolders[] = {{29, "HARLAND"},    {34, "VALMORIE"}, {36, "OBERSTRAND"},
                                                  {45, "CASTELMARA"}, {76, "CALEDRUN"}, {82, "SORVANTA"}};

#include <gtest/gtest.h>

#include <string>

#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"

// A test over one compiled sample root, its parameter: the path resolver and the archive read from that root
// and the world's text table is loaded. Derived fixtures call SetUp first and stop on a fatal failure.
class SampleRootTest : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        platform::SetPathRoot(GetParam());
        cWadSystem::Get()->Reset();
        cWadSystem::Get()->SetLooseRoot(".\\");
        ASSERT_EQ(texts.Init(".\\ASSETS\\STRING.SIN"), 1);
    }
    void TearDown() override
    {
        cWadSystem::Get()->Reset();
        platform::SetPathRoot("");
    }

    cStringTable texts;
};
