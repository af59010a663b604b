#include <gtest/gtest.h>

#include <functional>

#include "game/clubs/transfers.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "market_support.h"

using namespace market;

namespace
{
class TransferOfferTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        list().Init();
        player = FindPlayer([](const cPlayer& p) { return !p.IsInjured(); });
        ASSERT_NE(player, nullptr);
        seller = player->GetClub();
        buyer = OtherClub({seller});
        ASSERT_NE(buyer, nullptr);
    }

    cTransferList& list() { return Core().transfers; }
    uint32_t Now() { return Core().clock.GetTime(); }

    cTransferOffer* Add(cClub* by, uint32_t state)
    {
        cTransferOffer offer(player->GetRef(), by->GetRef());
        offer.SetState(state);
        return StoreOffer(offer);
    }

    // A step as the daily pass runs it, on a new day.
    int32_t Step(cTransferOffer& offer)
    {
        Core().clock.SetFlags(cGameClock::kNewDay);
        return offer.Process(0);
    }

    void SetDate(int32_t month, int32_t day)
    {
        Core().clock.Start(cDateTime(Core().clock.GetDate().GetYear(), month, day));
        Core().clock.SetFlags(cGameClock::kNewDay);
    }

    cPlayer* player = nullptr;
    cClub* seller = nullptr;
    cClub* buyer = nullptr;
};

constexpr uint32_t S(cTransferOffer::eState state)
{
    return static_cast<uint32_t>(state);
}
} // namespace

TEST_F(TransferOfferTest, TheStepActsOnANewDayOnceTheDeadlineHasCome)
{
    cTransferOffer* offer = Add(buyer, cTransferOffer::kSentToSeller);
    ASSERT_NE(offer, nullptr);
    offer->SetTimer(1440);
    EXPECT_EQ(Step(*offer), cTransferOffer::kGoOn);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kSentToSeller));

    // Forced, it acts at once: between two computer clubs the player is asked a day later.
    EXPECT_EQ(offer->Process(1), cTransferOffer::kGoOn);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPlayerAsked));
    EXPECT_EQ(offer->GetDeadline(), Now() + 1440);

    // Without a new day nothing happens, however late it is.
    offer->SetDeadline(0);
    Core().clock.ClearFlags(cGameClock::kNewDay);
    offer->Process(0);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPlayerAsked));

    g_BackgroundTransfers = true;
    const int32_t switched = Step(*offer);
    g_BackgroundTransfers = false;
    EXPECT_EQ(switched, cTransferOffer::kWithdraw);
}

TEST_F(TransferOfferTest, ANewOfferRunsOnTheSameDay)
{
    // A player under contract: on to his club, which hands the offer to him a day later.
    cTransferOffer* offer = Add(buyer, cTransferOffer::kNew);
    ASSERT_NE(offer, nullptr);
    Step(*offer);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPlayerAsked));
    EXPECT_EQ(offer->GetStateAt(1), S(cTransferOffer::kSentToSeller));

    // A free agent is asked himself at once, so he has answered by the end of the step.
    list().Init();
    player->Fields().squadStatus = cPlayer::kStatusReleased;
    offer = Add(buyer, cTransferOffer::kNew);
    Step(*offer);
    EXPECT_EQ(offer->GetStateAt(1), S(cTransferOffer::kPlayerAsked));
    EXPECT_TRUE(offer->GetState() == S(cTransferOffer::kClosed) || offer->GetState() == S(cTransferOffer::kMedical));
}

TEST_F(TransferOfferTest, ANewOfferCloses)
{
    struct Case
    {
        const char* why;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"background player", [&] { player->Fields().flags |= cPlayer::kFlagBackground; }},
        {"blocked status", [&] { player->Fields().squadStatus = 0x1000; }},
        {"another offer agreed", [&] { Add(OtherClub({seller, buyer}), cTransferOffer::kMedical); }},
        {"agreed to move elsewhere", [&] { player->SetAgreedMoveClub(OtherClub({seller, buyer})->GetRef()); }},
    };
    const PlayerFields kept = player->Fields();
    for (const Case& c : cases)
    {
        list().Init();
        player->Fields() = kept;
        c.arrange();
        cTransferOffer* offer = Add(buyer, cTransferOffer::kNew);
        ASSERT_NE(offer, nullptr) << c.why;
        Step(*offer);
        EXPECT_EQ(offer->GetState(), S(cTransferOffer::kClosed)) << c.why;
        EXPECT_EQ(offer->GetStateAt(1), S(cTransferOffer::kNew)) << c.why;
    }
    player->Fields() = kept;

    // Five rival offers: a computer club's sixth is withdrawn the same day.
    list().Init();
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_NE(Add(OtherClub({seller, buyer}), cTransferOffer::kSentToSeller), nullptr);
    cTransferOffer* sixth = Add(buyer, cTransferOffer::kNew);
    EXPECT_EQ(Step(*sixth), cTransferOffer::kWithdraw);
}

