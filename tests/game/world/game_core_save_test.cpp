#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/common/headless_game.h"
#include "core_test_support.h"
#include "engine/core/pool_heap.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

#include <zlib.h>

namespace
{
std::string ReadFile(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A new game on the sample world run for some days and saved; the file's bytes.
// stateAfterSave: the generator's state right after the save, before the game is destroyed (taking the
// generated players out of the game moves it).
std::string PlayAndSave(const SampleContent& content, int32_t seed, int32_t days, const char* file,
                        uint32_t* stateAfterSave = nullptr)
{
    cGameCore core;
    StartSampleGame(core, seed);
    for (int32_t day = 0; day < days; ++day)
        EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(SaveThroughStep(core, content.File(file).c_str()), 0);
    if (stateAfterSave) *stateAfterSave = GetRandomSeed();
    return ReadFile(content.Native(file));
}
} // namespace

TEST(GameCoreSave, TheSameSeedGivesTheSameFileAfterFourHundredDays)
{
    SampleContent content;
    const std::string first = PlayAndSave(content, 4242, 400, "first.sav");
    const std::string second = PlayAndSave(content, 4242, 400, "second.sav");
    ASSERT_EQ(first.size(), 3000000u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(PlayAndSave(content, 4243, 400, "other.sav") == first);
}

TEST(GameCoreSave, ALoadedGameSavesTheSameFileAndGoesOnAsBefore)
{
    SampleContent content;
    uint32_t state = 0;
    const std::string saved = PlayAndSave(content, 77, 30, "slot.sav", &state);

    // As the shell rebuilds the core before a load: a fresh Init with another seed, then the queued load.
    RecordingCore core;
    ASSERT_EQ(InitCore(core, 5), 0);
    TitleCapture titles;
    ASSERT_EQ(LoadThroughStep(core, content.File("slot.sav").c_str()), 0);
    EXPECT_EQ(titles.Get(), "Init Name Generator\nCore Part 2 - Completed Sucessfully\n");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.GetGameSeed(), 77);
    EXPECT_EQ(GetRandomSeed(), state);
    EXPECT_EQ(core.clock.GetTime(),
              cDateTime(cGameCore::kStartDateWord).GetMinutes() + 30 * cGameClock::kMinutesPerDay);

    ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == saved);
    EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(core.steps.load(), 1);
}

// How many pools of that name the core system holds.
static int32_t PoolsNamed(const char* name)
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < cHeapRegistry::kMaxHeaps; ++slot)
        if (const cHeap* heap = GetSystem().heaps.GetHeap(slot); heap && std::string(heap->GetName()) == name)
            ++count;
    return count;
}

// The second load into one core replaces the first one's pools (whose clubs and players go first) and gives
// the saved game again, every player and club in a block of the new pools.
TEST(GameCoreSave, ASecondLoadIntoTheSameCoreGivesTheSavedGameFromNewPools)
{
    SampleContent content;
    const std::string saved = PlayAndSave(content, 77, 30, "slot.sav");
    {
        cGameCore core;
        ASSERT_EQ(InitCore(core, 5), 0);
        ASSERT_EQ(LoadThroughStep(core, content.File("slot.sav").c_str()), 0);
        ASSERT_NE(core.players.GetPool(), nullptr);
        ASSERT_NE(core.clubs.GetPool(), nullptr);
        EXPECT_EQ(core.clubs.GetPool()->GetBlockCount(), static_cast<uint32_t>(core.clubs.GetCount()) + 1);
        ASSERT_TRUE(AdvanceOneDay(core));
        ASSERT_TRUE(AdvanceOneDay(core));

        ASSERT_EQ(LoadThroughStep(core, content.File("slot.sav").c_str()), 0) << core.saveStream.GetFailure();
        EXPECT_EQ(PoolsNamed("Players"), 1);
        EXPECT_EQ(PoolsNamed("Clubs"), 1);
        for (const cPlayer& player : core.players)
            ASSERT_TRUE(core.players.GetPool()->Owns(&player)) << player.GetRef().index;
        for (const cClub& club : core.clubs)
            ASSERT_TRUE(core.clubs.GetPool()->Owns(&club)) << club.GetRef().index;
        ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
        EXPECT_TRUE(ReadFile(content.Native("again.sav")) == saved);
        EXPECT_TRUE(AdvanceOneDay(core));
    }
    // The core's pools go with it.
    EXPECT_EQ(PoolsNamed("Players"), 0);
    EXPECT_EQ(PoolsNamed("Clubs"), 0);
}

