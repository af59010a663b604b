#include "support/scratch_folder.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/inbox/informer.h"
#include "game/inbox/standings.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/stadiums.h"
#include "tools/content/r2_text.h"

namespace
{
constexpr uint32_t kMonth = 43200;
constexpr uint32_t kYear = 525600;

std::vector<uint8_t> Compile(const std::string& text)
{
    return content::CompileR2Text(text, "standing.txt");
}

// Kinds 0..2 without questions, then the chairman's three: 9 (weight 1) with 22 (weight 3); two opinions that
// never apply; an opinion index past the table (weight 5) with 34 (weight 1). The last carries one reaction.
const char* const kChairmanDefinitions = R"(
group "[characters]" {
    int amount = 4
    group "[pos_0]" { int numquestions = 0 }
    group "[pos_1]" { int numquestions = 0 }
    group "[pos_2]" { int numquestions = 0 }
    group "[pos_3]" {
        int numquestions = 3
        group "[question0]" { int numopinions = 2  int numreactions = 0
            group "[opinion0]" { int opindex = 9  float weight = 1.0 }
            group "[opinion1]" { int opindex = 22  float weight = 3.0 } }
        group "[question1]" { int numopinions = 2  int numreactions = 0
            group "[opinion0]" { int opindex = 1  float weight = 1.0 }
            group "[opinion1]" { int opindex = 2  float weight = 2.0 } }
        group "[question2]" { int numopinions = 2  int numreactions = 1
            group "[opinion0]" { int opindex = 37  float weight = 5.0 }
            group "[opinion1]" { int opindex = 34  float weight = 1.0 }
            group "[reaction0]" { int block = 200  int initialblock = 100  int sign = 2  int value = 99
                                  int reactionfunc = 77 } }
    }
}
)";

// A computer club with a manager, a stadium and a league.
class StandingsGame : public TestGameTest
{
protected:
    void SetUp() override
    {
        for (int32_t i = 2; i <= Core().clubs.GetHighestIndex() && !club; ++i)
        {
            cClub* candidate = Core().clubs.Get(i);
            if (candidate && candidate->Personnel().GetManagerRef().GetManager() &&
                candidate->GetStadiumRef().GetStadium() && candidate->GetLeagueRef().IsOfKind(kKindLeague) &&
                candidate->Personnel().GetSquad().GetLength() > 0)
                club = candidate;
        }
        ASSERT_NE(club, nullptr);
        board = ChairmanOf(club->GetRef());
    }

    int32_t Opinion(int32_t index, const RecordRef& ref)
    {
        const OpinionFunction function =
            standings().GetOpinionFunction(cStandings::GetCharacterKind(&ref), index);
        EXPECT_NE(function, nullptr) << "opinion " << index;
        return function ? function(&ref) : -2;
    }

    cStandings& standings() { return Core().standings; }
    cManager& manager() { return *club->Personnel().GetManagerRef().GetManager(); }

    cClub* club = nullptr;
    RecordRef board;
};
} // namespace

TEST_F(StandingsGame, QuestionsAreWeightedMeansOfTheOpinionsThatApply)
{
    const std::vector<uint8_t> image = Compile(kChairmanDefinitions);
    ASSERT_EQ(standings().LoadDefinitionsFrom(image.data(), image.size()), cStandings::kLoaded);
    manager().SetJobSecurity(60);                           // job security: 100 - 60 = 40
    club->GetStadiumRef().GetStadium()->SetCapacity(50000); // stadium: 80

    EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, 0), 70.0f);
    EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, 1), -1.0f);  // none applies
    EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, 2), 100.0f); // index 37 names no opinion
    EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, 5), 0.0f);   // past the kind's three questions
    EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, -1), 0.0f);
    EXPECT_FLOAT_EQ(standings().EvaluateQuestion(&board, nullptr), 0.0f);
    const StandingQuestion empty;
    EXPECT_FLOAT_EQ(standings().EvaluateQuestion(&board, &empty), -1.0f);

    // A computer club is no character: every score is 0.
    const RecordRef computerClub = club->GetRef();
    EXPECT_EQ(cStandings::GetCharacterKind(&computerClub), cStandings::kNoKind);
    EXPECT_FLOAT_EQ(standings().GetQuestionScore(computerClub, 0), 0.0f);

    const StandingReaction reaction = standings().GetQuestion(cStandings::kChairman, 2)->reactions.at(0);
    EXPECT_EQ(reaction.GetBlock(), 200);
    EXPECT_EQ(reaction.GetInitialBlock(), 100);
    EXPECT_EQ(reaction.GetFunction(), 77);
    EXPECT_EQ(reaction.GetSign(), 2);
    EXPECT_EQ(reaction.GetValue(), 99);
}

