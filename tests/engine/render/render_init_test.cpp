/*
 * Starts and stops the renderer on the software device and checks what that leaves behind: log
 * lines, recorded default states, the default texture and the sampler count for each shader
 * version. The first three tests use the shared fixture, whose SetUp has already called Init, so
 * they examine or repeat a finished start-up. The parameterised test builds its own driver, since
 * its adapter configuration has to be in place before Init runs. The last test runs the static
 * initialisers and applies state blocks with no device.
 */
#include "engine/render/qr_static_init.h"
#include "engine/render/qr_state_block.h"
#include "render_fixture.h"

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

TEST_F(RenderTest, InitLogsTheAdapterAndRecordsTheDefaults)
{
    EXPECT_TRUE(
        log.Has("DX9     : Device  : Tolvane software device, tolvane-software, 1, v0.0 (build 1)\n"));
    EXPECT_TRUE(log.Has("GUID    : {51A7E001,7011,0A4E,80,01,50,46,54,57,41,52}\n"));
    EXPECT_TRUE(log.Has("Texture pipes  : 8\n"));
    EXPECT_TRUE(log.Has("Sampler count  : 16\n"));
    EXPECT_TRUE(log.Has("Pixel Shader   : 2.0\n"));
    EXPECT_TRUE(log.Has("Vshader Consts : 256\n"));
    EXPECT_TRUE(log.Has("Getting default device states\n"));
    EXPECT_TRUE(log.Has("Init complete\n"));
    EXPECT_TRUE(qRender::IsInitialised());
    EXPECT_EQ(qRender::GetPixelShaderVersion(), 0x200u);
    EXPECT_EQ(qRender::GetFocusWindow(), nullptr);
    // The throw-away device has no depth buffer, so depth testing is recorded off; the rest as documented.
    EXPECT_EQ(qrStateCache_RenderDefaults()[7], 0u);
    // In Direct3D 9 numbering these three are solid fill (3), wrapped U addressing (1) and the
    // modulate colour operation (4).
    EXPECT_EQ(qrStateCache_RenderDefaults()[8], 3u);
    EXPECT_EQ(qrStateCache_SamplerDefaults()[1], 1u);
    EXPECT_EQ(qrStateCache_StageDefaults()[1], 4u);
    // Its hidden window is gone again.
    EXPECT_TRUE(windows.Windows().empty());

    qrTextureResourcePC* white = qRender::GetDefaultTexture();
    ASSERT_NE(white, nullptr);
    qImageLevelInfo level{};
    ASSERT_TRUE(white->GetLevel(0, level));
    // Fixing the size first keeps an empty level from passing with a loop that never runs.
    ASSERT_EQ(level.size, 64u);
    for (uint64_t i = 0; i < level.size; ++i)
        ASSERT_EQ(level.pixels[i], 255) << i;
}

TEST_F(RenderTest, ASecondInitChangesNothing)
{
    // SetUp has already created a device, so the count is compared with its value here, not with
    // zero.
    const int devices = calls->Count("CreateDevice");
    log.text.clear();
    qRender::Init();
    EXPECT_EQ(log.text, "DX9     : Init(): Already initialised\n");
    EXPECT_EQ(calls->Count("CreateDevice"), devices);
}

TEST_F(RenderTest, DeinitWithoutSurfacesReleasesTexturesAndTheDriver)
{
    // Dropping the lines from Init lets the whole text be compared, which also fixes the order of
    // the two messages.
    log.text.clear();
    qRender::Deinit();
    EXPECT_EQ(log.text, "DX9     : Render Deinit\nDX9     : Releasing D3D\n");
    EXPECT_FALSE(qRender::IsInitialised());
    EXPECT_EQ(qRender::GetDefaultTexture(), nullptr);
    // And it starts again.
    qRender::Init();
    EXPECT_TRUE(qRender::IsInitialised());
    EXPECT_NE(qRender::GetDefaultTexture(), nullptr);
}

struct SamplerCase
{
    uint32_t psMajor;
    uint32_t psMinor;
    const char* logged;
    int32_t pixelConstants;
};

class RenderInitCaps : public ::testing::TestWithParam<SamplerCase>
{
};

TEST_P(RenderInitCaps, SamplerCountFollowsThePixelShaderVersion)
{
    platform::HeadlessWindowSystem windows;
    platform::render::SoftwareAdapterConfig config;
    config.pixelShaderMajor = GetParam().psMajor;
    config.pixelShaderMinor = GetParam().psMinor;
    // Three differs from each count a shader version gives (4, 6, 16), so only the 0.0 case can
    // show the stage count coming through.
    config.textureStages = 3;
    platform::render::SoftwareDriver driver(&windows, config);
    render_test::LogCapture log;
    qRender::SetPlatform({&windows, &driver});
    qRender::Init();
    EXPECT_TRUE(log.Has(GetParam().logged)) << log.text;
    qRender::Deinit();
    // The driver and windows are locals, so the renderer has to let go of them before they are
    // destroyed; Deinit runs first, while they are still set.
    qRender::SetPlatform({});
}

INSTANTIATE_TEST_SUITE_P(Versions, RenderInitCaps,
                         ::testing::Values(SamplerCase{0, 0, "Sampler count  : 3\n", 0},
                                           SamplerCase{1, 1, "Sampler count  : 4\n", 8},
                                           SamplerCase{1, 4, "Sampler count  : 6\n", 8},
                                           SamplerCase{2, 0, "Sampler count  : 16\n", 32},
                                           SamplerCase{3, 0, "Sampler count  : 16\n", 224}));

} // namespace

namespace
{

TEST(RenderStaticInit, TheRenderersEntriesRunInTheStartUpOrder)
{
    for (const StaticInitHook& hook : kqRenderStaticInitHooks)
        EXPECT_TRUE(IsStaticInitHookEntry(hook.entry)) << hook.entry;
    ASSERT_EQ(RunStaticInitialisers(kqRenderStaticInitHooks), 1);
    // The caches stand ready: a block applies without a device and hands its entry back.
    qrStateBlock block;
    block.SetRenderState(27, 1);
    block.Apply();
    // With no device to record calls, the cache is the only witness: 1 after the block, then 0
    // once the forced block, which queues nothing itself, returns the entry.
    EXPECT_EQ(qRender::GetCachedRenderState(27), 1u);
    qrStateBlock forced(true);
    forced.Apply();
    EXPECT_EQ(qRender::GetCachedRenderState(27), 0u);
}

} // namespace
