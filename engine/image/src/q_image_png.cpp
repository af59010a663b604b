// PNG through libpng. libpng reports errors by longjmp, so every call that can fail runs inside a function
// that holds nothing but plain values: the jump never passes a C++ object that would need destroying.
#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_png_hooks.h"
#include "engine/image/src/q_image_read.h"
#include "quarry/io/q_file_io_stream.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Quarry_lib
{

namespace
{

// Deflate expands at most about 1032 times; a picture may not claim more than that of what is left.
constexpr uint64_t kMostInflation = 1100;
// A flat allowance on top of the proportional limit in Decode, so small files are not held to the
// ratio alone. With 100 bytes left, a picture may fill 1048576 + 110000 = 1158576 bytes.
constexpr uint64_t kFreeBytes = 1u << 20;

// The read callback. A short read goes to png_error, whose handler jumps back to the setjmp of the
// function then running, ReadHeader or ReadRows.
void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    qIOStream* stream = static_cast<qIOStream*>(png_get_io_ptr(png));
    if (!image_read::ReadAll(stream, data, length)) png_error(png, "Read Error");
}

// Passed by pointer to both guarded functions: results written after setjmp live outside the frame
// that called it, so a later jump leaves them defined.
struct sPngRead
{
    png_structp png;
    png_infop info;
    qIOStream* stream;
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    size_t rowBytes;
};

// The header and the transformations; false on a library error.
bool ReadHeader(sPngRead* r)
{
    if (setjmp(png_jmpbuf(r->png))) return false;
    png_set_read_fn(r->png, r->stream, PngRead);
    // qImage_PNGLoad has already consumed the signature; without this call libpng would look for
    // it again in the first chunk.
    png_set_sig_bytes(r->png, 8);
    png_read_info(r->png, r->info);
    int depth = 0, colourType = 0;
    png_get_IHDR(r->png, r->info, &r->width, &r->height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(r->png);
    // Expansion turns a palette picture of 1, 2 or 4 bits into plain colour, so a result that
    // stays indexed has one byte per pixel. Grey of low depth widens to 8 bits.
    if (depth < 8) png_set_expand(r->png);
    // A transparent colour key becomes an alpha channel. An 8-bit palette stays indexed, and
    // Decode puts its alpha into the palette entries instead.
    if (png_get_valid(r->png, r->info, PNG_INFO_tRNS) && colourType != PNG_COLOR_TYPE_PALETTE)
        png_set_expand(r->png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(r->png);
    png_set_interlace_handling(r->png);
    png_read_update_info(r->png, r->info);
    // Asked again after the update, so colour type and row size describe the transformed rows: a
    // grey file now reports RGB.
    png_get_IHDR(r->png, r->info, &r->width, &r->height, &depth, &r->colourType, nullptr, nullptr, nullptr);
    r->rowBytes = png_get_rowbytes(r->png, r->info);
    return true;
}

// The rows through a table the caller made, then the end of the file.
bool ReadRows(sPngRead* r, png_bytepp rows)
{
    // Needs its own jump target, since ReadHeader has returned and its frame is gone.
    if (setjmp(png_jmpbuf(r->png))) return false;
    png_read_image(r->png, rows);
    png_read_end(r->png, nullptr);
    return true;
}

std::unique_ptr<qImage> Decode(sPngRead& r)
{
    if (!ReadHeader(&r)) return nullptr;
    if (r.width > static_cast<png_uint_32>(kqImageMaxSide) ||
        r.height > static_cast<png_uint_32>(kqImageMaxSide))
        return nullptr;
    // Tested before the image is allocated. A 1000 x 1000 RGB picture is 3000000 bytes, so at
    // least 1775 bytes must be left in the stream.
    const uint64_t raw = uint64_t{r.rowBytes} * r.height;
    if (raw > kFreeBytes + kMostInflation * image_read::BytesLeft(r.stream)) return nullptr;
    const qImageFormat format = r.colourType == PNG_COLOR_TYPE_PALETTE  ? qImageFormat::PAL_8
                                : (r.colourType & PNG_COLOR_MASK_ALPHA) ? qImageFormat::ABGR_8888
                                                                        : qImageFormat::BGR_888;
    auto image =
        std::make_unique<qImage>(static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), 1, format);
    qImageLevelInfo level;
    // libpng writes rowBytes per row and the row table below steps by the same amount, so a level
    // with padded rows is refused.
    if (!image->GetLevel(0, level) || static_cast<size_t>(level.pitch) != r.rowBytes) return nullptr;

    png_bytepp rows =
        static_cast<png_bytepp>(qPlatform_MemAlloc(kqImageAllocTag, sizeof(png_bytep) * level.height));
    if (rows == nullptr)
    {
        qLog_Printf("libpng error: %s\n", "PNG: out of memory");
        return nullptr;
    }
    for (int32_t i = 0; i < level.height; ++i)
        rows[i] = level.pixels + static_cast<size_t>(i) * r.rowBytes;
    // A jump ends inside ReadRows, so control returns here either way and the table is freed
    // before the result is examined.
    const bool ok = ReadRows(&r, rows);
    qPlatform_MemFree(rows);
    if (!ok) return nullptr;

    if (level.palette != nullptr)
    {
        // Entries past the file's count stay zero, alpha included.
        std::memset(level.palette, 0, level.paletteSize);
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(r.png, r.info, &colours, &count) & PNG_INFO_PLTE)
        {
            for (int i = 0; i < count && i < 256; ++i)
            {
                uint8_t* entry = level.palette + 4 * i;
                entry[0] = colours[i].blue;
                entry[1] = colours[i].green;
                entry[2] = colours[i].red;
                entry[3] = 255;
            }
            png_bytep alpha = nullptr;
            int alphaCount = 0;
            // tRNS may cover fewer entries than the palette; the others keep the 255 set above.
            if (png_get_tRNS(r.png, r.info, &alpha, &alphaCount, nullptr) & PNG_INFO_tRNS)
                for (int i = 0; i < alphaCount && i < 256; ++i)
                    level.palette[4 * i + 3] = alpha[i];
        }
    }
    return image;
}

} // namespace

std::unique_ptr<qImage> qImage_PNGLoad(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    png_byte signature[8];
    if (stream->Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
    sPngRead r{};
    r.stream = stream;
    r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, png_hooks::Error, nullptr, nullptr,
                                     png_hooks::Alloc, png_hooks::Free);
    if (r.png == nullptr) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr)
    {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        return nullptr;
    }
    // The libpng structures must outlive Decode, which reads the palette through pointers into
    // them.
    std::unique_ptr<qImage> image = Decode(r);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    return image;
}

} // namespace Quarry_lib
