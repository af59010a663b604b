// The element's transforms, alignment, colours and clipping through its parents, and gaining and losing the
// focus.
#include "ui/runtime/flow_system.h"
#include "ui_bound_fixture.h"
#include "ui_event_fixture.h"

#include <cmath>

namespace
{
using namespace ui_test;

TEST_F(BoundTest, AlignmentOffsetsFollowTheBitsAndLeftMovesUp)
{
    struct Case
    {
        uint32_t align; // left 1, right 2, top 4, bottom 8
        float scale, x, y;
    } cases[] = {
        {0, 2.0f, 0.0f, 0.0f},   {2 | 8, 1.0f, 0.0f, 0.0f}, {2, 2.0f, -50.0f, 0.0f},
        {1, 1.0f, 50.0f, -50.0f}, {4, 2.0f, 0.0f, 20.0f},  {8, 2.0f, 0.0f, -20.0f},
    };
    cShowingElement* e = Add(1);
    e->width = 100;
    e->height = 40;
    for (const Case& c : cases)
    {
        e->flags = (e->flags & ~cUI_Base::kAlignMask) | c.align << cUI_Base::kAlignShift;
        e->scale[0] = e->scale[1] = c.scale;
        float offset[3];
        e->GetAlignmentOffset(offset);
        EXPECT_FLOAT_EQ(offset[0], c.x) << c.align;
        EXPECT_FLOAT_EQ(offset[1], c.y) << c.align;
        EXPECT_FLOAT_EQ(offset[2], 0.0f);
    }
}

TEST_F(BoundTest, RotationsAddInWholeDegreesModulo360)
{
    cShowingElement* e = Add(1);
    e->rotation[0] = 350.7f;
    e->RotateByXYZ(20.9f, -370.0f, 0.0f);
    EXPECT_FLOAT_EQ(e->rotation[0], 10.0f);
    EXPECT_FLOAT_EQ(e->rotation[1], -10.0f); // the sign follows the dividend
}

TEST_F(BoundTest, ChildrenTakeTheirParentsScaleRotationAndPosition)
{
    cShowingElement* parent = Add(1);
    parent->position[0] = 320.0f;
    parent->position[1] = 256.0f;
    parent->scale[0] = parent->scale[1] = 2.0f;
    parent->rotation[2] = 90.0f;
    cShowingElement* child = Add(2, 0, 0, parent);
    child->flags |= cUI_Base::kRelativePosition | cUI_Base::kRelativeRotation | cUI_Base::kRelativeScale;
    child->position[0] = 10.0f;
    page.Update();
    EXPECT_FLOAT_EQ(child->worldScale[0], 2.0f);
    EXPECT_FLOAT_EQ(child->worldRotation[2], 90.0f);
    // 10 units along x, doubled, turned a quarter: 20 along y (row vectors).
    EXPECT_NEAR(child->worldPosition[0], 320.0f, 1e-3f);
    EXPECT_NEAR(child->worldPosition[1], 276.0f, 1e-3f);
    EXPECT_NEAR(child->matrix(3, 0), child->worldPosition[0], 1e-3f);
    EXPECT_NEAR(child->matrix(3, 1), child->worldPosition[1], 1e-3f);
    // After a resize every element places itself anew, and a drawn page lowers the flag.
    parent->position[0] = 300.0f;
    ui.resized = 1;
    page.Update();
    EXPECT_NEAR(child->worldPosition[0], 300.0f, 1e-3f);
    page.Draw();
    EXPECT_EQ(ui.resized, 0);
    // A hidden parent hides the subtree but keeps its own visible bit.
    parent->SetShown(0);
    page.Update();
    EXPECT_TRUE(parent->IsVisible());
    EXPECT_FALSE(child->IsVisible());
}

TEST_F(BoundTest, ColoursMultiplyDownTheInheritingChain)
{
    cShowingElement* top = Add(1);
    cShowingElement* middle = Add(2, 0, 0, top);
    cShowingElement* leaf = Add(3, 0, 0, middle);
    top->SetColour({255, 255, 255, 255});
    middle->SetColour({128, 255, 0, 255});
    middle->flags |= cUI_Base::kInheritColour;
    leaf->SetColour({255, 200, 200, 100});
    leaf->flags |= cUI_Base::kInheritColour;
    cUI_Colour out[4];
    leaf->GetEffectiveColours(out);
    EXPECT_EQ(out[0], (cUI_Colour{128, 200, 0, 100}));
    // Under transparent parents nothing shows.
    middle->SetColour({0, 255, 255, 255});
    EXPECT_EQ(leaf->HasVisibleColour(), 0);
    cUI_Colour one;
    leaf->GetEffectiveColour(2, one);
    EXPECT_EQ(one.a, 0);
    // The chain stops where an element does not inherit.
    leaf->flags &= ~cUI_Base::kInheritColour;
    EXPECT_EQ(leaf->HasVisibleColour(), 1);
    // A colour change marks every inheriting descendant on the tree update.
    middle->flags &= ~cUI_Base::kColourDirty;
    leaf->flags = (leaf->flags | cUI_Base::kInheritColour) & ~cUI_Base::kColourDirty;
    top->flags &= ~cUI_Base::kColourDirty;
    top->SetColour({255, 10, 10, 10});
    page.Update();
    EXPECT_TRUE(leaf->flags & cUI_Base::kColourDirty);
}

TEST_F(BoundTest, AClippedChildOutsideItsAncestorHasNothingToDraw)
{
    cShowingElement* box = Add(1);
    box->position[0] = 100.0f;
    box->position[1] = 100.0f;
    box->width = box->height = 50;
    box->flags2 |= cUI_Base::kClipsChildren;
    cShowingElement* inside = Add(2, 0, 0, box);
    cShowingElement* outside = Add(3, 0, 0, box);
    for (cShowingElement* e : {inside, outside})
        e->flags2 |= cUI_Base::kClipsChildren;
    inside->position[0] = 10.0f;
    outside->position[0] = 200.0f;
    page.Update();
    float rect[4];
    EXPECT_EQ(inside->GetScissorRect(rect), 1);
    EXPECT_FLOAT_EQ(rect[0], 104.5f); // the child's own rectangle, 1 wider: 110 - 5.5, within the box's 75..125
    EXPECT_FLOAT_EQ(rect[2], 11.0f);
    EXPECT_EQ(outside->GetScissorRect(rect), 2);
    outside->flags &= ~cUI_Base::kClipToAncestors;
    EXPECT_EQ(outside->GetScissorRect(rect), 1);
    // A plain element asks its parent; without a clipping element up the tree there is no scissor.
    cShowingElement* plain = Add(4, 0, 0, box);
    EXPECT_EQ(plain->GetScissorRect(rect), 1);
    EXPECT_EQ(Add(5)->GetScissorRect(rect), 0);
    box->position[0] = -100.0f; // wholly off the page
    page.Update();
    EXPECT_EQ(box->GetScissorRect(rect), 2);
}

TEST_F(BoundTest, FocusStartsAndStopsItsEventsAndHandsItsRecordOn)
{
    cShowingElement* e = Add(1);
    cShowingElement* target = Add(2);
    ui_test::AddEvent(*e, 301);
    ui_test::AddEvent(*e, 302);
    e->dataHandle = RecordRef(4, kKindClub);
    e->dataLink.target = target->handle;
    e->dataLink.binding |= cNDS_ID::kPublishOnFocus;
    e->flags2 |= cUI_Base::kPassFocusRecord;
    cShowingElement* other = Add(3);
    for (cUI_Base* focusable : {static_cast<cUI_Base*>(e), static_cast<cUI_Base*>(other)})
        focusable->flags |= cUI_Base::kFocusable;
    other->position[1] = 100.0f; // below e, so e takes the first focus
    page.Update();
    EXPECT_EQ(e->RequestFocus(nullptr, 0), 1);
    EXPECT_EQ(g_FocusedElement, e);
    EXPECT_EQ(page.focusList.GetCurrent(), e);
    EXPECT_TRUE(e->events->FindEvent(301)->running);
    EXPECT_FALSE(e->events->FindEvent(302)->running);
    EXPECT_EQ(page.dataHandle, RecordRef(4, kKindClub));
    EXPECT_EQ(target->dataHandle, RecordRef(4, kKindClub));
    EXPECT_EQ(target->dataLink.inputRecord, RecordRef(4, kKindClub));

    other->RequestFocus(nullptr, 0);
    EXPECT_NE(g_FocusedElement, e);
    EXPECT_FALSE(e->flags2 & cUI_Base::kFocused);
    EXPECT_FALSE(e->events->FindEvent(301)->running);
    EXPECT_TRUE(e->events->FindEvent(302)->running);

    // A page whose flow node is not the top active page takes no focus.
    cFR_Menu node;
    page.flowNode = &node;
    EXPECT_EQ(target->OnFocusGained(), 0);
    page.flowNode = nullptr;
}

} // namespace
