// The rasteriser's native spans against its general pixel path, and its bands of rows on several threads
// against one thread painting it all: the same textured draws (as the interface makes them, and the awkward
// ones around them) must leave the same bytes, whichever path or thread draws them.
#include "platform/render/shader_program.h"
#include "platform/render/software_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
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
    uint32_t specular = 0; // its alpha is the fog factor
    float s = 0, t = 0;    // a second coordinate set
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
    bool alphaTestAlways = false; // the alpha test on, passing everything
    bool scissor = false;
    Rect scissorRect{};
    std::vector<Vertex> vertices; // positions in pixels; w as given, 1 without perspective
    std::vector<uint16_t> indices;
    // What the interface's draws leave off: levels (texels holds each after the one before), depth, fog, an
    // alpha test that can fail, any blend, other stage operations.
    uint32_t levels = 1;
    uint32_t minFilter = 0, mipFilter = 0, maxMipLevel = 0; // minFilter 0: as filter
    bool depth = false, depthWrite = false;
    uint32_t depthFunc = 4;
    uint32_t alphaFunc = 8, alphaRef = 0;
    bool fog = false;
    uint32_t fogColour = 0;
    uint32_t colourOp = 4, colourArg1 = 2, colourArg2 = 0; // texture times diffuse
    uint32_t coordinateSet = 0;
    bool specular = false;
    uint32_t borderColour = 0;
};

uint32_t LevelSide(uint32_t side, uint32_t level)
{
    return std::max(side >> level, 1u);
}

class Rig
{
public:
    Rig(uint32_t width, uint32_t height, Format format, uint32_t threads = 1, bool depth = false)
        : m_driver(nullptr, Threads(threads)), m_width(width), m_height(height)
    {
        PresentParameters p{};
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        p.windowed = true;
        p.enableAutoDepthStencil = depth;
        p.autoDepthStencilFormat = Format::D24S8;
        std::shared_ptr<Device> device;
        m_driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, p, device);
        d = m_driver.LastDevice();
        const VertexElement elements[] = {
            {0, 0, kDeclFloat4, 0, kUsagePosition, 0},  {0, 16, kDeclColour, 0, kUsageColour, 0},
            {0, 20, kDeclFloat2, 0, kUsageTexCoord, 0}, {0, 28, kDeclColour, 0, kUsageColour, 1},
            {0, 32, kDeclFloat2, 0, kUsageTexCoord, 1}, kVertexElementEnd};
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
        Fill(background);
        d->SetNativeRoutines(native);
        Submit(draw);
        return Bytes();
    }

    void Fill(const std::vector<uint8_t>& background)
    {
        SoftwareSurface* target = d->GetRenderTargetSurface();
        for (uint32_t y = 0; y < m_height; ++y)
            std::memcpy(target->Row(y), background.data() + size_t{y} * m_width * 4, size_t{m_width} * 4);
    }

    // Records the draw; the device paints it when its pixels are wanted.
    void Submit(const Draw& draw)
    {
        std::shared_ptr<Texture>& texture = lastTexture;
        d->CreateTexture(draw.texWidth, draw.texHeight, draw.levels, 0, Format::A8R8G8B8, Pool::Managed,
                         texture);
        const uint32_t* texels = draw.texels.data();
        for (uint32_t level = 0; level < draw.levels; ++level)
        {
            const uint32_t w = LevelSide(draw.texWidth, level), h = LevelSide(draw.texHeight, level);
            LockedRect locked{};
            texture->LockRect(level, locked, nullptr, 0);
            for (uint32_t y = 0; y < h; ++y, texels += w)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, texels, size_t{w} * 4);
            texture->UnlockRect(level);
        }
        d->SetTexture(0, texture);
        d->SetSamplerState(0, 5, draw.filter);
        d->SetSamplerState(0, 6, draw.minFilter != 0 ? draw.minFilter : draw.filter);
        d->SetSamplerState(0, 7, draw.mipFilter);
        d->SetSamplerState(0, 9, draw.maxMipLevel);
        d->SetSamplerState(0, 1, draw.address);
        d->SetSamplerState(0, 2, draw.address);
        d->SetSamplerState(0, 4, draw.borderColour);
        d->SetTextureStageState(0, 1, draw.colourOp);
        d->SetTextureStageState(0, 2, draw.colourArg1);
        d->SetTextureStageState(0, 3, draw.colourArg2);
        d->SetTextureStageState(0, 11, draw.coordinateSet);
        d->SetRenderState(kRsZEnable, draw.depth ? 1 : 0);
        d->SetRenderState(kRsZWriteEnable, draw.depthWrite ? 1 : 0);
        d->SetRenderState(kRsZFunc, draw.depthFunc);
        d->SetRenderState(kRsFogEnable, draw.fog ? 1 : 0);
        d->SetRenderState(kRsFogColor, draw.fogColour);
        d->SetRenderState(kRsSpecularEnable, draw.specular ? 1 : 0);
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
        d->SetRenderState(kRsAlphaTestEnable, draw.alphaTestAlways || draw.alphaFunc != 8 ? 1 : 0);
        d->SetRenderState(kRsAlphaFunc, draw.alphaFunc);
        d->SetRenderState(kRsAlphaRef, draw.alphaRef);
        d->SetRenderState(kRsScissorTestEnable, draw.scissor ? 1 : 0);
        d->SetScissorRect(draw.scissorRect);

        std::vector<Vertex> clip = draw.vertices;
        for (Vertex& v : clip)
        {
            v.x = (v.x / static_cast<float>(m_width) * 2.0f - 1.0f) * v.w;
            v.y = (1.0f - v.y / static_cast<float>(m_height) * 2.0f) * v.w;
            v.z *= v.w;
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
    }

    std::vector<uint8_t> Bytes()
    {
        SoftwareSurface* target = d->GetRenderTargetSurface();
        std::vector<uint8_t> bytes;
        for (uint32_t y = 0; y < m_height; ++y)
            bytes.insert(bytes.end(), target->Row(y), target->Row(y) + size_t{m_width} * 4);
        return bytes;
    }

    // The depth and stencil words, painted.
    std::vector<uint32_t> DepthWords()
    {
        d->Flush();
        std::vector<uint32_t> words(size_t{m_width} * m_height);
        std::memcpy(words.data(), DepthSurface().Row(0), words.size() * 4);
        return words;
    }

    void FillDepth(const std::vector<uint32_t>& words)
    {
        d->Flush();
        std::memcpy(DepthSurface().Row(0), words.data(), words.size() * 4);
    }

    std::shared_ptr<SoftwareDevice> d;
    std::shared_ptr<Texture> lastTexture; // the texture of the last draw submitted

