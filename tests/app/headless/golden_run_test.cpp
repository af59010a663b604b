// The golden run: a seeded headless game with a human manager in a league that plays, played for 400 days (a
// whole season and its report) and saved. Its report and the hash of its save file are kept here, so any
// change to what the game does shows up. When a change is meant to alter the game, update both expected
// values together and give the reason in the commit.
#include "support/headless_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr const char* kExpectedReport =
    "New game, seed 7\n"
    "The board of club 40 agreed a wage of 43000 a year for 1 year\n"
    "Season 2008/09 ends\n"
    "Table Harland Premier Division: 1 Kestbury Harriers 92, 2 Marwick City 78 .. 20 Ashton Rangers 28\n"
    "Relegated from Harland Premier Division: Aldley City, Crowdale Rangers, Ashton Rangers\n"
    "Table Harland Championship: 1 Aldford Harriers 70, 2 Kestfield Albion 69 .. 20 Stanton Athletic 13\n"
    "Promoted from Harland Championship: Aldford Harriers, Kestfield Albion, Ashford Wanderers\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 83, 2 Lochmory United 82 .. 12 Kildee Rovers 24\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Strathmory Rovers 65, 2 Craigdee United 59 .. 10 Benwick Thistle "
    "29\n"
    "Promoted from Caledrun First Division: Strathmory Rovers\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 76, 2 Altdorf FC 58 .. 18 Lindenstadt Kickers 25\n"
    "Relegated from Oberstrand Erste Liga: Bachburg SV, Lindenstadt Kickers\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 85, 2 Oberbach Sportfreunde 71 .. 18 Lindenberg FC 16\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Oberbach Sportfreunde\n"
    "Table Valmorie Division Une: 1 Aublac \xC9toile 80, 2 Belcourt Avenir 74 .. 20 Charsac Union 24\n"
    "Relegated from Valmorie Division Une: Belsac Olympique, Rochgnac Stade, Charsac Union\n"
    "Table Valmorie Division Deux: 1 Rochry \xC9toile 77, 2 Rochlac Stade 75 .. 20 Aubmont Athl\xE9tique "
    "22\n"
    "Promoted from Valmorie Division Deux: Rochry \xC9toile, Rochlac Stade, \xC9toile de Saint-Aubrac\n"
    "Table Castelmara Serie Prima: 1 Vallemare Fortitudo 87, 2 Pietrarosa Audace 74 .. 20 Torreverde "
    "Calcio 21\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Borgofiore Fortitudo, Torreverde Calcio\n"
    "Table Castelmara Serie Seconda: 1 Vallebianca Pro 88, 2 Vallechiaro Fortitudo 78 .. 20 Pietranero "
    "Sportiva 24\n"
    "Promoted from Castelmara Serie Seconda: Vallebianca Pro, Vallechiaro Fortitudo, Roccabianca Virtus\n"
    "Table Sorvanta Primera: 1 Galatillo Deportivo 78, 2 Benaruza Uni\xF3n 75 .. 20 Miramares CF 21\n"
    "Relegated from Sorvanta Primera: Navaruza Uni\xF3n, Mirasal Recreativo, Miramares CF\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 71, 2 Cerrodal Atl\xE9tico 70 .. 20 Irubosa Recreativo "
    "21\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Cerrodal Atl\xE9tico, Irusal Deportivo\n"
    "Cup Harland League Cup: Aldbury City\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Valmer Union\n"
    "Cup Oberstrand Pokal: Wendelshafen SV\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Balton Academicals\n"
    "Cup Sorvanta Cup: Benaruza Uni\xF3n\n"
    "Cup Valmorie League Cup: Villfort Avenir\n"
    "Cup Caledrun League Cup: Lochmore County\n"
    "Top scorers: D Cabrera (Dur\xE1nvera Juventud) 36, B Storhaug (Aublac \xC9toile) 32, S Ashworth "
    "(Kestbury Harriers) 30\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1053000, gate 1044400\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 54%, stadium level 3 "
    "at 57%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Transfers in the last year: 652, biggest fee 7900000 (F Villard, Olympique Clermoraine to Vallemare "
    "Fortitudo)\n"
    "Loans: 4 players away on loan, 0 loans under way\n"
    "Season awards, Harland Premier Division: player Ethan Benning (Thornford Harriers, 1000); young "
    "player Mick Hurley (Marwick City, 871); manager B Oakridge (Marwick City, 1); top scorer Stephen "
    "Ashworth (Kestbury Harriers, 1)\n"
    "Season awards, Harland Championship: player Matthew Blakely (Standale Athletic, 864); young player "
    "Charlie Sagar (Aldfield Wanderers, 828); manager T Aldous (Aldford Harriers, 1); top scorer Matthew "
    "Blakely (Standale Athletic, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x62efe6c3056e451eull;

// FNV-1a over the file's bytes: enough to tell two saves apart.
uint64_t HashFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    uint64_t hash = 0xcbf29ce484222325ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
    {
        hash ^= static_cast<uint8_t>(*it);
        hash *= 0x100000001b3ull;
    }
    return hash;
}
} // namespace

TEST(GoldenRun, SeededGameWithHumanManagerOver400Days)
{
    const std::string save = (FreshTestFolder() / "golden.sav").string();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 7;
    options.days = 400;
    options.userClub = 40;
    options.saveFile = save;

    const RunResult run = RunWith(options);
    std::string report = run.report;
    ASSERT_EQ(run.exitCode, kHeadlessOk) << report;
    const std::string savedLine = "Saved " + save + "\n";
    const size_t saved = report.find(savedLine);
    ASSERT_NE(saved, std::string::npos) << report;
    report.erase(saved, savedLine.size());
    EXPECT_EQ(report, kExpectedReport);
    char hash[32];
    std::snprintf(hash, sizeof(hash), "0x%016llx", static_cast<unsigned long long>(HashFile(save)));
    EXPECT_EQ(HashFile(save), kExpectedSaveHash) << "save hash " << hash;
}
