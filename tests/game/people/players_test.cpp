// The players table: country folders of "PLAYERS.BIN", the generated players' room, the three save chunks,
// the daily recount, and the listing and best-player queries.
#include "game/people/players.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "game/world/game_clock.h"
#include "game/world/save_stream.h"
#include "game/world/world_fixture.h"

#include <vector>

namespace
{
// One "PLAYERS.BIN" record: the id and keep flag in word 8, the club and country in word 16.
std::vector<uint8_t> PlayerRecord(uint32_t id, uint32_t club, bool keep = false, uint32_t country = 29)
{
    std::vector<uint8_t> r(cPlayers::kBinRecordSize, 0);
    cRecordWriter w(r.data(), r.size());
    w.U32(8, id << 17 | (keep ? 1u : 0u));
    w.U32(16, club | country << 11);
    w.U32(36, 50); // ability
    return r;
}

class PlayersTable : public WorldTablesTest
{
protected:
    void SetUp() override
    {
        WorldTablesTest::SetUp();
        InitCalendar();
        WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {Country(29), Country(34)});
        ASSERT_EQ(countries.Load(nullptr), 0);
        WriteRecords<content::ClubRecord>("ASSETS/HARLAND/CLUBS.BIN", {Club(3, 29), Club(4, 29)});
        WriteRecords<content::ClubRecord>("ASSETS/VALMORIE/CLUBS.BIN", {Club(5, 34)});
        ASSERT_EQ(clubs.Init(), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS\\HARLAND"), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS\\VALMORIE"), 0);
        ASSERT_EQ(players.Init(), 0);
    }

    void TearDown() override
    {
        players.Clear();
        WorldTablesTest::TearDown();
    }

    // A player made through the player's own setters, as the database filler would leave him.
    cPlayer& Make(int32_t index, int32_t ability, uint16_t club = 0, uint16_t country = 29,
                  PlayerPosition position = 2)
    {
        EXPECT_EQ(players.CreateAt(index), index);
        cPlayer& p = *players.Get(index);
        p.SetRef(RecordRef(static_cast<uint16_t>(index), kKindPlayer));
        p.SetCountry(RecordRef(country, kKindCountry));
        p.SetBaselineAbility(ability);
        p.SetPeakAbility(ability);
        p.Fields().positionWord = position;
        p.SetActive(1);
        // Without a club he is released, as joining no club leaves him.
        if (club) p.SetClubRef(RecordRef(club, kKindClub));
        p.JoinCurrentClub();
        return p;
    }

    bool InSquad(uint16_t club, int32_t player) const
    {
        return clubs.Get(club)->Personnel().GetSquad().Contains(
                   RecordRef(static_cast<uint16_t>(player), kKindPlayer)) != 0;
    }

    int32_t Save(cPlayers& table, const char* name)
    {
        cSaveStream stream;
        stream.AddHandlers(&MemberSaveHandler<cPlayers, &cPlayers::LoadChunk>,
                           &MemberSaveHandler<cPlayers, &cPlayers::SaveChunk>, &table);
        return stream.Save(name, m_block.data(), nullptr, static_cast<int32_t>(m_block.size()));
    }

    // Runs a load handler over a save file and answers the handler's own result.
    template <class Read> int32_t ReadBack(const char* name, Read read)
    {
        struct Probe
        {
            Read* read;
            int32_t result;
        } probe{&read, -1};
        cSaveStream stream;
        stream.AddHandlers([](cSaveStream& s, void* p)
                           { return static_cast<Probe*>(p)->result = (*static_cast<Probe*>(p)->read)(s); },
                           [](cSaveStream&, void*) { return 0; }, &probe);
        stream.Load(name, m_block.data(), nullptr, static_cast<int32_t>(m_block.size()));
        return probe.result;
    }

    cPlayers& players = core.players;
    std::vector<uint8_t> m_block = std::vector<uint8_t>(51200);
};
} // namespace

