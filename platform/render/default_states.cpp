// Start values of a new device's states, as the API's documentation gives them. Numbers the API leaves
// unused start at 0.
#include "platform/render/software_device.h"

namespace platform::render
{
namespace
{

constexpr uint32_t kOne = 0x3F800000u;       // 1.0f
constexpr uint32_t kSixtyFour = 0x42800000u; // 64.0f
constexpr uint32_t kAllBits = 0xFFFFFFFFu;

struct StateValue
{
    uint32_t state;
    uint32_t value;
};

constexpr StateValue kRenderDefaults[] = {
    {8, 3},            // FILLMODE: solid
    {9, 2},            // SHADEMODE: Gouraud
    {14, 1},           // ZWRITEENABLE
    {16, 1},           // LASTPIXEL
    {19, 2},           // SRCBLEND: one
    {20, 1},           // DESTBLEND: zero
    {22, 3},           // CULLMODE: counter-clockwise
    {23, 4},           // ZFUNC: less or equal
    {25, 8},           // ALPHAFUNC: always
    {37, kOne},        // FOGEND
    {38, kOne},        // FOGDENSITY
    {53, 1},           // STENCILFAIL: keep
    {54, 1},           // STENCILZFAIL: keep
    {55, 1},           // STENCILPASS: keep
    {56, 8},           // STENCILFUNC: always
    {58, kAllBits},    // STENCILMASK
    {59, kAllBits},    // STENCILWRITEMASK
    {60, kAllBits},    // TEXTUREFACTOR
    {136, 1},          // CLIPPING
    {137, 1},          // LIGHTING
    {141, 1},          // COLORVERTEX
    {142, 1},          // LOCALVIEWER
    {145, 1},          // DIFFUSEMATERIALSOURCE: colour 1
    {146, 2},          // SPECULARMATERIALSOURCE: colour 2
    {154, kOne},       // POINTSIZE
    {155, kOne},       // POINTSIZE_MIN
    {158, kOne},       // POINTSCALE_A
    {161, 1},          // MULTISAMPLEANTIALIAS
    {162, kAllBits},   // MULTISAMPLEMASK
    {166, kSixtyFour}, // POINTSIZE_MAX
    {168, 0xF},        // COLORWRITEENABLE
    {171, 1},          // BLENDOP: add
    {172, 3},          // POSITIONDEGREE: cubic
    {173, 1},          // NORMALDEGREE: linear
    {178, kOne},       // MINTESSELLATIONLEVEL
    {179, kOne},       // MAXTESSELLATIONLEVEL
    {182, kOne},       // ADAPTIVETESS_Z
    {186, 1},          // CCW_STENCILFAIL: keep
    {187, 1},          // CCW_STENCILZFAIL: keep
    {188, 1},          // CCW_STENCILPASS: keep
    {189, 8},          // CCW_STENCILFUNC: always
    {190, 0xF},        // COLORWRITEENABLE1
    {191, 0xF},        // COLORWRITEENABLE2
    {192, 0xF},        // COLORWRITEENABLE3
    {193, kAllBits},   // BLENDFACTOR
    {207, 2},          // SRCBLENDALPHA: one
    {208, 1},          // DESTBLENDALPHA: zero
    {209, 1},          // BLENDOPALPHA: add
};

constexpr StateValue kSamplerDefaults[] = {
    {1, 1},  // ADDRESSU: wrap
    {2, 1},  // ADDRESSV: wrap
    {3, 1},  // ADDRESSW: wrap
    {5, 1},  // MAGFILTER: point
    {6, 1},  // MINFILTER: point
    {10, 1}, // MAXANISOTROPY
};

constexpr StateValue kStageDefaults[] = {
    {2, 2},  // COLORARG1: texture
    {3, 1},  // COLORARG2: current
    {5, 2},  // ALPHAARG1: texture
    {6, 1},  // ALPHAARG2: current
    {26, 1}, // COLORARG0: current
    {27, 1}, // ALPHAARG0: current
    {28, 1}, // RESULTARG: current
};

template <size_t N> uint32_t Find(const StateValue (&table)[N], uint32_t state)
{
    for (const StateValue& entry : table)
        if (entry.state == state) return entry.value;
    return 0;
}

} // namespace

uint32_t DefaultRenderState(uint32_t state, bool autoDepthStencil)
{
    if (state == kRsZEnable) return autoDepthStencil ? 1 : 0;
    return Find(kRenderDefaults, state);
}

uint32_t DefaultSamplerState(uint32_t type)
{
    return Find(kSamplerDefaults, type);
}

uint32_t DefaultTextureStageState(uint32_t stage, uint32_t type)
{
    switch (type)
    {
    case 1:
        return stage == 0 ? 4 : 1; // COLOROP: modulate on stage 0, disabled elsewhere
    case 4:
        return stage == 0 ? 2 : 1; // ALPHAOP: select argument 1 on stage 0, disabled elsewhere
    case 11:
        return stage; // TEXCOORDINDEX
    default:
        return Find(kStageDefaults, type);
    }
}

} // namespace platform::render
