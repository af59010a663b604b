// The club board on a small real game: a league stage whose table is set by hand stands for the running
// season of the clubs' league.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/board.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/people/user_manager.h"
#include "game/world/name_generator.h"
#include "league_table_support.h"
#include "support/test_game.h"

namespace
{
// The game clock counts minutes, so a day is 24 * 60.
constexpr uint32_t kDay = 1440;

// Adds the clubs' ratings to the hand-made table of the base fixture, so that a test knows each
// club's place and strength by its index.
class BoardTest : public HandTableTest
{
protected:
    // Clubs of the board's own country (29) first.
    void SetUp() override
    {
        SetUpTable(29);
        // The largest table here takes 24 clubs, and another test uses clubs[22] as a club outside
        // a table of 20.
        ASSERT_GE(clubs.size(), 24u);
    }

    // The first n clubs in the table, in this order, each of the league and the tier, rated 90, 68, 67, ...
    void MakeTable(int32_t n, uint32_t tier)
    {
        HandTableTest::MakeTable(n, tier);
        // The leader stands well clear of the rest: index 1 gets 69, index 2 gets 68 and index 19
        // gets 51. Tests that need a closer rival raise a rating afterwards.
        for (int32_t i = 0; i < n; ++i)
            clubs[static_cast<size_t>(i)]->SetRatingByte(static_cast<uint8_t>(i == 0 ? 90 : 70 - i));
    }
};

TEST_F(BoardTest, ExpectationOfATwentyClubTopDivision)
{
    MakeTable(20, 1);
    cClub& second = *clubs[1];
    const RecordRef board(second.GetIndex(), kKindClubBoard);
    // Five points behind the leader's 90 the board expects the title; at 75, fifteen behind, it
    // expects only a challenge for it.
    second.SetRatingByte(85);
    EXPECT_EQ(second.ReviewBoardExpectation(true), 1);
    // Posts returns what has come in since its last call, so each call also clears the way for the
    // next check.
    std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgBoardExpectsTitle);
    EXPECT_EQ(posts[0].about, board);
    EXPECT_EQ(posts[0].args[0].ref, league->GetRef());

    second.SetRatingByte(75);
    EXPECT_EQ(second.ReviewBoardExpectation(true), 2);
    EXPECT_EQ(Posts()[0].type, kMsgBoardExpectsTitleChallenge);

    // Ranked 17th of 20: beyond q80 = 16.
    EXPECT_EQ(clubs[16]->ReviewBoardExpectation(false), 6);
    // With false the expectation is still worked out and returned, but no message goes out.
    EXPECT_TRUE(Posts().empty());
    // Index 15 is the 16th club, exactly on the limit of 16, and still belongs to the better
    // group.
    EXPECT_EQ(clubs[15]->ReviewBoardExpectation(false), 5);

    // A club of the league that its table does not hold, and a tier outside 1..4: no message.
    clubs[22]->SetLeagueRef(league->GetRef());
    // Outside the table the club gets the same 5 as the 16th club above, but without a message
    // even though one is asked for.
    EXPECT_EQ(clubs[22]->ReviewBoardExpectation(true), 5);
    clubs[3]->SetTier(0);
    EXPECT_EQ(clubs[3]->ReviewBoardExpectation(true), 0);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(BoardTest, ExpectationOfALowerTierAtHomeNamesTheCompetitionAbove)
{
    // Tier 3 has a league above it, which the promotion message has to name.
    MakeTable(24, 3);
    ASSERT_EQ(clubs[4]->GetCountryRef()->index, 29);
    // 24 clubs: q15 = 3, q30 = 7, q50 = 12.
    EXPECT_EQ(clubs[4]->ReviewBoardExpectation(true), 8);
    // Index 4 is the 5th club, past q15 = 3 but within q30 = 7, hence 8. The 1st club falls within
    // q15 and gets 7; the 11th lies between q30 and q50 = 12 and gets 9.
    const std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgBoardExpectsPromotionChallenge);
    EXPECT_EQ(posts[0].args[0].ref, league->GetUpRef());
    EXPECT_EQ(clubs[0]->ReviewBoardExpectation(false), 7);
    EXPECT_EQ(clubs[10]->ReviewBoardExpectation(false), 9);
}

