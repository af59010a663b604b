// The rasteriser's native spans against its general pixel path: the same textured draws (as the interface
// makes them, and the awkward ones around them) must leave the same bytes, whichever path draws them.
#include "platform/render/shader_program.h"
#include "platform/render/software_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace platform::render;

namespace
{

struct Vertex
{
    float x, y, z, w;
    uint32_t colour;
    float u, v;
};

enum : uint32_t
{
    kClamp = 3,
    kWrap = 1,
    kMirror = 2,
    kPoint = 1,
    kLinear = 2,
};

// One textured draw: its target, texture, states and triangles.
struct Draw
{
    Format target = Format::X8R8G8B8;
    uint32_t texWidth = 8, texHeight = 8;
    std::vector<uint32_t> texels;
    uint32_t filter = kLinear, address = kClamp;
    bool blend = true;
    uint32_t srcBlend = 5, destBlend = 6;
    bool program = false;
    std::vector<Vertex> vertices; // positions in pixels, w 1
    std::vector<uint16_t> indices;
};

class Rig
{
public:
    Rig(uint32_t width, uint32_t height, Format format) : m_driver(nullptr), m_width(width), m_height(height)
    {
        PresentParameters p{};
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        p.windowed = true;
        std::shared_ptr<Device> device;
        m_driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, p, device);
        d = m_driver.LastDevice();
        const VertexElement elements[] = {{0, 0, kDeclFloat4, 0, kUsagePosition, 0},
                                          {0, 16, kDeclColour, 0, kUsageColour, 0},
                                          {0, 20, kDeclFloat2, 0, kUsageTexCoord, 0},
                                          kVertexElementEnd};
        std::shared_ptr<VertexDeclaration> declaration;
        d->CreateVertexDeclaration(elements, declaration);
        d->SetVertexDeclaration(declaration);
        d->SetRenderState(kRsZEnable, 0);
        d->SetRenderState(kRsCullMode, 1);
        d->SetTextureStageState(0, 4, 4); // alpha: texture times diffuse, as the colour
        d->SetTextureStageState(0, 6, 0);
    }

    // Draws over the given background and answers the target's bytes.
    std::vector<uint8_t> Run(const Draw& draw, const std::vector<uint8_t>& background, bool native)
    {
        SoftwareSurface* target = d->GetRenderTargetSurface();
        for (uint32_t y = 0; y < m_height; ++y)
            std::memcpy(target->Row(y), background.data() + size_t{y} * m_width * 4, size_t{m_width} * 4);
        d->SetNativeRoutines(native);

        std::shared_ptr<Texture> texture;
        d->CreateTexture(draw.texWidth, draw.texHeight, 1, 0, Format::A8R8G8B8, Pool::Managed, texture);
        LockedRect locked{};
        texture->LockRect(0, locked, nullptr, 0);
        for (uint32_t y = 0; y < draw.texHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                        draw.texels.data() + size_t{y} * draw.texWidth, size_t{draw.texWidth} * 4);
        texture->UnlockRect(0);
        d->SetTexture(0, texture);
        d->SetSamplerState(0, 5, draw.filter);
        d->SetSamplerState(0, 6, draw.filter);
        d->SetSamplerState(0, 1, draw.address);
        d->SetSamplerState(0, 2, draw.address);
        d->SetRenderState(kRsAlphaBlendEnable, draw.blend ? 1 : 0);
        d->SetRenderState(kRsSrcBlend, draw.srcBlend);
        d->SetRenderState(kRsDestBlend, draw.destBlend);
        std::shared_ptr<PixelShader> shader;
        if (draw.program)
        {
            std::shared_ptr<const ShaderProgram> code;
            std::string errors;
            AssembleShader("ps.1.1\ntex t0\nmul r0, t0, v0\n", code, errors);
            d->CreatePixelShader(*code, shader);
        }
        d->SetPixelShader(shader);

        std::vector<Vertex> clip = draw.vertices;
        for (Vertex& v : clip)
        {
            v.x = v.x / static_cast<float>(m_width) * 2.0f - 1.0f;
            v.y = 1.0f - v.y / static_cast<float>(m_height) * 2.0f;
        }
        std::shared_ptr<VertexBuffer> vb;
        std::shared_ptr<IndexBuffer> ib;
        d->CreateVertexBuffer(static_cast<uint32_t>(clip.size() * sizeof(Vertex)), 0, 0, Pool::Default, vb);
        d->CreateIndexBuffer(static_cast<uint32_t>(draw.indices.size() * 2), 0, Format::Index16,
                             Pool::Default, ib);
        void* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, clip.data(), clip.size() * sizeof(Vertex));
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, draw.indices.data(), draw.indices.size() * 2);
        ib->Unlock();
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetIndices(ib);
        d->BeginScene();
        EXPECT_EQ(d->DrawIndexedPrimitive(kPrimitiveTriangleList, 0, 0, static_cast<uint32_t>(clip.size()), 0,
                                          static_cast<uint32_t>(draw.indices.size() / 3)),
                  kOk);
        d->EndScene();
        d->SetTexture(0, nullptr);

        std::vector<uint8_t> bytes;
        for (uint32_t y = 0; y < m_height; ++y)
            bytes.insert(bytes.end(), target->Row(y), target->Row(y) + size_t{m_width} * 4);
        return bytes;
    }

    std::shared_ptr<SoftwareDevice> d;

