// The software device's vertex declarations, buffers, textures, shaders and constants.
#include "platform/render/software_device.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::render
{
namespace
{

// 256u << 20 is 268,435,456 bytes. Vertex and index buffer creation both refuse a longer length
// before anything is allocated.
constexpr uint32_t kMaxBufferLength = 256u << 20;
// This cap also keeps the size arithmetic small: at four bytes a texel the widest pitch is 16,384
// bytes, well inside the int32_t that holds it.
constexpr uint32_t kMaxTextureSide = 4096;

// Zero doubles as the mark of a format that cannot be sampled, which CanSample and Create both
// test. A format added here needs a case in ToArgb too, or its texels convert to 0.
int32_t TextureBytesPerPixel(Format format)
{
    switch (format)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
    case Format::X8B8G8R8:
        return 4;
    case Format::R8G8B8:
        return 3;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8L8:
        return 2;
    case Format::A8:
    case Format::L8:
        return 1;
    default:
        return 0;
    }
}

// Repeats the top bits in the low ones so the full range is reached: 31 gives 248 | 7 = 255, and
// 16 gives 128 | 4 = 132. A plain shift would stop at 248. The value must already be masked to
// five bits.
uint32_t Expand5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}

// The same for six bits: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
uint32_t Expand6(uint32_t v)
{
    return (v << 2) | (v >> 4);
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Converts one texel, reading just the bytes TextureBytesPerPixel counts for the format. Colour
// formats without alpha come out opaque, while A8 carries its alpha over black. The 32-bit words
// go through memcpy, so p needs no alignment.
uint32_t ToArgb(Format format, const uint8_t* p)
{
    uint32_t w = 0;
    switch (format)
    {
    case Format::A8R8G8B8:
        std::memcpy(&w, p, 4);
        return w;
    case Format::X8R8G8B8:
        std::memcpy(&w, p, 4);
        return w | 0xFF000000u;
    case Format::A8B8G8R8:
    case Format::X8B8G8R8:
        std::memcpy(&w, p, 4);
        // Alpha and green stay where they are while red and blue change places: 0x11223344 becomes
        // 0x11443322.
        w = (w & 0xFF00FF00u) | ((w & 0xFFu) << 16) | ((w >> 16) & 0xFFu);
        return format == Format::X8B8G8R8 ? (w | 0xFF000000u) : w;
    case Format::R8G8B8:
        return Argb(255, p[2], p[1], p[0]);
    case Format::A8:
        return Argb(p[0], 0, 0, 0);
    case Format::L8:
        return Argb(255, p[0], p[0], p[0]);
    case Format::A8L8:
        return Argb(p[1], p[0], p[0], p[0]);
    default:
        break;
    }
    // The one-byte formats have returned by now, so p[1] still belongs to this texel. The low byte
    // comes first.
    const uint32_t h = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
    switch (format)
    {
    case Format::R5G6B5:
        // Red needs no mask because h holds only 16 bits. A texel of 0xF800 has red 31 and nothing
        // else, and gives 0xFFFF0000.
        return Argb(255, Expand5(h >> 11), Expand6((h >> 5) & 63), Expand5(h & 31));
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return Argb(format == Format::X1R5G5B5 || (h & 0x8000) != 0 ? 255 : 0, Expand5((h >> 10) & 31),
                    Expand5((h >> 5) & 31), Expand5(h & 31));
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        // Multiplying by 17 repeats the four bits in both halves of the byte: 8 gives 136 (0x88)
        // and 15 gives 255.
        return Argb(format == Format::X4R4G4B4 ? 255 : ((h >> 12) & 15) * 17, ((h >> 8) & 15) * 17,
                    ((h >> 4) & 15) * 17, (h & 15) * 17);
    default:
        return 0;
    }
}

} // namespace

// Hands out a pointer straight into the buffer's memory, with no copy, so writes land at once. One
// lock is held at a time, and a second is refused until Unlock.
Result SoftwareBufferMemory::Lock(uint32_t offset, uint32_t size, void** data)
{
    if (data == nullptr || m_locked) return kErrInvalidCall;
    // Only zero for both means the whole buffer. A zero size at another offset stays an empty
    // range and still takes the lock.
    if (offset == 0 && size == 0) size = Length();
    // The sum is made in 64 bits: in 32, an offset of 0xFFFFFFFF with a size of 2 would wrap to 1
    // and pass.
    if (static_cast<uint64_t>(offset) + size > Length()) return kErrInvalidCall;
    m_locked = true;
    *data = m_bytes.get() + offset;
    return kOk;
}

Result SoftwareBufferMemory::Unlock()
{
    if (!m_locked) return kErrInvalidCall;
    m_locked = false;
    return kOk;
}

bool SoftwareTexture::CanSample(Format format)
{
    return TextureBytesPerPixel(format) != 0;
}

