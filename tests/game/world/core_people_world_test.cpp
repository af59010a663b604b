// The people records call the core's owners directly: its clock, its tables, its inbox.
#include <gtest/gtest.h>

#include <memory>

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "support/test_game.h"

namespace
{
// The first club of the game whose squad holds a player; that player.
cPlayer* FirstSquadPlayer(cGameCore& core, cClub*& club)
{
    // Indices start at 1 and the highest one is itself a usable slot, so the bound is inclusive;
    // freed or empty slots in between come back null.
    for (int32_t index = 1; index <= core.clubs.GetHighestIndex(); ++index)
    {
        club = core.clubs.Get(index);
        if (!club) continue;
        const RecordRefList& squad = club->Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (cPlayer* player = squad.Get(i).GetPlayer()) return player;
    }
    // Without this reset a failed search would leave the caller with the last slot looked at
    // beside a null player.
    club = nullptr;
    return nullptr;
}
} // namespace

TEST_F(TestGameTest, PeopleReadTheCoresClockAsItMoves)
{
    cClub* club = nullptr;
    cPlayer* player = FirstSquadPlayer(Core(), club);
    ASSERT_NE(player, nullptr);
    for (int32_t day = 0; day < 3; ++day)
    {
        // The time is read afresh on each pass: people code that held on to an earlier time would
        // agree on day 0 and fail after the first advance.
        const uint32_t now = Core().clock.GetTime();
        EXPECT_EQ(GameMinutesNow(), now) << "day " << day;
        EXPECT_EQ(player->GetAge(), player->GetAgeOn(now)) << "day " << day;
        EXPECT_EQ(player->GetTimeAtClub(), now - player->GetDateJoined()) << "day " << day;
        ASSERT_EQ(game.AdvanceDays(1), 1);
    }
}

TEST_F(TestGameTest, ClubsAreFoundByReferenceOfTheirKindOnly)
{
    cClub* club = nullptr;
    cPlayer* player = FirstSquadPlayer(Core(), club);
    ASSERT_NE(player, nullptr);
    const RecordRef ref = club->GetRef();
    EXPECT_EQ(player->GetClubRef(), ref);
    EXPECT_EQ(player->GetClub(), club);
    EXPECT_EQ(ref.GetClub(), club);
    // The first two misses keep the club's valid index and change only the kind, so a lookup by
    // index alone would still find the club.
    const struct
    {
        RecordRef ref;
        const char* what;
    } misses[] = {
        {RecordRef(ref.index, kKindStadium), "another kind"},
        {RecordRef(ref.index, kKindClubBoard), "the club's board"},
        {RecordRef(0, kKindClub), "index 0"},
        {RecordRef(cClubs::kCapacity + 5, kKindClub), "beyond the table"},
        {RecordRef(), "no reference"},
    };
    for (const auto& miss : misses)
    {
        player->SetClubRef(miss.ref);
        EXPECT_EQ(player->GetClub(), nullptr) << miss.what;
    }
}

// A red card at a computer club goes to the inbox as the sent-off notice about the player, dated by the clock.
TEST_F(TestGameTest, DisciplineAnswersFromTheClockAndPostsToTheInbox)
{
    cClub* club = nullptr;
    cPlayer* player = FirstSquadPlayer(Core(), club);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsActive());
    const int64_t before = Core().informer.GetPostCount();
    EXPECT_EQ(player->Discipline().AddRedCard(club->GetLeagueRef(), player->GetRef()), 1);
    const uint32_t now = Core().clock.GetTime();
    // The ban starts at the next midnight. A card at minute 3000 falls 120 minutes into its day,
    // so the start is 3000 + 1440 - 120 = 4320; a card exactly at midnight waits a full day.
    EXPECT_EQ(player->Discipline().GetSuspensionStart(), now + 1440 - now % 1440);
    ASSERT_EQ(Core().informer.GetPostCount(), before + 1);
    const InformerPost& post = Core().informer.GetPostLog().back();
    EXPECT_EQ(post.type, 77);
    EXPECT_EQ(post.args[0], player->GetRef());
    // Suspended once the ban has begun, after midnight.
    EXPECT_FALSE(player->Discipline().IsSuspended(club->GetLeagueRef()));
    // The start lies at most 1440 minutes after the card, so two days reach it from whatever time
    // of day the card was given.
    ASSERT_EQ(game.AdvanceDays(2), 2);
    EXPECT_TRUE(player->Discipline().IsSuspended(club->GetLeagueRef()));
}

TEST(CorePeopleLifetime, WithoutAGameTheTimeIsZero)
{
    {
        TestGame game;
        EXPECT_NE(GameMinutesNow(), 0u);
    }
    // The inner scope has destroyed its game by now. A fixture would keep one alive for the whole
    // body, hence the plain TEST.
    EXPECT_EQ(GameMinutesNow(), 0u);
}
