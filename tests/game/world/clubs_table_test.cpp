// The clubs table: country folders, refused files, the daily stage, the new-game preparation; and the
// "CLUBS" and "STADIUM" chunks through a save file.
#include "world_fixture.h"

#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/world/save_stream.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
class ClubsTable : public WorldTablesTest
{
protected:
    // Stadiums 7 and 8, Harland's clubs 3 and 4 (at stadium 7), Valmorie's 4 again and 5 (at stadium 8).
    void LoadTwoFolders()
    {
        WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {Stadium(7), Stadium(8)});
        ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
        WriteRecords<content::ClubRecord>("ASSETS/HARLAND/CLUBS.BIN", {Club(3, 29, 7), Club(4, 29, 7)});
        WriteRecords<content::ClubRecord>("ASSETS/VALMORIE/CLUBS.BIN", {Club(4, 34, 8), Club(5, 34, 8)});
        ASSERT_EQ(clubs.Init(), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS\\HARLAND"), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS\\VALMORIE"), 0);
    }

    template <class Table> int32_t Save(Table& table, const char* name)
    {
        cSaveStream stream;
        stream.AddHandlers(&MemberSaveHandler<Table, &Table::LoadChunk>,
                           &MemberSaveHandler<Table, &Table::SaveChunk>, &table);
        return stream.Save(name, m_block.data(), nullptr, static_cast<int32_t>(m_block.size()));
    }
    // The table's own answer to its chunk (the stream takes a 9, nothing to load, as no error).
    template <class Table> int32_t Load(Table& table, const char* name)
    {
        struct Probe
        {
            Table* table;
            int32_t result;
        } probe{&table, -1};
        cSaveStream stream;
        stream.AddHandlers(
            [](cSaveStream& s, void* p)
            {
                Probe* probe = static_cast<Probe*>(p);
                return probe->result = probe->table->LoadChunk(s);
            },
            &MemberSaveHandler<Table, &Table::SaveChunk>, &probe);
        const int32_t streamResult =
            stream.Load(name, m_block.data(), nullptr, static_cast<int32_t>(m_block.size()));
        return probe.result != 0 ? probe.result : streamResult;
    }

    std::vector<uint8_t> m_block = std::vector<uint8_t>(51200);
};
} // namespace

TEST_F(ClubsTable, CountryFoldersFillOneTable)
{
    LoadTwoFolders();
    EXPECT_STREQ(clubs.GetName(), "Clubs");
    EXPECT_EQ(clubs.GetSlotCount(), 1077);
    EXPECT_EQ(clubs.GetCount(), 3);
    // The repeated club 4 of the second folder is skipped: the first one stays.
    EXPECT_EQ(*clubs.Get(4)->GetCountryRef(), RecordRef(29, kKindCountry));
    EXPECT_EQ(*clubs.Get(5)->GetCountryRef(), RecordRef(34, kKindCountry));
    EXPECT_TRUE(clubs.Get(3)->IsActive());
    // A club's filling names it the owner of its stadium.
    EXPECT_EQ(stadiums.Get(7)->GetOwningClubRef(), RecordRef(4, kKindClub));
    EXPECT_EQ(stadiums.Get(8)->GetOwningClubRef(), RecordRef(5, kKindClub));
}

TEST_F(ClubsTable, BadClubFilesAreRefused)
{
    ASSERT_EQ(clubs.Init(), 0);
    EXPECT_EQ(clubs.LoadBin(nullptr), 4);
    EXPECT_EQ(clubs.LoadBin(".\\ASSETS\\NOWHERE"), 13);

    std::vector<std::vector<uint8_t>> two = {Club(3).Pack(), Club(4).Pack()};
    std::vector<uint8_t> cut = content::BuildRecordFile(content::ClubRecord::kSize, two);
    cut.resize(cut.size() - 10);
    WriteBytes("ASSETS/CUT/CLUBS.BIN", cut);
    EXPECT_EQ(clubs.LoadBin(".\\ASSETS\\CUT"), 4);
    EXPECT_EQ(clubs.GetCount(), 0);

    WriteRecords<content::ClubRecord>("ASSETS/BIG/CLUBS.BIN", {Club(0, 29), Club(6), Club(1077)});
    EXPECT_EQ(clubs.LoadBin(".\\ASSETS\\BIG"), 4);
    EXPECT_EQ(clubs.GetCount(), 1); // club 6; the id-0 record was skipped, 1077 never made
    EXPECT_EQ(clubs.GetHighestIndex(), 6);
}

