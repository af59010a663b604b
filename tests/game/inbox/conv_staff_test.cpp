// The staff conversations in a small real game: the human manager runs club 1, which hired its starting staff
// when he joined. The functions are reached through the conversation function table, as scripts reach them.
#include "game/inbox/conv_staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/player_valuation.h"
#include "game/inbox/conversation.h"
#include "game/people/coach.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "game/world/record_ref_list.h"
#include "support/test_game.h"

namespace
{
// Each test starts with the human as manager of club 1 and a conversation that already knows its
// owner. The pointers lead into the game's own records and are borrowed, so nothing here frees
// them.
class ConvStaffTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        // The seed is read before the test draws any random numbers, and TearDown puts it back so
        // that the hundreds of draws made here do not shift the results of later tests.
        seed = GetRandomSeed();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        user = Core().users.GetCurrentUser();
        club = Core().clubs.Get(1);
        ASSERT_TRUE(user && club);
        conv = &user->Conversation();
        // The acting manager is found through the owner key. With an empty key, action 44 answers
        // 0, so the key has to be in place before a conversation function is called.
        conv->SetOwnerKey(user->GetRef());
    }
    void TearDown() override { SetRandomSeed(seed); }

    // A coach of no club, who could be hired.
    cCoach* FreeCoach()
    {
        // The first match in table order is returned, so repeated calls give the same coach until
        // he is hired. Null means that every coach has a club, which is why callers assert before
        // using the result.
        for (cCoach& coach : Core().coaches)
            if (!coach.GetClubRef().IsSet()) return &coach;
        return nullptr;
    }
    StaffForm Form() const { return StaffForm::Read(conv->WorkBuffer()); }
    const cContract* ContractOf(const RecordRef& person) const
    {
        // The search covers this club's contracts only. Null therefore says nothing about a
        // contract the person may hold elsewhere.
        return Core().contracts.FindPersonContract(club->GetRef(), person);
    }

    uint32_t seed = 0;
    cUserManager* user = nullptr;
    cClub* club = nullptr;
    cConversation* conv = nullptr;
};

