/*
 * Draws small scenes of a few triangles through the software device and checks exact pixel values,
 * depth words and result codes, then checks how textures turn their formats into ARGB. A rig owns
 * the driver and a device with depth testing and culling off; tests set the render states they
 * need, pass vertices in pixels, and read single pixels back. Its draw helper uploads fresh
 * buffers, opens and closes the scene itself and hands back the device's result, so refused calls
 * can be tested as well as pictures. State set on a rig lasts from one draw to the next until the
 * test changes it.
 */
#include "platform/render/shader_program.h"
#include "platform/render/software_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::render;

namespace
{

// The memory layout is the vertex format: four floats fill bytes 0 to 15 and the colour sits at
// 16, matching the rig's declaration, and sizeof gives the stride. A field added or moved here
// must be changed there too.
struct Vertex
{
    float x, y, z, w;
    uint32_t colour;
};

// A device of w x h without programs: positions arrive in clip space, colours as given.
class Rig
{
public:
    Rig(uint32_t width, uint32_t height) : m_driver(nullptr)
    {
        PresentParameters p{};
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = Format::X8R8G8B8;
        p.windowed = true;
        // The depth buffer is made even though depth testing starts off, because the depth test
        // reads it back and only has to switch the states on.
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = Format::D24S8;
        std::shared_ptr<Device> device;
        m_driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, p, device);
        // CreateDevice answers the general Device; the tests need the software one, whose target
        // surface can be read pixel by pixel.
        d = m_driver.LastDevice();
        const VertexElement elements[] = {{0, 0, kDeclFloat4, 0, kUsagePosition, 0},
                                          {0, 16, kDeclColour, 0, kUsageColour, 0},
                                          kVertexElementEnd};
        std::shared_ptr<VertexDeclaration> declaration;
        d->CreateVertexDeclaration(elements, declaration);
        d->SetVertexDeclaration(declaration);
        d->SetRenderState(kRsZEnable, 0);
        // In Direct3D's numbering 1 is no culling, so the winding of a test's triangles does not
        // decide whether they show.
        d->SetRenderState(kRsCullMode, 1);
        d->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    }

    // Vertices given in pixels (centres on whole numbers).
    Result Draw(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices, uint32_t type,
                uint32_t primitives, uint32_t vertexCount = 0, uint32_t startIndex = 0)
    {
        const uint32_t width = d->GetRenderTargetSurface()->Width(),
                       height = d->GetRenderTargetSurface()->Height();
        std::vector<Vertex> clip = vertices;
        // Maps pixels to clip space and multiplies by w, so the division by w later gives the same
        // pixel back: on a target 8 wide, x = 4 becomes 0 and x = 0 becomes -1. The y axis is
        // flipped, since clip space points up. z is passed on untouched, so a test gives it in
        // clip space, where the view holds 0 <= z <= w.
        for (Vertex& v : clip)
        {
            v.x = ((v.x + 0.0f) / static_cast<float>(width) * 2.0f - 1.0f) * v.w;
            v.y = (1.0f - v.y / static_cast<float>(height) * 2.0f) * v.w;
        }
        std::shared_ptr<VertexBuffer> vb;
        std::shared_ptr<IndexBuffer> ib;
        // Both buffers are exactly as long as the data, so a count or start index beyond what the
        // test passed runs past the end of a buffer.
        d->CreateVertexBuffer(static_cast<uint32_t>(clip.size() * sizeof(Vertex)), 0, 0, Pool::Default, vb);
        d->CreateIndexBuffer(static_cast<uint32_t>(indices.size() * 2), 0, Format::Index16, Pool::Default,
                             ib);
        void* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, clip.data(), clip.size() * sizeof(Vertex));
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, indices.data(), indices.size() * 2);
        ib->Unlock();
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetIndices(ib);
        d->BeginScene();
        // A vertexCount of 0 stands for all the vertices given; another value is passed on as it
        // is, even when it claims more than the buffer holds.
        const Result result = d->DrawIndexedPrimitive(
            type, 0, 0, vertexCount != 0 ? vertexCount : static_cast<uint32_t>(vertices.size()), startIndex,
            primitives);
        d->EndScene();
        return result;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        // Drops the top byte, so expected values are plain RGB whatever the target keeps there.
        return d->GetRenderTargetSurface()->Pixel(x, y) & 0xFFFFFF;
    }

    std::shared_ptr<SoftwareDevice> d;

