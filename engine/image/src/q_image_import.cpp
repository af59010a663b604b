/*
 * Chooses an image loader from the ending of a name and runs it on a file it opens or on a stream
 * the caller supplies. The built-in extension table is tried first, and only names it does not
 * match go to the registered import handlers, so a handler cannot replace a built-in loader. A
 * qIFFException raised while loading is logged and becomes a null result. The handler tables own
 * copies of their texts and start empty until entries are added.
 */
#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image.h"
#include "engine/image/q_image_loaders.h"
#include "quarry/io/q_exception.h"
#include "quarry/io/q_file_io_stream.h"
#include "quarry/io/q_iff.h"

#include <cctype>
#include <cstring>

namespace Quarry_lib
{

namespace
{

enum class eLoader
{
    None,
    Hdr,
    Dds,
    Dib,
    Tga,
    Jpg,
    Png,
    Qmg,
};

// The text includes the dot, so a name that merely ends in the letters "png" does not match.
struct sExtension
{
    const char* text;
    eLoader loader;
};

// Walked in this order; the first row whose text ends the name wins.
constexpr sExtension kExtensions[] = {
    {".hdr", eLoader::Hdr},  {".dds", eLoader::Dds},  {".bmp", eLoader::Dib}, {".rle", eLoader::Dib},
    {".dib", eLoader::Dib},  {".tga", eLoader::Tga},  {".vda", eLoader::Tga}, {".icb", eLoader::Tga},
    {".vst", eLoader::Tga},  {".tpic", eLoader::Tga}, {".jpg", eLoader::Jpg}, {".jpe", eLoader::Jpg},
    {".jpeg", eLoader::Jpg}, {".png", eLoader::Png},  {".qmg", eLoader::Qmg},
};

// Both pointers must have n readable bytes; neither needs a terminator there.
bool EqualNoCase(const char* a, const char* b, std::size_t n)
{
    // The casts matter because std::tolower is undefined for negative values other than EOF, which
    // a signed char can hold.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Compares the tail of the name with each row. For "photo.JPEG", of length 10, the ".jpeg" row
// compares the 5 characters from offset 5 and matches.
eLoader ChooseLoader(const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const sExtension& row : kExtensions)
    {
        const std::size_t n = std::strlen(row.text);
        // The length test comes first so that the subtraction cannot point before the start of the
        // name.
        if (length >= n && EqualNoCase(name + length - n, row.text, n)) return row.loader;
    }
    return eLoader::None;
}

// May throw qIFFException, so both Import overloads call it inside a try block.
std::unique_ptr<qImage> RunLoader(eLoader loader, qIOStream* stream, const char* name)
{
    switch (loader)
    {
    case eLoader::Hdr:
        return qImage_HDRLoad(stream, name);
    case eLoader::Dds:
        return qImage_DDSLoad(stream, name);
    case eLoader::Dib:
        return qImage_DIBLoad::LoadBitmapWindows(stream, name);
    case eLoader::Tga:
        return qImage_TGALoad(stream, name);
    case eLoader::Jpg:
        return qImage_JPGLoad(stream, name);
    case eLoader::Png:
        return qImage_PNGLoad(stream, name);
    case eLoader::Qmg:
    {
        // The context lives on this stack frame, so it is usable only until the loader returns.
        qIFFContext file;
        const int32_t code = qIFF_Init(&file, stream);
        if (code != qIFF_OK) throw qIFFException(code);
        return qImage_QmgLoad(&file);
    }
    case eLoader::None:
        break;
    }
    return nullptr;
}

// The first handler table's entry for the text from the name's last dot, or -1.
int32_t FindHandler(const char* name)
{
    // The dot stays in the search text, so handlers must be registered with it. "a.tar.gz" looks
    // up ".gz".
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return -1;
    return qImage_ImportHandlers().Find(dot);
}

void LogIFFException(const qIFFException& e)
{
    qLog_Printf("qImage::Import: IFF Exception : %s\n", e.GetText());
}

// Null is copied as an empty string, so a null result can only mean that allocation failed. The
// caller releases the copy with qPlatform_MemFree.
char* CopyText(const char* text)
{
    const std::size_t n = std::strlen(text != nullptr ? text : "");
    char* copy = static_cast<char*>(qPlatform_MemAlloc(kqImageAllocTag, n + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text != nullptr ? text : "", n);
    copy[n] = '\0';
    return copy;
}

} // namespace

std::unique_ptr<qImage> qImage::Import(const char* path)
{
    // Names of three characters or fewer are refused; ".hdr" is just long enough.
    if (path == nullptr || std::strlen(path) <= 3) return nullptr;
    const eLoader loader = ChooseLoader(path);
    int32_t handler = -1;
    if (loader == eLoader::None)
    {
        // The handler is looked up before the file is opened, so a name with no loader never
        // touches the disk.
        handler = FindHandler(path);
        if (handler < 0) return nullptr;
    }
    qFileIOStream file;
    if (!file.Open(path, 1, 0)) return nullptr;
    std::unique_ptr<qImage> image;
    try
    {
        image = loader != eLoader::None ? RunLoader(loader, &file, path)
                                        : qImage_ImportHandlers()[handler].load(&file, path);
    }
    catch (const qIFFException& e)
    {
        LogIFFException(e);
        image = nullptr;
    }
    // Reached after a good load, a null result and a logged qIFFException alike.
    file.Close();
    return image;
}

// The name only selects the loader and is passed on to it; nothing is opened by that name here.
// The stream is not closed here either.
std::unique_ptr<qImage> qImage::Import(qIOStream* stream, const char* name)
{
    if (stream == nullptr || name == nullptr || name[0] == '\0') return nullptr;
    try
    {
        const eLoader loader = ChooseLoader(name);
        if (loader != eLoader::None) return RunLoader(loader, stream, name);
        const int32_t handler = FindHandler(name);
        if (handler < 0) return nullptr;
        return qImage_ImportHandlers()[handler].load(stream, name);
    }
    catch (const qIFFException& e)
    {
        LogIFFException(e);
        return nullptr;
    }
}

bool qImageHandlerTable::Add(qImageLoadFn load, const char* extensions, const char* description)
{
    qImageHandler entry{load, CopyText(extensions), CopyText(description)};
    // The entry joins the table last, once the loader and both copies are known to exist. On any
    // failure the copies are released here, because no entry owns them.
    if (load == nullptr || entry.extensions == nullptr || entry.description == nullptr ||
        !m_entries.Add(entry))
    {
        qPlatform_MemFree(entry.extensions);
        qPlatform_MemFree(entry.description);
        return false;
    }
    return true;
}

// The entries hold the owning pointers, so the texts must be freed before the entries are
// released.
void qImageHandlerTable::Clear()
{
    for (int32_t i = 0; i < m_entries.Count(); ++i)
    {
        qPlatform_MemFree(m_entries[i].extensions);
        qPlatform_MemFree(m_entries[i].description);
    }
    m_entries.Release();
}

// Walks each entry's list, split at semicolons, and needs a whole item to match. Looking for ".de"
// in ".abc;.de" skips the first item on length and matches the second. The earliest entry added
// wins when two share an extension.
int32_t qImageHandlerTable::Find(const char* extension) const
{
    if (extension == nullptr) return -1;
    const std::size_t length = std::strlen(extension);
    for (int32_t i = 0; i < m_entries.Count(); ++i)
    {
        const char* item = m_entries[i].extensions;
        while (item != nullptr)
        {
            const char* end = std::strchr(item, ';');
            const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - item) : std::strlen(item);
            if (n == length && EqualNoCase(item, extension, n)) return i;
            item = end != nullptr ? end + 1 : nullptr;
        }
    }
    return -1;
}

qImageHandlerTable& qImage_ImportHandlers()
{
    static qImageHandlerTable table;
    return table;
}

qImageHandlerTable& qImage_ExportHandlers()
{
    static qImageHandlerTable table;
    return table;
}

// Drops whatever was registered before, so handlers have to be added after this call.
void qImage_BuildHandlerTables()
{
    qImage_ImportHandlers().Clear();
    qImage_ExportHandlers().Clear();
}

} // namespace Quarry_lib
