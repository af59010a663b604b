// Streams, the static geometry cache, texture binding, constants, inline shaders and the indexed draw, as
// the device sees them.
#include "engine/core/q_assert.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_mem_cache.h"
#include "engine/render/qr_streams.h"
#include "engine/render/src/pc/qr_module.h"
#include "render_fixture.h"

#include <cstring>
#include <vector>

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

// ---- the static geometry cache (bookkeeping only) ----

TEST(MemCache, PlacesItemsAlignedAfterTheirNeighbours)
{
    qrMemCachePC cache;
    cache.Init(0, 8388608, 1, "VCache");
    qrMemCacheItem first, second, huge;
    first.size = 1200;
    first.alignment = 24;
    second.size = 100;
    // 36 is not a power of two, so the offset has to be rounded by division and not by masking:
    // 1200 / 36 is 33.3, and 34 * 36 gives 1224.
    second.alignment = 36;
    ASSERT_TRUE(cache.Cache(&first));
    ASSERT_TRUE(cache.Cache(&second));
    EXPECT_EQ(first.offset, 0u);
    EXPECT_EQ(second.offset, 1224u);
    EXPECT_TRUE(cache.IsLoaded(&second));
    // Caching again in the same frame locks once.
    ASSERT_TRUE(cache.Cache(&second));
    EXPECT_EQ(second.usage, 100u + kqrMemCacheLock);

    // One byte more than the whole cache holds, so no eviction could make room and the item must
    // stay unloaded.
    huge.size = 8388609;
    huge.alignment = 4;
    EXPECT_FALSE(cache.Cache(&huge));
    EXPECT_FALSE(cache.IsLoaded(&huge));
}

TEST(MemCache, EvictsTheCheapestRunAndNeverALockedItem)
{
    qrMemCachePC cache;
    cache.Init(0, 1000, 1, "VCache");
    qrMemCacheItem a, b, c, d, e, f;
    // The three are packed without gaps: a at 0 to 400, b at 400 to 600, c at 600 to 900. Having
    // just been cached they are locked, and the Update below has to release them before anything
    // can be evicted.
    for (auto [item, size] : {std::pair{&a, 400u}, {&b, 200u}, {&c, 300u}})
    {
        item->size = size;
        item->alignment = 1;
        ASSERT_TRUE(cache.Cache(item));
    }
    EXPECT_EQ(c.offset, 600u);
    cache.Update(); // costs now 400, 200, 300; 100 bytes free at the end

    // 250 bytes: evicting c alone (300) is cheaper than a (400) or b and c (500).
    d.size = 250;
    d.alignment = 1;
    ASSERT_TRUE(cache.Cache(&d));
    // The 300 bytes of c and the 100 free ones behind it form one run of 400 from offset 600.
    // After this d fills 600 to 850.
    EXPECT_EQ(d.offset, 600u);
    EXPECT_FALSE(cache.IsLoaded(&c));
    EXPECT_TRUE(cache.IsLoaded(&a));

    // d is locked for this frame: 500 bytes take a and b rather than touching it.
    e.size = 500;
    e.alignment = 1;
    ASSERT_TRUE(cache.Cache(&e));
    // a and b together free 0 to 600, of which e takes the first 500.
    EXPECT_EQ(e.offset, 0u);
    EXPECT_FALSE(cache.IsLoaded(&a));
    EXPECT_FALSE(cache.IsLoaded(&b));
    EXPECT_TRUE(cache.IsLoaded(&d));

    // Every run now holds a locked item.
    f.size = 400;
    f.alignment = 1;
    // The gaps left are 500 to 600 and 850 to 1000. A run of 400 anywhere would overlap e or d,
    // both placed in this frame, so Cache fails and must leave them loaded.
    EXPECT_FALSE(cache.Cache(&f));
    EXPECT_TRUE(cache.IsLoaded(&d));
    EXPECT_TRUE(cache.IsLoaded(&e));
}

