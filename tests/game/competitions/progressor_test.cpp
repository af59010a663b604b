// The progressor on a small real game: its items from the game's own events, with a small set of types
// compiled by the content writer in place of the sample ones where a test needs types of its own.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/people/user_manager.h"
#include "game/competitions/progressor.h"
#include "game/world/record_ref_list.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "tools/content/progressor_writer.h"

namespace
{
// Types 1..5 of the fixture.
constexpr int32_t kAdding = 1;    // merge 1, always
constexpr int32_t kReplacing = 2; // merge 2, always
constexpr int32_t kNewEach = 3;   // merge 3, weekly
constexpr int32_t kMonthly = 4;   // merge 0, monthly
constexpr int32_t kSeason = 5;    // season

class ProgressorTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        std::vector<content::ProgressorTypeSource> types(5);
        const uint32_t merges[5] = {1, 2, 3, 0, 0};
        for (uint32_t i = 0; i < 5; ++i)
        {
            types[i].id = i + 1;
            types[i].merge = merges[i];
            types[i].texts["English"] = {"Title " + std::to_string(i + 1), "Line"};
        }
        types[0].always = types[1].always = true;
        types[2].weekly = true;
        types[3].monthly = true;
        types[4].season = true;
        const content::ProgressorFiles files = content::BuildProgressorFiles(types, "English", {});
        root.Write("ASSETS/English/PROGRESSOR.BIN", files.records);
        root.Write("ASSETS/English/PROGRESSOR.SIN", files.texts.texts);
        root.Write("ASSETS/English/PROGRESSOR.SOF", files.texts.offsets);
        ASSERT_EQ(P().Load(".", "English"), 0);
    }

    cProgressor& P() const { return Core().progressor; }
    cProgressorItem& Item(const RecordRef& ref) const { return *ref.GetProgressorItem(); }
    RecordRef Club(int32_t n = 0) const
    {
        int32_t seen = 0;
        for (const cClub& club : Core().clubs)
            if (seen++ == n) return club.GetRef();
        return {};
    }

    ScratchRoot root;
};

TEST_F(ProgressorTest, LoadsItsTypesAndRefusesAMissingFile)
{
    EXPECT_EQ(P().GetTypeCount(), 5);
    EXPECT_STREQ(P().GetText(P().GetType(kReplacing)->firstText), "Title 2");
    EXPECT_TRUE(P().GetType(kNewEach)->weekly);
    EXPECT_EQ(P().GetType(kNewEach)->merge, 3u);
    EXPECT_EQ(P().GetType(6), nullptr);
    EXPECT_EQ(P().Load(".", "French"), cProgressor::kMissingFile);
}

TEST(ProgressorContent, TheSampleTypesLoadInEveryLanguage)
{
    TestGame game;
    cProgressor& progressor = game.Core().progressor;
    for (const char* language : {"English", "French", "German", "Italian", "Spanish", "Russian", "Dutch"})
    {
        ASSERT_EQ(progressor.Load(game.Core().GetAssetRoot(), language), 0) << language;
        EXPECT_EQ(progressor.GetTypeCount(), 46) << language;
        EXPECT_STRNE(progressor.GetText(progressor.GetType(37)->firstText), cStringTable::kNotLocalised)
            << language;
        EXPECT_STRNE(progressor.GetText(progressor.GetType(46)->secondText), "") << language;
    }
}

