/*
 * Checks how contracts are timed, paid, renewed, ended and saved. The first tests drive single
 * contracts by hand, with a chosen time or clock. The others run in a game where a manager has
 * joined a club: they change a contract in the shared list, advance the days, and read the effect
 * in the manager's ledger, his inbox or the contract itself. Times are absolute counts of minutes,
 * so a contract's remaining life is its expiry less the current time. The list holds the
 * contracts, and loading a save fills it again, so contracts are looked up afresh after a load.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contracts.h"
#include "game/clubs/sponsor_contract.h"
#include "game/clubs/tv_contract.h"
#include "game/people/user_manager.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
// Minutes in a day, 24 * 60. The year of 525600 minutes used below is 365 of these.
constexpr uint32_t kDay = 1440;

// Reads in binary mode so that no byte is translated on the way. A file that can't be opened gives
// an empty vector, which is why the caller asserts that its save jobs succeeded before it compares
// two files.
std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A contract that keeps the base's daily rule and counts its payments.
class PlainContract : public cContract
{
public:
    int32_t GetKind() const override { return kTransfer; }
    uint16_t GetRecordSize() const override { return 80; }
    // Copies as the derived type, so that a clone made through a base pointer keeps these
    // overrides.
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<PlainContract>(*this); }
};
} // namespace

// Whole years are counted after adding 50 days: 315 days makes 365 and counts as one, 314 makes
// 364 and counts as none. The rounded count adds only 5 days, so 360 is a year and 359 is not.
// Months are full spans of 30 days without a margin, so 359 days gives 11.
TEST(Contract, YearsAndMonthsLeftKeepTheirMargins)
{
    struct Case
    {
        uint32_t left;
        int32_t years, rounded, months;
    };
    const Case cases[] = {
        {364 * kDay + 120, 1, 1, 12}, // the 72,000-minute margin counts it a year
        {315 * kDay, 1, 0, 10},
        {314 * kDay, 0, 0, 10},
        {360 * kDay, 1, 1, 12},
        {359 * kDay, 1, 0, 11},
        {2 * 525600 - 50 * kDay, 2, 1, 22},
    };
    // A start far from zero, so that a method which took the expiry for the time left would give
    // wildly wrong counts.
    const uint32_t now = 100000000;
    for (const Case& c : cases)
    {
        PlainContract contract;
        contract.expiry = now + c.left;
        EXPECT_EQ(contract.GetYearsLeft(now), c.years) << c.left;
        EXPECT_EQ(contract.GetYearsLeftRounded(now), c.rounded) << c.left;
        EXPECT_EQ(contract.GetMonthsLeft(now), c.months) << c.left;
    }
}

TEST(Contract, APaymentDueOnTheLastDayIsMadeBeforeItEnds)
{
    cGameClock clock;
    clock.Start(cDateTime(2008, 6, 22));
    PlainContract contract;
    const uint32_t start = clock.GetTime();
    // The last payment lies exactly one period back, so the next falls due at the very minute the
    // contract expires. On that minute the contract still stands and only pays; a day later the
    // result asks for payment and removal together.
    contract.period = 30 * kDay;
    contract.lastPayment = start - 30 * kDay;
    contract.expiry = start;
    EXPECT_EQ(contract.DailyUpdate(clock), cContract::kPay);
    EXPECT_FALSE(contract.expired);
    clock.SetTime(start + kDay);
    EXPECT_EQ(contract.DailyUpdate(clock), cContract::kPayAndRemove);
    EXPECT_TRUE(contract.expired);
    EXPECT_TRUE(contract.notified);
}

TEST(Contract, UserContractClausesComeFromItsExpiry)
{
    cUserContract a, b;
    // The expiries lie 77 minutes apart on the same day. The odd minutes are cut off, and equal
    // expiries then have to give equal clauses. The product, 2,880,000,000, is above the signed
    // range but fits the unsigned 32-bit time.
    a.Init(100000, 2000000 * kDay + 77, RecordRef(1, kKindUser), RecordRef(1, kKindClub));
    b.Init(100000, 2000000 * kDay, RecordRef(1, kKindUser), RecordRef(1, kKindClub));
    EXPECT_EQ(a.expiry, 2000000 * kDay);
    EXPECT_EQ(a.clauses[0], b.clauses[0]);
    EXPECT_EQ(a.clauses[2], b.clauses[2]);
    EXPECT_GE(a.clauses[0], 30000);
    EXPECT_LE(a.clauses[0], 49000);
    EXPECT_EQ(a.clauses[0] % 1000, 0);
    EXPECT_GE(a.clauses[1], 5000);
    EXPECT_LE(a.clauses[1], 14000);
    EXPECT_GE(a.clauses[2], 40000);
    EXPECT_LE(a.clauses[2], 59000);
}

TEST(Contract, ChecksumsCountWhatTheirKindsSay)
{
    cSponsorContract sponsor;
    sponsor.Reset();
    // The qualified call skips the sponsor's override and gives the common part alone. It is taken
    // before the sponsor's own fields are filled, and the sum below adds those by hand: 1 + 5 + 10
    // + 3 = 19.
    const uint32_t base = sponsor.cContract::GetChecksum();
    sponsor.sponsorNumber = 5;
    sponsor.amount = 0x01020304;
    sponsor.years = 3;
    sponsor.firstPayment = 1;
    // The sponsor's words enter by their bytes.
    EXPECT_EQ(sponsor.GetChecksum(), base + 1 + 5 + (1 + 2 + 3 + 4) + 3);

    // Television: only its last amount word and its setting bytes.
    cTvContract tv;
    const uint32_t defaults = tv.GetChecksum();
    // Neither the first amount nor the expiry enters the television sum, so changing both has to
    // leave it as it was.
    tv.amounts[0] += 1000;
    tv.expiry = 12345;
    EXPECT_EQ(tv.GetChecksum(), defaults);
    tv.settings[31] += 2;
    tv.amounts[28] += 7;
    EXPECT_EQ(tv.GetChecksum(), defaults + 9);
}

class ContractsTest : public TestGameTest
{
protected:
    // The manager takes the first club of a Harland league, whose broadcasters pay it in full.
    void SetUp() override
    {
        for (const cClub& club : Core().clubs)
        {
            RecordRef country;
            int32_t code = 0;
            // FindCompetition fills in the country, so its result has to be tested before the
            // index is read. Clubs whose league isn't found are passed over.
            if (Core().compDefinitions.FindCompetition(club.GetLeagueRef(), country, code) && country.index == 29)
            {
                human = club.GetRef();
                break;
            }
        }
        ASSERT_TRUE(human.IsSet());
        ASSERT_EQ(game.JoinAsManager(human.index), 0);
    }

    cContractList& List() { return Core().contracts; }
    // Needs the manager that SetUp joined to the game, as the pointer to the current user is
    // followed unchecked.
    cUserManager& User() { return *Core().users.GetCurrentUser(); }
    cClub& Club() { return *human.GetClub(); }
    uint32_t Now() { return Core().clock.GetTime(); }
    // Slots are numbered from 1 up to and including the capacity, and an empty one gives null.
    // This counts what lies in the inbox now, so tests of a new message either expect an exact
    // number or compare with a count taken earlier.
    int32_t CountMessages(int32_t type)
    {
        int32_t count = 0;
        for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
            if (const cMessage* message = Core().informer.GetMessage(slot); message && message->type == type) ++count;
        return count;
    }

    RecordRef human;
};

TEST_F(ContractsTest, TheManagerTheStaffTheSponsorAndTelevisionHaveContracts)
{
    const cClubPersonnel& staff = Club().Personnel();
    // A dynamic_cast of null is null, so one check covers both a missing contract and one of
    // another type.
    for (const RecordRef person : {staff.GetScoutRef(), staff.GetCoachRef(), staff.GetPhysioRef(),
                                   staff.GetCommercialManagerRef()})
        EXPECT_NE(dynamic_cast<cStaffContract*>(List().FindPersonContract(human, person)), nullptr) << person.kind;
    const auto* mine = dynamic_cast<cUserContract*>(List().FindPersonContract(human, User().GetRef()));
    ASSERT_NE(mine, nullptr);
    // The first contract the board agreed at the join: a year at 40,000 to 49,000.
    EXPECT_GE(mine->wage, 40000);
    EXPECT_LE(mine->wage, 49000);
    EXPECT_EQ(mine->expiry, Now() + 525600);
    ASSERT_NE(List().FindByOwnKind(0, cContract::kKindSponsor), nullptr);
    ASSERT_NE(Core().GetTvContract(), nullptr);
    EXPECT_TRUE(Core().GetTvContract()->active);
    // The game and the list have to point to the same object, not to two equal ones; otherwise a
    // renewal through one would not be seen through the other.
    EXPECT_EQ(Core().GetTvContract(), List().FindTvContract());

    // Leaving the club ends the sponsor deal, the staff's and the manager's contracts.
    User().SetClub(RecordRef());
    EXPECT_EQ(List().FindByOwnKind(0, cContract::kKindSponsor), nullptr);
    // Unlike the sponsor's deal, the television contract stays in place without a club and is only
    // switched off.
    EXPECT_FALSE(Core().GetTvContract()->active);
}

TEST_F(ContractsTest, AStaffContractIsPaidOnTheSecondAndWarnsOnce)
{
    auto* coach = dynamic_cast<cStaffContract*>(List().FindPersonContract(human, Club().Personnel().GetCoachRef()));
    ASSERT_NE(coach, nullptr);
    // Near enough for the warning to come on the first day, yet far enough that the contract can't
    // end within the 12 days played.
    coach->expiry = Now() + 80 * kDay;
    const int32_t line = cClubFinance::LineOfCategory(cStaffContract::kWageCategory);
    int32_t paid = User().Ledger().GetLine(cClubFinance::kThisSeason, line);
    // From 22 June to 4 July: the wages fall on 2 July only.
    for (int32_t day = 0; day < 12; ++day)
    {
        ASSERT_EQ(game.AdvanceDays(1), 1);
        const int32_t now = User().Ledger().GetLine(cClubFinance::kThisSeason, line);
        // Compares two truth values: the wage line has to change on the 2nd and stay put on every
        // other day.
        EXPECT_EQ(now != paid, Core().clock.GetDate().GetDay() == 2) << Core().clock.GetDate().GetDay();
        paid = now;
        EXPECT_TRUE(coach->warned);
    }
    EXPECT_EQ(CountMessages(410), 1);

    // The warning is saved with the contract, as it stood.
    ScratchRoot root;
    // Both values are tried, because a load that set the same one every time would still pass with
    // one of them.
    for (const bool warned : {true, false})
    {
        auto* kept = dynamic_cast<cStaffContract*>(List().FindPersonContract(human, Club().Personnel().GetCoachRef()));
        ASSERT_NE(kept, nullptr);
        kept->warned = warned;
        // The second argument chooses the direction: true saves the list, false loads it back.
        ASSERT_EQ(RunSaveJob("warned.sav", true, List()), 0);
        ASSERT_EQ(RunSaveJob("warned.sav", false, List()), 0);
        auto* loaded =
            dynamic_cast<cStaffContract*>(List().FindPersonContract(human, Club().Personnel().GetCoachRef()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->warned, warned);
    }
}

TEST_F(ContractsTest, EachStaffKindHearsOfItsOwnContractsEnd)
{
    const cClubPersonnel& staff = Club().Personnel();
    const struct
    {
        RecordRef person;
        // Message types for the approaching end and for the end itself. The commercial manager's
        // zeros mean that no message about him is expected.
        int32_t ending, ended;
    } cases[] = {{staff.GetScoutRef(), 350, 353},
                 {staff.GetCoachRef(), 410, 1322},
                 {staff.GetPhysioRef(), 362, 365},
                 {staff.GetCommercialManagerRef(), 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.person.kind);
        auto* contract = dynamic_cast<cStaffContract*>(List().FindPersonContract(human, c.person));
        ASSERT_NE(contract, nullptr);
        // Posts are counted from here, so that messages from the join or from earlier cases stay
        // out of the comparison.
        const int64_t mark = Core().informer.GetPostCount();
        contract->expiry = Now() + kDay;
        contract->OnPeriod(Core().clock);
        Core().clock.SetTime(contract->expiry);
        EXPECT_EQ(contract->DailyUpdate(Core().clock), cContract::kRemove);
        const auto& log = Core().informer.GetPostLog();
        std::vector<int32_t> types;
        // Starts as far from the end of the log as there were posts since the mark: if the count
        // rose from 40 to 42 and the log holds 30 entries, reading begins at 28. Order is kept, so
        // the warning has to come before the end.
        for (size_t i = log.size() - static_cast<size_t>(Core().informer.GetPostCount() - mark);
             i < log.size(); ++i)
            if (log[i].about == c.person) types.push_back(log[i].type);
        const std::vector<int32_t> expected =
            c.ending ? std::vector<int32_t>{c.ending, c.ended} : std::vector<int32_t>{};
        EXPECT_EQ(types, expected);
    }
}

TEST_F(ContractsTest, APlayerHasOneContractWithAClubUntilItExpires)
{
    const cClub* other = RecordRef(human.index + 1, kKindClub).GetClub();
    ASSERT_NE(other, nullptr);
    ASSERT_GT(other->Personnel().GetSquad().GetLength(), 0);
    // The rule goes by the person and not by the contract's class, so a manager's contract type
    // serves for a player here. AddCopy leaves these terms with the test, which offers them again
    // and later changes the person.
    cUserContract terms;
    terms.person = other->Personnel().GetSquad().Get(0);
    terms.club = other->GetRef();
    terms.expiry = Now() + 525600;
    cContract* first = List().AddCopy(terms);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(List().AddCopy(terms), nullptr);
    // Marking the first contract expired is enough to let another in; it doesn't have to leave the
    // list first.
    first->expired = true;
    EXPECT_NE(List().AddCopy(terms), nullptr);
    // Staff and the manager are not held to one.
    terms.person = User().GetRef();
    EXPECT_NE(List().AddCopy(terms), nullptr);
    EXPECT_NE(List().AddCopy(terms), nullptr);
}

TEST_F(ContractsTest, TheManagersEndingContractAsksTheBoardOrRenewsBySwitch)
{
    auto* mine = dynamic_cast<cUserContract*>(List().FindPersonContract(human, User().GetRef()));
    ASSERT_NE(mine, nullptr);
    // 30 days before the end falls within the next day's step.
    mine->expiry = Now() + 43200 + 720;
    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_EQ(CountMessages(cUserContract::kMsgContractEnding), 1);
    // Now() less a day is the time at which the expiry was set, so this shows that the message
    // left the contract's end unchanged.
    EXPECT_EQ(mine->expiry, Now() - kDay + 43200 + 720);

    g_AppointmentsOff = 1;
    mine->expiry = Now() + 43200 + 720;
    const uint32_t before = mine->expiry;
    // The result is kept and asserted only after the switch is back at 0. An assertion that failed
    // in between would leave the test with the global still set for the tests that follow.
    const bool advanced = game.AdvanceDays(1) == 1;
    g_AppointmentsOff = 0;
    ASSERT_TRUE(advanced);
    // Still the one message from the first half: with the switch on, the contract is renewed
    // without asking.
    EXPECT_EQ(CountMessages(cUserContract::kMsgContractEnding), 1);
    // The club's standard offer: at least a year, at its wage for his job security.
    EXPECT_GT(mine->expiry, before);
    EXPECT_EQ(mine->wage, Club().GetManagerWageOffer(User().GetRef()));
}

TEST_F(ContractsTest, TheFiveChunksRoundTripByteForByte)
{
    ScratchRoot root;
    // A contract made now, after the game's first ones of later kinds.
    std::unique_ptr<cContract> late = CreateContract(cContract::kStaff);
    static_cast<cStaffContract&>(*late).Init(human, RecordRef(1, kKindCoach), 52000, 2, Now());
    ASSERT_NE(List().Add(late), nullptr);
    // Lists the checksums in list order, so a contract that moved shows up as well as one that
    // changed.
    const auto order = [this]
    {
        std::vector<uint32_t> sums;
        for (int32_t i = 0; i < List().GetCount(); ++i)
            sums.push_back(List().GetAt(i)->GetChecksum());
        return sums;
    };
    const std::vector<uint32_t> before = order();
    ASSERT_EQ(RunSaveJob("first.sav", true, List()), 0);
    ASSERT_EQ(RunSaveJob("first.sav", false, List()), 0);
    // The load fills the list again, so the game has to be pointed at the television contract that
    // is in it now.
    Core().SetTvContract(List().FindTvContract());
    // The day walks the contracts in list order and draws for them: a loaded list in another order played on
    // differently.
    EXPECT_EQ(order(), before);
    ASSERT_EQ(RunSaveJob("second.sav", true, List()), 0);
    EXPECT_EQ(FileBytes(root.Folder() / "first.sav"), FileBytes(root.Folder() / "second.sav"));
    // The loaded television contract is found again as the game's.
    EXPECT_NE(List().FindTvContract(), nullptr);
}

// --- Sponsor and television

TEST_F(ContractsTest, AnAugustSponsorDealRenewsWithinDaysAndPaysItsFirstInstalment)
{
    // The deal made when the manager took the club in June runs to 5 July; start a new one on 10 August.
    ASSERT_EQ(game.AdvanceDays(49), 49);
    ASSERT_EQ(Core().clock.GetDate().GetMonth(), 8);
    ASSERT_EQ(Core().clock.GetDate().GetDay(), 10);
    // A sponsor has no person of its own; its contract is found by the club's index under the
    // sponsor kind.
    List().RemoveContract(human, RecordRef(human.index, cContract::kKindSponsor));
    cSponsorContract* deal = CreateSponsorContract(human);
    ASSERT_NE(deal, nullptr);
    // A new deal starts without a length. It runs for one to four days, and the renewal at its end
    // sets the years and the amount.
    EXPECT_EQ(deal->years, 0);
    const uint32_t days = (deal->expiry - Now()) / kDay;
    EXPECT_GE(days, 1u);
    EXPECT_LE(days, 4u);

    const int32_t line = cClubFinance::LineOfCategory(cSponsorContract::kFirstInstalmentCategory);
    const int32_t before = User().Ledger().GetLine(cClubFinance::kThisSeason, line);
    const int32_t told = CountMessages(cSponsorContract::kMsgRenewed);
    ASSERT_EQ(game.AdvanceDays(static_cast<int32_t>(days)), static_cast<int32_t>(days));
    EXPECT_GE(deal->years, 2);
    EXPECT_LE(deal->years, 4);
    EXPECT_GT(deal->amount, 0);
    EXPECT_EQ(CountMessages(cSponsorContract::kMsgRenewed), told + 1);
    ASSERT_EQ(game.AdvanceDays(1), 1);
    // The first instalment is one year's share, so 9,000,000 over 3 years would pay 3,000,000. It
    // is booked a day after the renewal, hence the extra day above.
    EXPECT_EQ(User().Ledger().GetLine(cClubFinance::kThisSeason, line) - before, deal->amount / deal->years);
}

TEST_F(ContractsTest, ASponsorPaysByTheClubsRating)
{
    Club().SetRatingByte(93);
    // States whose first draw adds nothing to the rating (draw % 7 == 3).
    uint32_t state = 1;
    // The state moves on every round, but found only when a state fits, so the loop runs until 20
    // states have been tried. It starts at 1 because a Park-Miller generator never leaves 0.
    for (int32_t found = 0; found < 20; ++state)
    {
        if (ParkMillerStep(state) % 7 != 3) continue;
        // ParkMillerStep showed what the first draw from this state will be; seeding with the same
        // state makes the sponsor's calculation take that very draw.
        SetRandomSeed(state);
        const int32_t amount = GetSponsorAmount(Club());
        EXPECT_GE(amount, 4000000);
        EXPECT_LE(amount, 10000000);
        ++found;
    }
}

TEST_F(ContractsTest, TelevisionPaysByTierPositionAndCountry)
{
    // Country 9 is marked as not played, which is why its top tier is expected to pay nothing in
    // the last case.
    for (const int32_t id : {29, 82, 34, 9})
        if (cCountry* country = Core().countries.Get(id)) country->SetPlayed(id != 9);
    // A new contract with its default amounts, because the game's own amounts rise when it renews.
    const cTvContract tv;
    const RecordRef sorvanta(82, kKindCountry), harland(29, kKindCountry), valmorie(34, kKindCountry);
    // Harland's first place is worth 390000 and each place below takes off 15000, so fifth gives
    // 330000. Sorvanta gets nine tenths of that, 297000, just as its yearly 5400000 is nine tenths
    // of 6000000.
    EXPECT_EQ(tv.GetMeritPayment(1, 5, sorvanta), 297000);
    EXPECT_EQ(tv.GetMeritPayment(1, 1, harland), 390000);
    // Far down the table the merit payment is a charge.
    EXPECT_EQ(tv.GetMeritPayment(1, 30, harland), 390000 - 15000 * 29);
    EXPECT_EQ(tv.GetMeritPayment(5, 3, harland), 10000 - 700);
    struct Case
    {
        int32_t tier;
        RecordRef country;
        int32_t yearly;
    };
    const Case cases[] = {
        {1, harland, 6000000}, {1, sorvanta, 5400000}, {2, valmorie, 455000},
        {3, valmorie, 300000}, {4, sorvanta, 200000},  {1, RecordRef(9, kKindCountry), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tv.GetYearlyPayment(c.tier, c.country), c.yearly) << c.tier << " " << c.country.index;
}

TEST_F(ContractsTest, TelevisionRenewsAtOnceAndPaysOn20July)
{
    cTvContract* tv = Core().GetTvContract();
    ASSERT_NE(tv, nullptr);
    const int32_t line = cClubFinance::LineOfCategory(cTvContract::kYearlyCategory);
    const int32_t before = User().Ledger().GetLine(cClubFinance::kThisSeason, line);
    // Copied before the days are played, since the renewal changes the amounts in this same
    // contract.
    const int32_t a8 = tv->amounts[8];
    // 22 June to 21 July.
    ASSERT_EQ(game.AdvanceDays(29), 29);
    EXPECT_GT(tv->amounts[8], a8);
    EXPECT_GE(CountMessages(cTvContract::kMsgRenewed), 1);
    const int32_t tier = static_cast<int32_t>(Club().GetTier());
    // The expected sum is worked out after the renewal, so the payment of 20 July has to use the
    // raised amounts and not those of 22 June.
    EXPECT_EQ(User().Ledger().GetLine(cClubFinance::kThisSeason, line) - before,
              tv->GetYearlyPayment(tier, RecordRef(29, kKindCountry)));
    // Rules out a match of zero with zero, which a league without television money would give
    // above.
    EXPECT_GT(User().Ledger().GetLine(cClubFinance::kThisSeason, line), before);
}
