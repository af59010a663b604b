/*
 * Takes a human manager from typed profile to club and back, and through save files. The global
 * g_LogUser holds the profile and starts the joining and leaving, while the users table of the
 * test's own game holds the manager made from it and knows which one is current. Joining also
 * changes the club, its personnel and the manager's ledger, so the tests compare these sides with
 * each other. The user has to be created before the contract can name him, and the contract filled
 * before he joins. g_LogUser and the random seed outlive a test, so the fixture puts both back.
 */
#include "game/people/users.h"

#include <gtest/gtest.h>

#include "support/save_job.h"
#include "support/scratch_folder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/lineup.h"
#include "game/world/clubs_table.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "support/test_game.h"
#include "tools/content/record_file_writer.h"

namespace
{
const RecordRef kClubA(3, kKindClub);
const RecordRef kClubB(4, kKindClub);

class UsersTest : public ScratchFolderTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so its set-up encloses the saving
        // and restoring of the globals.
        ScratchFolderTest::SetUp();
        seed = GetRandomSeed();
        profile = g_LogUser;
        ASSERT_NE(clubs.Get(kClubA.index), nullptr);
        ASSERT_NE(clubs.Get(kClubB.index), nullptr);
        // Blanked only after the copy above is taken, so each test starts from an empty profile
        // and the old one can still be restored.
        g_LogUser.Init();
    }
    void TearDown() override
    {
        g_LogUser = profile;
        SetRandomSeed(seed);
        ScratchFolderTest::TearDown();
    }

    // The new-game screens' way: the profile makes the manager, who then joins the club.
    cUserManager& NewManagerAt(const RecordRef& club)
    {
        g_LogUser.SetFullName("Alex Morrow");
        g_LogUser.SetNationality(RecordRef(29, kKindCountry));
        // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
        // The user's reference read on the next line is there only once CreateUser has made him.
        EXPECT_EQ(g_LogUser.CreateUser(), 1);
        contract.person = g_LogUser.GetUserRef();
        contract.club = club;
        g_LogUser.JoinClub(club, &contract);
        // CreateUser also makes the new manager the current user; without one this would
        // dereference null.
        return *users.GetCurrentUser();
    }

    // The clock run on to the date, a new day.
    void NewDay(const cDateTime& date)
    {
        cGameClock& clock = game.Core().clock;
        // Advance takes a span in minutes, not a date, so the target has to lie ahead of the
        // clock. From 30 June to 1 July the span is 1440.
        clock.Advance(date.GetMinutes() - clock.GetTime());
        // A failure here ends only this helper; the calling test runs on.
        ASSERT_TRUE(clock.HasFlags(cGameClock::kNewDay));
    }

    // Declared before clubs and users, which are references into its core: members are initialised
    // in the order of declaration.
    TestGame game;
    cClubs& clubs = game.Core().clubs;
    cUsers& users = game.Core().users;
    cUserContract contract;
    cLogUser profile;
    uint32_t seed = 0;
};

// Writes a hand-made "LOG_USER" chunk.
struct LogUserChunkWriter
{
    // Has to hold at least 148 bytes, since SaveChunk writes that many from its start whatever its
    // size.
    std::vector<uint8_t> record;
    // Goes into the chunk header and also sets how often the record is written, so header and
    // contents agree for a count of 2 as well.
    uint16_t count = 1;
    int32_t SaveChunk(cSaveStream& stream)
    {
        if (const int32_t r = stream.BeginWriteChunk("LOG_USER", 148, count, cSaveStream::kChunkCompressed))
            return r;
        for (uint16_t i = 0; i < count; ++i)
            if (const int32_t r = stream.Write(record.data(), 148)) return r;
        return 0;
    }
    int32_t LoadChunk(cSaveStream&) { return 0; }
};
} // namespace

