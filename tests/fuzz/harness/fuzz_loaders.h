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

// An edited save: the chunk stream of a save as raw blocks, each a u32 length (little-endian) and its bytes.
// The loader packs each block as the save stream does, so the chunk handlers meet the bytes themselves.
// A length beyond the bytes left takes what is left; one beyond the save stream's block size is cut to it.
std::vector<uint8_t> PackEditedSave(const uint8_t* data, size_t size);
// The raw blocks of a save file in the edited-save form; empty when the file is not a sound save.
std::vector<uint8_t> UnpackSave(const std::vector<uint8_t>& file);
