// The season progressor fields over a small game's progressor: the up, down and tick marks by type, the new
// count, the score line of a match event, and the English name of the fine icon.
#include "ui/screens/progressor_fields.h"

#include "engine/core/locale.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/progressor.h"
#include "game/world/game_core.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Runs the season progressor's field callbacks directly, without a page, against events recorded
// in a small game. The tests record an item, pass its reference through Call and compare the
// filled request with what the type's flags, the value and the amount should give. SetUp registers
// the fixture fields too, because a match event's text is compared with a fixture field's, and it
// empties the progressor. The last request and return value stay in shared members until the next
// Call overwrites them.
class ProgressorFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        RegisterFields_Progressor(registry);
        RegisterFields_Fixture(registry);
        Core().progressor.ClearAll();
    }
    // Looks the field up in container 42 and runs it on a fresh request. The text starts as "-",
    // so a callback that writes nothing differs from one that writes an empty string.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.SetText("-");
        answer = registry.GetCallback(42, field)(request);
        return request;
    }
    // The loaded type, its screen flags set as a test asks.
    cProgressorType& Type(uint32_t id) { return const_cast<cProgressorType&>(*Core().progressor.GetType(id)); }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(ProgressorFieldsTest, ArrowsFollowTheTypeAndTicksStandWithoutThem)
{
    // Which way the arrow points depends on the type: 5 against 7 gives down for type 4, while
    // type 5 gives down for 7 against 5 and up for equal numbers. With both flags set the arrow
    // wins, and with neither the ZTEMP030 picture is expected.
    struct Case
    {
        uint32_t type;
        int32_t value, amount;
        bool arrow, tick;
        const char* picture;
    } cases[] = {
        {4, 5, 7, true, false, "TEXTURES\\PROGRESSOR\\prg_Down.PNG"},
        {4, 7, 5, true, false, "TEXTURES\\PROGRESSOR\\prg_Up.PNG"},
        {5, 7, 5, true, false, "TEXTURES\\PROGRESSOR\\prg_Down.PNG"},
        {5, 5, 5, true, false, "TEXTURES\\PROGRESSOR\\prg_Up.PNG"},
        {3, 5, 9, true, false, "TEXTURES\\PROGRESSOR\\prg_Down.PNG"},
        {17, 5, 5, true, true, "TEXTURES\\PROGRESSOR\\prg_Down.PNG"},
        {6, 5, 5, false, true, "TEXTURES\\PROGRESSOR\\prg_tick.PNG"},
        {6, 5, 5, false, false, "TEXTURES\\ZTEMP030.PNG"},
    };
    for (const Case& c : cases)
    {
        // Both flags are written for every row, because type 6 appears twice and would otherwise
        // keep the tick of the row before.
        Type(c.type).arrow = c.arrow;
        Type(c.type).tick = c.tick;
        Core().progressor.ClearAll();
        const RecordRef item = Core().progressor.RecordEvent(static_cast<int32_t>(c.type), 1, RecordRef(1, kKindClub),
                                                             c.value, c.amount);
        ASSERT_TRUE(item.IsSet()) << c.type;
        Call(1077, item);
        EXPECT_STREQ(request.picturePath, c.picture) << "type " << c.type << " " << c.value << "/" << c.amount;
        EXPECT_EQ(request.resultRef, item);
    }
    // A player's reference is no progressor item, so the callback answers 0 and leaves the result
    // reference empty.
    EXPECT_EQ(Call(1077, RecordRef(99, kKindPlayer)).resultRef, RecordRef());
    EXPECT_EQ(answer, 0);
}

TEST_F(ProgressorFieldsTest, TheNewCountIsZeroWithoutItems)
{
    EXPECT_STREQ(Call(1152, RecordRef()).text, "0");
    EXPECT_EQ(request.value, 0);
}

TEST_F(ProgressorFieldsTest, AMatchEventsValueShowsItsFixturesScoreLine)
{
    // Held by reference, so the loop sees the days that advancing the game adds; it gives up after
    // 120 days.
    const auto& days = Core().compSystem.GetFixSystem().GetDays();
    for (int32_t day = 0; day < 120 && (days.empty() || days.front()->GetFixtures().empty()); ++day)
        game.AdvanceDays(1);
    ASSERT_FALSE(days.empty());
    ASSERT_FALSE(days.front()->GetFixtures().empty());
    const cFixture* fixture = days.front()->GetFixtures().front().get();
    // This value kind makes field 1068 show the fixture's score, which must equal the text of
    // field 423 in container 6.
    Type(26).valueKind1 = 19;
    const RecordRef item = Core().progressor.RecordEvent(26, 1, RecordRef(1, kKindClub), 0, 0, fixture->GetRef());
    ASSERT_TRUE(item.IsSet());
    cUI_FieldRequest score;
    score.inputRef = fixture->GetRef();
    score.SetText("-");
    registry.GetCallback(6, 423)(score);
    Call(1068, item);
    EXPECT_STREQ(request.text, score.text);
    EXPECT_EQ(request.formatKind, 0);
}

TEST(ProgressorIconTest, TheFineIconHasItsEnglishName)
{
    char path[128];
    // The name is matched without regard to case, and only English swaps the fine icon's file;
    // other names pass through unchanged.
    ProgressorIconPath("prg_FINE", cLocale::kEnglish, path, sizeof path);
    EXPECT_STREQ(path, "TEXTURES\\PROGRESSOR\\Prg_finp.PNG");
    ProgressorIconPath("Prg_fine", cLocale::kEnglish + 1, path, sizeof path);
    EXPECT_STREQ(path, "TEXTURES\\PROGRESSOR\\Prg_fine.PNG");
    ProgressorIconPath("Prg_cup", cLocale::kEnglish, path, sizeof path);
    EXPECT_STREQ(path, "TEXTURES\\PROGRESSOR\\Prg_cup.PNG");
}

} // namespace
