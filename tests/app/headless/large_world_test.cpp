// The large sample world carries the people content of the normal one: a human manager who takes a club finds
// its players and staff with character skills and ratings, and is rated himself. The runner names people
// content that failed to load, and times saves and loads.
#include "support/headless_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/people/person.h"
#include "game/people/person_skills.h"
#include "game/world/game_core.h"

namespace
{
int32_t SkillCount(const cCharacter& person)
{
    const cCharacterSkills* skills = person.GetSkills();
    if (!skills) return 0;
    RecordRefList list(64);
    skills->ListSkills(&list);
    return list.GetLength();
}
} // namespace

TEST(LargeWorld, TheHumanManagersClubHasSkilledAndRatedPeople)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 3), 0);
    ASSERT_EQ(game.JoinAsManager(2), 0);
    cGameCore& core = *game.GetCore();
    EXPECT_GT(core.charSkillTypes.GetCount(), 0);

    const cClub& club = *core.clubs.Get(2);
    const RecordRefList& squad = club.Personnel().GetSquad();
    ASSERT_GT(squad.GetLength(), 10);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const cPerson* player = squad.Get(i).GetPerson();
        ASSERT_NE(player, nullptr) << i;
        EXPECT_GT(SkillCount(*player), 0) << "player " << squad.Get(i).index;
        EXPECT_GT(player->GetRating(), 0u) << "player " << squad.Get(i).index;
    }
    // The hired staff.
    const cClubPersonnel& staff = club.Personnel();
    for (const RecordRef ref : {staff.GetCoachRef(), staff.GetPhysioRef()})
    {
        const cPerson* person = ref.GetPerson();
        ASSERT_NE(person, nullptr) << ref.kind;
        EXPECT_GT(SkillCount(*person), 0) << ref.kind;
    }
    EXPECT_GT(core.users.GetCurrentUser()->GetRating(), 0u);
}

// The fullest world the save format allows: every database player and the generated players' whole room.
// Saved, loaded and saved again it gives the same file.
TEST(LargeWorld, TheFullPlayersTableSavesAndLoadsBackTheSame)
{
    const std::filesystem::path folder = FreshTestFolder();
    const std::string first = (folder / "first.sav").string(), again = (folder / "again.sav").string();
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 4), 0);
        ASSERT_EQ(game.JoinAsManager(3), 0);
        cGameCore& core = *game.GetCore();
        for (int32_t club = 1; core.players.GetGeneratedCount() < cPlayers::kMaxGenerated; ++club)
        {
            if (club > core.clubs.GetHighestIndex()) club = 1;
            const cClub* owner = core.clubs.Get(club);
            if (owner && club != 3)
            {
                ASSERT_TRUE(core.players.CreateGenerated(owner->GetRef()).IsSet());
            }
        }
        EXPECT_EQ(core.players.GetCount(), cPlayers::kDatabaseRange + cPlayers::kMaxGenerated);
        ASSERT_EQ(game.AdvanceDays(1), 1);
        ASSERT_EQ(game.SaveGame(first), 0);
    }
    cHeadlessGame loaded;
    ASSERT_EQ(loaded.LoadGame(TOLVANE_SAMPLE_LARGE_ROOT, first), 0);
    EXPECT_EQ(loaded.GetCore()->players.GetCount(), cPlayers::kDatabaseRange + cPlayers::kMaxGenerated);
    ASSERT_EQ(loaded.SaveGame(again), 0);
    const auto bytes = [](const std::string& path)
    {
        std::string content(std::filesystem::file_size(path), '\0');
        std::ifstream(path, std::ios::binary)
            .read(content.data(), static_cast<std::streamsize>(content.size()));
        return content;
    };
    EXPECT_TRUE(bytes(first) == bytes(again));
}

// The staff a club hires are drawn from the club's staff rating, so they start with a rating and skills.
TEST(LargeWorld, TheHumanManagersStaffAreRated)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 3), 0);
    ASSERT_EQ(game.JoinAsManager(2), 0);
    const cClubPersonnel& staff = game.GetCore()->clubs.Get(2)->Personnel();
    for (const RecordRef ref : {staff.GetCoachRef(), staff.GetPhysioRef()})
    {
        const cPerson* person = ref.GetPerson();
        ASSERT_NE(person, nullptr) << ref.kind;
        EXPECT_GT(person->GetRating(), 0u) << ref.kind;
        EXPECT_GT(person->GetSkills()->GetTotalPoints(), 0u) << ref.kind;
    }
}

// A root without the people content still starts a game, but the runner names what failed to load.
TEST(HeadlessLoadFailures, MissingPeopleContentIsNamed)
{
    namespace fs = std::filesystem;
    const fs::path root = FreshTestFolder() / "content";
    fs::copy(TOLVANE_SAMPLE_ROOT, root, fs::copy_options::recursive);
    HeadlessOptions options;
    options.contentFolder = root.string();
    options.days = 0;
    RunResult run = RunWith(options);
    EXPECT_EQ(run.exitCode, kHeadlessOk) << run.report;
    EXPECT_EQ(run.report.find("Load failed"), std::string::npos) << run.report;

    fs::remove(root / "ASSETS/English/CHARACTER_SKILLS.BIN");
    fs::remove(root / "ASSETS/CHARACTER_TYPES.BIN");
    run = RunWith(options);
    EXPECT_EQ(run.exitCode, kHeadlessOk) << run.report;
    EXPECT_NE(run.report.find("Load failed: Character skills\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("Load failed: Characteristics\n"), std::string::npos) << run.report;
}

TEST(HeadlessBenchSave, OptionAndReport)
{
    const char* argv[] = {"x", "--content", "c", "--bench-save", "3"};
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(ParseHeadlessArguments(5, argv, options, error), 0) << error;
    EXPECT_EQ(options.benchSave, 3);
    for (const char* bad : {"0", "-2", "x"})
    {
        const char* args[] = {"x", "--content", "c", "--bench-save", bad};
        EXPECT_EQ(ParseHeadlessArguments(5, args, options, error), kHeadlessUsage) << bad;
        EXPECT_EQ(error.rfind("bad number of save runs", 0), 0u) << error;
    }

    options = HeadlessOptions();
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.days = 1;
    options.benchSave = 2;
    const std::filesystem::path folder = FreshTestFolder();
    options.saveFile = (folder / "after.sav").string();
    const RunResult run = RunWith(options);
    const std::string& report = run.report;
    EXPECT_EQ(run.exitCode, kHeadlessOk) << report;
    // The save after a day, the same save with every block compressed and the load, each with its CPU time.
    const size_t afterDay = report.find("Save after a day: min ");
    const size_t everyBlock = report.find(" over 2 runs\nSave, every block compressed: min ");
    const size_t load = report.find(" over 2 runs\nLoad: min ");
    EXPECT_NE(afterDay, std::string::npos) << report;
    EXPECT_NE(everyBlock, std::string::npos) << report;
    EXPECT_NE(load, std::string::npos) << report;
    EXPECT_TRUE(afterDay < everyBlock && everyBlock < load) << report;
    EXPECT_NE(report.find("; CPU min "), std::string::npos) << report;
    EXPECT_TRUE(std::filesystem::exists(options.saveFile)) << report;
}
