#include "engine/core/wad_system.h"

uint32_t cWadSystem::HashName(const char* text)
{
    if (text == nullptr) return 0;
    uint32_t a = 63689, h = 0;
    for (const char* p = text; *p != 0; ++p)
    {
        h = h * a + uint32_t(int32_t(static_cast<signed char>(*p)));
        a *= 378551;
    }
    return h & 0x7FFFFFFFu;
}