TEST_F(ClubsTable, DailyStageRunsEveryClubAndRecountsTheTallies)
{
    cClubs fresh;
    const int32_t one = 1;
    EXPECT_EQ(fresh.DailyUpdate(core.clock, &one), 0); // an argument of 1 needs an initialised table

    LoadTwoFolders();
    clubs.Get(3)->AddPurchase(500000);
    clubs.Get(5)->AddSale(250000);
    EXPECT_EQ(clubs.DailyUpdate(core.clock, nullptr), 0);
    // No completed transfers exist yet, so the tallies come back to 0.
    EXPECT_EQ(clubs.Get(3)->GetPlayersBought(), 0);
    EXPECT_EQ(clubs.Get(3)->GetMoneySpent(), 0);
    EXPECT_EQ(clubs.Get(5)->GetMoneyReceived(), 0);
}

TEST_F(ClubsTable, NewGamePreparationDatesTheManagerAndTheReview)
{
    LoadTwoFolders();
    const uint32_t now = 1440u * 100000u + 600u; // mid-morning
    core.clock.SetTime(now);
    cClub* club = clubs.Get(5);
    club->Personnel().SetManagerRef(RecordRef(9, kKindComputerManager));
    club->SetRatingByte(0);
    EXPECT_EQ(clubs.ForEach(PrepareClubForNewGame, nullptr), 0);

    // (5 mod 20) days ahead, at (5 mod 22) + 1 hours after midnight.
    EXPECT_EQ(club->GetNextSquadReview(), 1440u * 100005u + 6u * 60u);
    // The manager took over (1 + 5 mod 4) years ago.
    EXPECT_EQ(club->Personnel().GetManagerSince(), now - 2u * 525600u);
    // A club without a manager has no manager date.
    EXPECT_EQ(clubs.Get(3)->Personnel().GetManagerSince(), 0u);
}

TEST_F(ClubsTable, LeaguePredicate)
{
    LoadTwoFolders();
    clubs.Get(3)->SetLeagueRef(RecordRef(1, kKindLeague));
    RecordRef league(1, kKindLeague), other(2, kKindLeague), none;
    EXPECT_TRUE(IsInLeague(&league, clubs.Get(3)));
    EXPECT_FALSE(IsInLeague(&other, clubs.Get(3)));
    EXPECT_TRUE(IsInLeague(&none, clubs.Get(3)));
    EXPECT_TRUE(IsInLeague(nullptr, clubs.Get(4)));
    RecordRefList list(8);
    EXPECT_EQ(clubs.Collect(&list, IsInLeague, &league), 1);
}

TEST_F(ClubsTable, ClubsChunkRoundTrips)
{
    LoadTwoFolders();
    clubs.Get(3)->SetBankBalance(7654321);
    clubs.Get(3)->SetHumanManaged(true);
    clubs.Get(5)->SetLeagueRef(RecordRef(13, kKindLeague));
    ASSERT_EQ(Save(clubs, "FIRST.SAV"), 0);

    // The game's own table reads the save back.
    const uint32_t savedSum = clubs.SumChecksums();
    cClubs& loaded = clubs;
    ASSERT_EQ(Load(loaded, "FIRST.SAV"), 0);
    EXPECT_STREQ(loaded.GetName(), "CLUBS");
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.Get(3)->GetBankBalance(), 7654321);
    EXPECT_TRUE(loaded.Get(3)->IsHumanManaged());
    EXPECT_EQ(loaded.Get(5)->GetLeagueRef(), RecordRef(13, kKindLeague));
    EXPECT_EQ(loaded.SumChecksums(), savedSum);

    // Saved again, the loaded table gives the same file.
    ASSERT_EQ(Save(loaded, "SECOND.SAV"), 0);
    EXPECT_EQ(ReadFile("FIRST.SAV"), ReadFile("SECOND.SAV"));

    cClubs empty;
    ASSERT_EQ(empty.Init(), 0);
    ASSERT_EQ(Save(empty, "EMPTY.SAV"), 0);
    EXPECT_EQ(Load(loaded, "EMPTY.SAV"), 9);
    // A chunk of another tag is not read as clubs.
    ASSERT_EQ(Save(stadiums, "STADIUMS.SAV"), 0);
    EXPECT_EQ(Load(loaded, "STADIUMS.SAV"), 18);
}

