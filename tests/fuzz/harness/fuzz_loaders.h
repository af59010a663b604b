// The loaders under fuzzing. Each feeds one input of arbitrary bytes to a loader the way the game reads such
// a file, then walks what was loaded; a fault shows as a sanitizer report, a hang or a leak, never as an
// answer. Shared by the libFuzzer targets and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FuzzLoader
{
    const char* name;
    void (*feed)(const uint8_t* data, size_t size);
};

// Every loader, by the name of its target and corpus folder.
std::span<const FuzzLoader> FuzzLoaders();
const FuzzLoader* FindFuzzLoader(std::string_view name);

// The compiled sample content the game loaders run on; set once, before the first input.
void SetFuzzSampleRoot(const std::string& nativeRoot);

// The sample game the edited saves start from: a new game on the sample folders "HARLAND" and "", a human
// manager at club 1, three days played.
constexpr int32_t kSampleGameSeed = 7;
constexpr int32_t kSampleGameClub = 1;
constexpr int32_t kSampleGameDays = 3;

// An edited save: edits to the sample game's decompressed chunk stream, so the chunk handlers meet hostile
// records rather than zlib errors. Each edit is an operation byte, a block number (u32, little-endian, taken
// modulo the blocks), an offset in the block (u32, modulo its length + 1), then by operation modulo 4:
// 0 overwrites and 1 inserts the bytes after a length byte, 2 erases a length byte's worth, 3 ends the stream
// at the offset. Missing bytes read as 0. Answers the save file, packed as the save stream packs blocks.
std::vector<uint8_t> EditSampleSave(const uint8_t* data, size_t size);

// A chunk stream as raw blocks, each a u32 length (little-endian) and its bytes, packed as a save file. A
// length beyond the bytes left takes what is left; a block that cannot be packed keeps its sizes only.
std::vector<uint8_t> PackEditedSave(const uint8_t* data, size_t size);
// The raw blocks of a save file in that form; empty when the file is not a sound save.
std::vector<uint8_t> UnpackSave(const std::vector<uint8_t>& file);
