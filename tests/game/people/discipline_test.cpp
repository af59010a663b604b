// A player's season discipline in the small test game: a real player at a real computer club (or, where a
// case says so, at the human manager's), the game's clock and the inbox's post log.
#include "game/people/discipline.h"
#include "game/world/save_record.h"
#include "people_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The clock counts minutes, so t - t % kDay is the midnight that opens t's day: for t = 2000 that
// is 2000 - 560 = 1440.
constexpr uint32_t kDay = 1440;
constexpr RecordRef kLeague{1, kKindLeague}; // every competition is ordinary until the definitions exist

using Types = std::vector<int32_t>;

// Each test works on one player of one club at a fixed time. Mark() goes before the action and
// Posted() after it, so only the posts the action caused are compared.
class DisciplineTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        cClub* found = ClubWithSquad(Core());
        ASSERT_NE(found, nullptr);
        club = found;
        player = SquadPlayers(*club).front()->GetRef();
        ASSERT_TRUE(player.GetPlayer()->IsActive());
        const uint32_t start = Core().clock.GetTime();
        // Start is rounded down to midnight before ten days and 900 minutes are added; a start of
        // 2000 gives 1440 + 14400 + 900 = 16740. At 15:00 there are 540 minutes left in the day,
        // enough for a later match on the same date.
        kNow = start - start % kDay + 10 * kDay + 15 * 60;
        SetNow(kNow);
    }

    void SetNow(uint32_t minutes) { Core().clock.SetTime(minutes); }
    // The human manager takes the player's club.
    void MakeHuman() { ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0); }
    void Mark() { mark = Core().informer.GetPostCount(); }
    Types Posted() const { return PostTypesSince(Core().informer, mark); }
    // Who speaks for the club: its coach, else its board.
    RecordRef CoachOrBoard() const
    {
        // Besides naming the expected speaker, this reference serves the tests as one that is not
        // a player.
        const RecordRef coach = club->Personnel().GetCoachRef();
        return coach.IsSet() ? coach : RecordRef(club->GetIndex(), kKindClubBoard);
    }

    // 15:00 on a day of the first season, well before its April cut-off.
    uint32_t kNow = 0;
    cClub* club = nullptr;
    RecordRef player;
    int64_t mark = 0;
};

TEST_F(DisciplineTest, YellowCardThresholdsOfTheSeasonCount)
{
    // A fresh record in each round keeps bans from adding up. Only the exact counts 5, 8 and 11
    // ban; the counts between and above them do not.
    for (int32_t cards = 0; cards <= 15; ++cards)
    {
        SCOPED_TRACE(cards);
        Mark();
        cDiscipline d;
        d.SetYellowCards(cards);
        const bool ban = cards == 5 || cards == 8 || cards == 11;
        EXPECT_EQ(d.AddYellowCard(player), ban ? 1 : 0);
        EXPECT_EQ(d.GetMatchesBanned(), ban ? 1 : 0);
        // A ban starts at the midnight after the booking, here kNow - 900 + 1440 = kNow + 540.
        // Zero means no ban.
        EXPECT_EQ(d.GetSuspensionStart(), ban ? kNow - kNow % kDay + kDay : 0u);
        // A computer club's player: only the suspension notice.
        EXPECT_EQ(Posted(), ban ? Types{78} : Types{});
    }
    // Not a player: nothing.
    cDiscipline d;
    // Five cards would ban a player, so the 0 below comes from the kind of reference alone.
    d.SetYellowCards(5);
    EXPECT_EQ(d.AddYellowCard(CoachOrBoard()), 0);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
}

TEST_F(DisciplineTest, AtTheHumanManagersClubTheCoachOrBoardAndThePressHearOfIt)
{
    MakeHuman();
    // Both counts ban, but only the one at 8 also brings the press post.
    for (int32_t cards : {5, 8})
    {
        Mark();
        cDiscipline d;
        d.SetYellowCards(cards);
        EXPECT_EQ(d.AddYellowCard(player), 1);
        const std::vector<InformerPost> posts = PostsSince(Core().informer, mark);
        // This has to stop the test on a mismatch, because the indexing below would otherwise read
        // past the end of the vector.
        ASSERT_EQ(posts.size(), cards == 5 ? 2u : 3u) << cards;
        EXPECT_EQ(posts[0].type, 78);
        EXPECT_EQ(posts[0].about, RecordRef(0, 61));
        EXPECT_EQ(posts[0].args[0], player);
        EXPECT_EQ(posts[1].type, 790);
        EXPECT_EQ(posts[1].about, CoachOrBoard());
        EXPECT_EQ(posts[1].args[0], player);
        if (cards == 8)
        {
            EXPECT_EQ(posts[2].type, 1768);
            EXPECT_EQ(posts[2].about, RecordRef(1, kKindPressCharacter));
            EXPECT_EQ(posts[2].second, player);
        }
    }
}