TEST_F(StandingsGame, DefinitionsThatAreNotWholeLoadNothing)
{
    const struct
    {
        const char* name;
        std::vector<uint8_t> image;
        int32_t answer;
    } cases[] = {
        {"no file", {}, cStandings::kLoadMissing},
        {"not an r2 tree",
         {'n', 'o', 't', ' ', 'r', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         cStandings::kLoadNotR2},
        {"no characters", Compile("group \"[other]\" { int amount = 1 }"), cStandings::kLoadNotR2},
        {"a question counted but missing",
         Compile("group \"[characters]\" { int amount = 1 group \"[pos_0]\" { int numquestions = 2\n"
                 "group \"[question0]\" { int numopinions = 0 int numreactions = 0 } } }"),
         cStandings::kLoadNotR2},
        {"a huge count",
         Compile("group \"[characters]\" { int amount = 1 group \"[pos_0]\" {\n"
                 "int numquestions = 2147483647 } }"),
         cStandings::kLoadNotR2},
        {"a negative count", Compile("group \"[characters]\" { int amount = -3 }"), cStandings::kLoadNotR2},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> whole = Compile(kChairmanDefinitions);
        ASSERT_EQ(standings().LoadDefinitionsFrom(whole.data(), whole.size()), cStandings::kLoaded);
        EXPECT_EQ(standings().LoadDefinitionsFrom(c.image.empty() ? nullptr : c.image.data(), c.image.size()),
                  c.answer)
            << c.name;
        EXPECT_EQ(standings().GetQuestionCount(cStandings::kChairman), 0) << c.name;
        EXPECT_FLOAT_EQ(standings().GetQuestionScore(board, 0), 0.0f) << c.name;
    }
}

TEST_F(StandingsGame, ThePlayersOfTheUsersClubAreUserPlayersUntilTheyLeave)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cClub* userClub = Core().clubs.Get(1);
    ASSERT_GT(userClub->Personnel().GetSquad().GetLength(), 0);
    const RecordRef ref = userClub->Personnel().GetSquad().Get(0);
    EXPECT_EQ(cStandings::GetCharacterKind(&ref), cStandings::kUserPlayer);
    const RecordRef userClubRef = userClub->GetRef();
    EXPECT_EQ(cStandings::GetCharacterKind(&userClubRef), cStandings::kUserClub);

    ref.GetPlayer()->SetClub(club->GetRef());
    EXPECT_EQ(cStandings::GetCharacterKind(&ref), cStandings::kBackgroundPlayer);

    const struct
    {
        RecordRef ref;
        int32_t kind;
    } kinds[] = {
        {{}, cStandings::kNoKind},
        {RecordRef(0, kKindPlayer), cStandings::kNoKind},
        {RecordRef(0, kKindClub), cStandings::kNoKind},
        {board, cStandings::kChairman},
        {RecordRef(1, kKindUser), cStandings::kUser},
        {RecordRef(1, kKindCoach), cStandings::kFirstTeamCoach},
        {RecordRef(1, kKindPhysio), cStandings::kPhysio},
        {RecordRef(1, kKindScout), cStandings::kScout},
        {RecordRef(1, kKindCommercialManager), cStandings::kCommercialManager},
        {RecordRef(1, cStandings::kKindSupporters), cStandings::kSupporters},
        {RecordRef(1, kKindStadium), cStandings::kNoKind},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(cStandings::GetCharacterKind(&k.ref), k.kind) << k.ref.kind << "/" << k.ref.index;
}

TEST_F(StandingsGame, OpinionsOfTheClubsSituation)
{
    // League performance: 50 where the club stands where its board expects it.
    StageTable table;
    ASSERT_TRUE(Core().compSystem.GetRunningStageTable(club->GetLeagueRef().index, table));
    uint32_t place = 0;
    for (size_t row = 0; row < table.rows.size(); ++row)
        if (table.rows[row].club == club->GetRef()) place = static_cast<uint32_t>(row + 1);
    ASSERT_GT(place, 0u);
    club->SetBoardTarget(place);
    EXPECT_EQ(Opinion(0, board), 50);
    club->SetBoardTarget(0);
    EXPECT_EQ(Opinion(0, board), -1); // nothing expected

    // The manager's job security.
    for (const auto& [security, score] : {std::pair{120, 0}, {-5, 100}, {30, 70}})
    {
        manager().SetJobSecurity(security);
        EXPECT_EQ(Opinion(9, board), score) << security;
    }

    // The bank balance against the band of the club's status (bits 10-12); a status outside 1..5 takes the
    // nearest band.
    const struct
    {
        uint32_t status;
        int32_t balance;
        int32_t score;
    } balances[] = {
        {3, -200000, 100},  {3, 900000, 50}, {3, 2000000, 0}, {1, 9000000, 50},
        {0, -2000000, 100}, {7, 450000, 50}, {5, 1000000, 0},
    };
    const uint32_t statusWord = club->GetStatusWord();
    for (const auto& b : balances)
    {
        club->SetStatusWord((statusWord & ~(7u << 10)) | b.status << 10);
        club->SetBankBalance(b.balance);
        EXPECT_EQ(Opinion(13, board), b.score) << b.status << " " << b.balance;
    }

    // The stadium's capacity.
    cStadium& stadium = *club->GetStadiumRef().GetStadium();
    for (const auto& [seats, score] : {std::pair{25000, 40}, {75000, 90}, {100000, 100}, {0, 0}})
    {
        stadium.SetCapacity(seats);
        EXPECT_EQ(Opinion(22, board), score) << seats;
    }
}

// The share of the stadium the club's average crowd fills (its base attendance before its first home league
// match): up to 90 % is no concern, a full ground the most.
TEST_F(StandingsGame, ThePercentageOfTheStadiumUsed)
{
    const int32_t crowd = static_cast<int32_t>(club->GetAverageAttendance());
    ASSERT_GE(crowd, 1000);
    cStadium& stadium = *club->GetStadiumRef().GetStadium();
    // crowd + crowd / 20 seats: 95 % used.
    for (const auto& [seats, score] : {std::pair{crowd * 2, 100}, {crowd, 0}, {crowd + crowd / 20, 50}, {0, -1}})
    {
        stadium.SetCapacity(seats);
        EXPECT_EQ(Opinion(26, board), score) << seats;
    }
}

// The medical rating of the human manager's club is his physio's and his medical centre's.
TEST_F(StandingsGame, TheMedicalRatingCountsTheMedicalCentre)
{
    ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0);
    const cUserManager& user = *Core().users.GetCurrentUser();
    ASSERT_GE(user.Centres().GetMedicalRating() * 6.0f, 1.0f); // the centre adds at least one
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    EXPECT_EQ(Opinion(27, player), (11 - club->GetMedicalScore()) * 100 / 11);
}

