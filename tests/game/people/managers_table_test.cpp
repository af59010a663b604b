#include "game/people/managers_table.h"

#include <gtest/gtest.h>

#include "support/save_job.h"
#include "support/scratch_folder.h"

#include <vector>

#include "game/people/player.h"
#include "game/world/game_core.h"
#include "tools/content/managers_writer.h"

namespace
{
const RecordRef kClub(5, kKindClub);

// A bare game core's table, where the game resolves kind-4 references, with a scratch folder as the path root.
class ManagersTableTest : public ScratchFolderTest
{
protected:

    void WriteManagersBin(const std::vector<uint8_t>& bytes)
    {
        MakeFile("ASSETS/MANAGERS.BIN", std::string(bytes.begin(), bytes.end()));
    }

    // Managers 1..n, unemployed, rated as given (on the 0..1,000,000 scale).
    void Fill(const std::vector<uint32_t>& ratings)
    {
        ASSERT_EQ(table.Init(cManagers::kTableName, cManagers::kCapacity), 0);
        for (size_t i = 0; i < ratings.size(); ++i)
        {
            const int32_t index = static_cast<int32_t>(i + 1);
            ASSERT_EQ(table.CreateAt(index), index);
            table.Get(index)->SetRef(RecordRef(static_cast<uint16_t>(index), kKindComputerManager));
            table.Get(index)->SetRating(ratings[i]);
        }
    }

    cGameCore core;
    cManagers& table = core.managers;
};

content::ManagerRecord Record(uint32_t id, uint32_t rating)
{
    content::ManagerRecord r;
    r.id = id;
    r.tactic = 3;
    r.birthDate = content::GameMinutesOfDate(1961, 5, 17);
    r.firstName = static_cast<uint16_t>(100 + id);
    r.surname = static_cast<uint16_t>(200 + id);
    r.country = 29;
    r.ratingPercent = rating;
    return r;
}
} // namespace

// --- MANAGERS.BIN

TEST_F(ManagersTableTest, LoadsTheDatabaseFileSkippingWhatItCannotTake)
{
    EXPECT_EQ(table.LoadBin("."), 13); // no file yet

    std::vector<uint8_t> file = content::BuildManagersFile({Record(7, 60), Record(0, 50), Record(2, 40)});
    // An id the table has no slot for is skipped, not refused.
    file[16 + 20 + 10] = static_cast<uint8_t>(3000 & 0xFF);
    file[16 + 20 + 11] = static_cast<uint8_t>(3000 >> 8);
    WriteManagersBin(file);
    ASSERT_EQ(table.LoadBin("."), 0);
    EXPECT_STREQ(table.GetName(), "NG Managers");
    EXPECT_EQ(table.GetCount(), 2);
    const cManager* seven = table.Get(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetRef(), RecordRef(7, kKindComputerManager));
    EXPECT_EQ(seven->GetTacticRef(), RecordRef(3, kKindTactic));
    EXPECT_EQ(seven->GetFirstNameId(), 107);
    EXPECT_EQ(seven->GetCountryRef(), RecordRef(29, kKindCountry));
    EXPECT_EQ(seven->IsActive(), 1);
    EXPECT_EQ(RecordRef(2, kKindComputerManager).GetPerson(), table.Get(2));

    // A file cut inside its records is refused whole.
    file.resize(file.size() - 1);
    WriteManagersBin(file);
    EXPECT_EQ(table.LoadBin("."), 4);
}

// --- The "MANAGER" chunk

TEST_F(ManagersTableTest, ChunkRoundTripsThroughTheTable)
{
    Fill({300000, 500000, 700000});
    table.DeleteAt(2); // a gap in the indexes
    table.Get(3)->SetClubRef(kClub);
    table.Get(3)->SetJobSecurity(-7);
    table.Get(1)->SetWage(4321);
    ASSERT_EQ(RunSaveJob("MANAGERS.SAV", true, table), 0);

    cManagers loaded;
    ASSERT_EQ(loaded.Init(cManagers::kTableName, cManagers::kCapacity), 0);
    ASSERT_EQ(loaded.CreateAt(2), 2); // whatever the table held is replaced
    ASSERT_EQ(RunSaveJob("MANAGERS.SAV", false, loaded), 0);
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.Get(2), nullptr);
    ASSERT_NE(loaded.Get(3), nullptr);
    EXPECT_EQ(loaded.Get(3)->GetClubRef(), kClub);
    EXPECT_EQ(loaded.Get(3)->GetJobSecurity(), -7);
    EXPECT_EQ(loaded.Get(1)->GetWage(), 4321u);
    EXPECT_EQ(loaded.Get(1)->GetChecksum(), table.Get(1)->GetChecksum());
    EXPECT_EQ(loaded.IsStale(), 1);
}

TEST_F(ManagersTableTest, ChunkLoadRefusesRecordsItCannotPlace)
{
    // A saved index beyond the loading table's slots: the reader never gets a missing manager.
    Fill({300000, 400000});
    table.Get(1)->SetRef(RecordRef(40, kKindComputerManager));
    ASSERT_EQ(RunSaveJob("FAR.SAV", true, table), 0);
    cManagers small;
    ASSERT_EQ(small.Init("small", 31), 0);
    EXPECT_EQ(RunSaveJob("FAR.SAV", false, small), 18);
}

// --- Unemployed managers

