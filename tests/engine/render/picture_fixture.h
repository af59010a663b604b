// The renderer brought up on a headless window over the software device, for tests that look at the pixels
// it draws, and the comparison of a picture with its golden PNG (TOLVANE_UPDATE_GOLDENS=1 writes the
// golden pictures anew; look at them before committing).
#pragma once

#include "render_fixture.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace render_test
{

class PictureRenderer
{
public:
    PictureRenderer(int width, int height, platform::render::SoftwareAdapterConfig config = {})
        : m_width(width), m_height(height), m_software(&m_windows, config)
    {
        Quarry_lib::qRender::SetPlatform({&m_windows, &m_software});
        Quarry_lib::qRender::SetFatalErrorHook(RecordFatalError);
        Quarry_lib::qRender::Init();
        m_surface = WindowedSurface(m_windows, width, height, 24, 0);
    }
    ~PictureRenderer()
    {
        Quarry_lib::qRender::Deinit();
        Quarry_lib::qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
        Quarry_lib::qRender::SetFatalErrorHook(nullptr);
        Quarry_lib::qRender::SetPlatform({});
    }
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    bool Ready() const { return m_surface != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    platform::render::SoftwareDevice& Device() { return *m_software.LastDevice(); }

    // The back buffer as it stands.
    test_png::Picture ReadBack()
    {
        test_png::Picture picture{m_width, m_height, {}};
        const platform::render::SoftwareSurface* target = Device().GetRenderTargetSurface();
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                picture.argb.push_back(target->Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return picture;
    }

private:
    int m_width;
    int m_height;
    platform::HeadlessWindowSystem m_windows;
    platform::render::SoftwareDriver m_software;
    Quarry_lib::qrSurfaceInternal* m_surface = nullptr;
};

// The largest difference of one channel between two pictures of one size, and the pixel where it first
// stands (-1 when they agree).
inline int MaxDifference(const test_png::Picture& a, const test_png::Picture& b, int& at)
{
    int worst = 0;
    at = -1;
    for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int d = std::abs(static_cast<int>((a.argb[i] >> shift) & 0xFF) -
                                   static_cast<int>((b.argb[i] >> shift) & 0xFF));
            if (d > worst)
            {
                worst = d;
                at = static_cast<int>(i);
            }
        }
    return worst;
}

// The picture against folder/name.png: same size, no channel further off than tolerance.
inline void ExpectGolden(const std::string& folder, const std::string& name, const test_png::Picture& picture,
                         int tolerance)
{
    const std::string path = folder + "/" + name + ".png";
    if (std::getenv("TOLVANE_UPDATE_GOLDENS") != nullptr)
    {
        ASSERT_TRUE(test_png::Write(path, picture));
        return;
    }
    test_png::Picture golden;
    ASSERT_TRUE(test_png::Read(path, golden)) << "no golden picture " << path << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
    ASSERT_EQ(golden.width, picture.width) << name;
    ASSERT_EQ(golden.height, picture.height) << name;
    int at = -1;
    const int difference = MaxDifference(picture, golden, at);
    EXPECT_LE(difference, tolerance) << name << " differs at x " << at % picture.width << " y "
                                     << at / picture.width;
}

} // namespace render_test
