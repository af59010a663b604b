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
        int32_t bids;       // clubs asked to bid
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
        {1, 2, 1, 0, 0, 0, 0, 16},       // an offer for him in state 16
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
        life.offerState = c.offerState;
        life.bidsAsked = 0;
        player->SetSquadStatus(c.set);
        EXPECT_EQ(player->GetSquadStatus(), c.expected) << std::hex << c.from << " + " << c.set;
        EXPECT_EQ(f.flags & 3u, c.countdown) << std::hex << c.from << " + " << c.set;
        EXPECT_EQ(life.bidsAsked, c.bids) << std::hex << c.from << " + " << c.set;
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

TEST_F(PlayerStatus, HumanClubPressAndBoardMessages)
{
    club->SetHumanManaged(true);
    people.userClub = club->GetRef();
    // x = first draw % 3 + 2, y = second % 3 + 4; the third draw must not pick a remark.
    const uint32_t seed = SeedWhere([](const uint32_t* d) { return d[2] % 5 != 0; });
    uint32_t s = seed;
    const int32_t x = static_cast<int32_t>((s = ParkMillerStep(s)) % 3 + 2);
    const int32_t y = static_cast<int32_t>(ParkMillerStep(s) % 3 + 4);

    life.squadWithStatus = y;
    SetRandomSeed(seed);
    player->SetSquadStatus(16);
    ASSERT_EQ(life.Count(380), 1);
    EXPECT_EQ(life.posted[0].object, RecordRef(static_cast<uint16_t>(y), kKindPressCharacter));
    // Once in the inbox it is not posted again.
    player->Fields().squadStatus = 1;
    SetRandomSeed(seed);
    player->SetSquadStatus(16);
    EXPECT_EQ(life.Count(380), 1);

    if (x != y)
    {
        life.posted.clear();
        life.squadWithStatus = x;
        player->Fields().squadStatus = 1;
        SetRandomSeed(seed);
        player->SetSquadStatus(16);
        ASSERT_EQ(life.Count(907), 1);
        EXPECT_EQ(life.posted[0].object, RecordRef(club->GetIndex(), kKindClubBoard));
        EXPECT_EQ(life.posted[0].args[0], club->GetRef());
    }
}

TEST_F(PlayerStatus, UnsettledRemarkOneInFive)
{
    // The third draw decides the remark.
    const uint32_t seed = SeedWhere([](const uint32_t* d) { return d[2] % 5 == 0; });
    SetRandomSeed(seed);
    player->SetSquadStatus(2);
    ASSERT_EQ(life.posted.size(), 1u);
    EXPECT_EQ(life.posted[0].type, 135);
    EXPECT_EQ(life.posted[0].object, RecordRef(0, 61));
    EXPECT_EQ(life.posted[0].args[0], player->GetRef());

    // At a human club status 2 says nothing; a new listing at 32 gives 137.
    club->SetHumanManaged(true);
    life.posted.clear();
    life.squadWithStatus = 0;
    player->Fields().squadStatus = 1;
    SetRandomSeed(seed);
    player->SetSquadStatus(2);
    EXPECT_TRUE(life.posted.empty());
    SetRandomSeed(seed);
    player->SetSquadStatus(32);
    ASSERT_EQ(life.posted.size(), 1u);
    EXPECT_EQ(life.posted[0].type, 137);
}

