// The registrars and the front end's fields: what the master registrar stores, the options' step editors
// and toggles, the quick-or-normal choice, the save-slot selector and the dates of a running game.
#include "ui/screens/field_registrars.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/save_slot_fields.h"

#include "game/world/game_texts.h"
#include "app/common/save_slot_file.h"
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

int32_t Marker(cUI_FieldRequest&)
{
    return 7;
}

class FieldRegistrarsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings outlive a test, so they are reset both here and in TearDown. The slot index
        // is set separately.
        ResetFrontEndValues();
        g_SaveSlotIndex = 0;
        RegisterAllFieldCallbacks(registry);
    }
    void TearDown() override { ResetFrontEndValues(); }

    // A display call of the field: the callback's answer.
    int32_t Show(int32_t container, int32_t field, cUI_FieldRequest& request)
    {
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        return callback != nullptr ? callback(request) : -1;
    }
    // The query form: no holder, no result record.
    int32_t Query(int32_t container, int32_t field, int32_t* option = nullptr)
    {
        // A request left at its defaults is what makes this a query: the answer is then the number
        // of options, and optionIndex receives the current one.
        cUI_FieldRequest request;
        const int32_t answer = Show(container, field, request);
        if (option != nullptr) *option = request.optionIndex;
        return answer;
    }
    int32_t Step(int32_t container, int32_t field, int32_t step)
    {
        cUI_FieldRequest request;
        request.resultRef = RecordRef(1, kKindClub); // any display call: not the query form
        // Step 1 lowers, 2 raises and 0 leaves the setting where it is, apart from bringing it
        // into its range.
        request.step = step;
        request.flags = cUI_FieldRequest::kActivated;
        Show(container, field, request);
        // An editor must show the number it stores, so the text is compared with the value on each
        // step.
        EXPECT_EQ(std::string(request.text), std::to_string(request.value));
        return request.value;
    }
    int32_t Activate(int32_t container, int32_t field)
    {
        cUI_FieldRequest request;
        request.flags = cUI_FieldRequest::kActivated;
        return Show(container, field, request);
    }

    cUI_CallbackRegistry registry;
};

TEST_F(FieldRegistrarsTest, TheMasterRegistrarFillsTheFrontEndAndSaveSlotsAndKeepsFirstRegistrations)
{
    for (int32_t field : {215, 216, 223, 424, 433, 438, 499, 501, 504, 1056, 1112, 1113, 1114})
        EXPECT_NE(registry.GetCallback(19, field), nullptr) << field;
    for (int32_t field = 353; field <= 358; ++field)
        EXPECT_NE(registry.GetCallback(26, field), nullptr) << field;
    // Field 69 must stay unregistered in each container of the table.
    for (int32_t container = 0; container < cUI_CallbackRegistry::kContainers; ++container)
        EXPECT_EQ(registry.GetCallback(container, 69), nullptr) << container;

    // A second registration of a taken slot, and slots outside the table, are refused.
    const FieldCallback first = registry.GetCallback(26, 353);
    // Register answers 0 when it refuses. The first callback stays in place, which is why running
    // the registrars twice does no harm.
    EXPECT_EQ(registry.Register(26, 353, Marker), 0);
    EXPECT_EQ(registry.GetCallback(26, 353), first);
    EXPECT_EQ(registry.Register(19, 1179, Marker), 0);
    EXPECT_EQ(registry.Register(46, 1, Marker), 0);
    // Running the registrars again changes nothing.
    RegisterAllFieldCallbacks(registry);
    EXPECT_EQ(registry.GetCallback(26, 353), first);
}

TEST_F(FieldRegistrarsTest, StepEditorsAnswerTheirOptionCountAndStayInTheirBounds)
{
    int32_t option = -1;
    g_OptionSoundVolume = 10;
    EXPECT_EQ(Query(19, 504, &option), 10);
    EXPECT_EQ(option, 10); // the volume 10 is option 10 of ten
    EXPECT_EQ(Query(19, 501, &option), 8);
    EXPECT_EQ(option, 1);

    // Steps at a bound change nothing: match speed stays at 1 going down and at 8 going up. A
    // setting already out of range is corrected even without a step, so speed 0 becomes 1 and
    // volume 12 becomes 10.
    const struct
    {
        int32_t field;
        int32_t* setting;
        int32_t start, step, result;
    } cases[] = {
        {501, &g_OptionMatchSpeed, 1, 1, 1},   {501, &g_OptionMatchSpeed, 7, 2, 8},
        {501, &g_OptionMatchSpeed, 8, 2, 8},   {501, &g_OptionMatchSpeed, 0, 0, 1},
        {499, &g_FrontEndLevelA, 10, 2, 10},   {500, &g_FrontEndLevelB, 0, 1, 0},
        {504, &g_OptionSoundVolume, 3, 2, 4},  {504, &g_OptionSoundVolume, 12, 0, 10},
    };
    for (const auto& c : cases)
    {
        *c.setting = c.start;
        EXPECT_EQ(Step(19, c.field, c.step), c.result) << c.field << " from " << c.start;
        EXPECT_EQ(*c.setting, c.result);
    }
}

