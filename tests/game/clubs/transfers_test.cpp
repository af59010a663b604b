#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "game/clubs/transfers.h"
#include "game/world/game_random.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/save_stream.h"
#include "market_support.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"

using namespace market;

namespace
{
// The list's "COMP_TRANS" pair as a chunk object of a save job.
struct CompletedChunk
{
    cTransferList& list;
    int32_t LoadChunk(cSaveStream& stream) { return list.LoadCompletedChunk(stream); }
    int32_t SaveChunk(cSaveStream& stream) { return list.SaveCompletedChunk(stream); }
};

// A chunk of as many records of a size as asked, each record filled by the callback.
struct CraftedChunk
{
    const char* tag;
    uint16_t size;
    uint16_t count;
    void (*fill)(uint8_t* record, int32_t i);
    // Written after the records, as an older layout of the chunk kept the market's generator there.
    uint8_t layout = 0;
    std::vector<uint8_t> trailer = {};
    int32_t LoadChunk(cSaveStream&) { return 0; }
    int32_t SaveChunk(cSaveStream& stream)
    {
        if (int32_t r = stream.BeginWriteChunk(tag, size, count, cSaveStream::kChunkCompressed, 0, layout); r != 0)
            return r;
        std::vector<uint8_t> record(size);
        for (int32_t i = 0; i < count; ++i)
        {
            std::fill(record.begin(), record.end(), 0);
            fill(record.data(), i);
            if (int32_t r = stream.Write(record.data(), size); r != 0) return r;
        }
        return trailer.empty() ? 0 : stream.Write(trailer.data(), static_cast<uint32_t>(trailer.size()));
    }
};

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TransferListTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        list().Init();
        player = FindPlayer();
        ASSERT_NE(player, nullptr);
        seller = player->GetClub();
        buyer = OtherClub({seller});
        ASSERT_NE(buyer, nullptr);
    }

    cTransferList& list() { return Core().transfers; }
    uint32_t Now() { return Core().clock.GetTime(); }

    // Adds the buyer's offer for the player (or another player) and answers the stored offer.
    cTransferOffer* Add(cPlayer* who = nullptr, cClub* by = nullptr)
    {
        who = who ? who : player;
        by = by ? by : buyer;
        return StoreOffer(cTransferOffer(who->GetRef(), by->GetRef()));
    }

    // One pass of the daily stage on a new day.
    void DailyPass()
    {
        Core().clock.SetFlags(cGameClock::kNewDay);
        list().DailyUpdate(nullptr);
    }

    cPlayer* player = nullptr;
    cClub* seller = nullptr;
    cClub* buyer = nullptr;
};
} // namespace

// --- Keys

TEST_F(TransferListTest, KeysWrapPastTheLastIdAndSkipKeysStillHeld)
{
    list().SetNextOfferId(0xFFFE);
    cTransferOffer* last = Add();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetKey(), RecordRef(0xFFFE, kKindTransferOffer));
    cTransferOffer* wrapped = Add();
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->GetKey(), RecordRef(0, kKindTransferOffer));
    EXPECT_EQ(list().FindByKey(RecordRef(0, kKindTransferOffer)), wrapped);
    EXPECT_EQ(list().FindByKey(wrapped->GetKeyWord()), wrapped);

    // Round the keys again: 0xFFFE and 0 are still held, so the next offers get 1 and then skip to 2.
    list().SetNextOfferId(0xFFFE);
    cTransferOffer third(player->GetRef(), buyer->GetRef());
    ASSERT_EQ(list().AddOffer(third), 1);
    EXPECT_NE(list().FindByKey(RecordRef(1, kKindTransferOffer)), nullptr);
    EXPECT_EQ(list().GetNextOfferId(), 2);
    EXPECT_EQ(list().Count(), 3);
}

