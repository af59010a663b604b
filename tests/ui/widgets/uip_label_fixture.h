// Labelled widgets on a bound page: font 1 is the test font and the western character map upper-cases ASCII
// letters, as the widgets' labels need.
#pragma once

#include "engine/core/system.h"
#include "tools/charmap/chr_writer.h"
#include "../runtime/ui_bound_fixture.h"
#include "../runtime/ui_font_fixture.h"

#include <vector>

namespace ui_test
{
class LabelTest : public BoundTest
{
protected:
    void SetUp() override
    {
        BoundTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22).release()), 0);
        std::vector<uint8_t> upper(256), lower(256);
        for (int i = 0; i < 256; ++i)
            upper[static_cast<size_t>(i)] = lower[static_cast<size_t>(i)] =
                static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
        const std::vector<uint8_t> map = chr_writer::Encode(chr_writer::MakeByteImage(upper, lower));
        ASSERT_EQ(GetSystem().charMaps.GetMap(1).Parse(map.data(), map.size()), 1);
    }
    void TearDown() override
    {
        GetSystem().charMaps.FreeAll();
        BoundTest::TearDown();
    }
    void Refresh()
    {
        ui.registry.ResetBudget();
        page.Update();
    }
};
} // namespace ui_test
