/*
 * Checks the text the game makes of dates, names and durations in English, French and Russian.
 * UseLanguage writes a small string table to disk, loads it, publishes it through the global
 * pointer and selects the language; Format then renders a moment in a numbered layout for
 * comparison. The fixture builds the calendar before it converts its sample date to minutes. It
 * also keeps a cGameCore alive, because ordinal suffixes depend on one, and two tests drop that
 * core to see what remains.
 */
#include "game/world/game_clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/string_table.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"

namespace
{
// Interface texts of one language, by index; every other index holds "-".
using Texts = std::map<int, std::string>;

Texts English()
{
    // Weekday names sit at 1 to 7 with Sunday last, and their short forms at 20 to 26. Full month
    // names run from 8, so March is 7 + 3 = 10. Short months run from 27, but May stands apart at
    // 464, so from June on the index is one lower than the run suggests: June is 25 + 6 = 31.
    return {{7, "Sunday"},    {1, "Monday"},   {2, "Tuesday"},    {3, "Wednesday"}, {4, "Thursday"},
            {5, "Friday"},    {6, "Saturday"}, {26, "Sun"},       {20, "Mon"},      {21, "Tue"},
            {22, "Wed"},      {23, "Thu"},     {24, "Fri"},       {25, "Sat"},      {8, "January"},
            {9, "February"},  {10, "March"},   {11, "April"},     {12, "May"},      {13, "June"},
            {14, "July"},     {15, "August"},  {16, "September"}, {17, "October"},  {18, "November"},
            {19, "December"}, {27, "Jan"},     {28, "Feb"},       {29, "Mar"},      {30, "Apr"},
            {464, "May"},     {31, "Jun"},     {32, "Jul"},       {33, "Aug"},      {34, "Sep"},
            {35, "Oct"},      {36, "Nov"},     {37, "Dec"},       {77, "st"},       {40, "nd"},
            {38, "rd"},       {39, "th"},      {210, "days"},     {211, "weeks"},   {212, "months"},
            {213, "years"}};
}

Texts French()
{
    // Two suffix texts are supplied although no French result may contain one, so a formatter that
    // looked them up would be caught.
    return {{4, "jeudi"}, {23, "jeu"}, {10, "mars"}, {29, "mars"}, {77, "er"}, {39, "e"}};
}

// Code page 1251: "Четверг", "Чт", "Март", "Мар", and the suffix "-го".
Texts Russian()
{
    // Only the suffix at 39 is given, which is the one the 5th takes; a lookup at another suffix
    // index would yield "-".
    return {{4, "\xD7\xE5\xF2\xE2\xE5\xF0\xE3"},
            {23, "\xD7\xF2"},
            {10, "\xCC\xE0\xF0\xF2"},
            {29, "\xCC\xE0\xF0"},
            {39, "-\xE3\xEE"}};
}

class DateTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without the
        // calendar.
        ASSERT_EQ(InitCalendar(), 1);
        platform::SetPathRoot(TOLVANE_TEST_DATA_DIR);
        // The single-digit day and month show which layouts pad with a zero: "05/03/2009" against
        // "Thursday 5th March".
        thursday = cDateTime(2009, 3, 5, 14, 7).GetMinutes();
        // The ordinal suffix belongs to a running game.
        core = std::make_unique<cGameCore>();
    }
    void TearDown() override
    {
        core.reset();
        // The table itself lives until the fixture is destroyed, so the global pointer is cleared
        // first and cannot dangle into the next test. Language and path root are global too and go
        // back to neutral values.
        g_LanguageStringTable = nullptr;
        SetDateTextLanguage(1);
        platform::SetPathRoot("");
        FreeYearTable();
    }

    // Writes the language's ".SIN" and ".SOF" files and makes them the game's interface texts.
    void UseLanguage(int32_t language, const Texts& texts)
    {
        // Test name plus language number keeps the files of different tests apart, for example
        // "EnglishLayouts1.SIN".
        std::string base = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                           std::to_string(language);
        std::string sin, sof;
        for (int index = 0; index <= 464; ++index)
        {
            // The offset is taken before the text is appended, so it marks the text's first byte.
            // In English, index 0 is "-" with its terminator, so "Monday" starts at 2 and, being
            // seven bytes with its terminator, puts index 2 at 9.
            uint32_t offset = static_cast<uint32_t>(sin.size());
            // Offsets are stored as four bytes, lowest first, whatever the byte order of the
            // machine.
            for (int i = 0; i < 4; ++i)
                sof.push_back(static_cast<char>(offset >> (8 * i)));
            auto found = texts.find(index);
            sin += found != texts.end() ? found->second : std::string("-");
            sin.push_back('\0');
        }
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before Init reads them.
        std::ofstream(std::string(TOLVANE_TEST_DATA_DIR) + "/" + base + ".SIN", std::ios::binary) << sin;
        std::ofstream(std::string(TOLVANE_TEST_DATA_DIR) + "/" + base + ".SOF", std::ios::binary) << sof;
        table = std::make_unique<cStringTable>();
        ASSERT_EQ(table->Init((base + ".SIN").c_str()), 1);
        ASSERT_EQ(table->GetCount(), 465);
        g_LanguageStringTable = table.get();
        SetDateTextLanguage(language);
    }

    // Without a date, the whole text comes from the minutes. The result is copied into a string
    // before the local buffer goes out of scope.
    std::string Format(int32_t layout, uint32_t minutes, const cDateTime* date = nullptr)
    {
        char text[128];
        cGameClock::FormatDate(text, sizeof(text), layout, minutes, date);
        return text;
    }

    std::unique_ptr<cGameCore> core;
    std::unique_ptr<cStringTable> table;
    uint32_t thursday = 0;
};
} // namespace