TEST_F(PlayersTable, CountryFoldersFillOneTable)
{
    EXPECT_STREQ(players.GetName(), "Players");
    EXPECT_EQ(players.GetSlotCount(), 18009);
    EXPECT_EQ(players.GetDatabaseRange(), 17007u);
    EXPECT_EQ(players.GetGeneratedRange(), 1000u);

    auto file = [](std::vector<std::vector<uint8_t>> records)
    { return content::BuildRecordFile(cPlayers::kBinRecordSize, records); };
    WriteBytes("ASSETS/HARLAND/PLAYERS.BIN", file({
                                                 PlayerRecord(10, 3),        // taken
                                                 PlayerRecord(11, 0, true),  // kept without a club
                                                 PlayerRecord(12, 0),        // no club: dropped
                                                 PlayerRecord(13, 99),       // club missing: dropped
                                                 PlayerRecord(14, 99, true), // kept
                                                 PlayerRecord(0, 3),         // no id
                                             }));
    // An id the first folder already loaded is passed over; the rest is taken.
    WriteBytes("ASSETS/VALMORIE/PLAYERS.BIN",
               file({PlayerRecord(10, 5, false, 34), PlayerRecord(20, 5, false, 34)}));
    ASSERT_EQ(players.LoadBin(".\\ASSETS\\HARLAND"), 0);
    ASSERT_EQ(players.LoadBin(".\\ASSETS\\VALMORIE"), 0);

    std::vector<int32_t> loaded;
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
        if (players.Get(i)) loaded.push_back(i);
    EXPECT_EQ(loaded, (std::vector<int32_t>{10, 11, 14, 20}));
    EXPECT_EQ(players.GetPlayer(10)->GetRef(), RecordRef(10, kKindPlayer));
    // The table resolves references once it is installed.
    EXPECT_EQ(RecordRef(20, kKindPlayer).GetPlayer(), players.Get(20));
    EXPECT_EQ(RecordRef(20, kKindPlayer).GetPerson(), players.Get(20));

    EXPECT_EQ(players.LoadBin(nullptr), 0);
    EXPECT_EQ(players.LoadBin(".\\ASSETS\\NOWHERE"), 13);
    // An id beyond the table stops the load.
    WriteBytes("ASSETS/BIG/PLAYERS.BIN", file({PlayerRecord(20000, 3)}));
    EXPECT_EQ(players.LoadBin(".\\ASSETS\\BIG"), 4);
    EXPECT_EQ(players.GetCount(), 4);
}

TEST_F(PlayersTable, GeneratedPlayersAreCappedAt999)
{
    // Templates within the band of a club rated 0 (30 .. 40).
    for (int32_t i = 1; i <= 20; ++i)
        Make(i, 30 + i % 11, 3);
    RecordRef last;
    for (int32_t n = 0; n < cPlayers::kMaxGenerated; ++n)
    {
        last = players.CreateGenerated(RecordRef(3, kKindClub));
        ASSERT_TRUE(last.IsOfKind(kKindPlayer)) << n;
    }
    EXPECT_EQ(players.GetGeneratedCount(), 999);
    EXPECT_FALSE(players.CreateGenerated(RecordRef(3, kKindClub)).IsSet());

    // A generated player takes the first free index and counts as known to the user.
    const cPlayer& made = *players.Get(21);
    EXPECT_EQ(made.GetRef(), RecordRef(21, kKindPlayer));
    EXPECT_EQ(made.GetPlayerFlags() & 0x3100u, 0x3100u);
    EXPECT_FALSE(made.GetClubRef().IsSet());

    // Removing one makes room for one more; a database player does not count against the room.
    players.Get(last.index)->SetClubRef(RecordRef(3, kKindClub));
    players.Get(last.index)->JoinCurrentClub();
    ASSERT_TRUE(InSquad(3, last.index));
    EXPECT_EQ(players.RemovePlayer(last), 1);
    EXPECT_FALSE(InSquad(3, last.index));
    EXPECT_EQ(players.Get(last.index), nullptr);
    EXPECT_EQ(players.RemovePlayer(last), 0);
    EXPECT_EQ(players.RemovePlayer(RecordRef(5, kKindClub)), 0);
    EXPECT_EQ(players.RemovePlayer(RecordRef(1, kKindPlayer)), 1);
    EXPECT_EQ(players.GetGeneratedCount(), 998);
    EXPECT_EQ(players.CreateGenerated(RecordRef()), RecordRef(1, kKindPlayer));
    EXPECT_EQ(players.DeleteAt(18000), 21);

    // Every background player goes; the database players stay.
    EXPECT_EQ(players.RemoveAllBackground(), 1);
    EXPECT_EQ(players.GetCount(), 19);
}

