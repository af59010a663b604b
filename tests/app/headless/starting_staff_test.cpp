#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

namespace
{
struct Staff
{
    RecordRef physio, coach, commercialManager, scout, manager;
};

Staff StaffOf(const cClub& club)
{
    const cClubPersonnel& p = club.Personnel();
    return {p.GetPhysioRef(), p.GetCoachRef(), p.GetCommercialManagerRef(), p.GetScoutRef(),
            p.GetManagerRef()};
}
} // namespace

// A human manager who takes over a club finds its four staff posts filled with people of the staff tables,
// linked to the club and held by no other club; the physio and coach are hired with their skills.
TEST(StartingStaff, TheHumanManagersClubHasItsStaffPostsFilled)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 7), 0);
    cGameCore& core = *game.GetCore();
    const RecordRef formerManager = core.clubs.Get(3)->Personnel().GetManagerRef();
    ASSERT_EQ(game.JoinAsManager(3), 0);

    const cClub& club = *core.clubs.Get(3);
    const Staff staff = StaffOf(club);
    EXPECT_EQ(staff.manager, core.users.GetCurrentUserRef());
    const struct
    {
        RecordRef ref;
        uint16_t kind;
        bool hired;
    } posts[] = {{staff.physio, kKindPhysio, true},
                 {staff.coach, kKindCoach, true},
                 {staff.commercialManager, kKindCommercialManager, false},
                 {staff.scout, kKindScout, false}};
    for (const auto& post : posts)
    {
        SCOPED_TRACE(post.kind);
        ASSERT_TRUE(post.ref.IsOfKind(post.kind));
        const cPerson* person = post.ref.GetPerson();
        ASSERT_NE(person, nullptr);
        EXPECT_EQ(person->GetClubRef(), club.GetRef());
        if (post.hired)
        {
            EXPECT_TRUE(person->IsHired());
            EXPECT_NE(person->GetSkills(), nullptr);
        }
        // No other club keeps him in a post.
        for (int32_t i = 1; i <= 0xFFFF; ++i)
        {
            const cClub* other = core.clubs.Get(i);
            if (!other) continue;
            if (other == &club) continue;
            const Staff o = StaffOf(*other);
            EXPECT_FALSE(o.physio == post.ref || o.coach == post.ref || o.commercialManager == post.ref ||
                         o.scout == post.ref)
                << "club " << i;
        }
    }
    // The computer manager he replaced left the club.
    if (formerManager.IsSet())
    {
        EXPECT_NE(staff.manager, formerManager);
        if (const cPerson* former = formerManager.GetPerson())
        {
            EXPECT_NE(former->GetClubRef(), club.GetRef());
        }
    }
    // His rating is the squad's average.
    EXPECT_EQ(core.users.GetCurrentUser()->GetRating(),
              static_cast<uint32_t>(club.Personnel().GetAverageRating()));
}

// The players of a human manager's club recover condition only through the physio's squad routines: the
// physio he finds at the club starts with the condition routine, so a tired squad recovers the next day.
TEST(StartingStaff, TheHumanManagersSquadRecoversThroughItsPhysio)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 7), 0);
    ASSERT_EQ(game.JoinAsManager(3), 0);
    cGameCore& core = *game.GetCore();
    const cClub& club = *core.clubs.Get(3);
    const cPhysio* physio = club.Personnel().GetPhysioRef().GetPhysio();
    ASSERT_NE(physio, nullptr);
    ASSERT_EQ(physio->CountTasksInUse(), 1);

    const RecordRefList& squad = club.Personnel().GetSquad();
    std::vector<cPlayer*> fit;
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer(); p && !p->IsInjured())
        {
            p->SetCondition(50);
            fit.push_back(p);
        }
    ASSERT_FALSE(fit.empty());
    ASSERT_EQ(game.AdvanceDays(1), 1);
    for (const cPlayer* p : fit)
        EXPECT_GT(p->GetCondition(), 50) << p->GetRef().index;
}