private:
    SoftwareDriver m_driver;
    uint32_t m_width, m_height;
};

constexpr uint32_t kWidth = 61, kHeight = 47;

// Texels of every kind the spans tell apart: opaque, transparent, between, and white ones.
std::vector<uint32_t> Texels(std::mt19937& random, uint32_t count)
{
    std::vector<uint32_t> texels(count);
    for (uint32_t& t : texels)
    {
        const uint32_t rgb = random() & 0xFFFFFF;
        switch (random() % 5)
        {
        case 0:
            t = 0xFF000000u | rgb;
            break;
        case 1:
            t = rgb;
            break;
        case 2:
            t = 0xFFFFFFFFu;
            break;
        default:
            t = (random() << 24) | rgb;
            break;
        }
    }
    return texels;
}

uint32_t Colour(std::mt19937& random, int kind)
{
    switch (kind)
    {
    case 0:
        return 0xFFFFFFFFu;
    case 1:
        return 0xC0FFFFFFu;
    default:
        return random();
    }
}

// A quad over pixels [x0, x1) x [y0, y1), its coordinates given at the corners.
void AddQuad(Draw& draw, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             const uint32_t (&colours)[4])
{
    const uint16_t base = static_cast<uint16_t>(draw.vertices.size());
    const float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
    draw.vertices.push_back({l, t, 0.5f, 1, colours[0], u0, v0});
    draw.vertices.push_back({r, t, 0.5f, 1, colours[1], u1, v0});
    draw.vertices.push_back({l, b, 0.5f, 1, colours[2], u0, v1});
    draw.vertices.push_back({r, b, 0.5f, 1, colours[3], u1, v1});
    for (int i : {0, 1, 3, 0, 3, 2})
        draw.indices.push_back(static_cast<uint16_t>(base + i));
}

