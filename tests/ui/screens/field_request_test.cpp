// The request every field callback fills: its reset values, the record search of GetHandle, bounded copies of
// data texts, and the popup entries' captions copied as plain text.
#include "ui/screens/field_request.h"

#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(FieldRequestTest, AResetRequestShowsADashWithNothingElse)
{
    cUI_FieldRequest request;
    request.value = 9;
    request.step = 2;
    request.uv[1] = 0.5f;
    request.SetPicture("picture.png");
    request.flags = cUI_FieldRequest::kActivated;
    request.Reset();
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(request.value, 0);
    EXPECT_EQ(request.step, 0);
    EXPECT_STREQ(request.picturePath, "");
    EXPECT_FALSE(request.IsActivated());
    EXPECT_EQ(request.uv[0], 0.0f);
    EXPECT_EQ(request.uv[1], 0.0f);
    EXPECT_EQ(request.uv[2], 1.0f);
    EXPECT_EQ(request.uv[3], 1.0f);
    EXPECT_EQ(request.colour.a, 255);
    EXPECT_EQ(request.colour.r, 255);
}

TEST(FieldRequestTest, GetHandleTakesAnInputOfTheKindEvenWithoutIndexAndElseTheWidgetsRecord)
{
    cUI_FieldRequest request;
    EXPECT_EQ(request.GetHandle(kKindPlayer), RecordRef()); // no widget, no input of the kind
    cUI_Text widget;
    widget.dataHandle = RecordRef(12, kKindPlayer);
    request.widget = &widget;
    request.inputRef = RecordRef(0, kKindPlayer);
    EXPECT_EQ(request.GetHandle(kKindPlayer), RecordRef(0, kKindPlayer));
    request.inputRef = RecordRef(3, kKindClub);
    EXPECT_EQ(request.GetHandle(kKindPlayer), RecordRef(12, kKindPlayer));
    EXPECT_EQ(request.GetHandle(kKindCoach), RecordRef());
}

TEST(FieldRequestTest, DataTextsAreCopiedBoundedAndAsTheyStand)
{
    cUI_FieldRequest request;
    const std::string longText(2000, 'x');
    request.SetText(longText.c_str());
    EXPECT_EQ(std::string(request.text), longText.substr(0, cUI_FieldRequest::kTextSize - 1));
    request.SetText("100% %s %n");
    EXPECT_STREQ(request.text, "100% %s %n");
    request.SetText(nullptr);
    EXPECT_STREQ(request.text, "");

    cUIP_TreeCell cell;
    std::string caption(100, 'a');
    caption.replace(0, 6, "50% %s");
    cell.SetText(caption.c_str());
    const std::string shown = cell.caption;
    EXPECT_EQ(shown.size(), 63u);
    EXPECT_EQ(shown.substr(0, 8), "50% %SAA"); // upper-cased, the percent signs as they stand
}

} // namespace