TEST_F(StandingsGame, OpinionsOfTheSquadAndTheManagersTime)
{
    // Every squad player 25 and a half: too old 0, too young 60.
    const uint32_t now = Core().clock.GetTime();
    const RecordRefList& squad = club->Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        squad.Get(i).GetPlayer()->SetBirthDate(now - 25 * kYear - kYear / 2);
    EXPECT_EQ(Opinion(25, board), 0);
    EXPECT_EQ(Opinion(29, board), 60);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        squad.Get(i).GetPlayer()->SetBirthDate(now - 31 * kYear);
    EXPECT_EQ(Opinion(25, board), 100);
    EXPECT_EQ(Opinion(29, board), 0);

    // Months since the manager joined: 20 a month up to five, then it no longer applies. Only the chairman
    // asks it.
    club->Personnel().SetManagerSince(0);
    for (const auto& [months, score] : {std::pair{2u, 40}, {5u, 100}, {6u, -1}})
    {
        manager().SetDateJoined(now - months * kMonth - 60);
        EXPECT_EQ(Opinion(36, board), score) << months;
    }
    EXPECT_EQ(standings().GetOpinionFunction(cStandings::kBackgroundPlayer, 36), nullptr);
    EXPECT_EQ(standings().GetOpinionFunction(cStandings::kChairman, 5), nullptr);
    EXPECT_NE(standings().GetOpinionFunction(cStandings::kUserPlayer, 5), nullptr);
}