TEST(MemCache, AnUnusedItemAgesByHalves)
{
    qrMemCachePC cache;
    cache.Init(0, 4096, 2, "ICache");
    qrMemCacheItem item;
    item.size = 1000;
    item.alignment = 2;
    ASSERT_TRUE(cache.Cache(&item));
    // The first Update only takes the lock off, leaving the size of 1000 as the usage. Each later
    // one without a new Cache call halves it, which makes an idle item cheaper to evict.
    for (uint32_t expected : {1000u, 500u, 250u})
    {
        cache.Update();
        EXPECT_EQ(item.usage, expected);
    }
    cache.Free(&item);
    EXPECT_FALSE(cache.IsLoaded(&item));
    EXPECT_EQ(item.cache, nullptr);
}

// ---- the renderer over the recording device ----

struct Vertex
{
    // The layout is 24 bytes, with the position at 0, the colour at 12 and the texture coordinates
    // at 16. The strides and Reg offsets in the tests are written out as numbers and must change
    // along with it.
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Starts each test with a 16 by 16 surface and an empty call list, so counts cover the test's own
// calls and not those of the setup.
class GeometryTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        view = ViewSurface(16, 16);
        ASSERT_NE(view, nullptr);
        calls->Clear();
    }

    // Tests that destroy the surface to get a new device must store the replacement here.
    qrSurfaceInternal* view = nullptr;
};

TEST_F(GeometryTest, DynamicVertexWritesAlignToTheirStrideAndWrapAtTheEnd)
{
    // The extra byte backs the oversized request further down.
    std::vector<uint8_t> data(kqrDynamicBufferSize + 1);
    // The fields are stream, source, stride, size in bytes and cache item. With a null item the
    // data goes through the dynamic buffer.
    qRender::SetVertexStream({0, data.data(), 12, 100, nullptr});
    qRender::SetVertexStream({0, data.data(), 24, 50, nullptr});
    EXPECT_TRUE(calls->Contains("SetStreamSource 0 0 12"));
    EXPECT_TRUE(calls->Contains("SetStreamSource 0 120 24")); // 100 rounded up to 24s
    // 50 bytes hold two whole vertices of 24; the remaining 2 bytes are not counted.
    EXPECT_EQ(qRender::GetTransformState().vertexCount, 2u);

    // The whole buffer fits only from the start; one byte more does not fit at all.
    calls->Clear();
    qRender::SetVertexStream({1, data.data(), 4, kqrDynamicBufferSize, nullptr});
    EXPECT_TRUE(calls->Contains("SetStreamSource 1 0 4"));
    qRender::SetVertexStream({1, data.data(), 4, kqrDynamicBufferSize + 1, nullptr});
    EXPECT_EQ(log.Count("SetVertexStream: Data too big for dynamic buffer\n"), 1);
    // The refused request binds nothing, so the count stays at the one call for the full-size
    // data.
    EXPECT_EQ(calls->Count("SetStreamSource"), 1);
}

TEST_F(GeometryTest, CachedVerticesAreCopiedOnceUntilTheirSizeChanges)
{
    std::vector<Vertex> vertices(4, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0});
    qrMemCacheItem item;
    qRender::SetVertexStream({0, vertices.data(), 24, 96, &item});
    ASSERT_TRUE(item.loaded);
    const uint32_t offset = item.offset;
    qRender::SetVertexStream({0, vertices.data(), 24, 96, &item});
    EXPECT_EQ(item.offset, offset);
    // The stream is bound on both sends; what the cache saves is the copy, which shows in the
    // unchanged offset.
    EXPECT_EQ(calls->Count("SetStreamSource 0 " + std::to_string(offset) + " 24"), 2);

    // Sent again with another size: freed and placed anew, after the old place is gone.
    qRender::SetVertexStream({0, vertices.data(), 24, 72, &item});
    EXPECT_TRUE(item.loaded);
    EXPECT_EQ(item.size, 72u);
    // The count follows the new size: 72 / 24 = 3.
    EXPECT_EQ(qRender::GetTransformState().vertexCount, 3u);
}