// A game saved before its first day: the clubless players of the database are saved as the database made
// them, and the load must not release them again.
TEST(GameCoreSave, AGameSavedOnItsFirstDayLoadsAndSavesTheSameFile)
{
    SampleContent content;
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 3), 0);
    ASSERT_EQ(game.SaveGame(content.Native("start.sav")), 0);
    ASSERT_EQ(game.LoadGame(TOLVANE_SAMPLE_ROOT, content.Native("start.sav")), 0);
    ASSERT_EQ(game.SaveGame(content.Native("again.sav")), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == ReadFile(content.Native("start.sav")));
}

// A load replaces the whole game: a game with a human manager, then one without, loaded into one core, gives
// exactly the second game.
TEST(GameCoreSave, ALoadLeavesNothingOfTheGameBeforeIt)
{
    SampleContent content;
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 11), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ASSERT_EQ(game.AdvanceDays(2), 2);
        ASSERT_EQ(game.SaveGame(content.Native("with.sav")), 0);
    }
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 12), 0);
        ASSERT_EQ(game.AdvanceDays(2), 2);
        ASSERT_EQ(game.SaveGame(content.Native("without.sav")), 0);
    }
    cGameCore core;
    ASSERT_EQ(InitCore(core, 5), 0);
    ASSERT_EQ(LoadThroughStep(core, content.File("with.sav").c_str()), 0);
    ASSERT_NE(core.users.GetCurrentUser(), nullptr);
    ASSERT_EQ(LoadThroughStep(core, content.File("without.sav").c_str()), 0);
    EXPECT_EQ(core.users.GetCurrentUser(), nullptr);
    EXPECT_EQ(core.users.GetCount(), 0);
    ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == ReadFile(content.Native("without.sav")));
}

// The names the generator would give: a few seeds' picks for every usable country.
std::vector<uint32_t> NamePicks(cNameGenerator& names)
{
    std::vector<uint32_t> picks{static_cast<uint32_t>(names.GetUsableCount())};
    for (int32_t i = 0; i < names.GetUsableCount(); ++i)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            picks.push_back(names.PickFirstName(seed, names.GetUsableCountry(i)));
            picks.push_back(names.PickSurname(seed, names.GetUsableCountry(i)));
        }
    return picks;
}

// The generator learns from the players a new game starts with; a loaded game's players are others (born,
// retired, moved in play), so it names people from what the saved game learnt, not from them. Here every
// player of one usable country takes another nationality before the save: learnt anew, that country would
// have no names.
TEST(GameCoreSave, ALoadedGameNamesPeopleFromWhatTheSavedGameLearnt)
{
    SampleContent content;
    std::vector<uint32_t> learnt;
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 21), 0);
        cGameCore& core = *game.GetCore();
        ASSERT_GE(core.nameGenerator.GetUsableCount(), 2);
        const RecordRef gone = core.nameGenerator.GetUsableCountry(0);
        const RecordRef other = core.nameGenerator.GetUsableCountry(1);
        for (int32_t i = 1; i <= core.players.GetHighestIndex(); ++i)
            if (cPlayer* p = core.players.Get(i); p && p->GetCountryRef() == gone) p->SetCountry(other);
        learnt = NamePicks(core.nameGenerator);
        ASSERT_EQ(game.SaveGame(content.Native("names.sav")), 0);
    }
    cHeadlessGame game;
    ASSERT_EQ(game.LoadGame(TOLVANE_SAMPLE_ROOT, content.Native("names.sav")), 0);
    EXPECT_TRUE(game.GetCore()->nameGenerator.IsRestored());
    EXPECT_EQ(NamePicks(game.GetCore()->nameGenerator), learnt);
}

TEST(GameCoreSave, AFailedLoadIsAnsweredAndLeavesTheCoreIdle)
{
    SampleContent content;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 1), 0);
    TitleCapture titles;
    EXPECT_EQ(LoadThroughStep(core, content.File("missing.sav").c_str()), 13);
    EXPECT_EQ(titles.Get(), "");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_FALSE(core.IsHalted());
}