std::shared_ptr<SoftwareTexture> SoftwareTexture::Create(uint32_t width, uint32_t height, uint32_t levels,
                                                         Format format)
{
    const int32_t bpp = TextureBytesPerPixel(format);
    if (bpp == 0 || width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return nullptr;
    // Counts the levels down to 1x1 by the longer side: 256x64 gives 9, as 256 >> 8 is 1 and 256
    // >> 9 is 0. The side limit keeps the count at 13 or less, so the shift stays below the word's
    // width.
    uint32_t full = 1;
    while ((width >> full) != 0 || (height >> full) != 0)
        ++full;
    // Zero asks for the full chain. More levels than the chain has turns into zero, which the next
    // line refuses: 10 levels for 256x64 gives null.
    if (levels == 0 || levels > full) levels = levels == 0 ? full : 0;
    if (levels == 0) return nullptr;
    auto texture = std::make_shared<SoftwareTexture>();
    texture->m_format = format;
    try
    {
        for (uint32_t i = 0; i < levels; ++i)
        {
            Level level;
            // The shorter side reaches zero first and is held at 1: level 7 of 256x64 is 2x1.
            level.width = std::max(width >> i, 1u);
            level.height = std::max(height >> i, 1u);
            level.pitch = static_cast<int32_t>(level.width) * bpp;
            level.bytes.assign(static_cast<size_t>(level.pitch) * level.height, 0);
            // The bytes are all zero, so one converted texel serves for the whole level: opaque
            // black for X8R8G8B8, 0 for A8R8G8B8. The bytes must be filled first, as the
            // conversion reads them.
            level.argb.assign(static_cast<size_t>(level.width) * level.height,
                              ToArgb(format, level.bytes.data()));
            texture->m_levels.push_back(std::move(level));
        }
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return texture;
}

// Gives access to the level's bytes in the texture's own format; the words used for sampling keep
// their old values until UnlockRect. Each level has its own lock, so several can be locked at
// once.
Result SoftwareTexture::LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t)
{
    if (level >= m_levels.size() || m_levels[level].locked) return kErrInvalidCall;
    Settle(); // recorded draws sample the texels as they were
    Level& l = m_levels[level];
    const Rect r =
        rect != nullptr ? *rect : Rect{0, 0, static_cast<int32_t>(l.width), static_cast<int32_t>(l.height)};
    // Empty, reversed or overhanging rectangles are refused before the lock is marked, so a failed
    // call leaves the level unlocked.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > static_cast<int32_t>(l.width) || r.bottom > static_cast<int32_t>(l.height))
        return kErrInvalidCall;
    l.locked = true;
    out.pitch = l.pitch;
    // For the corner (3, 2) of a 16-wide R5G6B5 level the pitch is 32, so the pointer starts 2 *
    // 32 + 3 * 2 = 70 bytes in.
    out.bits =
        l.bytes.data() + static_cast<size_t>(r.top) * l.pitch + r.left * TextureBytesPerPixel(m_format);
    return kOk;
}

// Converts the whole level again, whatever rectangle was locked, so a small lock on a large level
// costs as much here as a full one.
Result SoftwareTexture::UnlockRect(uint32_t level)
{
    if (level >= m_levels.size() || !m_levels[level].locked) return kErrInvalidCall;
    // Draws may have been recorded since the lock. They are painted from the old words before the
    // loop below overwrites them.
    Settle();
    Level& l = m_levels[level];
    l.locked = false;
    const int32_t bpp = TextureBytesPerPixel(m_format);
    for (uint32_t y = 0; y < l.height; ++y)
    {
        const uint8_t* row = l.bytes.data() + static_cast<size_t>(y) * l.pitch;
        uint32_t* out = l.argb.data() + static_cast<size_t>(y) * l.width;
        for (uint32_t x = 0; x < l.width; ++x)
            out[x] = ToArgb(m_format, row + x * bpp);
    }
    return kOk;
}

Result SoftwareDevice::CreateVertexDeclaration(const VertexElement* elements,
                                               std::shared_ptr<VertexDeclaration>& out)
{
    if (elements == nullptr) return kErrInvalidCall;
    auto declaration = std::make_shared<SoftwareVertexDeclaration>();
    // The element with stream 0xFF ends the list and is not stored.
    for (int i = 0; elements[i].stream != 0xFF; ++i)
    {
        const VertexElement& e = elements[i];
        // The count limit stops the walk on a list with no end element: 64 elements and the end
        // pass, a 65th element fails. On failure out is left as it was.
        if (i >= 64 || e.stream >= kStreamCount || e.type > kDeclShort4) return kErrInvalidCall;
        declaration->elements.push_back(e);
    }
    out = declaration;
    return kOk;
}

Result SoftwareDevice::SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration)
{
    auto own = std::dynamic_pointer_cast<SoftwareVertexDeclaration>(declaration);
    // The cast gives null both for a null argument and for an object of another class. Null
    // unbinds and succeeds; a foreign object is refused and the old binding stays. The other
    // setters here keep the same rule.
    if (declaration && !own) return kErrInvalidCall;
    m_declaration = own;
    return kOk;
}