TEST_F(GeometryTest, ADeclarationSetTwiceIsSentOnceAndRebuiltOnANewDevice)
{
    qrVertexDesc desc;
    desc.Reg(0, 0, 2, 0, 0);
    desc.Reg(0, 12, 4, 8, 0);
    desc.Reg(0, 16, 1, 5, 0);
    qRender::SetVertexDesc(&desc);
    qRender::SetVertexDesc(&desc);
    EXPECT_EQ(calls->Count("CreateVertexDeclaration"), 1);
    EXPECT_EQ(calls->Count("SetVertexDeclaration"), 1);

    // Holding the old device keeps its memory in use. If it were freed, the new device could get
    // the same address, and a comparison of device pointers could not tell the two apart.
    std::shared_ptr<platform::render::Device> old = qrModule().device; // a new device gets a new address
    // Destroying the only surface and creating another is how the test gets a fresh device.
    qRender::SurfaceDestroy(view);
    view = ViewSurface(16, 16);
    ASSERT_NE(view, nullptr);
    calls->Clear();
    qRender::SetVertexDesc(&desc);
    EXPECT_EQ(calls->Count("CreateVertexDeclaration"), 1);
    EXPECT_EQ(calls->Count("SetVertexDeclaration"), 1);
}

TEST_F(GeometryTest, UnknownElementCodesAreAssertedAndPassedOn)
{
    qrVertexDesc desc;
    desc.Reg(0, 0, 6, 0, 0);
    // The assertion records its text and lets the program go on, which is why the result of the
    // bad call can be examined afterwards.
    EXPECT_NE(std::string(qAssertLastFailure()).find("Reg"), std::string::npos);
    // The list ends with a terminator whose stream is 0xFF, so one registered element makes two
    // entries and a cleared description still has one.
    ASSERT_EQ(desc.Elements().size(), 2u);
    EXPECT_EQ(desc.Elements()[0].type, 6);
    EXPECT_EQ(desc.Elements()[1].stream, 0xFF);
    desc.Clear();
    EXPECT_EQ(desc.Elements().size(), 1u);
}

TEST_F(GeometryTest, AnIndexStrideOfFourIsAssertedButTheDeviceBoundsTheDraw)
{
    std::vector<Vertex> vertices(3, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0});
    // Read as 32-bit values on a little-endian machine these are 0, 1, 2. The device reads six
    // 16-bit indices instead, 0 0 1 and 0 2 0, the largest being 2 with three vertices bound.
    const uint16_t indices[6] = {0, 0, 1, 0, 2, 0};
    qrVertexDesc desc;
    desc.Reg(0, 0, 2, 0, 0);
    qRender::SetVertexDesc(&desc);
    qRender::SetVertexStream({0, vertices.data(), 24, 72, nullptr});
    qRender::SetIndexStream({indices, 4, sizeof indices, nullptr});
    EXPECT_NE(std::string(qAssertLastFailure()).find("SetIndexStream"), std::string::npos);
    EXPECT_EQ(qRender::DrawIndexed(kqrPrimTriangleList, 0, 6), 0); // six 16-bit indices, all in range
    EXPECT_EQ(log.Count("PostGeometry: DrawIndexedPrimitive failed\n"), 0);
    // A range past the end of the index buffer is refused, whatever the stride made of the start.
    qRender::DrawIndexed(kqrPrimTriangleList, static_cast<int32_t>(kqrDynamicBufferSize / 2) - 3, 6);
    // That start leaves room for three 16-bit indices where six are asked for.
    EXPECT_EQ(log.Count("PostGeometry: DrawIndexedPrimitive failed\n"), 1);
}