namespace
{
void WriteBytes(const std::string& native, const std::string& bytes)
{
    std::ofstream(native, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<long>(bytes.size()));
}

struct Block
{
    size_t offset;
    uint32_t packed;
    uint32_t raw;
};

// The file's blocks: each a packed size, a raw size and the packed bytes.
std::vector<Block> BlocksOf(const std::string& bytes)
{
    std::vector<Block> blocks;
    for (size_t at = 0; at + 8 <= bytes.size();)
    {
        cRecordReader r(reinterpret_cast<const uint8_t*>(bytes.data()) + at, 8);
        const Block block{at, r.U32(0), r.U32(4)};
        if (block.packed == 0) break;
        blocks.push_back(block);
        at += 8 + block.packed;
    }
    return blocks;
}

std::string PatchWord(std::string bytes, size_t at, uint32_t value)
{
    uint8_t word[4];
    cRecordWriter(word, 4).U32(0, value);
    bytes.replace(at, 4, reinterpret_cast<const char*>(word), 4);
    return bytes;
}

// The first block again with its first chunk header's record size changed, packed anew.
std::string WithFirstChunkSizeChanged(const std::string& bytes, const Block& first)
{
    std::vector<uint8_t> raw(first.raw);
    uLongf rawSize = first.raw;
    EXPECT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(bytes.data()) + first.offset + 8,
                         first.packed),
              Z_OK);
    cRecordWriter(raw.data(), 4).U16(2, static_cast<uint16_t>(cRecordReader(raw.data(), 4).U16(2) + 1));
    std::vector<uint8_t> packed(compressBound(first.raw));
    uLongf packedSize = packed.size();
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), first.raw), Z_OK);
    uint8_t sizes[8];
    cRecordWriter(sizes, 8).U32(0, static_cast<uint32_t>(packedSize));
    cRecordWriter(sizes, 8).U32(4, first.raw);
    std::string out(reinterpret_cast<const char*>(sizes), 8);
    out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
    out.append(bytes, first.offset + 8 + first.packed, std::string::npos);
    return out;
}
} // namespace

// A save stays readable by a build whose blocks are inflated by zlib: every block of a new save is one
// complete zlib stream, ending exactly at its packed size, that inflates to exactly its raw size; together
// the blocks give the chunk stream from its first header on.
TEST(GameCoreSave, EveryBlockOfANewSaveInflatesWithZlib)
{
    SampleContent content;
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 9), 0);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_EQ(game.AdvanceDays(3), 3);
    ASSERT_EQ(game.SaveGame(content.Native("zlib.sav")), 0);
    const std::string bytes = ReadFile(content.Native("zlib.sav"));
    const std::vector<Block> blocks = BlocksOf(bytes);
    ASSERT_GE(blocks.size(), 2u);

    std::vector<uint8_t> chunkStream;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const Block& b = blocks[i];
        ASSERT_LE(b.offset + 8 + b.packed, bytes.size()) << "block " << i;
        // One byte of room more than the raw size, so a block that inflates longer is seen.
        std::vector<uint8_t> raw(size_t{b.raw} + 1);
        uLongf rawSize = raw.size();
        uLong packedSize = b.packed;
        ASSERT_EQ(uncompress2(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(bytes.data()) + b.offset + 8,
                              &packedSize),
                  Z_OK)
            << "block " << i;
        EXPECT_EQ(rawSize, b.raw) << "block " << i;
        EXPECT_EQ(packedSize, b.packed) << "block " << i;
        chunkStream.insert(chunkStream.end(), raw.begin(), raw.begin() + static_cast<long>(rawSize));
    }
    ASSERT_GE(chunkStream.size(), size_t{SaveChunkHeader::kSize});
    uint8_t first[SaveChunkHeader::kSize];
    std::copy_n(chunkStream.begin(), SaveChunkHeader::kSize, first);
    EXPECT_STREQ(SaveChunkHeader::Unpack(first).tag, "TIME");
}