TEST_F(UsersTest, ProfileNamesAreCheckedAndTypedNamesSplit)
{
    cLogUser p;
    const std::string n63(63, 'a'), n64(64, 'b');
    // Success answers the address just past the copied terminator: 63 characters and the zero make
    // 64 bytes.
    EXPECT_EQ(p.SetFirstName(n63.c_str()), n63.c_str() + 64);
    EXPECT_EQ(p.GetFirstName(), n63);
    // A refused name answers the pointer it was given. It also empties the field, so the 63
    // letters set before are gone.
    EXPECT_EQ(p.SetFirstName(n64.c_str()), n64.c_str());
    EXPECT_STREQ(p.GetFirstName(), "");
    EXPECT_EQ(p.SetSurname(nullptr), nullptr);

    struct Case
    {
        const char* typed;
        const char* first;
        const char* surname;
    };
    // The text splits at its first space, and whatever follows that one space is kept, so "Ann  de
    // Vries" leaves a surname with a leading space. Spaces at the end do not count as a split. A
    // single word becomes the surname, with one space standing as the first name.
    const Case cases[] = {
        {"Alex Morrow", "Alex", "Morrow"},
        {"Morrow", " ", "Morrow"},
        {"Morrow ", " ", "Morrow"},
        {"Morrow   ", " ", "Morrow"},
        {"Ann  de Vries", "Ann", " de Vries"},
    };
    for (const Case& c : cases)
    {
        p.SetFullName(c.typed);
        EXPECT_STREQ(p.GetFirstName(), c.first) << c.typed;
        EXPECT_STREQ(p.GetSurname(), c.surname) << c.typed;
    }
    // Empty and over-long texts change nothing; null empties both.
    p.SetFullName("");
    p.SetFullName(n64.c_str());
    // Still the surname of the last case in the table. SetFullName keeps the old names when the
    // text is too long, whereas SetFirstName above empties its field.
    EXPECT_STREQ(p.GetSurname(), " de Vries");
    p.SetFullName(nullptr);
    EXPECT_STREQ(p.GetFirstName(), "");
    EXPECT_STREQ(p.GetSurname(), "");
}

TEST_F(UsersTest, LogUserRoundTripsAndCutsUnterminatedNames)
{
    g_LogUser.SetFullName("Alex Morrow");
    g_LogUser.SetFlags(1);
    g_LogUser.SetNationality(RecordRef(29, kKindCountry));
    g_LogUser.SetSpareRef(RecordRef(5, 6));
    g_LogUser.SetClubRef(kClubB);
    ASSERT_EQ(RunSaveJob("LOG.SAV", true, g_LogUser), 0);
    cLogUser back;
    // Different names beforehand, so the ones checked below can only have come from the load.
    back.SetFullName("Someone Else");
    ASSERT_EQ(RunSaveJob("LOG.SAV", false, back), 0);
    EXPECT_EQ(back.GetFlags(), 1);
    EXPECT_EQ(back.GetNationality(), RecordRef(29, kKindCountry));
    EXPECT_EQ(back.GetSpareRef(), RecordRef(5, 6));
    EXPECT_EQ(back.GetClubRef(), kClubB);
    EXPECT_STREQ(back.GetFirstName(), "Alex");
    EXPECT_STREQ(back.GetSurname(), "Morrow");

    // Names that fill their 65-byte fields with no terminator come back cut to 63 characters.
    LogUserChunkWriter writer;
    writer.record.assign(148, 'z');
    writer.record[0] = 0xFF;
    ASSERT_EQ(RunSaveJob("LOG.SAV", true, writer), 0);
    ASSERT_EQ(RunSaveJob("LOG.SAV", false, back), 0);
    EXPECT_EQ(back.GetFirstName(), std::string(63, 'z'));
    EXPECT_EQ(back.GetSurname(), std::string(63, 'z'));
    EXPECT_EQ(back.GetFlags(), 1);

    // Writing two records succeeds; it is the load that insists on exactly one profile.
    writer.count = 2;
    ASSERT_EQ(RunSaveJob("LOG.SAV", true, writer), 0);
    EXPECT_EQ(RunSaveJob("LOG.SAV", false, back), kSaveErrCountNotOne);
}

