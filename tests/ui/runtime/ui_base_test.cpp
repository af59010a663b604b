// The element base: defaults, reading the common record, copying, the tree and id remapping.
#include "engine/core/uid_allocator.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace ui_test;
using ui_page::sElementRecord;

namespace
{

// Builds an element from a record the way a page load would, with or without a page. A record
// keeps the type in the handle's top byte, unlike a loaded handle, which has it in the low byte.
// Types other than the menu all become a cUI_Poly, and the type's extra data is passed along with
// the record.
std::unique_ptr<cUI_Base> Loaded(const sElementRecord& record, cUI_Scene* page = nullptr)
{
    std::unique_ptr<cUI_Base> e;
    if (record.handle >> 24 == ui_page::kTypeMenu)
        e = std::make_unique<cUI_Menu>();
    else
        e = std::make_unique<cUI_Poly>();
    const std::vector<uint8_t> extra = Extra(static_cast<int32_t>(record.handle >> 24));
    LoadElementRecord(*e, page, record, extra.data());
    return e;
}

TEST(UIBaseTest, AFreshElementHasTheDefaults)
{
    cUI_Poly e;
    uint32_t expected = 0;
    // Comparing the whole word, 0x5EEC50BF, also catches a default flag that should not be set.
    for (int bit : {0, 1, 2, 3, 4, 5, 7, 12, 14, 18, 19, 21, 22, 23, 25, 26, 27, 28, 30})
        expected |= 1u << bit;
    EXPECT_EQ(e.flags, expected);
    EXPECT_EQ(e.flags2, 0u);
    EXPECT_EQ(e.GetLayer(), 5);
    EXPECT_EQ(e.tabOrder, -1);
    EXPECT_EQ(e.group, -1);
    EXPECT_EQ(e.colours[3], (cUI_Colour{255, 255, 255, 255}));
    EXPECT_EQ(e.renderState, cUI_Shader::kDefaultState);
    EXPECT_FLOAT_EQ(e.scale[1], 1.0f);
    EXPECT_FLOAT_EQ(e.worldPosition[0], 1.0f);
    cUI_Menu menu;
    EXPECT_EQ(menu.width, 640);
    EXPECT_EQ(menu.height, 512);
}

TEST(UIBaseTest, DataWidgetTypesAndLayoutBits)
{
    const std::set<int32_t> widgets = {80, 82, 84, 85, 86, 87, 88, 91, 92, 93, 95, 98, 99, 102};
    cUI_Poly e;
    for (int32_t type = 0; type < 256; ++type)
    {
        // The type sits in the low byte and the id above it. Running through all 256 types proves
        // the set exact: neighbours such as 81 and 83 must answer 0.
        e.handle = 0x1200u << 8 | static_cast<uint32_t>(type);
        EXPECT_EQ(e.IsDataWidgetType(), widgets.count(type) ? 1 : 0) << type;
    }
    e.flags = cUI_Base::kInheritColour;
    for (int32_t index = -1; index <= 5; ++index)
        EXPECT_EQ(e.GetLayoutBit(index), index == 3 ? 1 : 0) << index;
    // With every bit set, an index that read past the layout bits would find a 1, so a 0 here
    // shows that the range itself is checked.
    e.flags = ~0u; // every flag set: only the five layout bits answer
    for (int32_t index : {-1, 5, 6})
        EXPECT_EQ(e.GetLayoutBit(index), 0) << index;
    e.flags = cUI_Base::kClipToAncestors;
    EXPECT_EQ(e.GetLayoutBit(4), 1);
}

TEST_F(PageTest, TheCommonRecordSetsHandleFieldsFlagsAndStrings)
{
    content::PageFileWriter writer;
    sElementRecord r = Record(12, 291, FileHandle(5, 16));
    r.position[0] = 12.5f;
    r.width = 300;
    // Each corner takes four bytes and red is the second of them: 1 * 4 + 1 = 5.
    r.colours[5] = 7; // corner 1's red
    r.tabOrder = 4;
    r.group = 9;
    r.scriptId = writer.AddString("OnShow");
    // An index without a string gives the fallback text instead of failing the load.
    r.nameId = 40; // outside the pool
    // A negative period is stored as 0.
    r.link.refreshPeriod = -5;
    r.link.tableSelector = 7;
    r.link.linked = FileHandle(89, 3);
    cUI_Poly e; // any type reads the common part alike
    EXPECT_EQ(e.LoadRecord(&page, r), 1);
    // The id moves above the type byte: 291 * 256 + 12 = 74508.
    EXPECT_EQ(e.handle, 74508u);
    EXPECT_EQ(e.parentHandle, 16u * 256 + 5);
    EXPECT_TRUE(ui.ids.IsUsed(291));
    EXPECT_FLOAT_EQ(e.position[0], 12.5f);
    EXPECT_EQ(e.width, 300);
    EXPECT_EQ(e.colours[1].r, 7);
    EXPECT_EQ(e.tabOrder, 4);
    EXPECT_EQ(e.group, 9);
    EXPECT_EQ(e.name, "Not Localised");
    EXPECT_EQ(e.scriptFunction, "Not Localised"); // the page here has no pool
    EXPECT_EQ(e.dataLink.refreshPeriod, 0);
    EXPECT_EQ(e.dataLink.tableSelector, 0); // only 1 selects the second record
    EXPECT_EQ(e.dataLink.linked, ui_page::MakeHandle(89, 3));

    // The low record bits move up to element bit 8 and those at bit 16 to bit 19. The layer is
    // read from bit 4 up, where 9 gives layer 9 and 0 leaves the default 5. Focusable also turns
    // on the pointer flag for type 89, but type 5 ends without it even when the record asks for
    // it. The last row's flags land in flags2.
    struct Case
    {
        int32_t type;
        uint32_t recordFlags;
        uint32_t set, clear; // element flags expected set and clear
        uint32_t set2;
        int32_t layer;
    } cases[] = {
        {89, 0, 0, cUI_Base::kPointer | cUI_Base::kRelativePosition | cUI_Base::kClipToAncestors, 0, 5},
        {89, 9u << 4, 0, 0, 0, 9},
        {89, sElementRecord::kFocusable, cUI_Base::kFocusable | cUI_Base::kPointer, 0, 0, 5},
        {5, sElementRecord::kFocusable | sElementRecord::kPointer, cUI_Base::kFocusable, cUI_Base::kPointer, 0, 5},
        {89, 0x5u | sElementRecord::kInheritColour | 0xAu << 16, 0x5u << 8 | cUI_Base::kInheritColour | 0xAu << 19,
         0, 0, 5},
        {89, sElementRecord::kClipsChildren | sElementRecord::kRefreshWhenHidden | sElementRecord::kTypeBit2, 0, 0,
         cUI_Base::kClipsChildren | cUI_Base::kRefreshWhenHidden | cUI_Base::kTypeBit, 5},
    };
    for (const Case& c : cases)
    {
        sElementRecord record = Record(c.type, 1);
        record.flags = c.recordFlags;
        // A new element for each row keeps flags from carrying over.
        std::unique_ptr<cUI_Base> loaded = Loaded(record);
        EXPECT_EQ(loaded->flags & c.set, c.set) << std::hex << c.recordFlags;
        EXPECT_EQ(loaded->flags & c.clear, 0u) << std::hex << c.recordFlags;
        EXPECT_EQ(loaded->flags2, c.set2) << std::hex << c.recordFlags;
        EXPECT_EQ(loaded->GetLayer(), c.layer) << std::hex << c.recordFlags;
    }
}

TEST_F(PageTest, CopiesTakeFreshIdsCloneChildrenAndLeaveNameHashAndScript)
{
    content::PageFileWriter writer;
    // Parents are named by handle, giving the chain Area, Box, Inner.
    AddNamed(writer, Record(5, 1), "Area");
    AddNamed(writer, Record(89, 2, FileHandle(5, 1)), "Box");
    AddNamed(writer, Record(89, 3, FileHandle(89, 2)), "Inner");
    ASSERT_EQ(Load(writer.Finish({})), 1);
    cUI_Base* area = Named("Area");
    // These values are changed after loading, so the copy has to come from the live element and
    // not from its record. The question field belongs to the menu type, which shows that Clone
    // copies more than the base part.
    area->scriptFunction = "Script";
    area->position[1] = 40.0f;
    static_cast<cUI_Menu*>(area)->question = 7;

    std::unique_ptr<cUI_Base> copy = area->Clone();
    EXPECT_EQ(copy->GetType(), 5);
    EXPECT_NE(copy->handle, area->handle);
    EXPECT_TRUE(ui.ids.IsUsed(ui_page::HandleId(copy->handle)));
    EXPECT_EQ(copy->nameHash, 0u);
    EXPECT_TRUE(copy->scriptFunction.empty());
    EXPECT_EQ(copy->name, "Area");
    EXPECT_FLOAT_EQ(copy->position[1], 40.0f);
    EXPECT_EQ(static_cast<cUI_Menu*>(copy.get())->question, 7);
    ASSERT_EQ(copy->children.size(), 1u);
    cUI_Base* box = copy->children[0].get();
    EXPECT_EQ(box->parent, copy.get());
    // A cloned child must point to the copy's new handle; keeping the old one would tie it to the
    // original area.
    EXPECT_EQ(box->parentHandle, copy->handle);
    EXPECT_NE(box->handle, Named("Box")->handle);
    ASSERT_EQ(box->children.size(), 1u);

    // Resetting deletes the whole subtree and gives back its ids.
    const uint32_t innerId = ui_page::HandleId(box->children[0]->handle);
    // The qualified name calls the base version directly, without virtual dispatch. The inner id
    // had to be read first, because this call deletes the element holding it.
    copy->cUI_Base::Reset();
    EXPECT_TRUE(copy->children.empty());
    EXPECT_FALSE(ui.ids.IsUsed(innerId));
}

TEST_F(PageTest, TreeOperationsMoveFindAndDetachElements)
{
    content::PageFileWriter writer;
    AddNamed(writer, Record(5, 1), "A");
    AddNamed(writer, Record(89, 2, FileHandle(5, 1)), "B");
    AddNamed(writer, Record(89, 3, FileHandle(89, 2)), "C");
    AddNamed(writer, Record(89, 4), "D");
    ASSERT_EQ(Load(writer.Finish({})), 1);
    // The tree is A over B over C, with D beside A at the top level.
    cUI_Base *a = Named("A"), *b = Named("B"), *c = Named("C"), *d = Named("D");
    EXPECT_EQ(a->FindChild(c->handle), c);
    cUI_Base* owner = nullptr;
    // The second argument receives the element that directly holds the match, which is B and not
    // A, where the search began.
    a->FindChild(c->handle, &owner);
    EXPECT_EQ(owner, b);
    // The id 3 is right but the type is not: the whole handle has to match.
    EXPECT_EQ(a->FindChild(ui_page::MakeHandle(0, 3)), nullptr);
    EXPECT_EQ(a->FindDirectChild(c->handle), nullptr);
    EXPECT_TRUE(c->HasAncestor(a->handle));
    EXPECT_TRUE(c->IsInside(b->handle));
    EXPECT_FALSE(b->HasAncestor(c->handle));

    // From the top level into B: the page no longer holds D.
    EXPECT_EQ(b->AddChild(d, &page), d);
    EXPECT_EQ(page.elements.size(), 1u);
    EXPECT_EQ(d->parent, b);
    EXPECT_EQ(d->parentHandle, b->handle);
    // Back to the top, keeping the world place: the local position becomes the world one.
    page.Update();
    // World positions are refreshed by Update. This value is taken before B moves, and the second
    // Update carries B's new x into D's world position, which SetParent then stores as the local
    // one.
    const float worldX = d->worldPosition[0];
    b->position[0] = 30.0f;
    page.Update();
    d->SetParent(nullptr, &page, 0);
    EXPECT_EQ(page.elements.size(), 2u);
    EXPECT_FLOAT_EQ(d->position[0], worldX + 30.0f);
    EXPECT_EQ(d->parentHandle, 0u);

    // The search goes below direct children, as C hangs under B. Ownership passes to the caller,
    // so c stays valid as long as detached lives.
    std::unique_ptr<cUI_Base> detached = a->DetachChild(c->handle);
    ASSERT_EQ(detached.get(), c);
    EXPECT_EQ(b->children.size(), 0u);
    // Copied out because DeleteChild destroys B, after which b must not be read.
    const uint32_t bHandle = b->handle;
    EXPECT_EQ(a->DeleteChild(bHandle), 1);
    EXPECT_TRUE(a->children.empty());
    EXPECT_EQ(a->DeleteChild(bHandle), 0);
    // The page's indexes follow: what was deleted is no longer found, and the frame runs over what is left.
    EXPECT_EQ(page.FindObject(bHandle), nullptr);
    // A and D remain. C is still alive in detached but has left the index with the rest.
    EXPECT_EQ(page.GetElementIndex().size(), 2u);
    page.Draw();
}

TEST_F(PageTest, DefaultFocusTakesTheHighestTabOrderOrTheFirst999)
{
    cUI_Menu root;
    root.handle = ui_page::MakeHandle(5, 900);
    // Ids follow the child count, 901, 902 and so on, so handles stay unique. The root owns the
    // child; the returned pointer is only for looking at it.
    const auto add = [&root](int16_t order)
    {
        auto child = std::make_unique<cUI_Poly>();
        child->handle = ui_page::MakeHandle(89, 901 + static_cast<uint32_t>(root.children.size()));
        child->tabOrder = order;
        child->flags |= cUI_Base::kFocusable;
        return root.AddChild(std::move(child));
    };
    add(3);
    cUI_Base* seven = add(7);
    add(5);
    EXPECT_EQ(root.FindDefaultFocus(), seven);
    seven->flags &= ~cUI_Base::kVisible; // hidden ones are passed over
    // With 7 hidden, the choice falls to 5, the next highest after it.
    EXPECT_EQ(root.FindDefaultFocus()->tabOrder, 5);
    cUI_Base* chosen = add(999);
    chosen->flags &= ~cUI_Base::kFocusable; // 999 needs no focusable flag
    // A later focusable child does not displace the 999 one.
    add(20);
    EXPECT_EQ(root.FindDefaultFocus(), chosen);
}

TEST_F(PageTest, RemapTakesTheAllocatorsNewIdsAndReplaceSwapsOneHandle)
{
    cUI_Poly e;
    e.handle = ui_page::MakeHandle(89, 4);
    e.parentHandle = ui_page::MakeHandle(5, 6);
    e.dataLink.target = ui_page::MakeHandle(12, 4);
    e.dataLink.focus = 0x77; // not a valid handle: untouched
    // The table maps old ids to new ones: 4 becomes 40 and 6 becomes 60. RemapIds changes the id
    // part and keeps the type, so the handle of type 89 and the target of type 12, both with id 4,
    // each end up with 40.
    ui.ids.SetValue(4, 40);
    ui.ids.SetValue(6, 60);
    ui.ids.MarkUsed(6);
    ui.ids.RecomputeHighest();
    e.RemapIds(ui.ids);
    EXPECT_EQ(e.handle, ui_page::MakeHandle(89, 40));
    EXPECT_EQ(e.parentHandle, ui_page::MakeHandle(5, 60));
    EXPECT_EQ(e.dataLink.target, ui_page::MakeHandle(12, 40));
    EXPECT_EQ(e.dataLink.focus, 0x77u);
    // Only a field equal to the whole old handle is swapped, here the parent's.
    e.ReplaceHandle(ui_page::MakeHandle(5, 60), ui_page::MakeHandle(5, 61));
    EXPECT_EQ(e.parentHandle, ui_page::MakeHandle(5, 61));
    // Id 6 was marked by hand, so it is given back by hand. Zeroing the handle leaves e with no id
    // when it is destroyed.
    ui.ids.Release(6);
    e.handle = 0;
}

} // namespace
