// The name hash the UI finds things by (element names, function names, texture names). Header-only so that
// the page compiler computes the very hash the runtime compares.
#pragma once

#include <cstdint>

struct UIHash64
{
    uint32_t h = 0; // the hash proper: the only word callers store and compare
    uint32_t k = 0; // characters counted 1..1024, then from 1 again
};

inline UIHash64 HashName64(const char* text)
{
    UIHash64 out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != 0; ++p)
    {
        out.k = (out.k & 0x3FFu) + 1u;
        // The character is a signed byte: names in the code pages above 127 hash as negative values.
        out.h = (out.h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)))) * out.k;
    }
    return out;
}

inline uint32_t HashName(const char* text)
{
    return HashName64(text).h;
}
