#include "game/people/discipline.h"
#include "game/world/save_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr uint32_t kDay = 1440;
constexpr RecordRef kPlayer{9, kKindPlayer};
constexpr RecordRef kClub{4, kKindClub};
constexpr RecordRef kCoach{3, kKindCoach};
constexpr RecordRef kUser{1, kKindUser};
constexpr RecordRef kLeague{1, kKindLeague}; // ordinary
constexpr RecordRef kEuropean{2, kKindCup};  // separate discipline
constexpr RecordRef kNoCompetition{99, kKindCup};

class FakeWorld : public cDisciplineWorld
{
public:
    FakeWorld() { SetDisciplineWorld(this); }
    ~FakeWorld() override { SetDisciplineWorld(nullptr); }

    uint32_t GetTime() override { return now; }
    uint32_t GetCardCutOffDate() override { return cutOff; }
    DisciplineGroup GetDisciplineGroup(RecordRef competition) override
    {
        if (competition == kLeague) return kDisciplineOrdinary;
        if (competition == kEuropean) return kDisciplineSeparate;
        return kDisciplineNoCompetition;
    }
    RecordRef GetActivePlayerClub(RecordRef) override { return club; }
    bool IsHumanClub(RecordRef) override { return human; }
    RecordRef GetClubCoach(RecordRef) override { return coach; }
    RecordRef GetCurrentUser() override { return kUser; }
    bool IsMessageWaiting(int32_t type, RecordRef about) override
    {
        return type == 78 && about == kPlayer && suspendedMessageWaiting;
    }
    void PostMessage(const DisciplineMessage& message) override { posted.push_back(message); }

    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const auto& m : posted)
            types.push_back(m.type);
        return types;
    }

    uint32_t now = 3000 * kDay + 15 * 60; // 15:00
    uint32_t cutOff = 3200 * kDay;
    RecordRef club = kClub;
    bool human = true;
    RecordRef coach = kCoach;
    bool suspendedMessageWaiting = false;
    std::vector<DisciplineMessage> posted;
};

using Types = std::vector<int32_t>;

TEST(DisciplineYellowCards, ThresholdsOfTheSeasonCount)
{
    for (int32_t cards = 0; cards <= 15; ++cards)
    {
        SCOPED_TRACE(cards);
        FakeWorld world;
        cDiscipline d;
        d.SetYellowCards(cards);
        const bool ban = cards == 5 || cards == 8 || cards == 11;
        EXPECT_EQ(d.AddYellowCard(kPlayer), ban ? 1 : 0);
        EXPECT_EQ(d.GetMatchesBanned(), ban ? 1 : 0);
        EXPECT_EQ(d.GetSuspensionStart(), ban ? 3001 * kDay : 0u);
        if (!ban)
            EXPECT_TRUE(world.posted.empty());
        else if (cards == 5)
            EXPECT_EQ(world.Types(), (Types{78, 790}));
        else
            EXPECT_EQ(world.Types(), (Types{78, 790, 1768}));
    }
}

TEST(DisciplineYellowCards, MessagesNameTheRightSenders)
{
    FakeWorld world;
    cDiscipline d;
    d.SetYellowCards(8);
    d.AddYellowCard(kPlayer);
    ASSERT_EQ(world.posted.size(), 3u);
    EXPECT_EQ(world.posted[0].object, RecordRef(0, 61));
    EXPECT_EQ(world.posted[0].args[0], kPlayer);
    EXPECT_EQ(world.posted[1].object, kCoach);
    EXPECT_EQ(world.posted[1].args[0], kPlayer);
    EXPECT_EQ(world.posted[2].object, RecordRef(1, kKindPressCharacter));
    EXPECT_EQ(world.posted[2].subject, kPlayer);

    // Without a coach the board speaks; a computer club hears only message 78; a waiting 78 silences both.
    const struct
    {
        bool coach, human, waiting, atClub;
        Types types;
    } cases[] = {
        {false, true, false, true, {78, 790, 1768}},
        {true, false, false, true, {78}},
        {true, true, true, true, {1768}},
        {true, true, false, false, {}},
    };
    for (const auto& c : cases)
    {
        FakeWorld w;
        w.coach = c.coach ? kCoach : RecordRef();
        w.human = c.human;
        w.suspendedMessageWaiting = c.waiting;
        w.club = c.atClub ? kClub : RecordRef();
        cDiscipline e;
        e.SetYellowCards(8);
        EXPECT_EQ(e.AddYellowCard(kPlayer), 1);
        EXPECT_EQ(w.Types(), c.types);
        if (!c.coach)
        {
            EXPECT_EQ(w.posted[1].object, RecordRef(kClub.index, kKindClubBoard));
        }
    }
}

