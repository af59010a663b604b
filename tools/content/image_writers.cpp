/*
 * Turns an in-memory picture into the complete bytes of a QMG, TGA, BMP, JPEG, DDS or PNG file.
 * Each builder first rejects an empty image through Level0. TGA, BMP and JPEG then go through In,
 * which converts the picture when the format has no place for its layout, while QMG and DDS write
 * the stored level data unchanged and PNG is left to the engine's saver. Headers precede data
 * whose size they record, so a builder either collects the data first or works out the offsets
 * beforehand. The builders share no state, and report an image they cannot write with
 * std::invalid_argument.
 */
#include "tools/content/image_writers.h"

#include "engine/image/q_image_loaders.h"
#include "quarry/io/q_io_stream.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace content
{
namespace
{
using Quarry_lib::qImage;
using Quarry_lib::qImageChannel;
using Quarry_lib::qImageFormat;
using Quarry_lib::qImageLevelInfo;

// Appends the low 16 bits, low byte first; higher bits are dropped, which Put32 relies on when it
// splits a value into two halves.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// High byte first, for the chunk and container lengths of a QMG file; the other multi-byte numbers
// written here are little-endian.
void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Overwrites four bytes of a header that already has its full size. The vector never grows here:
// at() throws std::out_of_range for an offset past the end.
void Set32(std::vector<uint8_t>& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

// Builders call this once on the caller's image and, where they convert, again on the converted
// one, so a conversion that yields no level 0 is caught too. The who prefix tells the formats
// apart in the message.
qImageLevelInfo Level0(const qImage& image, const char* who)
{
    qImageLevelInfo level;
    if (image.IsEmpty() || !image.GetLevel(0, level))
        throw std::invalid_argument(std::string(who) + ": empty image");
    return level;
}

// The image itself when it is already in the format, else a converted copy held in keep.
const qImage& In(const qImage& image, qImageFormat format, std::unique_ptr<qImage>& keep)
{
    // In this case keep stays null and the result refers to the caller's image. Otherwise it
    // refers to *keep, so keep must be declared in the builder's own scope and outlive the level
    // pointers taken from it.
    if (image.GetFormat() == format) return image;
    keep = image.Convert(format);
    if (keep == nullptr) throw std::invalid_argument("the image cannot be converted");
    return *keep;
}

// The channel's bits in place within a pixel, or 0 when the format lacks the channel, which
// BuildDdsFile uses as a presence test. Five bits at shift 10 give 0x1F << 10 = 0x7C00. The 64-bit
// one keeps the shift defined even for a channel 32 bits wide.
uint32_t Mask(qImageFormat format, qImageChannel channel)
{
    const int32_t bits = Quarry_lib::qImageFormat_ChannelBits(format, channel);
    if (bits <= 0) return 0;
    return static_cast<uint32_t>(((uint64_t{1} << bits) - 1)
                                 << Quarry_lib::qImageFormat_ChannelShift(format, channel));
}

// TGA packets over pixels of n bytes: repeats for two or more equal pixels, literals otherwise.
void TgaPackets(std::vector<uint8_t>& out, const uint8_t* pixels, size_t count, size_t n)
{
    const auto same = [&](size_t a, size_t b) { return std::memcmp(pixels + a * n, pixels + b * n, n) == 0; };
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        // A packet holds at most 128 pixels because its count is stored less one in seven bits.
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2)
        {
            // The top bit marks a repeat: five equal pixels become 0x84 followed by that pixel
            // once.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), pixels + i * n, pixels + (i + 1) * n);
            i += run;
            continue;
        }
        size_t literal = 1;
        // The first pixel is already known to differ from its successor. The literal grows until
        // the next pixel equals the one after it, leaving that pair to start a repeat. Pixels A B
        // C C give 0x01 A B, then 0x81 C.
        while (i + literal < count && literal < 128 &&
               !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
            ++literal;
        out.push_back(static_cast<uint8_t>(literal - 1));
        out.insert(out.end(), pixels + i * n, pixels + (i + literal) * n);
        i += literal;
    }
}

// One row of RLE8 or RLE4 (four: one index per element of row, each below 16).
void BmpRleRow(std::vector<uint8_t>& out, const std::vector<uint8_t>& row, bool four)
{
    size_t i = 0;
    const size_t width = row.size();
    while (i < width)
    {
        size_t run = 1;
        // The count must fit one byte, so longer runs are split at 255.
        while (i + run < width && run < 255 && row[i + run] == row[i])
            ++run;
        size_t literal = 0;
        // Runs of three or more are written as runs at once; only shorter ones are weighed against
        // a literal, and literal stays 0 otherwise.
        if (run < 3)
        {
            // Gather up to the next run of three.
            while (i + literal < width && literal < 255 &&
                   !(i + literal + 2 < width && row[i + literal] == row[i + literal + 1] &&
                     row[i + literal] == row[i + literal + 2]))
                ++literal;
        }
        // After a zero byte, the values 0, 1 and 2 are escape codes rather than counts, so a
        // literal needs at least three pixels. The row 1 2 3 becomes 00 03 01 02 03 and a padding
        // 00.
        if (literal >= 3)
        {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(literal));
            size_t bytes = 0;
            if (four)
            {
                // Two indices share a byte, the left one in the high half. An odd count leaves the
                // last low half zero, so five indices take three bytes.
                for (size_t k = 0; k < literal; k += 2, ++bytes)
                    out.push_back(
                        static_cast<uint8_t>(row[i + k] << 4 | (k + 1 < literal ? row[i + k + 1] : 0)));
            }
            else
            {
                out.insert(out.end(), row.begin() + static_cast<long>(i),
                           row.begin() + static_cast<long>(i + literal));
                bytes = literal;
            }
            // Literal data must end on a 16-bit boundary. The padding byte is not included in the
            // count.
            if (bytes & 1) out.push_back(0);
            i += literal;
            continue;
        }
        // Reached by real runs and also by one or two pixels too few for a literal, which go out
        // as a run of 1 or 2.
        out.push_back(static_cast<uint8_t>(run));
        // A four-bit run alternates between the two halves of its byte, so both carry the same
        // index.
        out.push_back(four ? static_cast<uint8_t>(row[i] << 4 | row[i]) : row[i]);
        i += run;
    }
}

// Index of pixel x of a palettised row.
uint8_t IndexAt(const uint8_t* row, int32_t x, int32_t bits)
{
    if (bits == 8) return row[x];
    // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 gives shift 4 and x = 1
    // gives shift 0 in the same byte.
    const int32_t perByte = 8 / bits;
    const int32_t shift = 8 - bits * (x % perByte + 1);
    return static_cast<uint8_t>(row[x / perByte] >> shift & ((1 << bits) - 1));
}

// A qIOStream that appends what is written to a byte vector.
class VectorStream : public Quarry_lib::qIOStream
{
public:
    bool IsReadable() override { return false; }
    bool IsWritable() override { return true; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        const uint8_t* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + count);
        return count;
    }
    // The position cannot move: both arguments are ignored and the end is reported. The stream
    // therefore suits only a writer that goes strictly forward.
    uint32_t Seek(int32_t, int32_t) override { return Tell(); }
    uint32_t Tell() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t Length() override { return Tell(); }

    std::vector<uint8_t> bytes;
};

