/*
 * Loads a DDS stream into a qImage, keeping the level bytes as the stream has them. The loader
 * checks the 128-byte header, settles the format from a FourCC code or by matching channel masks
 * against the format table, and compares the size of the levels with what is left in the stream
 * before it allocates and reads them. The matcher can also be called by itself and reports the
 * nearest format with what it would lose. A refusal returns null, and some refusals log the
 * reason.
 */
#include "engine/core/q_log.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_read.h"

#include <bit>
#include <cstring>

namespace Quarry_lib
{

using namespace image_read;

namespace
{

// Bits of three different header words: surface flags, pixel format flags and caps. Values repeat
// between the groups, 0x4 being both kFlagWidth and kPixelFourCC, so each must be tested against
// its own word.
enum : uint32_t
{
    kFlagHeight = 0x2,
    kFlagWidth = 0x4,
    kFlagPitch = 0x8,
    kFlagPixelFormat = 0x1000,
    kFlagMipCount = 0x20000,
    kPixelAlpha = 0x1,
    kPixelFourCC = 0x4,
    kPixelRGB = 0x40,
    kPixelBump = 0x80000,
    kCapsMipMap = 0x400000,
};

struct sPair
{
    qImageChannel kind;
    int32_t bits;
    int32_t shift;
};

// Reduces a mask to a width and a start: 0xF800 gives 5 bits at shift 11. The guard is there
// because countr_zero returns 32 for an empty mask.
sPair PairOf(const qImageDDSChannel& channel)
{
    const int32_t bits = std::popcount(channel.mask);
    const int32_t shift = channel.mask != 0 ? std::countr_zero(channel.mask) : 0;
    return {channel.kind, bits, shift};
}

} // namespace

// Returns the first exact fit in table order, or else the nearest uncompressed format. Size is
// judged by the sum of the mask bits, so padding bits have to be passed as a channel of their own.
qImageFormat qImage_DDSMatchFormat(int32_t bitCount, const qImageDDSChannel* channels, int32_t count,
                                   qImageDDSMatch& result)
{
    sPair pairs[5];
    int32_t total = 0;
    for (int32_t i = 0; i < count && i < 5; ++i)
    {
        pairs[i] = PairOf(channels[i]);
        total += pairs[i].bits;
    }
    count = count < 5 ? count : 5;
    // Starts from the worst case, with everything lost. A format has to beat that to be recorded,
    // and best stays UNKNOWN if none does.
    result = {qImageFormat::UNKNOWN, qImageFormat::UNKNOWN, count, total, total};
    for (int32_t f = 0; f < kqImageFormatCount; ++f)
    {
        const qImageFormat format = static_cast<qImageFormat>(f);
        if (qImageFormat_IsCompressed(format)) continue;
        bool exact = qImageFormat_BitsPerPixel(format) == total;
        int32_t lostChannels = 0, lostBits = 0, gainedBits = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t e = qImageFormat_ChannelBits(format, pairs[i].kind);
            const int32_t have = pairs[i].bits;
            // An empty channel has no place in the pixel, so its shift is not compared.
            if (e != have || (have > 0 && qImageFormat_ChannelShift(format, pairs[i].kind) != pairs[i].shift))
                exact = false;
            // A 5-6-5 layout against 8-8-8 loses nothing and gains 3 + 2 + 3 = 8 bits; the other
            // way round it loses 8 bits but no channel.
            if (have > 0 && e == 0)
            {
                ++lostChannels;
                lostBits += have;
            }
            else if (e <= have)
                lostBits += have - e;
            else
                gainedBits += e - have;
        }
        if (exact)
        {
            // best and the counters still hold what earlier formats left there, so after an exact
            // match a caller should go by exact or the return value.
            result.exact = format;
            return format;
        }
        // Lost channels weigh most, then lost bits, then gained bits. The comparison is strict, so
        // on a tie the earlier format stays.
        const bool better = lostChannels != result.lostChannels ? lostChannels < result.lostChannels
                            : lostBits != result.lostBits       ? lostBits < result.lostBits
                                                                : gainedBits < result.gainedBits;
        if (better)
        {
            result.best = format;
            result.lostChannels = lostChannels;
            result.lostBits = lostBits;
            result.gainedBits = gainedBits;
        }
    }
    (void)bitCount;
    return result.best;
}