// The chance in percent depends on both the club's rating and the coach's band. In band 3 a rating
// of 25 gives 50 and 30 gives 100, while in band 4 a rating of 29 still gives 0 and 45 gives 50.
TEST(CoachAcceptance, TableRowsByRatingAndTheRowPastTheTable)
{
    struct Case
    {
        int32_t rating, band, chance;
    } cases[] = {{25, 3, 50}, {30, 3, 100}, {29, 4, 0}, {45, 4, 50}, {85, 6, 50}, {95, 6, 100}, {0, 2, 100},
                 {0, 3, 0},   {100, 6, 100}, {255, 5, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(CoachAcceptanceChance(c.rating, c.band), c.chance) << c.rating << " band " << c.band;
}

TEST_F(ConvStaffTest, CoachOfBandThreeAcceptsHalfTheTimeAtTwentyFiveAndAlwaysAtThirty)
{
    cCoach* coach = FreeCoach();
    ASSERT_NE(coach, nullptr);
    // This rating falls in band 3, which the next line confirms, so the chances are those of the
    // band 3 cases above: 50 at club rating 25 and 100 at 30.
    coach->SetRating(333333);
    ASSERT_EQ(coach->GetRatingBand(), 3);
    conv->SetSubject(coach->GetRef());
    club->SetRatingByte(25);
    int32_t accepted = 0;
    // With an even chance, 400 tries should give about 200 acceptances with a standard deviation
    // of 10. The limits of 140 and 260 lie six deviations out, so a correct draw practically never
    // fails.
    for (int32_t i = 0; i < 400; ++i)
    {
        // Answer 1 is an acceptance and 2 a refusal. A 0 would mean that the function could not
        // judge at all, which must not happen while the owner and the coach are set.
        const int32_t answer = CallConversationAction(44, conv);
        ASSERT_TRUE(answer == 1 || answer == 2);
        accepted += answer == 1;
    }
    EXPECT_GT(accepted, 140);
    EXPECT_LT(accepted, 260);
    club->SetRatingByte(30);
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(CallConversationAction(44, conv), 1);

    // Not a coach, or no owner: no answer.
    conv->SetSubject(club->Personnel().GetPhysioRef());
    EXPECT_EQ(CallConversationAction(44, conv), 0);
    conv->SetSubject(coach->GetRef());
    conv->SetOwnerKey(RecordRef());
    EXPECT_EQ(CallConversationAction(44, conv), 0);
}

TEST_F(ConvStaffTest, FormsProposeTheSameYearsForTheSamePerson)
{
    const RecordRef physio = club->Personnel().GetPhysioRef();
    ASSERT_NE(FreeCoach(), nullptr);
    const RecordRef coach = FreeCoach()->GetRef();
    struct Case
    {
        int32_t id;
        RecordRef person;
        // The offset goes into the calculation of the proposed years. Both coach forms share one
        // offset and both physio forms another, so a person is offered the same years whichever of
        // his two forms is opened.
        uint32_t offset;
    } cases[] = {{46, coach, 483596}, {48, coach, 483596}, {89, physio, 453543}, {86, physio, 453543}};
    for (const Case& c : cases)
    {
        conv->SetSubject(c.person);
        CallConversationWaitStart(c.id, conv);
        const StaffForm first = Form();
        // Opening the form again rewrites the work buffer. The years must come out the same, so
        // they have to follow from the person and the offset and not from a fresh random draw.
        CallConversationWaitStart(c.id, conv);
        EXPECT_EQ(first.person, c.person) << c.id;
        EXPECT_EQ(Form().years, first.years) << c.id;
        EXPECT_EQ(first.years, ProposedStaffYears(c.person, c.offset)) << c.id;
        EXPECT_TRUE(first.years == 2 || first.years == 3);
        EXPECT_EQ(first.wageMinimum, 10000);
        EXPECT_EQ(first.wageMaximum, 500000);
        EXPECT_EQ(first.yearsStep, 1);
    }
}

TEST_F(ConvStaffTest, PhysioRenewalProposesHisHigherPresentWage)
{
    const RecordRef physio = club->Personnel().GetPhysioRef();
    cPerson* person = physio.GetPerson();
    ASSERT_NE(person, nullptr);
    // His demand already weighs what he is paid, so the form takes the larger of the two.
    const int32_t paid = person->GetWageDemand(club->GetRef(), 0) + 200000;
    cStaffContract terms;
    terms.Init(club->GetRef(), physio, paid, 2, Core().clock.GetTime());
    ASSERT_EQ(club->Personnel().ReplaceStaffContract(physio, terms), 1);
    conv->SetSubject(physio);
    CallConversationWaitStart(86, conv);
    EXPECT_GE(Form().wage, paid);
    // The demand is asked for again because it depends on the present wage, which the new contract
    // has just changed. The figure used to work out the pay would be out of date here.
    EXPECT_EQ(Form().wage, std::max(paid, person->GetWageDemand(club->GetRef(), 0)));
    // Hiring him would start from his demand alone.
    CallConversationWaitStart(89, conv);
    EXPECT_EQ(Form().wage, person->GetWageDemand(club->GetRef(), 0));
}

TEST_F(ConvStaffTest, HiringMakesAContractOnlyWhenTheCoachAccepts)
{
    cCoach* coach = FreeCoach();
    ASSERT_NE(coach, nullptr);
    const RecordRef candidate = coach->GetRef();
    const RecordRef present = club->Personnel().GetCoachRef();
    conv->SetSubject(candidate);

    CallConversationWaitStart(48, conv);
    // The edit succeeds although the value is out of range: 0 is raised to the minimum of 10000
    // and not rejected.
    ASSERT_TRUE(SetStaffFormField(conv->WorkBuffer(), "wage", 0)); // the editor keeps the minimum
    EXPECT_EQ(Form().wage, 10000);
    StaffForm unpaid = Form();
    unpaid.wage = 0; // nobody works for nothing
    // Writing the whole form directly goes past the limits of the field editor. That is the way to
    // bring a wage of 0 before the evaluator, which refuses with 2 and leaves both the contracts
    // and the present coach alone.
    unpaid.Write(conv->WorkBuffer());
    EXPECT_EQ(CallConversationWaitResult(48, conv), 2);
    EXPECT_EQ(ContractOf(candidate), nullptr);
    EXPECT_EQ(club->Personnel().GetCoachRef(), present);

    CallConversationWaitStart(48, conv);
    ASSERT_TRUE(SetStaffFormField(conv->WorkBuffer(), "wage", 900000)); // down to the maximum
    ASSERT_TRUE(SetStaffFormField(conv->WorkBuffer(), "years", 3));
    // An unknown field name is reported as false, unlike a value out of range, which is moved to
    // the nearest limit.
    EXPECT_FALSE(SetStaffFormField(conv->WorkBuffer(), "bonus", 3));
    ASSERT_EQ(CallConversationWaitResult(48, conv), 1);
    EXPECT_EQ(club->Personnel().GetCoachRef(), candidate);
    // The lookup returns the base contract type. The cast gives null both for a missing contract
    // and for one of another type, so the next assertion covers both cases.
    const auto* contract = dynamic_cast<const cStaffContract*>(ContractOf(candidate));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->wage, 500000);
    EXPECT_EQ(contract->GetYearsLeftRounded(Core().clock.GetTime()), 3);
}

TEST_F(ConvStaffTest, EvaluatorsFindTheirPersonAgainAndAnswerNothingWhenHeIsGone)
{
    const RecordRef physio = club->Personnel().GetPhysioRef();
    conv->SetSubject(physio);
    CallConversationWaitStart(86, conv);
    StaffForm form = Form();
    // The kind is right but no physio stands at this index, so the form names a person who cannot
    // be found. The evaluator must answer 0, even with the conversation's subject still set to the
    // real physio.
    form.person = RecordRef(60000, kKindPhysio);
    form.wage = 500000;
    form.Write(conv->WorkBuffer());
    EXPECT_EQ(CallConversationWaitResult(86, conv), 0);
    // An emptied buffer holds no form to read, and that too ends in 0 with the club's physio
    // unchanged.
    conv->WorkBuffer().clear();
    EXPECT_EQ(CallConversationWaitResult(86, conv), 0);
    EXPECT_EQ(club->Personnel().GetPhysioRef(), physio);
}

TEST_F(ConvStaffTest, TheScoutTalkRecordIsTheStaffForm)
{
    const RecordRef scout = club->Personnel().GetScoutRef();
    ASSERT_TRUE(scout.IsSet());
    conv->SetSubject(scout);
    CallConversationWaitStart(91, conv);
    cUserManager::StaffTalkRecord talk;
    // The manager's own talk record is filled separately for the same scout. The form must agree
    // with it field by field, so both ways of opening the talk lead to the same offer.
    user->PrepareScoutContractTalk(scout, talk);
    const StaffForm form = Form();
    EXPECT_EQ(form.person, talk.staff);
    EXPECT_EQ(form.wageMinimum, talk.wageMinimum);
    EXPECT_EQ(form.wageMaximum, talk.wageCeiling);
    EXPECT_EQ(form.wage, talk.offeredWage);
    EXPECT_EQ(form.years, talk.years);
    EXPECT_EQ(form.yearsMaximum, 8);

    ASSERT_TRUE(SetStaffFormField(conv->WorkBuffer(), "wage", 450000));
    ASSERT_EQ(CallConversationWaitResult(91, conv), 1);
    const auto* contract = dynamic_cast<const cStaffContract*>(ContractOf(scout));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->wage, 450000);
}

