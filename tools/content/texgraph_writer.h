// "TEXGPH.BIN": the texture usage graph the UI's start-up preload ranks its pictures by. The magic "TXG\0", a
// u32 record count, then 140-byte records: the name (at most 127 characters, zero-filled to 128), u32 hits,
// u16 width, u16 height, u32 depth.
//
// Readable source, one picture a line ('#' starts a comment line):
//   <hits> <width> <height> <depth> <path>
// The path is the texture's asset path as the pages name it ("TEXTURES\BG\MAIN1.PNG"), each path once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct TexGraphEntry
{
    std::string path;
    uint32_t hits = 0;
    uint32_t width = 0, height = 0, depth = 0;
};

// Throws std::runtime_error "<source>:<line>: <message>" for a line it cannot take.
std::vector<TexGraphEntry> ParseTexGraphText(const std::string& text, const std::string& sourceName);
std::vector<uint8_t> BuildTexGraphFile(const std::vector<TexGraphEntry>& entries);
} // namespace content
