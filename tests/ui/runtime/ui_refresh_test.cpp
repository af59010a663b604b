// The element's data refresh: its triggers, the budget, value, query and list modes, change detection, the
// hand-over to a target, and an activation through Accept.
#include "ui_bound_fixture.h"

namespace
{
using namespace ui_test;

// Drives single bound elements through Update and looks at the flags, value, text and selection
// they end with. The fields differ in their flags, which decide whether an answer is compared,
// taken as a query or used to fill a list. Most tests answer through a shared recording callback
// that replies with g_answerValue and g_answerText and counts its calls in g_asked, so a refresh
// that must not happen shows as an unchanged count. A newly added element already has its refresh
// raised, so its first Update asks at once unless a test clears the flag.
constexpr uint32_t kPlain = 10, kByValue = 12, kByText = 13, kQuery = 14, kList = 15;

class RefreshTest : public BoundTest
{
protected:
    void SetUp() override
    {
        BoundTest::SetUp();
        ASSERT_EQ(Describe({{3, kPlain, "Plain", 0},
                            {3, kByValue, "ByValue", cUI_CallbackRegistry::kCompareValue},
                            {3, kByText, "ByText", cUI_CallbackRegistry::kCompareText},
                            {3, kQuery, "Query", cUI_CallbackRegistry::kQueryField},
                            {3, kList, "List", cUI_CallbackRegistry::kListField}}),
                  1);
        // Query and List get their callbacks in their own tests. Field 69 has one although it is
        // not described above, so that a call to it would be counted.
        for (uint32_t field : {kPlain, kByValue, kByText, 69u})
            ui.registry.Register(3, static_cast<int32_t>(field), RecordingField);
    }
};

TEST_F(RefreshTest, ChangesCountOnlyWhereTheFieldComparesAndDiffers)
{
    // Each case starts from value 7 and text "same". By value, 8 is a change but the text "x"
    // alone is not; by text, the value 1 is ignored. Plain compares nothing, so even an identical
    // answer counts as changed.
    struct Case
    {
        uint32_t field;
        int32_t value;
        const char* text;
        bool changed;
    } cases[] = {
        {kByValue, 7, "x", false}, {kByValue, 8, "x", true},  {kByText, 1, "same", false},
        {kByText, 1, "new", true}, {kPlain, 7, "same", true},
    };
    for (const Case& c : cases)
    {
        cShowingElement* e = Add(c.field, 3, c.field);
        e->shown = 7;
        e->text = "same";
        g_answerValue = c.value;
        g_answerText = c.text;
        // Clearing kChanged first makes sure that a mark found afterwards comes from this Update.
        e->flags = (e->flags & ~cUI_Base::kChanged) | cUI_Base::kRefresh;
        EXPECT_EQ(e->Update(), 1);
        EXPECT_EQ((e->flags & cUI_Base::kChanged) != 0, c.changed) << c.field << " " << c.text;
        EXPECT_FALSE(e->flags & cUI_Base::kRefresh);
        // Raised for every answer, also where kChanged stays clear.
        EXPECT_TRUE(e->flags & cUI_Base::kDataChanged);
        EXPECT_EQ(e->shown, c.value);
        // The next case may use the same id again, as kByValue and kByText do, so the page is
        // emptied first.
        page.elements.clear();
        page.TreeChanged();
    }
}

TEST_F(RefreshTest, AnEmptyTextShowsABlankAndAFormatKindWritesTheNumber)
{
    cShowingElement* e = Add(1, 3, kPlain);
    e->formatKind = 4;
    g_answerValue = 1250;
    e->Update();
    // The literal is split because a hex escape takes every hex digit after it: "\xA31" would be
    // read as one escape.
    EXPECT_EQ(e->text, "\xA3" "1,250"); // money with its currency, in English
    e->formatKind = 0;
    // Update lowered the flag, so each further answer needs it raised again.
    e->flags |= cUI_Base::kRefresh;
    e->Update();
    EXPECT_EQ(e->text, " ");
    g_answerValue = cUI_FieldRequest::kNoValue; // never formatted
    e->formatKind = 4;
    e->flags |= cUI_Base::kRefresh;
    e->Update();
    EXPECT_EQ(e->text, " ");
}

TEST_F(RefreshTest, UnboundElementsAndFieldSixtyNineAskNoCallback)
{
    // The first has kind 0 and so no binding; the second is bound, but to field 69.
    for (cShowingElement* e : {Add(1, 0, kPlain), Add(2, 3, 69)})
    {
        EXPECT_EQ(e->Update(), 1);
        EXPECT_FALSE(e->flags & cUI_Base::kRefresh);
    }
    EXPECT_EQ(g_asked.calls, 0);
}

TEST_F(RefreshTest, AnExhaustedBudgetDefersTheRefreshToTheNextTick)
{
    cShowingElement* e = Add(1, 3, kPlain);
    cShowingElement* exempt = Add(2, 3, kPlain);
    exempt->flags2 |= cUI_Base::kNoBudget;
    // Uses up the whole allowance of the tick, so that only an exempt element can still ask.
    ui.registry.ConsumeBudget(cUI_CallbackRegistry::kBudget);
    EXPECT_EQ(e->Update(), 0);
    // The flag stays up, which is what lets the refresh happen after the budget is reset.
    EXPECT_TRUE(e->flags & cUI_Base::kRefresh);
    EXPECT_EQ(exempt->Update(), 1);
    EXPECT_EQ(g_asked.calls, 1);
    ui.registry.ResetBudget();
    EXPECT_EQ(e->Update(), 1);
    EXPECT_EQ(g_asked.calls, 2);
}

TEST_F(RefreshTest, QueryModeTakesTheOptionCountAndTheChosenOption)
{
    ui.registry.Register(3, kQuery,
                         [](cUI_FieldRequest& q)
                         {
                             // Answers 4 only when the element passed no holder and its own input
                             // record, so the selection checked below proves the request as well.
                             q.optionIndex = q.holder == nullptr && q.inputRef == RecordRef(5, kKindClub) ? 4 : 0;
                             q.SetText("changed");
                             return 8;
                         });
    cShowingElement* e = Add(1, 3, kQuery);
    e->dataLink.inputRecord = RecordRef(5, kKindClub);
    e->text = "kept";
    EXPECT_EQ(e->Update(), 1);
    EXPECT_EQ(e->value, 8);
    EXPECT_EQ(e->selection, 4);
    // The text set by the callback is ignored in this mode.
    EXPECT_EQ(e->text, "kept");
    EXPECT_TRUE(e->dataLink.binding & cNDS_ID::kFetched);
}

TEST_F(RefreshTest, ListModeFillsTheStoreAndOpensOnItsHint)
{
    ui.registry.Register(3, kList,
                         [](cUI_FieldRequest& q)
                         {
                             // The callback makes its own store, as the one the element had is
                             // cleared before the fill.
                             if (q.holder->MakeStore(1) == 0) return 0;
                             RecordRefList& rows = *q.holder->GetRefList();
                             rows.Allocate(5);
                             for (uint16_t i = 1; i <= 3; ++i)
                                 rows.Append(RecordRef(i, kKindPlayer));
                             q.holder->GetStore()->selectionHint = 2;
                             return 1;
                         });
    cShowingElement* e = Add(1, 3, kList);
    e->withHolder = true;
    e->holder.MakeStore(1);
    e->holder.SetParam(0, 9); // the fill starts from a cleared store
    EXPECT_EQ(e->Update(), 1);
    // The value is the number of rows appended, 3, neither the 5 allocated nor the 1 returned.
    EXPECT_EQ(e->value, 3);
    EXPECT_EQ(e->selection, 2);
    // The hint counts from zero: row 2 holds the third record.
    EXPECT_EQ(e->dataHandle, RecordRef(3, kKindPlayer));
    EXPECT_EQ(e->holder.GetParam(0), -1);
    EXPECT_FALSE(e->flags & cUI_Base::kRefresh);
    // A holder's element on a field without the list flag keeps waiting.
    cShowingElement* other = Add(2, 3, kPlain);
    other->withHolder = true;
    EXPECT_EQ(other->Update(), 1);
    EXPECT_TRUE(other->flags & cUI_Base::kRefresh);
}

TEST_F(RefreshTest, TriggersRaiseTheRefreshAndTheResultReachesTheTarget)
{
    cShowingElement* source = Add(1, 3, kPlain);
    cShowingElement* target = Add(2);
    source->dataLink.inputRecord = RecordRef(6, kKindClub);
    source->dataLink.target = target->handle;
    source->dataLink.binding |= cNDS_ID::kPassResultToTarget;
    source->dataLink.refreshPeriod = 2;
    source->dataLink.acceptSlot = 4;
    // Drops the refresh the element was added with, leaving the period of 2 as the first trigger.
    source->flags &= ~cUI_Base::kRefresh;
    source->Update(); // first period frame: nothing due
    EXPECT_EQ(g_asked.calls, 0);
    source->Update(); // the period elapses
    EXPECT_EQ(g_asked.calls, 1);
    // The source's input record becomes both the target's data and its input, and the target is
    // told to refresh.
    EXPECT_EQ(target->dataHandle, RecordRef(6, kKindClub));
    EXPECT_EQ(target->dataLink.inputRecord, RecordRef(6, kKindClub));
    EXPECT_TRUE(target->flags & cUI_Base::kRefresh);

    // The source watches slot 4 through its acceptSlot, so a claim there by the target makes it
    // ask again.
    page.acceptClaims[4] = {target, 1}; // another element's claim of the slot
    source->Update();
    EXPECT_EQ(g_asked.calls, 2);
    page.refreshAll = 1;
    source->Update();
    EXPECT_EQ(g_asked.calls, 3);
}

TEST_F(RefreshTest, HiddenElementsRefreshOnlyWhenAskedTo)
{
    cShowingElement* hidden = Add(1, 3, kPlain);
    cShowingElement* asked = Add(2, 3, kPlain);
    hidden->SetShown(0);
    asked->SetShown(0);
    asked->flags2 |= cUI_Base::kRefreshWhenHidden;
    page.Update();
    // The refresh is kept pending, not lost, while the element is hidden.
    EXPECT_TRUE(hidden->flags & cUI_Base::kRefresh);
    EXPECT_FALSE(asked->flags & cUI_Base::kRefresh);
    EXPECT_EQ(g_asked.calls, 1);
}

TEST_F(RefreshTest, AcceptCallsTheCallbackOnceActivatedAndPublishesTheRecord)
{
    cShowingElement* e = Add(1, 3, kPlain);
    e->dataLink.inputRecord = RecordRef(3, kKindPlayer);
    e->dataLink.publishOverride = 7;
    e->dataLink.acceptSlot = 2;
    // Spends the initial refresh, so the calls counted from here on come from the accept alone.
    e->Update();
    g_asked = {};
    EXPECT_EQ(e->OnAccept(1, 0), 1); // the press is taken, nothing runs
    EXPECT_EQ(g_asked.calls, 0);
    // The release, not the press, activates the element and runs its callback within this call.
    e->OnAccept(0, 0);
    EXPECT_EQ(g_asked.calls, 1);
    EXPECT_TRUE(g_asked.activated);
    EXPECT_EQ(e->IsActivated(), 0); // the refresh ended it
    // The input record is published under the number in publishOverride.
    EXPECT_EQ(ui.registry.GetOverride(7), RecordRef(3, kKindPlayer));
    EXPECT_EQ(page.acceptClaims[2].element, e);
    // The claim in slot 2 is the element's own, and unlike another element's claim it raises no
    // refresh.
    page.Update(); // no second call: nothing triggers it
    EXPECT_EQ(g_asked.calls, 1);
}

} // namespace
