#include <gtest/gtest.h>

#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
// Template days: the season runs from Saturday 10 August 2002 to Saturday 17 May 2003.
constexpr uint32_t kStartDay = 221;
constexpr uint32_t kEndDay = 366 + 136;
constexpr uint32_t kBoxingDay = 359; // Thursday 26 December 2002
constexpr uint32_t kFixedDay = 352;  // Thursday 19 December 2002

cCompDay Day(uint32_t index, uint32_t type)
{
    cCompDay day;
    day.dayIndex = index;
    day.dayType = type;
    return day;
}

RecordRef Club(uint16_t index)
{
    return RecordRef(index, kKindClub);
}

// Two stages over one season of the calendar; each has a match day by weekday, one on a date that falls on
// the same day in the 2024 season, and a reschedule day early in the new year.
class ScheduleTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        cCompCalendar& calendar = Core().compSystem.GetCalendar();
        calendar.Init();
        for (uint16_t i = 0; i < 2; ++i)
        {
            cCompStage& stage = stages[i];
            stage.SetId(RecordRef(static_cast<uint16_t>(20 + i), kKindCompStage));
            ASSERT_TRUE(stage.SetRules(1u << 2 | 3u << 6 | 4u << 10 | 1u << 21, 2u << 4));
            calendar.AddDay(stage, Day(kStartDay, cCompDay::kStart));
            calendar.AddDay(stage, Day(kEndDay, cCompDay::kEnd));
            fixedDay[i] = calendar.AddDay(stage, Day(kFixedDay, cCompDay::kMatch | cCompDay::kFixedDate));
            weekDay[i] = calendar.AddDay(stage, Day(kBoxingDay, cCompDay::kMatch));
            laterDay[i] = calendar.AddDay(stage, Day(kBoxingDay + 7, cCompDay::kReschedule));
            Core().compSystem.AttachStageNode(&stage);
        }
        calendar.RecomputeTimes({&stages[0], &stages[1]});
        for (cCompStage& stage : stages)
            cCompCalendar::MoveToSeason(stage, cDateTime(2024, 7, 1));
        Fixes().Init();
    }
    void TearDown() override { Fixes().Clear(); }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    // The clubs' fixture on a date, or null.
    const cFixture* On(const cDateTime& date, uint16_t club)
    {
        const cFixtureDay* day = Fixes().GetDay(date);
        return day ? day->FindClubFixture(Club(club), RecordRef(), true) : nullptr;
    }
    cDateTime Real(const cCompDay* day, int32_t stage = 0)
    {
        return cFixSystem::RealDateOf(*day, stages[stage]);
    }

    cCompStage stages[2];
    const cCompDay* fixedDay[2] = {};
    const cCompDay* weekDay[2] = {};
    const cCompDay* laterDay[2] = {};
};

TEST_F(ScheduleTest, TemplateDaysMapOntoTheSeason)
{
    // A weekday record keeps its Thursday; a fixed record keeps its day and month.
    EXPECT_EQ(Real(weekDay[0]).GetWord(), cDateTime(2024, 12, 19).GetWord());
    EXPECT_EQ(Real(fixedDay[0]).GetWord(), cDateTime(2024, 12, 19).GetWord());
    // A record of the second template year lands in the season's second year.
    EXPECT_EQ(Real(laterDay[0]).GetYear(), 2025);
    cCompCalendar::MoveToSeason(stages[0], cDateTime(2026, 7, 1));
    const cDateTime weekday = Real(weekDay[0]);
    EXPECT_EQ(weekday.GetYear(), 2026);
    EXPECT_EQ(weekday.GetDayOfWeek(), 4);
    EXPECT_EQ(Real(fixedDay[0]).GetWord(), cDateTime(2026, 12, 19).GetWord());

    cFixture* f = Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], Club(3), Club(4), 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNumber(), 1u);
    EXPECT_EQ(f->GetCompDay(), weekDay[0]);
    EXPECT_EQ(f->GetCalendarDay(), kBoxingDay);
    EXPECT_EQ(f->GetLeg(), 1u);
    EXPECT_EQ(On(weekday, 4), f);

    // The number of a fixture reference is taken as given; a taken one places nothing.
    EXPECT_EQ(Fixes().ScheduleFixture(RecordRef(77, kKindFixture), laterDay[0], &stages[0], Club(5), Club(6), 0)
                  ->GetNumber(),
              77u);
    EXPECT_EQ(Fixes().ScheduleFixture(RecordRef(77, kKindFixture), laterDay[0], &stages[1], Club(7), Club(8), 0),
              nullptr);
    // Missing clubs or a missing day place nothing.
    EXPECT_EQ(Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], RecordRef(), Club(8), 0), nullptr);
    EXPECT_EQ(Fixes().ScheduleFixture(RecordRef(), nullptr, &stages[0], Club(7), Club(8), 0), nullptr);
    EXPECT_EQ(Fixes().CountFixtures(), 2);

    // A load finds the calendar record again.
    ScratchRoot root;
    ASSERT_EQ(RunSaveJob("days.sav", true, Fixes()), 0);
    ASSERT_EQ(RunSaveJob("days.sav", false, Fixes()), 0);
    const cFixture* back = On(weekday, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCompDay(), weekDay[0]);
}