private:
    SoftwareDriver m_driver;
};

// Blending adds one times source to one times target, so the colour counts the hits: a missed
// pixel stays 0, one hit gives 0x404040 and two would give 0x808080.
TEST(Rasteriser, SharedEdgesAreFilledExactlyOnce)
{
    Rig rig(8, 8);
    rig.d->SetRenderState(kRsAlphaBlendEnable, 1);
    rig.d->SetRenderState(kRsSrcBlend, 2); // one
    rig.d->SetRenderState(kRsDestBlend, 2);
    // A quad from 0.5 to 4.5 split on its diagonal: pixel centres 1 to 4 each way, every one hit once.
    const uint32_t c = 0xFF404040;
    // The outer edges run between pixel centres, but the diagonal passes exactly through (1,1),
    // (2,2), (3,3) and (4,4), so those centres lie on the edge both triangles share and must go to
    // just one of them.
    const std::vector<Vertex> quad = {{0.5f, 0.5f, 0.5f, 1, c},
                                      {4.5f, 0.5f, 0.5f, 1, c},
                                      {0.5f, 4.5f, 0.5f, 1, c},
                                      {4.5f, 4.5f, 0.5f, 1, c}};
    ASSERT_EQ(rig.Draw(quad, {0, 1, 3, 0, 3, 2}, kPrimitiveTriangleList, 2), kOk);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
        {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(rig.Pixel(x, y), inside ? 0x404040u : 0u) << x << "," << y;
        }
    // Edges through pixel centres: the top and left ones take them, the bottom and right ones do not.
    rig.d->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    const std::vector<Vertex> exact = {
        {0, 0, 0.5f, 1, c}, {4, 0, 0.5f, 1, c}, {0, 4, 0.5f, 1, c}, {4, 4, 0.5f, 1, c}};
    ASSERT_EQ(rig.Draw(exact, {0, 1, 3, 0, 3, 2}, kPrimitiveTriangleList, 2), kOk);
    // Centres at 4 lie on the right and bottom edges and stay empty, so 16 pixels are lit, not 25.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(rig.Pixel(x, y), (x < 4 && y < 4) ? 0x404040u : 0u) << x << "," << y;
}

TEST(Rasteriser, FarPlaneDepthPassesAgainstAClearedBufferAndKeepsTheStencil)
{
    struct Case
    {
        float z;
        uint32_t func;
        bool drawn;
        // The whole 32-bit word: stencil in the top byte, depth in the low 24 bits. Depth 1 is
        // 0xFFFFFF; depth 0.5 is 8388607.5 of 16777215 steps, rounded up to 0x800000.
        uint32_t depthAfter;
    };
    // 2 less, 4 less-equal; the buffer is cleared to depth 1 with stencil 0x5A.
    const Case cases[] = {
        {1.0f, 4, true, 0x5AFFFFFFu}, {1.0f, 2, false, 0x5AFFFFFFu}, {0.5f, 4, true, 0x5A800000u}};
    for (const Case& c : cases)
    {
        Rig rig(4, 4);
        rig.d->Clear(0, nullptr, kClearTarget | kClearZBuffer | kClearStencil, 0, 1.0f, 0x5A);
        rig.d->SetRenderState(kRsZEnable, 1);
        rig.d->SetRenderState(kRsZWriteEnable, 1);
        rig.d->SetRenderState(kRsZFunc, c.func);
        const uint32_t red = 0xFFFF0000;
        // Reaches half a pixel past the outermost centres, so the whole 4 x 4 target is covered
        // and only the depth test can keep a pixel dark.
        const std::vector<Vertex> quad = {{-0.5f, -0.5f, c.z, 1, red},
                                          {4.5f, -0.5f, c.z, 1, red},
                                          {-0.5f, 4.5f, c.z, 1, red},
                                          {4.5f, 4.5f, c.z, 1, red}};
        ASSERT_EQ(rig.Draw(quad, {0, 1, 3, 0, 3, 2}, kPrimitiveTriangleList, 2), kOk);
        EXPECT_EQ(rig.Pixel(2, 2), c.drawn ? 0xFF0000u : 0u) << c.z << " func " << c.func;
        std::shared_ptr<Surface> depth;
        ASSERT_EQ(rig.d->GetDepthStencilSurface(depth), kOk);
        // The first two cases end with the cleared depth either way; the third shows that a
        // passing draw writes its depth and leaves the stencil 0x5A alone.
        EXPECT_EQ(static_cast<SoftwareSurface*>(depth.get())->Pixel(2, 2), c.depthAfter) << c.z;
    }
}

