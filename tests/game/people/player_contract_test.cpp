#include "tests/game/people/player_life_fixture.h"

#include "game/people/positions.h"

using namespace lifetest;

namespace
{
class PlayerStatus : public PlayerLifeTest
{
protected:
    void SetUp() override
    {
        PlayerLifeTest::SetUp();
        club = &AddClub(4, 60, false);
        player = &AddPlayer(9, 25, club);
        club->Personnel().AddPerson(player->GetRef());
    }
    cClub* club = nullptr;
    cPlayer* player = nullptr;
};
} // namespace

TEST_F(PlayerStatus, TransitionTable)
{
    struct Case
    {
        uint16_t from;
        uint32_t set;
        uint16_t expected;
        uint32_t countdown; // flags bits 0-1 afterwards
        int32_t bids;       // clubs asked to bid (the market is not built: unchecked)
        uint16_t loanClub = 0;
        uint16_t prevLoan = 0;
        int32_t offerState = -1;
        bool background = false;
    };
    const Case cases[] = {
        {1, 2, 2, 0, 0},
        {2, 4, 6, 0, 0}, // the roles combine
        {0x1001 | 0x8000, 8, 0x9008, 0, 0},
        {1, 0x2000, 0x2001, 3, 0},
        {0x1006, 0x2000, 0x3006, 3, 0},
        {0x2001, 16, 16, 0, 1},
        {1, 32, 32, 0, 1},
        {1, 64, 64, 0, 1},
        {1, 128, 128, 0, 1},
        {1, 256, 256, 0, 0},
        {1, 512, 512, 0, 0},
        {1, 2048, 2048, 0, 1},
        {16, 1, 1, 0, 0},
        {1, 3, 1, 0, 0},                 // not a status: unchanged
        {1, 16, 1, 0, 0, 7},             // on loan
        {0x400, 1, 0x400, 0, 0},         // released
        {1, 2, 1, 0, 0, 0, 0, -1, true}, // background player
        {1, 2, 2, 0, 0, 0, 0, 15},
        {2048, 1, 2048, 0, 0},          // from 2048 only a release
        {2048, 1024, 2048, 0, 0, 0, 3}, // ... and only without a previous loan club
        {0x4000, 16, 0x4000, 0, 0},
        {0x4000, 4, 4, 0, 0},
    };
    for (const Case& c : cases)
    {
        PlayerFields& f = player->Fields();
        f.squadStatus = c.from;
        f.flags = (c.from == 0x2001) ? 2u : 0u;
        f.flags |= c.background ? cPlayer::kFlagBackground : 0u;
        f.loanClub = c.loanClub;
        f.prevLoanClub = c.prevLoan;
        player->SetSquadStatus(c.set);
        EXPECT_EQ(player->GetSquadStatus(), c.expected) << std::hex << c.from << " + " << c.set;
        EXPECT_EQ(f.flags & 3u, c.countdown) << std::hex << c.from << " + " << c.set;
    }
}

TEST_F(PlayerStatus, ReleaseEndsTheContractAndLeavesTheSquad)
{
    player->Fields().flags |= cPlayer::kFlagAboveClub;
    player->Fields().squadStatus = 2048;
    player->SetContractEnd(people.now + kYear);
    player->SetSquadStatus(1024);
    EXPECT_EQ(player->GetSquadStatus(), 1024);
    EXPECT_EQ(player->GetContractEnd(), 0u);
    EXPECT_EQ(player->GetReviewDate(), 0u - kYear);
    EXPECT_EQ(player->GetPlayerFlags() & cPlayer::kFlagAboveClub, 0u);
    EXPECT_EQ(club->Personnel().GetSquad().Contains(player->GetRef()), 0);
    EXPECT_EQ(player->IsFreeAgent(), 1);
    // Released is final.
    player->SetSquadStatus(1);
    EXPECT_EQ(player->GetSquadStatus(), 1024);
}