TEST_F(ScheduleTest, ClashesMoveOneFixture)
{
    const cPnPComp* low = nullptr;
    const cPnPComp* high = nullptr;
    for (int32_t n = 1; n < 100 && !(low && high && low->GetPriority() < high->GetPriority()); ++n)
        if (const cPnPComp* comp = Core().compDefinitions.Find(n))
        {
            if (!low || comp->GetPriority() < low->GetPriority()) low = comp;
            if (!high || comp->GetPriority() > high->GetPriority()) high = comp;
        }
    ASSERT_TRUE(low && high && low->GetPriority() < high->GetPriority());

    enum Moves
    {
        kFirst,
        kNew,
        kNone
    };
    struct Case
    {
        const char* what;
        const cPnPComp* firstComp;
        const cPnPComp* newComp;
        bool firstFixed, newFixed;
        Moves moves;
    } cases[] = {
        {"equal priority: the first placed moves", nullptr, nullptr, false, false, kFirst},
        {"the first is more important", high, low, false, false, kNew},
        {"the new one is more important", low, high, false, false, kFirst},
        {"the first is on a fixed date", low, high, true, false, kNew},
        {"the new one is on a fixed date", high, low, false, true, kFirst},
        {"both on fixed dates", nullptr, nullptr, true, true, kNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fixes().Init();
        stages[0].SetDefinition(c.firstComp ? c.firstComp->GetRef() : RecordRef());
        stages[1].SetDefinition(c.newComp ? c.newComp->GetRef() : RecordRef());
        // Thursday 19 December 2024, by the date and by the weekday.
        const cCompDay* firstDay = c.firstFixed ? fixedDay[0] : weekDay[0];
        const cCompDay* newDay = c.newFixed ? fixedDay[1] : weekDay[1];
        const cDateTime day(2024, 12, 19);

        ASSERT_NE(Fixes().ScheduleFixture(RecordRef(), firstDay, &stages[0], Club(3), Club(4), 0), nullptr);
        cFixture* placed = Fixes().ScheduleFixture(RecordRef(), newDay, &stages[1], Club(5), Club(3), 0);
        const cDateTime later = Real(laterDay[0]);
        switch (c.moves)
        {
        case kFirst:
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(On(day, 3), placed);
            ASSERT_NE(On(later, 3), nullptr);
            EXPECT_EQ(On(later, 3)->GetAwayIndex(), 4u);
            EXPECT_EQ(On(later, 3)->GetStage(), &stages[0]);
            break;
        case kNew:
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(On(later, 3), placed);
            EXPECT_EQ(On(day, 3)->GetAwayIndex(), 4u);
            break;
        case kNone:
            EXPECT_EQ(placed, nullptr);
            EXPECT_EQ(On(day, 3)->GetAwayIndex(), 4u);
            break;
        }
        EXPECT_EQ(Fixes().CountFixtures(), c.moves == kNone ? 1 : 2);
    }
}

TEST_F(ScheduleTest, AMovedFixtureWithNowhereToGoIsDropped)
{
    // Club 4 already plays on the reschedule day, so the first fixture finds no day.
    ASSERT_NE(Fixes().ScheduleFixture(RecordRef(), laterDay[1], &stages[1], Club(4), Club(9), 0), nullptr);
    ASSERT_NE(Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], Club(3), Club(4), 0), nullptr);
    cFixture* placed = Fixes().ScheduleFixture(RecordRef(), weekDay[1], &stages[1], Club(4), Club(3), 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(On(Real(weekDay[0]), 3), placed);
    EXPECT_EQ(Fixes().CountFixtures(), 2);
}