TEST_F(PlayersTable, SaveChunksCountBackgroundAndOtherPlayers)
{
    for (int32_t i = 1; i <= 510; ++i)
    {
        const PlayerPosition position = i % 3 == 0 ? 1 : (i % 3 == 1 ? 11 : 6); // DEF, MID, ATT
        cPlayer& p = Make(i, 30 + i % 60, i % 5 == 0 ? 3 : 0, 29, position);
        if (i > 500) p.Fields().flags |= cPlayer::kFlagBackground;
    }
    ASSERT_EQ(Save(players, "GAME.SAV"), 0);

    const int32_t read = ReadBack("GAME.SAV",
                                  [](cSaveStream& s)
                                  {
                                      uint32_t counts[2] = {};
                                      const char* tags[2] = {"BOT_AM", "PL_AM"};
                                      for (int k = 0; k < 2; ++k)
                                      {
                                          if (s.BeginReadChunk(tags[k]) != 0) return 100 + k;
                                          uint8_t bytes[4];
                                          s.Read(bytes, 4);
                                          counts[k] = cRecordReader(bytes, 4).U32(0);
                                      }
                                      if (s.BeginReadChunk("PLAYER") != 0) return 102;
                                      const SaveChunkHeader& h = s.GetLastHeader();
                                      EXPECT_EQ(h.recordSize, 288);
                                      EXPECT_EQ(h.recordCount, 510);
                                      EXPECT_EQ(counts[0], 10u);
                                      EXPECT_EQ(counts[1], 500u);
                                      return 0;
                                  });
    EXPECT_EQ(read, 0);

    // The game's own table reads the save back.
    const uint32_t savedSum = players.SumChecksums();
    cPlayers& loaded = players;
    loaded.Clear();
    ASSERT_EQ(ReadBack("GAME.SAV", [&](cSaveStream& s) { return loaded.LoadChunk(s); }), 0);
    EXPECT_EQ(loaded.GetCount(), 510);
    EXPECT_EQ(loaded.SumChecksums(), savedSum);
    // Players rejoin their clubs; nationals are recounted.
    EXPECT_TRUE(InSquad(3, 5));
    EXPECT_EQ(countries.Get(29)->GetNationals(), 510u);
    // Saved again, the loaded table gives the same file.
    ASSERT_EQ(Save(loaded, "AGAIN.SAV"), 0);
    EXPECT_TRUE(ReadFile("GAME.SAV") == ReadFile("AGAIN.SAV"));

    // A save without players but background ones has nothing to load.
    cPlayers bots;
    ASSERT_EQ(bots.Init(), 0);
    ASSERT_EQ(bots.CreateAt(7), 7);
    bots.Get(7)->SetRef(RecordRef(7, kKindPlayer));
    bots.Get(7)->Fields().flags |= cPlayer::kFlagBackground;
    ASSERT_EQ(Save(bots, "BOTS.SAV"), 0);
    EXPECT_EQ(ReadBack("BOTS.SAV", [&](cSaveStream& s) { return bots.LoadChunk(s); }), 9);
}

