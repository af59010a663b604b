/*
 * Tests the centres a user manager holds for his club, from building to wear, repair, upgrade and
 * saving. The fixture first joins as manager of club 1, since the centres are reached through the
 * current user. Most tests put a centre into a chosen state with its setters, then drive it with
 * DailyUpdate, which takes the time from its caller. Results are read from the returned event
 * bits, the getters and the inbox. Starting a repair or an upgrade only opens it; the daily steps
 * that follow refuse, advance or finish it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/stadium.h"
#include "game/people/user_manager.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
// The clock counts minutes, so a day is 24 * 60 = 1440.
constexpr uint32_t kDay = 1440;

// The four centre chunks as one save-job object.
struct CentreChunks
{
    // A reference, so the wrapped centres must outlive the save job. One wrapper type serves both
    // for saving the user's centres and for loading into a separate object.
    cClubCentres& centres;
    int32_t SaveChunk(cSaveStream& stream) { return centres.SaveChunks(stream); }
    int32_t LoadChunk(cSaveStream& stream) { return centres.LoadChunks(stream); }
};

int32_t CountMessages(const cGameCore& core, int32_t type)
{
    // Inbox slots are numbered from 1 and a slot may hold no message, so the pointer is tested
    // before its type is read.
    int32_t count = 0;
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
        if (const cMessage* message = core.informer.GetMessage(slot); message && message->type == type) ++count;
    return count;
}
} // namespace

class CentresTest : public TestGameTest
{
protected:
    // Joining returns 0 on success. A fatal failure here makes gtest skip the test body, so no
    // test runs without a current user.
    void SetUp() override { ASSERT_EQ(game.JoinAsManager(1), 0); }

    cClubCentres& Centres() { return Core().users.GetCurrentUser()->Centres(); }
    cClub& Club() { return *RecordRef(1, kKindClub).GetClub(); }
    uint32_t Now() { return Core().clock.GetTime(); }
    // The first type of a category and level.
    int32_t TypeOf(int32_t category, int32_t level)
    {
        // Takes the first match in table order and gives 0 when no type fits.
        for (const cFacilityType& type : Core().facilityTypes)
            if (type.category == category && type.level == level) return type.id;
        return 0;
    }
};

TEST_F(CentresTest, TheClubsCentresAreBuiltFromItsTypesAndHandedBack)
{
    EXPECT_EQ(Centres().GetClubRef(), RecordRef(1, kKindClub));
    // Centres count from 1 but the club's facility types from 0, hence n - 1. The stadium is left
    // out because its type follows from the ground's capacity, checked below.
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(Centres().GetCentre(n)->GetTypeId(), Club().GetFacilityType(n - 1)) << n;
    const cStadiumCentre& stadium = Centres().Stadium();
    ASSERT_TRUE(stadium.IsInstalled());
    const cStadium* ground = Core().stadiums.Get(Club().GetStadiumRef().index);
    EXPECT_EQ(stadium.GetSize(), ground->GetCapacity());
    EXPECT_EQ(stadium.GetTypeId(), Core().facilityTypes.FindNearestSize(cFacilityType::kStadium, ground->GetCapacity()));
    EXPECT_FLOAT_EQ(stadium.GetCondition(), 1.0f);
    // Installed one to eleven years before now.
    EXPECT_LE(stadium.GetInstalledTime(), Now() - 525600);
    EXPECT_GE(stadium.GetInstalledTime(), Now() - 11 * 525600);

    // The club takes back the types the manager left it with.
    const int32_t better = TypeOf(cFacilityType::kTraining, 8);
    Centres().Training().BuildFromType(better, RecordRef(1, kKindClub), Now());
    // An unset reference takes the user off his club. That writes the training centre's type back
    // as the club's facility type 0 and leaves the centres without a club and uninstalled.
    Core().users.GetCurrentUser()->SetClub(RecordRef());
    EXPECT_EQ(Club().GetFacilityType(0), better);
    EXPECT_FALSE(Centres().GetClubRef().IsSet());
    EXPECT_FALSE(Centres().Training().IsInstalled());
}

// Every centre but the bare base is a facility; the training centre serves use 0 always and any other only
// for the human manager's club.
TEST_F(CentresTest, TheTrainingCentreServesOnlyTheHumanManagersClub)
{
    EXPECT_FALSE(cCentre().IsFacility());
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_TRUE(Centres().GetCentre(n)->IsFacility()) << n;
    EXPECT_TRUE(Centres().Training().IsUsable(0));
    EXPECT_TRUE(Centres().Training().IsUsable(3));
    EXPECT_TRUE(Centres().Medical().IsUsable(3));

    // This centre belongs to no user. It gets its club from the reference passed to BuildFromType,
    // here club 2, while the user manages club 1.
    cTrainingCentre elsewhere;
    ASSERT_EQ(elsewhere.BuildFromType(TypeOf(cFacilityType::kTraining, 1), RecordRef(2, kKindClub), Now()), 1);
    EXPECT_TRUE(elsewhere.IsUsable(0));
    EXPECT_FALSE(elsewhere.IsUsable(3));
}

TEST_F(CentresTest, ACentreWearsBetweenHalfAndAllOfItsRateADay)
{
    cFacility& centre = Centres().Business();
    ASSERT_TRUE(centre.IsInstalled());
    centre.SetDecayRate(0.01f);
    // The day's wear is random, so several seeds are tried. The condition goes back to 1 each
    // time, which keeps the measured loss to a single day.
    for (uint32_t seed : {1u, 2u, 4000u, 123456789u, 2147483646u})
    {
        SetRandomSeed(seed);
        centre.SetCondition(1.0f);
        const int32_t events = centre.DailyUpdate(Now());
        // With a rate of 0.01 the loss must lie between 0.005 and 0.01; the 1e-6 allows for float
        // rounding in the subtraction.
        EXPECT_GE(1.0f - centre.GetCondition(), 0.005f - 1e-6f) << seed;
        EXPECT_LE(1.0f - centre.GetCondition(), 0.01f + 1e-6f) << seed;
        EXPECT_TRUE(events & cCentre::kEventWorn) << seed;
        EXPECT_TRUE(centre.NeedsRepair());
    }
}

TEST_F(CentresTest, ARepairFromHalfTakesThirteenDaysAndAStillCentreNeedsNone)
{
    cFacility& centre = Centres().Business();
    centre.SetDecayRate(0.01f);
    centre.SetCondition(0.5f);
    // Half the condition is missing and the rate is 0.01. The figure fits a repair at four times
    // the rate: 0.5 / (4 * 0.01) = 12.5, taken up to 13. The same factor 4 appears in the cost.
    EXPECT_EQ(centre.GetRepairDays(), 13);
    const int32_t cost = centre.GetRepairCost();
    // The factors come to 0.104 of the price, so a price of 1000000 costs about 104000. The
    // product is cut to an integer, and multiplying in another order could round differently and
    // miss by one.
    EXPECT_EQ(cost, static_cast<int32_t>(13.0f * static_cast<float>(centre.GetPrice()) * 0.2f * 0.01f * 4.0f));
    // Read before the repair starts, so that the later difference holds this repair's charge and
    // not what the month had already cost.
    const int32_t balance = Core().users.GetCurrentUser()->Ledger().GetExpense(cClubFinance::kThisMonth);
    ASSERT_EQ(centre.StartRepair(), 1);
    // A second start during a repair is refused, and the expense check below shows that it charges
    // nothing more.
    EXPECT_EQ(centre.StartRepair(), 0);
    Core().users.GetCurrentUser()->Ledger().RecomputeTotals();
    EXPECT_EQ(Core().users.GetCurrentUser()->Ledger().GetExpense(cClubFinance::kThisMonth) - balance, cost);
    // Twelve steps report a repair in progress and the thirteenth reports its end. Each gets the
    // same time, so progress is counted in calls and not read from the clock.
    for (int32_t day = 1; day < 13; ++day)
        ASSERT_EQ(centre.DailyUpdate(Now()) & cCentre::kEventRepairing, cCentre::kEventRepairing) << day;
    EXPECT_TRUE(centre.DailyUpdate(Now()) & cCentre::kEventRepaired);
    EXPECT_FALSE(centre.IsUnderRepair());
    EXPECT_FLOAT_EQ(centre.GetCondition(), 1.0f);

    // A centre that does not wear has nothing to repair: no days, no cost, no repair that never ends.
    centre.SetDecayRate(0.0f);
    centre.SetCondition(0.5f);
    EXPECT_EQ(centre.GetRepairDays(), 0);
    EXPECT_EQ(centre.GetRepairCost(), 0);
    EXPECT_EQ(centre.StartRepair(), 0);
    EXPECT_FALSE(centre.IsUnderRepair());
}

TEST_F(CentresTest, AnUpgradeTooSoonAfterInstallationIsCancelledTheSameDay)
{
    cTrainingCentre& training = Centres().Training();
    ASSERT_TRUE(training.IsInstalled());
    training.SetInstalledTime(Now() - 179 * kDay);
    // The start is accepted although the centre is only 179 days old. Age is judged in the daily
    // step, which then drops the target and posts one message.
    ASSERT_EQ(training.StartUpgrade(TypeOf(cFacilityType::kTraining, 1), Now()), 1);
    EXPECT_EQ(training.StartUpgrade(TypeOf(cFacilityType::kTraining, 2), Now()), 0) << "one at a time";
    training.DailyUpdate(Now());
    EXPECT_FALSE(training.IsUnderConstruction());
    EXPECT_FALSE(training.GetUpgradeTarget().IsSet());
    EXPECT_EQ(CountMessages(Core(), 1985), 1);
}

// Measured by the club's average home crowd of its league against its ground's capacity: before its first
// home match it is not in the attendance ranking, and its tier crowd stands in (not its base attendance).
TEST_F(CentresTest, AStadiumUpgradeNeedsEightyPercentCrowds)
{
    cStadiumCentre& stadium = Centres().Stadium();
    // An old installation and a full bank account keep age and money from deciding, so that the
    // outcome turns on the crowd.
    stadium.SetInstalledTime(Now() - 400 * kDay);
    Club().SetBankBalance(500000000);
    const int32_t target = TypeOf(cFacilityType::kStadium, 1);
    const float crowd = static_cast<float>(Club().GetTierCrowd());
    ASSERT_GT(crowd, 0.0f);
    ASSERT_NE(Club().GetAverageAttendance(), Club().GetTierCrowd()); // the two measures tell apart
    cStadium* ground = Core().stadiums.Get(Club().GetStadiumRef().index);
    ASSERT_NE(ground, nullptr);
    struct Case
    {
        float share;
        bool approved;
    };
    for (const Case c : {Case{0.79f, false}, Case{0.81f, true}})
    {
        // Sizes the ground so that the crowd fills the wanted share. A crowd of 10000 gives 12658
        // places for 0.79 and 12345 for 0.81, one on each side of the 80 percent limit.
        ground->SetCapacity(static_cast<int32_t>(crowd / c.share));
        stadium.SetSize(1); // the centre's own size is not the ground's capacity
        ASSERT_EQ(stadium.StartUpgrade(target, Now()), 1);
        // Counted anew in each round, because messages from the round before may still be in the
        // inbox.
        const int32_t refusals = CountMessages(Core(), 869);
        const int32_t approvals = CountMessages(Core(), 866);
        stadium.DailyUpdate(Now() + kDay);
        EXPECT_EQ(stadium.IsUnderConstruction(), c.approved) << c.share;
        EXPECT_EQ(stadium.IsApproved(), c.approved) << c.share;
        EXPECT_EQ(CountMessages(Core(), 869), refusals + (c.approved ? 0 : 1)) << c.share;
        EXPECT_EQ(CountMessages(Core(), 866), approvals + (c.approved ? 1 : 0)) << c.share;
        // Closes the approved project. An open one would make a further StartUpgrade return 0.
        stadium.CancelUpgrade();
    }
}

TEST_F(CentresTest, AnApprovedUpgradeIsBuiltAndTakesTheNewType)
{
    cFacility& business = Centres().Business();
    business.SetInstalledTime(Now() - 400 * kDay);
    const int32_t target = TypeOf(cFacilityType::kBusiness, 1);
    ASSERT_EQ(business.StartUpgrade(target, Now()), 1);
    const uint32_t end = business.GetBuildEnd();
    EXPECT_EQ(end - Now(), static_cast<uint32_t>(Core().facilityTypes.GetType(target)->buildDays) * kDay);
    // The first daily step since the start, so approval and the building report come from the same
    // call. One day is still left, so the type has not changed yet.
    EXPECT_EQ(business.DailyUpdate(end - kDay) & cCentre::kEventBuilding, cCentre::kEventBuilding);
    EXPECT_GE(business.GetPercentDone(end - kDay), 90);
    EXPECT_TRUE(business.DailyUpdate(end) & cCentre::kEventBuilt);
    EXPECT_EQ(business.GetTypeId(), target);
    // The new installation dates from the time given to the finishing step, which restarts the age
    // that later upgrades are judged by.
    EXPECT_EQ(business.GetInstalledTime(), end);
    EXPECT_FALSE(business.IsUnderConstruction());
    EXPECT_FLOAT_EQ(business.GetCondition(), 1.0f);
}

TEST_F(CentresTest, TheFourChunksRoundTripByteForByte)
{
    ScratchRoot root;
    // Gives the centres a condition, a warning and an open upgrade, so that a load that restored
    // nothing would show up against a fresh object.
    Centres().Medical().SetCondition(0.37f);
    Centres().Medical().SetWarned(true);
    Centres().Stadium().StartUpgrade(TypeOf(cFacilityType::kStadium, 3), Now());
    CentreChunks chunks{Centres()};
    ASSERT_EQ(RunSaveJob("first.sav", true, chunks), 0);

    cClubCentres back;
    CentreChunks loaded{back};
    ASSERT_EQ(RunSaveJob("first.sav", false, loaded), 0);
    for (int32_t n = 1; n <= 4; ++n)
    {
        // Both buffers start zeroed, so bytes that Write might leave alone compare equal and
        // cannot fail the test by chance.
        uint8_t a[cCentre::kRecordSize] = {}, b[cCentre::kRecordSize] = {};
        Centres().GetCentre(n)->Write(a);
        back.GetCentre(n)->Write(b);
        EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << n;
    }
    // Comparing two written records cannot show a field that Write leaves out, so these two states
    // are also read through getters.
    EXPECT_TRUE(back.Medical().IsWarned());
    EXPECT_TRUE(back.Stadium().IsUnderConstruction());
}

TEST_F(CentresTest, TheCoachsCoursesTakeTheTrainingCentresBonus)
{
    // A course the user's coach does not run gives nothing; the centre's level answers the staff.
    EXPECT_FLOAT_EQ(Centres().GetTrainingFactor(RecordRef(9999, 70)), 0.0f);
    int32_t level = 0;
    ASSERT_TRUE(Centres().GetTrainingLevel(level));
    EXPECT_EQ(level, Centres().Training().GetLevel());
    EXPECT_GT(Centres().GetMedicalRating(), 0.0f);
}
