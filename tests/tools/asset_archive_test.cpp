/*
 * Packs small asset trees into archives and reads them back through the process-wide cWadSystem,
 * checking which copy of a file wins and which names, indexes and buffers are refused. Most tests
 * write files under src in a scratch folder, let PackAndOpen build LIBRARY from them and open it,
 * then compare what Load returns as text. Others write loose files beside the archives, replace an
 * index by hand or run the packing tool itself. The archive object and the path root outlive a
 * single test, so they are put back at its end.
 */
#include "content_test_support.h"
#include "engine/core/heap.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "tools/content/archive_packer.h"
#include "tools/content/r2_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;
using content_test::WriteFile;

namespace
{
// Gives each test an empty archive object and a scratch folder as path root; nothing is packed or
// opened until the test asks for it.
class AssetArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        scratch = content_test::ScratchFolder();
        // Names such as ".\\LIBRARY\\" resolve against this root, so it must be set before
        // anything is opened.
        platform::SetPathRoot(scratch.string());
        wad = cWadSystem::Get();
        wad->Reset();
    }
    // Runs after a failed ASSERT as well, so the next test in the process doesn't meet this one's
    // archives.
    void TearDown() override
    {
        wad->Reset();
        platform::SetPathRoot("");
    }

    // Packs src/world and the given locale trees into LIBRARY and opens the archives in English.
    int PackAndOpen(const std::vector<std::string>& locales = {"ENG"}, int language = 1)
    {
        content::PackRequest request;
        request.outputFolder = scratch / "LIBRARY";
        request.worldRoot = scratch / "src" / "world";
        // Made even when the test put no file there, since some tests only need archives that
        // open.
        fs::create_directories(request.worldRoot);
        for (const std::string& code : locales)
        {
            fs::create_directories(scratch / "src" / code);
            request.locales.emplace_back(code, scratch / "src" / code);
        }
        content::PackArchives(request);
        // Language 1 selects the ENG archive and 2 the FRE one. The result is Open's own, 1 on
        // success, for the test to assert.
        return wad->Open(1, language, ".\\LIBRARY\\", ".\\");
    }

    // The asset as text, or "(null)"; checks that the last size matches.
    std::string Load(const char* path, int looseFirst = 1)
    {
        // With neither buffer nor heap given, the asset comes in a new array that this pointer
        // frees. looseFirst 0 keeps the lookup to the archives.
        std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path, nullptr, nullptr, looseFirst));
        if (!bytes)
        {
            EXPECT_EQ(0u, wad->GetLastSize()) << path;
            return "(null)";
        }
        // The length comes from the last load, so it must be read before another one; the bytes
        // are not taken to end in a null.
        return std::string(reinterpret_cast<const char*>(bytes.get()), wad->GetLastSize());
    }

    fs::path scratch;
    // The shared object of the process, not owned here.
    cWadSystem* wad = nullptr;
};
} // namespace

// The same name is stored in all three trees with different contents, so the text that comes back
// tells which archive answered.
TEST_F(AssetArchive, LocaleArchiveWinsOverTheWorldArchive)
{
    WriteFile(scratch / "src/world/shared.bin", "world");
    WriteFile(scratch / "src/world/Assets/STRING.SIN", "texts");
    WriteFile(scratch / "src/ENG/shared.bin", "english");
    WriteFile(scratch / "src/ENG/assets/p_string.sin", "interface");
    WriteFile(scratch / "src/FRE/shared.bin", "french");
    ASSERT_EQ(1, PackAndOpen({"ENG", "FRE"}));
    EXPECT_EQ(1, wad->IsOpen());
    EXPECT_EQ(1, wad->GetIndexPlatform());
    EXPECT_EQ(1, wad->GetIndexLocale());

    EXPECT_EQ("english", Load("shared.bin", 0));
    // Neither the leading ".\\" nor the case has to match the stored name.
    EXPECT_EQ("texts", Load(".\\ASSETS\\String.sin", 0));
    EXPECT_EQ("interface", Load("Assets\\English\\P_STRING.SIN", 0)); // the language folder is not stored
    EXPECT_EQ("(null)", Load("assets\\missing.sin", 0));

    // Changes the locale archive alone; the world archive stays open throughout.
    ASSERT_EQ(1, wad->ReopenLocale(2));
    EXPECT_EQ("french", Load("shared.bin", 0));
    EXPECT_EQ(0, wad->ReopenLocale(5)); // no Spanish archive: the world archive still answers
    EXPECT_EQ("world", Load("shared.bin", 0));
}