// A load draws the players from a pool with room for the saved other players and 1000 generated ones. A
// file that counts fewer players than it holds fills the pool and is refused at the first player without a
// block, rather than writing past it.
TEST_F(PlayersTable, ALoadThatOutgrowsThePlayersPoolIsRefused)
{
    // 1 other player and 1002 background ones: the pool holds 1 + 1000 + 1 blocks, one too few.
    for (int32_t i = 1; i <= 1003; ++i)
        Make(i, 40).Fields().flags |= i > 1 ? cPlayer::kFlagBackground : 0u;
    ASSERT_EQ(Save(players, "FULL.SAV"), 0);
    EXPECT_EQ(ReadBack("FULL.SAV", [&](cSaveStream& s) { return players.LoadChunk(s); }), 18);
    ASSERT_NE(players.GetPool(), nullptr);
    EXPECT_EQ(players.GetPool()->GetBlockCount(), 1002u);
    EXPECT_EQ(players.GetCount(), 1002);
    EXPECT_EQ(players.Get(1003), nullptr);

    // The players it did read, saved again, fit.
    ASSERT_EQ(Save(players, "FITS.SAV"), 0);
    EXPECT_EQ(ReadBack("FITS.SAV", [&](cSaveStream& s) { return players.LoadChunk(s); }), 0);
    EXPECT_EQ(players.GetCount(), 1002);
}

TEST_F(PlayersTable, ASaveOrALoadOffersTheChecksumOfThePlayersItWroteOrReadOnlyInThatJob)
{
    for (int32_t i = 1; i <= 40; ++i)
    {
        cPlayer& p = Make(i, 30 + i, i % 4 == 0 ? 0 : 3);
        p.Fields().knownAsId = static_cast<uint16_t>(i * 7);
        p.Fields().squadNumber = static_cast<uint8_t>(i);
        p.Fields().counters = static_cast<uint32_t>(i) * 0x01010101u;
        if (i % 5 == 0) p.InjureAtOnce(1 + i % 30, 1000000);
    }
    const uint32_t full = static_cast<uint32_t>(players.SumChecksums());
    struct Probe
    {
        cPlayers* table;
        bool offered = false;
        uint32_t sum = 0;
    } probe{&players};
    const SaveHandler ask = [](cSaveStream& s, void* c)
    {
        Probe& p = *static_cast<Probe*>(c);
        p.offered = p.table->JobChecksums(s, p.sum);
        return 0;
    };

    // Asked later in the same job, the save's and then the load's of its file: the full sum, taken from the
    // records written or read. The load's comes from the file's bytes, so it is the full sum of the table
    // loaded only when every player reads back as he was written.
    cSaveStream stream;
    stream.AddHandlers(&MemberSaveHandler<cPlayers, &cPlayers::LoadChunk>,
                       &MemberSaveHandler<cPlayers, &cPlayers::SaveChunk>, &players);
    stream.AddHandlers(ask, ask, &probe);
    ASSERT_EQ(stream.Save("GAME.SAV", m_block.data(), nullptr, static_cast<int32_t>(m_block.size())), 0);
    EXPECT_TRUE(probe.offered);
    EXPECT_EQ(probe.sum, full);
    probe = Probe{&players};
    players.Clear();
    ASSERT_EQ(stream.Load("GAME.SAV", m_block.data(), nullptr, static_cast<int32_t>(m_block.size())), 0);
    EXPECT_TRUE(probe.offered);
    EXPECT_EQ(probe.sum, full);
    EXPECT_EQ(static_cast<uint32_t>(players.SumChecksums()), full);

    // Not after that job, nor in a job that did not write or read the players.
    uint32_t sum = 0;
    EXPECT_FALSE(players.JobChecksums(stream, sum));
    cSaveStream other;
    other.AddHandlers(ask, ask, &probe);
    ASSERT_EQ(other.Save("OTHER.SAV", m_block.data(), nullptr, static_cast<int32_t>(m_block.size())), 0);
    EXPECT_FALSE(probe.offered);
    ASSERT_EQ(other.Load("OTHER.SAV", m_block.data(), nullptr, static_cast<int32_t>(m_block.size())), 0);
    EXPECT_FALSE(probe.offered);
}