TEST_F(UsersTest, WithoutACurrentUserTheUserChunkHoldsNoRecordAndTheNextChunkStillLoads)
{
    EXPECT_EQ(users.GetCurrentUserRef(), RecordRef());
    EXPECT_EQ(users.GetCurrentClubRef(), RecordRef());
    EXPECT_EQ(users.GetCurrentClub(), nullptr);
    // Starts at -1 to show that the call sets the amount to 0 even when it answers false.
    int32_t money = -1;
    EXPECT_FALSE(users.GetCurrentClubMoney(money));
    EXPECT_EQ(money, 0);

    g_LogUser.SetFullName("Alex Morrow");
    ASSERT_EQ(RunSaveJob("NOUSER.SAV", true, users, g_LogUser), 0);
    // Changed after the save, so finding Alex Morrow again proves that the second chunk was read.
    g_LogUser.SetFullName("Other Name");
    int32_t userAnswer = -1;
    struct Probe
    {
        cUsers* users;
        int32_t* answer;
    } probe{&users, &userAnswer};
    // The users' own answer, which the stream treats as nothing loaded.
    cSaveStream direct;
    // Handlers are added in the order of the save, users first and profile second. This one stores
    // the table's own answer before turning "nothing loaded" into 0; other errors go on to the
    // stream.
    direct.AddHandlers(
        [](cSaveStream& s, void* c)
        {
            // The lambda captures nothing, so the table and the place for its answer arrive
            // through the context pointer.
            Probe& p = *static_cast<Probe*>(c);
            *p.answer = p.users->LoadChunk(s);
            return *p.answer == kSaveErrNothing ? 0 : *p.answer;
        },
        [](cSaveStream&, void*) { return 0; }, &probe);
    direct.AddHandlers(&MemberSaveHandler<cLogUser, &cLogUser::LoadChunk>,
                       &MemberSaveHandler<cLogUser, &cLogUser::SaveChunk>, &g_LogUser);
    std::vector<uint8_t> block(65536);
    ASSERT_EQ(direct.Load("NOUSER.SAV", block.data(), nullptr, static_cast<int32_t>(block.size())), 0);
    EXPECT_EQ(userAnswer, kSaveErrNothing);
    EXPECT_STREQ(g_LogUser.GetFirstName(), "Alex");
    EXPECT_STREQ(g_LogUser.GetSurname(), "Morrow");
}

