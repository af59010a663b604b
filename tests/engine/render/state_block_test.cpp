/*
 * Checks which state changes a qrStateBlock sends to the device and which it only records, mostly
 * by comparing the recorded calls with exact lists. A block queues values, and Apply sends those
 * that differ from what the device holds. A forced block also returns entries that earlier blocks
 * left active to their defaults. The inner braces matter: they end one block's life before the
 * next one acts.
 */
#include "engine/render/qr_state_block.h"
#include "render_fixture.h"

using namespace Quarry_lib;

namespace
{

// These numbers index the state tables and appear first in the recorded calls, as in
// "SetRenderState 7 1".
constexpr int32_t kZEnable = 7;
constexpr int32_t kAlphaBlendEnable = 27;
constexpr int32_t kScissorTestEnable = 174;

class StateBlockTest : public render_test::RenderTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because StartFromDefaults needs an initialised renderer to create
        // its surface.
        RenderTest::SetUp();
        // Every test starts from a device at its defaults with nothing left active.
        StartFromDefaults(16, 16);
    }
};

TEST_F(StateBlockTest, AValueTheDeviceHoldsIsNotSent)
{
    {
        qrStateBlock first;
        first.SetRenderState(kZEnable, 1);
        first.Apply();
    }
    EXPECT_EQ(calls->Count("SetRenderState 7 1"), 1);
    calls->Clear();
    {
        qrStateBlock block;
        block.SetRenderState(kZEnable, 1);
        block.Apply();
        EXPECT_TRUE(calls->calls.empty());
    }
    // Back at its default (0 here), the entry went to the active list: a forced apply returns it.
    qrStateBlock forced(true);
    forced.Apply();
    EXPECT_EQ(calls->calls, std::vector<std::string>{"SetRenderState 7 0"});
    EXPECT_EQ(qRender::GetCachedRenderState(kZEnable), 0u);
}

TEST_F(StateBlockTest, AForcedApplyReturnsWhatEarlierBlocksLeft)
{
    {
        qrStateBlock blend;
        blend.SetRenderState(kAlphaBlendEnable, 1);
        blend.SetSamplerState(3, 5, 2);
        blend.SetTextureStageState(1, 1, 2);
        blend.Apply();
    }
    calls->Clear();
    {
        qrStateBlock forced(true);
        forced.Apply();
        EXPECT_TRUE(calls->Contains("SetRenderState 27 0"));
        EXPECT_TRUE(calls->Contains("SetSamplerState 3 5 1"));
        // Every stage shares the defaults recorded from stage 0.
        EXPECT_TRUE(calls->Contains("SetTextureStageState 1 1 4"));
        // One entry of each kind was changed, so three calls mean that nothing else was returned.
        EXPECT_EQ(calls->calls.size(), 3u);
    }
    {
        qrStateBlock blend;
        blend.SetRenderState(kAlphaBlendEnable, 1);
        blend.Apply();
    }
    calls->Clear();
    // A block that queues the state itself keeps it out of the forced return: one call, its own value.
    qrStateBlock again(true);
    // The device still holds 1 from the block above, so queuing 1 sends nothing, and no 0 goes out
    // ahead of it.
    again.SetRenderState(kAlphaBlendEnable, 1);
    again.Apply();
    EXPECT_TRUE(calls->calls.empty());
}

TEST_F(StateBlockTest, TheScissorStateIsRecordedButNeverSent)
{
    {
        qrStateBlock block;
        block.SetRenderState(kScissorTestEnable, 1);
        block.Apply();
    }
    EXPECT_EQ(qRender::GetCachedRenderState(kScissorTestEnable), 1u);
    qrStateBlock forced(true);
    forced.Apply();
    EXPECT_EQ(qRender::GetCachedRenderState(kScissorTestEnable), 0u);
    // Counts by the start of the call, so neither the 1 nor the returning 0 may appear.
    EXPECT_EQ(calls->Count("SetRenderState 174"), 0);
}

TEST_F(StateBlockTest, TheLastValueQueuedWins)
{
    qrStateBlock block;
    block.SetRenderState(kAlphaBlendEnable, 1);
    // This 0 equals what the device holds, yet it must neither cause a call nor cancel the entry.
    block.SetRenderState(kAlphaBlendEnable, 0);
    block.SetRenderState(kAlphaBlendEnable, 1);
    block.Apply();
    EXPECT_EQ(calls->calls, std::vector<std::string>{"SetRenderState 27 1"});
}

TEST_F(StateBlockTest, ASecondBlockTakesAnEntryOverFromTheFirst)
{
    qrStateBlock first;
    first.SetRenderState(kAlphaBlendEnable, 1);
    {
        // Destroyed without being applied, and it has taken the entry with it. Had the first block
        // kept its 1, its Apply would send a call, as the device holds 0.
        qrStateBlock second;
        second.SetRenderState(kAlphaBlendEnable, 1);
    }
    first.Apply();
    EXPECT_TRUE(calls->calls.empty());
}

TEST_F(StateBlockTest, AfterADeviceResetOnlyDifferencesFromTheDefaultsAreSent)
{
    {
        qrStateBlock block;
        block.SetRenderState(kAlphaBlendEnable, 1);
        block.SetRenderState(kZEnable, 1);
        block.Apply();
    }
    Device()->MakeResettable();
    ASSERT_TRUE(qRender::IsReady());
    // Cleared only after IsReady, so that calls made while the device recovers are not counted.
    calls->Clear();
    qrStateBlock block;
    block.SetRenderState(kAlphaBlendEnable, 1);
    block.SetRenderState(kZEnable, 0);
    block.SetSamplerState(0, 5, 2);
    block.Apply();
    // Both render states were 1 before the reset. State 27 is sent again because the device is
    // back at 0, while 0 for state 7 already matches.
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"SetRenderState 27 1", "SetSamplerState 0 5 2"}));
}

TEST_F(StateBlockTest, StatesOutsideTheTablesAreIgnored)
{
    qrStateBlock block;
    block.SetRenderState(210, 1);
    block.SetRenderState(-1, 1);
    // Valid samplers run from 0 to 15, so 16 is the first one outside.
    block.SetSamplerState(16, 1, 1);
    block.SetTextureStageState(0, 33, 1);
    block.Apply();
    EXPECT_TRUE(calls->calls.empty());
}

} // namespace
