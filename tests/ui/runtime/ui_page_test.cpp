// Page files: the frame, the loader's bounds, re-parenting, the indexes and the page values.
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ui_test;
using ui_page::sElementRecord;

namespace
{

TEST(UIPageFileTest, HandlesSwapBetweenFileAndMemoryAndOnlyTypedNonZeroIdsAreValid)
{
    EXPECT_EQ(ui_page::HandleFromFile(FileHandle(5, 16)), 16u * 256 + 5);
    EXPECT_EQ(ui_page::HandleFromFile(FileHandle(12, 291)), 74508u);
    EXPECT_EQ(ui_page::HandleToFile(74508u), FileHandle(12, 291));
    struct Case
    {
        uint32_t handle;
        bool valid;
    } cases[] = {{ui_page::MakeHandle(5, 0), false},   {ui_page::MakeHandle(0, 7), false},
                 {ui_page::MakeHandle(103, 7), false}, {ui_page::MakeHandle(255, 7), false},
                 {ui_page::MakeHandle(1, 1), true},    {ui_page::MakeHandle(102, 0xFFFFFF), true}};
    for (const Case& c : cases)
        EXPECT_EQ(ui_page::IsValidHandle(c.handle), c.valid) << std::hex << c.handle;
    EXPECT_EQ(cUI_Handle::Equals(ui_page::MakeHandle(5, 16), 16u * 256 + 5), 1);
    EXPECT_EQ(cUI_Handle::Equals(ui_page::MakeHandle(5, 16), ui_page::MakeHandle(12, 16)), 0);
    EXPECT_STREQ(ui_page::GetElementTypeName(89), "Poly");
    EXPECT_STREQ(ui_page::GetElementTypeName(47), "Mess - Immediate Children");
    EXPECT_STREQ(ui_page::GetElementTypeName(1), "Unknown");
    EXPECT_STREQ(ui_page::GetElementTypeName(103), "Unknown");
}

TEST_F(PageTest, AnEmptyPoolAndNoObjectsLoadAnEmptyPageWhoseStringsAreNotLocalised)
{
    std::vector<uint8_t> file(8 + ui_page::kHeaderSize, 0); // T = O = 0, object count 0
    ASSERT_EQ(Load(file), 1);
    EXPECT_TRUE(page.elements.empty());
    EXPECT_TRUE(page.GetElementIndex().empty());
    EXPECT_FALSE(page.IsHandleIndexBuilt());
    EXPECT_EQ(page.FindObject(ui_page::MakeHandle(89, 1)), nullptr);
    for (int32_t id : {-1, 0, 1, 500})
        EXPECT_STREQ(page.GetString(id), "Not Localised");
    EXPECT_FLOAT_EQ(page.valuesA[9], 0.0f); // the header's values, zero here, replace the defaults
    page.Update();
    EXPECT_TRUE(page.GetDrawList().empty());
}

// A page of every kind of entry this build reads, written by the compiler's writer.
std::vector<uint8_t> SmallPage()
{
    content::PageFileWriter writer;
    AddNamed(writer, Record(ui_page::kTypeMenu, 1), "Main");
    AddNamed(writer, Record(ui_page::kTypeObject, 2), "MODELS\\BALL");
    AddNamed(writer, Record(ui_page::kTypePoly, 3, FileHandle(5, 1)), "Box");
    AddNamed(writer, Record(ui_page::kTypeLight, 4), "Sun");
    return writer.Finish({});
}

TEST_F(PageTest, AnObjectHoldsItsModelByNameUntilItGoes)
{
    constexpr int32_t kModels = 3;
    ASSERT_EQ(Load(SmallPage()), 1);
    EXPECT_EQ(ui.resources.CountRecords(kModels), 0) << "the page deletes its Objects, which give the model back";

    ui_page::sElementRecord record = Record(ui_page::kTypeObject, 9);
    record.nameId = 2; // "MODELS\BALL", the page's second string
    auto first = std::make_unique<cUI_Object>();
    first->LoadRecord(&page, record, {});
    EXPECT_EQ(first->name, "MODELS\\BALL.DFF");
    const cUI_NG_Res* model = ui.resources.GetResource(first->resource);
    ASSERT_NE(model, nullptr);
    cUI_Object second;
    second.LoadRecord(&page, record, {});
    EXPECT_EQ(second.resource, first->resource) << "one record, shared by name";
    first.reset();
    EXPECT_EQ(ui.resources.CountRecords(kModels), 1);

    cUI_Object nameless;
    nameless.LoadRecord(&page, Record(ui_page::kTypeObject, 10), {});
    EXPECT_EQ(nameless.resource, 0u);
}

TEST_F(PageTest, EveryTruncationOfACompiledPageFailsCleanly)
{
    const std::vector<uint8_t> file = SmallPage();
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(page.GetElementIndex().size(), 2u);
    for (size_t length = 0; length < file.size(); ++length)
    {
        const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Load(cut), 0) << length;
        EXPECT_TRUE(page.elements.empty()) << length;
        EXPECT_TRUE(page.GetElementIndex().empty()) << length;
    }
}