TEST_F(BoardTest, ConcernsAndWarningsOfTheHumanManagersClub)
{
    MakeTable(20, 1);
    cClub& last = *clubs[19];
    // Both concerns are -1 while no human manages the club.
    EXPECT_EQ(last.GetFinanceConcern(), -1);
    EXPECT_EQ(last.GetPositionConcern(), -1);
    ASSERT_EQ(game.JoinAsManager(last.GetIndex()), 0);
    cUserManager& user = *Core().users.GetCurrentUser();
    last.SetTier(1);

    // Funds of 0 in tier 1: x = 2,000,000 / 22,000,000.
    user.SetTransferBudget(0);
    // The concern falls as x rises: x = 0.0909 leaves 90.9, cut to 90. At -2,000,000 x is 0 and
    // the concern 100; at 20,000,000 x is 1 and the concern 0.
    EXPECT_EQ(last.GetFinanceConcern(), 90);
    user.SetTransferBudget(-2000000);
    EXPECT_EQ(last.GetFinanceConcern(), 100);
    user.SetTransferBudget(20000000);
    EXPECT_EQ(last.GetFinanceConcern(), 0);

    EXPECT_EQ(last.GetPositionConcern(), -1) << "no target yet";
    last.SetBoardTarget(20);
    // The club is 20th, so a target of 20 is met exactly and gives 50. A target of 1 leaves it
    // nineteen places short and gives 97.
    EXPECT_EQ(last.GetPositionConcern(), 50);
    last.SetBoardTarget(1);
    EXPECT_EQ(last.GetPositionConcern(), 97);

    // The position warns; funds at 90 do not.
    user.SetTransferBudget(0);
    // Clears earlier messages so that the count below covers the warning alone.
    Posts();
    EXPECT_EQ(last.CheckEndOfSeasonWarnings(), 1);
    std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgUserGoneAway);
    EXPECT_EQ(posts[0].about, last.GetRef());
    // By the same scale x is 1 / 22 here and the concern about 95. That is enough for a finance
    // warning, which now comes first.
    user.SetTransferBudget(-1000000);
    EXPECT_EQ(last.CheckEndOfSeasonWarnings(), 1);
    posts = Posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0].type, kMsgUserFinanceDown12);
    // The leader is not the human manager's club, so there is nothing to warn about.
    EXPECT_EQ(clubs[0]->CheckEndOfSeasonWarnings(), 0);
}

TEST_F(BoardTest, AcceptingAManagerByTheGapToTheClubsRating)
{
    // Any computer manager will do, since the ratings offered below are set relative to his own.
    const cManager* manager = nullptr;
    for (const cManager& m : Core().managers)
        if (!m.IsHumanManager())
        {
            manager = &m;
            break;
        }
    ASSERT_NE(manager, nullptr);
    const int32_t v = manager->GetRatingPercent();
    cClub& club = *clubs[0];
    struct Band
    {
        // The manager's rating less the rating he is measured against: -10 means he falls 10
        // points short.
        int32_t gap;
        // The draw is 0 to 4 and he is accepted up to this number, so 3 means four chances in five
        // and 1 means two in five.
        int32_t highestDraw; // -1 never, 5 always
    };
    // The pairs sit on both sides of each limit: -10 is always accepted and -11 needs a draw,
    // while -60 still has a chance and -61 has none.
    for (const Band band :
         {Band{-10, 5}, Band{0, 5}, Band{-11, 3}, Band{-20, 3}, Band{-21, 2}, Band{-30, 2}, Band{-31, 1},
          Band{-50, 1}, Band{-55, 1}, Band{-60, 1}, Band{-61, -1}, Band{-90, -1}})
        for (uint32_t seed : {7u, 1234u, 99999u, 424242u, 31337u})
        {
            // The seed is set twice so that the test's own draw and the one inside AcceptsManager
            // are the same number. This holds only while the deciding draw is the first one the
            // method makes.
            SetRandomSeed(seed);
            const bool expected =
                band.highestDraw == 5 ||
                (band.highestDraw >= 0 && NextRandom() % 5 <= static_cast<uint32_t>(band.highestDraw));
            SetRandomSeed(seed);
            EXPECT_EQ(club.AcceptsManager(manager->GetRef(), v - band.gap), expected)
                << band.gap << " " << seed;
        }
}

