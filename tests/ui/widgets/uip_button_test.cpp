// The widget base (its pulse, record part and copies) and the Button: caption widths, the middle slice, and
// what Accept, a click and the loss of focus do.
#include "engine/core/system.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_button.h"
#include "../runtime/ui_bound_fixture.h"
#include "../runtime/ui_font_fixture.h"
#include "tools/content/page_writer.h"

namespace
{
using namespace ui_test;

// SetUp describes and registers this number under 3, and Button() packs the same pair into each
// binding. All three have to agree, or a press would not reach RecordingField.
constexpr uint32_t kField = 10;

class ButtonTest : public BoundTest
{
protected:
    // The base fixture goes first because the steps after it work on its ui and its field
    // descriptions. Font 1 can only be put in place once the font system has been created, and the
    // input state is cleared last so that each test starts with nothing held.
    void SetUp() override
    {
        BoundTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22).release()), 0);
        ASSERT_EQ(Describe({{3, kField, "Press", 0}}), 1);
        ui.registry.Register(3, kField, RecordingField);
        ResetInputState();
    }
    // Undoes this class's own set-up before the base's. Clearing the input state keeps a press
    // made by one test from being seen by the next.
    void TearDown() override
    {
        ResetInputState();
        GetSystem().charMaps.FreeAll();
        BoundTest::TearDown();
    }
    // A button on the page, bound to the recording field, with the focus.
    cUIP_Button* Button(uint32_t id, float y)
    {
        auto button = std::make_unique<cUIP_Button>();
        button->handle = ui_page::MakeHandle(cUIP_Button::kType, id);
        button->scene = &page;
        button->position[0] = 100.0f;
        button->position[1] = y;
        // The shift binds tighter than the |, so this is 3 in the low bits with kField moved up by
        // kFieldShift, the same pair that SetUp registered.
        button->dataLink.binding |= 3u | kField << cNDS_ID::kFieldShift;
        // Taken before the move, which leaves the unique_ptr null. From then on the page owns the
        // button, and the returned pointer is good only as long as the page keeps the element.
        cUIP_Button* raw = button.get();
        page.elements.push_back(std::move(button));
        page.TreeChanged();
        return raw;
    }
};

TEST_F(ButtonTest, TheWidgetPulseTurnsAtItsBoundsAndPassMinusOneDrawsNothing)
{
    cUIP_Button holder; // any widget
    // The calls below name cUIP_Widget::Draw in full, which bypasses virtual dispatch, so the
    // base's pulse step runs alone without the button's own drawing.
    cUIP_Widget& widget = holder;
    struct Case
    {
        // Each row is one step from a start alpha and target. From 254 towards 255 the alpha stays
        // and the target becomes 50; from 50.905 towards 50 the alpha is set to 50.1 and the
        // target becomes 255.
        float alpha, target, alphaAfter, targetAfter;
    } cases[] = {
        {254.0f, 255.0f, 254.0f, 50.0f},   // at the top it turns at once
        {50.905f, 50.0f, 50.1f, 255.0f},   // at the bottom too, restarting from 50.1
    };
    for (const Case& c : cases)
    {
        widget.SetPulseAlpha(c.alpha);
        widget.SetPulseTarget(c.target);
        // Pass -1 has to return 0 and leave the alpha as it was set. Only the draw with pass 5
        // after it may advance the pulse, so the order of the two calls matters.
        EXPECT_EQ(widget.cUIP_Widget::Draw(-1), 0);
        EXPECT_FLOAT_EQ(widget.GetPulseAlpha(), c.alpha);
        EXPECT_EQ(widget.cUIP_Widget::Draw(5), 1);
        EXPECT_FLOAT_EQ(widget.GetPulseAlpha(), c.alphaAfter);
        EXPECT_FLOAT_EQ(widget.GetPulseTarget(), c.targetAfter);
    }
    // The selected item is the selection plus the cursor row: 4 + 2 = 6.
    widget.SetSelection(4);
    widget.SetCursorRow(2);
    EXPECT_EQ(widget.GetSelectedItem(), 6);
    EXPECT_EQ(widget.GetCurrentItem(), 6);
}

