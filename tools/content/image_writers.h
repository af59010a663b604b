// Picture file writers: a qImage into the bytes of a ".qmg", ".tga", ".bmp", JPEG, ".dds" or PNG file, each
// laid out the way the engine's loader for it reads. The content compiler writes the sample pictures with
// them and the tests build their fixtures with them. An empty image, or one a format cannot hold, throws
// std::invalid_argument.
#pragma once

#include "engine/image/q_image.h"

#include <cstdint>
#include <vector>

namespace content
{
// FORM "QIMG": VERS, USZE, VSZE, PSZE, MIPS, TYPE and DATA (the image's whole block as it lies in memory).
std::vector<uint8_t> BuildQmgFile(const Quarry_lib::qImage& image, uint32_t version = 1);

struct TgaOptions
{
    bool runLength = false;   // types 9 and 10
    bool topFirst = false;    // descriptor bit 5
    bool rightToLeft = false; // descriptor bit 4
};
// PAL_8 becomes a colour-mapped file with a 32-bit map of 256 entries, RGB_888 24-bit, ARGB_1555 16-bit and
// anything else 32-bit true colour.
std::vector<uint8_t> BuildTgaFile(const Quarry_lib::qImage& image, const TgaOptions& options = {});

struct BmpOptions
{
    bool topFirst = false;   // negative height
    bool runLength = false;  // PAL_8 as RLE8, PAL_4 as RLE4
    bool coreHeader = false; // the 12-byte OS/2 header (palettised and 24-bit images only)
};
// PAL_1, PAL_4, PAL_8 keep their palette; RGB_888 is 24-bit, ARGB_1555 16-bit and ARGB_8888 32-bit plain
// files; RGB_565, XRGB_1555 and XRGB_8888 are bit-field files with a 40-byte header, ARGB_8888 with alpha
// kept as bit fields when alphaMasks is set (108-byte header). Other formats are written as ARGB_8888.
std::vector<uint8_t> BuildBmpFile(const Quarry_lib::qImage& image, const BmpOptions& options = {},
                                  bool alphaMasks = false);

struct JpegOptions
{
    int quality = 90;
    bool grey = false;
};
std::vector<uint8_t> BuildJpegFile(const Quarry_lib::qImage& image, const JpegOptions& options = {});

// Every level of the image: block formats under their four-character code, others with the masks of their
// format (which must have red, green and blue or U and V channels).
std::vector<uint8_t> BuildDdsFile(const Quarry_lib::qImage& image);

std::vector<uint8_t> BuildPngFile(const Quarry_lib::qImage& image);
} // namespace content
