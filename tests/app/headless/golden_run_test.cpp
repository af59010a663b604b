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
    "Table Harland Premier Division: 1 Marbury Harriers 81, 2 Kestbury Harriers 79 .. 20 Ashdale United 32\n"
    "Relegated from Harland Premier Division: Kestton Town, Kestwick Rovers, Ashdale United\n"
    "Table Harland Championship: 1 Kestfield Albion 74, 2 Thornford Harriers 73 .. 20 Stanton Athletic 15\n"
    "Promoted from Harland Championship: Kestfield Albion, Thornford Harriers, Langdale Albion\n"
    "Table Caledrun Premier League: 1 Arddee United 77, 2 Craigton Star 77 .. 12 Kildee Rovers 24\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Kilmory Star 70, 2 Strathmory Rovers 63 .. 10 Benwick Thistle 33\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Tannbach Eintracht 72, 2 Steinberg Union 72 .. 18 Steinbach Viktoria 29\n"
    "Relegated from Oberstrand Erste Liga: Hochtal Eintracht, Steinbach Viktoria\n"
    "Table Oberstrand Zweite Liga: 1 Bachau SV 70, 2 Tannberg SV 66 .. 18 Kranzberg Fortuna 19\n"
    "Promoted from Oberstrand Zweite Liga: Bachau SV, Tannberg SV\n"
    "Table Valmorie Division Une: 1 Aublac \xC9toile 73, 2 Valmer Union 71 .. 20 Rochgnac Stade 34\n"
    "Relegated from Valmorie Division Une: Charsac Union, Fontry Racing, Rochgnac Stade\n"
    "Table Valmorie Division Deux: 1 Rochry \xC9toile 72, 2 Montcourt Union 71 .. 20 Valbourg Union 33\n"
    "Promoted from Valmorie Division Deux: Rochry \xC9toile, Montcourt Union, Lorlac \xC9toile\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 86, 2 Vallemare Fortitudo 79 .. 20 Portonero Calcio "
    "27\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Borgofiore Fortitudo, Portonero Calcio\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 87, 2 Vallebianca Pro 75 .. 20 Pietranero "
    "Sportiva 24\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Vallebianca Pro, Roccachiaro Audace\n"
    "Table Sorvanta Primera: 1 Benaruza Uni\xF3n 89, 2 Deportivo Puerto Calmar 82 .. 20 Mirasal Recreativo "
    "28\n"
    "Relegated from Sorvanta Primera: Navaruza Uni\xF3n, Miramares CF, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 82, 2 Cerrodal Atl\xE9tico 80 .. 20 Sierra Albina CF 16\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Cerrodal Atl\xE9tico, Loradal CF\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Belville Sporting\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Valmer Union\n"
    "Cup Oberstrand Pokal: Tannbach Eintracht\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Dur\xE1nvera Juventud\n"
    "Cup Valmorie League Cup: Aublac \xC9toile\n"
    "Cup Caledrun League Cup: Kilmory Star\n"
    "Top scorers: B Rouvi\xE8re (Villmer Sporting) 31, T Pfeiffer (Auchrig Albion) 31, H Rubio (Deportivo "
    "Puerto Calmar) 31\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1052000, gate 1255440\n"
    "Centres: training level 4 at 51%, medical level 4 at 50%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 657, biggest fee 5700000 (T Amadori, Valleverde Virtus to Vallemare "
    "Fortitudo)\n"
    "Loans: 5 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 886); young player "
    "Martin Tolley (Kestbury Harriers, 865); manager K Merriman (Marbury Harriers, 1); top scorer Brede "
    "Storhaug (Kestwick Albion, 1)\n"
    "Season awards, Harland Championship: player Dominic Tolley (Thornford Harriers, 851); young player "
    "Thomas Stansfield (Thornmoor Athletic, 844); manager S Fenwright (Thornford Harriers, 1); top scorer "
    "Frank Haworth (Brommoor Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x7319c38a05faf641ull;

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