TEST_F(PlayersTable, DailyStageRecountsActivePlayersOnANewDay)
{
    Make(1, 50);
    Make(2, 50).Fields().flags |= cPlayer::kFlagBackground;
    Make(3, 50);
    cGameClock clock;
    EXPECT_EQ(players.DailyUpdate(clock, nullptr), 0);
    EXPECT_EQ(players.GetActiveCount(), 0);
    clock.SetFlags(cGameClock::kNewDay);
    EXPECT_EQ(players.DailyUpdate(clock, nullptr), 0);
    EXPECT_EQ(players.GetActiveCount(), 2);
}

TEST_F(PlayersTable, BestPlayerQueriesKeepTheFirstOfEquals)
{
    clubs.Get(3)->SetLeagueRef(RecordRef(1, kKindLeague));
    Make(1, 60, 5, 29);
    Make(2, 70, 5, 34);
    Make(3, 70, 4, 34);
    Make(4, 55, 3, 29);
    Make(5, 50, 3, 34);
    struct Case
    {
        RecordRef scope;
        RecordRef best;
    };
    const Case cases[] = {
        {RecordRef(), RecordRef(2, kKindPlayer)},
        {RecordRef(29, kKindCountry), RecordRef(1, kKindPlayer)},
        {RecordRef(40, kKindCountry), RecordRef()},             // no such nationals
        {RecordRef(1, kKindLeague), RecordRef(4, kKindPlayer)}, // the players of the league's clubs
        {RecordRef(2, kKindLeague), RecordRef()},
        {RecordRef(3, kKindClub), RecordRef(2, kKindPlayer)}, // another kind: everybody
    };
    for (const Case& c : cases)
        EXPECT_EQ(players.FindBestAbility(c.scope), c.best) << c.scope.index << "/" << c.scope.kind;
    // Without statistics nobody scores above 0.
    EXPECT_FALSE(players.FindTopScorer(RecordRef()).IsSet());
}

TEST_F(PlayersTable, ListingQueries)
{
    Make(1, 50, 3).Fields().squadStatus = 16;  // transfer-listed
    Make(2, 50, 3).Fields().squadStatus = 512; // loan-listed
    Make(3, 50);                               // free agent
    Make(4, 50, 5).Fields().flags |= cPlayer::kFlagKnown;
    Make(5, 50, 4);
    Make(6, 50, 4).Fields().flags |= cPlayer::kFlagBackground;

    RecordRefList list(50);
    EXPECT_EQ(players.ListListed(&list), 3);
    EXPECT_EQ(list.GetCapacity(), 3);
    EXPECT_EQ(list.Get(2), RecordRef(3, kKindPlayer));
    EXPECT_EQ(players.ListListed(nullptr), 3);
    EXPECT_EQ(players.Collect(&list, [](void*, cPlayer* p) { return p->GetRef().index % 2; }), 3);
    EXPECT_EQ(list.Get(1), RecordRef(3, kKindPlayer));

    int32_t home = -1, homeKnown = -1, abroad = -1, abroadKnown = -1;
    players.CountByClubCountry(RecordRef(4, kKindClub), &home, &homeKnown, &abroad, &abroadKnown);
    EXPECT_EQ(home, 3); // 1, 2 and 5: the background player and the free agent do not count
    EXPECT_EQ(homeKnown, 0);
    EXPECT_EQ(abroad, 1);
    EXPECT_EQ(abroadKnown, 1);
    players.CountByClubCountry(RecordRef(9, kKindClub), &home, &homeKnown, &abroad, &abroadKnown);
    EXPECT_EQ(home + homeKnown + abroad + abroadKnown, 0);

    // Nothing has a performance yet: the list is empty, whatever n.
    EXPECT_EQ(players.ListByPerformance(&list, RecordRef(1, kKindLeague), 10), 0);
}