TEST_F(UsersTest, JoiningAndLeavingAClub)
{
    cClub& club = *clubs.Get(kClubA.index);
    cClubPersonnel& staff = club.Personnel();
    // Copied before the joining, which replaces the manager; the copy is later compared with the
    // newest former manager.
    const RecordRef computer = staff.GetManagerRef();
    ASSERT_TRUE(computer.IsOfKind(kKindComputerManager));
    const int32_t balance = club.GetBankBalance();

    cUserManager& user = NewManagerAt(kClubA);
    EXPECT_EQ(user.GetRef(), RecordRef(1, kKindUser));
    EXPECT_EQ(g_LogUser.GetUserRef(), user.GetRef());
    EXPECT_STREQ(user.GetFirstName(), "Alex");
    EXPECT_EQ(user.GetCountryRef(), RecordRef(29, kKindCountry));
    EXPECT_EQ(user.GetCurrentUserFlag(), 1);
    // He takes the post from the computer manager and the club is run by a human; his staff stay.
    EXPECT_EQ(staff.GetManagerRef(), user.GetRef());
    EXPECT_EQ(staff.GetFormerManager(0), computer);
    EXPECT_TRUE(staff.GetCoachRef().IsCoach());
    EXPECT_TRUE(club.IsHumanManaged());
    EXPECT_EQ(users.GetCurrentClubRef(), kClubA);
    EXPECT_EQ(users.GetCurrentClub(), &club);
    EXPECT_EQ(g_LogUser.GetClubRef(), kClubA);
    EXPECT_EQ(users.FindUserByClub(kClubA), &user);
    EXPECT_EQ(user.GetRef().ClubOf(), &club);
    EXPECT_EQ(user.GetRef().GetManager(), &user);
    EXPECT_EQ(user.GetRef().GetPerson(), &user);
    EXPECT_EQ(user.GetClubsManaged(), 1);
    EXPECT_TRUE(user.GetFlagsA() & cUserManager::kJoined);
    // His ledger opens on the club's bank balance.
    int32_t money = 0;
    EXPECT_TRUE(users.GetCurrentClubMoney(money));
    EXPECT_EQ(money, balance);

    // Joining the same club again does nothing; a second human cannot take a human's club.
    g_LogUser.JoinClub(kClubA, &contract);
    EXPECT_EQ(user.GetClubsManaged(), 1);
    // Handed straight to the table, as g_LogUser already stands for the first manager. The refusal
    // is an empty reference.
    UserProfileRecord other;
    std::strcpy(other.surname, "Second");
    other.club = kClubA;
    EXPECT_EQ(users.AddUser(other, 0), RecordRef());

    // Leaving settles the ledger into the club, hands it back to the computer and releases the staff.
    user.Ledger().SetCurrentBalance(1234567);
    // The balance set above differs from the opening one, so finding it at the bank shows that it
    // came from the ledger.
    g_LogUser.LeavePendingClub();
    EXPECT_EQ(user.GetClubRef(), RecordRef());
    EXPECT_EQ(g_LogUser.GetClubRef(), RecordRef());
    EXPECT_EQ(club.GetBankBalance(), 1234567);
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_NE(staff.GetManagerRef(), user.GetRef());
    // Slot 0 holds the latest to leave: the computer manager after the joining, the user now.
    EXPECT_EQ(staff.GetFormerManager(0), user.GetRef());
    EXPECT_EQ(staff.GetCoachRef(), RecordRef());
    EXPECT_EQ(staff.GetScoutRef(), RecordRef());
    EXPECT_EQ(club.GetProtectedUntil(), game.Core().clock.GetTime() + cClub::kManagerProtectionMinutes);
    EXPECT_EQ(users.GetCurrentClub(), nullptr);
    EXPECT_EQ(user.GetBoardReviewCountdown(), -1);

    // A sacking while sackings are off does nothing.
    g_LogUser.JoinClub(kClubB, &contract);
    ASSERT_EQ(user.GetClubRef(), kClubB);
    EXPECT_EQ(user.GetClubsManaged(), 2);
    g_UserSackingsOff = 1;
    g_LogUser.TakePendingJob();
    // Not fatal on purpose: the global switch must be reset on the next line even if this check
    // fails, as TearDown does not touch it.
    EXPECT_EQ(user.GetClubRef(), kClubB);
    g_UserSackingsOff = 0;
    const int32_t security = user.GetJobSecurity();
    g_LogUser.TakePendingJob();
    EXPECT_EQ(user.GetClubRef(), RecordRef());
    // The sacking costs 7 points, counted from the value read just before it.
    EXPECT_EQ(user.GetJobSecurity(), security - 7);
}

TEST_F(UsersTest, ASavedGameBringsBackTheUserAndTheLineupOfHisClub)
{
    NewManagerAt(kClubA);
    uint8_t lineup[cLineup::kSaveRecordSize];
    for (size_t i = 0; i < sizeof lineup; ++i)
        lineup[i] = static_cast<uint8_t>(i + 1);
    // The record names the tactic the club plays: the human manager's current slot.
    const cUserManager* user = users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    // The manager's tactic reference gives the slot number, and the tactic in that slot gives the
    // word to store.
    const uint32_t tactic = user->GetTacticSlot(user->GetTacticRef().index)->GetRef().ToWord();
    // Lowest byte first: a word of 0x0D000005 would be stored as 05 00 00 0D.
    for (size_t i = 0; i < 4; ++i)
        lineup[i] = static_cast<uint8_t>(tactic >> (8 * i));
    clubs.Get(kClubA.index)->GetLineup()->ReadSaveRecord(lineup);
    // Taken before the save, to be compared with the sum over the loaded table.
    const int32_t checksum = users.SumChecksums();
    ASSERT_EQ(RunSaveJob("USER.SAV", true, users), 0);

    // The club's line-up is forgotten; the load gives it back once the manager's club is known.
    const uint8_t zeros[cLineup::kSaveRecordSize] = {};
    clubs.Get(kClubA.index)->GetLineup()->ReadSaveRecord(zeros);
    ASSERT_EQ(RunSaveJob("USER.SAV", false, users), 0);
    // Fetched anew, since the pointer taken earlier belongs to the table as it was before the
    // load.
    const cUserManager* back = users.GetCurrentUser();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetClubRef(), kClubA);
    EXPECT_EQ(users.GetSlotCount(), 32);
    EXPECT_EQ(users.SumChecksums(), checksum);
    // A load runs none of the joining steps.
    EXPECT_EQ(back->GetClubsManaged(), 1);
    uint8_t restored[cLineup::kSaveRecordSize] = {};
    clubs.Get(kClubA.index)->GetLineup()->WriteSaveRecord(restored);
    EXPECT_EQ(0, std::memcmp(restored, lineup, sizeof lineup));
}