TEST_F(ButtonTest, RecordsLoadTheWidgetPartAndTheButtonFields)
{
    uint8_t extra[28] = {};
    extra[0] = 0xFD;              // bit 0: smooth scroll; bit 1 clear; the others mean nothing
    // Columns, rows and visible columns lie two bytes apart. Only the low byte of each is filled,
    // the high one staying 0 from the initialiser.
    extra[12] = 3, extra[14] = 5, extra[16] = 2;
    // The 2s at bits 16 and 18 come back as the centre anchor and the narrow style, the 3 at bit
    // 20 as the alignment. Bits 22 to 29 are all set to show that the getters mask off what lies
    // above their own bits.
    const uint32_t bits = 0 | 2u << 16 | 2u << 18 | 3u << 20 | 0xFFu << 22;
    // Stored lowest byte first: the sum is 0x3FFA0000, so bytes 20 to 23 become 00, 00, FA, 3F.
    for (int i = 0; i < 4; ++i)
        extra[20 + i] = static_cast<uint8_t>(bits >> (8 * i));
    extra[24] = 41;
    cUIP_Button button;
    ASSERT_EQ(button.Load(&page, Record(cUIP_Button::kType, 7), extra), 1);
    EXPECT_EQ(button.IsSmoothScroll(), 1);
    EXPECT_EQ(button.stateBits & cUIP_Widget::kRecordBit1, 0u);
    EXPECT_EQ(button.GetColumnCount(), 3);
    EXPECT_EQ(button.GetRowCount(), 5);
    EXPECT_EQ(button.GetVisibleColumns(), 2);
    EXPECT_EQ(button.GetAnchor(), cUIP_Button::kAnchorCentre);
    EXPECT_EQ(button.GetStyle(), cUIP_Button::kStyleNarrow);
    EXPECT_EQ(button.GetAlignment(), 0); // 3 reads as 0
    EXPECT_EQ(button.minimumWidth, 41);

    // Copies carry the button's fields; a copy onto itself changes nothing.
    button.SetCaption("ab");
    cUIP_Button copy;
    // Set beforehand so that the later check of IsActivated means something: Assign must not leave
    // the target's old activated bit standing.
    copy.styleBits |= cUIP_Button::kActivated;
    copy.Assign(button);
    EXPECT_EQ(copy.GetCaption(), "ab");
    EXPECT_EQ(copy.GetStyle(), cUIP_Button::kStyleNarrow);
    EXPECT_EQ(copy.IsSmoothScroll(), 1);
    EXPECT_EQ(copy.IsActivated(), 0);
    copy.Assign(copy);
    EXPECT_EQ(copy.GetCaption(), "ab");
}

TEST_F(ButtonTest, CaptionAndMiddleSliceWidths)
{
    cUIP_Button button;
    struct Caption
    {
        const char* text;
        float width; // in the test font: a 8, b 7, space 5
    } captions[] = {{"ab", 16.0f}, {"aa", 16.0f}, {"b", 8.0f}, {"", 2.0f}, {"a b", 20.0f}};
    // The expected widths are the letter widths summed and raised to an even number: "ab" is 8 + 7
    // = 15, so 16, while "a b" is 8 + 5 + 7 = 20 and stays. An empty caption still measures 2.
    for (const Caption& c : captions)
    {
        button.SetCaption(c.text);
        EXPECT_FLOAT_EQ(button.GetCaptionWidth(), c.width) << c.text;
    }
    struct Middle
    {
        float caption;
        int32_t minimum;
        float middle;
    } middles[] = {{30.0f, 41, 44.0f}, {30.0f, -1, 34.0f}, {36.6f, -1, 40.0f}, {43.5f, 41, 46.0f}};
    // The expected values fit one rule: the larger of caption and minimum, cut to a whole number,
    // plus 4, lowered to an even number. So 30 with minimum 41 gives 45, then 44; 43.5 gives 47,
    // then 46; 36.6 with no minimum (-1) gives 40.
    for (const Middle& m : middles)
    {
        // Written straight into the field, so these cases do not depend on the font or on a
        // caption.
        button.captionWidth = m.caption;
        button.minimumWidth = m.minimum;
        EXPECT_FLOAT_EQ(button.GetMiddleWidth(), m.middle) << m.caption << " " << m.minimum;
    }
}