TEST_F(ProgressorTest, MergeRulesDecideBetweenANewItemAndTheMatchingOne)
{
    const RecordRef club = Club();
    // Rule 1: the amounts add up in one item, which becomes active again.
    const RecordRef added = P().RecordEvent(kAdding, 1, club, 0, 5);
    Item(added).Set(cProgressorItem::kFlagSeen | cProgressorItem::kFlagFinished);
    EXPECT_EQ(P().RecordEvent(kAdding, 1, club, 0, 7), added);
    EXPECT_EQ(Item(added).amount, 12);
    EXPECT_FALSE(Item(added).Has(cProgressorItem::kFlagSeen | cProgressorItem::kFlagFinished));

    // Rule 2: the matching item takes the latest values.
    const RecordRef replaced = P().RecordEvent(kReplacing, 1, club, 3, 5);
    Core().clock.SetTime(Core().clock.GetTime() + 60);
    EXPECT_EQ(P().RecordEvent(kReplacing, 1, club, 9, 2), replaced);
    EXPECT_EQ(Item(replaced).amount, 2);
    EXPECT_EQ(Item(replaced).value, 9u);
    EXPECT_EQ(Item(replaced).time, Core().clock.GetTime());

    // Rule 3: a new item every time.
    const RecordRef first = P().RecordEvent(kNewEach, 1, club, 0, 1);
    EXPECT_NE(P().RecordEvent(kNewEach, 1, club, 0, 1), first);

    // Another subject, extra or category is another event.
    EXPECT_NE(P().RecordEvent(kAdding, 1, club, 0, 1, Club(1)), added);
    EXPECT_NE(P().RecordEvent(kAdding, 3, club, 0, 1), added);
    // Category 0 is replaced by the owner's, so such an event never matches.
    const RecordRef derived = P().RecordEvent(kAdding, 0, club, 0, 1);
    EXPECT_EQ(Item(derived).category, cProgressor::kCategoryGeneral);
    EXPECT_NE(P().RecordEvent(kAdding, 0, club, 0, 1), derived);
    EXPECT_EQ(P().GetCount(), 8);
}

TEST_F(ProgressorTest, RefusesTypesItDoesNotHoldAndKeepsAHundredItems)
{
    const RecordRef club = Club();
    EXPECT_FALSE(P().RecordEvent(0, 1, club, 0, 0).IsSet());
    EXPECT_FALSE(P().RecordEvent(6, 1, club, 0, 0).IsSet());
    EXPECT_FALSE(P().RecordEvent(-3, 1, club, 0, 0).IsSet());
    EXPECT_EQ(P().GetCount(), 0);
    // The callers' events are kept in the log all the same.
    EXPECT_EQ(P().GetEventLog().size(), 3u);

    const RecordRef adding = P().RecordEvent(kAdding, 1, club, 0, 1);
    for (int32_t i = 1; i < cProgressor::kCapacity; ++i)
        EXPECT_EQ(P().RecordEvent(kNewEach, 1, club, 0, i).index, i + 1);
    EXPECT_FALSE(P().RecordEvent(kNewEach, 1, club, 0, 0).IsSet());
    // A merging event still finds its item in a full table.
    EXPECT_EQ(P().RecordEvent(kAdding, 1, club, 0, 1), adding);
    EXPECT_EQ(Item(adding).amount, 2);
    P().DeleteAt(40);
    EXPECT_EQ(P().RecordEvent(kMonthly, 1, club, 0, 0).index, 40);
}

TEST_F(ProgressorTest, ItemsBecomeReadyBySeenAndGoTwoDaysLater)
{
    const RecordRef club = Club();
    const RecordRef always = P().RecordEvent(kAdding, 1, club, 0, 1);
    const RecordRef weekly = P().RecordEvent(kNewEach, 1, club, 0, 1);
    const RecordRef monthly = P().RecordEvent(kMonthly, 1, club, 0, 1);
    const RecordRef season = P().RecordEvent(kSeason, 1, club, 0, 1);

    // Only the month's latch counts for a monthly type; the shell hands the latches over after a step.
    Core().clock.SetFlags(cGameClock::kLatchedWeek);
    ASSERT_EQ(Core().ClearStepLatches(), 1);
    EXPECT_TRUE(P().HasWeekPassed());
    EXPECT_FALSE(P().HasMonthPassed());
    P().DailyUpdate();
    EXPECT_TRUE(Item(always).Has(cProgressorItem::kFlagReady));
    EXPECT_TRUE(Item(weekly).Has(cProgressorItem::kFlagReady));
    EXPECT_FALSE(Item(monthly).Has(cProgressorItem::kFlagReady));
    // No human manager, so no league: the season item is finished at once and goes the next day.
    EXPECT_TRUE(Item(season).Has(cProgressorItem::kFlagFinished));
    EXPECT_EQ(P().CountReady(), 2);

    RecordRefList list(10);
    EXPECT_EQ(P().ListReady(cProgressor::kFilterWeekly, 1, list), 1);
    EXPECT_EQ(list.Get(0), weekly);
    EXPECT_TRUE(Item(weekly).Has(cProgressorItem::kFlagSeen));

    P().DailyUpdate(); // seen -> finished; the finished season item goes
    EXPECT_EQ(season.GetProgressorItem(), nullptr);
    ASSERT_NE(weekly.GetProgressorItem(), nullptr);
    EXPECT_TRUE(Item(weekly).Has(cProgressorItem::kFlagFinished));
    P().DailyUpdate();
    EXPECT_EQ(weekly.GetProgressorItem(), nullptr);
    EXPECT_NE(always.GetProgressorItem(), nullptr);

    // The home screen's marking and the drop of the seen items, which clears both flags.
    EXPECT_EQ(P().MarkAllSeen(), 1);
    EXPECT_TRUE(Item(always).Has(cProgressorItem::kFlagSeen));
    EXPECT_EQ(P().DropSeenItems(), 0);
    EXPECT_EQ(always.GetProgressorItem(), nullptr);
    EXPECT_NE(monthly.GetProgressorItem(), nullptr);
    EXPECT_FALSE(P().HasWeekPassed());
}