TEST_F(UsersTest, DailyStageRunsOnNewDaysAndReviewsJobSecurityOnTheFirstOfJuly)
{
    cUserManager& user = NewManagerAt(kClubA);
    // The setter keeps 150 as it is; only the review brings it down to the maximum.
    user.SetJobSecurity(150);
    cGameClock& clock = game.Core().clock;
    NewDay(cDateTime(2008, 6, 30));
    // Advancing has set the flag. It is cleared to try the stage without a new day, then set again
    // to show that 30 June brings no review either.
    clock.ClearFlags(cGameClock::kNewDay);
    EXPECT_EQ(users.DailyUpdate(clock, nullptr), 0);
    EXPECT_EQ(user.GetJobSecurity(), 150);
    clock.SetFlags(cGameClock::kNewDay);
    EXPECT_EQ(users.DailyUpdate(clock, nullptr), 0);
    EXPECT_EQ(user.GetJobSecurity(), 150);
    NewDay(cDateTime(2008, 7, 1));
    EXPECT_EQ(users.DailyUpdate(clock, nullptr), 0);
    // Held to the highest job security by the yearly review.
    EXPECT_EQ(user.GetJobSecurity(), cManager::kMaxJobSecurity);
    EXPECT_TRUE(user.GetFlagsA() & cUserManager::kA2);
}

TEST_F(UsersTest, ApplicationsAreWithdrawnAndListed)
{
    cUserManager& user = NewManagerAt(kClubA);
    // An application to the club he already manages is turned down with 1; accepted ones answer 0.
    EXPECT_EQ(user.ApplyForJob(kClubA, 0), 1);
    for (uint16_t club = 10; club < 13; ++club)
        EXPECT_EQ(user.ApplyForJob(RecordRef(club, kKindClub), club == 11), 0);
    // A reference packed into one word, with the index in the low bits and the kind in the top
    // byte.
    const uint32_t packed = 11u | static_cast<uint32_t>(kKindClub) << 24;
    uint32_t word = packed;
    // The callback answers 0 after a withdrawal too, so the walk goes on to the remaining users.
    EXPECT_EQ(users.ForEach(WithdrawApplicationCallback, &word), 0);
    EXPECT_EQ(WithdrawApplicationCallback(&user, nullptr), 4);
    RecordRefList list;
    EXPECT_EQ(user.ListJobApplications(list), 2);
    EXPECT_EQ(list.Get(0), RecordRef(10, kKindClub));
    EXPECT_EQ(list.Get(1), RecordRef(12, kKindClub));
    // The withdrawn entry keeps its place.
    EXPECT_EQ(user.GetApplications().GetLength(), 3);

    EXPECT_EQ(user.AddToShortlist(RecordRef(77, kKindPlayer)), 0);
    EXPECT_EQ(users.FindUserWithShortlisted(RecordRef(77, kKindPlayer)), &user);
    EXPECT_EQ(users.FindUserWithShortlisted(RecordRef(78, kKindPlayer)), nullptr);
}

TEST_F(UsersTest, AUserIndexTheLoadedTableCannotHoldFailsTheLoad)
{
    // A table of 50 saves a user at 40; a load makes the table anew with room for 31.
    cUsers big;
    ASSERT_EQ(big.Init(50), 0);
    // A capacity of 50 gives indexes up to 50, so 40 fits here. The loaded table has 32 slots and
    // ends at index 31.
    ASSERT_EQ(big.CreateAt(40), 40);
    big.Get(40)->SetRef(RecordRef(40, kKindUser));
    big.SetCurrentUser(big.Get(40));
    ASSERT_EQ(RunSaveJob("FAR.SAV", true, big), 0);
    cUsers loaded;
    EXPECT_EQ(RunSaveJob("FAR.SAV", false, loaded), kSaveErrBadChunk);
    // The failed load must not leave a half-made manager as the current one.
    EXPECT_EQ(loaded.GetCurrentUser(), nullptr);
}
