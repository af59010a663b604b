// The picture file loaders behind qImage::Import, and the handler tables it falls back on for extensions it
// does not know. Every loader reads from an engine stream, refuses a short, truncated or lying file with a
// null image (never reading or writing outside what it allocated) and sizes what it allocates by what the
// stream still holds.
#pragma once

#include "engine/core/static_init.h"
#include "engine/image/q_image.h"
#include "quarry/containers/q_array.h"
#include "quarry/io/q_iff.h"
#include "quarry/io/q_io_stream.h"

#include <cstdint>
#include <memory>

namespace Quarry_lib
{

using qImageLoadFn = std::unique_ptr<qImage> (*)(qIOStream* stream, const char* name);

// The engine's own IFF image file (FORM "QIMG"): IFF errors are thrown as qIFFException.
std::unique_ptr<qImage> qImage_QmgLoad(qIFFContext* file);

// Windows and OS/2 bitmaps.
namespace qImage_DIBLoad
{
std::unique_ptr<qImage> LoadBitmapWindows(qIOStream* stream, const char* name);
// Fill a zeroed level from run-length data; true when the data ended with the end-of-bitmap code.
bool DecodeRLE8(qIOStream* stream, int32_t width, int32_t height, bool bottomUp, uint8_t* pixels,
                uint64_t levelSize, int32_t pitch);
bool DecodeRLE4(qIOStream* stream, int32_t width, int32_t height, bool bottomUp, uint8_t* pixels,
                uint64_t levelSize, int32_t pitch);
} // namespace qImage_DIBLoad

std::unique_ptr<qImage> qImage_TGALoad(qIOStream* stream, const char* name);
std::unique_ptr<qImage> qImage_JPGLoad(qIOStream* stream, const char* name);
std::unique_ptr<qImage> qImage_PNGLoad(qIOStream* stream, const char* name);
std::unique_ptr<qImage> qImage_DDSLoad(qIOStream* stream, const char* name);
std::unique_ptr<qImage> qImage_HDRLoad(qIOStream* stream, const char* name);

// One channel of an uncompressed surface: its kind and the bits of the pixel it covers.
struct qImageDDSChannel
{
    qImageChannel kind;
    uint32_t mask;
};

struct qImageDDSMatch
{
    qImageFormat exact; // UNKNOWN when none
    qImageFormat best;
    int32_t lostChannels;
    int32_t lostBits;
    int32_t gainedBits;
};

// The format whose channels lie exactly where the masks say, else the nearest one, else UNKNOWN. count is 4,
// or 5 when the last pair covers the bits no mask does.
qImageFormat qImage_DDSMatchFormat(int32_t bitCount, const qImageDDSChannel* channels, int32_t count,
                                   qImageDDSMatch& result);

// Loaders for further extensions. Nothing in the game registers one; Import consults the first table.
struct qImageHandler
{
    qImageLoadFn load;
    char* extensions; // ';'-separated, each item with its dot (".gif;.giff")
    char* description;
};

class qImageHandlerTable
{
public:
    qImageHandlerTable() = default;
    qImageHandlerTable(const qImageHandlerTable&) = delete;
    qImageHandlerTable& operator=(const qImageHandlerTable&) = delete;
    ~qImageHandlerTable() { Clear(); }

    bool Add(qImageLoadFn load, const char* extensions, const char* description);
    void Clear();
    int32_t Count() const { return m_entries.Count(); }
    const qImageHandler& operator[](int32_t i) const { return m_entries[i]; }
    // The first entry listing the extension (every item compared whole, ignoring case), or -1.
    int32_t Find(const char* extension) const;

private:
    qArray<qImageHandler, kqImageAllocTag> m_entries;
};

// The library's two tables: the first is the one Import falls back on.
qImageHandlerTable& qImage_ImportHandlers();
qImageHandlerTable& qImage_ExportHandlers();

// Makes both tables empty; the start-up order runs it through the hook below.
void qImage_BuildHandlerTables();
inline constexpr StaticInitHook kqImageHandlersStaticInit{STATIC_INIT_IMAGE_HANDLERS,
                                                          qImage_BuildHandlerTables};

// Writes the image as a PNG file: palettised images keep their palette, images with alpha become 8-bit RGBA,
// the rest 8-bit RGB (block formats are converted first). False when the image is empty or the stream
// refuses the bytes.
bool qImage_PNGSave(const qImage& image, qIOStream* stream);
bool qImage_PNGSave(const qImage& image, const char* path);

} // namespace Quarry_lib