TEST_F(StandingsGame, TheChunkKeepsItsValueAndRecords)
{
    standings().SetKeptValue(-77);
    standings().Records() = {{RecordRef(5, kKindPlayer), 0x12345678u}, {board, 0xC0000001u}};
    const std::string file = (FreshTestFolder() / "slot.sav").string();
    ASSERT_EQ(game.Runner().SaveGame(file), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file), 0);

    const cStandings& loaded = game.Runner().GetCore()->standings;
    EXPECT_EQ(loaded.GetKeptValue(), -77);
    ASSERT_EQ(loaded.Records().size(), 2u);
    EXPECT_EQ(loaded.Records()[0].ref, RecordRef(5, kKindPlayer));
    EXPECT_EQ(loaded.Records()[0].fields, 0x12345678u);
    EXPECT_EQ(loaded.Records()[1].ref, board);
    EXPECT_EQ(loaded.Records()[1].fields, 1u); // bits 30-31 are not stored
    // The loaded game has its definitions too.
    EXPECT_GT(loaded.GetQuestionCount(cStandings::kUserPlayer), 0);
}

TEST_F(StandingsGame, TheKeptValueIsClearedWhileTheManagerHasNoClub)
{
    const cLogUser profile = g_LogUser;
    g_LogUser.SetFullName("Alex Morrow");
    g_LogUser.SetNationality(*club->GetCountryRef());
    ASSERT_EQ(g_LogUser.CreateUser(), 1);
    standings().SetKeptValue(9);
    EXPECT_EQ(game.AdvanceDays(1), 1);
    EXPECT_EQ(standings().GetKeptValue(), 0);
    g_LogUser = profile;
}

TEST_F(StandingsGame, TheUsersClubContextIsHisClubsSquadAndStaff)
{
    standings().SetUserClubContext();
    EXPECT_FALSE(standings().GetContextClub().IsSet()); // no manager yet
    ASSERT_EQ(game.JoinAsManager(1), 0);
    standings().SetUserClubContext();
    const cClub& userClub = *Core().clubs.Get(1);
    EXPECT_EQ(standings().GetContextClub(), userClub.GetRef());
    EXPECT_EQ(standings().GetContextBoard(), RecordRef(1, kKindClubBoard));
    const RecordRefList& squad = userClub.Personnel().GetSquad();
    ASSERT_EQ(standings().GetContextSquad().GetLength(), std::min(squad.GetLength(), 50));
    EXPECT_EQ(standings().GetContextSquad().Get(0), squad.Get(0));
    const RecordRef staff[4] = {userClub.Personnel().GetScoutRef(), userClub.Personnel().GetCoachRef(),
                                userClub.Personnel().GetPhysioRef(),
                                userClub.Personnel().GetCommercialManagerRef()};
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(staff[i].IsSet()) << i;
        EXPECT_EQ(standings().GetContextStaff(i).GetLength(), 1) << i;
        EXPECT_EQ(standings().GetContextStaff(i).Get(0), staff[i]) << i;
    }
}

