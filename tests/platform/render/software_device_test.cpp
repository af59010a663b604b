/*
 * Drives the software renderer through its public device interface and checks default states,
 * clears, refusals, read-back, the lost-device cycle and frames that are not shown. Open creates a
 * device from the parameters Windowed builds and hands back the concrete SoftwareDevice, which
 * gives the tests access to pixels and to hooks such as MakeLost. One test puts a RecordingDriver
 * in front of the software driver and reads both the log and the device behind it. The last test
 * supplies its own presenter to count what reaches the window, where the others pass null.
 */
#include "platform/render/recording_device.h"
#include "platform/render/software_device.h"

#include <gtest/gtest.h>

using namespace platform::render;
using platform::Window;

namespace
{

// The depth format is filled in even when depth is false; enableAutoDepthStencil alone decides
// whether the device gets a depth buffer.
PresentParameters Windowed(uint32_t width, uint32_t height, bool depth = true)
{
    PresentParameters p{};
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = Format::X8R8G8B8;
    p.backBufferCount = 1;
    p.swapEffect = kSwapEffectCopy;
    p.windowed = true;
    p.enableAutoDepthStencil = depth;
    p.autoDepthStencilFormat = Format::D24S8;
    return p;
}

// CreateDevice yields only the Device interface, so the concrete type is fetched from the driver's
// LastDevice. The parameters come by value, which keeps anything CreateDevice does to them away
// from the caller.
std::shared_ptr<SoftwareDevice> Open(SoftwareDriver& driver, PresentParameters p)
{
    std::shared_ptr<Device> device;
    EXPECT_EQ(driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, p, device),
              kOk);
    return driver.LastDevice();
}

