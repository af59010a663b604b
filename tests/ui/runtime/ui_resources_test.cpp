// The resource manager: records shared by relative path, users, the placeholder, the texture pages and the
// textures that follow the human manager's club and staff.
#include "engine/core/wad_system.h"
#include "game/inbox/conversation.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "support/png_file.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

// A one-colour 8 x 8 PNG.
void WritePicture(const ScratchRoot& root, const std::string& path, uint32_t argb)
{
    test_png::Picture picture{8, 8, std::vector<uint32_t>(64, argb)};
    ASSERT_TRUE(test_png::Write((root.Folder() / path).string(), picture));
}

uint32_t FirstTexel(cUI_NG_Res* record)
{
    const Quarry_lib::qrTextureRef texture = record->GetTexture();
    return texture ? *reinterpret_cast<const uint32_t*>(texture->GetPixels()) : 0;
}

class UIResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cWadSystem::Get()->SetLooseRoot(".\\");
        std::filesystem::create_directories(root.Folder() / "TEXTURES" / "BADGES");
        std::filesystem::create_directories(root.Folder() / "TEXTURES" / "FACES");
        std::filesystem::create_directories(root.Folder() / "TEXTURES" / "OTHER");
        WritePicture(root, "TEXTURES/ZTEMP001.PNG", 0xFF00FF00u);
        WritePicture(root, "TEXTURES/BADGES/cb12.png", 0xFFFF0000u);
        WritePicture(root, "TEXTURES/OTHER/cb12.png", 0xFF0000FFu);
        WritePicture(root, "TEXTURES/FACES/face7.png", 0xFF808080u);
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
    }

    ScratchRoot root;
    cUI_System ui;
    cUI_ResourceManager& resources = ui.resources;
};

TEST_F(UIResourcesTest, OnePictureInTwoSpellingsIsOneRecordWithTwoUsers)
{
    cUI_NG_Res* first = resources.Load(8, "textures\\Badges\\cb12.png", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "TEXTURES\\BADGES\\CB12.PNG");
    cUI_NG_Res* second = resources.Load(8, ".\\TEXTURES/BADGES/CB12", 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->users, 2);
    EXPECT_EQ(FirstTexel(first), 0xFFFF0000u);
    // One name in two folders is two pictures.
    cUI_NG_Res* other = resources.Load(8, "TEXTURES\\OTHER\\cb12.png", 0);
    ASSERT_NE(other, first);
    EXPECT_EQ(FirstTexel(other), 0xFF0000FFu);

    const uint32_t handle = first->handle;
    EXPECT_EQ(handle & 0xFF, 8u);
    EXPECT_EQ(resources.Release(handle), 1);
    EXPECT_EQ(resources.GetResource(handle), first);
    EXPECT_EQ(resources.Release(handle), 1);
    EXPECT_EQ(resources.GetResource(handle), nullptr);
    EXPECT_EQ(resources.Release(handle), 0);
}