TEST_F(TransferOfferTest, TheSellingComputerClubCountersThenClosesOnAWorseOffer)
{
    player->Fields().valuation = 1000000;
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCounterProposal);
    ASSERT_NE(offer, nullptr);
    offer->SetTransferFlags(cTransferOffer::kFlagAskingPrice);
    offer->SetFee(800000);
    offer->SetCounterProposalsLeft(3);
    offer->Process(1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kSentToSeller));
    EXPECT_EQ(offer->GetPreviousCounterScore(), 80);
    EXPECT_EQ(offer->GetCounterProposalsLeft(), 2);
    // Its counter asks for 80 + (20 / 4) x (4 - 2) points.
    EXPECT_EQ(offer->GetFee(), 900000u);

    offer->SetFee(775000); // 77 points, below the last counter
    offer->SetState(cTransferOffer::kCounterProposal);
    offer->Process(1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kClosed));

    // Terms worth 100 go to the player a day later.
    offer->SetFee(1000000);
    offer->SetState(cTransferOffer::kCounterProposal);
    offer->Process(1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPlayerAsked));
}

TEST_F(TransferOfferTest, AHumanManagerWhoShortlistedThePlayerIsToldAndTheOfferWaitsThreeDays)
{
    cClub* mine = OtherClub({seller, buyer});
    ASSERT_EQ(game.JoinAsManager(mine->GetRef().index), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_GE(user->AddToShortlist(player->GetRef()), 0);
    const int32_t before = CountPosts(785);

    cTransferOffer* offer = Add(buyer, cTransferOffer::kNew);
    Step(*offer);
    EXPECT_EQ(CountPosts(785), before + 1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kSentToSeller));
    EXPECT_EQ(offer->GetDeadline(), Now() + 4320);

    // With an offer of his own he is not told again; the rival waits all the same.
    ASSERT_NE(Add(mine, cTransferOffer::kWaitingForUser), nullptr);
    cTransferOffer* rival = Add(OtherClub({seller, buyer, mine}), cTransferOffer::kNew);
    Step(*rival);
    EXPECT_EQ(CountPosts(785), before + 1);
    EXPECT_EQ(rival->GetDeadline(), Now() + 4320);
}

TEST_F(TransferOfferTest, TheSellerChoosesAmongAgreedOffersByRatingGapAndWage)
{
    struct Bid
    {
        uint8_t rating;
        uint32_t wage;
    };
    struct Case
    {
        Bid first, second;
        int32_t winner;
    };
    const Case cases[] = {
        {{70, 5000}, {74, 6000}, 1}, // within 6 points the wage decides
        {{74, 6000}, {70, 5000}, 0},
        {{70, 9000}, {77, 5000}, 1}, // 77 beats 70 by more than 6, whatever the wage
        {{77, 5000}, {70, 9000}, 1}, // but not the other way round: 70's wage is higher
        {{77, 9000}, {70, 5000}, 0},
    };
    cClub* clubs[2] = {buyer, OtherClub({seller, buyer})};
    for (const Case& c : cases)
    {
        list().Init();
        cTransferOffer* offers[2];
        const Bid bids[2] = {c.first, c.second};
        for (int32_t i = 0; i < 2; ++i)
        {
            clubs[i]->SetRatingByte(bids[i].rating);
            offers[i] = Add(clubs[i], cTransferOffer::kUserSellerChoice);
            ASSERT_NE(offers[i], nullptr);
            offers[i]->SetWage(bids[i].wage);
            offers[i]->SetFlags(static_cast<uint8_t>(offers[i]->GetFlags() | cTransferOffer::kFlagPlayerAgreed));
        }
        offers[0]->Process(1);
        EXPECT_EQ(offers[c.winner]->GetState(), S(cTransferOffer::kMedical)) << int(c.first.rating);
        EXPECT_EQ(offers[1 - c.winner]->GetState(), S(cTransferOffer::kClosed)) << int(c.first.rating);
    }
}

TEST_F(TransferOfferTest, AComputerPreContractAgreedInMarchWaitsForJuly)
{
    SetDate(3, 10);
    cTransferOffer* rival = Add(OtherClub({seller, buyer}), cTransferOffer::kSentToSeller);
    cTransferOffer* offer = Add(buyer, cTransferOffer::kAgreed);
    ASSERT_TRUE(rival && offer);
    offer->SetTransferFlags(cTransferOffer::kFlagPreContract);
    const int32_t before = CountPosts(1839);
    offer->Process(1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPreContractAgreed));
    EXPECT_EQ(CountPosts(1839), before + 1);
    EXPECT_EQ(rival->GetState(), S(cTransferOffer::kClosed));
    EXPECT_EQ(list().FindOfferingClub(player->GetRef(), cTransferOffer::kPreContractAgreed), buyer->GetRef());
    EXPECT_EQ(player->GetAgreedMoveClub(), buyer->GetRef());

    EXPECT_EQ(Step(*offer), cTransferOffer::kPreContractWaiting);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPreContractAgreed));
    SetDate(6, 30);
    Step(*offer);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kPreContractAgreed));
    // The 11th of July at the latest.
    SetDate(7, 11);
    EXPECT_EQ(Step(*offer), cTransferOffer::kPreContractWaiting);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kCompletion));
    // The move made, he has no move agreed any more.
    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    EXPECT_EQ(player->cPerson::GetClubRef(), buyer->GetRef());
    EXPECT_FALSE(player->HasAgreedMove());
}