TEST_F(DisciplineTest, APlayerAwayFromAnyClubIsBannedInSilence)
{
    cPlayer& p = *player.GetPlayer();
    // Inactivity silences the posts, not the bans: both calls below still return 1.
    p.SetActive(0);
    Mark();
    cDiscipline d;
    d.SetYellowCards(8);
    EXPECT_EQ(d.AddYellowCard(player), 1);
    EXPECT_EQ(d.AddRedCard(kLeague, player), 1);
    EXPECT_EQ(Posted(), Types{});
    p.SetActive(1);
}

TEST_F(DisciplineTest, NothingFromTheAprilCutOffOn)
{
    const uint32_t cutOff = Core().clock.GetAprilDate();
    ASSERT_GT(cutOff, kNow);
    // The cut-off minute itself already belongs to the period without bans; one minute earlier,
    // checked at the end, a count of 5 still bans.
    for (uint32_t offset : {0u, 1u, 90u * kDay})
    {
        SetNow(cutOff + offset);
        Mark();
        cDiscipline d;
        d.SetYellowCards(5);
        EXPECT_EQ(d.AddYellowCard(player), 0) << offset;
        EXPECT_EQ(d.GetMatchesBanned(), 0);
        EXPECT_EQ(Posted(), Types{});
    }
    SetNow(cutOff - 1);
    cDiscipline d;
    d.SetYellowCards(5);
    EXPECT_EQ(d.AddYellowCard(player), 1);
}

TEST_F(DisciplineTest, BookingsBanOnTheOrdinaryCountAndBansAddUp)
{
    cDiscipline d;
    d.SetYellowCards(5);
    EXPECT_EQ(d.AddBooking(kLeague, player), 1);
    EXPECT_EQ(d.AddBooking(kLeague, CoachOrBoard()), 0);
    const uint32_t start = d.GetSuspensionStart();
    // Twelve hours after 15:00 is 03:00 the next day. A ban counted afresh from here would start
    // one day later, so the unchanged start below shows that the second ban keeps the first one's
    // date.
    SetNow(kNow + kDay / 2);
    d.SetYellowCards(8);
    EXPECT_EQ(d.OnBooking(kLeague, player), 1);
    EXPECT_EQ(d.GetMatchesBanned(), 2);
    EXPECT_EQ(d.GetSuspensionStart(), start); // the earlier start stays
}

TEST_F(DisciplineTest, EachSendingOffCostsOneMoreMatch)
{
    MakeHuman();
    Mark();
    cDiscipline d;
    EXPECT_EQ(d.AddRedCard(kLeague, player), 1);
    // AddRedCard reads the count as it stands before the new card: 0 gives one match, 1 gives two
    // and 2 gives three. The count must therefore be raised between calls.
    d.SetRedCards(1); // the match engine counts it afterwards
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_EQ(d.GetSuspensionStart(), kNow - kNow % kDay + kDay);
    std::vector<InformerPost> posts = PostsSince(Core().informer, mark);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].type, 793);
    EXPECT_EQ(posts[0].about, CoachOrBoard());
    EXPECT_EQ(posts[0].args[1], Core().users.GetCurrentUserRef());
    EXPECT_EQ(posts[1].type, 77);

    // This is the first minute in which the ban is in force, so the match served here clears it
    // and the next sending-off starts from zero.
    SetNow(kNow - kNow % kDay + kDay + 1);
    d.ServeMatch(kLeague, player);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    SetNow(kNow + 10 * kDay);
    Mark();
    d.AddRedCard(kLeague, player);
    d.SetRedCards(2);
    EXPECT_EQ(d.GetMatchesBanned(), 2);
    EXPECT_EQ(Posted(), (Types{793, 77}));

    Mark();
    d.AddRedCard(kLeague, player); // third: 3 more, and the press takes note
    // The two matches from the second card are still unserved, so 2 + 3 = 5.
    EXPECT_EQ(d.GetMatchesBanned(), 5);
    EXPECT_EQ(Posted(), (Types{793, 1768, 77}));
}

TEST_F(DisciplineTest, AComputerClubsSendingOffIsOnlyNews)
{
    Mark();
    cDiscipline e;
    // The count is already past the one that drew the press post at the human manager's club, yet
    // only the news post appears here.
    e.SetRedCards(3);
    e.AddRedCard(kLeague, player);
    EXPECT_EQ(Posted(), (Types{77}));
}