TEST_F(GeometryTest, IndicesPastTheVertexCountAreRefused)
{
    std::vector<Vertex> vertices(3, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0});
    // 72 bytes at a stride of 24 are three vertices, so 2 is the highest index allowed and 3 is
    // one too far.
    const uint16_t indices[3] = {0, 1, 3};
    qrVertexDesc desc;
    desc.Reg(0, 0, 2, 0, 0);
    qRender::SetVertexDesc(&desc);
    qRender::SetVertexStream({0, vertices.data(), 24, 72, nullptr});
    qRender::SetIndexStream({indices, 2, sizeof indices, nullptr});
    qRender::DrawIndexed(kqrPrimTriangleList, 0, 3);
    EXPECT_EQ(log.Count("PostGeometry: DrawIndexedPrimitive failed\n"), 1);
}

TEST_F(GeometryTest, TexturesUploadOnceAndBindOnlyWhenTheyChange)
{
    qRender::SetTexture(0, nullptr);
    qRender::SetTexture(0, nullptr);
    // The second number of a recorded SetTexture is 1 for a texture and 0 for null. A null
    // argument stands for the default texture, which is why asking for it twice sends nothing.
    EXPECT_EQ(calls->Count("SetTexture 0 1"), 0); // the default is bound already by the surface
    qRender::SetTexture(1, static_cast<qrTextureResourcePC*>(nullptr));
    // Stages run from 0 to 7, so 8 is out of range and must be ignored.
    qRender::SetTexture(8, nullptr);
    EXPECT_EQ(calls->Count("SetTexture"), 0);

    qrTextureRef palette = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::PAL_8);
    qRender::SetTexture(0, palette);
    // No device texture is made for the palette format, and the stage is set to null rather than
    // left with the previous texture.
    EXPECT_TRUE(calls->Contains("SetTexture 0 0"));

    // The 16 bytes are all different, from 0 to 195, so a swapped channel or row would show in the
    // comparison.
    qrTextureRef rgbe = qrTextureResourcePC::Create(2, 2, 1, qImageFormat::RGBE_8888);
    for (int i = 0; i < 16; ++i)
        rgbe->GetPixels()[i] = static_cast<uint8_t>(i * 13);
    calls->Clear();
    qRender::SetTexture(0, rgbe);
    EXPECT_TRUE(calls->Contains("CreateTexture 2 2 1 32")); // A8B8G8R8
    EXPECT_TRUE(calls->Contains("SetTexture 0 1"));
    platform::render::LockedRect locked{};
    ASSERT_EQ(rgbe->m_texture->LockRect(0, locked, nullptr, 0), platform::render::kOk);
    EXPECT_EQ(std::memcmp(locked.bits, rgbe->GetPixels(), 8), 0);
    // Rows are compared one by one, because the device may pad them: a source row is 2 * 4 = 8
    // bytes, while the locked one advances by pitch.
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(locked.bits) + locked.pitch, rgbe->GetPixels() + 8, 8), 0);
    rgbe->m_texture->UnlockRect(0);
}

TEST_F(GeometryTest, ADirtyDynamicTextureIsUploadedOnceMore)
{
    qrTextureRef texture = qrTextureResourcePC::Create(1, 1, 1, qImageFormat::ARGB_8888);
    ASSERT_TRUE(texture->Init(1, 1, 1, qImageFormat::ARGB_8888, texture->GetPixels(), true));
    // Reads the pixel from the device's copy through a lock. That tells an upload apart from a
    // mere change to the texture's own pixels.
    auto devicePixel = [&]
    {
        platform::render::LockedRect locked{};
        texture->m_texture->LockRect(0, locked, nullptr, 0);
        uint32_t value;
        std::memcpy(&value, locked.bits, 4);
        texture->m_texture->UnlockRect(0);
        return value;
    };
    auto setPixel = [&](uint32_t value) { std::memcpy(texture->GetPixels(), &value, 4); };
    setPixel(0x11111111);
    qRender::SetTexture(0, texture);
    EXPECT_EQ(devicePixel(), 0x11111111u);

    setPixel(0x22222222);
    texture->m_dirty = 1;
    // The upload belongs to the texture and not to the stage: binding it to stage 1 refreshes the
    // same device copy, and the flag is cleared so that it happens once.
    qRender::SetTexture(1, texture);
    EXPECT_EQ(devicePixel(), 0x22222222u);
    EXPECT_EQ(texture->m_dirty, 0);

    setPixel(0x33333333); // not marked: not uploaded
    qRender::SetTexture(0, texture);
    EXPECT_EQ(devicePixel(), 0x22222222u);
    // Refreshing reuses the device texture instead of creating another.
    EXPECT_EQ(calls->Count("CreateTexture"), 1);
}