TEST_F(TransferListTest, ALoadKeepsTheSlotsAndTheNextKey)
{
    // A loaded list must fill its free slots and issue its keys as the saved one would: the daily pass walks
    // the slots in order.
    ScratchRoot root;
    const auto keys = [this]
    {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < cTransferList::kSlotCount; ++i)
            out.push_back(list().GetSlot(i)->InUse() ? list().GetSlot(i)->GetKey().index : 0xFFFFFFFFu);
        return out;
    };
    struct Case
    {
        std::vector<uint16_t> keys;
        int32_t freed; // the slot withdrawn before the save, -1 for none
    };
    const Case cases[] = {{{7, 300, 12}, 0}, {{0xFFFE, 5}, -1}, {{}, -1}};
    for (const Case& c : cases)
    {
        list().Init();
        for (uint16_t key : c.keys)
        {
            list().SetNextOfferId(key);
            ASSERT_NE(Add(), nullptr);
        }
        if (c.freed >= 0) list().GetSlot(c.freed)->Withdraw();
        const std::vector<uint32_t> saved = keys();
        const uint16_t next = list().GetNextOfferId();
        // The market's generator is not saved: every use seeds it, and a load starts it as a new game's.
        list().SeedNegotiationRandom(static_cast<uint16_t>(c.keys.size() + 77));
        list().NegotiationChance(50.0f);
        ASSERT_EQ(RunSaveJob("keys.sav", true, list()), 0);
        list().Init();
        GameRandom::Next(list().TermsGenerator());
        ASSERT_EQ(RunSaveJob("keys.sav", false, list()), 0);
        EXPECT_EQ(list().TermsGenerator(), cTransferList::kTermsSeed) << c.keys.size();
        EXPECT_EQ(keys(), saved) << c.keys.size();
        EXPECT_EQ(list().GetNextOfferId(), next) << c.keys.size();
    }

    // A save of the layout without the generator loads; so does one with it (read past, below).
    CraftedChunk old{"TRANSFERS", cTransferOffer::kSaveRecordSize, 2, [](uint8_t*, int32_t) {}};
    ASSERT_EQ(RunSaveJob("old.sav", true, old), 0);
    Add();
    GameRandom::Next(list().TermsGenerator());
    ASSERT_EQ(RunSaveJob("old.sav", false, list()), 0);
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(list().TermsGenerator(), cTransferList::kTermsSeed);

    // The earlier layout with the generator after one offer is read whole; the generator is not taken.
    const RecordRef wanted = player->GetRef();
    static RecordRef s_wanted;
    s_wanted = wanted;
    CraftedChunk withGenerator{"TRANSFERS", cTransferOffer::kSaveRecordSize, 1,
                               [](uint8_t* record, int32_t) {
                                   cTransferOffer offer(s_wanted, RecordRef());
                                   offer.SetKey(RecordRef(9, kKindTransferOffer));
                                   offer.WriteSaveRecord(record);
                               },
                               1, {0x78, 0x56, 0x34, 0x12}};
    ASSERT_EQ(RunSaveJob("layout1.sav", true, withGenerator), 0);
    GameRandom::Next(list().TermsGenerator());
    ASSERT_EQ(RunSaveJob("layout1.sav", false, list()), 0);
    EXPECT_EQ(list().Count(), 1);
    EXPECT_EQ(list().FindByKey(RecordRef(9, kKindTransferOffer))->GetPlayer(), wanted);
    EXPECT_EQ(list().TermsGenerator(), cTransferList::kTermsSeed);
}