TEST(Rasteriser, RefusesDrawsOutsideItsBuffers)
{
    Rig rig(4, 4);
    const std::vector<Vertex> tri = {
        {0, 0, 0.5f, 1, 0xFFFFFFFF}, {3, 0, 0.5f, 1, 0xFFFFFFFF}, {0, 3, 0.5f, 1, 0xFFFFFFFF}};
    // Three vertices allow indices 0 to 2, so 3 is one too far.
    EXPECT_EQ(rig.Draw(tri, {0, 1, 3}, kPrimitiveTriangleList, 1), kErrInvalidCall); // index past the count
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 1, 4),
              kErrInvalidCall); // vertices past the buffer
    // Starting at index 1, a triangle needs indices 1 to 3 of a buffer that ends at 2.
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 1, 3, 1),
              kErrInvalidCall); // indices past the buffer
    // Two triangles need six indices and the buffer holds three.
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 2), kErrInvalidCall);
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, 3, 1), kErrInvalidCall); // an unknown primitive type
    // Still the cleared colour: none of the refused draws painted this pixel, which the accepted
    // draw at the end turns white.
    EXPECT_EQ(rig.Pixel(0, 0), 0u);
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 0), kOk);
    rig.d->EndScene();
    // The buffers and declaration of the last Draw are still bound and the counts fit them, so the
    // closed scene is the one thing left to refuse.
    EXPECT_EQ(rig.d->DrawIndexedPrimitive(kPrimitiveTriangleList, 0, 0, 3, 0, 1),
              kErrInvalidCall); // no scene
    EXPECT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 1), kOk);
    EXPECT_EQ(rig.Pixel(0, 0), 0xFFFFFFu);
}

TEST(Rasteriser, ClipsAtTheNearPlaneAndBehindTheEye)
{
    // With w = -1 the rig negates x and y, so the third vertex goes in at clip (0.75, 0.75, 0.5,
    // -1). Dividing by w without clipping would put it back at pixel (1, 7) as if it were in view.
    Rig rig(8, 8);
    // One vertex behind the eye (w < 0), one in front of the near plane (z < 0): only the part in view draws.
    const std::vector<Vertex> tri = {
        {4, 1, 0.5f, 1, 0xFF00FF00}, {7, 7, 0.5f, 1, 0xFF00FF00}, {1, 7, 0.5f, -1, 0xFF00FF00}};
    ASSERT_EQ(rig.Draw(tri, {0, 1, 2}, kPrimitiveTriangleList, 1), kOk);
    int lit = 0;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            lit += rig.Pixel(x, y) != 0;
    // Bounds rather than an exact picture: something of the visible part must show, but fewer than
    // 20 of the 64 pixels.
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 20);
    rig.d->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    const std::vector<Vertex> near = {
        {1, 1, -0.5f, 1, 0xFF00FF00}, {7, 1, -0.5f, 1, 0xFF00FF00}, {1, 7, -0.5f, 1, 0xFF00FF00}};
    ASSERT_EQ(rig.Draw(near, {0, 1, 2}, kPrimitiveTriangleList, 1), kOk);
    // Pixel (2,2) lies well inside this triangle, so it stays black only because z = -0.5 is in
    // front of the near plane.
    EXPECT_EQ(rig.Pixel(2, 2), 0u);
    // Positions that are not numbers draw nothing, as triangles or as lines.
    const float nan = std::nanf("");
    // The second vertex's w also spoils its x and y, since the rig multiplies them by w; the first
    // is broken in z alone.
    const std::vector<Vertex> broken = {
        {1, 1, nan, 1, 0xFF00FF00}, {7, 1, 0.5f, nan, 0xFF00FF00}, {1, 7, 0.5f, 1, 0xFF00FF00}};
    ASSERT_EQ(rig.Draw(broken, {0, 1, 2}, kPrimitiveTriangleList, 1), kOk);
    // Each line joins one broken vertex to the sound one. The draws must still answer kOk: bad
    // positions are dropped, not refused as an invalid call.
    ASSERT_EQ(rig.Draw(broken, {0, 2, 1, 2}, kPrimitiveLineList, 2), kOk);
    EXPECT_EQ(rig.Pixel(2, 2), 0u);
}