TEST(SoftwareDevice, StartsWithTheDocumentedStates)
{
    SoftwareDriver driver(nullptr);
    auto withDepth = Open(driver, Windowed(8, 8, true));
    uint32_t value = 0;
    struct Case
    {
        uint32_t state;
        uint32_t expected;
    };
    // State values are raw 32-bit words, and states without a named constant here are given by
    // number.
    const Case cases[] = {{kRsZEnable, 1},           {kRsFillMode, 3},  {kRsZWriteEnable, 1},
                          {kRsSrcBlend, 2},          {kRsDestBlend, 1}, {kRsCullMode, 3},
                          {kRsAlphaFunc, 8},         {kRsLighting, 1},  {kRsAlphaBlendEnable, 0},
                          {kRsScissorTestEnable, 0}, {37, 0x3F800000u}, {60, 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(withDepth->GetRenderState(c.state, value), kOk);
        EXPECT_EQ(value, c.expected) << "state " << c.state;
    }
    // The depth test default follows the presence of a depth buffer: 1 with one, 0 without.
    auto noDepth = Open(driver, Windowed(8, 8, false));
    noDepth->GetRenderState(kRsZEnable, value);
    EXPECT_EQ(value, 0u);
    noDepth->GetSamplerState(3, 1, value);
    EXPECT_EQ(value, 1u); // wrap
    noDepth->GetTextureStageState(0, 1, value);
    EXPECT_EQ(value, 4u); // modulate on stage 0
    noDepth->GetTextureStageState(2, 1, value);
    EXPECT_EQ(value, 1u); // disabled beyond
    noDepth->GetTextureStageState(2, 11, value);
    EXPECT_EQ(value, 2u);
    // Indexes outside the tables are reported as invalid calls rather than ignored.
    EXPECT_EQ(noDepth->GetRenderState(210, value), kErrInvalidCall);
    EXPECT_EQ(noDepth->SetSamplerState(16, 1, 1), kErrInvalidCall);
}

TEST(SoftwareDevice, ClearsTheViewportCutByTheScissor)
{
    SoftwareDriver driver(nullptr);
    auto device = Open(driver, Windowed(8, 4));
    // A count of 0 with a null rectangle list means the whole viewport.
    ASSERT_EQ(device->Clear(0, nullptr, kClearTarget | kClearZBuffer | kClearStencil, 0x00112233, 1.0f, 5),
              kOk);
    SoftwareSurface* target = device->GetRenderTargetSurface();
    EXPECT_EQ(target->Pixel(7, 3), 0xFF112233u); // the X byte of X8R8G8B8 reads as opaque

    device->SetRenderState(kRsScissorTestEnable, 1);
    // The rectangle is left, top, right, bottom with the last two exclusive, so it covers x 2-3
    // and y 1-2. Pixels (2,1) and (3,2) are its opposite corners, while (4,2) and (2,3) lie just
    // outside and keep the first colour.
    device->SetScissorRect({2, 1, 4, 3});
    ASSERT_EQ(device->Clear(0, nullptr, kClearTarget, 0xFFAA0000, 1.0f, 0), kOk);
    EXPECT_EQ(target->Pixel(2, 1), 0xFFAA0000u);
    EXPECT_EQ(target->Pixel(3, 2), 0xFFAA0000u);
    EXPECT_EQ(target->Pixel(4, 2), 0xFF112233u);
    EXPECT_EQ(target->Pixel(2, 3), 0xFF112233u);

    // Depth and stencil need a depth buffer that has them.
    auto bare = Open(driver, Windowed(4, 4, false));
    EXPECT_EQ(bare->Clear(0, nullptr, kClearZBuffer, 0, 1.0f, 0), kErrInvalidCall);
    // D16 has no stencil bits, so a stencil clear is refused while a depth clear of the same
    // buffer works.
    PresentParameters noStencil = Windowed(4, 4);
    noStencil.autoDepthStencilFormat = Format::D16;
    auto d16 = Open(driver, noStencil);
    EXPECT_EQ(d16->Clear(0, nullptr, kClearStencil, 0, 1.0f, 0), kErrInvalidCall);
    EXPECT_EQ(d16->Clear(0, nullptr, kClearZBuffer, 0, 1.0f, 0), kOk);
}

// The last clear of a flush goes past the caches (a clear followed by another does not): both reach every
// pixel and depth word of rows whose starts are not 16-byte aligned, on one thread and in bands on several.
TEST(SoftwareDevice, WholeSurfaceClearsReachEveryPixel)
{
    // 37 rows do not divide evenly among three threads, so the bands differ in height, and a width
    // of 13 pixels leaves a remainder for any code that writes four pixels at a time.
    for (const uint32_t threads : {1u, 3u})
        for (const uint32_t width : {13u, 40u})
        {
            SoftwareAdapterConfig config;
            config.renderThreads = threads;
            SoftwareDriver driver(nullptr, config);
            auto device = Open(driver, Windowed(width, 37));
            const uint32_t all = kClearTarget | kClearZBuffer | kClearStencil;
            // The first clear uses other values for colour, depth and stencil, so a pixel the
            // second one misses shows up as stale.
            ASSERT_EQ(device->Clear(0, nullptr, all, 0xFF000000u, 0.0f, 0), kOk);
            ASSERT_EQ(device->Clear(0, nullptr, all, 0xFF123456u, 1.0f, 0x5A), kOk);
            SoftwareSurface* target = device->GetRenderTargetSurface();
            std::shared_ptr<Surface> depth;
            ASSERT_EQ(device->GetDepthStencilSurface(depth), kOk);
            // The interface has no pixel access, hence the cast; the shared pointer above keeps
            // the surface alive while this raw one is used.
            const auto* depthStencil = static_cast<const SoftwareSurface*>(depth.get());
            for (uint32_t y = 0; y < 37; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    ASSERT_EQ(target->Pixel(x, y), 0xFF123456u) << threads << " threads, " << x << "," << y;
                    // Stencil occupies the top byte and depth the lower 24 bits, so stencil 0x5A
                    // with depth 1.0 reads as 0x5AFFFFFF.
                    ASSERT_EQ(depthStencil->Pixel(x, y), 0x5AFFFFFFu)
                        << threads << " threads, " << x << "," << y;
                }
        }
}

TEST(SoftwareDevice, RefusesWhatItCannotMake)
{
    SoftwareDriver driver(nullptr);
    std::shared_ptr<Device> device;
    // Two kinds of refusal are told apart: a full-screen request in this 16-bit format is not
    // available, while contradictory or out-of-range parameters are an invalid call.
    PresentParameters p = Windowed(8, 8);
    p.windowed = false;
    p.backBufferFormat = Format::R5G6B5;
    EXPECT_EQ(driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateHardwareVertexProcessing, p, device),
              kErrNotAvailable);
    p = Windowed(8, 8);
    // Hardware and software vertex processing exclude each other, so asking for both is an error.
    EXPECT_EQ(driver.CreateDevice(0, kDeviceTypeHal, nullptr,
                                  kCreateHardwareVertexProcessing | kCreateSoftwareVertexProcessing, p,
                                  device),
              kErrInvalidCall);
    p = Windowed(100000, 8);
    EXPECT_EQ(driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateHardwareVertexProcessing, p, device),
              kErrInvalidCall);
    auto good = Open(driver, Windowed(8, 8));
    std::shared_ptr<Surface> surface;
    // A depth format cannot be used for a plain surface, and neither dimension may be zero.
    EXPECT_EQ(good->CreateOffscreenPlainSurface(8, 8, Format::D24S8, Pool::SystemMem, surface),
              kErrInvalidCall);
    EXPECT_EQ(good->CreateOffscreenPlainSurface(0, 8, Format::A8R8G8B8, Pool::SystemMem, surface),
              kErrInvalidCall);
}