// The market's generator seeded with a player's index (1 for index 0): one step of 1 is 16807, whose chance
// value is ((16807 >> 12) + 1) / 2^19 x 100, about 0.00095 percent.
TEST_F(TransferListTest, NegotiationChancesDrawFromTheSeededMarketGenerator)
{
    const struct
    {
        float percent;
        bool succeeds;
    } cases[] = {{0.0009f, false}, {0.001f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        list().SeedNegotiationRandom(0);
        EXPECT_EQ(list().NegotiationChance(c.percent), c.succeeds) << c.percent;
        EXPECT_EQ(list().TermsGenerator(), 16807u);
    }
    // Two seedings with one index draw alike.
    list().SeedNegotiationRandom(321);
    std::vector<bool> first;
    for (int32_t i = 0; i < 20; ++i)
        first.push_back(list().NegotiationChance(50.0f));
    list().SeedNegotiationRandom(321);
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(list().NegotiationChance(50.0f), first[static_cast<size_t>(i)]) << i;
}

// --- The table

TEST_F(TransferListTest, AFullTableRefusesComputerOffersAndLetsTheHumanManagerDisplaceOne)
{
    for (int32_t i = 0; i < cTransferList::kSlotCount; ++i)
    {
        ASSERT_NE(Add(), nullptr) << i;
        list().GetSlot(i)->SetState(cTransferOffer::kSentToSeller);
    }
    list().GetSlot(3)->SetState(cTransferOffer::kWaitingForUser); // never displaced
    list().GetSlot(9)->SetState(cTransferOffer::kUserSellerAsked);
    list().GetSlot(12)->SetState(cTransferOffer::kUserSellerAsked);
    EXPECT_EQ(list().GetPeakCount(), 256u);
    cTransferOffer computer(player->GetRef(), buyer->GetRef());
    EXPECT_EQ(list().AddOffer(computer), 0);

    cClub* mine = OtherClub({seller, buyer});
    ASSERT_EQ(game.JoinAsManager(mine->GetRef().index), 0);
    const RecordRef displacedKey = list().GetSlot(9)->GetKey();
    cTransferOffer human(player->GetRef(), mine->GetRef());
    ASSERT_EQ(list().AddOffer(human), 1);
    EXPECT_EQ(list().GetSlot(9)->GetClub(), mine->GetRef());
    EXPECT_EQ(list().GetSlot(12)->GetClub(), buyer->GetRef());
    EXPECT_EQ(list().FindByKey(displacedKey), nullptr);
    EXPECT_EQ(list().Count(), 256);
}

TEST_F(TransferListTest, AWithdrawalDuringThePassDoesNotStopIt)
{
    cTransferOffer* first = Add();
    cTransferOffer* second = Add();
    ASSERT_TRUE(first && second);
    first->SetState(cTransferOffer::kClosed);
    second->SetState(cTransferOffer::kWaitingForUser);
    second->SetDeadline(Now() - 20160); // its 28 days are up
    DailyPass();
    EXPECT_FALSE(list().GetSlot(0)->InUse());
    EXPECT_EQ(second->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
    DailyPass();
    EXPECT_EQ(list().Count(), 0);
}

TEST_F(TransferListTest, QueriesFindOffersByPlayerClubAndState)
{
    cPlayer* other = FindPlayer([&](const cPlayer& p) { return &p != player; });
    cTransferOffer* a = Add();
    cTransferOffer* b = Add(other);
    cTransferOffer* c = Add(player, OtherClub({seller, buyer}));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(list().FindByPlayer(player->GetRef()), a);
    EXPECT_EQ(list().FindNextForPlayer(player->GetRef(), a), c);
    EXPECT_EQ(list().FindNextForPlayer(player->GetRef(), c), nullptr);
    EXPECT_EQ(list().FindByPlayerAndClub(player->GetRef(), c->GetClub()), c);
    EXPECT_EQ(list().GetFirstOfferState(other->GetRef()), 1);
    EXPECT_EQ(list().FindAgreedOfferForPlayer(player->GetRef()), nullptr);
    c->SetState(cTransferOffer::kMedical);
    EXPECT_EQ(list().FindAgreedOfferForPlayer(player->GetRef()), c);
    EXPECT_TRUE(list().HasRivalInProgress(*a));
    EXPECT_FALSE(list().HasRivalInProgress(*c));

    // Closing the player's offers but one leaves that one alone.
    list().CloseOffersOfPlayerExcept(player->GetRef(), c);
    EXPECT_EQ(a->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
    EXPECT_EQ(c->GetState(), static_cast<uint32_t>(cTransferOffer::kMedical));
    EXPECT_EQ(b->GetState(), static_cast<uint32_t>(cTransferOffer::kNew));
}

TEST_F(TransferListTest, OffersRoundTripByteForByte)
{
    ScratchRoot root;
    cTransferOffer* offer = Add();
    ASSERT_NE(offer, nullptr);
    offer->SetFee(1234567);
    offer->SetPaymentSplit(70, 4);
    offer->SetSellOnPercent(15);
    offer->SetState(cTransferOffer::kCounterProposal);
    offer->SetTimer(999);
    offer->SetWage(40000);
    offer->SetTransferFlags(cTransferOffer::kFlagPreContract | cTransferOffer::kFlagAskingPrice);
    ASSERT_EQ(RunSaveJob("first.sav", true, list()), 0);
    list().Init();
    ASSERT_EQ(RunSaveJob("first.sav", false, list()), 0);
    ASSERT_EQ(list().Count(), 1);
    const cTransferOffer* loaded = list().First();
    EXPECT_EQ(loaded->GetFee(), offer->GetFee());
    EXPECT_EQ(loaded->GetStateAt(1), static_cast<uint32_t>(cTransferOffer::kNew));
    EXPECT_EQ(loaded->GetWage(), 40000u);
    ASSERT_EQ(RunSaveJob("second.sav", true, list()), 0);
    EXPECT_EQ(FileBytes(root.Folder() / "first.sav"), FileBytes(root.Folder() / "second.sav"));
}

TEST_F(TransferListTest, ALoadRefusesMoreOffersThanSlots)
{
    ScratchRoot root;
    CraftedChunk crafted{"TRANSFERS", 80, 257, [](uint8_t* record, int32_t i) {
                             record[0] = static_cast<uint8_t>(1 + i % 200);
                             record[2] = kKindPlayer;
                         }};
    ASSERT_EQ(RunSaveJob("many.sav", true, crafted), 0);
    EXPECT_EQ(RunSaveJob("many.sav", false, list()), kSaveErrBadChunk);
}

// --- Completed transfers

TEST_F(TransferListTest, TheHistoryHoldsTwoThousandFiveHundredAndRefusesMore)
{
    ScratchRoot root;
    const auto fill = [](uint8_t* record, int32_t i) {
        record[0] = static_cast<uint8_t>(1 + i % 250);
        record[2] = kKindPlayer;
        record[4] = 1;
        record[6] = kKindClub;
        record[22] = cCompletedTransfer::kCheckByte;
    };
    CompletedChunk chunk{list()};
    CraftedChunk full{"COMP_TRANS", 24, 2500, fill};
    ASSERT_EQ(RunSaveJob("full.sav", true, full), 0);
    ASSERT_EQ(RunSaveJob("full.sav", false, chunk), 0);
    EXPECT_EQ(list().CountCompletedTransfers(), 2500);
    ASSERT_EQ(RunSaveJob("again.sav", true, chunk), 0);
    EXPECT_EQ(FileBytes(root.Folder() / "full.sav"), FileBytes(root.Folder() / "again.sav"));

    CraftedChunk over{"COMP_TRANS", 24, 2501, fill};
    ASSERT_EQ(RunSaveJob("over.sav", true, over), 0);
    EXPECT_EQ(RunSaveJob("over.sav", false, chunk), kSaveErrCountNotOne);
}

TEST_F(TransferListTest, ACompletedTransferTakesAFreeOrExpiredRecordOnly)
{
    for (int32_t i = 0; i < cTransferList::kCompletedCount; ++i)
        ASSERT_NE(list().AddCompletedTransfer(player->GetRef(), buyer->GetRef(), seller->GetRef(), 1000), nullptr);
    EXPECT_EQ(list().AddCompletedTransfer(player->GetRef(), buyer->GetRef(), seller->GetRef(), 5), nullptr);
    EXPECT_EQ(list().GetCompleted(2499).fee, 1000);
    EXPECT_EQ(list().GetCompleted(0).detail, player->GetSquadStatus());

    // A year and a day later every record has expired: the first is taken again.
    Core().clock.SetTime(Now() + kYear + 1440);
    cCompletedTransfer* reused = list().AddCompletedTransfer(player->GetRef(), seller->GetRef(), buyer->GetRef(), 7);
    EXPECT_EQ(reused, &list().GetCompleted(0));

    // Only the year's transfers count in the clubs' tallies.
    Core().clubs.UpdateTransferTallies();
    EXPECT_EQ(seller->GetPlayersBought(), 1);
    EXPECT_EQ(seller->GetMoneySpent(), 7);
    EXPECT_EQ(buyer->GetPlayersSold(), 1);
    EXPECT_EQ(buyer->GetPlayersBought(), 0);

    // The core's reset empties the offers and leaves the history to the new game or the load; a new game
    // empties it.
    ASSERT_NE(Add(), nullptr);
    list().Reset();
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(list().CountCompletedTransfers(), cTransferList::kCompletedCount);
    list().Init();
    EXPECT_EQ(list().CountCompletedTransfers(), 0);
    EXPECT_EQ(list().GetCompleted(0).detail, 1);
}