TEST_F(GeometryTest, ANewDeviceRebuildsTheTexture)
{
    qrTextureRef texture = qrTextureResourcePC::Create(2, 2, 2, qImageFormat::XRGB_8888);
    qRender::SetTexture(0, texture);
    EXPECT_TRUE(calls->Contains("CreateTexture 2 2 2 22"));
    std::shared_ptr<platform::render::Device> old = qrModule().device;
    qRender::SurfaceDestroy(view);
    view = ViewSurface(16, 16);
    calls->Clear();
    qRender::SetTexture(0, texture);
    EXPECT_EQ(calls->Count("CreateTexture"), 1);
    // The texture remembers which device its copy belongs to, and a mismatch on binding leads to a
    // new one.
    EXPECT_EQ(texture->m_device, qRender::GetDevice());
}

TEST_F(GeometryTest, OnlyChangedConstantsAreSentAsOneRun)
{
    qRender::FlushShaderConstants(); // a new device receives the whole shadow first
    calls->Clear();
    float data[4][4] = {};
    // Values are compared with a shadow copy, which holds zeros in registers 2 to 5 at this point.
    qRender::SetVertexShaderConstants(2, &data[0][0], 4);
    qRender::FlushShaderConstants();
    EXPECT_EQ(calls->Count("SetVertexShaderConstantF"), 0); // nothing differed

    data[1][2] = 1.0f; // register 3
    qRender::SetVertexShaderConstants(2, &data[0][0], 4);
    qRender::FlushShaderConstants();
    // Row 1 of data written from register 2 lands in register 3. The run goes from the first
    // difference to the end of the written range, so 4 and 5 are sent too although they did not
    // change.
    EXPECT_EQ(calls->calls, std::vector<std::string>{"SetVertexShaderConstantF 3 3"});

    // A negative first register would write before the shadow; past the end only what exists.
    calls->Clear();
    const float one[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The whole write is dropped, including the part that would fall on register 0; otherwise a
    // run starting at 0 would be recorded as well.
    qRender::SetVertexShaderConstants(-1, one, 2);
    const int32_t last = static_cast<int32_t>(qRender::GetDeviceCaps().maxVertexShaderConst) - 1;
    // Two registers are given but only one exists from here on, so the count is cut to 1. The next
    // call starts past the end and leaves nothing to send.
    qRender::SetVertexShaderConstants(last, one, 2);
    qRender::SetVertexShaderConstants(last + 1, one, 1);
    qRender::FlushShaderConstants();
    EXPECT_EQ(calls->calls,
              std::vector<std::string>{"SetVertexShaderConstantF " + std::to_string(last) + " 1"});

    qRender::SetPixelShaderConstants(-1, one, 1);
    qRender::SetPixelShaderConstants(7, one, 2);
    qRender::FlushShaderConstants();
    // Register 8 lies beyond the eight constants of the 1.x pixel shader models, so a limit fixed
    // at 8 would send only one.
    EXPECT_TRUE(calls->Contains("SetPixelShaderConstantF 7 2")); // a 2.0 device has 32
}

// Runs the renderer on an adapter without pixel shaders, where the default draw shader has to use
// the fixed-function texture stages.
class NoPixelShaderTest : public RenderTest
{
protected:
    NoPixelShaderTest() : RenderTest(Config()) {}
    // Static because it is called to build the base class argument, before this object exists.
    static platform::render::SoftwareAdapterConfig Config()
    {
        platform::render::SoftwareAdapterConfig config;
        config.pixelShaderMajor = 0;
        return config;
    }
};

TEST_F(NoPixelShaderTest, PixelConstantsAreNeverSentAndStageZeroModulates)
{
    ASSERT_NE(ViewSurface(8, 8), nullptr);
    calls->Clear();
    const float one[4] = {1, 1, 1, 1};
    qRender::SetPixelShaderConstants(0, one, 1);
    qRender::FlushShaderConstants();
    EXPECT_EQ(calls->Count("SetPixelShaderConstantF"), 0);

    qRender::SelectDefaultDrawShader();
    EXPECT_TRUE(calls->Contains("SetTextureStageState 0 3 0")); // colour argument 2: diffuse
    EXPECT_TRUE(calls->Contains("SetTextureStageState 0 6 0")); // alpha argument 2: diffuse
    EXPECT_TRUE(calls->Contains("SetTextureStageState 0 4 4")); // alpha: modulate
    // Not even a null pixel shader may be set on such a device.
    EXPECT_EQ(calls->Count("SetPixelShader"), 0);
    EXPECT_EQ(calls->Count("CreatePixelShader"), 0);
}

// Counts how often the renderer asks for constants and still passes the call on, so the default
// behaviour stays intact.
class CountingShader : public qrDefaultDrawShader
{
public:
    bool SetConstants(qrTransformState* transforms) override
    {
        ++constants;
        return qrDefaultDrawShader::SetConstants(transforms);
    }
    int constants = 0;
};

TEST_F(GeometryTest, TransformsReachTheShaderOncePerChange)
{
    CountingShader shader;
    qmMatrix44 scale;
    qmMatrix44_Identity(scale);
    scale(0, 0) = 2.0f;
    qRender::SetTransform(qRender::kTransformView, scale);
    qRender::SetDrawShader(&shader);
    EXPECT_EQ(shader.constants, 1); // through UpdateTransforms, not twice
    // The return value tells whether a transform had changed since the last update; selecting the
    // shader already used up the view change.
    EXPECT_FALSE(qRender::UpdateTransforms());
    qRender::SetTransform(qRender::kTransformProjection, scale);
    EXPECT_TRUE(qRender::UpdateTransforms());
    EXPECT_FALSE(qRender::UpdateTransforms());
    EXPECT_EQ(shader.constants, 2);
    // The world matrix is still the identity, so the two scales multiply: 2 * 2 = 4.
    EXPECT_EQ(qRender::GetTransformState().worldViewProjection(0, 0), 4.0f);
    qRender::SetDrawShader(&shader); // not dirty: called directly
    EXPECT_EQ(shader.constants, 3);

    qmMatrix44 move;
    qmMatrix44_Identity(move);
    move(3, 0) = 5.0f;
    qRender::PushWorldMatrix(move);
    qRender::PushMultiplyWorldMatrix(scale);
    EXPECT_EQ(qRender::GetTransformState().world(0, 0), 2.0f);
    // The pushed matrix is applied before the current one, so the scale leaves the translation at
    // 5. In the opposite order it would become 10.
    EXPECT_EQ(qRender::GetTransformState().world(3, 0), 5.0f);
    qRender::PopWorldMatrix();
    EXPECT_EQ(qRender::GetTransformState().world(0, 0), 1.0f);
    qRender::PopWorldMatrix();
    qmMatrix44 identity;
    qmMatrix44_Identity(identity);
    // A bytewise comparison holds only if popping restores the saved matrix; undoing a product by
    // arithmetic could leave rounding behind.
    EXPECT_EQ(std::memcmp(qRender::GetTransformState().world.m, identity.m, sizeof identity.m), 0);
}

TEST_F(GeometryTest, ABrokenInlineShaderLogsOncePerDeviceAndSelectsNull)
{
    // Selected first so that its own shader calls fall before the Clear and stay out of the exact
    // comparison below.
    qRender::SelectDefaultDrawShader();
    calls->Clear();
    // The unknown instruction is on the third line of the text, which is the line number the
    // logged error has to carry.
    qrVertexShaderInline broken("vs.1.1\ndcl_position v0\nfrob oPos, v0\n");
    EXPECT_TRUE(broken.Select());
    EXPECT_TRUE(broken.Select());
    EXPECT_EQ(log.Count("qrVertexShaderInline: D3DXAssembleShader returned errors\n"), 1);
    EXPECT_EQ(log.Count("(3): error: unknown instruction 'frob'\n"), 1);
    EXPECT_EQ(log.Count("qrVertexShaderInline: CreateVertexShader failed for inline shader\n"), 1);
    // The failure is remembered, so the second Select neither assembles again nor repeats the null
    // shader that is already set.
    EXPECT_EQ(calls->calls, std::vector<std::string>{"SetVertexShader 0"});

    qrHLSLPixelShaderInline hlsl("float4 main() : COLOR { return 1; }", "ps_2_0", "main");
    EXPECT_EQ(hlsl.Get(qRender::GetDevice()), nullptr);
    EXPECT_TRUE(log.Has("qrHLSLPixelShaderInline: D3DXCompileShader returned errors\n"));
}

TEST_F(GeometryTest, DrawsAskForTheirPrimitiveCounts)
{
    std::vector<Vertex> vertices(8, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0});
    const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    qrVertexDesc desc;
    desc.Reg(0, 0, 2, 0, 0);
    qRender::SelectDefaultDrawShader();
    qRender::SetVertexDesc(&desc);
    qRender::SetVertexStream({0, vertices.data(), 24, 192, nullptr});
    qRender::SetIndexStream({indices, 2, sizeof indices, nullptr});
    calls->Clear();
    qRender::DrawIndexed(kqrPrimLineList, 0, 7);
    // Seven indices make three whole lines and the odd one is left out. The other numbers are the
    // device's type, base vertex, lowest index, vertex count 192 / 24 = 8 and start index.
    EXPECT_TRUE(calls->Contains("DrawIndexedPrimitive 2 0 0 8 0 3"));
    qRender::DrawIndexed(kqrPrimTriangleStrip, 0, 2);
    // A strip of n indices has n - 2 triangles, so two indices give zero and the call is still
    // made.
    EXPECT_TRUE(calls->Contains("DrawIndexedPrimitive 5 0 0 8 0 0"));
    calls->Clear();
    // The raw 2 is the device's number for a line list but not a code DrawIndexed accepts. The
    // codes are translated, and an unknown one opens and closes the scene without drawing.
    qRender::DrawIndexed(2, 0, 6);
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"BeginScene", "EndScene"}));
    EXPECT_EQ(qRender::DrawIndexed(kqrPrimTriangleList, 0, 0), 0);
    // A count of zero returns before BeginScene, so the list keeps its two entries.
    EXPECT_EQ(calls->calls.size(), 2u);
}