TEST_F(ClubsTable, StadiumChunkUpdatesTheLoadedStadiums)
{
    WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {Stadium(7), Stadium(8)});
    ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
    stadiums.Get(8)->SetCapacity(55555);
    stadiums.Get(8)->SetOwningClub(RecordRef(5, kKindClub));
    ASSERT_EQ(Save(stadiums, "GAME.SAV"), 0);

    cStadiums loaded;
    ASSERT_EQ(loaded.LoadBin(nullptr), 0);
    ASSERT_EQ(Load(loaded, "GAME.SAV"), 0);
    EXPECT_EQ(loaded.Get(8)->GetCapacity(), 55555);
    EXPECT_EQ(loaded.Get(8)->GetOwningClubRef(), RecordRef(5, kKindClub));
    EXPECT_EQ(loaded.SumChecksums(), stadiums.SumChecksums());
    ASSERT_EQ(Save(loaded, "AGAIN.SAV"), 0);
    EXPECT_EQ(ReadFile("GAME.SAV"), ReadFile("AGAIN.SAV"));

    // One stadium more in the game than in the save: refused before any stadium changes.
    WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {Stadium(7), Stadium(8), Stadium(9)});
    cStadiums more;
    ASSERT_EQ(more.LoadBin(nullptr), 0);
    EXPECT_EQ(Load(more, "GAME.SAV"), 19);
    EXPECT_EQ(more.Get(8)->GetCapacity(), 20000);

    // The same count, but a record for a stadium the game does not have.
    WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {Stadium(7), Stadium(9)});
    cStadiums other;
    ASSERT_EQ(other.LoadBin(nullptr), 0);
    EXPECT_EQ(Load(other, "GAME.SAV"), 19);

    cStadiums none;
    ASSERT_EQ(none.Init("Stadiums", cStadiums::kCapacity), 0);
    ASSERT_EQ(Save(none, "NONE.SAV"), 0);
    EXPECT_EQ(Load(loaded, "NONE.SAV"), 9);
}

namespace
{
class ClubsTableGame : public TestGameTest
{
};
} // namespace

// A player put on the market is bid for by the computer clubs that want him, each bid at his asking terms;
// the timed walk marks its bids as listing bids with a deadline.
TEST_F(ClubsTableGame, ListingCallbacksBidForThePlayerByTheClubsThatWantHim)
{
    cGameCore& core = Core();
    EXPECT_EQ(core.clubs.ForEach(ListPlayerForTransfer, nullptr), 4);

    int32_t bids = 0;
    for (int32_t i = 1; i <= core.players.GetHighestIndex() && bids == 0; ++i)
    {
        cPlayer* player = core.players.Get(i);
        if (!player || player->GetAbility() < 60) continue;
        ASSERT_EQ(core.clubs.ForEach(ListPlayerForTransferTimed, player), 0);
        for (const cTransferOffer* o = core.transfers.FindNextForPlayer(player->GetRef(), nullptr); o;
             o = core.transfers.FindNextForPlayer(player->GetRef(), o))
        {
            ++bids;
            EXPECT_NE(o->GetTransferFlags() & cTransferOffer::kFlagListingBid, 0) << i;
            const cClub* bidder = o->GetClub().GetClub();
            ASSERT_NE(bidder, nullptr);
            EXPECT_FALSE(bidder->IsHumanManaged());
        }
    }
    EXPECT_GT(bids, 0);
}
