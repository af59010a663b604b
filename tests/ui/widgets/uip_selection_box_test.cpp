// The Selection Box: stepping and wrapping, the labels its option field and a query field give, the choice
// handed on, the pointer's zones, and its page record as the page compiler writes it.
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "uip_label_fixture.h"

namespace
{
using namespace ui_test;

// Field numbers within container 3, under which SetUp describes and registers them; the page
// source in the last test spells the option field out as 3/21.
constexpr uint32_t kListField = 20, kOptionField = 21, kQueryField = 22;

// The last label request a callback got. OptionLabel and FourChoices overwrite it whole, so a test
// sees only the newest request, with the running call count carried over.
struct sSeen
{
    // The -1 defaults tell "not asked yet" from option 0 and from step 0, which are both real
    // answers.
    int32_t option = -1, step = -1, calls = 0;
    RecordRef input;
};
sSeen g_seen;
// The choice FourChoices keeps between requests, standing in for a setting that the game would
// own.
int32_t g_chosen = 0;

// Fills the bound list with clubs 10, 20 and 30, so that a record's index can't be mistaken for
// its option number 0, 1 or 2.
int32_t ThreeClubs(cUI_FieldRequest& q)
{
    // GetRefList is dereferenced below, so a request without a holder or a store has to leave here
    // with 0.
    if (q.holder == nullptr || q.holder->MakeStore(1) == 0) return 0;
    RecordRefList& list = *q.holder->GetRefList();
    list.Allocate(4);
    for (uint16_t i = 1; i <= 3; ++i)
        list.Append(RecordRef(static_cast<uint16_t>(10 * i), kKindClub));
    return 1;
}

// Builds the label from the input record and not from the option number: "club 20" shows that the
// box passed on the second record of the list.
int32_t OptionLabel(cUI_FieldRequest& q)
{
    // The braces are evaluated before the assignment, so the old count is read and then replaced
    // by one more.
    g_seen = {q.optionIndex, q.step, g_seen.calls + 1, q.inputRef};
    const std::string label = "club " + std::to_string(q.inputRef.index);
    q.SetText(label.c_str());
    q.resultRef = q.inputRef;
    return 1;
}

// A query field over four choices: asked without the activation flag it gives the count and the choice.
int32_t FourChoices(cUI_FieldRequest& q)
{
    // The count request is answered before g_seen is written, so the tests' g_seen checks concern
    // label requests only.
    if (!q.IsActivated())
    {
        q.optionIndex = g_chosen;
        return 4;
    }
    g_seen = {q.optionIndex, q.step, g_seen.calls + 1, q.inputRef};
    // Only a request that carries a step changes the stored choice; a plain refresh comes with
    // step 0 and just reads the label.
    if (q.step != 0) g_chosen = q.optionIndex;
    const char* names[] = {"north", "south", "east", "west"};
    // The mask keeps the index inside the four names: an option of -1 would read entry 3, not
    // memory before the array.
    q.SetText(names[q.optionIndex & 3]);
    return 1;
}

// Registers the three callbacks and builds boxes on the test page; the globals they write are set
// back before each test.
class SelectionBoxTest : public LabelTest
{
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        ASSERT_EQ(Describe({{3, kListField, "Clubs", cUI_CallbackRegistry::kListField},
                            {3, kOptionField, "Club", 0},
                            {3, kQueryField, "Side", cUI_CallbackRegistry::kQueryField}}),
                  1);
        ui.registry.Register(3, kListField, ThreeClubs);
        ui.registry.Register(3, kOptionField, OptionLabel);
        ui.registry.Register(3, kQueryField, FourChoices);
        // The callbacks' globals outlive a test, so they are reset here. Choice 2 differs from a
        // box's natural start at 0, which shows that the box took it from the field.
        g_seen = {};
        g_chosen = 2;
        ResetInputState();
    }
    void TearDown() override
    {
        ResetInputState();
        LabelTest::TearDown();
    }
    // A box at (300, 100) bound to the field, refreshed once.
    cUIP_SelectionBox* Box(uint32_t field, uint32_t id = 1)
    {
        auto box = std::make_unique<cUIP_SelectionBox>();
        box->handle = ui_page::MakeHandle(cUIP_SelectionBox::kType, id);
        box->scene = &page;
        box->position[0] = 300.0f;
        box->position[1] = 100.0f;
        // Container 3 sits in the low bits and the field number above it. The bits already in the
        // binding are kept by the or.
        box->dataLink.binding |= 3u | field << cNDS_ID::kFieldShift;
        // A list field yields only records, so the box needs a second field for its labels; the
        // query field gives its own.
        if (field == kListField)
        {
            box->optionContainer = 3;
            box->optionField = kOptionField;
        }
        // The page takes ownership in the push_back, so the plain pointer is fetched first; it
        // holds while the page keeps the element.
        cUIP_SelectionBox* raw = box.get();
        page.elements.push_back(std::move(box));
        page.TreeChanged();
        Refresh();
        return raw;
    }
};

