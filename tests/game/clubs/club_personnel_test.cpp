#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_club_world.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/clubs/packed_bits.h"

using namespace PackedBits;

namespace
{
RecordRef Player(uint16_t i)
{
    return RecordRef(i, kKindPlayer);
}

// Club 12 of an empty world, its personnel block owned by it.
struct PersonnelFixture : ::testing::Test
{
    FakeClubWorld world;
    cClub club;
    cClubPersonnel& personnel = club.Personnel();

    void SetUp() override
    {
        uint8_t record[cClub::kSaveRecordSize] = {};
        PutRecordRef(record, 236, RecordRef(12, kKindClub));
        PutU32(record, 4 + 228, cClubPersonnel::kSaveCheckValue);
        ASSERT_EQ(club.ReadSaveRecord(record, sizeof record), 0);
        world.clubs[12] = &club;
        world.now = 5'000'000;
    }
};
} // namespace

TEST_F(PersonnelFixture, SquadTakesAHundredPlayersAndLinksEveryOne)
{
    for (uint16_t i = 1; i <= 101; ++i)
        EXPECT_EQ(personnel.AddPerson(Player(i)), 1);
    EXPECT_EQ(personnel.GetSquad().GetLength(), cClubPersonnel::kSquadCapacity);
    EXPECT_TRUE(personnel.IsMember(Player(100)));
    EXPECT_FALSE(personnel.IsMember(Player(101)));
    // The refused player is still linked to the club.
    EXPECT_EQ(world.GetPersonClubRef(Player(101)), club.GetRef());
    EXPECT_EQ(personnel.GetSquadSize(kKindPlayer, true), 100);
    EXPECT_EQ(personnel.GetSquadSize(kKindCoach, false), 1);

    // Leaving frees a place; the next player fits again.
    EXPECT_EQ(personnel.RemovePerson(Player(1), 1), 1);
    EXPECT_FALSE(personnel.IsMember(Player(1)));
    EXPECT_EQ(world.GetPersonClubRef(Player(1)), RecordRef());
    EXPECT_EQ(club.GetLineup()->IsChanged(), 1);
    EXPECT_TRUE(world.Logged("squad-removed {1,3}"));
    personnel.AddPerson(Player(101));
    EXPECT_TRUE(personnel.IsMember(Player(101)));
    EXPECT_EQ(personnel.GetSquad().Get(99), Player(101));

    EXPECT_EQ(personnel.AddPerson(RecordRef(5, kKindClub)), 0);
    EXPECT_EQ(personnel.AddPerson(RecordRef()), 0);
    EXPECT_EQ(personnel.RemovePerson(RecordRef(5, kKindStadium), 0), 0);
    EXPECT_EQ(personnel.RemoveSquadPlayer(RecordRef(5, kKindCoach)), 0);
}

TEST_F(PersonnelFixture, FormerManagersAndDeparturesKeepTheNewest)
{
    for (uint16_t i = 1; i <= 5; ++i)
        personnel.AddFormerManager(RecordRef(i, kKindComputerManager));
    for (int i = 0; i < cClubPersonnel::kFormerManagerCount; ++i)
        EXPECT_EQ(personnel.GetFormerManager(i),
                  RecordRef(static_cast<uint16_t>(5 - i), kKindComputerManager));

    for (uint16_t i = 1; i <= 11; ++i)
        personnel.AddDeparture(Player(i));
    EXPECT_EQ(personnel.GetDeparture(0), Player(11));
    EXPECT_EQ(personnel.GetDeparture(9), Player(2));

    int32_t position = -1;
    EXPECT_TRUE(personnel.IsFormerManagerOrDeparture(RecordRef(3, kKindComputerManager), &position));
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(personnel.IsFormerManagerOrDeparture(Player(9), &position));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(personnel.IsFormerManagerOrDeparture(RecordRef(1, kKindComputerManager)));
    EXPECT_FALSE(personnel.IsFormerManagerOrDeparture(Player(1)));
}