TEST(DisciplineYellowCards, BansAddUpAndKeepTheEarlierStart)
{
    FakeWorld world;
    cDiscipline d;
    d.SetYellowCards(5);
    d.AddYellowCard(kPlayer);
    world.now += kDay / 2; // still before the start
    d.SetYellowCards(8);
    d.AddYellowCard(kPlayer);
    EXPECT_EQ(d.GetMatchesBanned(), 2);
    EXPECT_EQ(d.GetSuspensionStart(), 3001 * kDay);

    // A later start gives way to the next midnight; a booking exactly at midnight starts the day after.
    cDiscipline later;
    later.SetSuspensionStart(3050 * kDay);
    world.now = 3002 * kDay;
    later.SetYellowCards(11);
    later.AddYellowCard(kPlayer);
    EXPECT_EQ(later.GetSuspensionStart(), 3003 * kDay);
}

TEST(DisciplineYellowCards, NothingFromTheAprilCutOffOn)
{
    for (uint32_t offset : {0u, 1u, 100 * kDay})
    {
        FakeWorld world;
        world.now = world.cutOff + offset;
        cDiscipline d;
        d.SetYellowCards(5);
        EXPECT_EQ(d.AddYellowCard(kPlayer), 0);
        EXPECT_EQ(d.GetMatchesBanned(), 0);
        EXPECT_EQ(d.GetSuspensionStart(), 0u);
        EXPECT_TRUE(world.posted.empty());
    }
    FakeWorld world;
    world.now = world.cutOff - 1;
    cDiscipline d;
    d.SetYellowCards(5);
    EXPECT_EQ(d.AddYellowCard(kPlayer), 1);
}

TEST(DisciplineSeparate, EveryThirdCardBansForExactlyOneMatchFromNow)
{
    for (int32_t cards = 0; cards <= 15; ++cards)
    {
        SCOPED_TRACE(cards);
        FakeWorld world;
        cDiscipline d;
        d.SetSeparateYellowCards(cards);
        const bool ban = cards != 0 && cards % 3 == 0;
        EXPECT_EQ(d.AddBooking(kEuropean, kPlayer), ban ? 1 : 0);
        EXPECT_EQ(d.GetSeparateMatchesBanned(), ban ? 1 : 0);
        EXPECT_EQ(d.GetSeparateSuspensionStart(), ban ? world.now : 0u);
        EXPECT_EQ(d.GetMatchesBanned(), 0);
        EXPECT_EQ(world.Types(), ban ? (Types{78, 1357}) : Types{});
        if (ban)
        {
            EXPECT_EQ(world.posted[1].args[1], kEuropean);
        }
    }
    // A second ban on the sixth card is set to one match, not added.
    FakeWorld world;
    cDiscipline d;
    d.SetSeparateYellowCards(3);
    d.AddSeparateYellowCard(kPlayer, kEuropean);
    d.SetSeparateYellowCards(6);
    d.AddSeparateYellowCard(kPlayer, kEuropean);
    EXPECT_EQ(d.GetSeparateMatchesBanned(), 1);
}

