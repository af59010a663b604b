/*
 * Decodes a TGA picture from a stream into a one-level qImage, or gives null when the header is
 * refused or the data runs short. The loader settles the pixel format and weighs the claimed sizes
 * against the bytes left before it allocates anything. It then consumes the stream strictly in
 * file order: id field, colour map, pixels. The helpers share no state beyond the stream's
 * position, so a skipped or reordered read would shift everything after it. Alpha and orientation
 * are put right last, on the finished pixels.
 */
#include "engine/core/q_log.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_read.h"
#include "engine/render/qr_colour.h"

#include <cstring>

namespace Quarry_lib
{

using namespace image_read;

namespace
{

// A repeated packet covers at most 128 pixels from two bytes or more.
constexpr uint64_t kRlePixelsPerByte = 64;

// The loader leans on what this lets through: only types 1-3 and 9-11 survive, so type >= 9 is
// enough to mean packets, and no accepted depth needs more than four bytes a pixel. Grey pictures
// (3, 11) share PAL_8 with mapped ones and get their greys from the palette.
qImageFormat ChooseFormat(int32_t type, int32_t depth)
{
    switch (type)
    {
    case 1:
    case 3:
    case 9:
    case 11:
        return depth == 8 ? qImageFormat::PAL_8 : qImageFormat::UNKNOWN;
    case 2:
    case 10:
        if (depth == 15 || depth == 16) return qImageFormat::ARGB_1555;
        if (depth == 24) return qImageFormat::RGB_888;
        if (depth == 32) return qImageFormat::ARGB_8888;
        return qImageFormat::UNKNOWN;
    default:
        return qImageFormat::UNKNOWN;
    }
}

// One map entry as an ARGB palette word; false on a short read.
bool ReadMapEntry(qIOStream* stream, int32_t entryBits, uint32_t& word)
{
    // Four bytes suffice because the loader admits only 15, 16, 24 and 32 bits; the smallest entry
    // is two bytes, so LE16 below has both of its bytes.
    uint8_t b[4];
    const uint32_t bytes = static_cast<uint32_t>((entryBits + 7) / 8);
    if (stream->Read(b, bytes) != bytes) return false;
    const uint32_t d = LE16(b);
    switch (entryBits)
    {
    case 15:
        // Five-bit channels are scaled by 8, so 31 becomes 248: the entry 0x7C00 gives red 248,
        // green 0, blue 0.
        word = qrPackARGB((d & 31) * 8, (d >> 5 & 31) * 8, (d >> 10 & 31) * 8, 255);
        break;
    case 16: // read as 5-6-5
        word = qrPackARGB((d & 31) * 8, (d >> 5 & 63) * 4, (d >> 11 & 31) * 8, 255);
        break;
    case 24:
        word = qrPackARGB(b[0], b[1], b[2], 255);
        break;
    default:
        word = qrPackARGB(b[0], b[1], b[2], b[3]);
        break;
    }
    return true;
}

// Stores the word lowest byte first (blue, green, red, alpha) whatever the machine's byte order.
void PutWord(uint8_t* palette, uint32_t i, uint32_t word)
{
    for (int b = 0; b < 4; ++b)
        palette[4 * i + b] = static_cast<uint8_t>(word >> (8 * b));
}

// Packets run on from row to row; a packet longer than the pixels left is cut at the picture's end.
bool ReadPackets(qIOStream* stream, uint8_t* pixels, uint64_t pixelCount, uint32_t pixelBytes)
{
    uint64_t done = 0;
    while (done < pixelCount)
    {
        uint8_t h;
        if (stream->Read(&h, 1) != 1) return false;
        // The low seven bits hold the count less one, so 0x83 repeats one value over 4 pixels and
        // 0x03 is followed by 4 separate ones. A packet thus covers at least one pixel, and the
        // loop always advances.
        uint64_t count = (h & 127u) + 1;
        if (count > pixelCount - done) count = pixelCount - done;
        // Rows are taken as contiguous here, with no allowance for a pitch wider than the row.
        uint8_t* out = pixels + done * pixelBytes;
        if (h & 128)
        {
            uint8_t value[4];
            if (stream->Read(value, pixelBytes) != pixelBytes) return false;
            for (uint64_t i = 0; i < count; ++i)
                std::memcpy(out + i * pixelBytes, value, pixelBytes);
        }
        else if (!ReadAll(stream, out, count * pixelBytes))
            return false;
        done += count;
    }
    return true;
}

} // namespace

// The stream must stand at the header's first byte; on failure it stays wherever reading stopped.
// The caller owns the image.
std::unique_ptr<qImage> qImage_TGALoad(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    uint8_t h[18];
    if (stream->Read(h, 18) != 18) return nullptr;
    const int32_t idLength = h[0];
    const int32_t mapType = h[1];
    const int32_t type = h[2];
    const uint32_t mapLength = LE16(h + 5);
    const int32_t entryBits = h[7];
    const int32_t width = LE16(h + 12);
    const int32_t height = LE16(h + 14);
    const int32_t depth = h[16];
    const int32_t descriptor = h[17];

    const qImageFormat format = ChooseFormat(type, depth);
    if (format == qImageFormat::UNKNOWN)
    {
        qLog_Printf("qImage_TGALoad:: Unknown type and bit depth combination type:%d depth:%d\n", type,
                    depth);
        return nullptr;
    }
    const bool mapped = type == 1 || type == 9;
    const bool hasMap = mapType != 0;
    // Checked even for pictures that discard their map, since its entries are still read. The
    // limit of 256 keeps the palette writes in bounds.
    if (hasMap &&
        (mapLength > 256 || (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32)))
        return nullptr;
    if (width > kqImageMaxSide || height > kqImageMaxSide) return nullptr;

    // Mends rows read short: 15-bit pixels take two bytes in the file, as 16-bit ones do, not depth / 8.
    const uint32_t pixelBytes = static_cast<uint32_t>((depth + 7) / 8);
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t mapBytes = hasMap ? uint64_t{mapLength} * static_cast<uint64_t>((entryBits + 7) / 8) : 0;
    const uint64_t left = BytesLeft(stream);
    const uint64_t need = uint64_t(idLength) + mapBytes;
    // Must come before the next test, where left - need is unsigned and would wrap.
    if (need > left) return nullptr;
    const bool packets = type >= 9;
    // Keeps a tiny file from claiming a huge picture: with 10 bytes left after the map, packets
    // can cover at most 640 pixels.
    if (packets ? pixelCount > (left - need) * kRlePixelsPerByte : pixelCount * pixelBytes > left - need)
        return nullptr;

    auto image = std::make_unique<qImage>(width, height, 1, format);
    qImageLevelInfo level;
    if (!image->GetLevel(0, level)) return nullptr;
    if (idLength > 0) stream->Seek(idLength, qIOStream::kSeekCurrent);

    std::memset(level.pixels, 0, level.size);
    if (level.palette != nullptr)
    {
        if (!mapped)
            for (uint32_t i = 0; i < 256; ++i) // grey files: a ramp
                PutWord(level.palette, i, qrPackARGB(i, i, i, 255));
        else if (!hasMap)
            std::memset(level.palette, 0, level.paletteSize);
        else
            for (uint32_t i = mapLength; i < 256; ++i)
                PutWord(level.palette, i, qrPackARGB(0, 0, 0, 255));
    }
    if (hasMap)
    {
        for (uint32_t i = 0; i < mapLength; ++i)
        {
            uint32_t word = 0;
            if (!ReadMapEntry(stream, entryBits, word)) return nullptr;
            // Only a colour-mapped picture keeps its map; any other skips it.
            if (mapped) PutWord(level.palette, i, word);
        }
    }

    if (packets)
    {
        if (!ReadPackets(stream, level.pixels, pixelCount, pixelBytes)) return nullptr;
    }
    else
    {
        const uint64_t rowBytes = static_cast<uint64_t>(width) * pixelBytes;
        for (int32_t y = 0; y < height; ++y)
            if (!ReadAll(stream, level.pixels + static_cast<uint64_t>(y) * level.pitch, rowBytes))
                return nullptr;
    }

    if (format == qImageFormat::ARGB_1555)
        for (uint64_t i = 0; i < pixelCount; ++i)
            level.pixels[2 * i + 1] |= 0x80;

    // Descriptor bit 0x20 marks rows stored top first and 0x10 pixels stored right to left, so a
    // descriptor of 0 passes 1, 0x20 passes 0 and 0x10 passes 3.
    image->Flip(((descriptor & 0x20) == 0 ? 1 : 0) + ((descriptor & 0x10) != 0 ? 2 : 0));
    return image;
}

} // namespace Quarry_lib
