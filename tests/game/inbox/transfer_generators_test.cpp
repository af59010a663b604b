/*
 * Runs the generators of transfer news by type number and checks the result code, the template id
 * drawn and the parameters filled in. Result 0 means a message was worded; the other numbers are
 * refusals. The first tests work with players and clubs, the later ones put offers into the
 * market's list and pass their key words. Params() speaks of the latest run, so a check on it must
 * directly follow that run. The market is shared state too, which is why several tests call Init
 * between cases.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/clubs/transfers.h"
#include "generator_fixture.h"

namespace
{
using TransferGeneratorTest = OwnGeneratorTest;

// Both types go through the same choice: whichever of 53 and 327 is asked for, a player of the
// user's club gets the 327 group and one of another club the 53 group.
TEST_F(TransferGeneratorTest, NewsOfAPlayerIsWordedByHisClubNotByTheType)
{
    cPlayer& own = PlayerAt(true);
    cPlayer& other = PlayerAt(false);
    for (int32_t type : {53, 327})
    {
        EXPECT_EQ(Chosen(type, {own.GetRef()}), Ids(327, 3)) << type;
        EXPECT_EQ(Chosen(type, {other.GetRef()}), Ids(53, 3)) << type;
    }
    ASSERT_EQ(Run(327, {other.GetRef()}).result, 0);
    EXPECT_EQ(Params().number1, other.GetAge());
    EXPECT_EQ(Params().club1, other.GetClubRef());
    ASSERT_EQ(Run(53, {own.GetRef()}).result, 0);
    EXPECT_EQ(Params().number1, 0); // the age is only for a player outside the user's club
}

TEST_F(TransferGeneratorTest, OneOfFiveAdmirationsNamesThePlayersOwnClub)
{
    cPlayer& player = PlayerAt(false);
    const RecordRef elsewhere = UserClub().GetRef();
    int own = 0, total = 500;
    for (int i = 0; i < total; ++i)
    {
        const Outcome out = Run(785, {player.GetRef(), elsewhere});
        ASSERT_EQ(out.result, 0);
        if (out.templateId == 789)
        {
            ++own;
            EXPECT_EQ(Params().club1, player.GetClubRef());
        }
        else
        {
            EXPECT_GE(out.templateId, 785);
            EXPECT_LE(out.templateId, 788);
            EXPECT_EQ(Params().club1, elsewhere);
        }
    }
    // At one in five, 500 runs give about 100 hits. The limits of 50 and 150 lie more than five
    // standard deviations (about 9 each) away, so an even random draw practically never trips
    // them.
    EXPECT_GT(own, total / 10);
    EXPECT_LT(own, total * 3 / 10);
}

TEST_F(TransferGeneratorTest, SquadStatusChoosesTheWordingFirstBitFirst)
{
    cPlayer& player = PlayerAt(false);
    const RecordRef club = UserClub().GetRef();
    struct Case
    {
        int32_t type;
        uint16_t status;
        std::set<int32_t> ids;
    };
    // Rows with two bits pin the order of the tests. For 321, 0x802 must give 1349 and 1350
    // although 0x800 alone gives 1351 and 1352, so 0x2 wins over 0x800. For 423, 0x30 and 0x60
    // share bit 0x20 and still land in different groups.
    const Case cases[] = {
        {423, 0x1, Ids(423, 3)},    {423, 0x30, {1845, 1846}},  {423, 0x60, {1849, 1850}},
        {416, 0x200, Ids(1078, 4)}, {416, 0x40, Ids(1070, 4)},  {480, 0x10, Ids(480, 3)},
        {878, 0x100, {884, 885}},   {888, 0x20, {892, 893}},    {704, 0x10, Ids(709, 5)},
        {321, 0x24, {1345, 1346}},  {321, 0x802, {1349, 1350}}, {321, 0x800, {1351, 1352}},
        {684, 0x14, Ids(699, 5)},   {684, 0x110, Ids(689, 5)},  {684, 0x100, Ids(684, 5)},
    };
    for (const Case& c : cases)
    {
        player.Fields().squadStatus = c.status;
        // The argument order belongs to the type: 684 reads the club first, 321 and 423 take the
        // player alone, and the other types in the table get the player, then the club.
        const MessageArgs args = c.type == 684                    ? MessageArgs{club, player.GetRef()}
                                 : c.type == 321 || c.type == 423 ? MessageArgs{player.GetRef()}
                                                                  : MessageArgs{player.GetRef(), club};
        EXPECT_EQ(Chosen(c.type, args), c.ids) << "type " << c.type << " status " << c.status;
    }
    player.Fields().squadStatus = 1;
    ASSERT_EQ(Run(416, {player.GetRef(), club}).result, 0);
    EXPECT_EQ(Params().stadium, UserClub().GetStadiumRef());
}

TEST_F(TransferGeneratorTest, RefusalsFollowTheTestOrder)
{
    // The upper rows put a reference of the wrong kind into a slot. For 684, {player, player}
    // fails at the club with 4, while {club, club} gets past that and fails at the player with 3.
    const RecordRef player = PlayerAt(false).GetRef(), club = UserClub().GetRef();
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const Case cases[] = {
        {202, {club}, 3},           // the contract news wants a player: 3
        {135, {club}, 1},           // the prologue of the others: 1
        {321, {club}, 3},           // 321 tests its player with 3
        {684, {player, player}, 4}, // the club comes first
        {684, {club, club}, 3},
        {785, {player, player}, 1},
        {816, {player}, 1},
        {53, {club}, 1},
        // No offer or loan entry with the key.
        {146, {7}, 1},
        {670, {7}, 1},
        {466, {club, 7}, 1},
        {56, {7}, 1},
        {218, {player}, 1},
        {240, {player}, 1},
        {450, {player, club, club}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}

TEST_F(TransferGeneratorTest, ThePrologueFillsPlayerClubAndManager)
{
    cPlayer& player = PlayerAt(false);
    const cClub& club = *player.GetClubRef().GetClub();
    ASSERT_EQ(Run(193, {player.GetRef()}).result, 0);
    EXPECT_EQ(Params().person1, player.GetRef());
    EXPECT_EQ(Params().club1, player.GetClubRef());
    EXPECT_EQ(Params().manager, club.Personnel().GetManagerRef());
    EXPECT_EQ(Chosen(135, {player.GetRef()}), (std::set<int32_t>{135, 136}));
    EXPECT_EQ(Chosen(135, {PlayerAt(true).GetRef()}), (std::set<int32_t>{1695, 1696}));
    EXPECT_EQ(Chosen(196, {player.GetRef()}), (std::set<int32_t>{196, 144, 145}));
    EXPECT_EQ(Chosen(183, {player.GetRef()}), (std::set<int32_t>{183, 184}));
}

TEST_F(TransferGeneratorTest, RatingsComparedWithTheUsersClub)
{
    cClub& other = *PlayerAt(false).GetClubRef().GetClub();
    // The first case needs a rating of at most 254, since 255 + 1 would be cast back to 0. An
    // equal rating already falls in the second group, so the comparison is strict.
    const uint8_t own = UserClub().GetRatingByte();
    other.SetRatingByte(static_cast<uint8_t>(own + 1));
    EXPECT_EQ(Chosen(816, {other.GetRef()}), Ids(816, 3));
    other.SetRatingByte(own);
    EXPECT_EQ(Chosen(816, {other.GetRef()}), (std::set<int32_t>{819, 820}));
}
} // namespace

namespace
{
// Offers of the market, named by their keys as the negotiation posts them.
class OfferGeneratorTest : public OwnGeneratorTest
{
protected:
    // The base has to run first, because the lines after it use the game it sets up. Init empties
    // the market, so each test starts without offers. By default the player is from outside the
    // user's club, which is the buyer.
    void SetUp() override
    {
        OwnGeneratorTest::SetUp();
        Core().transfers.Init();
        player = &PlayerAt(false);
        seller = player->GetClubRef();
        buyer = UserClub().GetRef();
    }
    // The offer as the list keeps it; an empty seller makes it a free player's.
    cTransferOffer& Add(const RecordRef& by, bool freePlayer = false)
    {
        // Fee and years are fixed because tests expect them back as money and number1. The offer
        // is looked up in the list after adding, so the caller holds the stored entry, not the
        // local one, and can watch a generator close or withdraw it.
        cTransferOffer offer(player->GetRef(), by);
        if (freePlayer) offer.SetPlayerClub(RecordRef());
        offer.SetFee(2000000);
        offer.SetYears(3);
        EXPECT_EQ(Core().transfers.AddOffer(offer), 1);
        cTransferOffer* stored = Core().transfers.FindByPlayerAndClub(player->GetRef(), by);
        EXPECT_NE(stored, nullptr);
        return *stored;
    }
    // Another computer club than the seller's.
    RecordRef OtherComputerClub() const
    {
        // Takes the first match in list order, so repeated calls name the same club while managers
        // and seller stay as they are. It reads seller, so a test that changes the roles sets that
        // first. With no match the reference is empty.
        for (const cClub& club : Core().clubs)
            if (!club.IsHumanManaged() && club.GetRef() != seller &&
                club.Personnel().GetManagerRef().IsManager())
                return club.GetRef();
        return {};
    }

    cPlayer* player = nullptr;
    RecordRef seller, buyer;
};

TEST_F(OfferGeneratorTest, AnAgreedBidIsWordedByStatusAndSomeWordingsSwapTheClubs)
{
    const int32_t key = Add(buyer).GetKeyWord();
    struct Case
    {
        uint16_t status;
        int32_t first;
        std::set<int32_t> swapped;
    };
    const Case cases[] = {{0x10, 540, {540, 543}},
                          {0x30, 540, {540, 543}},
                          {0x20, 530, {531}},
                          {0x40, 535, {538}},
                          {0x01, 461, {463}}};
    for (const Case& c : cases)
    {
        player->Fields().squadStatus = c.status;
        std::set<int32_t> seen;
        for (int i = 0; i < 80; ++i)
        {
            const Outcome out = Run(461, {key});
            ASSERT_EQ(out.result, 0);
            seen.insert(out.templateId);
            EXPECT_EQ(Params().person1, player->GetRef());
            // The condition below groups as (swapped || (status & 0x10)). With status 0x10 and id
            // 541 it expects the seller in both club1 and club2, while id 540 has the buyer in
            // club2.
            const bool swapped = c.swapped.count(out.templateId) != 0;
            // A listed player's wordings always name his club first.
            EXPECT_EQ(Params().club1, swapped || c.status & 0x10 ? seller : buyer) << out.templateId;
            EXPECT_EQ(Params().club2, swapped ? buyer : seller) << out.templateId;
        }
        EXPECT_EQ(seen, Ids(c.first, 5)) << "status " << c.status;
    }
    Core().transfers.Init();
    EXPECT_EQ(Run(461, {key}).result, 1); // the offer is gone
    EXPECT_EQ(Chosen(461, {Add(buyer, true).GetKeyWord()}), (std::set<int32_t>{1876, 1877}));
}

TEST_F(OfferGeneratorTest, MovesThatFallThroughWithdrawTheirOffer)
{
    for (int32_t type : {146, 250})
    {
        // The reference is read again after the run, so it relies on a withdrawn entry staying in
        // place in the list, just no longer in use and not found by its key.
        cTransferOffer& offer = Add(OtherComputerClub());
        const int32_t key = offer.GetKeyWord();
        ASSERT_EQ(Run(type, {key}).result, 0) << type;
        EXPECT_EQ(Params().money, 2000000);
        EXPECT_EQ(Params().person1, player->GetRef());
        EXPECT_FALSE(offer.InUse()) << type;
        EXPECT_EQ(Core().transfers.FindByKey(key), nullptr);
    }

    // 248 between computer clubs: an odd draw words it, an even one wants a human buyer and refuses, the
    // offer already closed.
    bool worded = false, refused = false;
    // Stops once both outcomes have been seen. A refusal leaves its closed offer in the list, so
    // that branch calls Init before the next Add for the same player and club; a worded run has
    // already withdrawn its own.
    for (int i = 0; i < 40 && !(worded && refused); ++i)
    {
        cTransferOffer& offer = Add(OtherComputerClub());
        const Outcome out = Run(248, {offer.GetKeyWord()});
        if (out.result == 0)
        {
            worded = true;
            EXPECT_EQ(out.templateId, 248);
            EXPECT_FALSE(offer.InUse());
        }
        else
        {
            refused = true;
            EXPECT_EQ(out.result, 1);
            ASSERT_TRUE(offer.InUse());
            EXPECT_EQ(offer.GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
            Core().transfers.Init();
        }
    }
    EXPECT_TRUE(worded);
    EXPECT_TRUE(refused);
}

TEST_F(OfferGeneratorTest, RumoursOfAFreePlayerUseTheirOwnWordings)
{
    const int32_t freeKey = Add(OtherComputerClub(), true).GetKeyWord();
    for (int32_t id : Chosen(56, {freeKey}))
    {
        EXPECT_GE(id, 1818);
        EXPECT_LE(id, 1829);
    }
    // Params() still holds the last of the runs made by Chosen: the 3 years and the fee from Add,
    // and no club2 because the offer has no seller.
    EXPECT_EQ(Params().number1, 3);
    EXPECT_EQ(Params().money, 2000000);
    EXPECT_FALSE(Params().club2.IsSet());

    Core().transfers.Init();
    const int32_t key = Add(OtherComputerClub()).GetKeyWord();
    const std::set<int32_t> withClub = {56,  57,  58,  59,  115, 116, 117, 118, 119,
                                        120, 121, 122, 123, 244, 245, 246, 247};
    for (int32_t id : Chosen(56, {key}))
        EXPECT_EQ(withClub.count(id), 1u) << id;
    EXPECT_EQ(Params().club2, seller);
}

TEST_F(OfferGeneratorTest, InterestNeedsTheClubsOfferAndPreContractsHaveTheirWordings)
{
    const RecordRef other = OtherComputerClub();
    EXPECT_EQ(Run(450, {player->GetRef(), seller, buyer}).result, 1); // no offer of that club
    cTransferOffer& offer = Add(buyer);
    player->Fields().squadStatus = 0x20;
    for (int i = 0; i < 40; ++i)
    {
        const Outcome out = Run(450, {offer.GetKeyWord(), seller, buyer});
        ASSERT_GE(out.templateId, 515);
        ASSERT_LE(out.templateId, 519);
        // Three of the five wordings name only the buyer.
        EXPECT_EQ(Params().club1, out.templateId <= 517 ? buyer : seller);
    }
    // Or-ing keeps the flags already set. The pre-contract flag must win over the squad status,
    // which is still 0x20 here but no longer leads to 515 to 519.
    offer.SetTransferFlags(offer.GetTransferFlags() | cTransferOffer::kFlagPreContract);
    EXPECT_EQ(Chosen(450, {offer.GetKeyWord(), seller, buyer}), Ids(1830, 3));
    EXPECT_EQ(Chosen(450, {offer.GetKeyWord(), RecordRef(), buyer}), (std::set<int32_t>{1872, 1873}));
    EXPECT_EQ(Params().club1, buyer);
    // Integer division lets one comparison accept two ids: 1834 / 2 and 1835 / 2 are both 917.
    EXPECT_EQ(Run(466, {other, offer.GetKeyWord()}).templateId / 2, 1834 / 2);
    EXPECT_EQ(Chosen(466, {RecordRef(), offer.GetKeyWord()}), (std::set<int32_t>{1874, 1875}));
}

TEST_F(OfferGeneratorTest, AnOfferForThePlayerFromHisOwnClubIsClosed)
{
    for (int32_t type : {240, 645})
    {
        cTransferOffer& offer = Add(seller);
        const Outcome out = Run(type, {player->GetRef()});
        ASSERT_EQ(out.result, 0) << type;
        EXPECT_EQ(type == 240 ? Params().club2 : Params().club1, seller);
        EXPECT_EQ(offer.GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
        EXPECT_EQ(offer.InUse(), type == 645); // 240 withdraws it
        // 645 leaves its closed entry in the list, so it has to be cleared. The check after the
        // loop also needs an empty market, where 240 refuses with 1.
        Core().transfers.Init();
    }
    EXPECT_EQ(Run(240, {player->GetRef()}).result, 1);
}

// The market hands an offer over whole where a generator reads its player: the message names him.
TEST_F(OfferGeneratorTest, OffersForTheUsersPlayerReachHisInboxWithThePlayerNamed)
{
    player = &PlayerAt(true);
    seller = UserClub().GetRef();
    cTransferOffer& offer = Add(OtherComputerClub());
    const RecordRef key = offer.GetKey(), bidder = offer.GetClub();
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    Core().transfers.CloseOffersForPlayer(player->GetRef());
    const int32_t slot = inbox.FindMessageOfTypeAbout(416, key);
    ASSERT_GE(slot, 1);
    const cMessage& message = *inbox.GetMessage(slot);
    EXPECT_NE(message.body.find(player->GetSurname()), std::string::npos) << message.body;
    EXPECT_NE(message.body.find(bidder.GetClub()->GetName()), std::string::npos) << message.body;

    // The rival's shortlist warning reads the same offer argument.
    ASSERT_EQ(Run(785, {offer.GetKeyWord(), bidder}).result, 0);
    EXPECT_EQ(Params().person1, player->GetRef());
    EXPECT_EQ(Run(785, {12345, bidder}).result, 1); // no such offer
}
} // namespace

namespace
{
// Through the daily pass: bids for the user's player wait three days for rivals, then reach his inbox.
TEST_F(OfferGeneratorTest, BidsForTheUsersPlayerArriveThroughTheDailyPass)
{
    player = &PlayerAt(true);
    // A status without bits keeps type 416 on its plain wordings 416 to 419; a set bit such as
    // 0x40 would move it to the group from 1070.
    player->Fields().squadStatus = 0;
    const RecordRef bidder = OtherComputerClub();
    const RecordRef key = Add(bidder).GetKey();
    cInformer& inbox = Core().informer;
    inbox.PurgeAll();
    ASSERT_EQ(game.AdvanceDays(5), 5);
    const int32_t slot = inbox.FindMessageOfTypeAbout(416, key);
    ASSERT_GE(slot, 1) << "no offer message";
    const cMessage& message = *inbox.GetMessage(slot);
    EXPECT_GE(message.messageTemplate->id, 416);
    EXPECT_LE(message.messageTemplate->id, 419);
    EXPECT_NE(message.body.find(player->GetSurname()), std::string::npos) << message.body;
    EXPECT_NE(message.body.find(bidder.GetClub()->GetName()), std::string::npos) << message.body;
}
} // namespace