TEST_F(PersonnelFixture, StaffPostsReplaceTheirHolder)
{
    const RecordRef oldCoach(3, kKindCoach), newCoach(4, kKindCoach), commercial(2, kKindCommercialManager);
    personnel.AddPerson(oldCoach);
    personnel.AddPerson(commercial);
    EXPECT_TRUE(personnel.IsMember(oldCoach));
    EXPECT_FALSE(personnel.IsMember(commercial));
    EXPECT_EQ(personnel.GetCommercialManagerRef(), commercial);

    world.log.clear();
    personnel.AddPerson(newCoach);
    EXPECT_EQ(personnel.GetCoachRef(), newCoach);
    // The old coach was released for good: a new identity for the staff pools.
    const std::vector<std::string> expected = {"drop-skills {3,7}",      "remove-contracts {3,7}",
                                               "club {3,7} {0,0}",       "randomise {3,7}",
                                               "remove-from-game {3,7}", "club {4,7} {12,15}"};
    EXPECT_EQ(world.log, expected);

    // Hiring needs a person of that kind.
    EXPECT_EQ(personnel.HireScout(RecordRef(8, kKindScout)), 0);
    EXPECT_EQ(personnel.HireScout(RecordRef(8, kKindCoach)), 0);
    world.AddPersonRecord(RecordRef(8, kKindScout));
    EXPECT_EQ(personnel.HireScout(RecordRef(8, kKindScout)), 1);
    EXPECT_EQ(personnel.GetScoutRef(), RecordRef(8, kKindScout));
    EXPECT_TRUE(world.Logged("start-work {8,6} {12,15}"));
}

TEST_F(PersonnelFixture, ComputerManagerLeavesOnlyFromHisPost)
{
    const RecordRef manager(20, kKindComputerManager), stranger(21, kKindComputerManager);
    personnel.AddPerson(manager);
    world.log.clear();
    EXPECT_EQ(personnel.RemovePerson(stranger, 0), 1);
    EXPECT_TRUE(world.log.empty());
    EXPECT_EQ(personnel.GetManagerRef(), manager);

    EXPECT_EQ(personnel.RemovePerson(manager, 0), 1);
    EXPECT_EQ(personnel.GetManagerRef(), RecordRef());
    EXPECT_EQ(personnel.GetFormerManager(0), manager);
    EXPECT_EQ(personnel.GetManagerSince(), 0u);
    EXPECT_EQ(personnel.GetManagerLeft(), world.now);
    EXPECT_FALSE(world.Logged("randomise {20,4}"));
}

TEST_F(PersonnelFixture, SigningAManagerFromAnotherClub)
{
    cClub other;
    uint8_t record[cClub::kSaveRecordSize] = {};
    PutRecordRef(record, 236, RecordRef(30, kKindClub));
    PutU32(record, 4 + 228, cClubPersonnel::kSaveCheckValue);
    ASSERT_EQ(other.ReadSaveRecord(record, sizeof record), 0);
    world.clubs[30] = &other;

    const RecordRef current(20, kKindComputerManager), wanted(21, kKindComputerManager);
    personnel.AddPerson(current);
    other.Personnel().AddPerson(wanted);
    world.managerTactics[wanted.ToWord()] = RecordRef(9, kKindTactic);

    EXPECT_EQ(personnel.SignPerson(RecordRef()), 0);
    EXPECT_EQ(personnel.SignPerson(wanted), 1);
    EXPECT_EQ(personnel.GetManagerRef(), wanted);
    EXPECT_EQ(personnel.GetFormerManager(0), current);
    EXPECT_EQ(other.Personnel().GetManagerRef(), RecordRef());
    EXPECT_EQ(other.Personnel().GetFormerManager(0), wanted);
    EXPECT_EQ(world.GetPersonClubRef(wanted), club.GetRef());
    EXPECT_EQ(club.GetTacticRef(), RecordRef(9, kKindTactic));
    EXPECT_TRUE(world.Logged("message 47 {21,4}"));
    EXPECT_FALSE(world.Logged("message 1082 {12,13}"));
}