// Day by day over two months, as the runner advances them: a weekly item turns ready only on the day after a
// week has passed and a monthly one the day after a month, since the passed week and month drop once a day's
// pass has used them.
TEST_F(ProgressorTest, WeeklyAndMonthlyItemsTurnReadyOnlyAfterTheirWeekOrMonth)
{
    const RecordRef club = Club();
    int32_t weeklyReady = 0, monthlyReady = 0;
    for (int32_t day = 0; day < 62; ++day)
    {
        const bool weekPassed = P().HasWeekPassed(), monthPassed = P().HasMonthPassed();
        const RecordRef weekly = P().RecordEvent(kNewEach, 1, club, 0, 1);
        const RecordRef monthly = P().RecordEvent(kMonthly, 1, club, 0, 1);
        ASSERT_TRUE(weekly.IsSet() && monthly.IsSet());
        ASSERT_EQ(game.AdvanceDays(1), 1);
        EXPECT_EQ(Item(weekly).Has(cProgressorItem::kFlagReady), weekPassed) << day;
        EXPECT_EQ(Item(monthly).Has(cProgressorItem::kFlagReady), monthPassed) << day;
        weeklyReady += weekPassed;
        monthlyReady += monthPassed;
        P().DeleteAt(weekly.index);
        P().DeleteAt(monthly.index);
    }
    EXPECT_GE(weeklyReady, 8);
    EXPECT_LE(weeklyReady, 9);
    EXPECT_GE(monthlyReady, 1);
    EXPECT_LE(monthlyReady, 3);
}

TEST_F(ProgressorTest, PicturesOfAClubAndAPerson)
{
    cClub* club = Club().GetClub();
    ASSERT_NE(club, nullptr);
    char text[16], path[64];
    uint8_t kind = 0;
    float rect[4] = {0, 0, 1, 1};
    const cPlayer* player = nullptr;
    for (const cPlayer& p : Core().players)
    {
        player = &p;
        break;
    }
    ASSERT_NE(player, nullptr);

    // A club's picture is its badge cell in the sheet.
    const RecordRef item = P().RecordEvent(kAdding, 0, club->GetRef(), 0, 0, player->GetRef());
    const cProgressorItem& made = Item(item);
    EXPECT_EQ(made.category, cProgressor::kCategoryGeneral);
    EXPECT_EQ(made.ownerPicture.kind, 5);
    EXPECT_STREQ(made.ownerPicture.text, club->GetName());
    EXPECT_STREQ(made.ownerPicture.path, "TEXTURES\\ZTEMP030.PNG");
    EXPECT_STREQ(made.subjectPicture.text, player->FormatFullName().c_str());
    // Without an owner the subject's kind gives the category.
    EXPECT_EQ(Item(P().RecordEvent(kAdding, 0, {}, 0, 0, player->GetRef())).category,
              cProgressor::kCategoryPlayer);

    // Badge 13 of a sheet of eight columns; texts are cut to their buffers.
    const uint16_t badge = club->GetBadgeCell();
    club->SetBadgeCell(13);
    EXPECT_STREQ(GetIconTexture(club->GetRef(), text, sizeof text, path, sizeof path, &kind, rect),
                 "TEXTURES\\ZTEMP030.PNG");
    club->SetBadgeCell(badge);
    EXPECT_FLOAT_EQ(rect[0], 0.625f);
    EXPECT_FLOAT_EQ(rect[1], 0.15625f);
    EXPECT_FLOAT_EQ(rect[2], 0.75f);
    EXPECT_FLOAT_EQ(rect[3], 0.3125f);
    EXPECT_EQ(std::strlen(text), std::min<size_t>(std::strlen(club->GetName()), sizeof text - 1));
}

