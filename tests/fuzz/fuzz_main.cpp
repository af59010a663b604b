// One libFuzzer target; TOLVANE_FUZZ_TARGET names its loader (harness/fuzz_loaders.cpp).
#include <cstdio>
#include <cstdlib>

#include "harness/fuzz_loaders.h"

namespace
{
const FuzzLoader* s_loader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetFuzzSampleRoot(TOLVANE_SAMPLE_ROOT);
    s_loader = FindFuzzLoader(TOLVANE_FUZZ_TARGET);
    // Stopping here on an unknown name lets LLVMFuzzerTestOneInput use s_loader without a null
    // check, as libFuzzer runs this function before the first input.
    if (!s_loader)
    {
        std::fprintf(stderr, "no loader named %s\n", TOLVANE_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    s_loader->feed(data, size);
    return 0;
}
