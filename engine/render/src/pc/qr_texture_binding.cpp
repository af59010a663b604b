// Texture upload and stage binding: a resource's device texture is built on its first bind, rebuilt on a new
// device and refilled when a dynamic texture's pixels were marked dirty.
#include "engine/core/q_log.h"
#include "engine/render/src/pc/qr_module.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib
{
namespace qRender
{
namespace
{

namespace pr = platform::render;

// Gives a resource its device texture and binds that to a stage. SetTexture substitutes the
// module's default texture for a null one, has MakeDeviceTexture bring the device copy up to date,
// and calls the device only when the resource recorded for the stage changes. MakeDeviceTexture
// creates the texture in the format TextureFormatFor picks, and UploadLevels fills it. The
// resource remembers which device its texture was made on, which is how a change of device is
// noticed.
bool IsBlockFormat(qImageFormat format)
{
    // Relies on COMP_DXT1 to COMP_DXT5 being consecutive enumerators; a format inserted between
    // them would be copied as blocks too.
    return format >= qImageFormat::COMP_DXT1 && format <= qImageFormat::COMP_DXT5;
}

// Copies every level into the device texture; on a failed lock the texture is dropped.
void UploadLevels(qrTextureResourcePC& resource)
{
    pr::Texture& texture = *resource.m_texture;
    for (int32_t i = 0; i < resource.GetLevelCount(); ++i)
    {
        pr::LockedRect locked{};
        if (pr::Failed(texture.LockRect(static_cast<uint32_t>(i), locked, nullptr, 0)))
        {
            qLog_Printf("Fail setting mipmap images\n");
            // With m_texture empty, the next MakeDeviceTexture call creates the texture again and
            // uploads every level.
            resource.m_texture.reset();
            return;
        }
        qImageLevelInfo level{};
        resource.GetLevel(i, level);
        auto* target = static_cast<uint8_t*>(locked.bits);
        if (IsBlockFormat(resource.GetFormat()))
        {
            // Compressed data is laid out in rows of 4x4 blocks, so the texel-row loop below does
            // not fit it; the level goes over as one run of level.size bytes.
            std::memcpy(target, level.pixels, level.size);
        }
        else
        {
            // The two layouts are the same; a row never copies more than either side holds.
            const size_t row = static_cast<size_t>(std::min(level.pitch, locked.pitch));
            // Each side steps by its own pitch, as the locked one may be padded: with 8 bytes in
            // the source and 16 locked, row 3 is read at 24 and written at 48.
            for (int32_t y = 0; y < level.height; ++y)
                std::memcpy(target + static_cast<size_t>(y) * locked.pitch,
                            level.pixels + static_cast<size_t>(y) * level.pitch, row);
        }
        texture.UnlockRect(static_cast<uint32_t>(i));
    }
}

} // namespace

// ABGR_8888 and RGBE_8888 share one device format; a format without a case becomes Unknown, which
// MakeDeviceTexture passes on to CreateTexture as it is.
pr::Format TextureFormatFor(qImageFormat format)
{
    switch (format)
    {
    case qImageFormat::RGB_565:
        return pr::Format::R5G6B5;
    case qImageFormat::XRGB_4444:
        return pr::Format::X4R4G4B4;
    case qImageFormat::ARGB_4444:
        return pr::Format::A4R4G4B4;
    case qImageFormat::XRGB_1555:
        return pr::Format::X1R5G5B5;
    case qImageFormat::ARGB_1555:
        return pr::Format::A1R5G5B5;
    case qImageFormat::RGB_888:
        return pr::Format::R8G8B8;
    case qImageFormat::XRGB_8888:
        return pr::Format::X8R8G8B8;
    case qImageFormat::XBGR_8888:
        return pr::Format::X8B8G8R8;
    case qImageFormat::ARGB_8888:
        return pr::Format::A8R8G8B8;
    case qImageFormat::ABGR_8888:
    case qImageFormat::RGBE_8888:
        return pr::Format::A8B8G8R8;
    case qImageFormat::A_8:
        return pr::Format::A8;
    case qImageFormat::Z_16:
        return pr::Format::D16;
    case qImageFormat::Z_32:
        return pr::Format::D32;
    case qImageFormat::COMP_DXT1:
        return pr::Format::DXT1;
    case qImageFormat::COMP_DXT2:
        return pr::Format::DXT2;
    case qImageFormat::COMP_DXT3:
        return pr::Format::DXT3;
    case qImageFormat::COMP_DXT4:
        return pr::Format::DXT4;
    case qImageFormat::COMP_DXT5:
        return pr::Format::DXT5;
    case qImageFormat::VU_88:
        return pr::Format::V8U8;
    case qImageFormat::Z_24_S_8:
        return pr::Format::D24S8;
    default:
        return pr::Format::Unknown;
    }
}

void MakeDeviceTexture(qrTextureResourcePC& r)
{
    qrModuleState& m = qrModule();
    pr::Device* device = m.device.get();
    if (r.IsExternal() || device == nullptr) return;
    if (r.m_texture && r.m_device != device)
    {
        // Emptying m_texture here sends the call into the creation branch below.
        r.m_texture.reset();
        r.m_device = nullptr;
    }
    if (!r.m_texture)
    {
        qImageLevelInfo level{};
        r.GetLevel(0, level);
        if (pr::Succeeded(device->CreateTexture(static_cast<uint32_t>(std::max(level.width, 0)),
                                                static_cast<uint32_t>(std::max(level.height, 0)),
                                                static_cast<uint32_t>(r.GetLevelCount()), 0,
                                                TextureFormatFor(r.GetFormat()), pr::Pool::Managed,
                                                r.m_texture)) &&
            r.m_texture)
            UploadLevels(r);
        // The creation path has no further use for the mark: a successful upload took the current
        // pixels, and after a failure the empty m_texture forces a full upload anyway.
        if (r.IsDynamic() && r.m_dirty != 0) r.m_dirty = 0;
    }
    else if (r.IsDynamic() && r.m_dirty != 0)
    {
        UploadLevels(r);
        r.m_dirty = 0;
    }
    r.m_device = device;
}

void SetTexture(int32_t stage, qrTextureResourcePC* texture)
{
    qrModuleState& m = qrModule();
    if (stage < 0 || stage >= m.textureBindingCount || stage >= 8) return;
    qrTextureRef resource = texture != nullptr ? texture : m.defaultTexture.get();
    pr::Device* device = m.device.get();
    // Done before the comparison below, so that a dirty dynamic texture is refilled even when it
    // is already bound to this stage.
    if (resource) MakeDeviceTexture(*resource);
    if (!(resource == m.stageBindings[stage]))
    {
        m.stageBindings[stage] = resource;
        if (device != nullptr)
            device->SetTexture(static_cast<uint32_t>(stage),
                               resource ? resource->m_texture : std::shared_ptr<pr::Texture>());
    }
}

} // namespace qRender
} // namespace Quarry_lib