// A load that fails leaves the game in hand exactly as it was: every damaged file gives its error, the next
// save is the save before the attempts, and the days after them are the days the game would have played.
TEST(GameCoreSave, AFailedLoadLeavesTheRunningGameAsItWas)
{
    SampleContent content;
    std::string before;
    std::string later;
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 21), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ASSERT_EQ(game.AdvanceDays(20), 20);
        ASSERT_EQ(game.SaveGame(content.Native("before.sav")), 0);
        before = ReadFile(content.Native("before.sav"));
        ASSERT_EQ(game.AdvanceDays(3), 3);
        ASSERT_EQ(game.SaveGame(content.Native("later.sav")), 0);
        later = ReadFile(content.Native("later.sav"));
    }
    const std::vector<Block> blocks = BlocksOf(before);
    ASSERT_GE(blocks.size(), 3u);
    const size_t second = blocks[1].offset;
    std::string dropped = before;
    dropped.erase(second, 8 + blocks[1].packed);
    std::string flipped = before;
    flipped[second + 8 + 5] ^= 0x40;

    constexpr int32_t kAnyError = -1;
    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t result;
    } cases[] = {
        // Where a cut or a dropped block falls depends on the content: any error will do there.
        {"cut inside the clubs", before.substr(0, 16728), kAnyError},
        {"cut after the first block", before.substr(0, second), kAnyError},
        {"a flipped byte in a block", flipped, kSaveErrBadBlock},
        {"a packed size past the buffer", PatchWord(before, second, 0x7FFFFFFF), kSaveErrPackedTooLarge},
        {"a raw size past the buffer", PatchWord(before, second + 4, 0x7FFFFFFF), kSaveErrRawTooLarge},
        {"a raw size of one less", PatchWord(before, second + 4, blocks[1].raw - 1), kSaveErrBadBlock},
        {"a dropped block", dropped, kAnyError},
        {"a changed chunk header", WithFirstChunkSizeChanged(before, blocks[0]), kSaveErrBadChunk},
    };

    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 21), 0);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_EQ(game.AdvanceDays(20), 20);
    const cGameCore* core = game.GetCore();
    for (const Case& c : cases)
    {
        WriteBytes(content.Native("damaged.sav"), c.bytes);
        const int32_t result = game.LoadGame(TOLVANE_SAMPLE_ROOT, content.Native("damaged.sav"));
        if (c.result == kAnyError)
            EXPECT_NE(result, 0) << c.what;
        else
            EXPECT_EQ(result, c.result) << c.what;
        ASSERT_EQ(game.GetCore(), core) << c.what;
        EXPECT_EQ(g_GameCore, core) << c.what;
        ASSERT_EQ(game.SaveGame(content.Native("again.sav")), 0) << c.what;
        EXPECT_TRUE(ReadFile(content.Native("again.sav")) == before) << c.what;
    }
    ASSERT_EQ(game.AdvanceDays(3), 3);
    ASSERT_EQ(game.SaveGame(content.Native("again.sav")), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == later);
}

// The core's own load job over a running game: another game's save cut after some blocks is refused as it is
// by a core without a game, and the running game keeps its clock, its clubs and its players; it saves the same
// file as before and plays on.
TEST(GameCoreSave, ACutSaveLoadedIntoTheRunningCoreLeavesItsGameAsItWas)
{
    SampleContent content;
    const std::string other = PlayAndSave(content, 31, 12, "other.sav");
    const std::vector<Block> blocks = BlocksOf(other);
    ASSERT_GE(blocks.size(), 21u);
    struct Cut
    {
        size_t blocks;
        std::string file;
        int32_t result = 0;
        std::string failure;
    };
    std::vector<Cut> cuts;
    for (const size_t n : {size_t{1}, size_t{5}, size_t{20}, blocks.size() - 1})
    {
        Cut cut{n, "cut" + std::to_string(n) + ".sav", 0, {}};
        WriteBytes(content.Native(cut.file), other.substr(0, blocks[n].offset));
        cGameCore fresh;
        ASSERT_EQ(InitCore(fresh, 5), 0);
        cut.result = LoadThroughStep(fresh, content.File(cut.file).c_str());
        ASSERT_NE(cut.result, 0);
        cut.failure = fresh.saveStream.GetFailure();
        cuts.push_back(cut);
    }

    cGameCore core;
    StartSampleGame(core, 21);
    ASSERT_TRUE(AdvanceOneDay(core));
    ASSERT_EQ(SaveThroughStep(core, content.File("before.sav").c_str()), 0);
    const std::string before = ReadFile(content.Native("before.sav"));
    const uint32_t time = core.clock.GetTime();
    const int32_t clubs = core.clubs.GetCount();
    const int32_t players = core.players.GetCount();
    for (const Cut& cut : cuts)
    {
        SCOPED_TRACE(cut.blocks);
        EXPECT_EQ(LoadThroughStep(core, content.File(cut.file).c_str()), cut.result);
        EXPECT_EQ(core.saveStream.GetFailure(), cut.failure);
        EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
        EXPECT_FALSE(core.IsHalted());
        EXPECT_EQ(core.clock.GetTime(), time);
        EXPECT_EQ(core.clubs.GetCount(), clubs);
        EXPECT_EQ(core.players.GetCount(), players);
        ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
        EXPECT_TRUE(ReadFile(content.Native("again.sav")) == before);
    }
    EXPECT_TRUE(AdvanceOneDay(core));
    // Nothing is left behind in the save folder but the files the test wrote.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(content.Native("")))
        ++files;
    EXPECT_EQ(files, cuts.size() + 3);
}
