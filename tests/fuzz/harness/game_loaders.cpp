// The game's database files and save games, loaded through a real game core on the compiled sample content.
#include <algorithm>
#include <cstdlib>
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

// The folder of the scratch files as a game path, written as the game writes folders.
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

void LoadSaveFile(const std::string& file)
{
    DropWorldCore(); // one core at a time: the game's views follow the newest
    cHeadlessGame game;
    if (game.LoadGame(SampleRoot(), file) != 0) return;
    // A loaded game must save again.
    game.SaveGame(ScratchFolder() + "/RESAVE.SAV");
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
    const std::vector<uint8_t> file = PackEditedSave(data, size);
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
} // namespace

std::vector<uint8_t> PackEditedSave(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    cZipStream zip;
    zip.SetHeap(nullptr);
    size_t at = 0;
    while (at + 4 <= size)
    {
        size_t length = GetU32(data + at);
        at += 4;
        length = std::min<size_t>({length, size - at, size_t(cHeadlessGame::kJobBufferSize)});
        uint32_t packedSize = 0;
        uint8_t* packed = length ? zip.Compress(data + at, uint32_t(length), nullptr, &packedSize) : nullptr;
        PutU32(file, packed ? packedSize : 0);
        PutU32(file, uint32_t(length));
        if (packed)
        {
            file.insert(file.end(), packed, packed + packedSize);
            zip.FreeResult(packed);
        }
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
