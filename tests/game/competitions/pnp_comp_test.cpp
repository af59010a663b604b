/*
 * Checks competition definitions from their file record to their part in a running game. Small
 * helpers build records, force their kind bits and decode them, so the first tests need no game at
 * all. The later ones start a sample game with chosen countries and follow which definitions are
 * in play, how that choice is saved and loaded, the yearly reset of player statistics, and the
 * news and sponsor money after a European draw. Lists of competitions are checked last, against
 * the state of the stages behind them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "game/clubs/club_finance.h"
#include "game/clubs/contracts.h"
#include "game/clubs/sponsor_contract.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/informer.h"
#include "game/people/user_manager.h"
#include "game/people/player.h"
#include "game/world/save_record.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "tools/content/competitions_writer.h"
#include "tools/content/record_file_writer.h"

namespace
{
// Apart from number and cup flag all records are alike, so a test can blame differences on those
// two. The link pairs are a competition number followed by a count of places: up to number 1 with
// 3 places, down to number 3 with 2.
content::CompetitionRecord Record(uint32_t number, bool cup = false)
{
    content::CompetitionRecord r;
    r.number = number;
    r.cup = cup;
    r.country = 29;
    r.division = 2;
    r.priority = 90;
    r.startMonth = 8;
    r.up = {1, 3};
    r.down = {3, 2};
    r.folder = 7;
    // Short names are 10 to 14 and long names 20 to 24, so a long name always lies 10 above its
    // short one and each identifier tells which slot it came from.
    for (int i = 0; i < 5; ++i)
    {
        r.names[i] = static_cast<uint16_t>(10 + i);
        r.longNames[i] = static_cast<uint16_t>(20 + i);
    }
    return r;
}

// A record with the kind bits (29-30 of the word at 44) set to any value.
std::vector<uint8_t> WithKindBits(std::vector<uint8_t> bytes, uint32_t kindBits)
{
    // Byte 47 is the top byte of the little-endian word at 44, so bits 29 and 30 of the word are
    // bits 5 and 6 here, mask 0x60. A value of 2 sets 0x40. Pass 0 to 3 only, as a larger value
    // would spill into the neighbouring bit.
    bytes[47] = static_cast<uint8_t>((bytes[47] & ~0x60) | kindBits << 5);
    return bytes;
}

// A failed read is reported but does not stop the test, so the caller still gets an object, never
// null.
std::unique_ptr<cPnPComp> Read(std::vector<uint8_t> bytes)
{
    auto comp = std::make_unique<cPnPComp>();
    cRecordReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(comp->ReadRecord(&reader), 0);
    return comp;
}

// The game-path form of a native file: game paths of a headless game start at the file system's root.
std::string GamePathOf(const std::filesystem::path& native)
{
    // Dropping the root turns /tmp/x into tmp/x, which names the same file again once the game
    // starts from the root.
    return std::filesystem::absolute(native).relative_path().string();
}

// Takes one snapshot per definition, in table order. The constant filler makes two snapshots
// comparable: bytes that a write leaves alone are equal in both.
std::vector<std::vector<uint8_t>> SaveRecords(cPnPCompSystem& defs)
{
    std::vector<std::vector<uint8_t>> records;
    for (cPnPComp& comp : defs)
    {
        std::vector<uint8_t> bytes(cPnPComp::kSaveRecordSize, 0xAB);
        cRecordWriter writer(bytes.data(), bytes.size());
        comp.WriteSaveRecord(writer);
        records.push_back(bytes);
    }
    return records;
}

// Keeps the order of the table, so the expected lists in the tests have to be in that order too.
std::vector<uint16_t> InPlay(const cPnPCompSystem& defs)
{
    std::vector<uint16_t> numbers;
    for (const cPnPComp& comp : defs)
        if (comp.IsInPlay()) numbers.push_back(comp.GetNumber());
    return numbers;
}
} // namespace

TEST(PnPComp, ReadRecordDecodesKindNumberAndFlags)
{
    struct Case
    {
        uint32_t number, kindBits;
        uint16_t kind;
        bool european, league;
    };
    // Only kind bits of 2 make a cup; 0, 1 and 3 all give a league. The European and league flags
    // follow the number instead: 21 keeps its league flag even as a cup, 22 has none even as a
    // league, and 32 is European with either kind.
    const Case cases[] = {
        {40, 2, kKindCup, false, false},  {5, 0, kKindLeague, false, true},
        {5, 1, kKindLeague, false, true}, {5, 3, kKindLeague, false, true},
        {21, 2, kKindCup, false, true},   {22, 0, kKindLeague, false, false},
        {31, 2, kKindCup, true, false},   {32, 0, kKindLeague, true, false},
        {1, 0, kKindLeague, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " kind bits " << c.kindBits);
        const std::unique_ptr<cPnPComp> read = Read(WithKindBits(Record(c.number).Pack(), c.kindBits));
        const cPnPComp& comp = *read;
        EXPECT_EQ(comp.GetRef(), RecordRef(static_cast<uint16_t>(c.number), c.kind));
        EXPECT_EQ(comp.IsEuropean(), c.european);
        EXPECT_EQ(comp.HasLeagueFlag(), c.league);
        // The record stores bare numbers for its links, so their kind has to be derived: cups for
        // a European competition, leagues otherwise. The stored country 29 is likewise dropped for
        // a European one.
        const uint16_t linkKind = c.european ? kKindCup : kKindLeague;
        EXPECT_EQ(comp.GetUpRef(), RecordRef(1, linkKind));
        EXPECT_EQ(comp.GetDownRef(), RecordRef(3, linkKind));
        EXPECT_EQ(comp.GetCountryRef(), c.european ? RecordRef() : RecordRef(29, kKindCountry));
    }
    const std::unique_ptr<cPnPComp> second = Read(Record(2).Pack());
    const cPnPComp& comp = *second;
    EXPECT_EQ(comp.GetDivision(), 2u);
    EXPECT_EQ(comp.GetPriority(), 90u);
    EXPECT_EQ(comp.GetSeasonStartMonth(), 8u);
    EXPECT_EQ(comp.GetPlacesUp(), 3u);
    EXPECT_EQ(comp.GetPlacesDown(), 2u);
    EXPECT_EQ(comp.GetFolderNameId(), 7);
    EXPECT_FALSE(comp.IsInPlay());
    EXPECT_EQ(comp.GetDisplayNumber(0), 0u) << "a record written before the display figures reads 0 and 0";
    EXPECT_EQ(comp.GetDisplayNumber(1), 0u);

    content::CompetitionRecord shown = Record(2);
    shown.display[0] = 15;
    shown.display[1] = 4;
    const std::unique_ptr<cPnPComp> withFigures = Read(shown.Pack());
    EXPECT_EQ(withFigures->GetDisplayNumber(0), 15u);
    EXPECT_EQ(withFigures->GetDisplayNumber(1), 4u);
    // There are two figures, and an index past them reads 0.
    EXPECT_EQ(withFigures->GetDisplayNumber(2), 0u);
    EXPECT_EQ(withFigures->GetFolderNameId(), 7) << "the figures leave the folder name beside them alone";

    // One byte less than needed: the word at 44 ends at byte 47, so a record takes at least 48
    // bytes. A short record and a null reader are refused with the same code, 4.
    std::vector<uint8_t> shortRecord(47, 0);
    cRecordReader reader(shortRecord.data(), shortRecord.size());
    cPnPComp refused;
    EXPECT_EQ(refused.ReadRecord(&reader), 4);
    EXPECT_EQ(refused.ReadRecord(nullptr), 4);
}

TEST(PnPComp, NamesByLanguageAndDutchShowsTheItalianOnes)
{
    const std::unique_ptr<cPnPComp> read = Read(Record(1).Pack());
    const cPnPComp& comp = *read;
    // English 1, French 2, German 3, Italian 4, Spanish 5, Russian 6, Dutch 7.
    const uint16_t expected[] = {10, 10, 11, 12, 13, 10, 14, 13};
    // Five stored names serve eight language values. Languages 0, 1 and 5 take the first slot,
    // while 6 takes the last, so Russian reads 14 and, for the long name, 24.
    for (int32_t language = 0; language <= 7; ++language)
    {
        EXPECT_EQ(comp.GetNameId(language), expected[language]) << language;
        EXPECT_EQ(comp.GetLongNameId(language), expected[language] + 10) << language;
    }
}

TEST(PnPComp, ClassesOfTheCompetitionNumbers)
{
    struct Case
    {
        uint32_t number;
        bool cup;
        int32_t statsClass;
        bool domesticCup, leagueCup;
    };
    // The number decides the class, and several numbers can share one: 30, 64 and 66 are all
    // league cups. The two European competitions have a class each and count as neither domestic
    // nor league cup.
    const Case cases[] = {
        {3, false, kStatsLeague, false, false},      {31, true, kStatsEuropeanLeague, false, false},
        {32, true, kStatsEuropeanCup, false, false}, {30, true, kStatsLeagueCup, false, true},
        {64, true, kStatsLeagueCup, false, true},    {66, true, kStatsLeagueCup, false, true},
        {40, true, kStatsDomesticCup, true, false}};
    for (const Case& c : cases)
    {
        const std::unique_ptr<cPnPComp> read = Read(WithKindBits(Record(c.number).Pack(), c.cup ? 2 : 0));
        const cPnPComp& comp = *read;
        EXPECT_EQ(comp.GetStatsClass(), c.statsClass) << c.number;
        EXPECT_EQ(comp.IsDomesticCup(), c.domesticCup) << c.number;
        EXPECT_EQ(comp.IsLeagueCup(), c.leagueCup) << c.number;
    }
    // The question is asked of the bare number, so no definition has to be loaded for it.
    for (uint16_t n = 1; n <= 21; ++n)
        EXPECT_EQ(cPnPComp::IsPlayableLeagueNumber(n), n != 5 && n != 12 && n != 15 && n != 18 && n != 21)
            << n;
}

// Competition numbers are 7 bits in the file, but the table holds 1..67.
TEST(PnPCompSystem, LoadRefusesNumbersOutsideTheTable)
{
    const ScratchRoot root;
    std::filesystem::create_directories(root.Folder() / "ASSETS");
    // Each call replaces the file as a whole. The stream closes when the lambda returns, so the
    // Load that follows sees all of the bytes.
    const auto write = [&](std::vector<content::CompetitionRecord> records)
    {
        std::ofstream out(root.Folder() / "ASSETS" / "competitions.bin", std::ios::binary);
        const std::vector<uint8_t> bytes = content::BuildCompetitionsFile(records);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    cPnPCompSystem defs;
    EXPECT_EQ(defs.Load(), 4) << "no file";

    // A second definition of a number does not replace the first.
    content::CompetitionRecord second = Record(2);
    second.priority = 5;
    write({Record(1), Record(2), second, Record(67)});
    // Four records load without error but make three definitions, and number 2 keeps the priority
    // 90 of its first record, not the 5 of the second.
    ASSERT_EQ(defs.Load(), 0);
    EXPECT_EQ(defs.GetCount(), 3);
    EXPECT_EQ(defs.Find(2)->GetPriority(), 90u);

    // The values are the ones just below and just above the table and the largest that 7 bits can
    // hold. A single bad number refuses the whole file, even with a good record before it.
    for (const uint32_t bad : {0u, 68u, 127u})
    {
        write({Record(1), Record(bad)});
        EXPECT_EQ(defs.Load(), 4) << bad;
    }
}

TEST(PnPCompSystem, SampleDefinitionsAndTheCountriesOfANewGame)
{
    {
        // No country chosen: only the European competitions are in play, on the common folder's clubs.
        TestGame game(1, {});
        const cPnPCompSystem& defs = game.Core().compDefinitions;
        EXPECT_EQ(InPlay(defs), (std::vector<uint16_t>{31, 32}));
        // Statistics lists belong to definitions in play, so with no country chosen number 31 has
        // them and number 1 does not.
        EXPECT_TRUE(defs.Find(31)->HasStatLists());
        EXPECT_FALSE(defs.Find(1)->HasStatLists());
        for (int32_t i = 1; i <= game.Core().clubs.GetHighestIndex(); ++i)
        {
            const cClub* club = game.Core().clubs.Get(i);
            const bool playable = club && club->GetCountryRef()->GetCountry()->IsPlayable();
            EXPECT_FALSE(playable) << i;
        }
    }
    // The block above has ended, so the first game is gone before this one starts; references such
    // as RecordRef(1, kKindLeague) are resolved without naming a game and must find this one.
    TestGame game(1, {29, 76});
    const cGameCore& core = game.Core();
    const cPnPCompSystem& defs = core.compDefinitions;
    // The two chosen countries add their leagues and cups to 31 and 32, which are in play whatever
    // is chosen.
    EXPECT_EQ(InPlay(defs), (std::vector<uint16_t>{1, 2, 6, 7, 30, 31, 32, 40, 44, 66}));

    const cPnPComp& top = *RecordRef(1, kKindLeague).GetCompetition();
    EXPECT_STREQ(top.GetName(), "Harland Premier Division");
    EXPECT_EQ(top.GetDownRef(), RecordRef(2, kKindLeague));
    EXPECT_EQ(RecordRef(40, kKindCup).CountryOf(), core.countries.Get(29));
    // The kind has to match as well as the number: 40 is a cup, so asking for league 40 finds
    // nothing.
    EXPECT_EQ(RecordRef(40, kKindLeague).GetLeague(), nullptr);

    // Every club of a chosen country plays in one of its leagues, whose tier it takes.
    int32_t harland = 0;
    for (int32_t i = 1; i <= core.clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = core.clubs.Get(i);
        // Indices may have gaps, so a null club is skipped and not counted as a failure.
        if (!club || club->GetCountryRef()->index != 29) continue;
        ++harland;
        const cPnPComp* league = club->GetLeagueRef().GetLeague();
        ASSERT_NE(league, nullptr) << i;
        EXPECT_EQ(club->GetTier(), league->GetDivision()) << i;
        EXPECT_FALSE(club->IsInUnplayableLeague()) << i;
    }
    EXPECT_EQ(harland, 40);
    RecordRefList leagues(20);
    EXPECT_EQ(core.countries.Get(76)->ListLeagues(&leagues, 0), 2);
    RecordRefList cups(20);
    EXPECT_EQ(core.countries.Get(76)->ListCups(&cups), 2);
    RecordRefList european;
    EXPECT_EQ(defs.GetEuropeanComps(european), 2);
    RecordRefList all;
    // An empty country reference sets no limit, and false asks for definitions out of play too, so
    // the list is as long as the table.
    EXPECT_EQ(defs.GetComps(all, RecordRef(), false), defs.GetCount());
    // Each list is made anew: what it held before goes.
    RecordRefList reused(40);
    reused.Append(RecordRef(1, kKindClub));
    EXPECT_EQ(defs.GetEuropeanComps(reused), 2);
    // The first entry must be a cup; the club appended above would still be here if the list were
    // only added to.
    EXPECT_EQ(reused.Get(0).kind, kKindCup);

    // The screens' lists: a country's competitions in play (a league only while its stage runs), and the
    // international ones.
    RecordRefList active;
    const RecordRef harlandRef(29, kKindCountry);
    // An empty list would let the loop below pass without checking anything.
    EXPECT_GT(defs.GetComps(active, harlandRef, true), 0);
    for (int32_t i = 0; i < active.GetLength(); ++i)
    {
        const cPnPComp* comp = defs.Find(active.Get(i));
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->GetCountryRef(), harlandRef);
        EXPECT_TRUE(comp->IsInPlay());
        if (comp->IsLeague()) { EXPECT_NE(comp->GetStage(), nullptr); }
    }
    RecordRefList international;
    EXPECT_EQ(defs.GetEuropeanComps(international), 2);
    for (int32_t i = 0; i < international.GetLength(); ++i)
        EXPECT_TRUE(defs.Find(international.Get(i))->IsEuropean());
}

TEST(PnPCompSystem, SaveRoundTripsAndMarksExactlyTheChosenCountries)
{
    TestGame game(1, {29});
    cGameCore& core = game.Core();
    cPnPCompSystem& defs = core.compDefinitions;
    // Dates other than zero give the load something to restore, since they are set to zero before
    // it.
    defs.Find(1)->SetSeasonDates(1000, 2000);
    const std::string file = GamePathOf(FreshTestFolder() / "defs.sav");
    ASSERT_EQ(RunSaveJob(file.c_str(), true, defs), 0);
    const std::vector<std::vector<uint8_t>> saved = SaveRecords(defs);
    const uint32_t checksum = defs.GetChecksum();

    // A definition out of play saves zeros for its lists.
    size_t position = 0;
    // Counts the definitions with a lower number, which gives the position of number 13 as long as
    // the table is sorted by number.
    for (const cPnPComp& comp : defs)
        if (comp.GetNumber() < 13) ++position;
    const std::vector<uint8_t>& valmorie = saved[position];
    // The range from byte 20 up to 2600 is 2580 bytes long, so a count of 2580 zeros means that
    // every byte in it is zero.
    EXPECT_EQ(std::count(valmorie.begin() + 20, valmorie.begin() + 2600, 0), 2580);

    // Another selection and other countries chosen before the load.
    defs.ClearSelection();
    // Everything the load should bring back is first made wrong: the dates go, country 29 is no
    // longer played, and 34 is marked although the save does not have it.
    defs.Find(1)->SetSeasonDates(0, 0);
    core.countries.Get(29)->SetPlayed(false);
    core.countries.Get(34)->SetPlayed(true);
    core.countries.Get(61)->SetPlayed(true);
    ASSERT_EQ(RunSaveJob(file.c_str(), false, defs), 0);
    EXPECT_EQ(SaveRecords(defs), saved);
    EXPECT_EQ(defs.GetChecksum(), checksum);
    // The load sets the country marks to match the saved selection, which works both ways: 29 is
    // marked again and 34 loses its mark.
    EXPECT_TRUE(core.countries.Get(29)->IsPlayed());
    EXPECT_FALSE(core.countries.Get(34)->IsPlayed());
    // Only the six playable countries are the definitions' to mark.
    EXPECT_TRUE(core.countries.Get(61)->IsPlayed());
    EXPECT_TRUE(defs.Find(1)->HasStatLists());
    EXPECT_FALSE(defs.Find(13)->HasStatLists());

    // The first record is that of competition 1. With this one byte set to zero it is refused with
    // 19, a different code from the 4 of a bad definition record.
    std::vector<uint8_t> bad = saved[0];
    bad[2608] = 0;
    cRecordReader reader(bad.data(), bad.size());
    EXPECT_EQ(defs.Find(1)->ReadSaveRecord(reader), 19);
}

// The season reset runs once, on the new day of 20 June: the players' season statistics go (class 0 stays).
TEST(PnPCompSystem, TheSeasonResetOfTwentiethJune)
{
    TestGame game;
    cGameCore& core = game.Core();
    cPlayer* player = nullptr;
    for (int32_t i = 1; i <= core.players.GetHighestIndex() && !player; ++i)
        player = core.players.Get(i);
    ASSERT_NE(player, nullptr);
    // Puts fresh values into class 0 and the league entry, sets the clock and runs one daily
    // update; the result says whether the league word was emptied. As each call refills the words,
    // the calls do not depend on each other.
    const auto day = [&](int month, int date, bool newDay)
    {
        player->SeasonStats().SetWord(0, 0, 7);
        player->SeasonStats().SetWord(1, 0, 9);
        core.clock.Start(cDateTime(2009, month, date));
        // Starting the clock may leave flags behind, so all are cleared first and the new-day flag
        // is present only when a case asks for it.
        core.clock.ClearFlags(cGameClock::kAllFlags);
        if (newDay) core.clock.SetFlags(cGameClock::kNewDay);
        EXPECT_EQ(core.compDefinitions.DailyUpdate(), 0);
        return player->SeasonStats().GetWord(1, 0) == 0;
    };
    EXPECT_FALSE(day(6, 19, true));
    EXPECT_FALSE(day(6, 20, false)) << "a second step of the day";
    EXPECT_TRUE(day(6, 20, true));
    EXPECT_EQ(player->SeasonStats().GetWord(0, 0), 7u);
    // The running leagues' tables are empty until their next draw.
    EXPECT_FALSE(core.compDefinitions.AllLeagueTablesFilled());
    // After the reset the club is no longer counted as being in Europe.
    EXPECT_EQ(core.compDefinitions.IsClubInEurope(RecordRef(1, kKindClub)), 0);
}

namespace
{
// The human manager's club drawn into the stages of a European competition: the draw's news and the sponsor's
// bonus (750 for the Continental League, 753 for the Shield) come to his board once a season, and not on the
// stage's first season in the game.
TEST(PnPCompDraw, TheManagersClubInEuropeIsToldOnceASeasonAndTheSponsorPaysOnce)
{
    TestGame game;
    // News goes to the board of the manager's club, so he has to hold club 1 before any draw; the
    // posts counted below are all checked against that board.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cGameCore& core = game.Core();
    const RecordRef sponsor(1, cContract::kKindSponsor);
    auto* deal = dynamic_cast<cSponsorContract*>(core.contracts.FindByRef(sponsor));
    ASSERT_NE(deal, nullptr);
    // Over 4 years this makes 250,000 a year, the base of both bonuses: 10 percent gives 25,000
    // and 5 percent 12,500.
    deal->amount = 1000000;
    deal->years = 4;
    const cClubFinance& ledger = core.users.GetCurrentUser()->Ledger();
    const auto sponsorLine = [&]
    { return ledger.GetLine(cClubFinance::kThisSeason, cClubFinance::LineOfCategory(31)); };
    // Counts the posts of one type made after a mark, where the mark is an earlier value of the
    // running post count.
    const auto posts = [&](int32_t type, int64_t mark)
    {
        int32_t n = 0;
        const InformerPostLog& log = core.informer.GetPostLog();
        // The start is found backwards from the end of the log: with 12 posts in all and a mark of
        // 10, the last 2 entries are searched. The log must still hold everything posted since the
        // mark.
        const size_t since = log.size() - static_cast<size_t>(core.informer.GetPostCount() - mark);
        for (size_t i = since; i < log.size(); ++i)
            if (log[i].type == type)
            {
                EXPECT_EQ(log[i].about, RecordRef(1, kKindClubBoard));
                ++n;
            }
        return n;
    };

    const struct
    {
        uint16_t number;
        int32_t drawn, news, share;
    } cases[] = {{cPnPComp::kEuropeanLeague, 575, 750, 25000}, {cPnPComp::kEuropeanCup, 581, 753, 12500}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        cCompStage* stage = nullptr;
        // Takes the first stage of the competition that is linked to a definition, since OnDraw is
        // called on that definition below.
        for (cCompStage* s : core.compSystem.GetStages())
            if (!stage && s->GetCompRef().index == c.number && s->GetPnPComp()) stage = s;
        ASSERT_NE(stage, nullptr);
        cPnPComp& comp = *stage->GetPnPComp();

        // Its first season in the game: marked, nothing told or paid.
        ASSERT_FALSE(stage->HasEnded());
        int64_t mark = core.informer.GetPostCount();
        int32_t before = sponsorLine();
        EXPECT_EQ(comp.OnDraw(*stage), 0);
        EXPECT_EQ(posts(c.news, mark), 0);
        EXPECT_EQ(sponsorLine(), before);

        // Once every stage has played a season, the competition's next season: told once.
        const cDateTime today = core.clock.GetDate();
        // All stages of the competition have to finish, not just the one drawn, before the next
        // draw counts as a later season.
        for (cCompStage* s : core.compSystem.GetStages())
            if (s->GetCompRef().index == c.number)
            {
                s->Start(today);
                s->End(today);
            }
        ASSERT_TRUE(stage->HasEnded());
        // The flag must be clear at this point, as the announcement is still to come for the new
        // season.
        ASSERT_EQ(comp.GetStatus() & cPnPComp::kStatusDrawAnnounced, 0u);
        mark = core.informer.GetPostCount();
        before = sponsorLine();
        EXPECT_EQ(comp.OnDraw(*stage), 1);
        // The second draw also returns 1, so the return value does not show whether something was
        // posted; the counts and the ledger below do, and they must show a single telling and a
        // single payment.
        EXPECT_EQ(comp.OnDraw(*stage), 1);
        EXPECT_EQ(posts(c.drawn, mark), 1);
        EXPECT_EQ(posts(c.news, mark), 1);
        // The ledger is compared with its value before the draws, because the line may already
        // hold other income of this season.
        EXPECT_EQ(sponsorLine() - before, c.share); // 1,000,000 / 4 x 10 % or 5 %
    }
}
} // namespace

// A league counts as in play, and as running, by its stage: the stage exists and has a play amount (running:
// and is active, its definition in play), whatever its tables hold.
TEST(PnPCompSystem, ListsOfLeaguesFollowTheirStagesNotTheirTables)
{
    TestGame game(1, {29});
    cPnPCompSystem& defs = game.Core().compDefinitions;
    cPnPComp* league = defs.Find(1);
    ASSERT_NE(league, nullptr);
    cCompStage* stage = league->GetStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetPlayAmount(), 0u);
    // With the rows of both years gone, a list that judged a league by its table would lose this
    // one.
    stage->ThisYear().ClearRows();
    stage->LastYear().ClearRows();
    const RecordRef harland(29, kKindCountry);
    RecordRefList comps, leagues;
    defs.GetComps(comps, harland, true);
    defs.GetLeagues(leagues, harland, true);
    EXPECT_TRUE(comps.Contains(league->GetRef()));
    EXPECT_TRUE(leagues.Contains(league->GetRef()));

    // Out of play its stage is not active: neither list holds it, though the stage and its play amount stay.
    league->SetInPlay(false);
    RecordRefList notInPlay, notRunning, every;
    // The same country is asked three ways: competitions in play, leagues running, and all
    // leagues. Only the last, with false, looks past the state of the stage, so it alone still
    // holds the league.
    defs.GetComps(notInPlay, harland, true);
    defs.GetLeagues(notRunning, harland, true);
    defs.GetLeagues(every, harland, false);
    EXPECT_FALSE(notInPlay.Contains(league->GetRef()));
    EXPECT_FALSE(notRunning.Contains(league->GetRef()));
    EXPECT_TRUE(every.Contains(league->GetRef()));
    league->SetInPlay(true);
}