TEST_F(PlayerStatus, UnsettledRemarkOneInFive)
{
    // The third draw decides the remark.
    const uint32_t seed = SeedWhere([](const uint32_t* d) { return d[2] % 5 == 0; });
    SetRandomSeed(seed);
    player->SetSquadStatus(2);
    ASSERT_EQ(life.Posted().size(), 1u);
    EXPECT_EQ(life.Posted()[0].type, 135);
    EXPECT_EQ(life.Posted()[0].about, RecordRef(0, 61));
    EXPECT_EQ(life.Posted()[0].args[0], player->GetRef());

    // At a human club status 2 says nothing; a new listing at 32 gives 137.
    club->SetHumanManaged(true);
    life.Clear();
    player->Fields().squadStatus = 1;
    SetRandomSeed(seed);
    player->SetSquadStatus(2);
    EXPECT_TRUE(life.Posted().empty());
    SetRandomSeed(seed);
    player->SetSquadStatus(32);
    ASSERT_EQ(life.Posted().size(), 1u);
    EXPECT_EQ(life.Posted()[0].type, 137);
}

TEST_F(PlayerStatus, StatusTexts)
{
    const std::pair<uint16_t, int32_t> cases[] = {
        {1, 233},  {2, 352},  {4, 351},  {6, 239},   {8, 239},    {256, 356},  {512, 357},   {0x300, 235},
        {32, 355}, {64, 354}, {16, 353}, {128, 236}, {1024, 234}, {2048, 233}, {0x802, 239},
    };
    for (const auto& [status, id] : cases)
    {
        player->Fields().squadStatus = status;
        EXPECT_EQ(player->GetStatusTextId(), id) << status;
    }
    player->Fields().squadStatus = 32;
    player->cPerson::SetClubRef(RecordRef());
    EXPECT_EQ(player->GetStatusTextId(), 234);
    player->Fields().flags |= cPlayer::kFlagBackground;
    EXPECT_EQ(player->GetStatusTextId(), 233);
}

TEST_F(PlayerStatus, WeeklyReview)
{
    // The trigger needs ages 22..29 and a gap of 8 or more: gap 25 triggers with 60 %.
    const uint32_t trigger = SeedWhere([](const uint32_t* d) { return d[0] % 100 < 60 && d[1] % 3 != 0; });
    struct Case
    {
        int32_t age;
        int8_t gap;
        int32_t delta;
        uint16_t status;
        uint8_t rating;
        uint32_t countdown;
        uint16_t expected;
        int8_t gapAfter;
    };
    const Case cases[] = {
        {25, 25, 0, 1, 60, 0, 2, 25},   // still far above his club: unsettled
        {25, 25, -20, 2, 60, 0, 1, 5},  // caught up: settled again
        {25, 25, -17, 1, 60, 0, 2, 8},  // a gap of 8 is still too far above
        {25, 25, -18, 2, 60, 0, 1, 7},  // and 7 is close enough
        {25, 25, -20, 32, 60, 0, 1, 5}, // and taken off the list at a computer club
        {25, 25, 0, 2, 90, 0, 1, 25},   // a club above 80 keeps him
        {25, 25, 0, 1, 60, 3, 1, 25},   // the countdown holds the status
        {30, 25, -20, 2, 60, 0, 2, 25}, // too old for the review
        {21, 25, -20, 2, 60, 0, 2, 25}, // too young
        {25, 7, 30, 1, 60, 0, 1, 7},    // no trigger below a gap of 8
    };
    for (const Case& c : cases)
    {
        cPlayer& p = AddPlayer(static_cast<uint16_t>(20 + c.age), c.age, club);
        club->SetRatingByte(c.rating);
        p.Fields().abilityGap = c.gap;
        p.Fields().squadStatus = c.status;
        p.Fields().seedWord |= c.countdown << 15;
        SetRandomSeed(trigger);
        p.WeeklyReview(c.delta);
        EXPECT_EQ(p.GetSquadStatus(), c.expected) << c.age << " " << int(c.gap) << " " << c.status;
        EXPECT_EQ(p.Fields().abilityGap, c.gapAfter) << c.age << " " << int(c.gap) << " " << c.status;
    }
}