// Everything one compression needs, owned by the caller of CompressJpeg. Keeping output and size
// here rather than in locals of the function that calls setjmp matters, because locals changed
// after setjmp have no defined value once longjmp returns there.
struct sJpegWrite
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    std::jmp_buf back;
    unsigned char* output;
    unsigned long size;
};

// libjpeg requires error_exit not to return. client_data holds the address of the jump buffer, set
// by CompressJpeg before the library can fail.
void JpegFatal(j_common_ptr info)
{
    std::longjmp(*static_cast<std::jmp_buf*>(info->client_data), 1);
}

// The library calls in a frame of plain values only: its errors come back by longjmp.
bool CompressJpeg(sJpegWrite* w, const uint8_t* pixels, uint32_t width, uint32_t height, int components,
                  int quality)
{
    // The error manager and client_data must be in place before jpeg_create_compress, which can
    // already fail and which preserves these two fields when it clears the rest.
    w->info.err = jpeg_std_error(&w->error);
    w->error.error_exit = JpegFatal;
    w->info.client_data = &w->back;
    // The second return comes from JpegFatal. Destroying the compressor releases the library's
    // working memory but not the output buffer, which belongs to the caller.
    if (setjmp(w->back))
    {
        jpeg_destroy_compress(&w->info);
        return false;
    }
    jpeg_create_compress(&w->info);
    // With output null and size 0 the library allocates the buffer itself and enlarges it as
    // needed. The final pointer and size are stored by jpeg_finish_compress.
    jpeg_mem_dest(&w->info, &w->output, &w->size);
    w->info.image_width = width;
    w->info.image_height = height;
    w->info.input_components = components;
    w->info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The order matters: the defaults are derived from in_color_space, and they would overwrite a
    // quality set earlier.
    jpeg_set_defaults(&w->info);
    jpeg_set_quality(&w->info, quality, TRUE);
    jpeg_start_compress(&w->info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are taken as packed,
    // width * components bytes apart. The const_cast only satisfies the library's signature.
    while (w->info.next_scanline < height)
    {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels + static_cast<size_t>(w->info.next_scanline) * width * components);
        jpeg_write_scanlines(&w->info, &row, 1);
    }
    jpeg_finish_compress(&w->info);
    jpeg_destroy_compress(&w->info);
    return true;
}

} // namespace

