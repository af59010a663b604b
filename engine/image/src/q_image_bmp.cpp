/*
 * Turns a bitmap stream into a one-level qImage. LoadBitmapWindows reads the headers, picks a
 * format from the bit depth and, where given, the channel masks, and checks the sides and the
 * bytes left before it makes the picture. Depths of 1, 4 and 8 bits become palettised images,
 * filled by ReadRows or a run-length decoder; 16, 24 and 32 bits go through ReadRows alone. Both
 * decoders share one walk, DecodeRLE, whose sCursor turns file rows into image rows. A failure at
 * any step gives a null image.
 */
#include "engine/core/q_log.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_read.h"

#include <cstdlib>
#include <cstring>

namespace Quarry_lib
{

using namespace image_read;

namespace
{

// Run-length data can leave most of a picture to its end-of-bitmap code, so it has no fixed size to check
// against; a picture may hold at most this many pixels for each byte the stream still has.
constexpr uint64_t kRlePixelsPerByte = 65536;

// A channel of 5 bits at shift 11 gives 0xF800; one the format lacks gives 0. The 64-bit 1 keeps
// the shift defined for a channel of 32 bits.
uint32_t ChannelMask(qImageFormat format, qImageChannel channel)
{
    const int32_t bits = qImageFormat_ChannelBits(format, channel);
    if (bits <= 0) return 0;
    const uint64_t mask = ((uint64_t{1} << bits) - 1) << qImageFormat_ChannelShift(format, channel);
    return static_cast<uint32_t>(mask);
}

// The format of the bit depth whose colour masks are the file's: at once when alpha agrees too, else the last
// one met; UNKNOWN when none.
qImageFormat MatchMasks(int32_t bits, const uint32_t masks[4])
{
    qImageFormat remembered = qImageFormat::UNKNOWN;
    for (int32_t f = 0; f < kqImageFormatCount; ++f)
    {
        const qImageFormat format = static_cast<qImageFormat>(f);
        if (qImageFormat_BitsPerPixel(format) != bits || qImageFormat_IsCompressed(format)) continue;
        if (ChannelMask(format, qImageChannel::R) != masks[0] ||
            ChannelMask(format, qImageChannel::G) != masks[1] ||
            ChannelMask(format, qImageChannel::B) != masks[2])
            continue;
        if (ChannelMask(format, qImageChannel::A) == masks[3]) return format;
        remembered = format;
    }
    return remembered;
}

// Reads the file's plain rows, each padded to 4 bytes in the file. A side of 0 reads nothing into the
// image's one-pixel level, which is left zeroed.
bool ReadRows(qIOStream* stream, const qImageLevelInfo& level, int64_t width, int64_t height, int32_t bits,
              bool bottomUp)
{
    // At 24 bits, 5 pixels are 15 bytes stored as 16, so one byte is skipped after each row. The
    // format has the file's bit depth, so rowBytes matches the level's pitch and a row cannot
    // spill into the next.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 7) / 8;
    const uint64_t stored = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (width == 0 || height == 0) std::memset(level.pixels, 0, level.size);
    for (int32_t i = 0; i < height; ++i)
    {
        const int32_t row = bottomUp ? level.height - 1 - i : i;
        if (!ReadAll(stream, level.pixels + static_cast<uint64_t>(row) * level.pitch, rowBytes)) return false;
        if (stored > rowBytes) stream->Seek(static_cast<int32_t>(stored - rowBytes), qIOStream::kSeekCurrent);
    }
    return true;
}

// Where the next pixel goes. DecodeRLE keeps column at most width and row at most height; both
// limits are legal resting places, but nothing may be written there.
struct sCursor
{
    int32_t width;
    int32_t height;
    bool bottomUp;
    uint8_t* pixels;
    uint64_t levelSize;
    int32_t pitch;
    int32_t column = 0;
    int32_t row = 0; // in file order

