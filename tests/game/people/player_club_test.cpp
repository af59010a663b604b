#include <gtest/gtest.h>

#include <vector>

#include "game/clubs/lineup.h"
#include "game/people/player.h"
#include "player_world_fixture.h"


TEST_F(PlayerWorldTest, LeavingAComputerClubOrNone)
{
    cPlayer& p = MakePlayer(computerRef);
    p.SetClub(humanRef);
    EXPECT_EQ(p.cPerson::GetClubRef(), humanRef);
    EXPECT_EQ(p.GetSquadStatus(), 1); // a club to go to releases nobody

    // A player without a club has nothing to leave.
    cPlayer& free = MakePlayer();
    free.LeaveClub();
    EXPECT_FALSE(free.cPerson::GetClubRef().IsSet());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlayerWorldTest, SettingTheReferenceTiesTheSkillsToThePeak)
{
    cPlayer p;
    p.SetBaselineAbility(40);
    p.SetPeakAbility(80);
    p.SetStoredSkill(1, 30);
    p.SetBirthDate(Now() - 35 * cPerson::kMinutesPerYear);
    p.SetRef(RecordRef());
    EXPECT_EQ(p.GetStoredSkill(1), 30);
    EXPECT_EQ(p.GetPeakAbility(), 80);
    // A set reference estimates the peak from the baseline (a 35-year-old is past his peak: above 40) and
    // scales the skills by peak / baseline.
    p.SetRef(RecordRef(4, kKindPlayer));
    EXPECT_EQ(p.GetRef(), RecordRef(4, kKindPlayer));
    const int32_t peak = p.GetPeakAbility();
    EXPECT_GT(peak, 40);
    EXPECT_EQ(p.GetStoredSkill(1), static_cast<int32_t>(30.0f * (static_cast<float>(peak) / 40.0f)));
    EXPECT_EQ(p.GetBaselineAbility(), 40);
}

TEST_F(PlayerWorldTest, StaffMessageNamesTheBuyingClub)
{
    // No transfer offer stands for him (the market is not built): the plain staff message about him.
    cPlayer& p = MakePlayer(computerRef);
    p.PostStaffMessage();
    ASSERT_EQ(Types(), std::vector<int32_t>{kMsgPlayerStaff});
    EXPECT_EQ(Messages()[0].about, p.GetRef());
}

TEST_F(PlayerWorldTest, SortingPlayerReferences)
{
    const int32_t abilities[] = {50, 80, 65};
    const int32_t values[] = {300, 100, 200};
    const PlayerPosition positions[] = {6, 5, 1};
    RecordRef refs[3];
    for (uint16_t i = 0; i < 3; ++i)
    {
        cPlayer& p = MakePlayer();
        p.SetPeakAbility(abilities[i]);
        p.Fields().valuation = values[i];
        p.SetPosition(positions[i]);
        refs[i] = p.GetRef();
    }
    auto sorted = [&refs](RecordRefList::CompareFunction compare)
    {
        RecordRefList list(6);
        for (const RecordRef& ref : {refs[0], RecordRef(7, kKindClub), refs[1], RecordRef(), refs[2]})
            list.Append(ref);
        list.Sort(compare);
        std::vector<uint32_t> order;
        for (int32_t i = 0; i < list.GetLength(); ++i)
            order.push_back(list.Get(i).ToWord());
        return order;
    };
    const uint32_t club = RecordRef(7, kKindClub).ToWord(), none = 0;
    const uint32_t p1 = refs[0].ToWord(), p2 = refs[1].ToWord(), p3 = refs[2].ToWord();
    EXPECT_EQ(sorted(ComparePlayersByValue), (std::vector<uint32_t>{club, none, p1, p3, p2}));
    EXPECT_EQ(sorted(ComparePlayersByAbility), (std::vector<uint32_t>{club, none, p2, p3, p1}));
    // By the explicit position order (not where the texts happen to lie): non-players first.
    EXPECT_EQ(sorted(ComparePlayersByPosition), (std::vector<uint32_t>{club, none, p2, p3, p1}));
}

