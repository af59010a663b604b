#pragma once
// The device's numbers of the render, sampler and texture stage states and of their values that the
// renderer's own shaders set.

#include "engine/render/qr_state_block.h"

#include <cstdint>

namespace Quarry_lib
{

enum : int32_t
{
    // Render states
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsAlphaBlendEnable = 27,
    kRsFogEnable = 28,
    kRsSpecularEnable = 29,
    kRsFogColour = 34,
    // Sampler states
    kSsAddressU = 1,
    kSsAddressV = 2,
    kSsAddressW = 3,
    kSsMagFilter = 5,
    kSsMinFilter = 6,
    kSsMipFilter = 7,
    // Texture stage states
    kTssColourOp = 1,
    kTssColourArg1 = 2,
    kTssColourArg2 = 3,
    kTssAlphaOp = 4,
    kTssAlphaArg1 = 5,
    kTssAlphaArg2 = 6,
    // Compare functions
    kCmpLess = 2,
    kCmpLessEqual = 4,
    kCmpGreaterEqual = 7,
    // Blend factors
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    // Filters
    kFilterPoint = 1,
    kFilterLinear = 2,
    // Cull modes
    kCullNone = 1,
    kCullClockwise = 2,
    kCullCounterClockwise = 3,
    // Stage operations
    kTopSelectArg1 = 2,
    kTopModulate = 4,
    // Stage arguments
    kTaDiffuse = 0,
    kTaTexture = 2,
    // Texture addresses
    kAddressWrap = 1,
    kAddressClamp = 3,
};

// The device's cull mode for a draw shader's cull setting (0 counter-clockwise, 1 clockwise, 2 none); 0 for
// any other setting, which leaves the state as it was.
inline uint32_t qrCullModeOf(int32_t cull)
{
    switch (cull)
    {
    case 0:
        return kCullCounterClockwise;
    case 1:
        return kCullClockwise;
    case 2:
        return kCullNone;
    default:
        return 0;
    }
}

// What every draw shader built on the default one sets first: depth test less-or-equal with the shader's own
// depth switches, source-alpha blending factors and linear filtering on sampler 0.
inline void qrSetDefaultDepthBlendAndFilters(qrStateBlock& block, uint32_t zWrite, uint32_t zEnable)
{
    block.SetRenderState(kRsZFunc, kCmpLessEqual);
    block.SetRenderState(kRsZWriteEnable, zWrite);
    block.SetRenderState(kRsZEnable, zEnable);
    block.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    block.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    block.SetSamplerState(0, kSsMagFilter, kFilterLinear);
    block.SetSamplerState(0, kSsMinFilter, kFilterLinear);
    block.SetSamplerState(0, kSsMipFilter, kFilterLinear);
}

// Stage 0 of a device without pixel shaders as texture times diffuse, colour and alpha alike: what the
// one-line pixel program "tex t0; mul r0, t0, v0" does on the others.
inline void qrSetStageTextureTimesDiffuse(qrStateBlock& block)
{
    block.SetTextureStageState(0, kTssColourArg1, kTaTexture);
    block.SetTextureStageState(0, kTssColourArg2, kTaDiffuse);
    block.SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
    block.SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
    block.SetTextureStageState(0, kTssColourOp, kTopModulate);
    block.SetTextureStageState(0, kTssAlphaOp, kTopModulate);
}

} // namespace Quarry_lib