    // The level's row the file's current row lands on; null once past the last one.
    uint8_t* Row() const
    {
        // In a bottom-up picture of height 4, file row 0 is image row 3.
        if (row >= height) return nullptr;
        const int32_t imageRow = bottomUp ? height - 1 - row : row;
        const uint64_t offset = static_cast<uint64_t>(imageRow) * pitch;
        return offset + pitch <= levelSize ? pixels + offset : nullptr;
    }
};

// Even columns use the high half of a byte: column 3 is the low half of byte 1. The other half is
// kept, as it belongs to the neighbour.
void PutNibble(uint8_t* row, int32_t column, uint8_t value)
{
    uint8_t& byte = row[column / 2];
    byte = (column & 1) ? static_cast<uint8_t>((byte & 0xF0) | (value & 15))
                        : static_cast<uint8_t>((byte & 0x0F) | (value & 15) << 4);
}

// The common walk of both decoders; four selects the 4-bit forms.
bool DecodeRLE(qIOStream* stream, sCursor cursor, bool four)
{
    const char* who = four ? "qImage_DIBLoad::DecodeRLE4" : "qImage_DIBLoad::DecodeRLE8";
    // Line ends, deltas and the end code can all skip pixels; clearing first gives those index 0.
    std::memset(cursor.pixels, 0, cursor.levelSize);
    for (;;)
    {
        uint8_t code[2];
        // Running out of data before the end-of-bitmap code is a failure. As every turn takes at
        // least 2 bytes, the loop ends with the stream at the latest.
        if (stream->Read(code, 2) != 2) return false;
        if (code[0] > 0)
        {
            uint8_t* row = cursor.Row();
            // A run never wraps to the next row: at column 8 of 10, a run of 2 fits and a run of 3
            // is refused.
            if (row == nullptr || cursor.column + code[0] > cursor.width)
            {
                qLog_Printf("%s: Error: Run-length data would run off scan line\n", who);
                return false;
            }
            for (int32_t i = 0; i < code[0]; ++i, ++cursor.column)
            {
                // A 4-bit run alternates the two halves of its byte, starting with the high one
                // whatever the column: hex 05 12 writes 1 2 1 2 1.
                if (four)
                    PutNibble(row, cursor.column, (i & 1) ? code[1] & 15 : code[1] >> 4);
                else
                    row[cursor.column] = code[1];
            }
            continue;
        }
        switch (code[1])
        {
        case 0: // end of line; never beyond the row after the last
            if (cursor.row < cursor.height) ++cursor.row;
            cursor.column = 0;
            continue;
        case 1:
            return true;
        case 2:
        {
            uint8_t delta[2];
            if (stream->Read(delta, 2) != 2) return false;
            // A delta may land on the row after the last; nothing is written there.
            if (cursor.column + delta[0] > cursor.width || cursor.row + delta[1] > cursor.height)
            {
                qLog_Printf("%s: Error: delta would move outside of image\n", who);
                return false;
            }
            cursor.column += delta[0];
            cursor.row += delta[1];
            continue;
        }
        default:
        {
            // Codes 0 to 2 are taken above, so a literal stretch holds 3 to 255 pixels.
            const int32_t count = code[1];
            uint8_t* row = cursor.Row();
            if (row == nullptr || cursor.column + count > cursor.width)
            {
                qLog_Printf("%s: Error: Absolute data would run off scan line\n", who);
                return false;
            }
            // Literal data is padded to a multiple of 2 bytes.
            const int32_t bytes = four ? (count + 3) / 4 * 2 : (count + 1) / 2 * 2;
            // The longest read is 255 bytes padded to 256, exactly this buffer. In the 4-bit form
            // 5 pixels need 3 bytes, padded to 4; the padding must be read too, or the next code
            // would start on it.
            uint8_t data[256];
            if (stream->Read(data, static_cast<uint32_t>(bytes)) != static_cast<uint32_t>(bytes))
                return false;
            for (int32_t i = 0; i < count; ++i, ++cursor.column)
            {
                if (four)
                    PutNibble(row, cursor.column, (i & 1) ? data[i / 2] & 15 : data[i / 2] >> 4);
                else
                    row[cursor.column] = data[i];
            }
            continue;
        }
        }
    }
}

void LogUnknownCompression(uint32_t compression, int32_t bits)
{
    qLog_Printf("qImage_DIBLoad::LoadBitmapWindows: Unknown compression type %d for %d-bit image\n",
                static_cast<int32_t>(compression), bits);
}

} // namespace

// The pixels must span levelSize bytes, which are cleared first, and the pitch must cover width
// pixels, since columns are checked against the width alone. Pixels decoded before a failure stay
// in the level.
bool qImage_DIBLoad::DecodeRLE8(qIOStream* stream, int32_t width, int32_t height, bool bottomUp,
                                uint8_t* pixels, uint64_t levelSize, int32_t pitch)
{
    if (stream == nullptr || pixels == nullptr) return false;
    return DecodeRLE(stream, sCursor{width, height, bottomUp, pixels, levelSize, pitch}, false);
}

bool qImage_DIBLoad::DecodeRLE4(qIOStream* stream, int32_t width, int32_t height, bool bottomUp,
                                uint8_t* pixels, uint64_t levelSize, int32_t pitch)
{
    if (stream == nullptr || pixels == nullptr) return false;
    return DecodeRLE(stream, sCursor{width, height, bottomUp, pixels, levelSize, pitch}, true);
}

// Offsets count from where the stream stands on entry, so a bitmap may lie inside a longer stream.
std::unique_ptr<qImage> qImage_DIBLoad::LoadBitmapWindows(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    const uint64_t start = stream->Tell();
    uint8_t header[14];
    if (stream->Read(header, 14) != 14 || header[0] != 'B') return nullptr;
    uint64_t infoStart = start + 14;
    // A bitmap array puts its own 14-byte header before the usual one. The second read replaces
    // it, and the info header then begins 28 bytes in, while the pixel offset still counts from
    // the start.
    if (header[1] == 'A')
    {
        if (stream->Read(header, 14) != 14 || header[0] != 'B') return nullptr;
        infoStart += 14;
    }
    if (header[1] != 'M') return nullptr;
    const uint64_t dataStart = start + LE32(header + 10);

    uint8_t info[40];
    if (stream->Read(info, 4) != 4) return nullptr;
    const uint32_t infoSize = LE32(info);
    int64_t width = 0, height = 0;
    int32_t bits = 0;
    uint32_t compression = 0, colours = 0;
    const uint64_t paletteStart = infoStart + infoSize;
    bool core = false;
    if (infoSize == 12)
    {
        if (stream->Read(info + 4, 8) != 8) return nullptr;
        core = true;
        width = LE16(info + 4);
        height = LE16(info + 6);
        bits = LE16(info + 10);
        // This short header holds no colour count, so it comes from the gap before the pixels:
        // palette at 26 and data at 74 leave 48 bytes, 16 entries of 3.
        colours = dataStart > paletteStart ? static_cast<uint32_t>((dataStart - paletteStart) / 3) : 0;
    }
    else if (infoSize >= 40)
    {
        if (stream->Read(info + 4, 36) != 36) return nullptr;
        width = static_cast<int32_t>(LE32(info + 4));
        height = static_cast<int32_t>(LE32(info + 8));
        bits = LE16(info + 14);
        compression = LE32(info + 16);
        colours = LE32(info + 32);
    }
    else
    {
        qLog_Printf("qImage_DIBLoad:: Unknown header size %d\n", static_cast<int32_t>(infoSize));
        return nullptr;
    }
    // A negative height marks a top-down picture, so the sign is taken before it is dropped. In 64
    // bits even the lowest 32-bit height has an absolute value, which the limit below refuses.
    const bool bottomUp = height >= 0;
    height = std::llabs(height);
    if (width < 0 || width > kqImageMaxSide || height > kqImageMaxSide) return nullptr;

    qImageFormat format = qImageFormat::UNKNOWN;
    if (bits == 1 || bits == 4 || bits == 8)
    {
        format = bits == 1 ? qImageFormat::PAL_1 : bits == 4 ? qImageFormat::PAL_4 : qImageFormat::PAL_8;
        const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
        // A count of 0 or one too large means a full palette: at 8 bits, 16 stays 16, but 0 and
        // 300 both become 256.
        const uint32_t entries = (colours > 0 && colours <= (1u << bits)) ? colours : 1u << bits;
        const uint32_t entryBytes = core ? 3 : 4;
        if (!SeekTo(stream, paletteStart) || BytesLeft(stream) < uint64_t{entries} * entryBytes)
            return nullptr;
        if (compression != 0 && !rle)
        {
            // Refused once the palette and the pixel data are found, without making the picture.
            if (SeekTo(stream, dataStart)) LogUnknownCompression(compression, bits);
            return nullptr;
        }
        // The rows must fit in what the file still holds before the picture is made.
        const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        const uint64_t stored =
            (static_cast<uint64_t>(width) * bits + 31) / 32 * 4 * static_cast<uint64_t>(height);
        const uint64_t left = stream->Length() > dataStart ? stream->Length() - dataStart : 0;
        // The last row's padding, up to 3 bytes, may be absent. This is only a first sieve: two
        // 1-bit rows of 10 pixels store 8 bytes, so 5 left pass here, but ReadRows needs 6 and
        // refuses.
        if (rle ? pixels > left * kRlePixelsPerByte : stored > left + 3) return nullptr;

        auto image =
            std::make_unique<qImage>(static_cast<int32_t>(width), static_cast<int32_t>(height), 1, format);
        qImageLevelInfo level;
        if (!image->GetLevel(0, level)) return nullptr;
        // Entries the file does not supply stay zero, since an index may still name them.
        std::memset(level.palette, 0, level.paletteSize);
        for (uint32_t i = 0; i < entries; ++i)
        {
            uint8_t* entry = level.palette + 4 * i;
            if (stream->Read(entry, entryBytes) != entryBytes) return nullptr;
            // Three-byte entries leave this byte unset and four-byte ones bring their own; both
            // end as 255.
            entry[3] = 255;
        }
        if (!SeekTo(stream, dataStart)) return nullptr;
        bool ok = false;
        // The pairing of compression and depth was settled above, so 1 here means 8 bits and
        // anything else left means 4.
        if (compression == 0)
            ok = ReadRows(stream, level, width, height, bits, bottomUp);
        else if (compression == 1)
            ok = DecodeRLE8(stream, static_cast<int32_t>(width), static_cast<int32_t>(height), bottomUp,
                            level.pixels, level.size, level.pitch);
        else
            ok = DecodeRLE4(stream, static_cast<int32_t>(width), static_cast<int32_t>(height), bottomUp,
                            level.pixels, level.size, level.pitch);
        return ok ? std::move(image) : nullptr;
    }
    if (bits != 16 && bits != 24 && bits != 32)
    {
        qLog_Printf("qImage_DIBLoad::LoadBitmapWindows: Unknown bit depth (%d-bit)\n", bits);
        return nullptr;
    }
    if (compression == 3)
    {
        uint8_t maskBytes[16] = {};
        // Forty header bytes have been read, and the masks come next whether they follow the
        // header or lie inside a longer one, so no seek is needed. Below 56 bytes there is no
        // alpha mask, and it stays 0.
        const uint32_t count = infoSize < 56 ? 12 : 16;
        if (stream->Read(maskBytes, count) != count) return nullptr;
        const uint32_t masks[4] = {LE32(maskBytes), LE32(maskBytes + 4), LE32(maskBytes + 8),
                                   LE32(maskBytes + 12)};
        format = MatchMasks(bits, masks);
        if (format == qImageFormat::UNKNOWN)
        {
            qLog_Printf("qImage_DIBLoad::LoadBitmapWindows: Unsupported type\n");
            return nullptr;
        }
    }
    else if (compression == 0)
        format = bits == 16   ? qImageFormat::ARGB_1555
                 : bits == 24 ? qImageFormat::RGB_888
                              : qImageFormat::ARGB_8888;
    else
    {
        LogUnknownCompression(compression, bits);
        return nullptr;
    }
    // Any palette is passed over, as these depths hold colours directly.
    if (!SeekTo(stream, dataStart)) return nullptr;
    const uint64_t stored =
        (static_cast<uint64_t>(width) * bits + 31) / 32 * 4 * static_cast<uint64_t>(height);
    if (stored > BytesLeft(stream) + 3) return nullptr;
    auto image =
        std::make_unique<qImage>(static_cast<int32_t>(width), static_cast<int32_t>(height), 1, format);
    qImageLevelInfo level;
    if (!image->GetLevel(0, level)) return nullptr;
    return ReadRows(stream, level, width, height, bits, bottomUp) ? std::move(image) : nullptr;
}

} // namespace Quarry_lib
