// The texture usage graph: normalised paths, ranks against the threshold and the "TEXGPH.BIN" round trip.
#include "support/scratch_folder.h"
#include "ui/runtime/ui_texgraph.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Takes the texture graph from counting to file and back. LoadOrCreate has to come first, since
// adding is refused until then; an accepted add raises the hits of one entry, found by its
// normalised path, and sorting by hits gives the order that the threshold cuts for preloading.
// BuildFile turns the entries into bytes, and the loader is then given whole and damaged copies of
// them.
TEST(UITexGraphTest, PathsFoldPlatformFoldersAndRanksMeetTheThreshold)
{
    cUI_TexGraph graph;
    EXPECT_EQ(graph.AddTexture("TEXTURES\\X.PNG", 8), nullptr); // not loaded yet
    ASSERT_EQ(graph.LoadOrCreate(nullptr, 1), 1);
    cUI_TexGraphEntry* x = graph.AddTexture(" textures\\pc\\nonfs8\\x.png\t", 8);
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->name, "TEXTURES\\X.PNG");
    EXPECT_EQ(graph.AddTexture("TEXTURES\\X.PNG", 8), x);
    EXPECT_EQ(graph.FindByPath("Textures\\PC\\FS8\\x.png"), x);
    // Two adds counted; the lookup by path did not.
    EXPECT_EQ(x->hits, 2u);
    EXPECT_EQ(graph.AddTexture("", 8), nullptr);
    EXPECT_EQ(graph.AddTexture(std::string(128, 'A').c_str(), 8), nullptr);

    // T1 gets 19 hits, T2 18, down to T9 with 11; X.PNG has 2, which makes ten entries with no
    // ties, so the sorted order is fixed.
    for (int i = 1; i < 10; ++i)
        for (int hit = 0; hit < 20 - i; ++hit)
            graph.AddTexture((std::string("T") + std::to_string(i)).c_str(), 8);
    graph.SortByHits();
    graph.SetThreshold(0.8f);
    ASSERT_EQ(graph.GetCount(), 10);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(graph.IsPreloadable(*graph.GetEntry(slot)), slot <= 7 ? 1 : 0) << slot;
    EXPECT_EQ(graph.CollectPreloadable(100).size(), 7u);
    EXPECT_EQ(graph.CollectPreloadable(3).size(), 3u);
    EXPECT_EQ(graph.GetHighestHits(), 19u);

    graph.Clear();
    EXPECT_EQ(graph.GetThreshold(), 0.0f);
    EXPECT_EQ(graph.IsLoaded(), 0);

    // The length limit holds for the path as given, even when its folded form names an entry.
    ASSERT_EQ(graph.LoadOrCreate(nullptr, 1), 1);
    // 12 + 116 = 128 characters as given, one too many, while the form without "PC" has only 125
    // and is in the graph.
    const std::string folded = "TEXTURES\\PC\\" + std::string(116, 'B');
    ASSERT_EQ(folded.size(), 128u);
    ASSERT_NE(graph.AddTexture(("TEXTURES\\" + std::string(116, 'B')).c_str(), 8), nullptr);
    EXPECT_EQ(graph.FindByPath(folded.c_str()), nullptr);
    EXPECT_EQ(graph.AddTexture(folded.c_str(), 8), nullptr);
    EXPECT_EQ(graph.GetEntry(1)->hits, 1u);
}

TEST(UITexGraphTest, RoundTripLeavesOutFixedTexturesAndKeepsLongNames)
{
    cUI_TexGraph graph;
    graph.LoadOrCreate(nullptr, 1);
    const std::string longName = "TEXTURES\\" + std::string(127 - 9, 'N');
    graph.AddTexture(longName.c_str(), 8)->width = 64;
    graph.AddTexture("TEXTURES\\B.PNG", 8);
    graph.AddFixed("TEXTURES\\TEMP.PNG", 8);
    EXPECT_EQ(graph.FindByPath("TEXTURES\\TEMP.PNG")->rank, 1);
    const std::vector<uint8_t> file = graph.BuildFile();
    // An 8-byte header and 140 bytes for each record: 288 here, as the fixed texture is not
    // written.
    ASSERT_EQ(file.size(), 8u + 2 * 140u);

    ScratchRoot root;
    ASSERT_EQ(graph.Save("TEXGPH.BIN"), 1);
    cUI_TexGraph loaded;
    ASSERT_EQ(loaded.LoadOrCreate("TEXGPH.BIN", 0), 1);
    EXPECT_EQ(loaded.GetCount(), 2);
    const cUI_TexGraphEntry* entry = loaded.FindByPath(longName.c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 64);
    EXPECT_EQ(loaded.FindByPath("TEXTURES\\TEMP.PNG"), nullptr);
    EXPECT_EQ(loaded.BuildFile(), file);
}

TEST(UITexGraphTest, ShortForeignOrOverCountedFilesAreRefused)
{
    cUI_TexGraph graph;
    graph.LoadOrCreate(nullptr, 1);
    graph.AddTexture("TEXTURES\\A.PNG", 8);
    std::vector<uint8_t> file = graph.BuildFile();
    // The cuts run 0, 7, 14 up to 147: the first two fall short of a full header, the rest end
    // inside the only record, so each must fail.
    for (size_t cut = 0; cut < file.size(); cut += 7)
        EXPECT_EQ(cUI_TexGraph().LoadFromMemory(file.data(), cut), cut < 8 ? 0 : (cut < 148 ? 0 : 1)) << cut;
    std::vector<uint8_t> huge = file;
    // This is the count's top byte, as the low byte comes first: 1 becomes 0x7F000001, and times
    // 140 that no longer fits 32 bits.
    huge[7] = 0x7F; // two billion records in a 148-byte file
    EXPECT_EQ(cUI_TexGraph().LoadFromMemory(huge.data(), huge.size()), 0);
    std::vector<uint8_t> foreign = file;
    foreign[0] = 'X';
    EXPECT_EQ(cUI_TexGraph().LoadFromMemory(foreign.data(), foreign.size()), 0);
    // A name without its terminator is cut at 127 characters.
    std::vector<uint8_t> unterminated = file;
    // The name fills the record's first 128 bytes, so this overwrites its terminator too.
    std::fill(unterminated.begin() + 8, unterminated.begin() + 8 + 128, 'Q');
    cUI_TexGraph reader;
    ASSERT_EQ(reader.LoadFromMemory(unterminated.data(), unterminated.size()), 1);
    EXPECT_EQ(std::string(reader.GetEntry(1)->name).size(), 127u);
}

} // namespace