// Works on a box without a scene or a binding, so that only the stepping itself is measured.
TEST_F(SelectionBoxTest, LeftAndRightWrapAtBothEndsAndOnlyThePressSteps)
{
    cUIP_SelectionBox box; // made with the character map in place
    EXPECT_EQ(box.text, "NO DATA");
    EXPECT_EQ(box.width, 170);
    EXPECT_EQ(box.height, 34);
    EXPECT_EQ(box.alignment, 1);
    // With three options, right from 2 gives 0 and left from 0 gives 2. With one option or none,
    // both directions stay at 0 and the press is still answered with 1.
    struct Case
    {
        int32_t options, from, direction, to;
    } cases[] = {{3, 2, +1, 0}, {3, 0, -1, 2}, {3, 1, +1, 2}, {3, 1, -1, 0}, {0, 0, +1, 0},
                 {0, 0, -1, 0}, {1, 0, +1, 0}, {1, 0, -1, 0}};
    for (const Case& c : cases)
    {
        // For this box value is the number of options, the limit at which the steps wrap.
        box.value = c.options;
        box.SetSelection(c.from);
        const int32_t answer = c.direction > 0 ? box.OnRight(1, 1.0f) : box.OnLeft(1, 1.0f);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(box.selection, c.to) << c.options << " options from " << c.from << " by " << c.direction;
        EXPECT_EQ(box.step, c.direction > 0 ? cUIP_SelectionBox::kStepRight : cUIP_SelectionBox::kStepLeft);
        EXPECT_EQ(c.direction > 0 ? box.rightPressed : box.leftPressed, true);
        // Cleared between press and release, so the last check shows that the release marks the
        // box changed by itself.
        box.flags &= ~cUI_Base::kChanged;
        EXPECT_EQ(c.direction > 0 ? box.OnRight(0, 1.0f) : box.OnLeft(0, 1.0f), 1);
        EXPECT_EQ(box.selection, c.to);
        EXPECT_FALSE(box.rightPressed || box.leftPressed);
        EXPECT_TRUE(box.flags & cUI_Base::kChanged);
    }
}

TEST_F(SelectionBoxTest, TheOptionFieldLabelsTheChoiceWhichGoesOnAsTheCurrentRecordAndToTheTarget)
{
    cShowingElement* details = Add(9);
    cUIP_SelectionBox* box = Box(kListField);
    EXPECT_EQ(box->value, 3);
    EXPECT_EQ(box->text, "CLUB 10");
    EXPECT_EQ(g_seen.option, 0);
    EXPECT_EQ(box->dataHandle, RecordRef(10, kKindClub));
    // Set after the first refresh, so the details element gets its record from the step below.
    box->dataLink.SetTarget(details->handle);

    // The record goes on during the press: the three checks that follow run before the next
    // refresh. The new label comes only with that refresh, which also uses up the step.
    EXPECT_EQ(box->OnRight(1, 1.0f), 1);
    EXPECT_EQ(ui.registry.currentRecord, RecordRef(20, kKindClub));
    EXPECT_EQ(details->dataHandle, RecordRef(20, kKindClub));
    EXPECT_EQ(details->dataLink.inputRecord, RecordRef(20, kKindClub));
    Refresh();
    EXPECT_EQ(box->text, "CLUB 20");
    EXPECT_EQ(g_seen.step, cUIP_SelectionBox::kStepRight);
    EXPECT_EQ(box->step, cUIP_SelectionBox::kStepNone);

    // The counter replaces whatever the callback wrote.
    box->counterText = true;
    // Two presses from selection 1 go to 0 and then wrap to 2, shown counting from one as "3/3".
    box->OnLeft(1, 1.0f);
    box->OnLeft(1, 1.0f);
    Refresh();
    EXPECT_EQ(g_seen.step, cUIP_SelectionBox::kStepLeft);
    EXPECT_EQ(box->selection, 2);
    EXPECT_EQ(box->text, "3/3");
    box->OnRight(1, 1.0f);
    Refresh();
    EXPECT_EQ(box->text, "1/3");
}

TEST_F(SelectionBoxTest, AQueryFieldGivesTheChoicesAndLearnsEachStepWithoutTouchingTheCurrentRecord)
{
    // A record of another kind, which a step of the list-bound box would have replaced; it has to
    // be intact at the end.
    ui.registry.currentRecord = RecordRef(7, kKindPlayer);
    cUIP_SelectionBox* box = Box(kQueryField);
    EXPECT_EQ(box->value, 4);
    EXPECT_EQ(box->selection, 2);
    EXPECT_EQ(box->text, "EAST");
    EXPECT_EQ(g_seen.option, 2);
    EXPECT_EQ(g_seen.step, 0);

    // Starting from choice 2: left to 1, right to 2 and 3, then right again wraps to 0. Step 1
    // means left and 2 means right.
    struct Step
    {
        int32_t direction, step, choice;
        const char* label;
    } steps[] = {{-1, 1, 1, "SOUTH"}, {+1, 2, 2, "EAST"}, {+1, 2, 3, "WEST"}, {+1, 2, 0, "NORTH"}};
    for (const Step& s : steps)
    {
        s.direction > 0 ? box->OnRight(1, 1.0f) : box->OnLeft(1, 1.0f);
        // The field hears of the step in this refresh, which is when g_chosen moves.
        Refresh();
        EXPECT_EQ(g_seen.step, s.step);
        EXPECT_EQ(g_seen.option, s.choice);
        EXPECT_EQ(g_chosen, s.choice);
        EXPECT_EQ(box->text, s.label);
    }
    EXPECT_EQ(ui.registry.currentRecord, RecordRef(7, kKindPlayer));
}