TEST_F(FieldRegistrarsTest, TogglesFlipOnlyWhenActivatedAndTheQuickChoiceAnswersZero)
{
    // Showing the field without the activated flag reports the setting as 1 and must not flip it;
    // the activated call below does.
    cUI_FieldRequest shown;
    EXPECT_EQ(Show(19, 502, shown), 1);
    EXPECT_EQ(shown.value, 1);
    EXPECT_EQ(g_OptionPlayerPopups, 1);
    EXPECT_EQ(Activate(19, 502), 1);
    EXPECT_EQ(g_OptionPlayerPopups, 0);
    g_FrontEndToggles[9] = 5; // anything but 0 turns off
    Activate(19, 433);
    EXPECT_EQ(g_FrontEndToggles[9], 0);
    Activate(19, 1114);
    EXPECT_EQ(g_OptionSkipUserMatches, 1);

    // Both choice fields answer 0 even though they act: 216 stores 1 and 215 stores 0. Without
    // activation, the call to 215 leaves the choice at 1.
    EXPECT_EQ(Activate(19, 216), 0);
    EXPECT_EQ(g_QuickStartChoice, 1);
    cUI_FieldRequest notActivated;
    Show(19, 215, notActivated);
    EXPECT_EQ(g_QuickStartChoice, 1);
    EXPECT_EQ(Activate(19, 215), 0);
    EXPECT_EQ(g_QuickStartChoice, 0);
}

// Without a linked widget the number field has nothing to show; its placeholder twin still shows its text.
TEST_F(FieldRegistrarsTest, TheLinkedNumbersPlaceholderShowsWithoutALinkedWidget)
{
    cUI_FieldRequest number, placeholder;
    EXPECT_EQ(Show(19, 1031, number), 0);
    EXPECT_EQ(Show(19, 1032, placeholder), 1);
    EXPECT_STREQ(placeholder.text, "I DONT KNOW WHAT TO PUT HERE");
}

TEST_F(FieldRegistrarsTest, TheSlotSelectorOffersTwentySlotsAndChoosesOne)
{
    EXPECT_EQ(Query(26, 355), kSaveSlotCount);
    cUI_FieldRequest request;
    // With a result record set, this is a display call, so the option index chooses a slot instead
    // of asking for the count.
    request.resultRef = RecordRef(1, kKindClub);
    request.optionIndex = 4;
    EXPECT_EQ(Show(26, 355, request), 1);
    // Slots are counted from 0 but shown from 1, so index 4 reads "5". The file name below uses
    // the index itself.
    EXPECT_STREQ(request.text, "5");
    EXPECT_EQ(g_SaveSlotIndex, 4);
    // Twenty slots end at index 19, so 20 is refused with 0 and the earlier choice stays.
    request.optionIndex = 20;
    EXPECT_EQ(Show(26, 355, request), 0);
    EXPECT_EQ(g_SaveSlotIndex, 4);

    EXPECT_EQ(g_SaveGamePath, std::filesystem::path("QV09_4.SAV"));
    // The chooser opens on the first slot, but on the slot chosen after a failed save or load.
    cUI_FieldRequest query;
    // Starts at 7, an index that is neither expected result, so the query must really overwrite
    // it.
    query.optionIndex = 7;
    EXPECT_EQ(Show(26, 355, query), kSaveSlotCount);
    EXPECT_EQ(query.optionIndex, 0);
    g_SaveOutcome.keepSlot = true;
    EXPECT_EQ(Show(26, 355, query), kSaveSlotCount);
    EXPECT_EQ(query.optionIndex, 4);
    g_SaveOutcome.keepSlot = false;
    cUI_FieldRequest size;
    EXPECT_EQ(Show(26, 354, size), 1);
    EXPECT_STREQ(size.text, "0 KB");
}