TEST_F(ButtonTest, EnterAndAClickBothActivateTheField)
{
    cUIP_Button* button = Button(1, 100.0f);
    // Has to be set before the Update, whose first refresh asks the field for its value. That is
    // where the buttonValue of 1 comes from.
    g_answerValue = 1;
    page.Update(); // the focus, and the first refresh of the value
    ASSERT_EQ(g_FocusedElement, button);
    // Forgets the call made by the refresh, so that the counts below hold only what the input
    // causes.
    g_asked = {};
    EXPECT_EQ(button->buttonValue, 1);

    // The 1 is the press and the later 0 the release. The press only flips the value from 1 to 0
    // and sets the pressed look; the field is called once, on the release.
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 1);
    EXPECT_TRUE(button->styleBits & cUIP_Button::kPressed);
    EXPECT_EQ(button->buttonValue, 0); // flipped on the press
    EXPECT_EQ(g_asked.calls, 0);
    DispatchInput(kInputAccept, 0, 0, 0, 1.0f);
    EXPECT_EQ(g_asked.calls, 1);
    EXPECT_TRUE(g_asked.activated);
    EXPECT_FALSE(button->styleBits & cUIP_Button::kPressed);

    g_asked = {};
    // A click needs no second call for a release: this one call already activates the field.
    button->OnMouseButton(0, 1.0f, 0);
    EXPECT_EQ(g_asked.calls, 1);
    EXPECT_TRUE(g_asked.activated);
}

TEST_F(ButtonTest, APopupButtonWithoutAClubOnlyFlipsAndKeepsItsPressedLook)
{
    cUIP_Button* button = Button(1, 100.0f);
    cUIP_Button* other = Button(2, 200.0f);
    button->SetStyle(cUIP_Button::kStylePopup);
    page.Update();
    ASSERT_EQ(g_FocusedElement, button);
    g_asked = {};
    // Remembered rather than assumed. The value is 0 or 1, so 1 - before is its flipped state, and
    // it shows that press and release together flip it once, not twice.
    const int32_t before = button->buttonValue;
    EXPECT_EQ(button->OnAccept(1, 0), 1);
    EXPECT_EQ(button->OnAccept(0, 0), 1);
    EXPECT_EQ(button->buttonValue, 1 - before);
    EXPECT_EQ(g_asked.calls, 0);
    EXPECT_TRUE(button->styleBits & cUIP_Button::kPressed);
    // The release did not clear the pressed look of a popup button; moving the focus to another
    // element does.
    ASSERT_EQ(page.focusList.SetFocus(other), 1);
    EXPECT_FALSE(button->styleBits & cUIP_Button::kPressed);
    // Directions are refused on the press (the focus moves) and taken on the release.
    EXPECT_EQ(other->OnDown(1, 1.0f), 0);
    EXPECT_EQ(other->OnDown(0, 1.0f), 1);
}

TEST_F(ButtonTest, ThePageCompilerWritesTheWidgetPartAndTheButtonsFields)
{
    const char source[] = "element Button Go\n  caption GO\n  anchor centre\n  style narrow\n  caption-align right\n"
                          "  min-width 90\n  grid 3 2\n  visible-columns 1\n  widget-flags 0x1\n"
                          "element Button Plain\n";
    // The source's caption is a key, not the text itself: GO is looked up here and becomes "Go
    // on". One map serves as both text arguments.
    const std::map<std::string, std::string> texts = {{"GO", "Go on"}};
    uint32_t nextId = 1;
    const content::PageSource parsed = content::ParsePageText(source, "fixture.txt");
    // Runs the whole path, from parsed source through page file to loaded elements, so an error in
    // either the writer or the loader shows in the checks below.
    ASSERT_EQ(Load(content::BuildPageFile(parsed, nextId, texts, texts, content::eCodepage::Cp1252)), 1);
    auto* go = dynamic_cast<cUIP_Button*>(Named("Go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetCaption(), "Go on");
    EXPECT_EQ(go->GetAnchor(), cUIP_Button::kAnchorCentre);
    EXPECT_EQ(go->GetStyle(), cUIP_Button::kStyleNarrow);
    EXPECT_EQ(go->GetAlignment(), 2);
    EXPECT_EQ(go->minimumWidth, 90);
    EXPECT_EQ(go->GetColumnCount(), 3);
    EXPECT_EQ(go->GetRowCount(), 2);
    EXPECT_EQ(go->GetVisibleColumns(), 1);
    EXPECT_EQ(go->IsSmoothScroll(), 1);
    // A button with nothing given: no caption, anchored left, wide, no minimum.
    auto* plain = dynamic_cast<cUIP_Button*>(Named("Plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCaption(), "");
    EXPECT_EQ(plain->GetAnchor(), cUIP_Button::kAnchorLeft);
    EXPECT_EQ(plain->GetStyle(), cUIP_Button::kStyleWide);
    EXPECT_EQ(plain->minimumWidth, cUIP_Button::kNoMinimum);
}

} // namespace