TEST_F(BoardTest, TheHumanManagerWaitsOutTheProtectionUnlessTheSwitchIsOn)
{
    cClub& club = *clubs[0];
    ASSERT_EQ(game.JoinAsManager(clubs[1]->GetIndex()), 0);
    const RecordRef user = Core().users.GetCurrentUserRef();
    club.StartManagerProtection();
    // A required rating of 0 would be no obstacle, so the refusal comes from the protection alone.
    EXPECT_FALSE(club.AcceptsManager(user, 0));
    g_ClubAlwaysAcceptManager = true;
    EXPECT_TRUE(club.AcceptsManager(user, 100));
    // The switch is global and would carry over into later tests if it stayed on.
    g_ClubAlwaysAcceptManager = false;
    // Closed up to the search date itself, open the minute after.
    Core().clock.SetTime(club.GetProtectedUntil());
    EXPECT_TRUE(club.IsClosedToApplications());
    Core().clock.SetTime(club.GetProtectedUntil() + 1);
    EXPECT_FALSE(club.IsClosedToApplications());
    EXPECT_TRUE(club.AcceptsManager(user, 0));
}

TEST_F(BoardTest, AnEmptyPostIsFilledAWeekAfterTheManagerLeft)
{
    cClub* club = nullptr;
    // The test needs a club whose post a computer manager holds, because his departure starts the
    // wait.
    for (cClub* c : clubs)
        if (c->Personnel().GetManagerRef().IsOfKind(kKindComputerManager))
        {
            club = c;
            break;
        }
    ASSERT_NE(club, nullptr);
    const RecordRef gone = club->Personnel().GetManagerRef();
    // Against a rating of 1, no manager rated 0 or more falls short by over a point, so ratings do
    // not stand in the way of an appointment.
    club->SetRatingByte(1);
    gone.GetManager()->Dismiss();
    const uint32_t left = club->Personnel().GetManagerLeft();
    ASSERT_NE(left, 0u);

    // The human manager of another club has applied here; the board does not take him.
    ASSERT_EQ(game.JoinAsManager(clubs[0] == club ? clubs[1]->GetIndex() : clubs[0]->GetIndex()), 0);
    cUserManager& user = *Core().users.GetCurrentUser();
    user.ApplyForJob(club->GetRef(), 0);
    club->StartManagerProtection(); // closed to his application for now

    // Exactly seven days is still too early; the post is filled from the next minute on.
    club->AppointManagerIfDue(left + 7 * kDay);
    EXPECT_FALSE(club->Personnel().GetManagerRef().IsSet());
    // Drops earlier messages so that only the news of the appointment is counted.
    Posts();
    club->AppointManagerIfDue(left + 7 * kDay + 1);
    const RecordRef appointed = club->Personnel().GetManagerRef();
    ASSERT_TRUE(appointed.IsOfKind(kKindComputerManager));
    EXPECT_NE(appointed, gone) << "a former manager is not chosen again";
    EXPECT_EQ(appointed.GetManager()->GetClubRef(), club->GetRef());
    // The appointment is news, and every application to the club is withdrawn.
    int32_t news = 0;
    for (const InformerPost& post : Posts())
        if (post.type == kMsgManagerJoinsClub)
        {
            ++news;
            EXPECT_EQ(post.about, RecordRef(0, kKindGameNotice));
            EXPECT_TRUE(post.args[0] == appointed);
            EXPECT_TRUE(post.args[1] == club->GetRef());
        }
    EXPECT_EQ(news, 1);
    EXPECT_FALSE(user.HasAppliedTo(club->GetRef()));
}