// Reads from the stream's current position and does not seek back when it refuses the data.
std::unique_ptr<qImage> qImage_DDSLoad(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    uint8_t h[128];
    if (stream->Read(h, 128) != 128) return nullptr;
    if (std::memcmp(h, "DDS ", 4) != 0)
    {
        qLog_Printf("qImage_DDSLoad: Not a DDS file\n");
        return nullptr;
    }
    if (LE32(h + 4) != 124)
    {
        qLog_Printf("qImage_DDSLoad: Incorrect surface desc size\n");
        return nullptr;
    }
    const uint32_t flags = LE32(h + 8);
    if ((flags & kFlagPixelFormat) == 0)
    {
        qLog_Printf("qImage_DDSLoad: No pixel format field\n");
        return nullptr;
    }
    if (LE32(h + 76) != 32)
    {
        qLog_Printf("qImage_DDSLoad: Incorrect pixel format size\n");
        return nullptr;
    }
    if ((flags & kFlagWidth) == 0 || (flags & kFlagHeight) == 0)
    {
        qLog_Printf("qImage_DDSLoad: No width or height field\n");
        return nullptr;
    }
    const uint32_t height = LE32(h + 12);
    const uint32_t width = LE32(h + 16);
    const uint32_t pixelFlags = LE32(h + 80);
    const uint32_t fourCC = LE32(h + 84);
    const int32_t bitCount = static_cast<int32_t>(LE32(h + 88));
    const uint32_t masks[4] = {LE32(h + 92), LE32(h + 96), LE32(h + 100), LE32(h + 104)};
    const uint32_t caps = LE32(h + 108);
    // Compared while still unsigned, so a huge side cannot turn negative in the casts to int32_t
    // further down.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(kqImageMaxSide) ||
        height > static_cast<uint32_t>(kqImageMaxSide))
        return nullptr;

    uint32_t levels = 1;
    // The level count is read when all three bits are set; otherwise one level is loaded.
    if ((flags & kFlagPitch) && (flags & kFlagMipCount) && (caps & kCapsMipMap))
    {
        levels = LE32(h + 28);
        // Mends unsafe input: a count the image cannot keep in its 6 bits, or no level at all, is refused.
        if (levels == 0 || levels > 63) return nullptr;
    }

    qImageFormat format = qImageFormat::UNKNOWN;
    if (pixelFlags & kPixelFourCC)
    {
        static const char* const kCodes[] = {"DXT1", "DXT2", "DXT3", "DXT4", "DXT5"};
        // LE32 packs the letters the same way as the header field. The cast relies on the five DXT
        // formats having consecutive values from COMP_DXT1 on, so that i = 4 gives DXT5.
        for (int i = 0; i < 5; ++i)
            if (fourCC == LE32(reinterpret_cast<const uint8_t*>(kCodes[i])))
                format = static_cast<qImageFormat>(static_cast<int32_t>(qImageFormat::COMP_DXT1) + i);
        if (format == qImageFormat::UNKNOWN)
        {
            qLog_Printf("qImage_DDSLoad: Unknown FOURCC code %c%c%c%c\n", static_cast<char>(fourCC >> 24),
                        static_cast<char>(fourCC >> 16), static_cast<char>(fourCC >> 8),
                        static_cast<char>(fourCC));
            return nullptr;
        }
    }
    else
    {
        qImageDDSChannel channels[5];
        // Bump is tested first and wins when both bits are set. Both branches fill four slots,
        // with an empty UNKNOWN channel where there is no fourth, because the loop below reads
        // four.
        if (pixelFlags & kPixelBump)
        {
            channels[0] = {qImageChannel::U, masks[0]};
            channels[1] = {qImageChannel::V, masks[1]};
            channels[2] = {qImageChannel::LUMINANCE, masks[2]};
            channels[3] = {qImageChannel::UNKNOWN, 0};
        }
        else if (pixelFlags & kPixelRGB)
        {
            channels[0] = {qImageChannel::R, masks[0]};
            channels[1] = {qImageChannel::G, masks[1]};
            channels[2] = {qImageChannel::B, masks[2]};
            channels[3] = (pixelFlags & kPixelAlpha) ? qImageDDSChannel{qImageChannel::A, masks[3]}
                                                     : qImageDDSChannel{qImageChannel::UNKNOWN, 0};
        }
        else
        {
            qLog_Printf("qImage_DDSLoad: Unknown pixel format, flags = %X\n", pixelFlags);
            return nullptr;
        }
        int32_t count = 4, covered = 0;
        uint32_t used = 0;
        for (int i = 0; i < 4; ++i)
        {
            covered += std::popcount(channels[i].mask);
            used |= channels[i].mask;
        }
        // Bits no mask covers become an X channel, so the total matches the pixel size. At 16 bits
        // with masks 0x7C00, 0x03E0 and 0x001F, 15 bits are covered and X gets 0x8000. It takes
        // the fifth and last slot.
        if (covered != bitCount && bitCount > 0 && bitCount <= 32)
        {
            const uint32_t all = bitCount == 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
            channels[count++] = {qImageChannel::X, all & ~used};
        }
        qImageDDSMatch match;
        qImage_DDSMatchFormat(bitCount, channels, count, match);
        // Nothing converts the level bytes on their way into the image, so a merely similar layout
        // cannot be used and ends in null.
        if (match.exact == qImageFormat::UNKNOWN)
        {
            if (match.best == qImageFormat::UNKNOWN)
            {
                qLog_Printf("qImage_DDSLoad: Failed to match pixel format\n");
                return nullptr;
            }
            qLog_Printf("%s: Loading as %s, lost %d channels, lost %d bpp, gained %d bpp\n", "qImage_DDSLoad",
                        qImageFormat_Name(match.best), match.lostChannels, match.lostBits, match.gainedBits);
            return nullptr;
        }
        format = match.exact;
    }

    uint64_t size = 0;
    for (uint32_t level = 0; level < levels; ++level)
        size += qImage_LevelSize(format, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                 static_cast<int32_t>(level));
    // Tested before the image is built, so a header that promises more data than the stream has
    // costs no allocation.
    if (size > BytesLeft(stream)) return nullptr;
    auto image = std::make_unique<qImage>(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                          static_cast<int32_t>(levels), format);
    // Levels are read in order from level 0, straight into the image's memory. If one fails, the
    // unique_ptr frees the partly filled image.
    for (uint32_t level = 0; level < levels; ++level)
    {
        qImageLevelInfo info;
        if (!image->GetLevel(static_cast<int32_t>(level), info) || !ReadAll(stream, info.pixels, info.size))
            return nullptr;
    }
    return image;
}

} // namespace Quarry_lib