TEST_F(PlayerStatus, StatusTexts)
{
    const std::pair<uint16_t, int32_t> cases[] = {
        {1, 233},     {2, 352},  {4, 351},  {6, 239},  {8, 239},   {256, 356},  {512, 357},
        {0x300, 235}, {32, 355}, {64, 354}, {16, 353}, {128, 236}, {1024, 234}, {2048, 233},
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

TEST_F(PlayerStatus, ContractPayOff)
{
    EXPECT_EQ(player->GetContractPayOff(), 0);
    life.hasContract = true;
    struct Case
    {
        int32_t years, months;
        uint32_t wage;
        int32_t expected;
    };
    for (const Case& c : {Case{2, 30, 1000, 52000}, Case{0, 5, 1000, 10000}, Case{0, 0, 1000, 0},
                          Case{8, 0, 100000, 20800000}})
    {
        life.contract.yearsLeftByMonth = c.years;
        life.contract.monthsLeft = c.months;
        life.contract.wage = c.wage;
        EXPECT_EQ(player->GetContractPayOff(), c.expected);
    }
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

    // Listed without bids: the board tells the user, once.
    player->Fields().squadStatus = 16;
    player->ListForTransfer();
    player->ListForTransfer();
    ASSERT_EQ(life.Count(272), 1);
    EXPECT_EQ(life.posted[0].object, RecordRef(club->GetIndex(), kKindClubBoard));
    EXPECT_EQ(life.posted[0].second, player->GetRef());
    EXPECT_EQ(life.posted[0].counter, 4);

    // A loan request needs a user club and both windows open.
    EXPECT_EQ(player->MakeLoanRequest(), 0);
    cClub& user = AddClub(2, 50, true);
    (void)user;
    life.windowStatus = 1;
    EXPECT_EQ(player->MakeLoanRequest(), 0);
    life.windowStatus = 4;
    EXPECT_EQ(player->MakeLoanRequest(), 1);
    EXPECT_EQ(life.loanRequests, 1);

    life.posted.clear();
    player->PostValueMessage();
    ASSERT_EQ(life.posted.size(), 1u);
    EXPECT_EQ(life.posted[0].object.kind, kKindPressCharacter);
    EXPECT_GE(life.posted[0].object.index, 1);
    EXPECT_LE(life.posted[0].object.index, 100);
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
        life.defaults.SetWage(1000);
        life.defaults.SetYears(3);
        life.defaults.SetGoalBonus(100);
        life.defaults.SetCleanSheetBonus(50);
        life.defaults.SetSigningFee(500);
        offer.SetPlayer(player->GetRef());
        offer.SetClub(club->GetRef());
        life.tested = &offer;
    }
    void WithContract()
    {
        player->Fields().worthWord |= 1u << 18;
        life.hasContract = true;
        life.contract.wage = 1500;
        life.contract.goalBonus = 200;
        life.contract.yearsLeftByMonth = 1;
    }
    cClub* club = nullptr;
    cPlayer* player = nullptr;
    cContractOffer offer;
};
} // namespace

TEST_F(ContractAnswers, Demand)
{
    EXPECT_EQ(player->BuildContractDemand(offer), -1);
    WithContract();
    player->Fields().flags |= cPlayer::kFlagAboveClub;
    offer.SetFlags(cContractOffer::kFlagFreeAgent);
    life.tested = nullptr;
    EXPECT_EQ(player->BuildContractDemand(offer), 1);
    EXPECT_EQ(offer.GetWage(), 1500u);     // his present wage, already scoring 150
    EXPECT_EQ(offer.GetYears(), 3);        // ideal at 27, more than the year left
    EXPECT_EQ(offer.GetGoalBonus(), 200u); // his present bonus
    EXPECT_EQ(offer.GetCleanSheetBonus(), 50u);
    EXPECT_EQ(offer.GetSigningFee(), 0u);
    EXPECT_TRUE(offer.HasStarPlayerTerm());
    EXPECT_TRUE(offer.IsRenewal());
    EXPECT_EQ(offer.GetFlags() & cContractOffer::kFlagFreeAgent, 0);

    // Listed: 2; the wage climbs a step at a time until the terms score 100; years left + 1 when longer.
    life.contract.wage = 0;
    life.contract.yearsLeftByMonth = 5;
    life.defaults.SetWage(250);
    player->Fields().squadStatus = 32;
    EXPECT_EQ(player->BuildContractDemand(offer), 2);
    EXPECT_EQ(offer.GetWage(), 1000u);
    EXPECT_EQ(offer.GetYears(), 6);
    life.contract.yearsLeftByMonth = 9;
    player->BuildContractDemand(offer);
    EXPECT_EQ(offer.GetYears(), 8);
}

