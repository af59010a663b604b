#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_read.h"

#include <cstdio>
#include <cstring>

namespace Quarry_lib
{

using namespace image_read;

namespace
{

// Old-style repeats can stand for many pixels in four bytes; a picture may hold at most this many pixels for
// each byte the stream still has (plus a small picture's worth).
constexpr uint64_t kPixelsPerByte = 256;
constexpr uint64_t kFreePixels = 1u << 20;

struct sHeader
{
    qIOStream* stream;
    char program[40];
    char format[40];
    float gamma;
    float exposure;
    char rowSign;
    char columnSign;
    int32_t width;
    int32_t height;
};

// One line with its line feed, at most 127 characters; false when no byte at all arrives.
bool ReadLine(qIOStream* stream, char (&line)[128])
{
    int32_t n = 0;
    while (n < 127)
    {
        char c;
        if (stream->Read(&c, 1) != 1) break;
        line[n++] = c;
        if (c == '\n') break;
    }
    line[n] = '\0';
    return n > 0;
}

bool ReadHeader(sHeader& header)
{
    char line[128];
    if (!ReadLine(header.stream, line) || line[0] != '#' || line[1] != '?') return false;
    std::sscanf(line + 2, "%39s", header.program);
    for (;;)
    {
        if (!ReadLine(header.stream, line)) return false;
        if (std::strcmp(line, "\n") == 0) break;
        if (std::sscanf(line, "FORMAT=%39s", header.format) == 1) continue;
        if (std::sscanf(line, "GAMMA=%g", &header.gamma) == 1) continue;
        std::sscanf(line, "EXPOSURE=%g", &header.exposure);
    }
    if (!ReadLine(header.stream, line)) return false;
    return std::sscanf(line, "%cY %d %cX %d", &header.rowSign, &header.height, &header.columnSign,
                       &header.width) == 4;
}

// One component of a run-length scanline: width values, one every 4 bytes.
bool ReadComponent(qIOStream* stream, uint8_t* out, int32_t width)
{
    int32_t placed = 0;
    while (placed < width)
    {
        uint8_t n;
        if (stream->Read(&n, 1) != 1) return false;
        if (n > 128)
        {
            uint8_t value;
            if (stream->Read(&value, 1) != 1) return false;
            for (int32_t i = 0; i < n - 128 && placed < width; ++i)
                out[4 * placed++] = value;
        }
        else
            for (int32_t i = 0; i < n && placed < width; ++i)
                if (stream->Read(out + 4 * placed++, 1) != 1) return false;
    }
    return true;
}

// A flat scanline whose first group is already read. Repeats copy the previous pixel; at the picture's first
// pixel there is none, and a repeat may not pass the scanline's end.
bool ReadFlat(qIOStream* stream, uint8_t* row, int32_t width, const uint8_t first[4], bool firstOfImage)
{
    uint8_t group[4];
    std::memcpy(group, first, 4);
    int32_t placed = 0;
    int32_t shift = 0;
    for (;;)
    {
        if (group[0] == 1 && group[1] == 1 && group[2] == 1)
        {
            if (placed == 0 && firstOfImage) return false;
            const uint64_t count =
                shift >= 32 ? (group[3] != 0 ? ~uint64_t{0} : 0) : uint64_t{group[3]} << shift;
            if (count > static_cast<uint64_t>(width - placed)) return false;
            for (uint64_t i = 0; i < count; ++i, ++placed)
                std::memcpy(row + 4 * placed, row + 4 * placed - 4, 4);
            if (shift < 32) shift += 8;
        }
        else
        {
            std::memcpy(row + 4 * placed++, group, 4);
            shift = 0;
        }
        if (placed >= width) return true;
        if (stream->Read(group, 4) != 4) return false;
    }
}

} // namespace

std::unique_ptr<qImage> qImage_HDRLoad(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    sHeader header{stream, {}, {}, 1.0f, 1.0f, 0, 0, 0, 0};
    if (!ReadHeader(header)) return nullptr;
    const int32_t width = header.width, height = header.height;
    if (width <= 0 || height <= 0 || width > kqImageMaxSide || height > kqImageMaxSide) return nullptr;
    const uint64_t left = BytesLeft(stream);
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (uint64_t(height) * 4 > left || pixels > kFreePixels + left * kPixelsPerByte) return nullptr;

    auto image = std::make_unique<qImage>(width, height, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level;
    if (!image->GetLevel(0, level)) return nullptr;
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* row = level.pixels + static_cast<uint64_t>(y) * level.pitch;
        uint8_t b[4];
        if (stream->Read(b, 4) != 4) return nullptr;
        if (b[0] == 2 && b[1] == 2)
        {
            if (b[2] * 256 + b[3] != width) return nullptr;
            for (int c = 0; c < 4; ++c)
                if (!ReadComponent(stream, row + c, width)) return nullptr;
        }
        else if (!ReadFlat(stream, row, width, b, y == 0))
            return nullptr;
    }
    return image;
}

} // namespace Quarry_lib