TEST_F(PlayersTable, LoanedPlayerIsPlacedAtTheLoanClub)
{
    cPlayer& lent = Make(1, 50, 3);
    lent.Fields().loanClub = 4;
    EXPECT_EQ(PlaceLoanedPlayer(&lent, nullptr), 0);
    EXPECT_FALSE(InSquad(3, 1));
    EXPECT_TRUE(InSquad(4, 1));
    EXPECT_EQ(lent.cPerson::GetClubRef(), RecordRef(3, kKindClub));
    EXPECT_EQ(clubs.Get(4)->GetLoanSlot(0), RecordRef(1, kKindPlayer));

    // A loan club that does not exist: the loan is dropped and the owner keeps him.
    cPlayer& stranded = Make(2, 50);
    stranded.SetClubRef(RecordRef(5, kKindClub));
    stranded.Fields().loanClub = 77;
    EXPECT_EQ(PlaceLoanedPlayer(&stranded, nullptr), 0);
    EXPECT_EQ(stranded.Fields().loanClub, 0);
    EXPECT_TRUE(InSquad(5, 2));

    // On loan without an owning club ends the walk.
    cPlayer& orphan = Make(3, 50);
    orphan.Fields().loanClub = 4;
    EXPECT_EQ(PlaceLoanedPlayer(&orphan, nullptr), 4);

    // A player whose club does not exist is left without one.
    cPlayer& lost = Make(4, 50);
    lost.SetClubRef(RecordRef(66, kKindClub));
    EXPECT_EQ(RefreshPlayerClubStatus(&lost, nullptr), 0);
    EXPECT_FALSE(lost.GetClubRef().IsSet());
}

TEST_F(PlayersTable, SeasonStatisticsQueries)
{
    clubs.Get(3)->SetLeagueRef(RecordRef(1, kKindLeague));
    clubs.Get(4)->SetLeagueRef(RecordRef(1, kKindLeague));
    struct Season
    {
        uint16_t club, country;
        uint32_t rating, goals, cautions, sendingsOff;
    };
    const Season seasons[] = {
        {3, 29, 600, 2, 1, 1}, // discipline 4
        {4, 29, 800, 5, 4, 0}, // top scorer, discipline 4 (a tie: the first stays)
        {5, 34, 700, 5, 0, 2}, // equal goals later; worst discipline 6, but not in league 1
        {0, 29, 900, 0, 0, 0}, // the best rating, but without a club
        {3, 29, 0, 0, 0, 0},   // no performance
    };
    for (int32_t i = 0; i < 5; ++i)
    {
        const Season& s = seasons[i];
        cPlayer& p = Make(i + 1, 50, s.club, s.country);
        SeasonMatchFigures match;
        match.minutes = s.rating ? 90 : 0;
        match.rating = s.rating;
        match.goals = s.goals;
        match.cautions = s.cautions;
        match.sendingsOff = s.sendingsOff;
        p.SeasonStats().AddMatchFigures(kStatsLeague, match);
    }
    const RecordRef league(1, kKindLeague);
    EXPECT_EQ(players.FindTopScorer(RecordRef()), RecordRef(2, kKindPlayer));
    EXPECT_EQ(players.FindWorstDiscipline(RecordRef()), RecordRef(3, kKindPlayer));
    EXPECT_EQ(players.FindWorstDiscipline(league), RecordRef(1, kKindPlayer));
    EXPECT_EQ(players.FindBestRatedOfCountry(RecordRef(29, kKindCountry)), RecordRef(2, kKindPlayer));
    EXPECT_FALSE(players.FindBestRatedOfCountry(RecordRef(40, kKindCountry)).IsSet());

    // More places than players: all of them, best first; fewer: cut.
    RecordRefList list;
    ASSERT_EQ(players.ListByPerformance(&list, league, 10), 2);
    EXPECT_EQ(list.Get(0), RecordRef(2, kKindPlayer));
    EXPECT_EQ(list.Get(1), RecordRef(1, kKindPlayer));
    EXPECT_EQ(players.ListByPerformance(&list, league, 1), 1);
    EXPECT_EQ(players.ListByPerformance(nullptr, league, 1), 0);

    // The yearly reset clears the season and its milestones.
    players.Get(2)->Fields().flags |= 0xFu << 22 | cPlayer::kFlagKnown;
    EXPECT_EQ(players.ResetSeasonStats(), 1);
    EXPECT_FALSE(players.FindTopScorer(RecordRef()).IsSet());
    EXPECT_EQ(players.Get(2)->GetPlayerFlags(), cPlayer::kFlagKnown);
}