TEST_F(DisciplineTest, BanStartsOneMinutePastMidnightAndServingEndsIt)
{
    cDiscipline d;
    d.SetYellowCards(5);
    d.AddYellowCard(player); // booked at 15:00
    const uint32_t midnight = kNow - kNow % kDay + kDay;
    // Both times are at or before the start, and the start minute itself does not count, so
    // serving a match leaves the ban untouched.
    for (uint32_t t : {kNow + 5 * 60, midnight})
    {
        SetNow(t); // a second match the same day, or at midnight itself
        EXPECT_FALSE(d.IsSuspended(kLeague)) << t;
        d.ServeMatch(kLeague, player);
        EXPECT_EQ(d.GetMatchesBanned(), 1);
    }
    SetNow(midnight + 1);
    EXPECT_TRUE(d.IsSuspended(kLeague));
    EXPECT_FALSE(d.HasServedSuspension());
    d.ServeMatch(kLeague, player);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    EXPECT_EQ(d.GetSuspensionState(), 0);
    EXPECT_EQ(d.GetSuspensionStart(), 0u);
    EXPECT_TRUE(d.HasServedSuspension());
    EXPECT_FALSE(d.IsSuspended(kLeague));
    d.ServeMatch(kLeague, player); // nothing left to serve
    EXPECT_EQ(d.GetMatchesBanned(), 0);

    // A start with no matches counted wraps the 4-bit count rather than ending.
    cDiscipline odd;
    odd.SetSuspensionStart(10);
    odd.ServeMatch(kLeague, player);
    EXPECT_EQ(odd.GetMatchesBanned(), 15);
    EXPECT_EQ(odd.GetSuspensionStart(), 10u);
}

TEST_F(DisciplineTest, RecordFieldsWrapAndSeasonClearKeepsBans)
{
    cDiscipline d;
    // The count keeps six bits, so 71 comes back as 71 - 64 = 7.
    d.SetYellowCards(64 + 7);
    EXPECT_EQ(d.GetYellowCards(), 7);
    d.SetSeparateYellowCards(17);
    EXPECT_EQ(d.GetSeparateYellowCards(), 1);
    d.SetFouls(511);
    d.SetSeparateFouls(127);
    d.SetRedCards(31);
    d.SetSeparateRedCards(7);
    EXPECT_EQ(d.GetRedCards(), 31);
    EXPECT_EQ(d.GetFouls(), 511);

    uint8_t bytes[cDiscipline::kRecordSize];
    // The card count is set through the raw record: the top two bits of the word at offset 8 make
    // it 3. The starts go in at offsets 0 and 4.
    cRecordWriter(bytes, sizeof bytes).U32(8, d.GetOrdinaryWord() | 0xC0000000u); // the 2-bit card count
    // These upper 13 bits add nothing to the checksum below, and Reset() leaves them set.
    cRecordWriter(bytes, sizeof bytes).U32(12, d.GetSeparateWord() | 0xFFF80000u);
    cRecordWriter(bytes, sizeof bytes).U32(0, 500);
    cRecordWriter(bytes, sizeof bytes).U32(4, 600);
    cRecordReader reader(bytes, sizeof bytes);
    d.Read(reader, 0);
    EXPECT_EQ(d.GetCardSum(), 1 + 3);
    // 500 + 600 + reds 31 + fouls 511 + yellows 7 + separate reds 7 + count 3 + separate fouls 127 + 1.
    EXPECT_EQ(d.GetChecksum(), 500u + 600 + 31 + 511 + 7 + 7 + 3 + 127 + 1);

    d.SetYellowCards(8);
    // The new ban would start after kNow, but the start of 500 read from the record is earlier and
    // stays.
    d.AddYellowCard(player);
    d.ClearSeasonCounts();
    EXPECT_EQ(d.GetYellowCards() + d.GetSeparateYellowCards() + d.GetRedCards() + d.GetSeparateRedCards() +
                  d.GetFouls() + d.GetSeparateFouls(),
              0);
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_EQ(d.GetSuspensionStart(), 500u);
    // The separate yellow card is cleared while the 2-bit count survives, so the sum falls from 4
    // to 3.
    EXPECT_EQ(d.GetCardSum(), 3);

    uint8_t saved[20] = {};
    cRecordWriter writer(saved, sizeof saved);
    // Writing at offset 4 puts the four words in bytes 4 to 19, right up to the end of the buffer,
    // and shows that the offset is honoured both ways.
    d.Write(writer, 4);
    ASSERT_TRUE(writer.Ok());
    cRecordReader back(saved, sizeof saved);
    cDiscipline copy;
    copy.Read(back, 4);
    EXPECT_EQ(copy.GetOrdinaryWord(), d.GetOrdinaryWord());
    EXPECT_EQ(copy.GetSeparateWord(), d.GetSeparateWord());
    EXPECT_EQ(copy.GetChecksum(), d.GetChecksum());

    d.Reset();
    EXPECT_EQ(d.GetOrdinaryWord(), 0u);
    EXPECT_EQ(d.GetSeparateWord(), 0xFFF80000u);
    EXPECT_EQ(d.GetSuspensionStart() + d.GetSeparateSuspensionStart(), 0u);
    EXPECT_EQ(d.GetChecksum(), 0u);
}

} // namespace
