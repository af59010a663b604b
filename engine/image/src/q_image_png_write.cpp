// Writes PNG files through libpng (screenshots, the content compiler). As in the reader, the calls that can
// fail run in a function holding only plain values, so libpng's longjmp passes no C++ object.
#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_png_hooks.h"
#include "quarry/io/q_file_io_stream.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Quarry_lib
{

namespace
{

// The write callback. It splits the data because the stream takes a 32-bit count: 0x50000000 bytes
// go out as 0x40000000 and then 0x10000000. A short write leaves through png_error to the setjmp
// in WriteAll.
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    qIOStream* stream = static_cast<qIOStream*>(png_get_io_ptr(png));
    while (length > 0)
    {
        const uint32_t step = length < 0x40000000u ? static_cast<uint32_t>(length) : 0x40000000u;
        if (stream->Write(data, step) != step) png_error(png, "Write Error");
        data += step;
        length -= step;
    }
}

// Does nothing, but has to exist: given a null flush function, libpng installs its own, which
// treats the stream pointer as a FILE.
void PngFlush(png_structp) {}

// Everything WriteAll needs, prepared beforehand by qImage_PNGSave, which keeps ownership of the
// rows and palette arrays. A null palette means no PLTE chunk, and an alphaCount of 0 means no
// tRNS chunk.
struct sPngWrite
{
    png_structp png;
    png_infop info;
    qIOStream* stream;
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    png_colorp palette;
    png_bytep alpha;
    int alphaCount;
    png_bytepp rows;
};

bool WriteAll(sPngWrite* w)
{
    if (setjmp(png_jmpbuf(w->png))) return false;
    png_set_write_fn(w->png, w->stream, PngWrite, PngFlush);
    // Header, palette and transparency must be set before png_write_info, which writes them out
    // ahead of the pixels.
    png_set_IHDR(w->png, w->info, w->width, w->height, 8, w->colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (w->palette != nullptr) png_set_PLTE(w->png, w->info, w->palette, 256);
    if (w->alphaCount > 0) png_set_tRNS(w->png, w->info, w->alpha, w->alphaCount, nullptr);
    png_write_info(w->png, w->info);
    png_write_image(w->png, w->rows);
    png_write_end(w->png, nullptr);
    return true;
}

// The image in a form a PNG can hold as it lies: PAL_8, ABGR_8888 (bytes red, green, blue, alpha) or BGR_888.
std::unique_ptr<qImage> Writable(const qImage& image, int& colourType)
{
    const qImageFormat format = image.GetFormat();
    // The palette test comes first, so an indexed image stays indexed and keeps its opacity in the
    // palette entries.
    if (qImageFormat_ChannelBits(format, qImageChannel::PAL) > 0)
    {
        colourType = PNG_COLOR_TYPE_PALETTE;
        return image.Convert(qImageFormat::PAL_8);
    }
    // Compressed formats take the alpha route whatever their channel bits say, at the cost of a
    // fourth byte per pixel.
    const bool alpha =
        qImageFormat_ChannelBits(format, qImageChannel::A) > 0 || qImageFormat_IsCompressed(format);
    colourType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    return image.Convert(alpha ? qImageFormat::ABGR_8888 : qImageFormat::BGR_888);
}

} // namespace

bool qImage_PNGSave(const qImage& image, qIOStream* stream)
{
    if (stream == nullptr || image.IsEmpty()) return false;
    int colourType = 0;
    std::unique_ptr<qImage> pixels = Writable(image, colourType);
    qImageLevelInfo level;
    if (pixels == nullptr || !pixels->GetLevel(0, level)) return false;

    png_color palette[256];
    png_byte alpha[256];
    int alphaCount = 0;
    if (level.palette != nullptr)
    {
        for (int i = 0; i < 256; ++i)
        {
            const uint8_t* entry = level.palette + 4 * i;
            palette[i] = png_color{entry[2], entry[1], entry[0]};
            alpha[i] = entry[3];
            // Ends up one past the last entry that is not opaque, since PNG treats entries missing
            // from tRNS as opaque. If entry 5 alone is translucent, six values are written; if
            // none is, the chunk is left out.
            if (entry[3] != 255) alphaCount = i + 1;
        }
    }
    png_bytepp rows =
        static_cast<png_bytepp>(qPlatform_MemAlloc(kqImageAllocTag, sizeof(png_bytep) * level.height));
    if (rows == nullptr) return false;
    // Stepping by the pitch allows for padded rows; libpng reads just the bytes the width calls
    // for.
    for (int32_t i = 0; i < level.height; ++i)
        rows[i] = level.pixels + static_cast<size_t>(i) * level.pitch;

    sPngWrite w{};
    w.stream = stream;
    w.width = static_cast<png_uint_32>(level.width);
    w.height = static_cast<png_uint_32>(level.height);
    w.colourType = colourType;
    w.palette = level.palette != nullptr ? palette : nullptr;
    w.alpha = alpha;
    w.alphaCount = alphaCount;
    w.rows = rows;
    bool ok = false;
    w.png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, png_hooks::Error, png_hooks::Warning, nullptr,
                                      png_hooks::Alloc, png_hooks::Free);
    if (w.png != nullptr)
    {
        w.info = png_create_info_struct(w.png);
        if (w.info != nullptr) ok = WriteAll(&w);
        // Also reached when the info structure could not be made; w.info is then null, which
        // libpng accepts here.
        png_destroy_write_struct(&w.png, &w.info);
    }
    qPlatform_MemFree(rows);
    return ok;
}

// Opens the file and hands it to the stream version. The empty image is refused first, so that no
// file is opened for it.
bool qImage_PNGSave(const qImage& image, const char* path)
{
    if (path == nullptr || image.IsEmpty()) return false;
    qFileIOStream file;
    if (!file.Open(path, 2, 0)) return false;
    const bool ok = qImage_PNGSave(image, &file);
    file.Close();
    return ok;
}

} // namespace Quarry_lib