TEST_F(ContractAnswers, RenewalCodes)
{
    WithContract();
    life.defaults.SetFlags(cContractOffer::kFlagVeteran | cContractOffer::kFlagYoungPlayer);
    struct Case
    {
        int32_t score;
        int32_t turns;
        uint32_t wage;
        int32_t years;
        uint32_t goal, clean;
        uint8_t flags;
        int32_t expected;
    };
    // The demand: wage 1500, 3 years, goal 200, clean sheet 50, veteran and young-player terms.
    const Case cases[] = {
        {100, 0, 0, 0, 0, 0, 0, 1},
        {74, 3, 9999, 9, 999, 999, 7, 5}, // 74 % of the requirement,
                                          // whatever the terms
        {75, 0, 9999, 9, 999, 999, 7, 2},
        {75, 2, 1000, 9, 999, 999, 7, 3},
        {75, 2, 1500, 2, 999, 999, 7, 4},
        {75, 2, 1500, 3, 100, 999, 7, 6},
        {75, 2, 1500, 3, 200, 10, 7, 7},
        {75, 2, 1500, 3, 200, 50, 1, 8},
        {75, 2, 1500, 3, 200, 50, 4, 9},
        {75, 2, 1500, 3, 200, 50, 7, 3},
    };
    for (const Case& c : cases)
    {
        offer.SetTurnsLeft(c.turns);
        offer.SetWage(c.wage);
        offer.SetYears(c.years);
        offer.SetGoalBonus(c.goal);
        offer.SetCleanSheetBonus(c.clean);
        offer.SetFlags(static_cast<uint8_t>(c.flags | cContractOffer::kFlagRenewal));
        life.testedScore = c.score;
        EXPECT_EQ(player->ConsiderContractOffer(offer, 0), c.expected) << c.score << " " << c.wage;
        if (c.expected == 1 || c.expected == 2 || c.expected == 5) continue;
        // A counter-proposal: the offer now holds his demand and one turn is used.
        EXPECT_EQ(offer.GetTurnsLeft(), c.turns - 1);
        EXPECT_EQ(offer.GetWage(), 1500u);
        EXPECT_EQ(offer.GetYears(), 3);
    }
}

TEST_F(ContractAnswers, TransferCodes)
{
    struct Case
    {
        bool other;
        int32_t emotion;
        int32_t score;
        int32_t turns;
        uint32_t wage;
        int32_t years;
        uint32_t fee, goal, clean;
        int32_t expected;
        int32_t closed;
    };
    // The default terms: wage 1000, 3 years, fee 500, goal 100, clean sheet 50.
    const Case cases[] = {
        {true, -1, 200, 3, 0, 0, 0, 0, 0, 11, 0}, // another club is further on: before any scoring
        {false, 100, 200, 3, 0, 0, 0, 0, 0, 12, 0},        {false, 99, 100, 3, 0, 0, 0, 0, 0, 9, 0},
        {false, -1, 74, 3, 0, 0, 0, 0, 0, 8, 1},           {false, -1, 75, 0, 0, 0, 0, 0, 0, 10, 1},
        {false, -1, 75, 1, 750, 9, 9999, 999, 999, 1, 0}, // wage below the default
        {false, -1, 75, 1, 1000, 2, 9999, 999, 999, 2, 0}, {false, -1, 75, 1, 1000, 3, 0, 999, 999, 3, 0},
        {false, -1, 75, 1, 1000, 3, 500, 99, 999, 5, 0},   {false, -1, 75, 1, 1000, 3, 500, 100, 49, 4, 0},
        {false, -1, 75, 1, 1000, 3, 500, 100, 50, 1, 0},
    };
    for (const Case& c : cases)
    {
        life.otherOfferAbove5 = c.other;
        life.emotion = c.emotion;
        life.closed = 0;
        life.testedScore = c.score;
        offer.SetTurnsLeft(c.turns);
        offer.SetWage(c.wage);
        offer.SetYears(c.years);
        offer.SetSigningFee(c.fee);
        offer.SetGoalBonus(c.goal);
        offer.SetCleanSheetBonus(c.clean);
        offer.SetFlags(0);
        EXPECT_EQ(player->ConsiderContractOffer(offer, 1), c.expected) << c.score << " " << c.wage;
        EXPECT_EQ(life.closed, c.closed);
        if (c.expected <= 5)
        {
            EXPECT_EQ(offer.GetTurnsLeft(), 0);
        }
    }
    // A counter-proposal replaces the terms with the default offer.
    life.otherOfferAbove5 = false;
    life.emotion = -1;
    offer.SetTurnsLeft(2);
    offer.SetWage(500);
    life.testedScore = 80;
    EXPECT_EQ(player->ConsiderContractOffer(offer, 0), 1);
    EXPECT_EQ(offer.GetWage(), 1000u);
    EXPECT_EQ(offer.GetSigningFee(), 500u);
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
