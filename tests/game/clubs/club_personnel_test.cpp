#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/clubs/packed_bits.h"
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "record_bytes.h"
#include "support/test_game.h"

using namespace PackedBits;

namespace
{
RecordRef Player(uint16_t i)
{
    return RecordRef(i, kKindPlayer);
}

RecordRef ClubOfPerson(const RecordRef& ref)
{
    const cPerson* person = ref.GetPerson();
    return person ? person->GetClubRef() : RecordRef();
}

// Club 1 of a small game and its personnel.
struct PersonnelFixture : TestGameTest
{
    cClub& club = *Core().clubs.Get(1);
    cClubPersonnel& personnel = club.Personnel();

    // Players of the game outside club 1, in index order.
    std::vector<RecordRef> Outsiders(size_t count) const
    {
        std::vector<RecordRef> found;
        for (const cPlayer& player : Core().players)
        {
            if (found.size() == count) break;
            if (!personnel.IsMember(player.GetRef())) found.push_back(player.GetRef());
        }
        return found;
    }

    // The first person of a staff table other than the ones named.
    template <class Table> RecordRef StaffOf(const Table& table, std::vector<RecordRef> except = {}) const
    {
        for (const auto& person : table)
            if (std::find(except.begin(), except.end(), person.GetRef()) == except.end())
                return person.GetRef();
        return {};
    }
};
} // namespace

TEST_F(PersonnelFixture, SquadTakesAHundredPlayersAndLinksEveryOne)
{
    const int32_t before = personnel.GetSquad().GetLength();
    const std::vector<RecordRef> others = Outsiders(static_cast<size_t>(101 - before));
    ASSERT_EQ(static_cast<int32_t>(others.size()), 101 - before);
    for (const RecordRef& player : others)
        EXPECT_EQ(personnel.AddPerson(player), 1);
    EXPECT_EQ(personnel.GetSquad().GetLength(), cClubPersonnel::kSquadCapacity);
    EXPECT_TRUE(personnel.IsMember(others[others.size() - 2]));
    // The refused player is still linked to the club.
    EXPECT_FALSE(personnel.IsMember(others.back()));
    EXPECT_EQ(ClubOfPerson(others.back()), club.GetRef());
    EXPECT_EQ(personnel.GetSquadSize(kKindPlayer, true), 100);
    EXPECT_EQ(personnel.GetSquadSize(kKindCoach, false), 1);

    // Leaving frees a place; the next player fits again.
    club.GetLineup()->SetChanged(0);
    EXPECT_EQ(personnel.RemovePerson(others[0], 1), 1);
    EXPECT_FALSE(personnel.IsMember(others[0]));
    EXPECT_EQ(ClubOfPerson(others[0]), RecordRef());
    EXPECT_EQ(club.GetLineup()->IsChanged(), 1);
    personnel.AddPerson(others.back());
    EXPECT_TRUE(personnel.IsMember(others.back()));
    EXPECT_EQ(personnel.GetSquad().Get(99), others.back());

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
    const RecordRef oldCoach = StaffOf(Core().coaches, {personnel.GetCoachRef()});
    const RecordRef newCoach = StaffOf(Core().coaches, {personnel.GetCoachRef(), oldCoach});
    const RecordRef commercial = StaffOf(Core().commercialManagers, {personnel.GetCommercialManagerRef()});
    ASSERT_TRUE(oldCoach.IsSet() && newCoach.IsSet() && commercial.IsSet());
    personnel.AddPerson(oldCoach);
    personnel.AddPerson(commercial);
    EXPECT_TRUE(personnel.IsMember(oldCoach));
    EXPECT_FALSE(personnel.IsMember(commercial));
    EXPECT_EQ(personnel.GetCommercialManagerRef(), commercial);
    EXPECT_EQ(ClubOfPerson(oldCoach), club.GetRef());

    personnel.AddPerson(newCoach);
    EXPECT_EQ(personnel.GetCoachRef(), newCoach);
    EXPECT_FALSE(personnel.IsMember(oldCoach));
    EXPECT_EQ(ClubOfPerson(oldCoach), RecordRef());
    EXPECT_EQ(ClubOfPerson(newCoach), club.GetRef());

    // Hiring needs a person of that kind; the hired one starts work with his skills.
    const RecordRef scout = StaffOf(Core().scouts, {personnel.GetScoutRef()});
    EXPECT_EQ(personnel.HireScout(RecordRef(cScouts::kCapacity, kKindScout)), 0);
    EXPECT_EQ(personnel.HireScout(RecordRef(scout.index, kKindCoach)), 0);
    EXPECT_EQ(personnel.HireScout(scout), 1);
    EXPECT_EQ(personnel.GetScoutRef(), scout);
    EXPECT_EQ(ClubOfPerson(scout), club.GetRef());
    EXPECT_TRUE(scout.GetPerson()->IsHired());
}