class SaveSlotTextsTest : public FieldRegistrarsTest
{
protected:
    void SetUp() override
    {
        FieldRegistrarsTest::SetUp();
        PublishEmptySlotText();
    }
    void TearDown() override
    {
        // The global points at this fixture's own table and must be cleared before that table is
        // destroyed.
        g_LanguageStringTable = nullptr;
        FieldRegistrarsTest::TearDown();
    }
    // Builds a minimal string file pair: the texts one after another, each ended by a zero byte,
    // and a table of their offsets. Ids 0 to 326 are empty and take one byte each, so the text of
    // id 327 starts at offset 327.
    void PublishEmptySlotText()
    {
        std::string block, offsets;
        for (int id = 0; id <= 327; ++id)
        {
            // Taken before the text is appended, so it marks where this text begins. The loop
            // below writes it as four bytes, lowest first.
            const uint32_t offset = static_cast<uint32_t>(block.size());
            for (int i = 0; i < 4; ++i)
                offsets.push_back(static_cast<char>(offset >> (8 * i)));
            block += id == 327 ? "Empty slot" : "";
            block.push_back('\0');
        }
        root.Write("ASSETS/P_STRING.SIN", std::vector<uint8_t>(block.begin(), block.end()));
        root.Write("ASSETS/P_STRING.SOF", std::vector<uint8_t>(offsets.begin(), offsets.end()));
        // The files must exist and the loose root must be set before the table is loaded, since
        // Init looks for them by a relative path.
        cWadSystem::Get()->Reset();
        cWadSystem::Get()->SetLooseRoot(".\\");
        ASSERT_EQ(m_texts.Init(".\\ASSETS\\P_STRING.SIN"), 1);
        g_LanguageStringTable = &m_texts;
    }
    // Fields 356, 357 and 358 of the selected slot.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        // The order of the results is club name, manager name, date text, which the expected lists
        // below follow.
        for (int32_t field : {356, 357, 358})
        {
            cUI_FieldRequest request;
            EXPECT_EQ(Show(26, field, request), 1);
            texts.emplace_back(request.text);
        }
        return texts;
    }

    ScratchRoot root;
    cStringTable m_texts;
};

TEST_F(SaveSlotTextsTest, TheChosenSlotShowsItsFileOrTheEmptySlotTextForAMissingOrShortOne)
{
    const std::vector<std::string> empty(3, "Empty slot");
    g_SaveSlotIndex = 4;
    EXPECT_EQ(Texts(), empty); // no file

    SaveSlotInfo info;
    const std::string longName(127, 'm');
    std::memcpy(info.managerName, longName.c_str(), 127);
    std::strcpy(info.clubName, "Dinamo Brakograd");
    // The percent signs must come out unchanged, which shows that stored text isn't used as a
    // format string.
    std::strcpy(info.dateText, "100% %s");
    ASSERT_TRUE(WriteSaveSlotInfo(root.Folder() / "QV09_2.svi", info));
    g_SaveSlotIndex = 2;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Dinamo Brakograd", longName, "100% %s"}));

    // A file cut short shows no bytes it did not hold.
    uint8_t bytes[SaveSlotInfo::kFileSize];
    PackSaveSlotInfo(info, bytes);
    // Just the first 200 bytes are written. All three fields must fall back to the empty-slot
    // text, even where those bytes hold part of the data.
    root.Write("QV09_3.svi", std::vector<uint8_t>(bytes, bytes + 200));
    g_SaveSlotIndex = 3;
    EXPECT_EQ(Texts(), empty);
}

class FrontEndDatesTest : public FieldRegistrarsTest
{
protected:
    std::string ShowText(int32_t field, int32_t* value = nullptr)
    {
        cUI_FieldRequest request;
        EXPECT_EQ(Show(19, field, request), 1) << field;
        if (value != nullptr) *value = request.value;
        return request.text;
    }
    void SetDate(int year, int month, int day) { game.Core().clock.Start(cDateTime(year, month, day)); }

    // Built with the fixture, before SetUp runs, so each test has its own clock to set.
    TestGame game;
};

TEST_F(FrontEndDatesTest, AMonthBackKeepsTheDayWithinTheShorterMonthAndSeasonsNameTheirYears)
{
    char expected[64];
    // January is the case where going back a month also changes the year, giving 15 December 2008.
    // It also separates the seasons: field 1058 names the one under way, "08-09", and 1057 the
    // next.
    SetDate(2009, 1, 15);
    int32_t minutes = 0;
    const std::string back = ShowText(1056, &minutes);
    const cDateTime december(2008, 12, 15);
    EXPECT_EQ(static_cast<uint32_t>(minutes), december.GetMinutes());
    cGameClock::FormatDate(expected, sizeof expected, 20, december.GetMinutes(), &december);
    EXPECT_EQ(back, expected);
    EXPECT_EQ(ShowText(1057), "09-10");
    EXPECT_EQ(ShowText(1058), "08-09");

    // 31 March has no counterpart in February, so the day drops to the month's last: 28 in 2009
    // and 29 in the leap year 2008.
    SetDate(2009, 3, 31);
    ShowText(1056, &minutes);
    EXPECT_EQ(static_cast<uint32_t>(minutes), cDateTime(2009, 2, 28).GetMinutes());
    SetDate(2008, 3, 31);
    ShowText(1056, &minutes);
    EXPECT_EQ(static_cast<uint32_t>(minutes), cDateTime(2008, 2, 29).GetMinutes());

    // On 1 June the season begun in 1999 is still under way. The turn of the century must show as
    // two digits, "00".
    SetDate(2000, 6, 1);
    EXPECT_EQ(ShowText(1058), "99-00");
    ShowText(1055, &minutes);
    EXPECT_EQ(static_cast<uint32_t>(minutes), game.Core().clock.GetTime());
}

} // namespace
