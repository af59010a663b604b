// The game's database files and save games, loaded through a real game core on the compiled sample content.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "engine/core/date_time.h"
#include "engine/core/zip_stream.h"
#include "game/world/game_core.h"
#include "game/world/record_file.h"
#include "harness/fuzz_loaders.h"
#include "harness/fuzz_support.h"

namespace fuzz
{
namespace
{
std::unique_ptr<cGameCore> s_worldCore;

// A core with the sample world's database loaded, as a new game has it before its clubs come in.
cGameCore& WorldCore()
{
    if (!s_worldCore)
    {
        UseFileSystemRoot();
        s_worldCore = std::make_unique<cGameCore>();
        const cDateTime start(cGameCore::kStartDateWord);
        const std::string root = GamePath(SampleRoot());
        if (s_worldCore->Init(root.c_str(), &start, 1, 0, nullptr, nullptr, nullptr, nullptr) != 0)
            std::abort(); // the sample content itself does not load
    }
    return *s_worldCore;
}

// A folder under the scratch folder as a game path.
std::string ScratchGameFolder(const std::string& relative)
{
    return GamePath(ScratchFolder() + "/" + relative);
}

// The clubs of one playable country and of the common folder, for players to find their clubs.
void LoadSampleClubs(cGameCore& core)
{
    const std::string assets = std::string(core.GetAssetRoot()) + "\\ASSETS";
    core.clubs.Init();
    core.clubs.LoadBin((assets + "\\HARLAND").c_str());
    core.clubs.LoadBin(assets.c_str());
}

// The chunk stream of a short sample game with a human manager, as raw blocks (the edited-save form).
const std::vector<uint8_t>& SampleSaveBlocks()
{
    static const std::vector<uint8_t> blocks = [] {
        DropWorldCore();
        const std::string file = ScratchFolder() + "/SAMPLE.SAV";
        {
            cHeadlessGame game;
            if (game.NewGame(SampleRoot(), kSampleGameSeed, {29}) != 0 ||
                game.JoinAsManager(kSampleGameClub) != 0 || game.AdvanceDays(kSampleGameDays) != kSampleGameDays ||
                game.SaveGame(file) != 0)
                std::abort(); // the sample game itself cannot be played and saved
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> save{std::istreambuf_iterator<char>(in), {}};
        std::vector<uint8_t> unpacked = UnpackSave(save);
        if (unpacked.empty()) std::abort();
        return unpacked;
    }();
    return blocks;
}

uint32_t TakeU32(const uint8_t*& at, const uint8_t* end)
{
    uint32_t value = 0;
    for (int i = 0; i < 4 && at < end; ++i)
        value |= uint32_t(*at++) << (8 * i);
    return value;
}

void LoadSaveFile(const std::string& file)
{
    DropWorldCore(); // one core at a time: the game's views follow the newest
    cHeadlessGame game;
    game.LoadGame(SampleRoot(), file);
}
} // namespace

void DropWorldCore()
{
    s_worldCore.reset();
}

void FeedRecordFile(const uint8_t* data, size_t size)
{
    if (size < 2) return;
    const uint32_t recordSize = uint32_t(data[0]) | (uint32_t(data[1]) << 8);
    UseFileSystemRoot();
    const std::string path = WriteScratchFile("ASSETS/FUZZ.BIN", data + 2, size - 2);
    cRecordFile file;
    if (file.Load(GamePath(path).c_str(), recordSize) != 0) return;
    uint32_t sum = 0;
    for (int32_t i = -1; i <= file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        // A word that runs past the record reads as 0, never past it.
        for (size_t at = 0; at <= recordSize; ++at)
            sum += record.U32(at);
    }
    (void)sum;
}

void FeedClubs(const uint8_t* data, size_t size)
{
    cGameCore& core = WorldCore();
    WriteScratchFile("ASSETS/FUZZ/CLUBS.BIN", data, size);
    core.clubs.Init();
    core.clubs.LoadBin(ScratchGameFolder("ASSETS/FUZZ").c_str());
    (void)core.clubs.SumChecksums();
}

void FeedPlayers(const uint8_t* data, size_t size)
{
    cGameCore& core = WorldCore();
    WriteScratchFile("ASSETS/FUZZ/PLAYERS.BIN", data, size);
    LoadSampleClubs(core);
    core.players.Init(core.GetAssetRoot());
    core.players.LoadBin(ScratchGameFolder("ASSETS/FUZZ").c_str());
    (void)core.players.SumChecksums();
    core.players.CountActive();
}

void FeedManagers(const uint8_t* data, size_t size)
{
    cGameCore& core = WorldCore();
    WriteScratchFile("MANAGERS/ASSETS/MANAGERS.BIN", data, size);
    core.managers.LoadBin(ScratchGameFolder("MANAGERS").c_str());
    (void)core.managers.ListUnemployed(nullptr);
}

void FeedSave(const uint8_t* data, size_t size)
{
    LoadSaveFile(WriteScratchFile("FUZZ.SAV", data, size));
}

void FeedEditedSave(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file = EditSampleSave(data, size);
    LoadSaveFile(WriteScratchFile("EDITED.SAV", file.data(), file.size()));
}

} // namespace fuzz

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One block as the save stream writes it: packed size, raw size, the packed bytes; sizes only when it cannot
// be packed.
void PackBlock(cZipStream& zip, const uint8_t* data, uint32_t length, std::vector<uint8_t>& out)
{
    uint32_t packedSize = 0;
    uint8_t* packed = length ? zip.Compress(data, length, nullptr, &packedSize) : nullptr;
    PutU32(out, packed ? packedSize : 0);
    PutU32(out, length);
    if (packed)
    {
        out.insert(out.end(), packed, packed + packedSize);
        zip.FreeResult(packed);
    }
}

// The sample game's blocks, raw and packed, so an edit repacks only the blocks it touched.
struct SampleBlocks
{
    std::vector<std::vector<uint8_t>> raw;
    std::vector<std::vector<uint8_t>> packed;
};
const SampleBlocks& SampleSave()
{
    static const SampleBlocks blocks = [] {
        SampleBlocks b;
        const std::vector<uint8_t>& base = fuzz::SampleSaveBlocks();
        cZipStream zip;
        zip.SetHeap(nullptr);
        for (size_t at = 0; at + 4 <= base.size();)
        {
            const uint32_t length = GetU32(&base[at]);
            b.raw.emplace_back(base.begin() + ptrdiff_t(at + 4), base.begin() + ptrdiff_t(at + 4 + length));
            b.packed.emplace_back();
            PackBlock(zip, b.raw.back().data(), length, b.packed.back());
            at += 4 + length;
        }
        zip.Release();
        return b;
    }();
    return blocks;
}
} // namespace

