/*
 * Runs the generators of club messages by type number and checks the result code, the template
 * picked and the fields written for the text. Run() returns the first two, and Params() holds the
 * fields of the latest run, so they are read before the next one. Fixtures with a SetUp() of their
 * own call their parent's first, because the user's club must exist before its sponsor deal or
 * table row can be looked up. Result 0 with template 0 means that nothing is posted; a refusal is
 * a result other than 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/sponsor_contract.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "generator_fixture.h"

namespace
{
// The human manager takes a club of a running league.
class ClubGeneratorTest : public OwnGeneratorTest
{
protected:
    // The first club with a league index other than 0 is taken, so tests that look up the league's
    // stage, table or definition have something to find. Index 1 is only the fallback for a world
    // where no club has a league.
    int32_t UserClubIndex() override
    {
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().index != 0) return club.GetRef().index;
        return 1;
    }
};

TEST_F(ClubGeneratorTest, MoneyAndStaffReports)
{
    cClub& club = *Core().clubs.Get(UserClub().GetRef().index);
    club.SetBankBalance(-200000);
    ASSERT_EQ(Run(1325, {club.GetRef()}).result, 0);
    EXPECT_EQ(Params().money, 0); // a club in debt shows nothing to spend
    club.SetBankBalance(350000);
    ASSERT_EQ(Run(1325, {club.GetRef()}).result, 0);
    EXPECT_EQ(Params().money, 350000);
    // The argument's kind is checked: a player where the club belongs is refused with 4.
    EXPECT_EQ(Run(1325, {PlayerAt(true).GetRef()}).result, 4);
}

// The sponsor's bonuses come out of one instalment of the user's club's deal, booked on every post.
class SponsorBonusTest : public ClubGeneratorTest
{
protected:
    // A failed ASSERT in here ends SetUp() and GoogleTest then skips the test body, so the tests
    // can use the deal without checking it again.
    void SetUp() override
    {
        ClubGeneratorTest::SetUp();
        const RecordRef sponsor(UserClub().GetRef().index, 28);
        // The cast gives null both when no record has this reference and when the record is of
        // another type; a deal is created in either case.
        deal = dynamic_cast<cSponsorContract*>(Core().contracts.FindByRef(sponsor));
        if (!deal) deal = CreateSponsorContract(UserClub().GetRef());
        ASSERT_NE(deal, nullptr);
        // One instalment is 1,000,000 / 4 = 250,000. The bookings expected in the tests are shares
        // of this figure, so a change of amount or years changes them all.
        deal->amount = 1000000;
        deal->years = 4;
        // The manager's bonuses as the figures below expect them, whatever the first contract gave.
        auto* contract = dynamic_cast<cUserContract*>(
            Core().contracts.FindPersonContract(UserClub().GetRef(), User().GetRef()));
        ASSERT_NE(contract, nullptr);
        // Three different amounts, so that a payment shows which clause it came from: type 741
        // pays the 5000 of clause 0, type 756 the 1000 of clause 2.
        contract->clauses[0] = 5000;
        contract->clauses[1] = 2500;
        contract->clauses[2] = 1000;
    }
    cUserManager& User() const { return *Core().users.GetCurrentUser(); }
    int32_t SponsorLine() const { return LineOf(31); }
    // The season's ledger line that a category books.
    int32_t LineOf(int32_t category) const
    {
        // A category is not itself a line number: LineOfCategory() translates it first. The tests
        // compare a line with its earlier value, as it may hold other bookings of the season
        // already.
        return User().Ledger().GetLine(cClubFinance::kThisSeason, cClubFinance::LineOfCategory(category));
    }
    cSponsorContract* deal = nullptr;
};

TEST_F(SponsorBonusTest, EachPostBooksItsShareOfOneInstalment)
{
    const int32_t before = SponsorLine(), earnings = User().GetPersonalEarnings();
    // The manager's bonus is the club's expense, with his wage, not prize money coming in.
    const int32_t prizes = LineOf(28), wages = LineOf(10);
    // The second round shows that the bonus is not limited to one payment: the sponsor line is up
    // by 125,000 after the first post and by 250,000 after the second, while the manager has
    // earned 1000 and then 2000.
    for (int post = 1; post <= 2; ++post)
    {
        const Outcome out = Run(756, {});
        ASSERT_EQ(out.result, 0);
        EXPECT_GE(out.templateId, 756);
        EXPECT_LE(out.templateId, 758);
        EXPECT_EQ(Params().money, 125000); // 1,000,000 / 4 x 50 %
        EXPECT_EQ(SponsorLine() - before, 125000 * post);
        EXPECT_EQ(User().GetPersonalEarnings() - earnings, 1000 * post); // the contract's third bonus
        EXPECT_EQ(LineOf(10) - wages, 1000 * post);
        EXPECT_EQ(LineOf(28), prizes);
    }
    // 12,500 is 5 % of the 250,000 instalment.
    ASSERT_EQ(Run(753, {}).result, 0);
    EXPECT_EQ(Params().money, 12500);
    EXPECT_EQ(User().GetPersonalEarnings() - earnings, 2000); // 753 pays the manager nothing

    deal->years = 0; // no instalments: nothing booked, refused
    // Read afresh here, so that whatever type 753 booked is not taken for a booking of the refused
    // post.
    const int32_t kept = SponsorLine();
    EXPECT_EQ(Run(756, {}).result, 1);
    EXPECT_EQ(SponsorLine(), kept);
}

// The money is booked before the competition is looked at, and the refusal does not take it back.
// A caller that tries again after a refusal must therefore expect a second booking.
TEST_F(SponsorBonusTest, AWrongCompetitionRefusesAfterTheMoneyIsBooked)
{
    // Both references have index 1 and differ only in kind, so it is the kind alone that decides
    // between refusal and success below.
    const RecordRef cup(1, kKindCup), league(1, kKindLeague);
    const int32_t before = SponsorLine(), earnings = User().GetPersonalEarnings();
    EXPECT_EQ(Run(741, {cup}).result, 9);
    EXPECT_EQ(SponsorLine() - before, 50000);                 // 20 % of 250,000
    EXPECT_EQ(User().GetPersonalEarnings() - earnings, 5000); // the first bonus
    EXPECT_EQ(Run(744, {league}).result, 7);
    // The first 50,000 stay booked, and type 744 adds 15 % of 250,000 = 37,500 although it was
    // refused as well.
    EXPECT_EQ(SponsorLine() - before, 50000 + 37500);
    ASSERT_EQ(Run(741, {league}).result, 0);
    EXPECT_EQ(Params().competition1, league);
    ASSERT_EQ(Run(747, {cup}).result, 0);
    EXPECT_EQ(Params().competition3, cup);
}

TEST_F(SponsorBonusTest, NoHumanManagerNoBooking)
{
    TestGame fresh;
    MessageParams params;
    const MessageArgs none;
    // The call is put together by hand because it has to carry the informer of the fresh game, not
    // that of the fixture's game. The answer is 1, the same as for a deal without instalments.
    GeneratorCall call{756, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(756)(call), 1);
}

TEST_F(ClubGeneratorTest, PhysioNotesWithoutAPhysioPostNothingWithoutRefusing)
{
    // The test holds for a club with or without a physio: with one, each type has two wordings to
    // choose from; without one, the result is still 0 but no template is picked.
    const bool hasPhysio = UserClub().Personnel().GetPhysioRef().IsOfKind(kKindPhysio);
    for (int32_t type : {1911, 1914, 1917, 1920})
    {
        const Outcome out = Run(type, {});
        EXPECT_EQ(out.result, 0) << type;
        if (hasPhysio)
            EXPECT_EQ(Chosen(type, {}), Ids(type, 2)) << type;
        else
            EXPECT_EQ(out.templateId, 0) << type;
    }
    TestGame fresh; // no human manager, no club: no note and no refusal
    MessageParams params;
    const MessageArgs none;
    GeneratorCall call{1911, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(1911)(call), 0);
    // A null choice together with result 0 is how a generator says that there is nothing to post.
    EXPECT_EQ(call.chosen, nullptr);
}

// A generator may post another message while its own is still being put together, and both go
// through the same inbox. The outer message's fields must be the ones left in GetParams() when
// PostMessage() returns.
TEST_F(ClubGeneratorTest, NestedBoardPostsLeaveTheOuterMessageItsOwnFields)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    // The inbox is emptied first, so that a message of type 642 found below can only come from
    // this post.
    inbox.PurgeAll();
    const RecordRef club = UserClub().GetRef(), user = Core().users.GetCurrentUserRef();
    const RecordRef league = UserClub().GetLeagueRef();

    cMessage* review = inbox.PostMessage(226, RecordRef(1, kKindGameNotice), user);
    ASSERT_NE(review, nullptr);
    EXPECT_GE(inbox.FindMessageOfType(642), 1); // the board's word came with it
    EXPECT_EQ(inbox.GetParams().club1, club);
    EXPECT_EQ(inbox.GetParams().competition1, league);
    EXPECT_EQ(inbox.GetParams().manager, user);

    inbox.PurgeAll();
    const RecordRef other = PlayerAt(false).GetClubRef();
    // The arguments after the notice are club, league and other club, and they end up in club1,
    // competition3 and club2. The manager is not among them: the generator fills him in itself.
    cMessage* season = inbox.PostMessage(61, RecordRef(1, kKindGameNotice), club, league, other);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(inbox.GetParams().club1, club);
    EXPECT_EQ(inbox.GetParams().club2, other);
    EXPECT_EQ(inbox.GetParams().competition3, league);
    EXPECT_EQ(inbox.GetParams().manager, user);
}

TEST_F(ClubGeneratorTest, CasesOutsideTheirListsPostNothing)
{
    const RecordRef club = UserClub().GetRef();
    // The first argument selects a case, and each case has its own group of wordings. Case 2 of
    // type 1098 leads to the group from 1095, so a group may lie below the type's own number; case
    // 7 has no group and gives template 0.
    EXPECT_EQ(Chosen(1098, {2, club}), Ids(1095, 3));
    EXPECT_EQ(Run(1098, {7, club}).templateId, 0);
    EXPECT_EQ(Chosen(1010, {5, club}), Ids(1022, 3));
    EXPECT_EQ(Run(1010, {0, club}).templateId, 0);
    // Unlike an unknown case, a reference that does not fit gets a refusal code, here 10.
    EXPECT_EQ(Run(511, {RecordRef(1, kKindPhysio)}).result, 10);
}
} // namespace

namespace
{
// The user's club in its league's running table.
class SeasonGeneratorTest : public ClubGeneratorTest
{
protected:
    void SetUp() override
    {
        ClubGeneratorTest::SetUp();
        const RecordRef league = UserClub().GetLeagueRef();
        // Stage and definition are both looked up by the league's index, which is why the parent's
        // choice of a club with a league matters here.
        stage = Core().compSystem.GetStageOfComp(league.index);
        ASSERT_NE(stage, nullptr);
        row = stage->GetDisplayTable().FindClubRow(UserClub().GetRef());
        ASSERT_NE(row, nullptr);
        definition = Core().compDefinitions.Find(league.index);
        ASSERT_NE(definition, nullptr);
    }
    cCompStage* stage = nullptr;
    cCompTableRow* row = nullptr;
    const cPnPComp* definition = nullptr;
};

TEST_F(SeasonGeneratorTest, SeasonFiguresChooseByPointsWinsAndLosses)
{
    // A club of a running league with a league above (72) or below it (69), and its table row.
    const auto find = [&](bool up, RecordRef& club, cCompTableRow*& clubRow, const cCompStage*& clubStage)
    {
        for (const cClub& c : Core().clubs)
        {
            const cPnPComp* d = Core().compDefinitions.Find(c.GetLeagueRef().index);
            const cCompStage* s = d ? Core().compSystem.GetStageOfComp(c.GetLeagueRef().index) : nullptr;
            // An unset reference stands in for a missing definition, so that one test below covers
            // a league without a definition, without a stage or without a linked league.
            const RecordRef linked = !d ? RecordRef() : up ? d->GetUpRef() : d->GetDownRef();
            if (!s || !linked.IsSet() || !c.Personnel().GetManagerRef().GetManager()) continue;
            clubRow = s->GetDisplayTable().FindClubRow(c.GetRef());
            if (!clubRow) continue;
            club = c.GetRef();
            clubStage = s;
            return true;
        }
        return false;
    };
    RecordRef club;
    cCompTableRow* clubRow = nullptr;
    const cCompStage* clubStage = nullptr;
    ASSERT_TRUE(find(true, club, clubRow, clubStage));
    // Taken before the row is reset. The same place is expected in the message later, so changing
    // a row's figures must not move the club in the display table.
    const int32_t position = clubStage->GetDisplayTable().FindClubPosition(club);
    *clubRow = cCompTableRow{clubRow->club};
    EXPECT_EQ(Run(72, {club}).result, 0);
    EXPECT_EQ(Run(72, {club}).templateId, 0); // no points, no promotion news
    // The same 61 points appear as number2 in type 72 but as number1 in type 73.
    clubRow->points = 61;
    ASSERT_EQ(Run(72, {club}).templateId, 72);
    EXPECT_EQ(Params().number1, position);
    EXPECT_EQ(Params().ordinal, position);
    EXPECT_EQ(Params().number2, 61);
    EXPECT_EQ(Params().competition1,
              Core().compDefinitions.Find(club.GetClub()->GetLeagueRef().index)->GetUpRef());
    ASSERT_EQ(Run(73, {club}).templateId, 73);
    EXPECT_EQ(Params().number1, 61);

    ASSERT_TRUE(find(false, club, clubRow, clubStage));
    *clubRow = cCompTableRow{clubRow->club};
    EXPECT_EQ(Chosen(69, {club}), (std::set<int32_t>{124}));
    // With 3 wins and 20 losses the choice moves from 124 to the group 69 to 71. Wording 71 gives
    // the losses, 20, and then 3 + 20 = 23.
    clubRow->wins = 3;
    clubRow->losses = 20;
    EXPECT_EQ(Chosen(69, {club}), (std::set<int32_t>{69, 70, 71}));
    // The wording is drawn anew on each run, so the figures are checked only on the runs that come
    // out as 71.
    for (int i = 0; i < 20; ++i)
        if (Run(69, {club}).templateId == 71)
        {
            EXPECT_EQ(Params().number1, 20);
            EXPECT_EQ(Params().number2, 23);
        }

    EXPECT_EQ(Run(69, {RecordRef(1, kKindPlayer)}).result, 4);
    EXPECT_EQ(Run(73, {PlayerAt(true).GetRef()}).result, 4);
}

TEST_F(SeasonGeneratorTest, ManagerOfTheMonthPostsTheBoardsWordFirstAndKeepsHisOwnFields)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    const RecordRef user = Core().users.GetCurrentUserRef(), club = UserClub().GetRef();
    // Next week's league match against the club above or below in the table.
    const cCompTable& table = stage->GetDisplayTable();
    // The leader is the opponent unless the user's club leads itself; then it is the second.
    // Either way the club never meets itself.
    const RecordRef opponent = table.GetClubRefAt(table.FindClubPosition(club) == 1 ? 2 : 1);
    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    const uint32_t today = Core().clock.GetDate().GetDateMinutes();
    if (!fixtures.FindNextFixture(club, stage->GetCompRef()))
    {
        // No next match: refused, after the board's word.
        EXPECT_EQ(inbox.PostMessage(89, RecordRef(1, kKindGameNotice), user), nullptr);
        EXPECT_GE(inbox.FindMessageOfType(637), 1);
        // The refused post has left its board message behind. Without this purge the later search
        // for type 637 would find that one and prove nothing about the second post.
        inbox.PurgeAll();
        // The date counts in minutes: 7 x 1440 is a week, and 900 more are 15 hours.
        ASSERT_NE(fixtures.AddFixture(0, today + 7 * 1440 + 900, stage, opponent.index, club.index, 0),
                  nullptr);
    }
    // Looked up again, so that the checks below hold whether the fixture was there from the start
    // or has just been added.
    const cFixture* next = fixtures.FindNextFixture(club, stage->GetCompRef());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(inbox.PostMessage(89, RecordRef(1, kKindGameNotice), user), nullptr);
    EXPECT_GE(inbox.FindMessageOfType(637), 1);
    const MessageParams& p = inbox.GetParams();
    EXPECT_EQ(p.manager, user);
    EXPECT_EQ(p.club1, club);
    EXPECT_EQ(p.club2, next->GetOpponentRef(club));
    EXPECT_EQ(p.ordinal, stage->GetDisplayTable().FindClubPosition(club));
    const int32_t month = Core().clock.GetDate().GetMonth();
    // The message is about the month before the current one: 5 in June, and 12 in January, where
    // plain subtraction would give 0.
    EXPECT_EQ(p.month, month == 1 ? 12 : month - 1);
}
} // namespace

namespace
{
TEST_F(ClubGeneratorTest, ScoutReportsWithAnEmptyCompetitionNameOnlyTheCountry)
{
    if (!GetUserScout()) GTEST_SKIP() << "the user's club has no scout";
    const RecordRef country = *UserClub().GetCountryRef();
    // Where the reference leads to no competition, the wordings come from another group, 1929
    // instead of 1932, and for type 1999 from the single template 1998.
    EXPECT_EQ(Chosen(1932, {RecordRef(31268, kKindLeague), country}), Ids(1929, 3));
    EXPECT_EQ(Chosen(1932, {UserClub().GetLeagueRef(), country}), Ids(1932, 3));
    EXPECT_EQ(Chosen(1999, {RecordRef(31268, kKindLeague), country}), (std::set<int32_t>{1998}));
}
} // namespace

namespace
{
TEST_F(ClubGeneratorTest, StadiumProjectAdviceNamesTheProjectsGround)
{
    for (int32_t type : {866, 869, 1973, 1976, 1979, 1982})
        EXPECT_EQ(Chosen(type, {}), Ids(type, 2)) << type;
    const cStadiumCentre* project = GetUserStadiumCentre();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(Run(1979, {}).result, 0);
    EXPECT_EQ(Params().stadium, project->GetSecondRef());

    // Type 866 still picks a template here, whereas the sponsor's bonus refuses without a manager.
    // The text then has to do without a stadium.
    TestGame fresh; // no human manager: the advice names no ground
    MessageParams params;
    const MessageArgs none;
    GeneratorCall call{866, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(866)(call), 0);
    ASSERT_NE(call.chosen, nullptr);
    EXPECT_FALSE(params.stadium.IsSet());
}
} // namespace

namespace
{
// The television money names the league it comes from; for a club outside every league of the game (club 3 of
// the test world) it is announced all the same, its league naming nothing.
class LeaguelessGeneratorTest : public OwnGeneratorTest
{
protected:
    int32_t UserClubIndex() override { return 3; }
};

TEST_F(ClubGeneratorTest, TelevisionMoneyNamesItsLeague)
{
    // Checked first, because the comparison below would also pass with a reference that leads to
    // no league.
    ASSERT_NE(UserClub().GetLeagueRef().GetCompetition(), nullptr);
    ASSERT_EQ(Run(782, {220000, 3}).result, 0);
    EXPECT_EQ(Params().competition1, UserClub().GetLeagueRef());
    EXPECT_EQ(Params().money, 220000);
}

TEST_F(LeaguelessGeneratorTest, TelevisionMoneyWithoutALeagueIsAnnouncedAllTheSame)
{
    ASSERT_EQ(UserClub().GetLeagueRef().GetCompetition(), nullptr) << "club 3 plays in no league of the test world";
    EXPECT_EQ(Run(782, {220000, 3}).result, 0);
    // The club's league reference is passed on as it stands, even though it leads to no
    // competition.
    EXPECT_EQ(Params().competition1, UserClub().GetLeagueRef());
}
} // namespace
