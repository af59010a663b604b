// The person fields over a small game: the chairman shown from his club alone, a person without club, the human manager's name
// turning the input into his chairman, staff satisfaction from the standings, the rating history rebuilt from
// the weekly gains, the weekly list's zeros and marker, level progress, and the staff search's order.
#include "ui/screens/person_fields.h"

#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/coaches_table.h"
#include "game/people/person_skills.h"
#include "game/people/users.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/search_criteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The fixture registers the person fields in a registry of its own, and Call sends one request
// through the callback found there. The filled request and the callback's answer stay in members,
// so a test can check text, value, reference and answer after a single call; the next Call
// overwrites them.
class PersonFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Person(registry);
    }
    // Builds the request afresh, so nothing is left over from the call before, and presets the
    // text to "-", which is what a test sees if the field writes no text. The returned reference
    // is the shared member, not a copy.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, cUI_ListBinding* holder = nullptr)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.SetText("-");
        const FieldCallback callback = registry.GetCallback(14, field);
        EXPECT_NE(callback, nullptr) << field;
        // The expectation above reports a missing callback but does not leave the function, so the
        // pointer is tested again before the call; -1 then stands as the answer.
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // A coach with character skills (only the human manager's staff have them), given them here.
    cCoach* CoachWithSkills()
    {
        // The body returns on its first pass, so only the first coach of the table is considered.
        // Null means that the table is empty or that no skills could be created for him.
        for (cCoach& coach : Core().coaches)
        {
            if (coach.GetSkills() == nullptr) coach.CreateSkills(&coach);
            return coach.GetSkills() != nullptr ? &coach : nullptr;
        }
        return nullptr;
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(PersonFieldsTest, TheChairmanIsShownFromHisClubAlone)
{
    const cClub& club = *RecordRef(1, kKindClub).GetClub();
    const RecordRef board(1, kKindClubBoard);
    char name[64];
    club.GetChairmanShortName(name, sizeof name);
    EXPECT_STREQ(Call(16, board).text, name);
    EXPECT_EQ(request.resultRef, board);
    EXPECT_EQ(Call(17, board).value, club.GetChairmanAge());
    // The request is new for each Call, so the board reference from field 16 cannot linger here.
    EXPECT_EQ(request.resultRef, RecordRef()) << "the age names no record";
    EXPECT_EQ(Call(20, board).value, club.GetInvestmentRating());
    EXPECT_STREQ(Call(220, board).text, club.GetName());
    EXPECT_EQ(request.resultRef, club.GetRef());
    EXPECT_EQ(Call(111, board).value, static_cast<int32_t>(club.GetBoardWage()));
    // The wage is cut to a whole number first and then divided as an integer, so a wage of 100,000
    // is expected as 8,333.
    EXPECT_EQ(Call(1048, board).value, static_cast<int32_t>(club.GetBoardWage()) / 12);
    EXPECT_EQ(Call(19, board).resultRef, *club.GetCountryRef());
    // Morale also takes the club itself and answers with its board.
    EXPECT_EQ(Call(588, club.GetRef()).value, club.GetBoardOpinion());
    // The input was the club, yet the result must name the board with the same index.
    EXPECT_EQ(request.resultRef, board);

    // Index 0 is no chairman and no person.
    for (int32_t field : {16, 17, 20, 220, 588})
    {
        Call(field, RecordRef(0, kKindClubBoard));
        EXPECT_EQ(answer, 0) << field;
    }
}

TEST_F(PersonFieldsTest, TheHumanManagersNameTurnsTheInputIntoHisChairman)
{
    // Club 1 matters here: the chairman expected in the input further down is the board with index
    // 1.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Call(16, user->GetRef()).text, user->FormatFullName());
    EXPECT_EQ(request.resultRef, user->GetRef());
    // The callback writes to the request's own input: the user's reference went in, and the board
    // of his club stands there afterwards.
    EXPECT_EQ(request.inputRef, RecordRef(1, kKindClubBoard));
    EXPECT_NE(request.picturePath[0], '\0') << "the chairman's face";
    EXPECT_STREQ(Call(588, user->GetRef()).text, "-");
    EXPECT_EQ(request.value, 0);
}

TEST_F(PersonFieldsTest, StaffSatisfactionCountsAQuestionThatDoesNotApplyAsAHundredAndOne)
{
    cCoach* coach = CoachWithSkills();
    ASSERT_NE(coach, nullptr);
    const float s0 = Core().standings.GetQuestionScore(coach->GetRef(), 0);
    const float s1 = Core().standings.GetQuestionScore(coach->GetRef(), 1);
    // Each score is taken from 100 and kept from falling below 0, with no upper limit. A score of
    // 120 gives 0, 30 gives 70, and the -1 of a question that does not apply gives 101. Scores of
    // 30 and -1 average to 85.5, which the cast cuts to 85.
    auto term = [](float s) { return 100.0f - s < 0.0f ? 0.0f : 100.0f - s; };
    EXPECT_EQ(Call(333, coach->GetRef()).value, static_cast<int32_t>((term(s0) + term(s1)) * 0.5f));
    if (s0 == -1.0f && s1 == -1.0f) { EXPECT_EQ(request.value, 101); }
    EXPECT_EQ(answer, 1);

    // Other kinds, and nobody, show "0".
    for (const RecordRef& ref : {RecordRef(1, kKindScout), RecordRef(1, kKindComputerManager), RecordRef()})
    {
        // Call had preset "-", so a "0" here shows that the field wrote the text itself.
        EXPECT_STREQ(Call(333, ref).text, "0");
        EXPECT_EQ(answer, 1);
    }
}

TEST_F(PersonFieldsTest, TheRatingHistoryRunsFromTheOldestValueToTheCurrentRating)
{
    cCoach* coach = CoachWithSkills();
    ASSERT_NE(coach, nullptr);
    coach->SetRating(500000);
    // The accessor hands the history out as const; the test casts that away to fill the weeks by
    // hand.
    auto& history = const_cast<cWeeklyHistory&>(coach->GetSkills()->GetHistory());
    // 7 x 24 x 60 = 10,080, a week in minutes.
    constexpr uint32_t kWeek = 10080;
    history.Init(coach->GetRef(), 0, 0);
    // The times lie one week apart, so each gain falls into a week of its own and the last one
    // stays open.
    history.AddToCurrentWeek(300, 1 * kWeek);
    history.AddToCurrentWeek(0, 2 * kWeek); // a week with nothing is no point of the graph
    history.AddToCurrentWeek(200, 3 * kWeek);
    history.AddToCurrentWeek(50, 4 * kWeek); // the week in progress

    cUI_ListBinding holder;
    Call(926, coach->GetRef(), &holder);
    ASSERT_EQ(answer, 1);
    const IntList* points = holder.GetIntList();
    ASSERT_NE(points, nullptr);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < points->GetLength(); ++i)
        got.push_back(points->Get(i));
    // Worked back from the rating of 500,000: less the 200 of the third week gives 499,800, less
    // the 300 of the first gives 499,500. The 50 of the open week is not taken off.
    EXPECT_EQ(got, (std::vector<int32_t>{499500, 499800, 500000}));

    // The weekly list keeps the zero weeks, oldest first, and is marked 26.
    Call(929, coach->GetRef(), &holder);
    const IntList* weeks = holder.GetIntList();
    ASSERT_NE(weeks, nullptr);
    // The vector still holds the graph's points and is used again for the weeks.
    got.clear();
    for (int32_t i = 0; i < weeks->GetLength(); ++i)
        got.push_back(weeks->Get(i));
    EXPECT_EQ(got, (std::vector<int32_t>{300, 0, 200}));
    EXPECT_EQ(holder.GetStore()->GetParam(0), 26);

    // With nothing but the week in progress the graph is the current rating alone.
    history.Init(coach->GetRef(), 0, 0);
    Call(926, coach->GetRef(), &holder);
    ASSERT_NE(holder.GetIntList(), nullptr);
    EXPECT_EQ(holder.GetIntList()->GetLength(), 1);
    EXPECT_EQ(holder.GetIntList()->Get(0), 500000);
}