TEST_F(PlayerWorldTest, SkillTwentyAfterAMatch)
{
    cPlayer& p = MakePlayer(computerRef, 8);
    p.SetDevelopmentFactor(128);
    p.SetStoredSkill(20, 61);
    const RecordRef fixture(5, kKindFixture);
    // No fixture is played until the fixture system exists: nothing is stored.
    EXPECT_EQ(p.UpdateSkill20AfterMatch(fixture), 0);
    EXPECT_EQ(p.UpdateSkill20AfterMatch(RecordRef()), 0);
    EXPECT_EQ(p.GetStoredSkill(20), 61);
    // Without a club nothing is stored.
    cPlayer& free = MakePlayer({}, 8);
    free.SetStoredSkill(20, 61);
    EXPECT_EQ(free.UpdateSkill20AfterMatch(fixture), 0);
    EXPECT_EQ(free.GetStoredSkill(20), 61);
}

TEST_F(PlayerWorldTest, BirthDateZeroMeansEighteenYearsAgoAndTheContractIsReviewedAhead)
{
    cPlayer& p = MakePlayer();
    p.SetBirthDate(0);
    EXPECT_EQ(p.GetBirthDate(), Now() - 9460800u);
    p.SetBirthDate(12345);
    EXPECT_EQ(p.GetBirthDate(), 12345u);

    constexpr uint32_t kDay = GameTime::kMinutesPerDay;
    const struct
    {
        uint32_t daysAhead;
        int64_t reviewFromEnd; // minutes relative to the end
    } cases[] = {
        {400, -525600}, // a year before the end
        {365, -525600}, // exactly a year ahead: still not before now
        {200, -263520}, // 183 days before the end
        {100, kDay},    // the day after the end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.daysAhead);
        const uint32_t end = Now() + c.daysAhead * kDay;
        p.SetContractEnd(end);
        EXPECT_EQ(p.GetContractEnd(), end);
        EXPECT_EQ(p.GetReviewDate(), static_cast<uint32_t>(end + c.reviewFromEnd));
    }
    p.SetContractEnd(Now() + 100 * kDay);
    EXPECT_EQ(p.GetContractMonthsLeft(), 3);
    p.SetContractEnd(Now() - 1);
    EXPECT_EQ(p.GetContractMonthsLeft(), 0);
}

TEST_F(PlayerWorldTest, JoiningTheCurrentClub)
{
    cPlayers& table = Core().players;
    const auto fresh = [&table](const RecordRef& club, uint16_t loanClub)
    {
        const int32_t index = table.GetFreeIndex();
        table.CreateAt(index);
        cPlayer& p = *table.Get(index);
        p.cPerson::SetRef(RecordRef(static_cast<uint16_t>(index), kKindPlayer));
        p.cPerson::SetClubRef(club);
        p.Fields().loanClub = loanClub;
        p.JoinCurrentClub();
        return &p;
    };
    computer->Personnel().SetFlags(computer->Personnel().GetFlags() | cClubPersonnel::kFlagSquadNumbers);
    const uint32_t flags = computer->Personnel().GetFlags();

    const cPlayer* own = fresh(computerRef, 0);
    EXPECT_TRUE(computer->Personnel().GetSquad().Contains(own->GetRef()));
    EXPECT_EQ(computer->Personnel().GetFlags(), flags); // the squad-number flag is back as it was

    // On loan he joins the loan club's squad and still belongs to his owner.
    const cPlayer* lent = fresh(computerRef, humanRef.index);
    EXPECT_TRUE(human->Personnel().GetSquad().Contains(lent->GetRef()));
    EXPECT_FALSE(computer->Personnel().GetSquad().Contains(lent->GetRef()));
    EXPECT_EQ(lent->cPerson::GetClubRef(), computerRef);

    // A club that does not exist releases him.
    const cPlayer* gone = fresh(RecordRef(cClubs::kCapacity, kKindClub), 0);
    EXPECT_FALSE(gone->cPerson::GetClubRef().IsSet());
    EXPECT_EQ(gone->GetSquadStatus(), 1024);
}
