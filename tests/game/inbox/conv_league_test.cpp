// The league, honours, follow-up and friendly conversation functions: the answers' thresholds by table size,
// and the functions on a small real game whose human manager runs a club of the test world.
#include "game/inbox/conv_league.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/clubs/board.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/fixture.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "support/test_game.h"

namespace
{
TEST(LeagueAnswers, PercentilesByTableSize)
{
    // For 20 and 10 clubs the answer is one more than the number of thresholds the position has
    // reached: place 18 of 20 has reached 1, 2, 10 and 18, so it answers 5. With 10 clubs t90 and
    // t95 are both 9, so place 9 goes straight to 6.
    struct Case
    {
        int32_t clubs, position, answer;
    } cases[] = {
        // 20 clubs: t5 1, t10 2, t50 10, t90 18, t95 19.
        {20, 1, 2}, {20, 2, 3}, {20, 9, 3}, {20, 10, 4}, {20, 17, 4}, {20, 18, 5}, {20, 19, 6}, {20, 20, 6},
        // 10 clubs: t5 0 becomes 1 and t10 1 becomes 2; t50 5, t90 and t95 9.
        {10, 1, 2}, {10, 2, 3}, {10, 5, 4}, {10, 8, 4}, {10, 9, 6},
        // An empty table: t95 equals n, so t90 and t95 drop below every position.
        {0, -1, 1}, {0, 1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(LeaguePercentileAnswer(c.position, c.clubs), c.answer) << c.clubs << " clubs, position " << c.position;
}

TEST(LeagueAnswers, ThirdsOfALeagueOfEighteen)
{
    // The steps lie between places 4 and 5 and between 10 and 11, so the three groups are not six
    // places each.
    struct Case
    {
        int32_t position, answer;
    } cases[] = {{1, 1}, {4, 1}, {5, 2}, {10, 2}, {11, 3}, {18, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(LeagueThirdAnswer(c.position, 18), c.answer) << c.position;
}

TEST(PlayerReactions, OnlyAClearOpinionMakesThePlayerAnswer)
{
    // Rating and score have to agree: 6.5 with a score of 40 gives the first type, 7.0 with 56 the
    // second, and mixed or middling pairs give 0. The limit of 6.75 is applied here in the test;
    // the function is just told on which side the rating lies.
    struct Case
    {
        float rating, score;
        int32_t type;
    } cases[] = {{7.0f, 40, 0}, {6.5f, 40, 1673}, {6.5f, 50, 0}, {7.0f, 56, 1681}, {6.5f, 55, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerReactionType(c.rating < 6.75f, c.score, 1673, 1681), c.type) << c.rating << " " << c.score;
}

bool Posted(const cInformer& inbox, int32_t type)
{
    for (const InformerPost& post : inbox.GetPostLog())
        if (post.type == type) return true;
    return false;
}

class ConvLeagueTest : public TestGameTest
{
protected:
    // Kept out of SetUp because the tests need different clubs. Until a test calls it, club, user
    // and conv are null.
    void Join(cClub* joined)
    {
        ASSERT_NE(joined, nullptr);
        ASSERT_EQ(game.JoinAsManager(joined->GetIndex()), 0);
        club = joined;
        user = Core().users.GetCurrentUser();
        conv = &user->Conversation();
        conv->SetOwnerKey(user->GetRef());
    }
    cClub* LeagueClub()
    {
        for (cClub& c : Core().clubs)
            if (c.GetLeagueRef().index != 0) return &c;
        return nullptr;
    }
    void SetUp() override { seed = GetRandomSeed(); }
    void TearDown() override
    {
        SetRandomSeed(seed);
        Core().informer.currentMessage = -1;
    }

    uint32_t seed = 0;
    cClub* club = nullptr;
    cUserManager* user = nullptr;
    cConversation* conv = nullptr;
};

TEST_F(ConvLeagueTest, LeagueQuestionsReadTheClubsRunningTable)
{
    Join(LeagueClub());
    // The expected answers are worked out from the running stage itself, so the test holds
    // wherever the club stands. Function 69 measures the place against the table's rows, function
    // 81 against the stage's number of teams.
    const cCompStage* stage = RunningLeagueStage(*club);
    ASSERT_NE(stage, nullptr);
    const cCompTable& table = stage->GetDisplayTable();
    const int32_t p = table.FindClubPosition(club->GetRef());
    EXPECT_EQ(CallConversationAction(69, conv), LeaguePercentileAnswer(p, table.GetRowCount()));
    EXPECT_EQ(CallConversationAction(81, conv), LeagueThirdAnswer(p, static_cast<int32_t>(stage->GetTeamAmount())));
    const int32_t season = CallConversationAction(85, conv);
    EXPECT_TRUE(season == 1 || season == 2);
    // No owner answers 0, while a manager whose club has no league gets 1, as the next test shows.
    conv->SetOwnerKey(RecordRef());
    EXPECT_EQ(CallConversationAction(69, conv), 0);
}

TEST_F(ConvLeagueTest, AClubWithoutALeagueAnswersOneAndItsHonoursByStatus)
{
    Join(Core().clubs.Get(3)); // a club of a country without leagues in the test world
    ASSERT_EQ(club->GetLeagueRef().index, 0);
    EXPECT_EQ(CallConversationAction(69, conv), 1);
    EXPECT_EQ(CallConversationAction(81, conv), 1);
    EXPECT_EQ(CallConversationAction(85, conv), 1);
    EXPECT_EQ(CallConversationAction(70, conv), 1); // one of the great clubs
    // States 0 and 3 share answer 17. The state is set directly, so no season has to be played for
    // it.
    struct Case
    {
        uint32_t status;
        int32_t answer;
    } cases[] = {{3, 17}, {0, 17}, {1, 14}, {2, 16}};
    for (const Case& c : cases)
    {
        club->SetSeasonLeagueState(c.status);
        EXPECT_EQ(CallConversationAction(109, conv), c.answer) << c.status;
    }
    // A friendly needs the club's league stage.
    CallConversationWaitStart(52, conv);
    // The form is laid out at its full size even for a club without a league; the missing stage
    // shows in the result, 0.
    EXPECT_EQ(conv->WorkBuffer().size(), FriendlyForm::kSize);
    EXPECT_EQ(CallConversationWaitResult(52, conv), 0);
}

TEST_F(ConvLeagueTest, CompetitionStatusOfAWellKnownClubAndOfNoClub)
{
    Join(Core().clubs.Get(2));
    EXPECT_EQ(CallConversationAction(70, conv), 2);
    conv->SetOwnerKey(RecordRef());
    EXPECT_EQ(CallConversationAction(70, conv), 3);
}

TEST_F(ConvLeagueTest, AFriendlyWithoutADateIsNotArranged)
{
    Join(LeagueClub());
    CallConversationWaitStart(52, conv);
    const FriendlyForm form = FriendlyForm::Read(conv->WorkBuffer());
    EXPECT_EQ(form.date, 0u);
    EXPECT_FALSE(form.opponent.IsSet());
    // Answer 1 alone does not tell whether a friendly was arranged, since the next test accepts 1
    // for one that was. That is why it counts the fixtures.
    EXPECT_EQ(CallConversationWaitResult(52, conv), 1);
}

// The friendly form by name, as the headless runner's "set FIELD VALUE" lines reach it: a day of the league's
// calendar with an opponent is arranged; a value naming nothing changes nothing.
TEST_F(ConvLeagueTest, AFriendlySetByNameIsArranged)
{
    Join(LeagueClub());
    const cCompStage* stage = RunningLeagueStage(*club);
    ASSERT_NE(stage, nullptr);
    const cCompDay* matchDay = Core().compSystem.GetCalendar().FindNextDay(*stage, nullptr, cCompDay::kMatch);
    ASSERT_NE(matchDay, nullptr);
    cDateTime day;
    day.SetMinutes(matchDay->time);
    const cClub* opponent = nullptr;
    for (const cClub& c : Core().clubs)
        if (&c != club && !opponent) opponent = &c;
    ASSERT_NE(opponent, nullptr);
    // Counts the friendlies between the two clubs, whichever of them is at home. Each match adds
    // 1, as the condition is a bool, and index 0 is left out.
    const auto friendlies = [&] {
        int32_t n = 0;
        const cFixSystem& fixtures = Core().compSystem.GetFixSystem();
        for (uint16_t i = 1; i < cFixSystem::kTableSize; ++i)
            if (const cFixture* f = fixtures.GetFixture(RecordRef(i, kKindFixture)))
                n += f->IsFriendly() && f->HasClub(club->GetIndex()) && f->HasClub(opponent->GetIndex());
        return n;
    };

    CallConversationWaitStart(52, conv);
    std::vector<uint8_t>& form = conv->WorkBuffer();
    const std::vector<uint8_t> empty = form;
    // None of these names anything: 30 February, a day in 1799, a year without month and day,
    // clubs 0 and 65000, a third value for a two-way field, an unknown field. Comparing with the
    // copy taken before shows that no byte of the form changed.
    const struct
    {
        const char* field;
        int32_t value;
    } refused[] = {{"date", 20090230}, {"date", 17991231}, {"date", 2009}, {"opponent", 0},
                   {"opponent", 65000},  {"away", 2},         {"colour", 1}};
    for (const auto& r : refused)
        EXPECT_FALSE(SetFriendlyFormField(form, r.field, r.value)) << r.field << " " << r.value;
    EXPECT_EQ(form, empty);

    // The date goes in as one decimal number: 15 August 2009 would be (2009 * 100 + 8) * 100 + 15
    // = 20090815. The match day's time of day is lost in this, so the check below rebuilds the
    // date from year, month and day.
    ASSERT_TRUE(SetFriendlyFormField(form, "date", (day.GetYear() * 100 + day.GetMonth()) * 100 + day.GetDay()));
    ASSERT_TRUE(SetFriendlyFormField(form, "opponent", opponent->GetIndex()));
    ASSERT_TRUE(SetFriendlyFormField(form, "away", 1));
    const FriendlyForm set = FriendlyForm::Read(form);
    EXPECT_EQ(set.date, cDateTime(day.GetYear(), day.GetMonth(), day.GetDay()).GetMinutes());
    EXPECT_EQ(set.opponent, opponent->GetRef());
    EXPECT_EQ(set.away, 1);
    const int32_t before = friendlies();
    const int32_t answer = CallConversationWaitResult(52, conv);
    EXPECT_TRUE(answer == 1 || answer == 2) << answer;
    EXPECT_EQ(friendlies(), before + 1);
}

TEST_F(ConvLeagueTest, FollowUpMessagesNeedASelectedMessage)
{
    Join(LeagueClub());
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    ASSERT_TRUE(player.IsOfKind(kKindPlayer));
    // Function 73 answers 0 with and without a selected message, so the post log is what tells the
    // two cases apart. It has to be empty before the first call.
    Core().informer.Clear();
    EXPECT_EQ(CallConversationAction(73, conv), 0);
    EXPECT_EQ(CallConversationAction(71, conv), 0);
    EXPECT_TRUE(Core().informer.GetPostLog().empty());

    // About the player: the report goes out first, whatever the player then says.
    cMessage* message = Core().informer.PostMessage(1, RecordRef(0, kKindGameNotice));
    ASSERT_NE(message, nullptr);
    message->subject = player;
    Core().informer.currentMessage = Core().informer.FindMessageSlot(message);
    EXPECT_EQ(CallConversationAction(73, conv), 0);
    ASSERT_FALSE(Core().informer.GetPostLog().empty());
    EXPECT_TRUE(Posted(Core().informer, 1651));
    EXPECT_FALSE(Posted(Core().informer, 1657));
    EXPECT_EQ(CallConversationAction(1, conv), 0);
    // Read after function 1 has run, so the last entry is the post that function made and not the
    // earlier report.
    const InformerPost& last = Core().informer.GetPostLog().back();
    EXPECT_EQ(last.type, 1792);
    EXPECT_TRUE(last.args[1] == player);
    EXPECT_TRUE(last.args[2] == 4);
}
} // namespace
