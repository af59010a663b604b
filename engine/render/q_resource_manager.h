// Textures by name: each name is loaded once, from the engine's own image file or a common picture format,
// converted to a format and size the renderer can always use, and shared. A name that cannot be loaded gets
// a conspicuous default texture and is remembered as failed, so its failure is logged once.
#pragma once

#include "engine/render/qr_texture_resource.h"

#include <memory>

namespace Quarry_lib
{

class qResourceManager
{
public:
    class Impl;

    static void Init();
    // Never null. Names are game paths without extension (".qmg" is tried first, then ".tga", ".bmp",
    // ".jpg", ".png", ".dds").
    static qrTextureRef GetTexture(const char* name);
    // Drops the cache and every texture it kept; the next call starts afresh (program exit, tests).
    static void Deinit();
};

// ARGB_8888 with sides the smallest powers of two from 4 that hold the picture, and the levels that keep both
// sides at 8 or more where they allow; null when the conversion fails.
std::unique_ptr<qImage> qResourceManager_ConvertForTexture(const qImage& image);
// The 8x8 texture of names that failed: grey and black checks crossed in red.
qrTextureRef qResourceManager_MakeDefaultTexture();
// A texture from the engine's own image file (IFF errors logged, none returned) or from any picture file
// qImage::Import reads; none when the file does not load.
qrTextureRef qResourceManager_LoadTextureFile(const char* path);
qrTextureRef qResourceManager_ImportTexture(const char* path);

} // namespace Quarry_lib