TEST_F(GeometryTest, ADeviceWithADepthBufferCanTurnItsDepthTestOff)
{
    // The recorded defaults come from a device without depth; this one started with the test on.
    qrDefaultDrawShader noDepth;
    noDepth.m_zEnable = 0;
    qRender::SetDrawShader(&noDepth);
    // Starts at the opposite of the expected result, so a read that wrote nothing could not pass.
    // The device is asked directly rather than the renderer's cached state.
    uint32_t value = 1;
    ASSERT_EQ(Device()->GetRenderState(platform::render::kRsZEnable, value), platform::render::kOk);
    EXPECT_EQ(value, 0u);
    qRender::SelectDefaultDrawShader();
    Device()->GetRenderState(platform::render::kRsZEnable, value);
    EXPECT_EQ(value, 1u);
}

TEST_F(GeometryTest, AShaderBuiltOnTheStackLeavesTheDefaultCurrent)
{
    {
        qrDefaultDrawShader local;
        qRender::SetDrawShader(&local);
        EXPECT_EQ(qRender::GetDrawShader(), &local);
    }
    // Destroying the current shader has to put the default back, or the renderer would keep a
    // pointer into a stack frame that is gone.
    EXPECT_EQ(qRender::GetDrawShader(), qRender::GetDefaultDrawShader());
}

} // namespace