TEST_F(DateTexts, EnglishLayouts)
{
    UseLanguage(1, English());
    // The position in this list is the layout number, so an entry may not be moved or inserted
    // without changing what is tested.
    const char* expected[] = {
        "05/03/2009",
        "Thursday 5th March",
        "14:07",
        "05/03/2009 14:07",
        "Thursday 5th March 14:07",
        "Thu 5th Mar 14:07",
        "Thu 5th Mar 2009 14:07",
        "Thursday 5th March 2009",
        "March 2009",
        "Thu 5th Mar 2009",
        "Thu 5th Mar",
        "March",
        "Mar 5, 09",
        "Thu Mar 5, 09",
        "05/03/2009",
        "Thu. 05.Mar.2009",
        "Thu.05.Mar.2009 (14:07)",
        "Mar 5th",
        "05 Mar 2009",
        "05/03/09",
        "Mar",
    };
    for (int32_t layout = 0; layout < int32_t(std::size(expected)); ++layout)
        EXPECT_EQ(Format(layout, thursday), expected[layout]) << "layout " << layout;
    // Numbers just outside the range, on either side, fall back to layout 4.
    EXPECT_EQ(Format(21, thursday), expected[4]);
    EXPECT_EQ(Format(-1, thursday), expected[4]);
}

TEST_F(DateTexts, OrdinalSuffixesAndTheGivenDate)
{
    UseLanguage(1, English());
    // 11, 12 and 13 take "th" despite their last digit, while 21, 22, 23 and 31 follow it again.
    const std::pair<int, const char*> days[] = {{1, "Mar 1st"},   {2, "Mar 2nd"},   {3, "Mar 3rd"},
                                                {4, "Mar 4th"},   {11, "Mar 11th"}, {12, "Mar 12th"},
                                                {13, "Mar 13th"}, {21, "Mar 21st"}, {22, "Mar 22nd"},
                                                {23, "Mar 23rd"}, {30, "Mar 30th"}, {31, "Mar 31st"}};
    for (const auto& [day, text] : days)
        EXPECT_EQ(Format(17, cDateTime(2009, 3, day).GetMinutes()), text);

    // A given date replaces day, month and year; the weekday stays that of the minutes.
    cDateTime other(2010, 7, 22, 9, 30);
    EXPECT_EQ(Format(7, thursday, &other), "Thursday 22nd July 2010");
    // The time of day is taken from the given date as well: 09:30, not the 14:07 of the minutes.
    EXPECT_EQ(Format(3, thursday, &other), "22/07/2010 09:30");

    // Names still come from the language's texts once the game is gone; the suffix does not.
    core.reset();
    EXPECT_EQ(Format(17, cDateTime(2009, 3, 1).GetMinutes()), "Mar 1");
}