TEST(DisciplineBookings, RouteByGroupAndIgnoreUnknownCompetitionsAndNonPlayers)
{
    FakeWorld world;
    cDiscipline d;
    d.SetYellowCards(5);
    d.SetSeparateYellowCards(3);
    EXPECT_EQ(d.AddBooking(kNoCompetition, kPlayer), 0);
    EXPECT_EQ(d.GetMatchesBanned() + d.GetSeparateMatchesBanned(), 0);
    EXPECT_EQ(d.AddBooking(kLeague, RecordRef(9, kKindCoach)), 0);
    EXPECT_EQ(d.AddRedCard(kLeague, RecordRef(9, kKindCoach)), 0);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    EXPECT_EQ(d.OnBooking(kLeague, kPlayer), 1);
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_EQ(d.GetSeparateMatchesBanned(), 0);
    EXPECT_FALSE(IsSeparateDisciplineCompetition(kNoCompetition));
    EXPECT_TRUE(IsSeparateDisciplineCompetition(kEuropean));
}

TEST(DisciplineRedCards, EachSendingOffCostsOneMoreMatch)
{
    FakeWorld world;
    cDiscipline d;
    EXPECT_EQ(d.AddRedCard(kLeague, kPlayer), 1);
    d.SetRedCards(1); // the match engine counts it afterwards
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_EQ(d.GetSuspensionStart(), 3001 * kDay);
    EXPECT_EQ(world.Types(), (Types{793, 77}));
    EXPECT_EQ(world.posted[0].object, kCoach);
    EXPECT_EQ(world.posted[0].args[1], kUser);

    world.now = 3001 * kDay + 1;
    d.ServeMatch(kLeague, kPlayer);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    world.now = 3010 * kDay;
    world.posted.clear();
    d.AddRedCard(kLeague, kPlayer);
    d.SetRedCards(2);
    EXPECT_EQ(d.GetMatchesBanned(), 2);
    EXPECT_EQ(world.Types(), (Types{793, 77}));

    world.posted.clear();
    d.AddRedCard(kLeague, kPlayer); // third: 3 more, and the press takes note
    EXPECT_EQ(d.GetMatchesBanned(), 5);
    EXPECT_EQ(world.Types(), (Types{793, 1768, 77}));

    FakeWorld computer;
    computer.human = false;
    cDiscipline e;
    e.SetRedCards(3);
    e.AddRedCard(kLeague, kPlayer);
    EXPECT_EQ(computer.Types(), (Types{77}));
}

TEST(DisciplineRedCards, SeparateSendingOffIsOneMatchFromNow)
{
    FakeWorld world;
    cDiscipline d;
    d.SetSeparateRedCards(2);
    EXPECT_EQ(d.AddRedCard(kEuropean, kPlayer), 1);
    EXPECT_EQ(d.GetSeparateMatchesBanned(), 1);
    EXPECT_EQ(d.GetSeparateSuspensionStart(), world.now);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    EXPECT_EQ(d.GetSuspensionStart(), 0u);
    EXPECT_EQ(world.Types(), (Types{1360, 1768, 77}));
}

TEST(DisciplineSuspension, GroupsAreKeptApart)
{
    FakeWorld world;
    cDiscipline ordinary;
    ordinary.SetYellowCards(5);
    ordinary.AddYellowCard(kPlayer);
    cDiscipline separate;
    separate.AddRedCard(kEuropean, kPlayer);
    world.now = 3002 * kDay;
    EXPECT_TRUE(ordinary.IsSuspended(kLeague));
    EXPECT_TRUE(ordinary.IsSuspended(kNoCompetition)); // names no competition: ordinary
    EXPECT_FALSE(ordinary.IsSuspended(kEuropean));
    EXPECT_TRUE(separate.IsSuspended(kEuropean));
    EXPECT_FALSE(separate.IsSuspended(kLeague));

    ordinary.ServeMatch(kEuropean, kPlayer);
    EXPECT_EQ(ordinary.GetMatchesBanned(), 1);
    separate.ServeMatch(kLeague, kPlayer);
    EXPECT_EQ(separate.GetSeparateMatchesBanned(), 1);
}