// The result is the way covered from the level's lower threshold: level 1 gives 0 at 50,000 and
// 0.5 at 100,000. It is not cut at 1, as level 2 with 400,000 gives 2.5. The end levels ignore
// these ratings: level 0 gives 0 even at 900,000, and level 8 gives 1 even at 0.
TEST(LevelProgressTest, FollowsTheThresholds)
{
    struct Case
    {
        int32_t level;
        uint32_t rating;
        float progress;
    } cases[] = {
        {8, 0, 1.0f},          {0, 900000, 0.0f},     {1, 50000, 0.0f},      {1, 100000, 0.5f},
        {4, 380000, 0.0f},     {4, 465000, 0.5f},     {7, 900000, 0.5f},     {2, 400000, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetLevelProgress(c.level, c.rating), c.progress, 1e-4f) << c.level << " " << c.rating;
}

TEST_F(PersonFieldsTest, TheStaffSearchListsPhysiosThenCommercialManagersThenCoachesAndLeavesOutTheUsersClub)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef userClub = Core().users.GetCurrentClubRef();
    // Turns a kind into its place in the expected order, so that the order can be checked as ranks
    // that never fall from one row to the next.
    auto rank = [](uint16_t kind) { return kind == kKindPhysio ? 0 : kind == kKindCommercialManager ? 1 : 2; };

    RecordRefList all(1000);
    // Default criteria give the unnarrowed list, against which the filtered lists below are
    // measured.
    ListStaffSearch(all, StaffSearchCriteria());
    ASSERT_GT(all.GetLength(), 0);
    int32_t atUserClub = 0;
    for (const cCoach& coach : Core().coaches)
        if (coach.GetClubRef() == userClub) ++atUserClub;
    EXPECT_GT(atUserClub, 0) << "the user's club has a coach to leave out";
    for (int32_t i = 0; i < all.GetLength(); ++i)
    {
        const RecordRef ref = all.Get(i);
        EXPECT_NE(ref.GetPerson()->GetClubRef(), userClub) << i;
        if (i > 0)
        {
            const RecordRef before = all.Get(i - 1);
            EXPECT_LE(rank(before.kind), rank(ref.kind)) << i;
            // Strictly less, so the same person listed twice in a row would fail as well.
            if (before.kind == ref.kind) { EXPECT_LT(before.index, ref.index) << "each table in its own order"; }
        }
    }

    // Selectors 56 and 59 both lead to coaches, while 62 must give an empty list.
    struct Case
    {
        int32_t selector;
        uint16_t kind; // 0: nobody
    } cases[] = {{56, kKindCoach}, {59, kKindCoach}, {60, kKindPhysio}, {61, kKindCommercialManager}, {62, 0}};
    for (const Case& c : cases)
    {
        RecordRefList list(1000);
        StaffSearchCriteria criteria;
        criteria.staffKind = c.selector;
        ListStaffSearch(list, criteria);
        if (c.kind == 0) { EXPECT_EQ(list.GetLength(), 0); }
        for (int32_t i = 0; i < list.GetLength(); ++i)
            EXPECT_EQ(list.Get(i).kind, c.kind) << c.selector;
    }

    // The criteria's filters narrow the list: one nationality, then staff up to 30 only.
    StaffSearchCriteria criteria;
    // Taking the nationality from a listed person guarantees at least one match, which the length
    // check below relies on.
    criteria.nationality = all.Get(0).GetPerson()->GetCountryRef();
    ASSERT_TRUE(criteria.nationality.IsOfKind(kKindCountry));
    RecordRefList compatriots(1000);
    ListStaffSearch(compatriots, criteria);
    EXPECT_GT(compatriots.GetLength(), 0);
    for (int32_t i = 0; i < compatriots.GetLength(); ++i)
        EXPECT_EQ(compatriots.Get(i).GetPerson()->GetCountryRef(), criteria.nationality) << i;
    // Starts again from the defaults; otherwise the nationality would narrow the age list too.
    criteria = StaffSearchCriteria();
    criteria.ageBand = 44;
    RecordRefList young(1000);
    ListStaffSearch(young, criteria);
    // Strictly shorter, so the small game must hold someone over 30 outside the user's club.
    EXPECT_LT(young.GetLength(), all.GetLength());
    for (int32_t i = 0; i < young.GetLength(); ++i)
        EXPECT_LE(young.Get(i).GetPerson()->GetAge(), 30) << i;
}

TEST_F(PersonFieldsTest, APersonWithoutClubShowsADash)
{
    bool found = false;
    for (cCoach& coach : Core().coaches)
    {
        // Index 0 is the reference of no club.
        if (coach.GetClubRef().index != 0) continue;
        EXPECT_STREQ(Call(220, coach.GetRef()).text, "-");
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(request.resultRef, RecordRef());
        found = true;
        break;
    }
    // Without this the test would pass unnoticed in a world where every coach has a club and the
    // loop checks nobody.
    EXPECT_TRUE(found) << "the world has a coach out of work";
}

} // namespace