TEST_F(StandingsGame, ReactionsPostAboutPlayersAndSomeOnlyAnswer)
{
    for (const int32_t empty : {12, 51, 60, 69, 99, 101})
        EXPECT_EQ(standings().GetReactionFunction(empty), nullptr) << empty;
    const RecordRef none;
    for (const int32_t answer : {34, 50, 70, 83, 94})
        EXPECT_EQ(standings().GetReactionFunction(answer)(&none), 1) << answer;
    EXPECT_EQ(standings().GetReactionFunction(102), nullptr);

    const RecordRef player = club->Personnel().GetSquad().Get(0);
    const cInformer& inbox = Core().informer;
    const struct
    {
        int32_t entry;
        int32_t type;
        RecordRef about;
        RecordRef argument;
        int32_t number;
    } cases[] = {
        {0, 1, player, {}, 0},
        {26, 1043, player, {}, 0},
        {46, 1010, player, {}, 4},
    };
    for (const auto& c : cases)
    {
        const int64_t before = inbox.GetPostCount();
        EXPECT_EQ(standings().GetReactionFunction(c.entry)(&player), 1) << c.entry;
        ASSERT_EQ(inbox.GetPostCount(), before + 1) << c.entry;
        const InformerPost& post = inbox.GetPostLog().back();
        EXPECT_EQ(post.type, c.type) << c.entry;
        EXPECT_EQ(post.about, c.about) << c.entry;
        // The arguments in order: the reference where there is one, then the number where it is not 0.
        int32_t next = 0;
        RecordRef argument;
        if (c.argument.IsSet())
        {
            EXPECT_TRUE(post.args.Ref(next++, argument)) << c.entry;
            EXPECT_EQ(argument, c.argument) << c.entry;
        }
        int32_t number = 0;
        if (c.number != 0)
        {
            EXPECT_TRUE(post.args.Number(next++, number)) << c.entry;
        }
        EXPECT_EQ(number, c.number) << c.entry;
        EXPECT_EQ(post.args.Count(), next) << c.entry;
    }
    // Entry 98 also has the club's board write about the player.
    const int64_t before = inbox.GetPostCount();
    EXPECT_EQ(standings().GetReactionFunction(98)(&player), 1);
    ASSERT_EQ(inbox.GetPostCount(), before + 2);
    EXPECT_EQ(inbox.GetPostLog().back().type, 1101);
    EXPECT_EQ(inbox.GetPostLog().back().about, board);

    // Only players are reacted on, and not while out on loan.
    EXPECT_EQ(standings().GetReactionFunction(0)(&board), 0);
    player.GetPlayer()->Fields().loanClub = 1;
    EXPECT_EQ(standings().GetReactionFunction(0)(&player), 0);
}

// The news and its follow-up (entries 6, 10 and 16): the news about the player comes from the game's notices
// and names him; the follow-up, about him, waits one to three days.
TEST_F(StandingsGame, NewsReactionsPostTheirFollowUpOneToThreeDaysLater)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    const struct
    {
        int32_t entry, news, followUp;
    } cases[] = {{6, 1693, 1699}, {10, 1695, 1701}, {16, 1689, 1697}};
    for (const auto& c : cases)
    {
        std::set<int32_t> delays;
        for (int32_t tries = 0; tries < 3000 && delays.size() < 3; ++tries)
        {
            inbox.PurgeAll();
            if (standings().GetReactionFunction(c.entry)(&player) == 0) continue; // the chance said no
            const cMessage* news = inbox.GetMessage(inbox.FindMessageOfType(c.news));
            const cMessage* followUp = inbox.GetMessage(inbox.FindMessageOfType(c.followUp));
            ASSERT_NE(news, nullptr) << c.entry;
            ASSERT_NE(followUp, nullptr) << c.entry;
            EXPECT_EQ(news->about, RecordRef(0, 61)) << c.entry;
            EXPECT_EQ(news->subject, player) << c.entry;
            EXPECT_EQ(followUp->about, player) << c.entry;
            delays.insert(followUp->delayDays);
        }
        EXPECT_EQ(delays, (std::set<int32_t>{1, 2, 3})) << c.entry;
    }
}

