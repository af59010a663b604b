// The resource manager and its texture cache.
#include "engine/render/q_resource_manager.h"

#include "engine/core/q_log.h"
#include "engine/core/q_platform_file.h"
#include "engine/image/q_image_format.h"
#include "engine/image/q_image_loaders.h"
#include "quarry/io/q_exception.h"
#include "quarry/io/q_file_io_stream.h"
#include "quarry/io/q_iff.h"

#include <strings.h>

#include <algorithm>

#include <string>
#include <vector>

namespace Quarry_lib
{

// Keeps a cache of names in front of the disk search. Failed names are cached too, as null
// textures, so a missing file is searched for and logged once, not on every request.
class qResourceManager::Impl
{
public:
    Impl() : m_defaultTexture(qResourceManager_MakeDefaultTexture()), m_searchPaths{std::string()} {}

    qrTextureRef GetTexture(const char* name);

private:
    struct Entry
    {
        qrTextureRef texture; // null: the name failed to load
        std::string name;     // as it was asked for
    };

    qrTextureRef LoadTexture(const char* name) const;

    qrTextureRef m_defaultTexture;
    std::vector<Entry> m_textures; // in the order asked for; only grows
    // Each entry is joined to the name with no separator added, so a directory here has to end in
    // its own slash.
    std::vector<std::string> m_searchPaths;
};

namespace
{

// A function-local static is built on first use, so it does not depend on initialisation order
// between source files. It is null until Init and again after Deinit.
std::shared_ptr<qResourceManager::Impl>& Holder()
{
    static std::shared_ptr<qResourceManager::Impl> holder;
    return holder;
}

// Takes ownership of the image and frees it once converted, before the texture is created. A null
// image or a failed conversion gives an empty reference.
qrTextureRef TextureFromImage(std::unique_ptr<qImage> image)
{
    if (image == nullptr) return {};
    const std::unique_ptr<qImage> converted = qResourceManager_ConvertForTexture(*image);
    image.reset();
    if (converted == nullptr) return {};
    return qrTextureResourcePC::CreateFromImage(*converted);
}

// Levels of a side: the first and every halving that stays at 8 or more.
int32_t LevelsOf(int32_t side)
{
    // A side of 64 counts 64, 32, 16 and 8, giving 4 levels; a side of 4 gives 1. The bound on k
    // keeps the shift within the 32-bit type.
    int32_t levels = 1;
    for (int32_t k = 1; k < 31 && (side >> k) >= 8; ++k)
        ++levels;
    return levels;
}

// Rounds up to a power of two from 4 to 32768: 3 becomes 4, 100 becomes 128, and anything larger
// stops at 32768.
int32_t TextureSide(int32_t side)
{
    int32_t out = 4;
    while (out < side && out < (1 << 15))
        out <<= 1;
    return out;
}

} // namespace

// The engine's own image file read from an IFF context (FORM "QIMG"), made into a texture; IFF errors are
// thrown as qIFFException.
qrTextureRef qResourceManager_ReadTextureResource(qIFFContext* file)
{
    return TextureFromImage(qImage_QmgLoad(file));
}

qrTextureRef qResourceManager_LoadTextureFile(const char* path)
{
    qFileIOStream file;
    if (!file.Open(path, qFILE_READ, 0)) return {};
    try
    {
        qIFFContext context;
        // An error code is turned into the exception type the reader throws, so one handler logs
        // it, closes the file and returns an empty reference.
        if (const int32_t code = qIFF_Init(&context, &file); code != 0) throw qIFFException(code);
        qrTextureRef texture = qResourceManager_ReadTextureResource(&context);
        file.Close();
        return texture;
    }
    catch (const qIFFException& e)
    {
        qLog_Printf("qImage::Import: IFF Exception : %s\n", e.GetText());
        file.Close();
        return {};
    }
}

qrTextureRef qResourceManager_ImportTexture(const char* path)
{
    return TextureFromImage(qImage::Import(path));
}

std::unique_ptr<qImage> qResourceManager_ConvertForTexture(const qImage& image)
{
    const int32_t w = TextureSide(image.GetWidth());
    const int32_t h = TextureSide(image.GetHeight());
    // The smaller side limits the chain: a 300x100 image becomes 512x128, whose sides allow 7 and
    // 5 levels, so 5 are made.
    const int32_t levels = std::min(LevelsOf(w), LevelsOf(h));
    qLog_Printf("Loaded texture %dx%d, converting to %d, %d (%d) %s\n", image.GetWidth(), image.GetHeight(), w, h,
                levels, qImageFormat_Name(qImageFormat::ARGB_8888));
    return image.Convert(w, h, levels, qImageFormat::ARGB_8888, qImageFilter::Triangle, qImageWindow::None,
                         qImageDither::FloydSteinberg);
}

qrTextureRef qResourceManager_MakeDefaultTexture()
{
    qrTextureRef texture = qrTextureResourcePC::Create(8, 8, 1, qImageFormat::ARGB_8888);
    if (!texture || texture->GetPixels() == nullptr) return texture;
    uint8_t* out = texture->GetPixels();
    // Both diagonals are red, the top-left and bottom-right quarters grey, and the rest black. The
    // output pointer runs straight on from row to row, so it relies on rows of exactly 32 bytes.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c, out += 4)
        {
            uint8_t b = 0, g = 0, red = 0;
            if (c == r || c == 7 - r)
                red = 255;
            else if ((r < 4) == (c < 4))
                b = g = red = 128;
            out[0] = b;
            out[1] = g;
            out[2] = red;
            out[3] = 255;
        }
    return texture;
}

qrTextureRef qResourceManager::Impl::GetTexture(const char* name)
{
    if (name == nullptr || name[0] == '\0') return m_defaultTexture;
    // The search ignores case, so "Wall" and "wall" share one entry, loaded under whichever
    // spelling came first.
    for (const Entry& entry : m_textures)
        if (strcasecmp(entry.name.c_str(), name) == 0) return entry.texture ? entry.texture : m_defaultTexture;
    qrTextureRef texture = LoadTexture(name);
    m_textures.push_back({texture, name});
    if (texture) return texture;
    qLog_Printf("Failed to Load %s\n", name);
    return m_defaultTexture;
}

// The first candidate file that exists decides, whether it loads or not. Paths go through the path resolver
// (in qPlatform_FileExists and the file opening), so a name that climbs out of the root finds nothing.
qrTextureRef qResourceManager::Impl::LoadTexture(const char* name) const
{
    static const char* const kExtensions[] = {".qmg", ".tga", ".bmp", ".jpg", ".png", ".dds"};
    for (const std::string& path : m_searchPaths)
        for (const char* extension : kExtensions)
        {
            const std::string candidate = path + name + extension;
            if (qPlatform_FileExists(candidate.c_str()) != 1) continue;
            // Comparing pointers is enough because extension was read from this same array. Only
            // the first extension goes to the IFF reader; the others go to the general importer.
            return extension == kExtensions[0] ? qResourceManager_LoadTextureFile(candidate.c_str())
                                               : qResourceManager_ImportTexture(candidate.c_str());
        }
    return {};
}

void qResourceManager::Init()
{
    if (Holder()) return;
    qLog_Printf("qResourceManager::Init: Initialising resource manager\n");
    Holder() = std::make_shared<Impl>();
}

qrTextureRef qResourceManager::GetTexture(const char* name)
{
    // Init does nothing while a manager exists, so the first request creates it, and a request
    // after Deinit starts again with an empty cache.
    Init();
    return Holder()->GetTexture(name);
}

void qResourceManager::Deinit()
{
    Holder().reset();
}

} // namespace Quarry_lib
