#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/match/ham.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

RecordRef P(uint16_t index)
{
    return RecordRef(index, kKindPlayer);
}

// A team sheet with players 1..11 starting and 12..16 on the bench.
cHAMTeamSheet Sheet(int32_t limit = 3)
{
    cHAMTeamSheet t;
    t.Create(5, limit, 0);
    for (int32_t i = 0; i < cHAMTeamSheet::kSlots; ++i)
    {
        t.Slot(i).player = P(static_cast<uint16_t>(i + 1));
        t.Slot(i).position = static_cast<uint8_t>(i == 0 ? 5 : 2);
    }
    return t;
}
} // namespace

TEST(HAMEvents, ListRunsFromTheLatestMinuteAndKeepsInsertionOrderForEqualMinutes)
{
    cHAMSide side;
    side.AddEvent(cHAMEvent::kInjuryFoul, 40, P(1), 0, 4);
    side.AddEvent(cHAMEvent::kInjury, 40, P(2), 1, 4);
    side.AddEvent(cHAMEvent::kSendingOff, 70, P(3), 1, 1);
    side.AddEvent(cHAMEvent::kSendingOff, 10, P(4), 0, 1);
    side.AddEvent(cHAMEvent::kSendingOff, 40, P(5), 0, 1);
    const uint16_t order[] = {3, 1, 2, 5, 4};
    ASSERT_EQ(side.events.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(side.events[i].player.index, order[i]) << i;

    // The next team-changing event after a minute is the latest one; injuries of the fouled are not.
    EXPECT_EQ(side.NextEvent(0)->player.index, 3);
    EXPECT_EQ(side.NextEvent(70), nullptr);
    EXPECT_EQ(side.FindEvent(cHAMEvent::kInjury, 40, 42)->player.index, 2);
    EXPECT_EQ(side.FindEvent(cHAMEvent::kInjury, 41, 43), nullptr);
    EXPECT_EQ(side.CountEvents(cHAMEvent::kSendingOff, 0), 2);

    // A substitution changes a team as well.
    side.AddEvent(cHAMEvent::kSubstitution, 80, P(6), 0, 0);
    side.AddEvent(cHAMEvent::kInjury, 85, P(7), 0, 4);
    EXPECT_EQ(side.NextEvent(70)->player.index, 6);
}

TEST(HAMTeamSheet, SubstitutionSwapsPlayersAndStopsAtTheLimit)
{
    cHAMTeamSheet t = Sheet(2);
    t.Slot(4).Set(S::kPasses, 33);
    ASSERT_TRUE(t.Substitute(P(5), P(12), 60));
    // The pitch place keeps its code and holds the new player; the bench keeps the old one with his minute.
    EXPECT_EQ(t.Slot(4).player.index, 12);
    EXPECT_EQ(t.Slot(4).position, 2);
    EXPECT_EQ(t.BenchSlot(0).player.index, 5);
    EXPECT_EQ(t.BenchSlot(0).Get(S::kSubMinute), 60u);
    EXPECT_EQ(t.BenchSlot(0).Get(S::kReplacedBy), 12u);
    EXPECT_EQ(t.BenchSlot(0).Get(S::kPasses), 33u);
    EXPECT_EQ(t.GetSubstitution(1).off.index, 5);
    EXPECT_EQ(t.GetSubstitution(1).on.index, 12);

    EXPECT_TRUE(t.Substitute(P(6), P(13), 70));
    const cHAMTeamSheet before = t;
    EXPECT_FALSE(t.Substitute(P(7), P(14), 80)); // the limit of 2 is reached
    EXPECT_EQ(t.Slot(6).player.index, 7);
    EXPECT_EQ(t.GetSubstitutionsMade(), before.GetSubstitutionsMade());
    EXPECT_FALSE(Sheet().Substitute(P(5), P(40), 10)); // no slot for the incoming player
}

TEST(HAMTeamSheet, TheFourthLostPlayerIsNotCounted)
{
    cHAMTeamSheet t = Sheet();
    for (uint16_t p = 2; p <= 4; ++p)
        EXPECT_TRUE(t.LosePlayer(P(p)));
    EXPECT_FALSE(t.LosePlayer(P(5)));
    EXPECT_EQ(t.GetLost(), 3);
    EXPECT_FALSE(Sheet().LosePlayer(RecordRef()));
    EXPECT_FALSE(Sheet().LosePlayer(P(99)));
}

TEST(HAMTeamSheet, RandomOutfieldSlotFallsBackWhenTheDrawCannotReachACandidate)
{
    SetRandomSeed(777);
    cHAMTeamSheet t = Sheet();
    for (int32_t i = 1; i < 10; ++i)
        t.Slot(i).Set(S::kSentOffMinute, 30);
    // Only slot 10 qualifies, which the draw reaches only with a draw of exactly 1.
    EXPECT_EQ(t.PickRandomOutfieldSlot(), 10);
    t.Slot(10).player = RecordRef();
    EXPECT_EQ(t.PickRandomOutfieldSlot(), -1);
}

TEST(HAMTakeShare, SheetAndTeamSheetShareTheirFieldsWithTheirRounding)
{
    struct Case
    {
        int32_t from, to, length;
        uint32_t passesOut, foulsOut, minutesOut, slotPassesOut, markOut;
    };
    // Projection: 301 passes, 7 fouls; a player with 5 passes and mark 70.
    const Case cases[] = {
        {0, 90, 90, 301, 7, 90, 5, 70}, // x = 1: every field once
        {90, 120, 120, 75, 2, 30, 1,
         17}, // x = 1/4: passes 75.25, fouls 1.75 half up, 5/4 half up, mark 17.5 down
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        cHAMSheet projection, running;
        projection.totals[0].Set(T::kPasses, 301);
        projection.totals[0].Set(T::kFouls, 7);
        projection.totals[0].Set(T::kGoals, 3); // goals come from the records, never from the share
        running.TakeShare(projection, c.from, c.to, c.length);
        EXPECT_EQ(running.totals[0].Get(T::kPasses), c.passesOut);
        EXPECT_EQ(running.totals[0].Get(T::kFouls), c.foulsOut);
        EXPECT_EQ(running.totals[0].Get(T::kGoals), 0u);

        cHAMTeamSheet proj = Sheet(), run = Sheet();
        proj.Slot(3).Set(S::kPasses, 5);
        proj.Slot(3).Set(S::kMark, 70);
        run.TakeShare(proj, c.from, c.to, c.length);
        EXPECT_EQ(run.Slot(3).Get(S::kPasses), c.slotPassesOut);
        EXPECT_EQ(run.Slot(3).Get(S::kMark), c.markOut);
        EXPECT_EQ(run.Slot(3).Get(S::kMinutes), c.minutesOut);
        // The bench did not play: no minutes for it.
        EXPECT_EQ(run.BenchSlot(0).Get(S::kMinutes), 0u);
    }
}

TEST(HAMSheet, ClearKeepsClubsVenueAndCountsResetDropsThem)
{
    cHAMSheet sheet;
    sheet.totals[1].club = RecordRef(4, kKindClub);
    sheet.venue = RecordRef(9, kKindStadium);
    sheet.SetLineupCount(0, 14);
    sheet.SetLineupCount(0, 0); // ignored
    sheet.attendance = 500;
    sheet.totals[1].Set(T::kShots, 12);
    sheet.Clear();
    EXPECT_EQ(sheet.totals[1].club.index, 4);
    EXPECT_EQ(sheet.venue.index, 9);
    EXPECT_EQ(sheet.lineupCount[0], 14);
    EXPECT_EQ(sheet.attendance, 0);
    EXPECT_EQ(sheet.totals[1].Get(T::kShots), 0u);
    sheet.Reset();
    EXPECT_FALSE(sheet.totals[1].club.IsSet());
    EXPECT_FALSE(sheet.venue.IsSet());
    EXPECT_EQ(sheet.lineupCount[0], 14);
}

TEST(HAMFields, AdditionsWrapInsideTheirField)
{
    S slot;
    slot.Set(S::kSaves, 31);
    slot.Add(S::kSaves, 1);
    EXPECT_EQ(slot.Get(S::kSaves), 0u);
    EXPECT_EQ(slot.Get(S::kFouls), 0u); // nothing carried into the next field
}