// The human manager's pre-contract, agreed, waits for his word on message 1836: the player's agreed move
// keeps every other club off him meanwhile; turned down, the move is off and he is free for others.
TEST_F(TransferOfferTest, AHumanBuyersAgreedPreContractHoldsThePlayerUntilTurnedDown)
{
    ASSERT_EQ(game.JoinAsManager(buyer->GetIndex()), 0);
    cTransferOffer* offer = Add(buyer, cTransferOffer::kAgreed);
    ASSERT_NE(offer, nullptr);
    offer->SetTransferFlags(cTransferOffer::kFlagPreContract);
    const int32_t before = CountPosts(1836);
    offer->Process(1);
    EXPECT_EQ(CountPosts(1836), before + 1);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kWaitingForUser));
    EXPECT_EQ(player->GetAgreedMoveClub(), buyer->GetRef());

    cClub* rivalClub = OtherClub({seller, buyer});
    cTransferOffer* rival = Add(rivalClub, cTransferOffer::kNew);
    ASSERT_NE(rival, nullptr);
    Step(*rival);
    EXPECT_EQ(rival->GetState(), S(cTransferOffer::kClosed)) << "a rival bid while the move is agreed";

    // Turned down (the answer closes the offer): the pass lets the player go.
    offer->SetState(cTransferOffer::kClosed);
    offer->SetTimer(0);
    EXPECT_EQ(Step(*offer), cTransferOffer::kWithdraw);
    EXPECT_FALSE(player->HasAgreedMove());
    list().Init();
    rival = Add(rivalClub, cTransferOffer::kNew);
    Step(*rival);
    EXPECT_NE(rival->GetState(), S(cTransferOffer::kClosed)) << "a rival bid once the move is off";
}

TEST_F(TransferOfferTest, AnAgreedComputerOfferCompletesAtOnceWhileTheWindowsAreOpen)
{
    cTransferOffer* offer = Add(buyer, cTransferOffer::kMedical);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetWindowWait(), 0u);
    // The medical, the agreement and the move in one forced step; the pass then withdraws the offer.
    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    EXPECT_EQ(offer->GetState(), S(cTransferOffer::kClosed));
    EXPECT_EQ(player->cPerson::GetClubRef(), buyer->GetRef());
}

TEST_F(TransferOfferTest, AHumanSellerHasThreeDaysHoweverManyOffersComeIn)
{
    ASSERT_EQ(game.JoinAsManager(seller->GetRef().index), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    cTransferOffer* offers[2] = {Add(buyer, cTransferOffer::kSentToSeller),
                                 Add(OtherClub({seller, buyer}), cTransferOffer::kSentToSeller)};
    ASSERT_TRUE(offers[0] && offers[1]);
    for (cTransferOffer* offer : offers)
    {
        Step(*offer);
        EXPECT_EQ(offer->GetState(), S(cTransferOffer::kUserSellerAsked));
    }
    const int32_t entry = user->FindInSaleList(player->GetRef());
    ASSERT_GE(entry, 0);
    EXPECT_EQ(user->GetSaleCountdown(entry), 3);

    // The counter falls once a day, by whichever offer comes first; the marks are cleared by the pass.
    const int32_t before = CountPosts(416);
    for (int32_t day = 1; day <= 2; ++day)
    {
        Core().clock.SetFlags(cGameClock::kNewDay);
        list().DailyUpdate(nullptr);
        EXPECT_EQ(user->GetSaleCountdown(entry), 3 - day) << day;
        EXPECT_FALSE(user->GetSaleMark(entry)) << day;
        EXPECT_EQ(offers[1]->GetState(), S(cTransferOffer::kUserSellerAsked)) << day;
    }
    // On the third day it reaches 0, and the next offer's step finds his time up: every offer now waits
    // for him, each with its message.
    Core().clock.SetFlags(cGameClock::kNewDay);
    list().DailyUpdate(nullptr);
    EXPECT_EQ(CountPosts(416), before + 2);
    EXPECT_EQ(static_cast<int8_t>(user->GetSaleCountdown(entry)), -1);
    for (cTransferOffer* offer : offers)
    {
        EXPECT_EQ(offer->GetState(), S(cTransferOffer::kWaitingForUser));
        EXPECT_EQ(offer->GetDeadline(), Now() + 20160);
    }
}
