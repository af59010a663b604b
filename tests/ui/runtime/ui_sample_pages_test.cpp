// The sample root: its settings, and the six texture pages the resource manager keeps for the whole run.
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

namespace
{

TEST(UISamplePagesTest, TheSettingsNameTheAssetsAndTheSixPagesLoad)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cWadSystem::Get()->SetLooseRoot(".\\");
    {
        cUI_System ui;
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 1), 1);
        EXPECT_STREQ(ui.GetPath(cUI_System::kSystemPath), "assets");
        EXPECT_EQ(ui.platform.GetScreenHeight(1), 512);
        EXPECT_NE(g_UITempTexture, 0u);
        for (int32_t page = 1; page <= cUI_ResourceManager::kPages; ++page)
        {
            cUI_NG_Res* record = ui.resources.GetTexturePage(page);
            ASSERT_NE(record, nullptr) << page;
            EXPECT_EQ(record->users, cUI_NG_Res::kPermanentUsers);
            EXPECT_TRUE(record->GetTexture()) << page;
        }
        EXPECT_EQ(ui.resources.GetTexturePage(7), nullptr);
        // The first page is the program-control skin: its button face is at the top left, not the
        // placeholder's magenta.
        const Quarry_lib::qrTextureRef skin = ui.resources.GetTexturePage(1)->GetTexture();
        EXPECT_EQ(GetImageWidth(skin), 256);
        const uint32_t texel = reinterpret_cast<const uint32_t*>(skin->GetPixels())[16 * 256 + 64];
        EXPECT_NE(texel & 0xFFFFFF, 0xFF00FFu);
        EXPECT_GT(texel & 0xFF, (texel >> 16) & 0xFF); // a blue face
        // A page that does not exist yet is the placeholder under its own name.
        EXPECT_EQ(ui.resources.GetTexturePage(3)->name, "TEXTURES\\PAGES\\FLAGPAGE.PNG");
    }
    cWadSystem::Get()->SetLooseRoot(".\\");
    platform::SetPathRoot("");
}

} // namespace
