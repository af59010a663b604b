// The page compiler's records of the tick box, scaler, tab list, spinner, box, level, frequency bonus and
// line graph, read back by the page; and the sources it refuses.
#include "../runtime/ui_page_fixture.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_widgets.h"

#include <stdexcept>

namespace
{
using namespace ui_test;

// One element of each type with settings that differ from one another, so a value read from the
// wrong field shows up. The expected values of the first test are copied from here by hand: change
// both together. Captions and labels are text keys, looked up in the map in Compile.
constexpr const char kSource[] = R"(element Menu Main
  position 320 256 0
element TickBox Music
  parent Main
  caption MUSIC
  caption-position right
  text-colour 255 10 20 30
  font 2
element Scaler Volume
  parent Main
  number after
  maximum 10
  scaler-flags no-smooth reversed
  label VOLUME
  label-offset 0 -20
element Tab-List Tabs
  parent Main
  page-tab MUSIC Panel
element Poly Panel
  parent Main
element CV-Spinner Skill
  parent Main
element Box Frame
  parent Main
  skin 2
  box-value 9
element Level Form
  parent Main
  bar off
  label VOLUME
element Frequency-Bonus Bonus
  parent Main
  bonus-align right
element Line-Graph Weekly
  parent Main
  graph line
  graph-options grid zones
  line-width 3
  grid-lines 4
  marker cross
  marker-size 2
  line-colour 255 1 2 3
)";

class WidgetsPageTest : public PageTest
{
protected:
    // Runs page text through the parser and the page builder and returns the bytes of the page
    // file. A refused source leaves as a std::runtime_error from either step.
    std::vector<uint8_t> Compile(const std::string& source)
    {
        // LONG has 64 characters, one more than the 63 that fit a caption.
        const std::map<std::string, std::string> texts = {
            {"MUSIC", "Music"}, {"VOLUME", "Volume"}, {"LONG", std::string(64, 'x')}};
        uint32_t nextId = 1;
        return content::BuildPageFile(content::ParsePageText(source, "fixture.txt"), nextId, texts, texts,
                                      content::eCodepage::Cp1252);
    }
    // The cast fails for an element of another class, so fetching an element by name also checks
    // that the page built the right type.
    template <class T> T& Get(const char* name)
    {
        auto* element = dynamic_cast<T*>(Named(name));
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }
};

TEST_F(WidgetsPageTest, EveryTypesRecordReadsBackAsWritten)
{
    ASSERT_EQ(Load(Compile(kSource)), 1);
    auto& music = Get<cUIP_TickBox>("Music");
    EXPECT_STREQ(music.GetCaption(), "Music");
    EXPECT_EQ(music.captionPosition, cUIP_TickBox::kRight);
    EXPECT_EQ(music.textColour, (cUI_Colour{255, 10, 20, 30}));
    EXPECT_EQ(music.fontIndex, 2);

    auto& volume = Get<cUIP_Scaler>("Volume");
    EXPECT_EQ(volume.maximum, 10);
    // The source says "number after", which reads back as position 2.
    EXPECT_EQ(volume.GetNumberPosition(), 2);
    EXPECT_EQ(volume.styleBits & cUIP_Scaler::kSmooth, 0u);
    EXPECT_NE(volume.styleBits & cUIP_Scaler::kReversed, 0u);
    // The source does not name this bit. It must still be set, which shows that scaler-flags
    // changes the named bits and leaves the other defaults alone.
    EXPECT_NE(volume.styleBits & cUIP_Scaler::kLevelColours, 0u);
    ASSERT_NE(volume.GetTitleLabel(), nullptr);
    EXPECT_EQ(volume.GetTitleLabel()->text, "Volume");
    EXPECT_FLOAT_EQ(volume.GetTitleLabel()->offsetY, -20.0f);

    auto& tabs = Get<cUIP_TabList>("Tabs");
    ASSERT_EQ(tabs.GetTabCount(), 1);
    EXPECT_STREQ(tabs.GetTab(0)->name, "Music");
    // Panel is declared after the tab list that names it, so the name has to be resolved once all
    // elements are known; the record holds the handle.
    EXPECT_EQ(tabs.GetTab(0)->elementHandle, Named("Panel")->handle);

    // The source gives Skill nothing but a parent, so this flag comes with the element type.
    EXPECT_NE(Get<cUIP_Spinner>("Skill").flags2 & cUI_Base::kPassFocusRecord, 0u);
    EXPECT_EQ(Get<cUIP_Box>("Frame").skinStyle, 2);
    EXPECT_EQ(Get<cUIP_Box>("Frame").recordValue, 9);
    // "bar off" is the one setting that touches the flags here, and it leaves none set.
    EXPECT_EQ(Get<cUIP_Level>("Form").levelFlags, 0u);
    EXPECT_NE(Get<cUIP_Level>("Form").GetTitleLabel(), nullptr);
    EXPECT_EQ(Get<cUIP_FreqBonus>("Bonus").alignment, cUIP_FreqBonus::kAlignRight);

    auto& graph = Get<cUIP_LineGraph>("Weekly");
    EXPECT_EQ(graph.style, cUIP_LineGraph::kStyleLine);
    EXPECT_EQ(graph.options, cUIP_LineGraph::kGrid | cUIP_LineGraph::kTableZones);
    EXPECT_EQ(graph.lineWidth, 3);
    EXPECT_EQ(graph.gridLines, 4);
    EXPECT_EQ(graph.markerStyle, cUIP_LineGraph::kMarkerCross);
    EXPECT_EQ(graph.markerSize, 2);
    EXPECT_EQ(graph.lineColour, (cUI_Colour{255, 1, 2, 3}));
}

TEST_F(WidgetsPageTest, TheCompilerRefusesWhatThePageCouldNotHold)
{
    std::string tooManyTabs = "element Menu Main\nelement Tab-List Tabs\n";
    for (int i = 0; i < 21; ++i)
        tooManyTabs += "  page-tab MUSIC Main\n";
    // Whole messages are compared, including the place at their front, so a reworded refusal needs
    // its row changed here.
    const struct
    {
        std::string source, fault;
    } cases[] = {
        {"element Scaler S\n  maximum 0\n", "fixture.txt:2: a scaler's maximum is at least 1, not 0"},
        {"element TickBox T\n  caption LONG\n", "fixture:1: the text of LONG is 64 bytes, at most 63 fit"},
        {tooManyTabs, "fixture.txt:23: a tab list holds at most 20 tabs"},
        {"element Tab-List Tabs\n  page-tab MUSIC Nowhere\n", "fixture:1: Nowhere is no element of the page"},
        {"element Line-Graph G\n  marker star\n",
         "fixture.txt:2: marker is one of none, square, filled, cross, badge, not 'star'"},
    };
    for (const auto& c : cases)
    {
        try
        {
            Compile(c.source);
            // Reached when Compile accepts the source. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.fault;
        }
        catch (const std::runtime_error& fault)
        {
            EXPECT_EQ(std::string(fault.what()), c.fault);
        }
    }
}

} // namespace