// The human manager's club plays today: his competition waits for his match, the others are played.
TEST_F(ScheduleTest, TheDailyPassHoldsBackTheHumanManagersCompetition)
{
    ASSERT_EQ(game.JoinAsManager(3), 0);
    const cClub* human = GetCurrentUserManager()->GetClub();
    ASSERT_NE(human, nullptr);
    const uint16_t own = human->GetRef().index;
    stages[0].SetDefinition(RecordRef(1, kKindLeague));
    stages[1].SetDefinition(RecordRef(40, kKindCup));
    const cDateTime today = Real(weekDay[0]);
    cFixture* mine = Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], Club(own), Club(40), 0);
    cFixture* sameComp = Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], Club(41), Club(42), 0);
    cFixture* otherComp = Fixes().ScheduleFixture(RecordRef(), weekDay[1], &stages[1], Club(24), Club(25), 0);
    ASSERT_TRUE(mine && sameComp && otherComp);

    // The eve of the match warns him once.
    cDateTime eve = today;
    eve.PreviousDay();
    const auto posts = [&](int32_t type)
    {
        int32_t n = 0;
        for (const InformerPost& post : Core().informer.GetPostLog())
            n += post.type == type;
        return n;
    };
    Fixes().DailyUpdate(eve);
    Fixes().DailyUpdate(eve);
    EXPECT_EQ(posts(kMsgMatchEve), 1);
    EXPECT_TRUE(Fixes().IsEveMessagePosted());

    // Only the other competition is played today.
    Fixes().DailyUpdate(today);
    EXPECT_TRUE(otherComp->IsPlayed());
    EXPECT_EQ(posts(kMsgMatchDay), 1);
    EXPECT_FALSE(sameComp->IsPlayed());
    EXPECT_FALSE(mine->IsPlayed());

    // After his match the rest of his competition is played, never his own fixture.
    Fixes().PlayRemainingFixtures(today);
    EXPECT_TRUE(sameComp->IsPlayed());
    EXPECT_FALSE(mine->IsPlayed());

    // Alone in his competition that day: nothing more to play.
    Fixes().DeleteFixture(sameComp);
    Fixes().PlayRemainingFixtures(today);
    EXPECT_FALSE(mine->IsPlayed());

    // A load or a new set-up clears the eve flag.
    Fixes().Init();
    EXPECT_FALSE(Fixes().IsEveMessagePosted());
}
} // namespace

TEST_F(ScheduleTest, ALoadKeepsTheOrderOfFixturesThatKickOffTogether)
{
    for (uint16_t club = 3; club < 9; club += 2)
        ASSERT_NE(Fixes().ScheduleFixture(RecordRef(), weekDay[0], &stages[0], Club(club), Club(club + 1), 0),
                  nullptr);
    const cDateTime date = Real(weekDay[0]);
    const auto order = [&]
    {
        std::vector<uint32_t> numbers;
        for (const auto& f : Fixes().GetDay(date)->GetFixtures())
            numbers.push_back(f->GetNumber());
        return numbers;
    };
    const std::vector<uint32_t> before = order();
    ASSERT_EQ(before.size(), 3u);

    ScratchRoot root;
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(RunSaveJob("order.sav", true, Fixes()), 0);
        ASSERT_EQ(RunSaveJob("order.sav", false, Fixes()), 0);
        ASSERT_NE(Fixes().GetDay(date), nullptr);
        EXPECT_EQ(order(), before) << "round " << round;
    }
}
