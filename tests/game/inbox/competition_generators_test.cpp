/*
 * Runs the generators of league, table and cup news and checks which group of wordings they
 * choose, which fields they fill and which arguments they refuse. The generators read the state of
 * the game when they run, so each test first sets what matters: club ratings, the date, table rows
 * or the round of a cup. Wordings are drawn at random within a group, so the tests compare whole
 * sets of template ids or repeat a run many times. Params() shows the latest run only.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "generator_fixture.h"
#include "match_day_fixture.h"

namespace
{
// The human manager takes a club of a running league.
class CompetitionGeneratorTest : public OwnGeneratorTest
{
protected:
    int32_t UserClubIndex() override
    {
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().index != 0) return club.GetRef().index;
        return 1;
    }
};

TEST_F(CompetitionGeneratorTest, TheUsersPlaceByRatingChoosesTheLeagueView)
{
    cClub& own = *Core().users.GetCurrentClubRef().GetClub();
    // 255 is the highest value of the rating byte, so no club can be rated above the user's; 0
    // below is the lowest, so none can be rated under it. The two ends bring out different groups
    // for the same type, 557 and 560.
    own.SetRatingByte(255);
    EXPECT_EQ(Chosen(557, {}), Ids(557, 3));
    EXPECT_EQ(Params().club1, own.GetRef());
    EXPECT_EQ(Params().competition1, own.GetLeagueRef());
    EXPECT_EQ(Chosen(593, {}), (std::set<int32_t>{593}));
    own.SetRatingByte(0);
    EXPECT_EQ(Chosen(557, {}), Ids(560, 3));
    EXPECT_EQ(Chosen(599, {}), (std::set<int32_t>{602}));
    // A club is refused with 9 here, while a league given to type 587 is refused with 7: the code
    // depends on what the generator expected.
    EXPECT_EQ(Run(613, {own.GetRef()}).result, 9);
    EXPECT_EQ(Run(587, {own.GetLeagueRef()}).result, 7);
    EXPECT_EQ(Chosen(613, {own.GetLeagueRef()}), Ids(616, 3));
}

TEST_F(CompetitionGeneratorTest, NoTableTalkInDecember)
{
    // Only the month differs between the two runs, so the missing template in December can come
    // from nothing else. The result is 0: it is silence, not a refusal.
    Core().clock.Start(cDateTime(2026, 12, 5));
    const Outcome december = Run(581, {});
    EXPECT_EQ(december.result, 0);
    EXPECT_EQ(december.templateId, 0);
    Core().clock.Start(cDateTime(2026, 11, 5));
    EXPECT_NE(Run(581, {}).templateId, 0);
}

TEST_F(CompetitionGeneratorTest, WithoutAClubTheLeagueViewRefuses)
{
    TestGame fresh; // no human manager
    MessageParams params;
    const MessageArgs none;
    // Built by hand to carry the fresh game's informer. Run() would use the fixture's game, which
    // has a user's club.
    GeneratorCall call{557, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(557)(call), 6);
}

TEST_F(CompetitionGeneratorTest, ArgumentsThatNameNoStageOrDefinitionRefuse)
{
    // One row for each call: type, arguments and expected result. The arguments mix plain numbers
    // and references, and a wrong one of either sort has to end in a refusal, not in a message
    // with empty fields.
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const RecordRef club = UserClub().GetRef();
    const Case cases[] = {
        {1600, {club}, 7},
        {1600, {RecordRef(4321, kKindCompStage)}, 11},
        {1366, {RecordRef(4321, kKindCompStage), 0}, 1},
        {1573, {0}, 1},
        {1573, {club}, 1},
        {1564, {99}, 1},
        {1158, {club, RecordRef(4321, kKindCompStage)}, 1},
        {126, {RecordRef(99, kKindLeague)}, 1},
        {79, {UserClub().GetLeagueRef()}, 1},
    };
    // EXPECT instead of ASSERT lets the remaining rows run after a failure, and the type in the
    // output tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}

class TableNewsTest : public MatchDayGeneratorTest
{
protected:
    // The league table in standings order; each club rated so that its place by rating is its standing
    // moved up by `shift` places (wrapping round).
    std::vector<RecordRef> RateByStanding(int32_t shift)
    {
        // The sorting is done on a copy, so the rows of the stage's own table keep their order.
        cCompTable standings;
        Stage()->ThisYear().CopyToAndSort(standings, cCompTable::kSortStandings);
        std::vector<RecordRef> order;
        // Places without a club are left out, so n counts real clubs and the ranks have no gaps.
        for (int32_t p = 1; p <= standings.GetHighestPosition(); ++p)
            if (standings.GetClubRefAt(p).IsSet()) order.push_back(standings.GetClubRefAt(p));
        const int32_t n = static_cast<int32_t>(order.size());
        for (int32_t i = 0; i < n; ++i)
        {
            // The remainder of a negative number is negative or zero in C++, hence the added n.
            // With 10 clubs and a shift of 3, the fourth (i = 3) gets rank 0 and rating 200, while
            // the first (i = 0) goes from -3 to rank 7 and rating 193. No two clubs get the same
            // rating, so the order by rating has no ties.
            const int32_t rank = ((i - shift) % n + n) % n; // 0 = best rated
            order[static_cast<size_t>(i)].GetClub()->SetRatingByte(static_cast<uint8_t>(200 - rank));
        }
        return order;
    }
    RecordRef StageRef() const { return Stage()->GetId(); }
};

// A wording's id is built up from the type: nine for each band, three for each case and then one
// of three wordings. Type 1474 in the second band with the third case starts at 1474 + 9 + 6 =
// 1489; type 1447 in the first band with the second case starts at 1447 + 3 = 1450.
TEST_F(TableNewsTest, ThePlaceAgainstTheRatingChoosesTheBand)
{
    const std::vector<RecordRef> order = RateByStanding(0);
    ASSERT_GE(order.size(), 10u);
    // Placed where rated: the first band; a2 = 1 the second case; number1 and the ordinal R - P + 2.
    EXPECT_EQ(Chosen(1447, {StageRef(), 1}), Ids(1450, 3));
    EXPECT_EQ(Params().number1, 2);
    EXPECT_EQ(Params().ordinal, 2);
    EXPECT_EQ(Params().competition1, UserClub().GetLeagueRef());
    // Placed three above the rating: the second band, another case for any a2 but 0 and 1.
    RateByStanding(3);
    EXPECT_EQ(Chosen(1474, {StageRef(), 7}), Ids(1474 + 9 + 6, 3));
    EXPECT_EQ(Params().number1, 5);
    // Placed one or two above: the third band.
    RateByStanding(1);
    EXPECT_EQ(Chosen(1474, {StageRef(), 0}), Ids(1474 + 18, 3));
    EXPECT_EQ(Params().number1, 7);
}

TEST_F(TableNewsTest, TheDelayOfAChosenWordingStaysOnItsTemplate)
{
    RateByStanding(0);
    Core().informer.SetFilters(false);
    std::set<int32_t> delays;
    for (int i = 0; i < 20; ++i)
    {
        // Emptied on each round, so that earlier copies of the message cannot affect the next
        // post.
        Core().informer.PurgeAll();
        const cMessage* message = Core().informer.PostMessage(1393, RecordRef(), StageRef(), 0);
        ASSERT_NE(message, nullptr);
        ASSERT_NE(message->messageTemplate, nullptr);
        // The message waits as long as its wording now says, and the wording keeps saying so.
        const int32_t delay = Core().informer.GetTemplate(message->messageTemplate->id)->GetDelayDays();
        // The template is fetched from the informer by its id, which shows that the drawn delay
        // was stored there and not only in the message.
        EXPECT_EQ(message->delayDays, delay);
        delays.insert(delay);
    }
    // The set is sorted, so its first and last elements are the shortest and the longest delay.
    // More than two different values in twenty posts show that the delay is drawn, not fixed.
    EXPECT_GE(*delays.begin(), 1);
    EXPECT_LE(*delays.rbegin(), 7);
    EXPECT_GT(delays.size(), 2u);
}

TEST_F(TableNewsTest, TheBottomOfAShortTableIsNeverTheLastRow)
{
    cCompTable& table = Stage()->ThisYear();
    // The clubs are noted before the rows are cleared, as the table is the only place they are
    // read from.
    std::vector<RecordRef> four;
    for (int32_t p = 1; p <= table.GetHighestPosition() && four.size() < 4; ++p)
        if (table.GetClubRefAt(p).IsSet()) four.push_back(table.GetClubRefAt(p));
    table.ClearRows();
    EXPECT_EQ(Run(1501, {StageRef(), 0}).result, 1) << "no rows";
    // A single row is also the last one, and the last is never named, so there is still nobody to
    // write about.
    table.AddClub(four[0]);
    EXPECT_EQ(Run(1501, {StageRef(), 0}).result, 1) << "one row";
    for (size_t i = 1; i < 4; ++i)
        table.AddClub(four[i]);
    std::set<uint16_t> named;
    for (int i = 0; i < 60; ++i)
        if (Run(1501, {StageRef(), 0}).result == 0) named.insert(Params().club1.index);
    // Of four rows, the first three can be named. Sixty draws give each of them ample chance to
    // turn up, and the fourth must not.
    EXPECT_EQ(named, (std::set<uint16_t>{table.GetClubRefAt(1).index, table.GetClubRefAt(2).index,
                                         table.GetClubRefAt(3).index}));
}

// A two-club tie and the last clubs of a cup, on stages a test fills.
class CupNewsTest : public MatchDayGeneratorTest
{
protected:
    void SetUp() override
    {
        MatchDayGeneratorTest::SetUp();
        final.SetId(RecordRef(4000, kKindCompStage));
        final.SetDefinition(RecordRef(cPnPComp::kEuropeanLeague, kKindCup));
        // The stage gets its id, competition and table before it is attached, so the system never
        // holds a half-made one. Once attached, it can be found by its reference, which is all the
        // generators are given.
        ASSERT_EQ(final.ThisYear().Init("final", 4), 0);
        Core().compSystem.AttachStageNode(&final);
        // The user's club is left out, so that a test can add it later as a further club.
        for (const cClub& club : Core().clubs)
            if (clubs.size() < 4 && club.GetRef() != Own()) clubs.push_back(club.GetRef());
    }
    // A domestic cup whose current round is a stage of these clubs, rated in this order.
    cPnPComp* CupRound(uint32_t roundType, std::initializer_list<int32_t> ratings)
    {
        for (int32_t n = 1; n <= cPnPCompSystem::kHighestNumber; ++n)
        {
            cPnPComp* cup = Core().compDefinitions.Find(n);
            if (!cup || !cup->IsDomesticCup()) continue;
            for (cCompStage* stage : Core().compSystem.GetStages())
            {
                if (stage->GetCompRef().index != n) continue;
                // The round type takes up five bits from bit 21 on. They are cleared first, since
                // OR alone would mix old and new: 5 over 13 would stay 13.
                const uint32_t rules = (stage->GetRulesWord() & ~(0x1Fu << 21)) | roundType << 21;
                EXPECT_TRUE(stage->SetRules(rules, stage->GetMatchRulesWord() | 1u << 4));
                stage->ThisYear().ClearRows();
                // Clearing removes the rows but does not provide slots, so a table that never had
                // any is set up here with 8.
                if (!stage->ThisYear().HasSlots()) stage->ThisYear().Init("round", 8);
                size_t i = 0;
                for (int32_t rating : ratings)
                {
                    stage->ThisYear().AddClub(clubs[i]);
                    clubs[i++].GetClub()->SetRatingByte(static_cast<uint8_t>(rating));
                }
                // The round is kept in the cup's definition as well as in the stage's rules, and
                // both are set so that they agree.
                cup->SetRoundType(roundType);
                cupStage = stage;
                return cup;
            }
        }
        // ADD_FAILURE works in a function that returns a value, where ASSERT does not compile. The
        // test fails but goes on, so the null has to be handled by the caller.
        ADD_FAILURE() << "no domestic cup with a stage";
        return nullptr;
    }

    // The word final has a special meaning only in certain places in C++, so it is allowed as a
    // name.
    cCompStage final;
    cCompStage* cupStage = nullptr;
    std::vector<RecordRef> clubs;
};

TEST_F(CupNewsTest, ATieBetweenCloseSidesKeepsTheFirstAsTheLead)
{
    final.ThisYear().AddClub(clubs[0]);
    final.ThisYear().AddClub(clubs[1]);
    // Ratings of 50 and 52 count as close; 60 against 52 further down is a clear lead. The limit
    // lies somewhere between a difference of 2 and one of 8.
    clubs[0].GetClub()->SetRatingByte(50);
    clubs[1].GetClub()->SetRatingByte(52);
    EXPECT_EQ(Chosen(1600, {final.GetId()}), Ids(1588, 3));
    EXPECT_EQ(Params().club1, clubs[1]) << "the better rated first";
    EXPECT_EQ(Params().competition3, RecordRef(cPnPComp::kEuropeanLeague, kKindCup));

    // A clear favourite: either club may lead, each with its own three wordings.
    clubs[0].GetClub()->SetRatingByte(60);
    for (int i = 0; i < 40; ++i)
    {
        const Outcome out = Run(1600, {final.GetId()});
        ASSERT_GE(out.templateId, 1582);
        ASSERT_LE(out.templateId, 1587);
        EXPECT_EQ(Params().club1, out.templateId < 1585 ? clubs[0] : clubs[1]);
    }
    final.ThisYear().AddClub(clubs[2]);
    EXPECT_EQ(Run(1600, {final.GetId()}).result, 1) << "not a two-club tie";
}

TEST_F(CupNewsTest, TheLastFourNeverNameTheSecondRated)
{
    // The clubs are added out of order on purpose, so that the draw must go by rating and not by
    // row: 90 is clubs[1], 80 clubs[3], 70 clubs[0] and 60 clubs[2].
    const cPnPComp* cup = CupRound(13, {70, 90, 60, 80});
    ASSERT_NE(cup, nullptr);
    std::set<uint16_t> named;
    for (int i = 0; i < 60; ++i)
    {
        const Outcome out = Run(1573, {cup->GetRef()});
        ASSERT_EQ(out.result, 0);
        EXPECT_GE(out.templateId, 1573);
        EXPECT_LE(out.templateId, 1581);
        named.insert(Params().club1.index);
    }
    EXPECT_EQ(named, (std::set<uint16_t>{clubs[1].index, clubs[0].index, clubs[2].index}))
        << "90, 70 and 60; never 80";
    // One of the last clubs: only the first of four is at a place the draw can name.
    for (int i = 0; i < 40; ++i)
        if (Run(1564, {static_cast<int32_t>(cup->GetNumber())}).result == 0)
        {
            EXPECT_EQ(Params().club1, clubs[1]);
        }

    cupStage->ThisYear().AddClub(Own());
    EXPECT_EQ(Run(1573, {cup->GetRef()}).result, 7) << "five clubs left";
}

TEST_F(CupNewsTest, ACupTieIsWordedByItsRound)
{
    CupRound(5, {50, 50});
    EXPECT_EQ(Chosen(1158, {clubs[0], cupStage->GetId()}), Ids(1158, 3));
    // The second club is the user's, although it has no row in this stage: it does not come from
    // the table.
    EXPECT_EQ(Params().club2, Own());
    CupRound(3, {50, 50});
    EXPECT_EQ(Run(1158, {clubs[0], cupStage->GetId()}).result, 1) << "no wording for the round";
}

using PlayersOfTheYearTest = MatchDayGeneratorTest;

TEST_F(PlayersOfTheYearTest, AStarWhoPlayedMostOfHisClubsMatchesIsNamed)
{
    // The first run shows the state without a star: a message is still posted, only without a
    // name.
    const Outcome none = Run(1745, {});
    EXPECT_EQ(none.result, 0);
    EXPECT_GE(none.templateId, 1745);
    EXPECT_LE(none.templateId, 1747);
    EXPECT_FALSE(Params().person1.IsSet()) << "nobody reaches ability 88 in the sample";

    cPlayer& star = PlayerAt(true);
    star.SetPeakAbility(99);
    star.SetDevelopmentFactor(255);
    ASSERT_GT(star.CalcAbility(), 87);
    cFixture* played[3] = {Add(-9, Own(), rival, true), Add(-5, rival, Own(), true),
                           Add(-2, Own(), rival, true)};
    // This match decides the last check: if it counted, two matches of four would not be more than
    // half, and the star would not be named. Without it he has two of three.
    Add(5, Own(), rival); // not played: not counted
    Line(*played[0], star.GetRef(), 0, 0);
    ASSERT_EQ(Run(1745, {}).result, 0);
    EXPECT_FALSE(Params().person1.IsSet()) << "one match of three is not more than half";
    Line(*played[1], star.GetRef(), 1, 0);
    ASSERT_EQ(Run(1745, {}).result, 0);
    EXPECT_EQ(Params().person1, star.GetRef());
    EXPECT_EQ(Params().club1, Own());
    EXPECT_FALSE(Params().person2.IsSet());
}
} // namespace