TEST_F(SelectionBoxTest, APressNearAnEdgeStepsThatWayAndInBetweenOnlyTakesTheFocus)
{
    cUIP_SelectionBox* box = Box(kQueryField); // 170 wide: its left edge at x 215
    // The rows build on each other. 253 lies 38 units in from the left edge and steps 2 to 1; 312
    // lies 97 in and steps back to 2; 275 and 311, at 60 and 96, leave it at 2.
    struct Case
    {
        float x;
        int32_t choice;
    } cases[] = {{253.0f, 1}, {312.0f, 2}, {275.0f, 2}, {311.0f, 2}};
    for (const Case& c : cases)
    {
        const float point[2] = {c.x, 100.0f};
        EXPECT_EQ(box->OnMouseButton(1, 1.0f, point), 1);
        box->OnMouseButton(0, 1.0f, point);
        Refresh();
        EXPECT_EQ(box->selection, c.choice) << c.x;
        EXPECT_EQ(page.focusList.GetCurrent(), box);
    }
}

TEST_F(SelectionBoxTest, ThePageCompilerWritesTheBoxAndTheBarThePageReads)
{
    // Bar and Info are named by Sides before their own elements appear, so the links have to be
    // resolved once the whole source is known.
    const content::PageSource source = content::ParsePageText(
        "element SelectionBox Sides\n"
        "  font 2\n  align right\n  frame arrows-shadow-when-focused\n  counter\n  no-upper-case\n"
        "  options 3/21\n  text-colour 255 1 2 3\n  shadow-colour 128 4 5 6\n  linked Bar\n  linked-item 0\n  target Info\n"
        "element ScrollBar Bar\n  widget-flags 1\n"
        "element Poly Info\n"
        "element SelectionBox Sized\n  size 120 30\n",
        "sides.txt");
    uint32_t nextId = 1;
    ASSERT_EQ(Load(content::BuildPageFile(source, nextId, {}, {}, content::eCodepage::Raw)), 1);
    auto* box = dynamic_cast<cUIP_SelectionBox*>(Named("Sides"));
    auto* bar = dynamic_cast<cUIP_Widget*>(Named("Bar"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(bar, nullptr);
    // The type number under which the page file stores a scroll bar.
    EXPECT_EQ(bar->GetType(), 94);
    EXPECT_EQ(bar->IsSmoothScroll(), 1);
    EXPECT_EQ(box->fontIndex, 2);
    EXPECT_EQ(box->alignment, 2);
    EXPECT_EQ(box->frameMode, cUIP_SelectionBox::kArrowsShadowFocused);
    EXPECT_TRUE(box->counterText);
    EXPECT_FALSE(box->upperCase);
    // The source doesn't ask for a page selector, so the option must stay off.
    EXPECT_FALSE(box->pageSelector);
    EXPECT_EQ(box->optionContainer, 3);
    EXPECT_EQ(box->optionField, 21);
    EXPECT_EQ(box->textColour, (cUI_Colour{255, 1, 2, 3}));
    EXPECT_EQ(box->shadowColour, (cUI_Colour{128, 4, 5, 6}));
    // Names in the source become handles in the loaded page, for the link as for the target below.
    EXPECT_EQ(box->dataLink.linked, bar->handle);
    EXPECT_EQ(box->dataLink.itemParameter, 0);
    EXPECT_EQ(box->dataLink.target, Named("Info")->handle);
    // Without a size of their own in the source they keep the widgets' sizes; a given one holds.
    EXPECT_EQ(box->width, cUIP_SelectionBox::kWidth);
    EXPECT_EQ(box->height, cUIP_SelectionBox::kHeight);
    EXPECT_EQ(bar->width, cUIP_Scrollbar::kWidth);
    EXPECT_EQ(bar->height, cUIP_Scrollbar::kHeight);
    EXPECT_EQ(Named("Sized")->width, 120);
    EXPECT_EQ(Named("Sized")->height, 30);

    // An unknown frame word fails in parsing already. An unknown target name passes the parser and
    // fails only when the file is built and names are resolved.
    EXPECT_THROW(content::ParsePageText("element SelectionBox A\n  frame round\n", "a.txt"), std::runtime_error);
    const content::PageSource lost = content::ParsePageText("element SelectionBox A\n  target Nobody\n", "a.txt");
    EXPECT_THROW(content::BuildPageFile(lost, nextId, {}, {}, content::eCodepage::Raw), std::runtime_error);
}
} // namespace