TEST(SoftwareDevice, CopiesTheRenderTargetIntoSystemMemory)
{
    SoftwareDriver driver(nullptr);
    auto device = Open(driver, Windowed(3, 2));
    device->Clear(0, nullptr, kClearTarget, 0xFF102030, 1.0f, 0);
    std::shared_ptr<SwapChain> chain;
    std::shared_ptr<Surface> back, copy, wrongSize;
    device->GetSwapChain(0, chain);
    // The back buffer is the surface the clear above painted, so its contents are known without
    // drawing anything.
    chain->GetBackBuffer(0, kBackBufferTypeMono, back);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(3, 2, Format::X8R8G8B8, Pool::SystemMem, copy), kOk);
    ASSERT_EQ(device->GetRenderTargetData(back.get(), copy.get()), kOk);
    LockedRect locked{};
    ASSERT_EQ(copy->LockRect(locked, nullptr, kLockReadOnly), kOk);
    // The refused second lock must leave the structure as the first one filled it, because the
    // next check still reads through its pointer.
    EXPECT_EQ(copy->LockRect(locked, nullptr, 0), kErrInvalidCall); // already locked
    // Index 5 is the last pixel of the 3 x 2 image, 1 * 3 + 2, which holds as long as the rows are
    // packed at 12 bytes each.
    EXPECT_EQ(static_cast<const uint32_t*>(locked.bits)[5], 0xFF102030u);
    EXPECT_EQ(copy->UnlockRect(), kOk);
    // Source and destination sizes must match, since the copy does not scale or crop.
    device->CreateOffscreenPlainSurface(2, 2, Format::X8R8G8B8, Pool::SystemMem, wrongSize);
    EXPECT_EQ(device->GetRenderTargetData(back.get(), wrongSize.get()), kErrInvalidCall);
}

TEST(SoftwareDevice, LossResetAndItsTestHooks)
{
    SoftwareDriver driver(nullptr);
    auto device = Open(driver, Windowed(4, 4));
    // This reference is kept on purpose until the reset that it has to block.
    std::shared_ptr<SwapChain> chain;
    device->GetSwapChain(0, chain);
    EXPECT_EQ(chain->Present(nullptr, nullptr, nullptr, 0), kOk);

    // A lost device refuses even Reset; only after MakeResettable does the cooperative level
    // change to "not reset", the state in which a reset may succeed.
    device->MakeLost();
    EXPECT_EQ(chain->Present(nullptr, nullptr, nullptr, 0), kErrDeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceLost);
    PresentParameters p = Windowed(4, 4);
    EXPECT_EQ(device->Reset(p), kErrDeviceLost);

    device->MakeResettable();
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceNotReset);
    // A swap chain still held keeps the reset from happening.
    EXPECT_EQ(device->Reset(p), kErrInvalidCall);
    chain.reset();
    // Makes the next single reset fail with the given code. The device then stays in the "not
    // reset" state, so the caller can try again.
    device->FailResets(1, kErrOutOfVideoMemory);
    EXPECT_EQ(device->Reset(p), kErrOutOfVideoMemory);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceNotReset);
    // Moves a state off its default beforehand, so that the check after the successful reset
    // proves it was restored.
    device->SetRenderState(kRsAlphaBlendEnable, 1);
    EXPECT_EQ(device->Reset(p), kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), kOk);
    uint32_t value = 1;
    device->GetRenderState(kRsAlphaBlendEnable, value);
    EXPECT_EQ(value, 0u); // a reset device is back at its defaults
    // Reset is called four times in this test but the count is two, so this is not a plain count
    // of calls.
    EXPECT_EQ(device->ResetCount(), 2);
}