TEST_F(DateTexts, FrenchHasNoOrdinalSuffix)
{
    UseLanguage(2, French());
    EXPECT_EQ(Format(1, thursday), "jeudi 5 mars");
    EXPECT_EQ(Format(17, thursday), "mars 5");
    EXPECT_EQ(Format(19, thursday), "05/03/09");
    EXPECT_EQ(Format(14, thursday), "05/03/2009");
}

TEST_F(DateTexts, RussianLayouts)
{
    UseLanguage(6, Russian());
    // Layouts 19 and 14 use dashes in Russian, while layout 0 further down keeps its slashes.
    EXPECT_EQ(Format(19, thursday), "05-03-09");
    EXPECT_EQ(Format(14, thursday), "05-03-2009");
    // The suffix depends on the layout here: 17 leaves it out, 1 puts it after the day.
    EXPECT_EQ(Format(17, thursday), "\xCC\xE0\xF0 5");
    EXPECT_EQ(Format(1, thursday), "\xD7\xE5\xF2\xE2\xE5\xF0\xE3 5-\xE3\xEE \xCC\xE0\xF0\xF2");
    EXPECT_EQ(Format(0, thursday), "05/03/2009");
}

TEST_F(DateTexts, WithoutAGameNamesAreMissingAndThereIsNoSuffix)
{
    core.reset();
    // A purely numeric layout needs no texts, so it works with no table loaded; the names below
    // turn into the placeholder instead.
    EXPECT_EQ(Format(19, thursday), "05/03/09");
    EXPECT_EQ(Format(17, thursday), std::string(cStringTable::kNotLocalised) + " 5");
    EXPECT_EQ(GetMonthName(3), std::string(cStringTable::kNotLocalised));
}

TEST_F(DateTexts, NamesAndDurations)
{
    UseLanguage(1, English());
    // Months count from 1 and weekdays from 0 with Sunday first, though Sunday's text is at index
    // 7. Numbers outside the range give null, not a placeholder.
    EXPECT_STREQ(GetMonthName(1), "January");
    EXPECT_STREQ(GetMonthName(12), "December");
    EXPECT_EQ(GetMonthName(0), nullptr);
    EXPECT_EQ(GetMonthName(13), nullptr);
    EXPECT_STREQ(GetWeekdayName(0), "Sunday");
    EXPECT_STREQ(GetWeekdayName(6), "Saturday");
    EXPECT_EQ(GetWeekdayName(7), nullptr);
    EXPECT_EQ(GetWeekdayName(-1), nullptr);

    // The pairs straddle the changes of unit: days up to 13, weeks up to 55, then months of 28
    // days and years of 336. Division rounds down, so 55 / 7 gives 7 weeks and 335 / 28 gives 11
    // months; the unit stays plural even for one.
    const std::pair<uint32_t, const char*> durations[] = {
        {0, "0 days"},    {13, "13 days"},    {14, "2 weeks"},  {55, "7 weeks"},
        {56, "2 months"}, {335, "11 months"}, {336, "1 years"}, {800, "2 years"},
    };
    for (const auto& [days, text] : durations)
    {
        char buffer[32];
        // The extra 600 minutes are ten hours, which must not count towards the next day.
        FormatDuration(days * cGameClock::kMinutesPerDay + 600, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, text) << days;
    }
}