Result SoftwareDevice::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, Pool pool,
                                          std::shared_ptr<VertexBuffer>& out)
{
    if (length == 0 || length > kMaxBufferLength || pool == Pool::Scratch) return kErrInvalidCall;
    // The buffer's constructor throws when calloc fails, and callers expect a Result, so the
    // exception ends here.
    try
    {
        out = std::make_shared<SoftwareVertexBuffer>(length);
    }
    catch (const std::bad_alloc&)
    {
        return kErrOutOfVideoMemory;
    }
    return kOk;
}

Result SoftwareDevice::CreateIndexBuffer(uint32_t length, uint32_t, Format format, Pool pool,
                                         std::shared_ptr<IndexBuffer>& out)
{
    if (length == 0 || length > kMaxBufferLength || format != Format::Index16 || pool == Pool::Scratch)
        return kErrInvalidCall;
    try
    {
        out = std::make_shared<SoftwareIndexBuffer>(length);
    }
    catch (const std::bad_alloc&)
    {
        return kErrOutOfVideoMemory;
    }
    return kOk;
}

Result SoftwareDevice::SetStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                       uint32_t offset, uint32_t stride)
{
    auto own = std::dynamic_pointer_cast<SoftwareVertexBuffer>(buffer);
    if (stream >= kStreamCount || (buffer && !own)) return kErrInvalidCall;
    // The stream shares ownership, so the buffer lives on while bound even if the caller lets go
    // of it.
    m_streams[stream] = {own, offset, stride};
    return kOk;
}

Result SoftwareDevice::SetIndices(const std::shared_ptr<IndexBuffer>& buffer)
{
    auto own = std::dynamic_pointer_cast<SoftwareIndexBuffer>(buffer);
    if (buffer && !own) return kErrInvalidCall;
    m_indices = own;
    return kOk;
}

Result SoftwareDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t,
                                     Format format, Pool, std::shared_ptr<Texture>& out)
{
    std::shared_ptr<SoftwareTexture> texture = SoftwareTexture::Create(width, height, levels, format);
    if (!texture) return kErrInvalidCall;
    out = texture;
    return kOk;
}

Result SoftwareDevice::SetTexture(uint32_t stage, const std::shared_ptr<Texture>& texture)
{
    auto own = std::dynamic_pointer_cast<SoftwareTexture>(texture);
    if (stage >= kTextureStageCount || (texture && !own)) return kErrInvalidCall;
    m_textures[stage] = own;
    return kOk;
}

Result SoftwareDevice::CreateVertexShader(const ShaderProgram& program, std::shared_ptr<VertexShader>& out)
{
    if (program.type != ShaderType::Vertex) return kErrInvalidCall;
    auto shader = std::make_shared<SoftwareVertexShader>();
    // The shader keeps its own copy of the program, so the caller may change or drop the one it
    // passed.
    shader->program = std::make_shared<const ShaderProgram>(program);
    out = shader;
    return kOk;
}

Result SoftwareDevice::CreatePixelShader(const ShaderProgram& program, std::shared_ptr<PixelShader>& out)
{
    // A pixel shader major version of 0 stands for an adapter without pixel shaders;
    // SetPixelShaderConstantF refuses on the same test.
    if (program.type != ShaderType::Pixel || m_config.pixelShaderMajor == 0) return kErrInvalidCall;
    auto shader = std::make_shared<SoftwarePixelShader>();
    shader->program = std::make_shared<const ShaderProgram>(program);
    out = shader;
    return kOk;
}

Result SoftwareDevice::SetVertexShader(const std::shared_ptr<VertexShader>& shader)
{
    auto own = std::dynamic_pointer_cast<SoftwareVertexShader>(shader);
    if (shader && !own) return kErrInvalidCall;
    m_vertexShader = own;
    return kOk;
}

Result SoftwareDevice::SetPixelShader(const std::shared_ptr<PixelShader>& shader)
{
    auto own = std::dynamic_pointer_cast<SoftwarePixelShader>(shader);
    if (shader && !own) return kErrInvalidCall;
    m_pixelShader = own;
    return kOk;
}

Result SoftwareDevice::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    const uint64_t registers = m_vertexConstants.size() / 4;
    // Counted in registers of four floats, in 64 bits so the sum cannot wrap. With 256 registers,
    // 6 from register 250 fit and 7 are refused whole, with nothing written.
    if (data == nullptr || static_cast<uint64_t>(first) + count > registers) return kErrInvalidCall;
    std::memcpy(m_vertexConstants.data() + static_cast<size_t>(first) * 4, data, sizeof(float) * 4 * count);
    return kOk;
}

Result SoftwareDevice::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    if (data == nullptr || static_cast<uint64_t>(first) + count > std::size(m_pixelConstants) ||
        m_config.pixelShaderMajor == 0)
        return kErrInvalidCall;
    // The rows lie end to end, so one copy starting at row first fills the registers after it as
    // well. The check above keeps it within 32: from register 30, two fit.
    std::memcpy(m_pixelConstants[first], data, sizeof(float) * 4 * count);
    return kOk;
}

} // namespace platform::render