// The physio's word on a long injury (entry 17) comes once the player is half way through it, naming the
// club's physio and the player.
TEST_F(StandingsGame, ThePhysioSpeaksOfAnInjuryHalfWayThrough)
{
    ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0); // he hires the club's first staff
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    const RecordRef physio = club->Personnel().GetPhysioRef();
    ASSERT_TRUE(physio.IsOfKind(kKindPhysio));
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    cInjury& injury = player.GetPlayer()->Injury().Start(3, 0);
    ASSERT_TRUE(injury.IsActive());
    const uint32_t now = Core().clock.GetTime();
    injury.SetDuration(10 * 1440);
    injury.SetDateInjured(now - 4 * 1440);
    EXPECT_EQ(standings().GetReactionFunction(17)(&player), 0);
    EXPECT_EQ(inbox.CountMessages(), 0);

    injury.SetDateInjured(now - 5 * 1440);
    EXPECT_EQ(standings().GetReactionFunction(17)(&player), 1);
    const cMessage* word = inbox.GetMessage(inbox.FindMessageOfType(851));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->about, player);
    EXPECT_EQ(inbox.GetParams().speaker, physio);
    EXPECT_EQ(inbox.GetParams().person1, player);
}

// The press (entries 32 and 42) keep quiet while a match of the user's club is three days off or less, or a
// message about a fixture waits in the inbox.
TEST_F(StandingsGame, ThePressKeepQuietNearAMatch)
{
    ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0);
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    // The club's league match ten days on.
    cCompStage* stage = Core().compSystem.GetStageOfComp(club->GetLeagueRef().index);
    ASSERT_NE(stage, nullptr);
    const RecordRef rival =
        stage->ThisYear().GetClubRefAt(stage->ThisYear().FindClubPosition(club->GetRef()) == 1 ? 2 : 1);
    const uint32_t kickOff = Core().clock.GetTime() + 10 * 1440;
    cFixture* added =
        Core().compSystem.GetFixSystem().AddFixture(0, kickOff, stage, club->GetIndex(), rival.index, 0);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(Core().compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef()), added);
    const RecordRef fixture = added->GetRef();

    for (const int32_t entry : {32, 42})
    {
        const int64_t before = inbox.GetPostCount();
        EXPECT_EQ(standings().GetReactionFunction(entry)(&player), 1) << entry;
        ASSERT_EQ(inbox.GetPostCount(), before + 2) << entry;
        EXPECT_EQ(inbox.GetPostLog().back().type, 1040);

        // A message about a fixture holds them back.
        cMessage* matchDay = inbox.PostMessage(1, RecordRef(0, kKindGameNotice));
        ASSERT_NE(matchDay, nullptr);
        matchDay->about = fixture;
        EXPECT_EQ(standings().GetReactionFunction(entry)(&player), 0) << entry;
        inbox.PurgeAll();

        // So does the match itself, three days off; four days off it does not.
        const uint32_t now = Core().clock.GetTime();
        Core().clock.SetTime(kickOff - 3 * 1440);
        EXPECT_EQ(standings().GetReactionFunction(entry)(&player), 0) << entry;
        Core().clock.SetTime(kickOff - 4 * 1440);
        EXPECT_EQ(standings().GetReactionFunction(entry)(&player), 1) << entry;
        Core().clock.SetTime(now);
        inbox.PurgeAll();
    }
}

// The club's news (entries 95 to 98) gives its generator the case number first, then the club: a message is
// made, from the game's notices.
TEST_F(StandingsGame, TheClubsNewsReachesItsMessage)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    ASSERT_EQ(standings().GetReactionFunction(95)(&player), 1);
    const cMessage* news = inbox.GetMessage(inbox.FindMessageOfType(1098));
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->about, RecordRef(0, 61));
    EXPECT_EQ(news->subject, player);
    EXPECT_EQ(inbox.GetParams().club1, club->GetRef());
}

// The club shop is the user's business centre's; the money for players is the club's transfer budget against
// what the manager has asked for (nothing: every club's board is content). Neither applies without a human
// manager.
TEST_F(StandingsGame, TheClubShopAndTheMoneyForPlayersNeedAHumanManager)
{
    EXPECT_EQ(Opinion(31, board), -1);
    EXPECT_EQ(Opinion(33, board), -1);
    ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0);
    const int32_t level = Core().users.GetCurrentUser()->Centres().Business().GetLevel() & 7;
    EXPECT_EQ(Opinion(31, board), 88 - 12 * level);
    EXPECT_EQ(Opinion(33, board), 100);
    EXPECT_EQ(Opinion(33, ChairmanOf(Core().clubs.Get(club->GetIndex() == 1 ? 2 : 1)->GetRef())), 100);
}
