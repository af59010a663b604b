// The tick box (Accept and clicks hand the flipped value to the field, the tick follows the value, the
// caption from a record without a terminator) and the scaler (the missing value, the level bands, the smooth
// approach, the refused maximum and the copies).
#include "../runtime/ui_font_fixture.h"
#include "../runtime/ui_page_fixture.h"
#include "engine/core/system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_scaler.h"
#include "ui/widgets/uip_tickbox.h"
#include "ui/widgets/uip_type_records.h"

#include <cstring>

namespace
{
using namespace ui_test;

constexpr uint32_t kField = 11;

struct sTicked
{
    int32_t calls = 0;
    int32_t value = -1;
    bool activated = false;
};
sTicked g_ticked;

// What a bound option does: reads the box's value, keeps it.
int32_t TickField(cUI_FieldRequest& q)
{
    ++g_ticked.calls;
    g_ticked.value = *q.widget->GetValuePtr();
    g_ticked.activated = q.IsActivated();
    q.value = g_ticked.value;
    return 1;
}

// A page on the sample root (its skin pages), the test font and the recording field.
class WidgetsTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22).release()), 0);
        ui.registry.Clear();
        ui.registry.Register(3, kField, TickField);
        g_ticked = {};
        ResetInputState();
    }
    void TearDown() override
    {
        ResetInputState();
        GetSystem().charMaps.FreeAll();
        PageTest::TearDown();
    }
    template <class T> T* Put(uint32_t id, float y)
    {
        auto element = std::make_unique<T>();
        element->handle = ui_page::MakeHandle(T::kType, id);
        element->scene = &page;
        element->position[0] = 100.0f;
        element->position[1] = y;
        element->dataLink.binding |= 3u | kField << cNDS_ID::kFieldShift;
        T* raw = element.get();
        page.elements.push_back(std::move(element));
        page.TreeChanged();
        return raw;
    }

    SampleRoot root;
};

TEST_F(WidgetsTest, AcceptAndAClickHandTheFlippedValueWithTheActivation)
{
    cUIP_TickBox* box = Put<cUIP_TickBox>(1, 100.0f);
    page.Update();
    ASSERT_EQ(g_FocusedElement, box);
    ASSERT_EQ(box->tickValue, 1);
    g_ticked = {};

    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 1);
    EXPECT_EQ(g_ticked.calls, 0); // the press changes nothing
    EXPECT_EQ(box->tickValue, 1);
    EXPECT_EQ(DispatchInput(kInputAccept, 0, 0, 0, 1.0f), 1);
    EXPECT_EQ(g_ticked.calls, 1);
    EXPECT_EQ(g_ticked.value, 0);
    EXPECT_TRUE(g_ticked.activated);
    EXPECT_EQ(box->tickValue, 0);
    EXPECT_EQ(box->IsActivated(), 0); // the callback has seen it

    g_ticked = {};
    const float point[2] = {100.0f, 100.0f};
    EXPECT_EQ(box->OnMouseButton(1, 1.0f, point), 1);
    EXPECT_EQ(box->OnMouseButton(0, 1.0f, point), 1);
    EXPECT_EQ(g_ticked.value, 1);
    EXPECT_TRUE(g_ticked.activated);
}

TEST_F(WidgetsTest, TheTickFollowsAnyValueOtherThanZero)
{
    cUIP_TickBox* box = Put<cUIP_TickBox>(1, 100.0f);
    box->SetCaption("");
    for (const int32_t value : {0, 1, 5, -2})
    {
        box->tickValue = value;
        box->flags |= cUI_Base::kChanged;
        ASSERT_EQ(box->Draw(5), 1);
        EXPECT_EQ(Quads(box->sprite).size(), value != 0 ? 2u : 1u) << value;
    }
    EXPECT_EQ(box->Draw(-1), 1);
}

TEST_F(WidgetsTest, ATickBoxRecordsCaptionIsCutAt63AndMeasuredInItsFont)
{
    ui_widgets::sTickBoxRecord record;
    record.captionPosition = 2;
    std::memset(record.caption, 'a', sizeof record.caption); // no terminator in the field
    record.fontIndex = 1;
    record.textColour[1] = 200;
    std::vector<uint8_t> extra(100, 0);
    ui_widgets::TransferTickBoxRecord(ui_page::cRecordWriter(extra.data()), record);
    cUIP_TickBox box;
    ASSERT_EQ(box.Load(&page, Record(cUIP_TickBox::kType, 4), extra.data()), 1);
    EXPECT_EQ(std::strlen(box.GetCaption()), 63u);
    EXPECT_FLOAT_EQ(box.GetCaptionWidth(), 63 * 8.0f);
    EXPECT_EQ(box.textColour, (cUI_Colour{255, 200, 0, 0}));

    // A copy keeps its own font and colours; the caption goes across.
    cUIP_TickBox copy;
    copy.fontIndex = 2;
    box.CopyFrom(box, copy);
    EXPECT_EQ(copy.fontIndex, 2);
    EXPECT_EQ(copy.textColour, (cUI_Colour{255, 0, 0, 0}));
    EXPECT_STREQ(copy.GetCaption(), box.GetCaption());

    // Right of the box, font 2 sets the caption 15 units lower than font 1.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    box.GetCaptionPen(20.0f, x1, y1);
    box.fontIndex = 2;
    box.GetCaptionPen(20.0f, x2, y2);
    EXPECT_FLOAT_EQ(x1, x2);
    EXPECT_FLOAT_EQ(y2 - y1, 15.0f);

    // A font index that names no font leaves the caption unmeasured.
    box.fontIndex = 9;
    box.SetCaption("ab");
    EXPECT_FLOAT_EQ(box.GetCaptionWidth(), 0.0f);
}