TEST(DisciplineSuspension, BanStartsOneMinutePastMidnight)
{
    FakeWorld world;
    cDiscipline d;
    d.SetYellowCards(5);
    d.AddYellowCard(kPlayer); // booked at 15:00
    for (uint32_t t : {3000 * kDay + 20 * 60, 3001 * kDay})
    {
        world.now = t; // a second match the same day, or at midnight itself
        EXPECT_FALSE(d.IsSuspended(kLeague)) << t;
        d.ServeMatch(kLeague, kPlayer);
        EXPECT_EQ(d.GetMatchesBanned(), 1);
    }
    world.now = 3001 * kDay + 1;
    EXPECT_TRUE(d.IsSuspended(kLeague));

    // A separate ban starting now does not block yet.
    cDiscipline e;
    e.AddRedCard(kEuropean, kPlayer);
    EXPECT_FALSE(e.IsSuspended(kEuropean));
    world.now += 1;
    EXPECT_TRUE(e.IsSuspended(kEuropean));
}

TEST(DisciplineSuspension, ServingEndsTheBanAndMarksItServed)
{
    FakeWorld world;
    cDiscipline d;
    d.SetRedCards(1);
    d.AddRedCard(kLeague, kPlayer); // 2 matches
    d.AddRedCard(kEuropean, kPlayer);
    world.now = 3001 * kDay + 1;
    d.ServeMatch(kLeague, kPlayer);
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_TRUE(d.IsSuspended(kLeague));
    EXPECT_FALSE(d.HasServedSuspension());
    d.ServeMatch(kLeague, kPlayer);
    EXPECT_EQ(d.GetMatchesBanned(), 0);
    EXPECT_EQ(d.GetSuspensionState(), 0);
    EXPECT_EQ(d.GetSuspensionStart(), 0u);
    EXPECT_TRUE(d.HasServedSuspension());
    EXPECT_FALSE(d.IsSuspended(kLeague));
    d.ServeMatch(kLeague, kPlayer); // nothing left to serve
    EXPECT_EQ(d.GetMatchesBanned(), 0);

    EXPECT_TRUE(d.IsSuspended(kEuropean));
    d.ServeMatch(kEuropean, kPlayer);
    EXPECT_EQ(d.GetSeparateMatchesBanned(), 0);
    EXPECT_EQ(d.GetSeparateSuspensionState(), 0);
    EXPECT_EQ(d.GetSeparateSuspensionStart(), 0u);

    // A start with no matches counted wraps the 4-bit count rather than ending.
    cDiscipline odd;
    odd.SetSuspensionStart(10);
    odd.ServeMatch(kLeague, kPlayer);
    EXPECT_EQ(odd.GetMatchesBanned(), 15);
    EXPECT_EQ(odd.GetSuspensionStart(), 10u);
}

TEST(DisciplineRecord, FieldsWrapAndSeasonClearKeepsBans)
{
    FakeWorld world;
    cDiscipline d;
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
    cRecordWriter(bytes, sizeof bytes).U32(8, d.GetOrdinaryWord() | 0xC0000000u); // the 2-bit card count
    cRecordWriter(bytes, sizeof bytes).U32(12, d.GetSeparateWord() | 0xFFF80000u);
    cRecordWriter(bytes, sizeof bytes).U32(0, 500);
    cRecordWriter(bytes, sizeof bytes).U32(4, 600);
    cRecordReader reader(bytes, sizeof bytes);
    d.Read(reader, 0);
    EXPECT_EQ(d.GetCardSum(), 1 + 3);
    // 500 + 600 + reds 31 + fouls 511 + yellows 7 + separate reds 7 + count 3 + separate fouls 127 + 1.
    EXPECT_EQ(d.GetChecksum(), 500u + 600 + 31 + 511 + 7 + 7 + 3 + 127 + 1);

    d.SetYellowCards(8);
    d.AddYellowCard(kPlayer);
    d.ClearSeasonCounts();
    EXPECT_EQ(d.GetYellowCards() + d.GetSeparateYellowCards() + d.GetRedCards() + d.GetSeparateRedCards() +
                  d.GetFouls() + d.GetSeparateFouls(),
              0);
    EXPECT_EQ(d.GetMatchesBanned(), 1);
    EXPECT_EQ(d.GetSuspensionStart(), 500u);
    EXPECT_EQ(d.GetCardSum(), 3);

    uint8_t saved[20] = {};
    cRecordWriter writer(saved, sizeof saved);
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