TEST_F(BoardTest, AComputerClubThatSacksItsManagerAppointsAnother)
{
    cClub* club = nullptr;
    for (cClub* c : clubs)
        if (c->Personnel().GetManagerRef().IsOfKind(kKindComputerManager))
        {
            club = c;
            break;
        }
    ASSERT_NE(club, nullptr);
    cManager& manager = *club->Personnel().GetManagerRef().GetManager();
    club->SetRatingByte(1);
    // Raised again before the second advance, so the test does not rely on the flag outlasting the
    // first day.
    club->SetDailyUpdateFlag(true);
    manager.SetJobSecurityAtReview(100);
    // Sets the present security far below the 100 of the last review, which puts him under threat.
    manager.SetJobSecurity(-10);
    ASSERT_TRUE(manager.IsUnderThreat());

    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_FALSE(club->Personnel().GetManagerRef().IsSet());
    EXPECT_FALSE(manager.GetClubRef().IsSet());
    club->SetDailyUpdateFlag(true);
    // Nine more days take the club past the week an empty post has to wait.
    ASSERT_EQ(game.AdvanceDays(9), 9);
    const RecordRef appointed = club->Personnel().GetManagerRef();
    EXPECT_TRUE(appointed.IsOfKind(kKindComputerManager));
    EXPECT_NE(appointed, manager.GetRef());
}

TEST_F(BoardTest, TheHumanManagersApplicationAndTheAnswerToTheOffer)
{
    cClub& club = *clubs[0];
    ASSERT_EQ(game.JoinAsManager(clubs[1]->GetIndex()), 0);
    cUserManager& user = *Core().users.GetCurrentUser();
    // No one leaves the post, so an application alone appoints nobody.
    EXPECT_TRUE(club.ApplyForManagerJob());
    EXPECT_TRUE(user.HasAppliedTo(club.GetRef()));

    // An empty post offered to him waits for his answer.
    if (cManager* manager = club.Personnel().GetManagerRef().GetManager()) manager->Dismiss();
    g_ClubAlwaysAcceptManager = true;
    Posts();
    // Eight days ahead is past the one-week wait, and the switch makes the board choose him
    // whatever his rating.
    club.AppointManagerIfDue(Core().clock.GetTime() + 8 * kDay);
    g_ClubAlwaysAcceptManager = false;
    EXPECT_EQ(club.GetPendingManager(), user.GetRef());
    const std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgBoardJobOfferToManager);
    // The message is about the board of the club he manages now; the club making the offer comes
    // second.
    EXPECT_EQ(posts[0].about, RecordRef(clubs[1]->GetIndex(), kKindClubBoard));
    EXPECT_EQ(posts[0].second, club.GetRef());
    // While an offer waits for his answer, he cannot apply to the same club again.
    EXPECT_FALSE(club.ApplyForManagerJob());

    // Refused: he joins the departures and is not chosen again.
    club.ResolveManagerOffer(user.GetRef(), false);
    EXPECT_FALSE(club.GetPendingManager().IsSet());
    EXPECT_TRUE(club.Personnel().IsFormerManagerOrDeparture(user.GetRef()));
}

TEST_F(BoardTest, AnAcceptedOfferEndsHisContractAndKeepsTheNewOne)
{
    cClub& oldClub = *clubs[1];
    cClub& newClub = *clubs[0];
    ASSERT_EQ(game.JoinAsManager(oldClub.GetIndex()), 0);
    const RecordRef user = Core().users.GetCurrentUser()->GetRef();
    cContractList& contracts = Core().contracts;
    ASSERT_NE(contracts.FindPersonContract(oldClub.GetRef(), user), nullptr);
    cUserContract offer;
    // Fills in the offer for this manager; the accepted contract must name both him and the new
    // club.
    newClub.MakeContractOffer(offer, user);

    newClub.ResolveManagerOffer(user, true, &offer);
    EXPECT_EQ(contracts.FindPersonContract(oldClub.GetRef(), user), nullptr);
    const cContract* kept = contracts.FindPersonContract(newClub.GetRef(), user);
    ASSERT_NE(kept, nullptr);
    // The list has to keep a contract of its own, because the offer is a local object that ends
    // with this test.
    EXPECT_NE(kept, &offer);
    EXPECT_FALSE(newClub.Personnel().IsFormerManagerOrDeparture(user));
}