std::vector<uint8_t> EditSampleSave(const uint8_t* data, size_t size)
{
    using fuzz::TakeU32;
    const SampleBlocks& base = SampleSave();
    std::vector<std::vector<uint8_t>> blocks = base.raw;
    std::vector<bool> edited(blocks.size(), false);
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    while (at < end && !blocks.empty())
    {
        const uint8_t op = *at++;
        const size_t index = TakeU32(at, end) % blocks.size();
        std::vector<uint8_t>& block = blocks[index];
        edited[index] = true;
        const size_t offset = TakeU32(at, end) % (block.size() + 1);
        switch (op % 4)
        {
        case 0: // overwrite
        case 1: // insert
        {
            const size_t declared = at < end ? *at++ : 0;
            const size_t length = std::min(declared, size_t(end - at));
            if (op % 4 == 0)
                std::copy(at, at + std::min(length, block.size() - offset), block.begin() + ptrdiff_t(offset));
            else
                block.insert(block.begin() + ptrdiff_t(offset), at, at + length);
            at += length;
            break;
        }
        case 2: // erase
        {
            const size_t declared = at < end ? *at++ : 0;
            const size_t length = std::min(declared, block.size() - offset);
            block.erase(block.begin() + ptrdiff_t(offset), block.begin() + ptrdiff_t(offset + length));
            break;
        }
        default: // the stream ends here
            block.resize(offset);
            blocks.resize(index + 1);
            edited.resize(index + 1);
            break;
        }
    }
    std::vector<uint8_t> file;
    cZipStream zip;
    zip.SetHeap(nullptr);
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        if (edited[i])
            PackBlock(zip, blocks[i].data(), uint32_t(blocks[i].size()), file);
        else
            file.insert(file.end(), base.packed[i].begin(), base.packed[i].end());
    }
    zip.Release();
    return file;
}

std::vector<uint8_t> PackEditedSave(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    cZipStream zip;
    zip.SetHeap(nullptr);
    for (size_t at = 0; at + 4 <= size;)
    {
        const size_t length = std::min<size_t>(GetU32(data + at), size - at - 4);
        at += 4;
        PackBlock(zip, data + at, uint32_t(length), file);
        at += length;
    }
    zip.Release();
    return file;
}

std::vector<uint8_t> UnpackSave(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> blocks;
    std::vector<uint8_t> raw(cHeadlessGame::kJobBufferSize);
    cZipStream zip;
    zip.SetHeap(nullptr);
    size_t at = 0;
    while (at + 8 <= file.size())
    {
        const uint32_t packedSize = GetU32(&file[at]);
        const uint32_t rawSize = GetU32(&file[at + 4]);
        if (packedSize == 0 && rawSize == 0) break; // the padding after the last block
        at += 8;
        uint32_t size = uint32_t(raw.size());
        if (packedSize > file.size() - at ||
            !zip.Decompress(&file[at], packedSize, raw.data(), &size) || size != rawSize)
        {
            blocks.clear();
            break;
        }
        PutU32(blocks, rawSize);
        blocks.insert(blocks.end(), raw.begin(), raw.begin() + rawSize);
        at += packedSize;
    }
    zip.Release();
    return blocks;
}