TEST_F(PersonnelFixture, ComputerManagerLeavesOnlyFromHisPost)
{
    const RecordRef manager = personnel.GetManagerRef();
    const RecordRef stranger = Core().clubs.Get(2)->Personnel().GetManagerRef();
    ASSERT_TRUE(manager.IsOfKind(kKindComputerManager) && stranger.IsOfKind(kKindComputerManager));
    EXPECT_EQ(personnel.RemovePerson(stranger, 0), 1);
    EXPECT_EQ(personnel.GetManagerRef(), manager);
    EXPECT_EQ(ClubOfPerson(stranger), RecordRef(2, kKindClub));

    EXPECT_EQ(personnel.RemovePerson(manager, 0), 1);
    EXPECT_EQ(personnel.GetManagerRef(), RecordRef());
    EXPECT_EQ(personnel.GetFormerManager(0), manager);
    EXPECT_EQ(personnel.GetManagerSince(), 0u);
    EXPECT_EQ(personnel.GetManagerLeft(), Core().clock.GetTime());
    EXPECT_EQ(ClubOfPerson(manager), RecordRef());
}

TEST_F(PersonnelFixture, SigningAManagerFromAnotherClub)
{
    cClub& other = *Core().clubs.Get(2);
    const RecordRef current = personnel.GetManagerRef();
    const RecordRef wanted = other.Personnel().GetManagerRef();
    ASSERT_TRUE(current.IsSet() && wanted.IsOfKind(kKindComputerManager));

    EXPECT_EQ(personnel.SignPerson(RecordRef()), 0);
    EXPECT_EQ(personnel.SignPerson(wanted), 1);
    EXPECT_EQ(personnel.GetManagerRef(), wanted);
    EXPECT_EQ(personnel.GetFormerManager(0), current);
    EXPECT_EQ(other.Personnel().GetManagerRef(), RecordRef());
    EXPECT_EQ(other.Personnel().GetFormerManager(0), wanted);
    EXPECT_EQ(ClubOfPerson(wanted), club.GetRef());
    EXPECT_EQ(club.GetTacticRef(), wanted.GetManager()->GetTacticRef());
}

TEST_F(PersonnelFixture, HumanManagerLeavingHandsTheClubToAComputerManager)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef user = personnel.GetManagerRef();
    ASSERT_TRUE(user.IsOfKind(kKindUser));
    ASSERT_TRUE(club.IsHumanManaged());
    ASSERT_TRUE(personnel.GetScoutRef().IsSet());

    EXPECT_EQ(personnel.RemovePerson(user, 0), 1);
    EXPECT_EQ(personnel.GetScoutRef(), RecordRef());
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_TRUE(club.GetDailyUpdateFlag());
    EXPECT_EQ(club.GetProtectedUntil(), Core().clock.GetTime() + cClub::kManagerProtectionMinutes);
    EXPECT_TRUE(personnel.GetManagerRef().IsOfKind(kKindComputerManager));
    EXPECT_EQ(ClubOfPerson(personnel.GetManagerRef()), club.GetRef());
    EXPECT_EQ(personnel.GetFormerManager(0), user);
    EXPECT_EQ(personnel.GetHumanManagerLeft(), 1u);
}

TEST_F(PersonnelFixture, StaffJobsRunOnTheDayHandedDown)
{
    cGameDay today = cGameDay::From(Core().clock);
    today.time += 3 * 1440;
    EXPECT_EQ(personnel.RunStaffJobs(today, 0), 0);
    EXPECT_EQ(personnel.GetLastStaffDay(), today.time);
}

TEST_F(PersonnelFixture, SaveRecordKeepsPostsDatesAndListsButNotTheSquad)
{
    while (personnel.GetSquad().GetLength() > 0)
        personnel.RemovePerson(personnel.GetSquad().Get(0), 1);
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