TEST_F(PersonnelFixture, HumanManagerLeavingHandsTheClubToAComputerManager)
{
    const RecordRef user(1, kKindUser), scout(5, kKindScout), closest(70, kKindComputerManager);
    club.SetHumanManaged(true);
    personnel.SetManagerRef(user);
    personnel.AddPerson(scout);
    personnel.AddPerson(Player(40));
    world.managersCapacity = 12;
    world.freeManagers = {7};
    world.closestFreeManager = closest;

    EXPECT_EQ(personnel.RemovePerson(user, 0), 1);
    EXPECT_EQ(personnel.GetScoutRef(), RecordRef());
    EXPECT_TRUE(world.Logged("generate {7,4} {12,15}"));
    EXPECT_TRUE(world.Logged("release-human {40,3}"));
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_TRUE(club.GetDailyUpdateFlag());
    EXPECT_EQ(club.GetProtectedUntil(), world.now + cClub::kManagerProtectionMinutes);
    // The drawn manager made way for the one closest to the squad's rating.
    EXPECT_EQ(personnel.GetManagerRef(), closest);
    EXPECT_EQ(personnel.GetFormerManager(0), user);
    EXPECT_EQ(personnel.GetFormerManager(1), RecordRef(7, kKindComputerManager));
    EXPECT_EQ(personnel.GetHumanManagerLeft(), 1u);
    EXPECT_EQ(personnel.GetManagerSince(), 0u);
    EXPECT_TRUE(world.Logged("purge {12,15}"));
    EXPECT_TRUE(world.Logged("user-contract-ended"));
}

TEST_F(PersonnelFixture, SquadNumbers)
{
    struct Case
    {
        const char* what;
        uint8_t category;
        uint16_t own;
        std::vector<uint16_t> taken;
        uint16_t expected;
    };
    std::vector<uint16_t> all;
    for (uint16_t n = 1; n <= 99; ++n)
        all.push_back(n);
    const Case cases[] = {
        {"defender, 5 taken, 2 and 3 taken", 1, 5, {2, 3, 5}, 4},
        {"own number free", 3, 11, {1, 2, 3}, 11},
        {"no number starts at 30", 4, 0, {1, 30, 31}, 32},
        {"above 99 starts at 30", 2, 150, {}, 30},
        {"goalkeeper", 4, 9, {9}, 1},
        {"midfielder", 2, 9, {9}, 4},
        {"attacker", 3, 9, {9, 7}, 8},
        {"every number taken", 1, 5, all, 5},
    };
    for (const Case& c : cases)
    {
        cClub team;
        cClubPersonnel& squad = team.Personnel();
        world.numbers.clear();
        uint16_t i = 1;
        for (uint16_t number : c.taken)
        {
            world.numbers[Player(i).ToWord()] = SquadNumberInfo{1, false, number, 0};
            squad.AddPerson(Player(i++));
        }
        // Numbers above 99 of others are ignored.
        world.numbers[Player(500).ToWord()] = SquadNumberInfo{1, false, 250, 0};
        squad.AddPerson(Player(500));
        const RecordRef joining = Player(999);
        world.numbers[joining.ToWord()] = SquadNumberInfo{c.category, false, c.own, 0};
        squad.SetFlags(cClubPersonnel::kFlagSquadNumbers);
        squad.AddPerson(joining);
        EXPECT_EQ(world.numbers[joining.ToWord()].ownNumber, c.expected) << c.what;
    }

    // On loan he wears his loan-club number; a new one becomes both numbers.
    cClub team;
    world.numbers.clear();
    world.numbers[Player(1).ToWord()] = SquadNumberInfo{1, true, 2, 6};
    team.Personnel().AddPerson(Player(1));
    world.numbers[Player(2).ToWord()] = SquadNumberInfo{1, true, 40, 6};
    team.Personnel().AddPerson(Player(2));
    team.Personnel().AssignSquadNumber(Player(2));
    EXPECT_EQ(world.numbers[Player(2).ToWord()].ownNumber, 2);
    EXPECT_EQ(world.numbers[Player(2).ToWord()].loanNumber, 2);
}

