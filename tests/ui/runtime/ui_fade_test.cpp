// The fade: held opaque for 16 frames, then decaying by the frame factor until clear.
#include "support/scratch_folder.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The members are destroyed in reverse order, so the fade goes before the UI system it draws with,
// and the scratch folder goes last.
class UIFadeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 1), 1); }
    void TearDown() override { GetUIDrawQueue().Clear(); }

    std::vector<int32_t> Run(float factor)
    {
        ui.clock.SetFrameFactor(factor);
        std::vector<int32_t> alphas;
        fade.Start();
        // The limit of 200 frames ends the loop even if the fade never reaches state 0.
        for (int frame = 0; frame < 200 && fade.GetState() != 0; ++frame)
        {
            fade.Draw();
            alphas.push_back(fade.GetAlpha());
            GetUIDrawQueue().Clear();
        }
        return alphas;
    }

    ScratchRoot root;
    cUI_System ui;
    cUI_Fade fade;
};

TEST_F(UIFadeTest, HoldsThenDecaysToClear)
{
    const std::vector<int32_t> alphas = Run(1.0f);
    // Each decaying frame keeps 95 percent and drops the fraction: 255 gives 242, then 229, 217
    // and 206. Dropping it also brings small values down by one a frame, so 0 is reached after 62
    // frames.
    ASSERT_EQ(alphas.size(), 16u + 62u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(alphas[i], 255);
    EXPECT_EQ(alphas[16], 242);
    EXPECT_EQ(alphas[17], 229);
    EXPECT_EQ(alphas[18], 217);
    EXPECT_EQ(alphas[19], 206);
    EXPECT_EQ(alphas.back(), 0);
    // The overlay covers the whole virtual screen.
    const cUI_MeshQuad& quad = fade.GetSprite().GetMesh()->quads[0];
    EXPECT_EQ(quad.left + fade.GetSprite().matrix(3, 0), 0.0f);
    EXPECT_EQ(quad.width, 640.0f);
    EXPECT_EQ(g_UIShaderSprite.state & cUI_Shader::kConstantColour, uint32_t{cUI_Shader::kConstantColour});

    // The loss is 5 percent times the factor, so 20 takes everything at once. The 16 held frames
    // are not shortened.
    EXPECT_EQ(Run(20.0f).size(), 17u); // a large frame factor ends it in the first decaying frame
}

TEST_F(UIFadeTest, RestartKeepsTheOverlayAndNothingRunsWhenNotReady)
{
    fade.Start();
    fade.Draw();
    const cUI_SpriteMesh* mesh = fade.GetSprite().GetMesh();
    fade.Start();
    fade.Draw();
    EXPECT_EQ(fade.GetSprite().GetMesh(), mesh);
    EXPECT_EQ(fade.GetAlpha(), 255);
    fade.Reset();
    EXPECT_EQ(fade.GetSprite().GetMesh(), nullptr);
    // Once the UI system is reset, Start and Draw do nothing and build no overlay.
    ui.Reset();
    fade.Start();
    fade.Draw();
    EXPECT_EQ(fade.GetSprite().GetMesh(), nullptr);
}

} // namespace