TEST_F(PlayerStatus, PositionChange)
{
    for (int32_t from = 1; from <= kPositionCount; ++from)
    {
        player->Fields().positionWord = static_cast<uint32_t>(from);
        EXPECT_EQ(player->ConsiderPositionChange(0), 3);
        EXPECT_EQ(player->ConsiderPositionChange(from), 3);
        for (int32_t to = 1; to <= kPositionCount; ++to)
        {
            if (to == from) continue;
            const int32_t answer = player->ConsiderPositionChange(to);
            EXPECT_EQ(player->ConsiderPositionChange(to),
                      answer); // the player's own seed, not the game's draws
            const bool outfield = GetPositionCategory(from) != kPositionCategoryGK;
            if (outfield && GetPositionCategory(to) == kPositionCategoryGK)
            {
                EXPECT_EQ(answer, 2) << from << ">" << to;
            }
            const bool sameLine = GetPositionLine(from) == GetPositionLine(to) && GetPositionLine(from) != 0;
            const bool sameSide =
                IsLeftPosition(from) == IsLeftPosition(to) && IsRightPosition(from) == IsRightPosition(to);
            if (sameLine && sameSide)
            {
                EXPECT_EQ(answer, 1) << from << ">" << to;
            }
        }
    }
}

TEST_F(PlayerStatus, NoContractNoPayOff)
{
    // The contract list keeps no contract yet.
    EXPECT_EQ(player->GetContractPayOff(), 0);
}

TEST_F(PlayerStatus, SyncClubStateAndInboxActions)
{
    player->Fields().loanClub = club->GetIndex();
    player->Fields().attributes = 70u << 14; // peak 70 at factor 255
    player->SyncClubState();
    EXPECT_EQ(player->GetSquadStatus(), cPlayer::kStatusOnLoan);
    EXPECT_EQ(player->Fields().abilityGap, 10);
    EXPECT_NE(player->GetPlayerFlags() & cPlayer::kFlagAboveClub, 0u);
    player->Fields().loanClub = 0;

    // Listed without bids (a player too weak for any club): the board tells the user (each time, while the
    // inbox keeps no message to find).
    player->Fields().attributes = 1u << 14;
    player->Fields().squadStatus = 16;
    player->ListForTransfer();
    ASSERT_EQ(life.Count(272), 1);
    EXPECT_EQ(life.Posted()[0].about, RecordRef(club->GetIndex(), kKindClubBoard));
    EXPECT_EQ(life.Posted()[0].second, player->GetRef());
    EXPECT_EQ(life.Posted()[0].counter, 4);

    // A loan request needs a user club (every window is open until the market is built).
    EXPECT_EQ(player->MakeLoanRequest(), 0);
    AddClub(2, 50, true);
    EXPECT_EQ(player->MakeLoanRequest(), 1);

    life.Clear();
    player->PostValueMessage();
    ASSERT_EQ(life.Posted().size(), 1u);
    EXPECT_EQ(life.Posted()[0].about.kind, kKindPressCharacter);
    EXPECT_GE(life.Posted()[0].about.index, 1);
    EXPECT_LE(life.Posted()[0].about.index, 100);
}

// --- Contract answers

namespace
{
class ContractAnswers : public PlayerLifeTest
{
protected:
    void SetUp() override
    {
        PlayerLifeTest::SetUp();
        club = &AddClub(4, 60, false);
        player = &AddPlayer(9, 27, club);
        offer.SetPlayer(player->GetRef());
        offer.SetClub(club->GetRef());
    }
    cClub* club = nullptr;
    cPlayer* player = nullptr;
    cContractOffer offer;
};
} // namespace

// Without a contract on the list there is no demand to build.
TEST_F(ContractAnswers, NoDemandWithoutAContract)
{
    EXPECT_EQ(player->BuildContractDemand(offer), -1);
    player->Fields().worthWord |= 1u << 18;
    EXPECT_EQ(player->BuildContractDemand(offer), -1);
}

TEST(ContractOfferMoney, StepsAndYears)
{
    EXPECT_EQ(RoundMoney(1249, cContractOffer::kWageTable), 1250u);
    EXPECT_EQ(RoundMoney(76000, cContractOffer::kWageTable), 75000u);
    EXPECT_EQ(RoundMoney(80000, cContractOffer::kWageTable), 80000u);
    EXPECT_EQ(RoundMoney(101500, cContractOffer::kWageTable), 102000u);
    EXPECT_EQ(RoundMoney(0, cContractOffer::kFeeTable), 500u);
    EXPECT_EQ(StepUpMoney(500, cContractOffer::kFeeTable), 1000u);
    EXPECT_EQ(cContractOffer::GetDefaultYears(30), 4);
    EXPECT_EQ(cContractOffer::GetDefaultYears(36), 2);
    EXPECT_EQ(cContractOffer::GetDefaultYears(50), 2);
    EXPECT_EQ(cContractOffer::GetDefaultYears(12), 1);
}
