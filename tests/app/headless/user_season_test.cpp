#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/inbox/informer.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "support/headless_answers.h"

namespace
{
// Advances a day at a time until the game's date is the given one; false when the game stops first.
bool AdvanceTo(cHeadlessGame& game, int year, int month, int day)
{
    for (int32_t i = 0; i < 800; ++i)
    {
        const cDateTime date = game.GetCore()->clock.GetDate();
        if (date.GetYear() == year && date.GetMonth() == month && date.GetDay() == day) return true;
        if (game.AdvanceDays(1) != 1) return false;
    }
    return false;
}
} // namespace

// A season of a human manager on the sample world: the board reviews his job security on 1 July, he is sacked
// in the autumn, and while he is out of work clubs offer him their jobs on his job-offer days.
TEST(UserSeason, SackedInTheAutumnTheManagerIsOfferedJobs)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 5), 0);
    // Dinamo Brakograd (club 3), the club outside the played leagues that this season was written for.
    ASSERT_EQ(game.JoinAsManager(3), 0);
    cGameCore& core = *game.GetCore();
    cUserManager& user = *core.users.GetCurrentUser();
    cClub& club = *core.clubs.Get(3);

    // The yearly review holds his job security to its range and takes it as the new threshold.
    user.SetJobSecurity(125);
    user.SetFlagsA(user.GetFlagsA() | cUserManager::kA10);
    ASSERT_TRUE(AdvanceTo(game, 2008, 6, 30));
    EXPECT_EQ(user.GetJobSecurity(), 125);
    ASSERT_TRUE(AdvanceTo(game, 2008, 7, 1));
    EXPECT_EQ(user.GetJobSecurity(), cManager::kMaxJobSecurity);
    EXPECT_EQ(user.GetJobSecurityAtReview(), cManager::kMaxJobSecurity);
    EXPECT_EQ(user.GetClubQuality(), static_cast<uint32_t>(std::clamp(club.GetRating(), 1, 100)));
    EXPECT_FALSE(user.GetFlagsA() & cUserManager::kA10);

    // The board writes about the falling money, and the manager who tells it to make its change is sacked in
    // the conversation that follows.
    ASSERT_TRUE(AdvanceTo(game, 2008, 10, 15));
    ASSERT_EQ(user.GetClubRef(), club.GetRef());
    EXPECT_TRUE(user.GetApplications().GetLength() == 0);
    ASSERT_NE(core.informer.PostMessage(1040, club.GetRef()), nullptr);
    const std::string transcript = AnswerWithFile(game, "accept 1040\nsay 1\nsay 2\ndone\n");
    for (const char* line : {"Accept [1040]", "  Conversation 2\n", "  Reply: 2\n",
                             "  Says: Then we part company today. Thank you for your work.\n", "  Result: 2\n"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    EXPECT_EQ(user.GetClubRef(), RecordRef());
    EXPECT_EQ(core.users.GetCurrentClub(), nullptr);
    EXPECT_EQ(user.GetJobSecurity(), cManager::kMaxJobSecurity - 7);
    EXPECT_EQ(user.GetJobSecurityAtReview(), cManager::kMaxJobSecurity - 7);
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_EQ(club.GetProtectedUntil(), core.clock.GetTime() + cClub::kManagerProtectionMinutes);

    // Out of work to the season's end: offers come on his job-offer days only.
    const RecordRefList& applications = user.GetApplications();
    int32_t offerDays = 0;
    for (;;)
    {
        const cDateTime today = core.clock.GetDate();
        if (today.GetYear() == 2009 && today.GetMonth() == 7) break;
        const int32_t before = applications.GetLength();
        const int32_t offerDay = user.GetJobOfferDay();
        ASSERT_EQ(game.AdvanceDays(1), 1)
            << "halted in stage " << game.GetLastStepStage() << " with " << game.GetLastStepResult();
        const bool isOfferDay = core.clock.GetDate().GetDay() == offerDay;
        offerDays += isOfferDay ? 1 : 0;
        if (!isOfferDay)
        {
            EXPECT_EQ(applications.GetLength(), before);
        }
        EXPECT_LE(applications.GetLength(), before + 1);
    }
    EXPECT_EQ(user.GetClubRef(), RecordRef());
    EXPECT_GE(offerDays, 6);
    for (int32_t i = 0; i < applications.GetLength(); ++i)
    {
        const uint32_t entry = applications.GetRaw(i);
        EXPECT_TRUE(entry & cUserManager::kApplicationOffered);
        const cClub* offering = core.clubs.Get(static_cast<int32_t>(entry & 0xFFFF));
        ASSERT_NE(offering, nullptr);
        EXPECT_EQ(offering->GetPendingManager(), user.GetRef());
        EXPECT_FALSE(offering->IsInUnplayableLeague());
    }
    // The picks fall among the last four of each league, so a club that has offered already is picked again
    // now and then.
    EXPECT_GE(applications.GetLength(), 4);
}

// The new game's manager joins through his first-contract talk with the board, and a member of staff renews
// his contract on the terms an answer file sets in the staff form.
TEST(UserSeason, FirstContractFromTheBoardAndAStaffRenewalOnSetTerms)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 5), 0);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    EXPECT_GE(game.GetJoinWage(), 40000);
    EXPECT_LE(game.GetJoinWage(), 49000);
    EXPECT_EQ(game.GetJoinYears(), 1);
    cGameCore& core = *game.GetCore();
    const cUserManager& user = *core.users.GetCurrentUser();
    const cClub& club = *core.clubs.Get(1);
    const auto* contract =
        dynamic_cast<const cUserContract*>(core.contracts.FindPersonContract(club.GetRef(), user.GetRef()));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->wage, game.GetJoinWage());
    EXPECT_GE(core.informer.FindMessageOfType(1082), 1);

    // The physio asks about his contract.
    const RecordRef physio = club.Personnel().GetPhysioRef();
    ASSERT_TRUE(physio.IsSet());
    core.informer.PurgeAll();
    cMessage* message = core.informer.PostMessage(1, RecordRef(0, kKindGameNotice));
    ASSERT_NE(message, nullptr);
    message->type = 365;
    message->about = physio;
    message->delayDays = 0;
    const std::string transcript =
        AnswerWithFile(game, "accept 365\nsay 1\nset wage 400000\nset years 3\ndone\n");
    for (const char* line : {"  Conversation 36\n", "  Set wage=400000\n  Set years=3\n",
                             "  Says: Agreed. I am glad to stay.\n", "  Result: 1\n"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    const auto* renewed = dynamic_cast<const cStaffContract*>(core.contracts.FindPersonContract(club.GetRef(), physio));
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->wage, 400000);
    EXPECT_EQ(renewed->GetYearsLeftRounded(core.clock.GetTime()), 3);
}