TEST_F(ConvStaffTest, ReleasesDropOnlyTheUserClubsOwnStaff)
{
    const RecordRef scout = club->Personnel().GetScoutRef();
    conv->SetSubject(scout);
    // A release answers 0 whether or not anybody was let go, as the coach case below shows. Only
    // the staff reference and the contract tell what happened.
    EXPECT_EQ(CallConversationAction(92, conv), 0);
    EXPECT_FALSE(club->Personnel().GetScoutRef().IsSet());
    EXPECT_EQ(ContractOf(scout), nullptr);

    // A coach who is not the club's, named as the subject, releases nobody.
    const RecordRef ours = club->Personnel().GetCoachRef();
    ASSERT_NE(FreeCoach(), nullptr);
    conv->SetSubject(FreeCoach()->GetRef());
    EXPECT_EQ(CallConversationAction(141, conv), 0);
    EXPECT_EQ(club->Personnel().GetCoachRef(), ours);
    conv->SetSubject(ours);
    EXPECT_EQ(CallConversationAction(141, conv), 0);
    EXPECT_FALSE(club->Personnel().GetCoachRef().IsSet());

    // The subject is still the coach released just above, yet the physio goes. This function takes
    // the physio from the club and not from the subject.
    EXPECT_EQ(CallConversationAction(87, conv), 0);
    EXPECT_FALSE(club->Personnel().GetPhysioRef().IsSet());
}