Draw RandomDraw(std::mt19937& random, int index)
{
    auto unit = [&] { return static_cast<float>(random() % 100000) / 100000.0f; };
    Draw draw;
    draw.target = (index & 1) != 0 ? Format::A8R8G8B8 : Format::X8R8G8B8;
    static const uint32_t kSides[] = {1, 2, 5, 8, 16, 12, 64};
    draw.texWidth = kSides[random() % 7];
    draw.texHeight = kSides[random() % 7];
    draw.texels = Texels(random, draw.texWidth * draw.texHeight);
    draw.filter = random() % 2 != 0 ? kLinear : kPoint;
    static const uint32_t kAddresses[] = {kClamp, kWrap, kClamp, kWrap, kMirror};
    draw.address = kAddresses[random() % 5];
    draw.blend = random() % 4 != 0;
    if (random() % 6 == 0)
    {
        draw.srcBlend = 2; // one, one: not the spans' blend
        draw.destBlend = 2;
    }
    draw.program = random() % 3 == 0;
    const int colourKind = static_cast<int>(random() % 4); // white, translucent white, one colour, corners
    const uint32_t flat = Colour(random, colourKind);
    for (int q = 0; q < 3; ++q)
    {
        uint32_t colours[4] = {flat, flat, flat, flat};
        if (colourKind == 3)
            for (uint32_t& c : colours)
                c = random();
        const float x0 = unit() * 50.0f - 8.0f, y0 = unit() * 40.0f - 8.0f;
        const float x1 = x0 + 1.0f + unit() * 40.0f, y1 = y0 + 1.0f + unit() * 30.0f;
        switch (random() % 4)
        {
        case 0: // one texel to a pixel, on texel centres
        {
            const float tw = static_cast<float>(draw.texWidth), th = static_cast<float>(draw.texHeight);
            const float u0 = static_cast<float>(random() % 5) / tw, v0 = static_cast<float>(random() % 5) / th;
            AddQuad(draw, x0, y0, x1, y1, u0, v0, u0 + (x1 - x0) / tw, v0 + (y1 - y0) / th, colours);
            break;
        }
        case 1: // stretched over the whole texture, or past it
            AddQuad(draw, x0, y0, x1, y1, -unit(), -unit(), 1.0f + unit() * 2.0f, 1.0f + unit(), colours);
            break;
        case 2: // coordinates turned: u runs down, v across
        {
            const uint16_t base = static_cast<uint16_t>(draw.vertices.size());
            draw.vertices.push_back({x0, y0, 0.5f, 1, colours[0], 0, 0});
            draw.vertices.push_back({x1, y0, 0.5f, 1, colours[1], 0, 1});
            draw.vertices.push_back({x0, y1, 0.5f, 1, colours[2], 1, 0});
            for (int i : {0, 1, 2})
                draw.indices.push_back(static_cast<uint16_t>(base + i));
            break;
        }
        default: // any triangle
        {
            const uint16_t base = static_cast<uint16_t>(draw.vertices.size());
            for (int i = 0; i < 3; ++i)
            {
                draw.vertices.push_back({unit() * 70.0f - 5.0f, unit() * 55.0f - 4.0f, 0.5f, 1, colours[i],
                                         unit() * 3.0f - 1.0f, unit() * 3.0f - 1.0f});
                draw.indices.push_back(static_cast<uint16_t>(base + i));
            }
            break;
        }
        }
    }
    return draw;
}

TEST(RasteriserPaths, NativeSpansLeaveTheGeneralPathsBytes)
{
    std::mt19937 random(20261215);
    for (int i = 0; i < 300; ++i)
    {
        const Draw draw = RandomDraw(random, i);
        std::vector<uint8_t> background(size_t{kWidth} * kHeight * 4);
        for (uint8_t& b : background)
            b = static_cast<uint8_t>(random());
        Rig rig(kWidth, kHeight, draw.target);
        ASSERT_NE(rig.d, nullptr);
        const std::vector<uint8_t> native = rig.Run(draw, background, true);
        const std::vector<uint8_t> general = rig.Run(draw, background, false);
        ASSERT_EQ(native.size(), general.size());
        size_t first = native.size();
        for (size_t b = 0; b < native.size() && first == native.size(); ++b)
            if (native[b] != general[b]) first = b;
        ASSERT_EQ(first, native.size()) << "draw " << i << ": pixel " << first / 4 % kWidth << ","
                                        << first / 4 / kWidth << " byte " << first % 4 << " native "
                                        << int{native[first]} << " general " << int{general[first]};
        EXPECT_NE(native, background) << "draw " << i << " drew nothing";
    }
}

} // namespace