// The human manager's medical and training centres show the facility picture of their type.
TEST_F(ProgressorTest, PicturesOfTheHumanClubsCentres)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cClubCentres& centres = Core().users.GetCurrentUser()->Centres();
    const struct
    {
        uint16_t kind;
        const cCentre& centre;
    } cases[] = {{kKindMedicalCentre, centres.Medical()}, {kKindTrainingCentre2, centres.Training()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        char text[64] = {}, path[64] = {};
        GetIconTexture(RecordRef(1, c.kind), text, sizeof text, path, sizeof path, nullptr, nullptr);
        EXPECT_EQ(std::string(path), std::string("TEXTURES\\FACILITY\\") + c.centre.GetPictureName());
        EXPECT_NE(text[0], 0);
    }
}

TEST_F(ProgressorTest, SavedItemsComeBackAndABadTypeFailsTheLoad)
{
    const RecordRef club = Club();
    P().RecordEvent(kAdding, 1, club, 4, 11, Club(1));
    const RecordRef second = P().RecordEvent(kNewEach, 1, club, 0, -3);
    Item(second).Set(cProgressorItem::kFlagReady | 0x100); // bits above 4 are not saved
    P().DeleteAt(1);
    P().RecordEvent(kMonthly, 1, club, 0, 2);
    std::vector<cProgressorItem> before;
    for (const cProgressorItem& item : P())
        before.push_back(item);
    ASSERT_EQ(RunSaveJob("progressor.sav", true, P()), 0);

    P().RecordEvent(kAdding, 1, club, 0, 1);
    ASSERT_EQ(RunSaveJob("progressor.sav", false, P()), 0);
    ASSERT_EQ(P().GetCount(), 2);
    for (const cProgressorItem& item : before)
    {
        const cProgressorItem* loaded = item.ref.GetProgressorItem();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->flags, item.flags & cProgressorItem::kSavedFlags);
        EXPECT_EQ(loaded->amount, item.amount);
        EXPECT_EQ(loaded->subject, item.subject);
        EXPECT_STREQ(loaded->ownerPicture.text, item.ownerPicture.text);
        EXPECT_EQ(
            std::memcmp(loaded->ownerPicture.rect, item.ownerPicture.rect, sizeof item.ownerPicture.rect), 0);
    }

    // Saved under more types than the game now holds: the load is refused.
    P().RecordEvent(kSeason, 1, club, 0, 0);
    ASSERT_EQ(RunSaveJob("progressor.sav", true, P()), 0);
    std::vector<content::ProgressorTypeSource> fewer(4);
    for (uint32_t i = 0; i < 4; ++i)
    {
        fewer[i].id = i + 1;
        fewer[i].texts["English"] = {"T", ""};
    }
    root.Write("ASSETS/English/PROGRESSOR.BIN", content::BuildProgressorFiles(fewer, "English", {}).records);
    ASSERT_EQ(P().Load(".", "English"), 0);
    EXPECT_EQ(RunSaveJob("progressor.sav", false, P()), kSaveErrBadChunk);
}

TEST_F(ProgressorTest, APersonLeavingTakesHisItems)
{
    const RecordRef club = Club();
    const RecordRef other = Club(1);
    P().RecordEvent(kAdding, 1, club, 0, 1);
    P().RecordEvent(kAdding, 1, other, 0, 1, club);
    const RecordRef kept = P().RecordEvent(kAdding, 1, other, 0, 1);
    EXPECT_EQ(P().RemoveReferencesTo(club), 0);
    EXPECT_EQ(P().GetCount(), 1);
    EXPECT_NE(kept.GetProgressorItem(), nullptr);

    // The list is made anew for the items found; an owner without kind leaves it as it was.
    RecordRefList mine(10);
    mine.Append(club);
    EXPECT_EQ(P().FindTrackers(cProgressor::kFilterAny, other, mine), 1);
    ASSERT_EQ(mine.GetLength(), 1);
    EXPECT_EQ(mine.Get(0), kept);
    EXPECT_EQ(P().FindTrackers(cProgressor::kFilterAny, RecordRef(), mine), 0);
    EXPECT_EQ(mine.GetLength(), 1);
}
} // namespace