// The shortlist's players, in slot order.
std::vector<RecordRef> Shortlisted(const cUserManager& user)
{
    std::vector<RecordRef> players;
    // Empty slots and entries of other kinds are skipped, so the length of the result counts
    // players and not used slots.
    for (int32_t slot = 0; slot < cUserManager::kShortlistSize; ++slot)
        if (const RecordRef ref = user.GetShortlistEntry(slot); ref.IsOfKind(kKindPlayer))
            players.push_back(ref);
    return players;
}

TEST_F(ConvStaffTest, CoachSuggestsPlayersForTheEmptiestPlaceWhoWouldJoin)
{
    // Without goalkeepers the club's goal is its neediest place.
    RecordRefList squad(100);
    // The squad is copied first because the loop removes people from the club, which would
    // otherwise change the list being walked.
    club->Personnel().CopySquadList(squad);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* p = squad.Get(i).GetPlayer();
            p && GetPositionCategory(p->GetPosition()) == kPositionCategoryGK)
            club->Personnel().RemovePerson(squad.Get(i), 0);
    conv->SetSubject(club->Personnel().GetCoachRef());
    ASSERT_TRUE(Shortlisted(*user).empty());

    // Action 51 names a single player and action 49 four or five, which is why the list holds five
    // or six afterwards.
    EXPECT_EQ(CallConversationAction(51, conv), 0);
    std::vector<RecordRef> names = Shortlisted(*user);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(GetPositionCategory(names[0].GetPlayer()->GetPosition()), kPositionCategoryGK);

    // Four or five more, none named twice, each from elsewhere and willing to come.
    CallConversationAction(49, conv);
    names = Shortlisted(*user);
    ASSERT_TRUE(names.size() == 5u || names.size() == 6u) << names.size();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const cPlayer* p = names[i].GetPlayer();
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->GetClub(), club);
        EXPECT_GT(GetJoinChance(p, club, 5), 0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]);
    }
}

TEST_F(ConvStaffTest, CoachSuggestsNobodyWithoutAHumanManagerOrRoomOnTheShortlist)
{
    // Coaches of computer clubs and of none.
    int32_t asked = 0;
    for (cCoach& coach : Core().coaches)
        if (coach.GetClub() != club)
        {
            EXPECT_EQ(coach.SuggestPlayers(3), 0);
            ++asked;
        }
    ASSERT_GT(asked, 0);
    EXPECT_TRUE(Shortlisted(*user).empty());

    // A full shortlist takes no one, and what it holds stays.
    int32_t added = 0;
    for (cPlayer& p : Core().players)
        if (p.GetClub() && p.GetClub() != club && added < cUserManager::kShortlistSize)
            added += user->AddToShortlist(p.GetRef()) >= 0;
    const std::vector<RecordRef> full = Shortlisted(*user);
    ASSERT_EQ(full.size(), static_cast<size_t>(cUserManager::kShortlistSize));
    cCoach* ours = club->Personnel().GetCoachRef().GetCoach();
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->SuggestPlayers(5), 0);
    // The lists are compared whole and in slot order, so a player replaced or moved would be
    // noticed as well as one added.
    EXPECT_EQ(Shortlisted(*user), full);
}
} // namespace
