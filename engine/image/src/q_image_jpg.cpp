// JPEG through libjpeg. Fatal library errors come back by longjmp, so every library call runs inside a
// function holding nothing but plain values. The library's own memory routines are used: libjpeg-turbo's
// system memory layer is built into the shared library and cannot be pointed at the engine allocator.
#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image_loaders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace Quarry_lib
{

namespace
{

constexpr uint32_t kBufferSize = 4096;
// A picture may claim at most this many pixels for each byte of its file (plus a small picture's worth):
// even a flat picture spends a bit or more on every 8 x 8 block.
constexpr uint64_t kPixelsPerByte = 1024;
constexpr uint64_t kFreePixels = 1u << 22;

struct sSource
{
    jpeg_source_mgr manager;
    qIOStream* stream;
    JOCTET* buffer;
};

struct sError
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// At the stream's end an end-of-image marker stands in, so a truncated file decodes to its last scanline.
boolean FillBuffer(j_decompress_ptr info)
{
    sSource* source = reinterpret_cast<sSource*>(info->src);
    uint32_t got = source->stream->Read(source->buffer, kBufferSize);
    if (got < 1)
    {
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer))
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void FatalError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    qLog_PrintfTagged("JPEG", "  Fatal error! :-\n      %s\n", text);
    jpeg_destroy(info);
    std::longjmp(reinterpret_cast<sError*>(info->err)->back, 1);
}

struct sJpegRead
{
    jpeg_decompress_struct info;
    sError error;
    sSource source;
    uint32_t width;
    uint32_t height;
    int components;
};

// Header and start; false after a fatal error (the decompressor is then destroyed).
bool Start(sJpegRead* r)
{
    r->info.err = jpeg_std_error(&r->error.manager);
    r->error.manager.error_exit = FatalError;
    if (setjmp(r->error.back)) return false;
    jpeg_create_decompress(&r->info);
    r->source.manager.init_source = InitSource;
    r->source.manager.fill_input_buffer = FillBuffer;
    r->source.manager.skip_input_data = SkipInput;
    r->source.manager.resync_to_restart = jpeg_resync_to_restart;
    r->source.manager.term_source = TermSource;
    r->source.manager.bytes_in_buffer = 0;
    r->source.manager.next_input_byte = nullptr;
    r->info.src = &r->source.manager;
    jpeg_read_header(&r->info, TRUE);
    r->width = r->info.image_width;
    r->height = r->info.image_height;
    return true;
}

bool Decompress(sJpegRead* r)
{
    if (setjmp(r->error.back)) return false;
    jpeg_start_decompress(&r->info);
    r->width = r->info.output_width;
    r->height = r->info.output_height;
    r->components = r->info.output_components;
    return true;
}

// Every scanline into pixels (width x height x 3 bytes), then finish and destroy.
bool ReadScanlines(sJpegRead* r, uint8_t* pixels)
{
    if (setjmp(r->error.back)) return false;
    const uint32_t width = r->info.output_width;
    const int components = r->info.output_components;
    JSAMPARRAY row = (*r->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r->info), JPOOL_IMAGE,
                                                  width * static_cast<uint32_t>(components), 1);
    while (r->info.output_scanline < r->info.output_height)
    {
        jpeg_read_scanlines(&r->info, row, 1);
        uint8_t* out = pixels + static_cast<size_t>(r->info.output_scanline - 1) * width * 3;
        if (components == 3)
            std::memcpy(out, row[0], static_cast<size_t>(width) * 3);
        else if (components == 1)
            for (uint32_t x = 0; x < width; ++x)
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[0][x];
    }
    jpeg_finish_decompress(&r->info);
    jpeg_destroy_decompress(&r->info);
    return true;
}

void Abandon(sJpegRead* r)
{
    if (setjmp(r->error.back)) return;
    jpeg_destroy_decompress(&r->info);
}

} // namespace

std::unique_ptr<qImage> qImage_JPGLoad(qIOStream* stream, const char*)
{
    if (stream == nullptr || !stream->IsReadable()) return nullptr;
    JOCTET* buffer = static_cast<JOCTET*>(qPlatform_MemAlloc(kqImageAllocTag, kBufferSize));
    if (buffer == nullptr) return nullptr;
    const uint64_t length = stream->Length();
    sJpegRead read{};
    sJpegRead* r = &read;
    r->source.stream = stream;
    r->source.buffer = buffer;

    std::unique_ptr<qImage> image;
    if (Start(r))
    {
        const uint64_t pixels = uint64_t{r->width} * r->height;
        if (r->width == 0 || r->height == 0 || r->width > static_cast<uint32_t>(kqImageMaxSide) ||
            r->height > static_cast<uint32_t>(kqImageMaxSide) ||
            pixels > kFreePixels + kPixelsPerByte * length)
            Abandon(r);
        else if (Decompress(r))
        {
            image = std::make_unique<qImage>(static_cast<int32_t>(r->width), static_cast<int32_t>(r->height),
                                             1, qImageFormat::BGR_888);
            uint8_t* pixels = image->GetLevelPixels(0);
            if (pixels == nullptr)
            {
                Abandon(r);
                image = nullptr;
            }
            else
            {
                std::memset(pixels, 0, image->GetLevelSize(0));
                if (!ReadScanlines(r, pixels)) image = nullptr;
            }
        }
    }
    qPlatform_MemFree(buffer);
    return image;
}

} // namespace Quarry_lib