TEST_F(ManagersTableTest, NearestUnemployedManager)
{
    Fill({200000, 520000, 505000, 900000});
    table.Get(3)->SetClubRef(kClub); // employed: never chosen
    EXPECT_EQ(table.FindNearestUnemployedTo(500000), RecordRef(2, kKindComputerManager));
    EXPECT_EQ(table.FindNearestUnemployedTo(900000), RecordRef(4, kKindComputerManager));
    // Within 10,000 of the target the walk stops at the first such manager, though a later one is nearer.
    table.Get(3)->SetClubRef({});
    EXPECT_EQ(table.FindNearestUnemployedTo(512000), RecordRef(2, kKindComputerManager));
    // A club the game does not know counts as a target of 0.
    EXPECT_EQ(table.FindNearestUnemployed(kClub), RecordRef(1, kKindComputerManager));

    for (int32_t i = 1; i <= 4; ++i)
        table.Get(i)->SetClubRef(kClub);
    EXPECT_FALSE(table.FindNearestUnemployedTo(500000).IsSet());
}

TEST_F(ManagersTableTest, UnemployedListIsSortedAndRebuiltOnlyWhenStale)
{
    Fill({300000, 800000, 500000, 100000});
    table.Get(4)->SetClubRef(kClub);

    RecordRefList list;
    ASSERT_EQ(table.ListUnemployed(&list), 3);
    ASSERT_EQ(list.GetLength(), 3);
    EXPECT_EQ(list.Get(0).index, 2);
    EXPECT_EQ(list.Get(1).index, 3);
    EXPECT_EQ(list.Get(2).index, 1);
    EXPECT_EQ(table.ListUnemployed(nullptr), 3);

    EXPECT_EQ(table.GetUnemployedList().GetLength(), 3);
    EXPECT_EQ(table.IsStale(), 0);
    // A change the table is not told of is not seen: the cached list is served.
    table.Get(1)->SetClubRef(kClub);
    EXPECT_EQ(table.GetUnemployedList().GetLength(), 3);
    // Taking a club through the manager marks the list stale; it is rebuilt once.
    table.Get(2)->SetClub(kClub);
    EXPECT_EQ(table.IsStale(), 1);
    EXPECT_EQ(table.GetUnemployedList().GetLength(), 1);
    EXPECT_EQ(table.GetUnemployedList().Get(0).index, 3);
    EXPECT_EQ(table.IsStale(), 0);

    table.Clear();
    EXPECT_EQ(table.IsStale(), 1);
    EXPECT_EQ(table.GetUnemployedList().GetLength(), 0);
}

// --- Managers made from players

TEST_F(ManagersTableTest, RetiringPlayerBecomesAManagerUnlessTheTableIsFull)
{
    Fill({500000, 500000});
    table.DeleteAt(1);
    cPlayer player;
    player.SetFirstNameId(11);
    player.SetSurnameId(22);
    player.SetBirthDate(123456789);
    player.SetCountry(RecordRef(36, kKindCountry));
    player.SetBaselineAbility(70);
    const int32_t a = player.CalcAbility() * 50 / 100;

    const RecordRef made = table.CreateFromPlayer(player);
    ASSERT_EQ(made, RecordRef(1, kKindComputerManager)); // the first free index
    const cManager& m = *table.Get(1);
    EXPECT_EQ(m.GetRef(), made);
    EXPECT_EQ(m.GetFirstNameId(), 11);
    EXPECT_EQ(m.GetSurnameId(), 22);
    EXPECT_EQ(m.GetBirthDate(), 123456789u);
    EXPECT_EQ(m.GetCountryRef(), RecordRef(36, kKindCountry));
    EXPECT_EQ(m.GetJobSecurity(), a);
    EXPECT_EQ(m.GetJobSecurityAtReview(), a);
    EXPECT_EQ(m.GetTacticRef().kind, kKindTactic);
    EXPECT_FALSE(m.GetClubRef().IsSet());
    EXPECT_EQ(m.IsActive(), 1);
    EXPECT_EQ(m.IsInitialised(), 1);
    EXPECT_EQ(table.CreateFromPlayer(player), RecordRef(3, kKindComputerManager)); // past the highest

    cManagers full;
    ASSERT_EQ(full.Init("full", 31), 0);
    for (int32_t i = 1; i <= 31; ++i)
        ASSERT_EQ(full.CreateAt(i), i);
    EXPECT_FALSE(full.CreateFromPlayer(player).IsSet());
    EXPECT_EQ(full.GetCount(), 31);
}

// --- Staff-candidate filters

TEST(StaffRatingFilters, WithinTwentyAndTenPercent)
{
    struct Case
    {
        int32_t reference;
        uint32_t rating;
        bool twenty, ten;
    };
    const Case cases[] = {
        {500000, 400000, true, false}, {500000, 600000, true, false}, {500000, 399999, false, false},
        {500000, 450000, true, true},  {500000, 550001, true, false}, {0, 1, true, true},
        {-5, 999999, true, true},
    };
    for (const Case& c : cases)
    {
        cManager person;
        person.SetRating(c.rating);
        int32_t reference = c.reference;
        EXPECT_EQ(IsWithinTwentyPercent<cManager>(&reference, &person), c.twenty ? 1 : 0)
            << c.reference << " " << c.rating;
        EXPECT_EQ(IsWithinTenPercent<cManager>(&reference, &person), c.ten ? 1 : 0)
            << c.reference << " " << c.rating;
    }
    cManager anyone;
    EXPECT_EQ(IsWithinTenPercent<cManager>(nullptr, &anyone), 1);
}

TEST(RecordRefManager, ComputerAndHumanManagersOnly)
{
    EXPECT_TRUE(RecordRef(1, kKindComputerManager).IsManager());
    EXPECT_TRUE(RecordRef(1, kKindUser).IsManager());
    EXPECT_FALSE(RecordRef(0, kKindComputerManager).IsManager());
    EXPECT_FALSE(RecordRef(1, kKindCoach).IsManager());
}