TEST_F(BoardTest, ANewChairmanGreetsTheHumanManagerWithMoreJobSecurity)
{
    cClub& club = *clubs[0];
    // A computer club's chairman is not replaced.
    Posts();
    clubs[1]->ReplaceChairman();
    EXPECT_TRUE(Posts().empty());

    ASSERT_EQ(game.JoinAsManager(club.GetIndex()), 0);
    cUserManager& user = *Core().users.GetCurrentUser();
    const int32_t security = user.GetJobSecurity();
    const uint8_t seed = user.GetClubProfileSeed();
    char other[64], otherAfter[64];
    clubs[1]->GetChairmanName(other, sizeof other);
    Posts();
    club.ReplaceChairman();
    const std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgBoardNewChairman);
    EXPECT_EQ(posts[0].about, RecordRef(club.GetIndex(), kKindClubBoard));
    EXPECT_TRUE(posts[0].args[0] == club.GetRef());
    // The welcome is worth exactly 10 points of job security.
    EXPECT_EQ(user.GetJobSecurity(), security + 10);
    EXPECT_NE(user.GetClubProfileSeed(), seed);
    // Other boards keep their chairmen.
    clubs[1]->GetChairmanName(otherAfter, sizeof otherAfter);
    EXPECT_STREQ(other, otherAfter);

    // The new chairman's own figures come with him: over a few replacements his age, budget band, investment
    // rating and wage do not stay those of the first.
    const auto figures = [&club]
    {
        return std::vector<int64_t>{club.GetChairmanAge(), club.GetBudgetBand(), club.GetInvestmentRating(),
                                    club.GetBoardWage()};
    };
    const std::vector<int64_t> first = figures();
    std::vector<bool> changed(first.size(), false);
    for (int32_t i = 0; i < 12; ++i)
    {
        club.ReplaceChairman();
        const std::vector<int64_t> now = figures();
        // One change is enough for each figure. A new chairman can happen to match the first in
        // age or wage, so a single replacement would prove little.
        for (size_t k = 0; k < now.size(); ++k)
            changed[k] = changed[k] || now[k] != first[k];
    }
    for (size_t k = 0; k < changed.size(); ++k)
        EXPECT_TRUE(changed[k]) << "figure " << k;
}
} // namespace

namespace
{
TEST_F(BoardTest, TheChairmanIsNamedFromTheClubAndTheGame)
{
    // The screens read the name every frame: a read draws nothing from the game's sequence, even where the
    // club's country has too few names of its own and another country's are taken.
    const cNameGenerator& names = Core().nameGenerator;
    const auto borrowed = std::find_if(clubs.begin(), clubs.end(), [&names](const cClub* c)
                                       { return !names.IsUsableCountry(*c->GetCountryRef()); });
    ASSERT_NE(borrowed, clubs.end()) << "a club of a country with too few names";
    ASSERT_GT(names.GetUsableCount(), 0);
    const cClub& club = **borrowed;
    char name[64], shortName[64], cut[6];
    // Taken before the first name is read and compared after the reads, so that any draw from the
    // game's sequence shows up.
    const uint32_t sequence = GetRandomSeed();
    club.GetChairmanName(name, sizeof name);
    club.GetChairmanShortName(shortName, sizeof shortName);
    const std::string first = club.GetChairmanFirstName();
    const std::string surname = club.GetChairmanSurname();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(surname.empty());
    EXPECT_EQ(std::string(name), first + " " + surname);
    // The short name is the first letter, a space and the surname, with no full stop.
    EXPECT_EQ(std::string(shortName), first.substr(0, 1) + " " + surname);
    EXPECT_EQ(club.GetChairmanFirstNameId(), club.GetChairmanFirstNameId()) << "the same every time";
    EXPECT_EQ(GetRandomSeed(), sequence);
    // Six bytes hold five characters and the terminating zero, so a longer name is cut rather than
    // written past the end.
    club.GetChairmanName(cut, sizeof cut);
    EXPECT_EQ(std::string(cut), std::string(name).substr(0, sizeof cut - 1));
}
} // namespace