TEST_F(PageTest, HostileCountsTypesAndOffsetsAreRefusedOrReadSafely)
{
    const auto with = [](const std::function<void(content::PageFileWriter&)>& fill, uint32_t count)
    {
        content::PageFileWriter writer;
        fill(writer);
        return writer.FinishWithCount({}, count);
    };
    // An object count beyond what the bytes can hold.
    EXPECT_EQ(Load(with([](auto& w) { AddNamed(w, Record(89, 1), "A"); }, 0xFFFFFFFFu)), 0);
    EXPECT_EQ(Load(with([](auto& w) { AddNamed(w, Record(89, 1), "A"); }, 2)), 0);
    // Types without a page record (a Camera, 0, above 102) end the page: the entries after cannot be found.
    for (uint32_t type : {0u, 1u, 3u, 103u, 255u})
    {
        std::vector<uint8_t> file = with([](auto& w) { AddNamed(w, Record(89, 1), "A"); }, 1);
        file[file.size() - ui_page::kRecordSize + 51] = static_cast<uint8_t>(type); // the handle's top byte
        EXPECT_EQ(Load(file), 0) << type;
    }
    // Events are not read yet: such a page is refused, not half read.
    sElementRecord withEvents = Record(89, 1);
    withEvents.eventCount = 1;
    EXPECT_EQ(Load(with([&](auto& w) { AddNamed(w, withEvents, "A"); }, 1)), 0);
    // A string offset past the text block reads as no text.
    std::vector<uint8_t> file = with([](auto& w) { AddNamed(w, Record(89, 1), "Name"); }, 1);
    const uint32_t textBytes = file[0];
    file[8 + textBytes + 4] = 0xF0; // string 1's offset
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(page.elements.front()->name, "Not Localised");
    // A missing or empty name loads nothing.
    EXPECT_EQ(page.Load(nullptr), 0);
    EXPECT_EQ(page.Load(""), 0);
    EXPECT_EQ(page.Load("NO\\SUCH\\PAGE"), 0);
}

TEST_F(PageTest, ParentsNestWhateverTheOrderAndMissingParentsStayAtTheTop)
{
    content::PageFileWriter writer;
    AddNamed(writer, Record(89, 13, FileHandle(89, 12)), "Inner"); // before its parent
    AddNamed(writer, Record(5, 10), "Root");
    AddNamed(writer, Record(2, 20), "Model"); // read in full, then dropped
    AddNamed(writer, Record(89, 12, FileHandle(5, 10)), "Middle");
    AddNamed(writer, Record(4, 21), "Lamp");
    AddNamed(writer, Record(89, 14, FileHandle(89, 99)), "Orphan"); // no element 99
    AddNamed(writer, Record(89, 15, FileHandle(5, 10)), "Twin");
    AddNamed(writer, Record(89, 16), "Twin");
    ui_page::sPageHeader header;
    header.valuesA[2] = 3.5f;
    header.valuesB[9] = -1.0f;
    ASSERT_EQ(Load(writer.Finish(header)), 1);

    ASSERT_EQ(page.elements.size(), 3u);
    EXPECT_EQ(page.elements[0]->name, "Root");
    EXPECT_EQ(page.elements[1]->name, "Orphan");
    EXPECT_EQ(page.elements[2]->name, "Twin");
    cUI_Base* inner = Named("Inner");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->parent, nullptr);
    EXPECT_EQ(inner->parent->name, "Middle");
    EXPECT_EQ(inner->parent->parent->name, "Root");
    EXPECT_EQ(inner->parentHandle, inner->parent->handle);
    EXPECT_EQ(Named("Model"), nullptr);
    EXPECT_EQ(Named("Lamp"), nullptr);

    // Depth-first order; the first Twin is the one under Root.
    std::vector<std::string> order;
    for (cUI_Base* e : page.GetElementIndex())
        order.push_back(e->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Root", "Middle", "Inner", "Twin", "Orphan", "Twin"}));
    EXPECT_EQ(Named("Twin")->handle, ui_page::MakeHandle(89, 15));
    for (cUI_Base* e : page.GetElementIndex())
        EXPECT_EQ(page.FindObject(e->handle), e) << e->name;
    EXPECT_EQ(page.FindObject(ui_page::MakeHandle(5, 13)), nullptr); // the id of another type
    EXPECT_EQ(page.FindObject(ui_page::MakeHandle(2, 20)), nullptr);
    EXPECT_FLOAT_EQ(page.valuesA[2], 3.5f);
    EXPECT_FLOAT_EQ(page.valuesB[9], -1.0f);

    // The loaded ids are taken; resetting the page gives them back.
    EXPECT_TRUE(ui.ids.IsUsed(13));
    page.Reset();
    EXPECT_FALSE(ui.ids.IsUsed(13));
    EXPECT_FALSE(ui.ids.IsUsed(20));
}

} // namespace