private:
    SoftwareSurface& DepthSurface()
    {
        std::shared_ptr<Surface> surface;
        d->GetDepthStencilSurface(surface);
        return static_cast<SoftwareSurface&>(*surface);
    }

    static SoftwareAdapterConfig Threads(uint32_t threads)
    {
        SoftwareAdapterConfig config;
        config.renderThreads = threads;
        return config;
    }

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

// stretch widens the draws across a wider target, so spans run past the spans' chunks of pixels.
Draw RandomDraw(std::mt19937& random, int index, float stretch = 1.0f)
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
    draw.alphaTestAlways = random() % 3 == 0;
    const int colourKind = static_cast<int>(random() % 4); // white, translucent white, one colour, corners
    const uint32_t flat = Colour(random, colourKind);
    for (int q = 0; q < 3; ++q)
    {
        uint32_t colours[4] = {flat, flat, flat, flat};
        if (colourKind == 3)
            for (uint32_t& c : colours)
                c = random();
        const float x0 = unit() * 50.0f * stretch - 8.0f, y0 = unit() * 40.0f - 8.0f;
        const float x1 = x0 + 1.0f + unit() * 40.0f * stretch, y1 = y0 + 1.0f + unit() * 30.0f;
        switch (random() % 4)
        {
        case 0: // one texel to a pixel, on texel centres
        {
            const float tw = static_cast<float>(draw.texWidth), th = static_cast<float>(draw.texHeight);
            const float u0 = static_cast<float>(random() % 5) / tw,
                        v0 = static_cast<float>(random() % 5) / th;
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
                draw.vertices.push_back({unit() * 70.0f * stretch - 5.0f, unit() * 55.0f - 4.0f, 0.5f, 1,
                                         colours[i], unit() * 3.0f - 1.0f, unit() * 3.0f - 1.0f});
                draw.indices.push_back(static_cast<uint16_t>(base + i));
            }
            break;
        }
        }
    }
    return draw;
}