// Two seasons of a human manager's game with its staff at work, then a save that loads back to the same game:
// saved again at once it gives the same file, and played on it goes as the game that went on after its save.
// The game that went on stands for one never saved: the save is seen to leave the game as it was, for a
// second save at once gives the same file. So the two seasons are played once.
TEST(StartingStaff, TwoSeasonsWithAHumanManagerThenASaveAndLoad)
{
    const std::filesystem::path folder = FreshTestFolder();
    const std::filesystem::path first = folder / "first.sav", firstAgain = folder / "first-again.sav",
                                second = folder / "second.sav", reloaded = folder / "reloaded.sav",
                                straight = folder / "straight.sav";
    // Read whole: a save is 3,000,000 bytes, too many to take one by one under the sanitizers.
    auto bytes = [](const std::filesystem::path& path)
    {
        std::string content(std::filesystem::file_size(path), '\0');
        std::ifstream(path, std::ios::binary)
            .read(content.data(), static_cast<std::streamsize>(content.size()));
        return content;
    };
    Staff staff;
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 11), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        cGameCore& core = *game.GetCore();
        const RecordRef firstCoach = core.clubs.Get(1)->Personnel().GetCoachRef();
        ASSERT_NE(firstCoach.GetPerson(), nullptr);
        cPerson born; // his birth date alone: the record is a new person once he retires
        born.SetBirthDate(firstCoach.GetPerson()->GetBirthDate());
        const int32_t retirementAge = firstCoach.GetPerson()->GetRetirementAge();
        EXPECT_EQ(game.AdvanceDays(730), 730)
            << "halted in stage " << game.GetLastStepStage() << " with " << game.GetLastStepResult();

        staff = StaffOf(*core.clubs.Get(1));
        // The coach stays unless he has reached his retirement age (from 2009 on, staff retire at it); the
        // manager, who answers nothing in this run, then hears of the empty post from his club.
        if (staff.coach.IsSet())
        {
            EXPECT_EQ(staff.coach, firstCoach);
        }
        else
        {
            EXPECT_GE(born.GetAgeOn(core.clock.GetTime()), retirementAge);
            EXPECT_TRUE(core.informer.HasMessageFromOrAbout(kMsgNoCoachReminder, RecordRef(1, kKindClub)));
        }
        EXPECT_TRUE(staff.physio.IsOfKind(kKindPhysio));
        EXPECT_TRUE(staff.scout.IsOfKind(kKindScout));
        EXPECT_EQ(staff.manager, game.GetCore()->users.GetCurrentUserRef());
        ASSERT_EQ(game.SaveGame(first.string()), 0);
        ASSERT_EQ(game.SaveGame(firstAgain.string()), 0);
        EXPECT_TRUE(bytes(first) == bytes(firstAgain));

        ASSERT_EQ(game.AdvanceDays(3), 3);
        ASSERT_EQ(game.SaveGame(straight.string()), 0);
    }

    {
        cHeadlessGame loaded;
        ASSERT_EQ(loaded.LoadGame(TOLVANE_SAMPLE_ROOT, first.string()), 0);
        const Staff after = StaffOf(*loaded.GetCore()->clubs.Get(1));
        EXPECT_EQ(after.coach, staff.coach);
        EXPECT_EQ(after.physio, staff.physio);
        EXPECT_EQ(after.scout, staff.scout);
        EXPECT_EQ(after.commercialManager, staff.commercialManager);
        EXPECT_EQ(after.manager, staff.manager);
        // The hired flag comes back with the coach, so his weekly re-plan goes on.
        if (const cPerson* coach = after.coach.GetPerson())
        {
            EXPECT_TRUE(coach->IsHired());
        }
        ASSERT_EQ(loaded.SaveGame(reloaded.string()), 0);
        EXPECT_TRUE(bytes(first) == bytes(reloaded));
        EXPECT_EQ(loaded.AdvanceDays(3), 3);
        ASSERT_EQ(loaded.SaveGame(second.string()), 0);
    }
    EXPECT_TRUE(bytes(second) == bytes(straight));
    cHeadlessGame again;
    ASSERT_EQ(again.LoadGame(TOLVANE_SAMPLE_ROOT, second.string()), 0);
    EXPECT_EQ(StaffOf(*again.GetCore()->clubs.Get(1)).coach, staff.coach);
}