TEST(Rasteriser, PixelProgramsUseTheirOwnDefinitions)
{
    Rig rig(4, 4);
    std::shared_ptr<const ShaderProgram> code;
    std::string errors;
    ASSERT_EQ(
        AssembleShader("ps.1.1\ndef c0, 1, 0, 0.5, 1\ndef c1, 0, 0.25, 0, 0\nadd r0, c0, c1\n", code, errors),
        kOk);
    std::shared_ptr<PixelShader> shader;
    ASSERT_EQ(rig.d->CreatePixelShader(*code, shader), kOk);
    rig.d->SetPixelShader(shader);
    // The vertex colour is 0, so the colour read back can only come from the program's constants.
    const std::vector<Vertex> quad = {
        {-1, -1, 0.5f, 1, 0}, {5, -1, 0.5f, 1, 0}, {-1, 5, 0.5f, 1, 0}, {5, 5, 0.5f, 1, 0}};
    ASSERT_EQ(rig.Draw(quad, {0, 1, 3, 0, 3, 2}, kPrimitiveTriangleList, 2), kOk);
    // c0 + c1 is (1, 0.25, 0.5); times 255 and rounded, that is 0xFF, 0x40 and 0x80.
    EXPECT_EQ(rig.Pixel(2, 2), 0xFF4080u);
}

TEST(SoftwareTextures, ConvertSampledFormatsAndRefuseTheOthers)
{
    for (Format refused :
         {Format::DXT1, Format::DXT5, Format::V8U8, Format::D16, Format::D24S8, Format::Unknown})
        EXPECT_EQ(SoftwareTexture::Create(4, 4, 1, refused), nullptr) << static_cast<int>(refused);
    struct Case
    {
        Format format;
        std::vector<uint8_t> bytes;
        uint32_t argb;
    };
    // Bytes are in memory order, lowest first: 1F F8 is the word 0xF81F, red and blue at 31 and
    // green at 0, which widen to 0xFF, 0xFF and 0. Four-bit channels repeat their digit, so 0x4321
    // becomes 0x44332211. Formats without alpha read as opaque, and A8 reads as black with that
    // alpha.
    const Case cases[] = {
        {Format::A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
        {Format::X8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0xFF302010},
        {Format::A8B8G8R8, {0x10, 0x20, 0x30, 0x40}, 0x40102030},
        {Format::R8G8B8, {0x10, 0x20, 0x30}, 0xFF302010},
        {Format::R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},
        {Format::A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
        {Format::A4R4G4B4, {0x21, 0x43}, 0x44332211},
        {Format::A8, {0x80}, 0x80000000},
        {Format::L8, {0x80}, 0xFF808080},
    };
    for (const Case& c : cases)
    {
        auto texture = SoftwareTexture::Create(1, 1, 1, c.format);
        ASSERT_NE(texture, nullptr);
        LockedRect locked{};
        ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), kOk);
        std::memcpy(locked.bits, c.bytes.data(), c.bytes.size());
        // A level already locked refuses a second lock, and the refusal must not disturb the
        // first: the unlock below still succeeds and the bytes written are the ones converted.
        EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), kErrInvalidCall); // locked once
        ASSERT_EQ(texture->UnlockRect(0), kOk);
        EXPECT_EQ(texture->GetLevel(0).argb[0], c.argb) << static_cast<int>(c.format);
    }
    // Zero levels asks for the full chain, halving each side but never below 1: 8x2, 4x1, 2x1,
    // 1x1. That makes four, so level 3 is the last and locking level 4 is refused.
    auto chain = SoftwareTexture::Create(8, 2, 0, Format::A8R8G8B8);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetLevelCount(), 4u);
    EXPECT_EQ(chain->GetLevel(3).width, 1u);
    EXPECT_EQ(chain->GetLevel(3).height, 1u);
    LockedRect locked{};
    EXPECT_EQ(chain->LockRect(4, locked, nullptr, 0), kErrInvalidCall);
}

} // namespace