TEST_F(PersonnelFixture, StaffJobsRunInOrderAndStopAtTheFirstError)
{
    const RecordRef scout(1, kKindScout), physio(2, kKindPhysio), commercial(3, kKindCommercialManager),
        coach(4, kKindCoach), manager(5, kKindComputerManager);
    for (const RecordRef& person : {manager, coach, commercial, physio, scout})
        personnel.AddPerson(person);

    world.newDay = false;
    world.log.clear();
    EXPECT_EQ(personnel.RunStaffJobs(0), 0);
    EXPECT_TRUE(world.log.empty());
    EXPECT_EQ(personnel.GetLastStaffDay(), 1u);

    world.newDay = true;
    EXPECT_EQ(personnel.RunStaffJobs(0), 0);
    EXPECT_EQ(world.log, (std::vector<std::string>{"work {1,6}", "work {2,8}", "work {3,26}", "work {4,7}",
                                                   "work {5,4}"}));
    EXPECT_EQ(personnel.GetLastStaffDay(), world.now);

    world.log.clear();
    world.staffResults[physio.ToWord()] = 4;
    EXPECT_EQ(personnel.RunStaffJobs(0), 4);
    EXPECT_EQ(world.log, (std::vector<std::string>{"work {1,6}", "work {2,8}"}));
}

TEST_F(PersonnelFixture, SaveRecordKeepsPostsDatesAndListsButNotTheSquad)
{
    for (uint16_t i = 1; i <= 40; ++i)
        personnel.AddPerson(Player(i));
    personnel.AddPerson(RecordRef(3, kKindScout));
    personnel.AddPerson(RecordRef(4, kKindCoach));
    personnel.AddPerson(RecordRef(5, kKindPhysio));
    personnel.AddPerson(RecordRef(6, kKindCommercialManager));
    personnel.AddPerson(RecordRef(7, kKindComputerManager));
    personnel.AddFormerManager(RecordRef(8, kKindUser));
    personnel.AddDeparture(Player(77));
    personnel.SetManagerSince(123'456);

    uint8_t record[cClubPersonnel::kSaveRecordSize];
    ASSERT_EQ(personnel.WriteSaveRecord(record, sizeof record), 0);
    // Only 34 squad references fit; the 35th place is the manager post.
    EXPECT_EQ(GetU32(record, 68 + 4 * 33), Player(34).ToWord());
    EXPECT_EQ(GetU32(record, 204), RecordRef(7, kKindComputerManager).ToWord());
    EXPECT_EQ(GetU32(record, 224), club.GetRef().ToWord());
    EXPECT_EQ(GetU32(record, 228), 31268u);

    cClub loaded;
    ASSERT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record), 0);
    const cClubPersonnel& copy = loaded.Personnel();
    EXPECT_EQ(copy.GetOwner(), &loaded);
    EXPECT_EQ(copy.GetSquad().GetLength(), 0);
    EXPECT_EQ(copy.GetScoutRef(), RecordRef(3, kKindScout));
    EXPECT_EQ(copy.GetCoachRef(), RecordRef(4, kKindCoach));
    EXPECT_EQ(copy.GetPhysioRef(), RecordRef(5, kKindPhysio));
    EXPECT_EQ(copy.GetCommercialManagerRef(), RecordRef(6, kKindCommercialManager));
    EXPECT_EQ(copy.GetManagerRef(), RecordRef(7, kKindComputerManager));
    EXPECT_EQ(copy.GetFormerManager(0), RecordRef(8, kKindUser));
    EXPECT_EQ(copy.GetDeparture(0), Player(77));
    EXPECT_EQ(copy.GetManagerSince(), 123'456u);

    // A post holding a reference of the wrong kind is not written.
    personnel.SetManagerRef(RecordRef(9, kKindScout));
    ASSERT_EQ(personnel.WriteSaveRecord(record, sizeof record), 0);
    EXPECT_EQ(GetU32(record, 204), 0u);

    PutU32(record, 228, 31269);
    EXPECT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record), cClubPersonnel::kBadCheckValue);
    EXPECT_EQ(loaded.Personnel().GetScoutRef(), RecordRef(3, kKindScout));
    EXPECT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record - 1), cClubPersonnel::kNoRecord);
}
