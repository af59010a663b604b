// Helpers for the picture loader tests: loading bytes through Import, capturing the engine log, test
// pictures.
#pragma once

#include "engine/core/memory_streams.h"
#include "engine/core/q_log.h"
#include "engine/image/q_image.h"
#include "engine/image/q_image_format.h"
#include "engine/image/q_image_loaders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test
{

using Bytes = std::vector<uint8_t>;

// Every engine log line written while it lives.
class LogCapture : public Quarry_lib::qLogListener
{
public:
    LogCapture() { Quarry_lib::qLog_Get().AddListener(this); }
    // Copies the text into a string, so the captured line stays valid whatever the engine does
    // with its buffer afterwards.
    void Output(const char* line) override { lines.emplace_back(line); }
    std::string Text() const
    {
        // Joins the lines with no separator of its own; an engine line brings its own newline.
        std::string text;
        for (const std::string& line : lines)
            text += line;
        return text;
    }

    std::vector<std::string> lines;
};

// Builds the format table before importing, so a test need not do it first. The name picks the
// loader and opens nothing, and the stream ends with this call, so the image must hold its own
// pixels.
inline std::unique_ptr<Quarry_lib::qImage> Load(const Bytes& bytes, const char* name)
{
    Quarry_lib::qImageFormat_BuildTable();
    MemoryIOStream stream(bytes);
    return Quarry_lib::qImage::Import(&stream, name);
}

// A picture whose every pixel differs: a few shades per channel, alpha included.
inline std::unique_ptr<Quarry_lib::qImage>
Picture(int32_t width, int32_t height, Quarry_lib::qImageFormat format = Quarry_lib::qImageFormat::ARGB_8888,
        bool opaque = false)
{
    Quarry_lib::qImageFormat_BuildTable();
    Quarry_lib::qImage argb(width, height, 1, Quarry_lib::qImageFormat::ARGB_8888);
    Quarry_lib::qImageLevelInfo level;
    argb.GetLevel(0, level);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x);
            // Sums are cut to 8 bits and wrap. Pixel (2, 1) gets 85, 81, 171 and alpha 204.
            p[0] = static_cast<uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<uint8_t>(x * 5 + y * 71);
            p[2] = static_cast<uint8_t>(200 - x * 13 - y * 3);
            // Alpha drops by 17 for each step right or down: it is 0 where x + y is 15 and wraps
            // to 239 at 16.
            p[3] = opaque ? 255 : static_cast<uint8_t>(255 - (x + y) * 17);
        }
    return argb.Convert(format);
}

// The bytes of level n, row by row without padding beyond the pitch.
inline Bytes LevelBytes(const Quarry_lib::qImage& image, int32_t n = 0)
{
    Quarry_lib::qImageLevelInfo level;
    // A level the image lacks gives an empty vector, which a test comparing with real bytes
    // reports as a difference.
    if (!image.GetLevel(n, level)) return {};
    return Bytes(level.pixels, level.pixels + level.size);
}

// An image without a palette gives an empty vector, so two such images compare equal.
inline Bytes PaletteBytes(const Quarry_lib::qImage& image)
{
    return image.GetPalette() ? Bytes(image.GetPalette(), image.GetPalette() + image.GetPaletteSize())
                              : Bytes{};
}

inline void Put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first: 0x11223344 is appended as 44 33 22 11.
inline void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Overwrites four bytes in place, low byte first, without growing the vector; at() throws if the
// position runs past the end.
inline void Set32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace test