// Writes an IFF-style container: a FORM header, then chunks. The pixel format is stored as the
// numeric value of qImageFormat, so renumbering that enum changes the meaning of files already
// written.
std::vector<uint8_t> BuildQmgFile(const qImage& image, uint32_t version)
{
    Level0(image, "qmg");
    std::vector<uint8_t> body;
    // The length excludes the padding byte that keeps the next chunk on an even offset.
    const auto chunk = [&](const char* id, const uint8_t* data, uint32_t size)
    {
        body.insert(body.end(), id, id + 4);
        PutBig32(body, size);
        body.insert(body.end(), data, data + size);
        if (size & 1) body.push_back(0);
    };
    // The chunk length is big-endian, but the value inside is little-endian.
    const auto word = [&](const char* id, uint32_t value)
    {
        std::vector<uint8_t> bytes;
        Put32(bytes, value);
        chunk(id, bytes.data(), 4);
    };
    word("VERS", version);
    word("USZE", static_cast<uint32_t>(image.GetWidth()));
    word("VSZE", static_cast<uint32_t>(image.GetHeight()));
    word("PSZE", static_cast<uint32_t>(image.GetBitsPerPixel()));
    word("MIPS", static_cast<uint32_t>(image.GetLevelCount()));
    word("TYPE", static_cast<uint32_t>(image.GetFormat()));
    // One copy of GetImageSize() bytes starts at the palette when there is one, which relies on
    // the palette and the levels lying in one block in that order.
    const uint8_t* block = image.GetPalette() != nullptr ? image.GetPalette() : image.GetLevelPixels(0);
    chunk("DATA", block, static_cast<uint32_t>(image.GetImageSize()));

    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    // The container length counts the four QIMG bytes and the chunks, but not FORM or the length
    // field itself.
    PutBig32(out, static_cast<uint32_t>(body.size() + 4));
    out.insert(out.end(), {'Q', 'I', 'M', 'G'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> BuildTgaFile(const qImage& image, const TgaOptions& options)
{
    Level0(image, "tga");
    std::unique_ptr<qImage> keep;
    const qImageFormat format = image.GetFormat();
    // These three layouts are written as they are; anything else is converted to 32-bit ARGB.
    const qImageFormat as =
        format == qImageFormat::PAL_8 || format == qImageFormat::RGB_888 || format == qImageFormat::ARGB_1555
            ? format
            : qImageFormat::ARGB_8888;
    const qImageLevelInfo level = Level0(In(image, as, keep), "tga");
    const bool mapped = as == qImageFormat::PAL_8;
    const uint32_t pixelBytes = static_cast<uint32_t>(Quarry_lib::qImageFormat_BitsPerPixel(as) / 8);

    std::vector<uint8_t> out(18, 0);
    out[1] = mapped ? 1 : 0;
    // Type 1 is palettised and 2 true colour; run-length coding adds 8, giving 9 or 10.
    out[2] = static_cast<uint8_t>((mapped ? 1 : 2) + (options.runLength ? 8 : 0));
    if (mapped)
    {
        out[5] = 0;
        out[6] = 1; // 256 entries
        out[7] = 32;
    }
    out[12] = static_cast<uint8_t>(level.width);
    out[13] = static_cast<uint8_t>(level.width >> 8);
    out[14] = static_cast<uint8_t>(level.height);
    out[15] = static_cast<uint8_t>(level.height >> 8);
    out[16] = static_cast<uint8_t>(pixelBytes * 8);
    // Bits 5 and 4 give the row and column direction, and the low four bits the number of alpha
    // bits per pixel. A top-first ARGB_8888 file gets 0x28.
    out[17] = static_cast<uint8_t>((options.topFirst ? 0x20 : 0) | (options.rightToLeft ? 0x10 : 0) |
                                   (as == qImageFormat::ARGB_8888   ? 8
                                    : as == qImageFormat::ARGB_1555 ? 1
                                                                    : 0));
    if (mapped) out.insert(out.end(), level.palette, level.palette + 1024);

    // Rows in file order: the loader flips bottom-first and right-to-left files upright.
    std::vector<uint8_t> pixels;
    // Pixels are gathered without the padding that pitch may add, so the packet coder sees one
    // continuous sequence. Bottom-first with height 4 reads rows 3, 2, 1, 0.
    for (int32_t i = 0; i < level.height; ++i)
    {
        const int32_t y = options.topFirst ? i : level.height - 1 - i;
        const uint8_t* row = level.pixels + static_cast<size_t>(y) * level.pitch;
        for (int32_t j = 0; j < level.width; ++j)
        {
            const int32_t x = options.rightToLeft ? level.width - 1 - j : j;
            pixels.insert(pixels.end(), row + static_cast<size_t>(x) * pixelBytes,
                          row + (x + 1) * pixelBytes);
        }
    }
    if (options.runLength)
        TgaPackets(out, pixels.data(), static_cast<size_t>(level.width) * level.height, pixelBytes);
    else
        out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> BuildBmpFile(const qImage& image, const BmpOptions& options, bool alphaMasks)
{
    Level0(image, "bmp");
    std::unique_ptr<qImage> keep;
    const qImageFormat format = image.GetFormat();
    qImageFormat as = qImageFormat::ARGB_8888;
    switch (format)
    {
    case qImageFormat::PAL_1:
    case qImageFormat::PAL_4:
    case qImageFormat::PAL_8:
    case qImageFormat::RGB_888:
    case qImageFormat::ARGB_1555:
    case qImageFormat::RGB_565:
    case qImageFormat::XRGB_1555:
    case qImageFormat::XRGB_8888:
        as = format;
        break;
    default:
        break;
    }
    const qImageLevelInfo level = Level0(In(image, as, keep), "bmp");
    const int32_t bits = Quarry_lib::qImageFormat_BitsPerPixel(as);
    const bool palettised = bits <= 8;
    // These layouts are described by explicit channel masks. ARGB_8888 gets them only on request,
    // and ARGB_1555 is written without them.
    const bool bitFields = as == qImageFormat::RGB_565 || as == qImageFormat::XRGB_1555 ||
                           as == qImageFormat::XRGB_8888 || (as == qImageFormat::ARGB_8888 && alphaMasks);
    // For other formats the run-length option is ignored without an error.
    const bool rle = options.runLength && (as == qImageFormat::PAL_8 || as == qImageFormat::PAL_4);
    const bool core = options.coreHeader;
    // The short header has no compression field, no masks and no signed height to mark top-first
    // rows.
    if (core && (rle || bitFields || options.topFirst || !(palettised || bits == 24)))
        throw std::invalid_argument("bmp: the 12-byte header holds plain palettised or 24-bit rows only");

    // The 108-byte header has room for the masks, alpha included. With the 40-byte one, three
    // masks follow as 12 extra bytes that must be counted in dataOffset. A PAL_8 picture with the
    // 40-byte header starts its data at 14 + 40 + 0 + 1024 = 1078.
    const uint32_t infoSize = core ? 12 : alphaMasks && bitFields ? 108 : 40;
    const uint32_t maskBytes = bitFields && infoSize == 40 ? 12 : 0;
    const uint32_t entries = palettised ? 1u << bits : 0;
    const uint32_t paletteBytes = entries * (core ? 3 : 4);
    const uint32_t dataOffset = 14 + infoSize + maskBytes + paletteBytes;

    std::vector<uint8_t> data;
    // Stored rows are rounded up to four bytes. Five 24-bit pixels take 15 bytes and are stored in
    // 16, so one zero byte is added below.
    const size_t stored = (static_cast<size_t>(level.width) * bits + 31) / 32 * 4;
    for (int32_t i = 0; i < level.height; ++i)
    {
        const int32_t y = options.topFirst ? i : level.height - 1 - i;
        const uint8_t* row = level.pixels + static_cast<size_t>(y) * level.pitch;
        if (rle)
        {
            std::vector<uint8_t> indices(static_cast<size_t>(level.width));
            for (int32_t x = 0; x < level.width; ++x)
                indices[static_cast<size_t>(x)] = IndexAt(row, x, bits);
            BmpRleRow(data, indices, bits == 4);
            // A row ends with 0 0, except that the last ends with 0 1, which closes the bitmap.
            data.push_back(0);
            data.push_back(i + 1 == level.height ? 1 : 0);
            continue;
        }
        const size_t rowBytes = (static_cast<size_t>(level.width) * bits + 7) / 8;
        data.insert(data.end(), row, row + rowBytes);
        data.resize(data.size() + stored - rowBytes, 0);
    }
    if (rle && level.height == 0) data.insert(data.end(), {0, 1});

    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, dataOffset + static_cast<uint32_t>(data.size()));
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, infoSize);
    if (core)
    {
        Put16(out, static_cast<uint32_t>(level.width));
        Put16(out, static_cast<uint32_t>(level.height));
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(bits));
    }
    else
    {
        Put32(out, static_cast<uint32_t>(level.width));
        // A negative height is how BMP marks rows stored from the top down.
        Put32(out, static_cast<uint32_t>(options.topFirst ? -level.height : level.height));
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(bits));
        // The compression field: 3 for channel masks, 1 for RLE8, 2 for RLE4 and 0 for plain rows.
        Put32(out, bitFields ? 3 : rle ? (bits == 8 ? 1 : 2) : 0);
        Put32(out, static_cast<uint32_t>(data.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, entries);
        Put32(out, 0);
        if (bitFields)
        {
            Put32(out, Mask(as, qImageChannel::R));
            Put32(out, Mask(as, qImageChannel::G));
            Put32(out, Mask(as, qImageChannel::B));
            if (infoSize > 40)
            {
                Put32(out, Mask(as, qImageChannel::A));
                // Zero-fills what remains of the 108-byte header after the fourth mask, up to
                // offset 122, so that the file agrees with dataOffset.
                out.resize(14 + infoSize, 0);
            }
        }
    }
    // The short header's palette has three bytes per entry, so the fourth is left out there.
    for (uint32_t i = 0; i < entries; ++i)
        out.insert(out.end(), level.palette + 4 * i, level.palette + 4 * i + (core ? 3 : 4));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> BuildJpegFile(const qImage& image, const JpegOptions& options)
{
    Level0(image, "jpeg");
    std::unique_ptr<qImage> keep;
    // The bytes of BGR_888 lie in memory as red, green, blue, the order that JCS_RGB expects. Both
    // branches below read the pixels as one packed sequence, so its rows must have no padding.
    const qImageLevelInfo level = Level0(In(image, qImageFormat::BGR_888, keep), "jpeg");
    std::vector<uint8_t> samples;
    const size_t count = static_cast<size_t>(level.width) * level.height;
    if (options.grey)
    {
        samples.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t* p = level.pixels + 3 * i;
            // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 +
            // 500) / 1000 = 76, and white stays 255.
            samples[i] = static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
        }
    }
    else
        samples.assign(level.pixels, level.pixels + 3 * count);

    // Zero initialisation matters: it gives jpeg_mem_dest the null output and zero size that make
    // it allocate.
    sJpegWrite w{};
    const bool ok = CompressJpeg(&w, samples.data(), static_cast<uint32_t>(level.width),
                                 static_cast<uint32_t>(level.height), options.grey ? 1 : 3, options.quality);
    std::vector<uint8_t> out;
    if (ok && w.output != nullptr) out.assign(w.output, w.output + w.size);
    std::free(w.output);
    // Thrown only after the buffer has been released.
    if (!ok) throw std::invalid_argument("jpeg: the library refused the image");
    return out;
}

std::vector<uint8_t> BuildDdsFile(const qImage& image)
{
    Level0(image, "dds");
    const qImageFormat format = image.GetFormat();
    const bool compressed = Quarry_lib::qImageFormat_IsCompressed(format) != 0;
    // A format with a U or V channel is described as a bump map, even if it also has other
    // channels.
    const bool bump = Mask(format, qImageChannel::U) != 0 || Mask(format, qImageChannel::V) != 0;
    const bool rgb = Mask(format, qImageChannel::R) != 0 && Mask(format, qImageChannel::G) != 0 &&
                     Mask(format, qImageChannel::B) != 0;
    if (!compressed && !bump && !rgb)
        throw std::invalid_argument(std::string("dds: no mask description for ") +
                                    Quarry_lib::qImageFormat_Name(format));
    const int32_t levels = image.GetLevelCount();

    // Four bytes of signature and a 124-byte header, zeroed so that fields not set below read as
    // 0.
    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    Set32(out, 4, 124);
    Set32(out, 8, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | (levels > 1 ? 0x20000 : 0));
    Set32(out, 12, static_cast<uint32_t>(image.GetHeight()));
    Set32(out, 16, static_cast<uint32_t>(image.GetWidth()));
    // The same field holds the byte size of the top level for compressed formats and the row pitch
    // for the others.
    Set32(out, 20,
          compressed ? static_cast<uint32_t>(image.GetLevelSize(0))
                     : static_cast<uint32_t>(Quarry_lib::qImage_LevelPitch(format, image.GetWidth(), 0)));
    Set32(out, 28, static_cast<uint32_t>(levels));
    Set32(out, 76, 32);
    if (compressed)
    {
        // The digit comes from the distance to COMP_DXT1 in the enum, so the compressed formats
        // must stay consecutive there: a distance of 2 gives DXT3.
        const int n = static_cast<int>(format) - static_cast<int>(qImageFormat::COMP_DXT1) + 1;
        Set32(out, 80, 0x4);
        const char code[4] = {'D', 'X', 'T', static_cast<char>('0' + n)};
        std::memcpy(out.data() + 84, code, 4);
    }
    else
    {
        const uint32_t alpha = Mask(format, qImageChannel::A);
        Set32(out, 80, bump ? 0x80000 : 0x40 | (alpha != 0 ? 0x1 : 0));
        Set32(out, 88, static_cast<uint32_t>(Quarry_lib::qImageFormat_BitsPerPixel(format)));
        // Bump formats put their U, V and luminance masks in the slots for red, green and blue.
        Set32(out, 92, Mask(format, bump ? qImageChannel::U : qImageChannel::R));
        Set32(out, 96, Mask(format, bump ? qImageChannel::V : qImageChannel::G));
        Set32(out, 100, Mask(format, bump ? qImageChannel::LUMINANCE : qImageChannel::B));
        Set32(out, 104, alpha);
    }
    Set32(out, 108, 0x1000 | (levels > 1 ? 0x400000 | 0x8 : 0));
    // Copies the whole level chain as one range, which requires the levels to lie back to back
    // from largest to smallest.
    const uint8_t* first = image.GetLevelPixels(0);
    const uint8_t* end = image.GetLevelPixels(levels - 1) + image.GetLevelSize(levels - 1);
    out.insert(out.end(), first, end);
    return out;
}

std::vector<uint8_t> BuildPngFile(const qImage& image)
{
    Level0(image, "png");
    VectorStream stream;
    if (!Quarry_lib::qImage_PNGSave(image, &stream))
        throw std::invalid_argument("png: the library refused the image");
    // The explicit move is needed because returning a member of a local object would otherwise
    // copy it.
    return std::move(stream.bytes);
}

} // namespace content