// Where two pictures of the target first differ, or nothing when they are the same.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& expected,
                            uint32_t width = kWidth)
{
    if (got.size() != expected.size()) return "sizes differ";
    for (size_t b = 0; b < got.size(); ++b)
        if (got[b] != expected[b])
            return "pixel " + std::to_string(b / 4 % width) + "," + std::to_string(b / 4 / width) + " byte " +
                   std::to_string(b % 4) + ": " + std::to_string(got[b]) + ", expected " +
                   std::to_string(expected[b]);
    return {};
}

// Each draw through the four-pixel (SSE2) spans and, where the CPU has AVX2, the eight-pixel ones; on the
// narrow target every span fits one chunk of the spans' pixels, on the wide one they run across chunks.
TEST(RasteriserPaths, NativeSpansLeaveTheGeneralPathsBytes)
{
    struct Case
    {
        uint32_t width;
        float stretch;
        int draws;
    };
    std::mt19937 random(20261215);
    for (const Case c : {Case{kWidth, 1.0f, 300}, Case{197, 3.5f, 50}})
        for (int i = 0; i < c.draws; ++i)
        {
            const Draw draw = RandomDraw(random, i, c.stretch);
            std::vector<uint8_t> background(size_t{c.width} * kHeight * 4);
            for (uint8_t& b : background)
                b = static_cast<uint8_t>(random());
            Rig rig(c.width, kHeight, draw.target);
            ASSERT_NE(rig.d, nullptr);
            const std::vector<uint8_t> general = rig.Run(draw, background, false);
            for (const bool wide : {true, false})
            {
                rig.d->SetWideRoutines(wide);
                const std::vector<uint8_t> native = rig.Run(draw, background, true);
                ASSERT_EQ(FirstDifference(native, general, c.width), "")
                    << "width " << c.width << ", draw " << i << ", wide " << wide;
                EXPECT_NE(native, background) << "width " << c.width << ", draw " << i << " drew nothing";
            }
        }
}