TEST_F(WidgetsTest, AScalerWithoutAValueShowsATildeAndOneUnit)
{
    cUIP_Scaler* scaler = Put<cUIP_Scaler>(1, 100.0f);
    scaler->styleBits = cUIP_Scaler::kLevelColours | 2u; // number after the bar, not smooth
    scaler->maximum = 50;
    scaler->SetValue(cUIP_Scaler::kNoValue);
    ASSERT_EQ(scaler->Draw(5), 1);
    EXPECT_FLOAT_EQ(scaler->shownValue, 1.0f);
    char text[16];
    scaler->FormatNumber(text);
    EXPECT_STREQ(text, "~");
    // The fill is 1 / 50 of the bar's length (100 wide, 35 high: border 4.375, number width 3 x 8 + 2).
    const float len = 100.0f - 2 * 4.375f - 26.0f;
    ASSERT_EQ(Quads(scaler->sprite).size(), 2u);
    EXPECT_FLOAT_EQ(Quads(scaler->sprite)[1].width, std::trunc(len / 50.0f));
}

TEST_F(WidgetsTest, ScalerBandsSmoothApproachAndPageEntry)
{
    cUIP_Scaler scaler;
    scaler.maximum = 1000;
    const struct
    {
        float shown;
        int32_t band;
    } bands[] = {{250.0f, 0}, {251.0f, 1}, {750.0f, 1}, {900.0f, 2}, {901.0f, 3}};
    for (const auto& b : bands)
    {
        scaler.shownValue = b.shown;
        EXPECT_EQ(scaler.GetBand(), b.band) << b.shown;
    }
    scaler.shownValue = 901.0f;
    EXPECT_EQ(scaler.GetBarColour(1), (cUI_Colour{255, 2, 113, 0}));
    scaler.styleBits &= ~cUIP_Scaler::kLevelColours;
    EXPECT_EQ(scaler.GetBarColour(1), (cUI_Colour{255, 254, 179, 0})); // the element's own corner

    scaler.styleBits |= cUIP_Scaler::kSmooth;
    scaler.maximum = 100;
    scaler.shownValue = 0.0f;
    scaler.SetValue(100);
    float expected = 0.0f;
    int32_t draws = 0;
    while (scaler.shownValue != 100.0f && draws < 200)
    {
        const float before = scaler.shownValue;
        scaler.Animate();
        ++draws;
        if (100.0f - before < 0.1f)
            expected = 100.0f; // the snap
        else
            expected = before + (100.0f - before) * 0.1f;
        ASSERT_FLOAT_EQ(scaler.shownValue, expected) << draws;
    }
    EXPECT_EQ(scaler.shownValue, 100.0f);
    EXPECT_LT(draws, 200);
    scaler.OnPageReentered();
    EXPECT_EQ(scaler.shownValue, 0.0f);
}

TEST_F(WidgetsTest, AScalerMaximumBelowOneIsRefusedAndCopiesAreHorizontal)
{
    for (const int32_t maximum : {0, -5, 1})
    {
        ui_widgets::sScalerRecord record;
        record.maximum = maximum;
        record.style = cUIP_Scaler::kVertical | 3u;
        std::vector<uint8_t> extra(56, 0);
        ui_widgets::TransferScalerRecord(ui_page::cRecordWriter(extra.data()), record);
        cUIP_Scaler scaler;
        EXPECT_EQ(scaler.Load(&page, Record(cUIP_Scaler::kType, 5), extra.data()), maximum >= 1 ? 1 : 0)
            << maximum;
        if (maximum < 1) continue;
        EXPECT_EQ(scaler.GetNumberPosition(), 3);
        cUIP_Scaler copy;
        copy.Assign(scaler);
        EXPECT_EQ(copy.styleBits & cUIP_Scaler::kVertical, 0u);
        EXPECT_EQ(copy.GetNumberPosition(), 3);
    }
    // An upright bar (100 wide: border 12.5, length 200 - 25) draws a frame only for a fill above 6.
    cUIP_Scaler* scaler = Put<cUIP_Scaler>(2, 200.0f);
    scaler->styleBits = cUIP_Scaler::kVertical;
    scaler->height = 200;
    const struct
    {
        int32_t value;
        size_t quads;
    } fills[] = {{20, 2u}, {4, 2u}, {3, 1u}}; // fills 35, 7 and 5
    for (const auto& f : fills)
    {
        scaler->SetValue(f.value);
        scaler->flags |= cUI_Base::kChanged; // as a refresh that brings a new value does
        ASSERT_EQ(scaler->Draw(5), 1);
        EXPECT_EQ(Quads(scaler->sprite).size(), f.quads) << f.value;
    }
}

} // namespace