TEST(RecordingDevice, WritesEachCallAndPassesItOn)
{
    SoftwareDriver software(nullptr);
    auto log = std::make_shared<CallLog>();
    // The recorder works on top of the software driver, which therefore has to outlive it.
    RecordingDriver driver(software, log);
    std::shared_ptr<Device> device;
    PresentParameters p = Windowed(4, 4);
    ASSERT_EQ(driver.CreateDevice(0, kDeviceTypeHal, nullptr,
                                  kCreatePureDevice | kCreateHardwareVertexProcessing, p, device),
              kOk);
    device->SetRenderState(27, 1);
    device->SetSamplerState(2, 5, 2);
    std::shared_ptr<SwapChain> chain, again;
    device->GetSwapChain(0, chain);
    device->GetSwapChain(0, again);
    // Asking twice must give the same object, not a fresh wrapper each time, so that callers can
    // compare swap chains by pointer.
    EXPECT_EQ(chain, again);
    chain->Present(nullptr, nullptr, nullptr, 0);
    // A log entry is the method's name followed by its arguments in decimal, separated by spaces.
    EXPECT_TRUE(log->Contains("SetRenderState 27 1"));
    EXPECT_TRUE(log->Contains("SetSamplerState 2 5 2"));
    EXPECT_EQ(log->Count("Present"), 1);
    EXPECT_EQ(log->Count("CreateDevice"), 1);
    uint32_t value = 0;
    // Reads from the device behind the recorder, which shows that the call was passed on as well
    // as logged.
    software.LastDevice()->GetRenderState(27, value);
    EXPECT_EQ(value, 1u);
}

} // namespace

namespace
{

// The window's side of Present: counts the frames shown, keeps the last one's first pixel.
class FramePresenter final : public Presenter
{
public:
    int frames = 0;
    uint32_t firstPixel = 0;
    // Takes the pixels as 32-bit words and needs at least one; the size and pitch are ignored.
    // Returning true reports the frame as shown.
    bool PresentFrame(Window*, const void* pixels, int32_t, int32_t, int32_t) override
    {
        ++frames;
        firstPixel = *static_cast<const uint32_t*>(pixels);
        return true;
    }
    bool GetClientSize(Window*, int32_t&, int32_t&) override { return false; }
    void SetDeviceCursor(const uint32_t*, int32_t, int32_t, int32_t, int32_t) override {}
    void ShowDeviceCursor(bool) override {}
};

} // namespace

// Unseen frames leave the back buffer and the window as they were; once seen again, draws paint and show.
TEST(SoftwareDevice, UnseenFramesAreNeitherPaintedNorShown)
{
    // Declared before the driver, which is given its address, so it is destroyed after the driver.
    FramePresenter presenter;
    SoftwareDriver driver(&presenter);
    auto device = Open(driver, Windowed(4, 4));
    std::shared_ptr<SwapChain> chain;
    ASSERT_EQ(device->GetSwapChain(0, chain), kOk);
    Window* window = reinterpret_cast<Window*>(&presenter); // any window: the presenter does not look at it
    SoftwareSurface* target = device->GetRenderTargetSurface();

    device->Clear(0, nullptr, kClearTarget, 0xFF102030, 1.0f, 0);
    chain->Present(nullptr, nullptr, window, 0);
    EXPECT_EQ(presenter.frames, 1);

    // While frames are unseen, Clear and Present still return kOk, so the calling code needs no
    // special case. Only the painting and the hand-over to the presenter are left out.
    device->SetFramesUnseen(true);
    EXPECT_EQ(device->Clear(0, nullptr, kClearTarget, 0xFFAA0000, 1.0f, 0), kOk);
    EXPECT_EQ(chain->Present(nullptr, nullptr, window, 0), kOk);
    EXPECT_EQ(presenter.frames, 1);
    EXPECT_EQ(target->Pixel(0, 0), 0xFF102030u);
    // A bad call is still refused while unseen.
    EXPECT_EQ(device->Clear(1, nullptr, kClearTarget, 0, 1.0f, 0), kErrInvalidCall);

    device->SetFramesUnseen(false);
    // The clear has to be repeated because the unseen one was dropped, not postponed. The count
    // then goes from 1 to 2, with the skipped present never made up for.
    device->Clear(0, nullptr, kClearTarget, 0xFFAA0000, 1.0f, 0);
    chain->Present(nullptr, nullptr, window, 0);
    EXPECT_EQ(presenter.frames, 2);
    EXPECT_EQ(presenter.firstPixel, 0xFFAA0000u);
}