constexpr float kDepths[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// A depth buffer whose words are mostly at or beside the depths of kDepths, so flat draws there meet
// equal, nearer and farther depths; stencil bytes at random.
std::vector<uint32_t> DepthBackground(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> words(count);
    for (uint32_t& word : words)
    {
        const float z = kDepths[random() % std::size(kDepths)];
        const int64_t near =
            static_cast<int64_t>(z * 16777215.0f + 0.5f) + static_cast<int64_t>(random() % 3) - 1;
        const uint32_t depth =
            random() % 4 == 0 ? random() : static_cast<uint32_t>(std::clamp<int64_t>(near, 0, 0xFFFFFF));
        word = (random() & 0xFF000000u) | (depth & 0xFFFFFFu);
    }
    return words;
}

// A draw of RandomDraw with what the interface's draws leave off, each at random: levels chosen per pixel,
// perspective, depth tested and written, fog, an alpha test that can fail, any blend, other stage operations.
Draw RandomGeneralDraw(std::mt19937& random, int index, float stretch)
{
    auto unit = [&] { return static_cast<float>(random() % 100000) / 100000.0f; };
    Draw draw = RandomDraw(random, index, stretch);
    uint32_t most = 1;
    while ((std::max(draw.texWidth, draw.texHeight) >> most) != 0)
        ++most;
    draw.levels = 1 + static_cast<uint32_t>(random() % most);
    draw.texels.clear();
    for (uint32_t level = 0; level < draw.levels; ++level)
    {
        const std::vector<uint32_t> texels =
            Texels(random, LevelSide(draw.texWidth, level) * LevelSide(draw.texHeight, level));
        draw.texels.insert(draw.texels.end(), texels.begin(), texels.end());
    }
    draw.minFilter = random() % 2 != 0 ? kLinear : kPoint;
    draw.mipFilter = static_cast<uint32_t>(random() % 3); // none, point, linear
    draw.maxMipLevel = static_cast<uint32_t>(random() % 3);
    const bool perspective = random() % 3 != 0;
    const bool flat = random() % 2 != 0; // at a depth the buffer holds
    const float z = kDepths[random() % std::size(kDepths)];
    const float far = random() % 8 == 0 ? 2.0e5f : 1.0f; // coordinates past the texel places' clamp
    for (Vertex& v : draw.vertices)
    {
        v.w = perspective ? 0.4f + unit() * 2.0f : 1.0f;
        v.z = flat ? z : unit();
        v.u *= far;
        v.v *= -far;
        v.s = v.v * 0.5f + 0.25f;
        v.t = v.u * 2.0f;
        v.specular = random();
    }
    draw.depth = random() % 3 != 0;
    draw.depthWrite = random() % 2 != 0;
    draw.depthFunc = 1 + static_cast<uint32_t>(random() % 8);
    draw.fog = random() % 3 == 0;
    draw.fogColour = random();
    if (random() % 3 == 0)
    {
        draw.alphaFunc = 1 + static_cast<uint32_t>(random() % 8);
        draw.alphaRef = random() % 256;
    }
    if (random() % 3 == 0)
    {
        draw.srcBlend = 1 + static_cast<uint32_t>(random() % 13);
        draw.destBlend = static_cast<uint32_t>(random() % 12);
    }
    if (random() % 3 == 0)
    {
        auto arg = [&]
        {
            return static_cast<uint32_t>(random() % 5) | (random() % 4 == 0 ? 0x10u : 0u) |
                   (random() % 4 == 0 ? 0x20u : 0u);
        };
        draw.colourOp = 1 + static_cast<uint32_t>(random() % 7);
        draw.colourArg1 = arg();
        draw.colourArg2 = arg();
    }
    draw.specular = random() % 4 == 0;
    draw.coordinateSet = random() % 3 == 0 ? 1 : 0;
    draw.address = 1 + static_cast<uint32_t>(random() % 5); // wrap, mirror, clamp, border, mirror once
    draw.borderColour = random();
    return draw;
}

// The spans of everything else (perspective, depth, fog, levels, alpha test, any blend or shading) through
// four and, where the CPU has AVX2, eight lanes: the target's and the depth buffer's bytes of the general
// path.
TEST(RasteriserPaths, GeneralSpansLeaveTheGeneralPathsBytes)
{
    struct Case
    {
        uint32_t width;
        float stretch;
        int draws;
    };
    std::mt19937 random(20261216);
    int drew = 0, total = 0;
    for (const Case c : {Case{kWidth, 1.0f, 200}, Case{197, 3.5f, 30}})
        for (int i = 0; i < c.draws; ++i)
        {
            const Draw draw = RandomGeneralDraw(random, i, c.stretch);
            std::vector<uint8_t> background(size_t{c.width} * kHeight * 4);
            for (uint8_t& b : background)
                b = static_cast<uint8_t>(random());
            const std::vector<uint32_t> depth = DepthBackground(random, size_t{c.width} * kHeight);
            Rig rig(c.width, kHeight, draw.target, 1, true);
            ASSERT_NE(rig.d, nullptr);
            rig.FillDepth(depth);
            const std::vector<uint8_t> general = rig.Run(draw, background, false);
            const std::vector<uint32_t> generalDepth = rig.DepthWords();
            for (const bool wide : {true, false})
            {
                rig.FillDepth(depth);
                rig.d->SetWideRoutines(wide);
                const std::vector<uint8_t> native = rig.Run(draw, background, true);
                ASSERT_EQ(FirstDifference(native, general, c.width), "")
                    << "width " << c.width << ", draw " << i << ", wide " << wide;
                ASSERT_EQ(rig.DepthWords(), generalDepth)
                    << "width " << c.width << ", draw " << i << ", wide " << wide;
            }
            drew += general != background ? 1 : 0;
            ++total;
        }
    EXPECT_GT(drew, total * 2 / 3);
}

// The fixed-function stage reading the second coordinate set chooses its level by that set: here it
// minifies two to one (level 1, green) where the first set would magnify (level 0, red).
TEST(RasteriserPaths, LevelsAreChosenByTheCoordinateSetTheStageReads)
{
    Draw draw;
    draw.levels = 2;
    draw.texels.assign(64, 0xFFFF0000u);
    draw.texels.resize(64 + 16, 0xFF00FF00u);
    draw.filter = draw.minFilter = draw.mipFilter = kPoint;
    draw.blend = false;
    draw.colourOp = 2; // the texture as it stands
    draw.colourArg1 = 2;
    draw.coordinateSet = 1;
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    AddQuad(draw, 10, 10, 14, 14, 0, 0, 0.01f, 0.01f, white);
    for (Vertex& v : draw.vertices)
    {
        v.s = v.u * 100.0f;
        v.t = v.v * 100.0f;
    }
    Rig rig(kWidth, kHeight, Format::X8R8G8B8);
    const std::vector<uint8_t> background(size_t{kWidth} * kHeight * 4, 0);
    for (const bool native : {false, true})
    {
        rig.Run(draw, background, native);
        EXPECT_EQ(rig.d->GetRenderTargetSurface()->Pixel(11, 11), 0xFF00FF00u) << "native " << native;
    }
}

// The two triangles of a quad share their planes, and a row whose two spans meet is painted as one span:
// each draw made whole must leave the bytes of its triangles drawn one by one, on every path.
TEST(RasteriserPaths, TrianglesPaintedTogetherLeaveTheirBytesDrawnOneByOne)
{
    std::mt19937 random(8080);
    for (int i = 0; i < 60; ++i)
    {
        const Draw draw = RandomDraw(random, i);
        std::vector<uint8_t> background(size_t{kWidth} * kHeight * 4);
        for (uint8_t& b : background)
            b = static_cast<uint8_t>(random());
        Rig rig(kWidth, kHeight, draw.target);
        for (const bool native : {true, false})
        {
            const std::vector<uint8_t> whole = rig.Run(draw, background, native);
            rig.Fill(background);
            for (size_t t = 0; t < draw.indices.size(); t += 3)
            {
                Draw one = draw;
                one.indices.assign(draw.indices.begin() + static_cast<std::ptrdiff_t>(t),
                                   draw.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
                rig.Submit(one);
            }
            ASSERT_EQ(FirstDifference(whole, rig.Bytes()), "") << "draw " << i << ", native " << native;
        }
    }
}

// Frames of random draws, some cut by scissor rectangles and clears that cross the bands' edges, recorded and
// painted at once: every thread count and path leaves the bytes of one thread on the general path.
TEST(RasteriserPaths, BandsOnSeveralThreadsLeaveOneThreadsBytes)
{
    std::mt19937 random(424242);
    auto coordinate = [&](uint32_t side) { return static_cast<int32_t>(random() % (side + 8)) - 4; };
    for (int frame = 0; frame < 10; ++frame)
    {
        const Format format = (frame & 1) != 0 ? Format::A8R8G8B8 : Format::X8R8G8B8;
        std::vector<Draw> draws;
        for (int i = 0; i < 24; ++i)
        {
            Draw draw = RandomDraw(random, i);
            draw.target = format;
            draw.scissor = random() % 3 == 0;
            const int32_t x0 = coordinate(kWidth), y0 = coordinate(kHeight);
            draw.scissorRect = {x0, y0, x0 + coordinate(kWidth), y0 + coordinate(kHeight)};
            draws.push_back(std::move(draw));
        }
        std::vector<uint8_t> background(size_t{kWidth} * kHeight * 4);
        for (uint8_t& b : background)
            b = static_cast<uint8_t>(random());
        const Rect cleared = {coordinate(kWidth), coordinate(kHeight), coordinate(kWidth) + 20,
                              coordinate(kHeight) + 20};
        const uint32_t clearColour = random();

        auto paint = [&](uint32_t threads, bool native)
        {
            Rig rig(kWidth, kHeight, format, threads);
            EXPECT_EQ(rig.d->RenderThreads(), threads);
            rig.Fill(background);
            rig.d->SetNativeRoutines(native);
            for (size_t i = 0; i < draws.size(); ++i)
            {
                rig.Submit(draws[i]);
                if (i == draws.size() / 2) rig.d->Clear(1, &cleared, kClearTarget, clearColour, 1.0f, 0);
            }
            return rig.Bytes();
        };
        const std::vector<uint8_t> reference = paint(1, false);
        EXPECT_NE(reference, background);
        struct Case
        {
            uint32_t threads;
            bool native;
        };
        for (const Case c : {Case{1, true}, Case{4, false}, Case{4, true}, Case{3, true}})
            ASSERT_EQ(FirstDifference(paint(c.threads, c.native), reference), "")
                << "frame " << frame << ", " << c.threads << " threads, native " << c.native;
    }
}

// A quad of one texel over pixels [x0, x1) x [y0, y1), opaque.
Draw Patch(uint32_t texel, float x0, float y0, float x1, float y1)
{
    Draw draw;
    draw.texWidth = draw.texHeight = 1;
    draw.texels = {texel};
    draw.filter = kPoint;
    draw.blend = false;
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    AddQuad(draw, x0, y0, x1, y1, 0, 0, 1, 1, white);
    return draw;
}

// Within one frame: a surface drawn, read back and drawn with as a texture; a texture changed after a draw
// used it; the back buffer locked between draws. Each read sees every draw made before it and none after.
TEST(RasteriserPaths, ReadsAndChangesMidFrameSeeTheDrawsBeforeThem)
{
    for (uint32_t threads : {1u, 4u})
    {
        SCOPED_TRACE(threads);
        Rig rig(kWidth, kHeight, Format::X8R8G8B8, threads);
        auto& d = *rig.d;
        std::shared_ptr<SwapChain> chain;
        std::shared_ptr<Surface> back, offscreen, copy;
        ASSERT_EQ(d.GetSwapChain(0, chain), kOk);
        chain->GetBackBuffer(0, kBackBufferTypeMono, back);
        ASSERT_EQ(d.CreateOffscreenPlainSurface(kWidth, kHeight, Format::X8R8G8B8, Pool::Default, offscreen),
                  kOk);
        ASSERT_EQ(d.CreateOffscreenPlainSurface(kWidth, kHeight, Format::X8R8G8B8, Pool::SystemMem, copy),
                  kOk);
        d.Clear(0, nullptr, kClearTarget, 0xFF000000u, 1.0f, 0);

        // Into the other surface: green, a blue patch down rows 10 to 40 (over several bands), then read
        // back.
        d.SetRenderTarget(0, offscreen);
        d.Clear(0, nullptr, kClearTarget, 0xFF00FF00u, 1.0f, 0);
        rig.Submit(Patch(0xFF0000FFu, 2, 10, 6, 40));
        ASSERT_EQ(d.GetRenderTargetData(offscreen.get(), copy.get()), kOk);
        LockedRect locked{};
        ASSERT_EQ(copy->LockRect(locked, nullptr, kLockReadOnly), kOk);
        Draw readBack;
        readBack.texWidth = 8;
        readBack.texHeight = 40;
        readBack.filter = kPoint;
        readBack.blend = false;
        for (uint32_t y = 0; y < 40; ++y)
            for (uint32_t x = 0; x < 8; ++x)
            {
                uint32_t texel;
                std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
                readBack.texels.push_back(texel);
            }
        copy->UnlockRect();
        const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        AddQuad(readBack, 20, 0, 28, 40, 0, 0, 1, 1, white);

        // Onto the back buffer: the read-back picture, and a red patch whose texture then turns white.
        d.SetRenderTarget(0, back);
        rig.Submit(readBack);
        rig.Submit(Patch(0xFFFF0000u, 40, 12, 50, 36));
        LockedRect texels{};
        ASSERT_EQ(rig.lastTexture->LockRect(0, texels, nullptr, 0), kOk);
        const uint32_t white1 = 0xFFFFFFFFu;
        std::memcpy(texels.bits, &white1, 4);
        rig.lastTexture->UnlockRect(0);
        ASSERT_EQ(back->LockRect(locked, nullptr, kLockReadOnly), kOk);
        uint32_t beforeLater;
        std::memcpy(&beforeLater, static_cast<const uint8_t*>(locked.bits) + 20 * locked.pitch + 45 * 4, 4);
        back->UnlockRect();
        rig.Submit(Patch(0xFF808080u, 44, 18, 46, 22)); // after the lock: not in what it read

        EXPECT_EQ(beforeLater, 0xFFFF0000u);
        SoftwareSurface* target = d.GetRenderTargetSurface();
        EXPECT_EQ(target->Pixel(20 + 3, 15), 0xFF0000FFu); // the blue patch, read back
        EXPECT_EQ(target->Pixel(20 + 7, 15), 0xFF00FF00u);
        EXPECT_EQ(target->Pixel(20 + 3, 5), 0xFF00FF00u);
        EXPECT_EQ(target->Pixel(41, 13), 0xFFFF0000u); // drawn before its texture changed
        EXPECT_EQ(target->Pixel(45, 20), 0xFF808080u);
        EXPECT_EQ(target->Pixel(10, 10), 0xFF000000u);
    }
}

} // namespace