// One file is only loose, one only archived and one both, which separates the order of the lookup
// from its fallback.
TEST_F(AssetArchive, LooseFilesComeFirstAndAreFoundWhateverTheirCase)
{
    WriteFile(scratch / "src/world/data/both.bin", "archived");
    WriteFile(scratch / "src/world/data/only.bin", "archived only");
    ASSERT_EQ(1, PackAndOpen());
    WriteFile(scratch / "Data/Mixed/File.Txt", "loose");
    WriteFile(scratch / "Data/both.bin", "loose both");

    EXPECT_EQ("loose", Load(".\\DATA\\mixed\\file.TXT"));
    EXPECT_EQ("loose", Load("data/MIXED/File.txt"));
    EXPECT_EQ("loose both", Load("data\\both.bin"));
    EXPECT_EQ("archived", Load("data\\both.bin", 0));
    EXPECT_EQ("archived only", Load("data\\only.bin"));
    // Without loose first, a file that is only loose is not read.
    EXPECT_EQ("(null)", Load("data\\mixed\\file.txt", 0));

    // Starts at a value no file here has, so a size left unwritten would show: "loose" must make
    // it 5 and a missing file 0.
    uint32_t size = 99;
    EXPECT_EQ(1, wad->ExistsWithSize("DATA\\MIXED\\FILE.TXT", &size));
    EXPECT_EQ(5u, size);
    EXPECT_EQ(1, wad->Exists("data\\only.bin"));
    // Exists sets the last size too, here from the archive: "archived only" has 13 characters.
    EXPECT_EQ(13u, wad->GetLastSize());
    EXPECT_EQ(0, wad->ExistsWithSize("data\\none.bin", &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0u, wad->GetLastSize());
}

TEST_F(AssetArchive, LooseFilesLiveUnderTheLooseRoot)
{
    WriteFile(scratch / "game/assets/x.bin", "under root");
    ASSERT_EQ(1, PackAndOpen());
    // Given with a closing backslash here and without one in the next test; both forms work.
    wad->SetLooseRoot("game\\");
    EXPECT_EQ("under root", Load("assets\\x.bin"));
    EXPECT_EQ("under root", Load("GAME\\assets\\x.bin")); // the root's own prefix is dropped
}

TEST_F(AssetArchive, ClimbingAndAbsolutePathsAreRefused)
{
    // Lies one level above the loose root but inside the path root, so a path that climbed out
    // would find a real file.
    WriteFile(scratch / "secret.txt", "secret");
    WriteFile(scratch / "game/x.bin", "x");
    ASSERT_EQ(1, PackAndOpen());
    wad->SetLooseRoot("game");
    // Shows that the loose root itself works, so the refusals below can't come from a wrong root.
    EXPECT_EQ("x", Load("x.bin"));
    // Climbs directly, with a doubled separator, after a name and by two levels, then absolute
    // paths in both styles and one with a drive letter.
    for (const char* path :
         {"..\\secret.txt", "..\\\\secret.txt", "x\\..\\..\\secret.txt", "..\\..\\secret.txt",
          "/etc/hostname", "\\secret.txt", "C:\\secret.txt", ".\\..\\secret.txt"})
    {
        // Load asks for loose files first here, the lookup that could leave the root.
        EXPECT_EQ("(null)", Load(path)) << path;
        EXPECT_EQ(0, wad->Exists(path)) << path;
    }
}

TEST_F(AssetArchive, FileNamesAreTriedInTheAssetFolders)
{
    WriteFile(scratch / "src/world/textures/kits/k1.png", "kit");
    WriteFile(scratch / "src/world/textures/flags/k2.png", "flag");
    WriteFile(scratch / "src/world/fonts/k2.png", "font");
    ASSERT_EQ(1, PackAndOpen());
    EXPECT_EQ("kit", Load("k1.png", 0));
    // The folder given doesn't exist in the archive; the bare file name is then tried in the asset
    // folders, whatever its case.
    EXPECT_EQ("kit", Load("elsewhere\\K1.PNG", 0));
    EXPECT_EQ("font", Load("k2.png", 0)); // FONTS\ comes before TEXTURES\FLAGS
}

// Files are added from the least preferred place to the most preferred, so each new one must win
// over all those before it. The order is the plain path, nonfs8, PC, then PC/nonfs8.
TEST_F(AssetArchive, LooseLookupTriesThePlatformVariantsInOrder)
{
    ASSERT_EQ(1, PackAndOpen());
    WriteFile(scratch / "textures/PC/nonfs8/x.png", "pc nonfs8");
    EXPECT_EQ("pc nonfs8", Load("textures\\x.png"));
    WriteFile(scratch / "textures/PC/x.png", "pc");
    EXPECT_EQ("pc", Load("textures\\x.png"));
    WriteFile(scratch / "textures/nonfs8/X.PNG", "nonfs8");
    EXPECT_EQ("nonfs8", Load("textures\\x.png"));
    WriteFile(scratch / "textures/x.png", "plain");
    EXPECT_EQ("plain", Load("textures\\x.png"));

    // A name without ".png" has only the platform folder.
    WriteFile(scratch / "data/nonfs8/y.bin", "nonfs8");
    EXPECT_EQ("(null)", Load("data\\y.bin"));
    WriteFile(scratch / "data/PC/y.bin", "pc");
    EXPECT_EQ("pc", Load("data\\y.bin"));
    char variant[cWadSystem::kMaxPath];
    // Gives back the name that was found, with the platform folder put in before the file name.
    ASSERT_EQ(1, FindPlatformVariant("data\\y.bin", variant, nullptr, nullptr));
    EXPECT_STREQ("data\\PC\\y.bin", variant);
}

TEST_F(AssetArchive, ShortReadsAndSmallBuffersGiveNothing)
{
    WriteFile(scratch / "src/world/a.bin", "first");
    WriteFile(scratch / "src/world/b.bin", "second");
    ASSERT_EQ(1, PackAndOpen());
    // "first" has five bytes: one more than small holds, while big has room to spare.
    uint8_t small[4], big[16];
    EXPECT_EQ(nullptr, LoadAssetFile("a.bin", small, nullptr, 0, sizeof(small)));
    EXPECT_EQ(0u, wad->GetLastSize());
    // With a buffer given, the result is that same buffer, so there is nothing to free.
    EXPECT_EQ(big, LoadAssetFile("a.bin", big, nullptr, 0, sizeof(big)));
    EXPECT_EQ(0, std::memcmp(big, "first", 5));
    EXPECT_EQ(5u, wad->GetLastSize());

    // Data file cut inside the last file: that file is refused whole, the first still reads.
    wad->Reset();
    // Eight bytes still hold the five of "first", but not all eleven of both files.
    fs::resize_file(scratch / "LIBRARY/PCWOR.R2F", 8);
    // The index is whole, so opening succeeds; the shortage shows only when b.bin is loaded.
    ASSERT_EQ(1, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
    EXPECT_EQ("(null)", Load("b.bin", 0));
    EXPECT_EQ("first", Load("a.bin", 0));
}

// Each entry breaks one rule, or none, and the loads at the end tell which were indexed.
TEST_F(AssetArchive, IndexGroupsFollowTheReaderRules)
{
    // A hand-made index: only files with a positive usize before FILE, after a folder group, are indexed.
    content::R2Writer index("root");
    index.BeginGroup("early.bin"); // before any folder group
    index.AddInt("usize", 1);
    index.AddData("FILE", 0);
    index.EndGroup();
    index.BeginGroup("\\Data");
    // late.bin has its size after FILE, zero.bin has a size of 0, and the last name carries blanks
    // and capitals that the lookup must ignore.
    for (const char* name : {"ok.bin", "zero.bin", "late.bin", "[SYSTEM] info", " Trim.BIN\t"})
    {
        index.BeginGroup(name);
        if (std::string(name) == "late.bin")
            index.AddData("FILE", 0), index.AddInt("usize", 2);
        else
            index.AddInt("usize", std::string(name) == "zero.bin" ? 0 : 2), index.AddData("FILE", 2);
        index.EndGroup();
    }
    index.EndGroup();
    const std::vector<uint8_t> world = index.Finish({4096, 0, 4096});
    WriteFile(scratch / "LIBRARY/PCWOR.R2", std::string(world.begin(), world.end()));
    // FILE is the offset in this data and usize the length: offset 2 and size 2 skip "xx" and give
    // "OK".
    WriteFile(scratch / "LIBRARY/PCWOR.R2F", "xxOK");
    // An index without files is still needed, as Open wants a locale archive beside the world one.
    content::R2Writer empty("root");
    const std::vector<uint8_t> locale = empty.Finish();
    WriteFile(scratch / "LIBRARY/PCENG.R2", std::string(locale.begin(), locale.end()));
    WriteFile(scratch / "LIBRARY/PCENG.R2F", "");
    ASSERT_EQ(1, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));

    EXPECT_EQ("OK", Load("data\\ok.bin", 0));
    EXPECT_EQ("OK", Load("data\\trim.bin", 0));
    EXPECT_EQ("(null)", Load("data\\zero.bin", 0));
    EXPECT_EQ("(null)", Load("data\\late.bin", 0));
    EXPECT_EQ("(null)", Load("early.bin", 0));
    EXPECT_EQ("(null)", Load("data\\[system] info", 0));
}

TEST_F(AssetArchive, LocaleIndexMustFitTheWorldIndexBlocks)
{
    // The packer pads the world index to the largest locale index.
    WriteFile(scratch / "src/world/a.bin", "a");
    // Forty names make the locale index much larger than that of a world tree with a single file.
    for (int i = 0; i < 40; ++i)
        WriteFile(scratch / "src/ENG/many" / ("file" + std::to_string(i) + ".bin"), "e");
    ASSERT_EQ(1, PackAndOpen());
    EXPECT_EQ("e", Load("many\\file39.bin", 0));

    // An unpadded world index refuses the larger locale index; the world archive keeps answering.
    wad->Reset();
    // The packer's steps by hand: collect the files, give them their places, then build the index
    // from those places, this time without padding. The data file from PackAndOpen stays, as the
    // same tree is laid out again.
    std::vector<content::ArchiveEntry> entries = content::CollectArchiveFiles(scratch / "src/world");
    content::LayOutArchive(entries);
    const std::vector<uint8_t> small = content::BuildArchiveIndex(entries, 1, 0).Finish();
    WriteFile(scratch / "LIBRARY/PCWOR.R2", std::string(small.begin(), small.end()));
    // Answers 0 because of the locale index, although the world archive did open, as the next load
    // shows.
    EXPECT_EQ(0, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
    EXPECT_EQ(0, wad->IsOpen());
    EXPECT_EQ("a", Load("a.bin", 0));
    EXPECT_EQ(1, wad->ReopenLocale(1)); // a fresh tree has no such limit
    EXPECT_EQ(1, wad->IsOpen());
    EXPECT_EQ("e", Load("many\\file39.bin", 0));
}

TEST_F(AssetArchive, DamagedIndexesFailToOpen)
{
    WriteFile(scratch / "src/world/a.bin", "a");
    ASSERT_EQ(1, PackAndOpen());
    // Lets go of the good archives first, so that the loads below can't be answered from an index
    // already read.
    wad->Reset();
    const std::vector<uint8_t> good = content_test::ReadFile(scratch / "LIBRARY/PCWOR.R2");
    // Drops the last five bytes, which cuts the index short while its beginning stays valid.
    WriteFile(scratch / "LIBRARY/PCWOR.R2", std::string(good.begin(), good.end() - 5));
    EXPECT_EQ(0, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
    // Unlike a locale index that doesn't fit, a damaged world index leaves nothing to answer.
    EXPECT_EQ("(null)", Load("a.bin", 0));
    fs::remove(scratch / "LIBRARY/PCWOR.R2");
    EXPECT_EQ(0, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
}

TEST(ArchivePacker, RefusesNamesTheReaderCannotFind)
{
    const fs::path scratch = content_test::ScratchFolder();
    // file is one path, or several joined by '|'; reason is a piece of text the error must
    // contain, so a refusal on other grounds fails the test.
    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"Data/A.bin|data/a.BIN", "same name"},      {"x/[SYSTEM].bin", "[SYSTEM]"},
        {"assets/english/p_string.sin", "language"}, {"x/ lead.bin", "blank"},
        {"x/back\\slash.bin", "backslash"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A root for each case, so that the files of one can't cause the refusal of another.
        const fs::path root = scratch / std::to_string(n++);
        std::string files = c.file;
        // Writes the name before each bar, then erases it with the bar; the last name remains for
        // the line after the loop. "Data/A.bin|data/a.BIN" makes two files that differ only by
        // case.
        for (size_t bar; (bar = files.find('|')) != std::string::npos; files.erase(0, bar + 1))
            WriteFile(root / files.substr(0, bar), "1");
        WriteFile(root / files, "1");
        try
        {
            content::CollectArchiveFiles(root);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.file << " was accepted";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.reason)) << e.what();
        }
    }
    // Empty files are left out, and said so.
    WriteFile(scratch / "e/empty.bin", "");
    // A second file that is kept, so the count of 1 shows that only the empty one was left out.
    WriteFile(scratch / "e/full.bin", "1");
    std::vector<std::string> skipped;
    EXPECT_EQ(1u, content::CollectArchiveFiles(scratch / "e", &skipped).size());
    ASSERT_EQ(1u, skipped.size());
    EXPECT_NE(std::string::npos, skipped[0].find("empty.bin"));
}

TEST(ContentTool, PacksArchivesTheReaderOpens)
{
    const fs::path scratch = content_test::ScratchFolder();
    WriteFile(scratch / "world/Menus/Main.pag", "menu");
    WriteFile(scratch / "eng/assets/p_string.sin", "eng");
    // Runs the tool itself, so its arguments and exit status are tested along with the archives it
    // writes.
    const auto run = content_test::RunContentTool(
        {"pack", "--platform", "PC", "--out", (scratch / "LIBRARY").string(), "--world",
         (scratch / "world").string(), "--locale", "ENG=" + (scratch / "eng").string()},
        scratch);
    ASSERT_EQ(0, run.status) << run.errors;
    // There is no fixture here, so the test sets the path root and resets the shared archive
    // object itself.
    platform::SetPathRoot(scratch.string());
    cWadSystem* wad = cWadSystem::Get();
    wad->Reset();
    ASSERT_EQ(1, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
    std::unique_ptr<uint8_t[]> menu(LoadAssetFile("MENUS\\MAIN.PAG", nullptr, nullptr, 0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(0, std::memcmp(menu.get(), "menu", 4));
    wad->Reset();
    platform::SetPathRoot("");

    // The world folder was never made; the tool must answer status 1 and name the reason.
    const auto bad = content_test::RunContentTool(
        {"pack", "--out", (scratch / "o").string(), "--world", (scratch / "nowhere").string()}, scratch);
    EXPECT_EQ(1, bad.status);
    EXPECT_NE(std::string::npos, bad.errors.find("not a folder")) << bad.errors;
    // The world folder is good this time, so the failure comes from the locale argument.
    EXPECT_EQ(1, content_test::RunContentTool({"pack", "--platform", "PC", "--out", (scratch / "o").string(),
                                               "--world", (scratch / "world").string(), "--locale", "XYZ=x"},
                                              scratch)
                     .status);
}

TEST(ContentTool, BuildHelperPackedTheFixtureArchives)
{
    // These archives were packed during the build; the test only opens them, which checks the
    // build's packing step.
    platform::SetPathRoot(TOLVANE_BUILT_FIXTURES);
    cWadSystem* wad = cWadSystem::Get();
    wad->Reset();
    ASSERT_EQ(1, wad->Open(1, 1, ".\\LIBRARY\\", ".\\"));
    // The first element spells out its pair type so that the type of the list can be deduced. Both
    // texts keep the newline at their end.
    for (const auto& [path, text] : {std::pair<const char*, std::string>{"menus\\main.pag", "world menu\n"},
                                     {"ASSETS\\ENGLISH\\P_STRING.SIN", "english texts\n"}})
    {
        std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path, nullptr, nullptr, 0));
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(text, std::string(reinterpret_cast<char*>(bytes.get()), wad->GetLastSize()));
    }
    wad->Reset();
    platform::SetPathRoot("");
}

// Loads one archived and one loose file, since both ways of reading must take their memory from
// the heap that is passed in.
TEST_F(AssetArchive, BuffersComeFromTheCallersHeap)
{
    WriteFile(scratch / "src/world/a.bin", "archived");
    WriteFile(scratch / "loose.bin", "loose");
    ASSERT_EQ(1, PackAndOpen());
    cHeap heap;
    ASSERT_EQ(1, heap.Create(1 << 16, "assets"));
    for (const auto& [path, looseFirst] : {std::pair<const char*, int>{"a.bin", 0}, {"loose.bin", 1}})
    {
        uint8_t* bytes = LoadAssetFile(path, nullptr, &heap, looseFirst);
        ASSERT_NE(nullptr, bytes) << path;
        EXPECT_EQ(1, heap.Owns(bytes)) << path;
        // The address must be a multiple of 64.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(bytes) % 64) << path;
        // The caller owns the bytes and gives them back to the same heap, not to delete[] as in
        // Load.
        EXPECT_EQ(1, heap.Free(bytes));
    }
}