TEST_F(UIResourcesTest, MissingFilesFindTheFoldersOrThePlaceholder)
{
    // Only in the faces folder: found by its name alone.
    cUI_NG_Res* face = resources.Load(8, "face7", 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(FirstTexel(face), 0xFF808080u);
    std::string path, folder;
    uint32_t size = 0;
    ASSERT_EQ(ResolveAssetPath("ANYWHERE\\FACE7.PNG", path, folder, size), 1);
    EXPECT_EQ(path, "TEXTURES\\FACES\\FACE7.PNG");
    EXPECT_EQ(folder, ".\\\\TEXTURES\\FACES\\"); // the System Path, a backslash, the folder
    EXPECT_GT(size, 0u);

    cUI_NG_Res* missing = resources.Load(8, "TEXTURES\\NOWHERE", 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "TEXTURES\\NOWHERE.PNG"); // its own name, the placeholder's picture
    EXPECT_EQ(FirstTexel(missing), 0xFF00FF00u);
    EXPECT_EQ(resources.Load(8, "nowhere.png", 0) == missing, false);
}

TEST_F(UIResourcesTest, TypesHandlesFlagsAndThePurge)
{
    EXPECT_EQ(resources.Load(0, "TEXTURES\\ZTEMP001", 0), nullptr);
    EXPECT_EQ(resources.Load(104, "TEXTURES\\ZTEMP001", 0), nullptr);
    EXPECT_EQ(resources.Load(103, "TEXTURES\\ZTEMP001", 0), nullptr);
    const std::pair<int32_t, int32_t> lists[] = {{2, 3}, {4, 0}, {8, 1}, {78, 5}, {79, 4}, {97, 2}, {0, 0}, {1, 0}};
    for (const auto& [type, list] : lists)
        EXPECT_EQ(cUI_ResourceManager::ListForType(type), list) << type;
    // A light's model is filed as an object, yet its own type names no list: it is never shared.
    cUI_NG_Res* model = resources.Load(4, "OBJECTS\\BALL", 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->handle & 0xFF, 2u);
    EXPECT_FALSE(model->GetTexture());
    EXPECT_EQ(resources.GetResource(model->handle), model);
    EXPECT_NE(resources.Load(4, "OBJECTS\\BALL", 0), model);
    EXPECT_EQ(resources.CountRecords(3), 2);
    for (uint32_t handle : {0u, 255u, 0x100u, 0x167u, 0x1FFu})
    {
        EXPECT_EQ(resources.GetResource(handle), nullptr) << handle;
        EXPECT_EQ(resources.Release(handle), 0) << handle;
    }
    EXPECT_EQ(resources.GetTexturePage(0), nullptr);
    EXPECT_EQ(resources.GetTexturePage(1), nullptr);

    cUI_NG_Res* kept = resources.Load(8, "TEXTURES\\ZTEMP001", 1);
    for (int i = 0; i < 3; ++i)
        kept->AddUser();
    kept->Release();
    EXPECT_EQ(kept->users, cUI_NG_Res::kPermanentUsers);

    cUI_NG_Res* single = resources.Load(8, "TEXTURES\\BADGES\\CB12", 0);
    single->flags |= cUI_NG_Res::kNotShareable;
    EXPECT_NE(resources.Load(8, "TEXTURES\\BADGES\\CB12", 0), single);

    single->Release();
    EXPECT_EQ(resources.CountRecords(1), 3);
    resources.Update(); // the orphan goes
    EXPECT_EQ(resources.CountRecords(1), 2);
}

TEST_F(UIResourcesTest, ATextureOnlyItsRecordHoldsGoesWithAUserAndIsDecodedAgainOnItsNextUse)
{
    cUI_NG_Res* record = resources.Load(8, "TEXTURES\\BADGES\\CB12", 0);
    ASSERT_NE(record, nullptr);
    record->AddUser();
    ASSERT_EQ(FirstTexel(record), 0xFFFF0000u);
    ASSERT_TRUE(record->DecodedTexture());
    record->Release();
    EXPECT_EQ(record->users, 1);
    EXPECT_FALSE(record->DecodedTexture());
    EXPECT_EQ(FirstTexel(record), 0xFFFF0000u);
}

TEST_F(UIResourcesTest, APictureLetGoAndLoadedAgainTakesBackItsDecodedTexture)
{
    cUI_NG_Res* first = resources.Load(8, "TEXTURES\\BADGES\\CB12", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->DecodedTexture()); // a load reads the bytes; the first drawing decodes them
    ASSERT_EQ(FirstTexel(first), 0xFFFF0000u);
    resources.Release(first->handle);

    // Loaded again, it comes with its picture decoded, and the picture is still the file's.
    cUI_NG_Res* again = resources.Load(8, "textures\\badges\\cb12.png", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "TEXTURES\\BADGES\\CB12.PNG");
    EXPECT_TRUE(again->DecodedTexture());
    EXPECT_EQ(FirstTexel(again), 0xFFFF0000u);
    EXPECT_EQ(again->users, 1);

    // Where names alone are looked for in another folder, a picture may be another file: it is read again.
    resources.Release(again->handle);
    ui.SetPath(cUI_System::kTexturePath, "TEXTURES\\OTHER");
    cUI_NG_Res* moved = resources.Load(8, "TEXTURES\\BADGES\\CB12", 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_FALSE(moved->DecodedTexture());

    // A picture that may not be shared is never handed on.
    moved->flags |= cUI_NG_Res::kNotShareable;
    ASSERT_TRUE(moved->GetTexture());
    resources.Release(moved->handle);
    cUI_NG_Res* fresh = resources.Load(8, "TEXTURES\\BADGES\\CB12", 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->DecodedTexture());
}

TEST_F(UIResourcesTest, NamedReferencesShareAndLetGo)
{
    cUI_RepTex a, b;
    EXPECT_EQ(a.SetName("TEXTURES\\BADGES\\CB12.PNG"), 1);
    EXPECT_EQ(b.SetName("textures\\badges\\cb12.png"), 1);
    cUI_NG_Res* record = resources.GetResource(a.GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(b.GetHandle(), a.GetHandle());
    EXPECT_EQ(record->users, 2);
    EXPECT_EQ(a.SetName("TEXTURES\\BADGES\\CB12.PNG"), 1);
    EXPECT_EQ(record->users, 2);
    a.SetName("TEXTURES\\ZTEMP001.PNG");
    EXPECT_EQ(record->users, 1);
    EXPECT_EQ(a.SetName(nullptr), 0);
    EXPECT_TRUE(a.GetName().empty());
}

class UIDynamicTexturesTest : public UIResourcesTest
{
protected:
    void SetUp() override
    {
        // The new game read the sample root; the UI's files are the test's own.
        platform::SetPathRoot(root.Folder().string());
        UIResourcesTest::SetUp();
    }
    TestGame game;
};

TEST_F(UIDynamicTexturesTest, AClubsTexturesFollowItsStaff)
{
    EXPECT_EQ(resources.UpdateDynamicTextures(), 0); // no human club yet
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_EQ(resources.UpdateDynamicTextures(), 1);
    const cUI_DynamicTextures& dynamic = resources.GetDynamicTextures();
    EXPECT_TRUE(dynamic.textures[cUI_DynamicTextures::kBadge]);
    EXPECT_NE(dynamic.handles[cUI_DynamicTextures::kBackground1 + 4], 0u);
    EXPECT_EQ(dynamic.handles[cUI_DynamicTextures::kBackground1] & 0xFF, 79u);
    ASSERT_NE(GetUserCoach(), nullptr);
    ASSERT_NE(dynamic.handles[cUI_DynamicTextures::kCoachFace], 0u);
    uint32_t before[cUI_DynamicTextures::kTracked];
    std::copy(std::begin(dynamic.handles), std::end(dynamic.handles), before);

    ASSERT_NE(GetCurrentUserManager()->SackStaff(GetUserCoach()->GetRef()), 0);
    resources.UpdateDynamicTextures();
    EXPECT_EQ(dynamic.handles[cUI_DynamicTextures::kCoachFace], 0u);
    for (int32_t texture = 0; texture < cUI_DynamicTextures::kTracked; ++texture)
    {
        if (texture != cUI_DynamicTextures::kCoachFace)
        {
            EXPECT_EQ(dynamic.handles[texture], before[texture]) << texture;
        }
    }
}

// The five backgrounds come together: those a full list refused wait until the first goes again.
TEST_F(UIDynamicTexturesTest, TheBackgroundsLoadTogetherWhenTheFirstIsMissing)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    std::vector<uint32_t> fillers; // the background list (64) with two slots left
    for (int32_t i = 0; i < 62; ++i)
    {
        cUI_NG_Res* record = resources.CreateResource(79);
        ASSERT_NE(record, nullptr);
        fillers.push_back(record->handle);
    }
    ASSERT_EQ(resources.UpdateDynamicTextures(), 1);
    const cUI_DynamicTextures& dynamic = resources.GetDynamicTextures();
    EXPECT_NE(dynamic.handles[cUI_DynamicTextures::kBackground1 + 1], 0u);
    EXPECT_EQ(dynamic.handles[cUI_DynamicTextures::kBackground1 + 2], 0u);
    for (const uint32_t handle : fillers)
        resources.Release(handle);
    resources.UpdateDynamicTextures();
    EXPECT_EQ(dynamic.handles[cUI_DynamicTextures::kBackground1 + 2], 0u) << "the first is still there";
}

// A talk may move the manager to another club: while it runs the pictures of the club he had stay; once it is
// over they go.
TEST_F(UIDynamicTexturesTest, TheClubsPicturesWaitForTheUsersTalk)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_EQ(resources.UpdateDynamicTextures(), 1);
    const uint32_t background = resources.GetDynamicTextures().handles[cUI_DynamicTextures::kBackground1 + 4];
    ASSERT_NE(background, 0u);
    cUI_Texture picture;
    EXPECT_EQ(picture.IsClubResourceStale(background), 0) << "his club's own";

    cUserManager* user = GetCurrentUserManager();
    user->SetClub(RecordRef(2, kKindClub));
    cConversationChoices& talk = user->Conversation().Choices();
    std::snprintf(talk.speech, sizeof talk.speech, "%s", "The board would like a word.");
    ASSERT_FALSE(user->Conversation().IsIdle());
    EXPECT_EQ(picture.IsClubResourceStale(background), 0) << "while the talk runs";
    talk.Clear();
    EXPECT_EQ(picture.IsClubResourceStale(background), 1) << "the talk over";
}

// The core is busy for the whole of a real-time match and of every step: the user's club's own pictures stay
// on the screen through both, and a change of club shows once the world can be read again.
TEST_F(UIDynamicTexturesTest, TheClubsPicturesStayWhileTheCoreIsBusy)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_EQ(resources.UpdateDynamicTextures(), 1);
    const uint32_t background = resources.GetDynamicTextures().handles[cUI_DynamicTextures::kBackground1 + 4];
    ASSERT_NE(background, 0u);
    cUI_Texture picture;

    ASSERT_TRUE(g_GameCore->ClaimForMatch());
    EXPECT_EQ(picture.IsClubResourceStale(background), 0) << "his own club's, in a live match";
    g_GameCore->ReleaseMatch();

    GetCurrentUserManager()->SetClub(RecordRef(2, kKindClub));
    std::promise<void> held, done;
    std::thread step([&] {
        const std::lock_guard<std::recursive_mutex> lock(g_GameStepLock);
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_EQ(picture.IsClubResourceStale(background), 0) << "a step on the worker holds the world";
    done.set_value();
    step.join();
    EXPECT_EQ(picture.IsClubResourceStale(background), 1) << "the step over";
}

} // namespace
