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
    "Season 2008/09 ends\n"
    "Table Harland Premier Division: 1 Kestbury Harriers 84, 2 Marbury Harriers 83 .. 20 Crowdale Rangers "
    "28\n"
    "Relegated from Harland Premier Division: Ashdale United, Aldley City, Crowdale Rangers\n"
    "Table Harland Championship: 1 Crowley Wanderers 84, 2 Aldford Harriers 83 .. 20 Stanton Athletic 17\n"
    "Promoted from Harland Championship: Crowley Wanderers, Aldford Harriers, Brombury United\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 83, 2 Craigton Star 80 .. 12 Kildee Rovers 30\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Glenton Academicals 73, 2 Craighame United 62 .. 10 Benwick Thistle "
    "28\n"
    "Promoted from Caledrun First Division: Glenton Academicals\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 73, 2 Wendelshafen SV 68 .. 18 Hochtal Eintracht 24\n"
    "Relegated from Oberstrand Erste Liga: Steindorf FC, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 77, 2 Bachfeld Sportfreunde 68 .. 18 Tanndorf SV 20\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Valmer Union 86, 2 Marcourt Union 76 .. 20 Charsac Union 18\n"
    "Relegated from Valmorie Division Une: Rochgnac Stade, Clerbourg Avenir, Charsac Union\n"
    "Table Valmorie Division Deux: 1 Rochmer Olympique 87, 2 \xC9toile de Saint-Aubrac 77 .. 20 Beausac "
    "Avenir 28\n"
    "Promoted from Valmorie Division Deux: Rochmer Olympique, \xC9toile de Saint-Aubrac, Montcourt Union\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 85, 2 Lagobianca Unione 77 .. 20 Villanero Virtus 27\n"
    "Relegated from Castelmara Serie Prima: Vallerosa Audace, Torreverde Calcio, Villanero Virtus\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 76, 2 Vallebianca Pro 73 .. 20 Borgochiaro Pro "
    "25\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Vallebianca Pro, Villaverde Calcio\n"
    "Table Sorvanta Primera: 1 Galatillo Deportivo 76, 2 Olagal Recreativo 75 .. 20 Espidejo Racing 21\n"
    "Relegated from Sorvanta Primera: Mirasal Recreativo, Dur\xE1nbosa Sporting, Espidejo Racing\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 84, 2 Irusal Deportivo 74 .. 20 Irubosa Recreativo 22\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Irusal Deportivo, Dur\xE1ntillo CF\n"
    "Cup Harland League Cup: Marwick City\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Marcourt Union\n"
    "Cup Oberstrand Pokal: Rosenburg Sportfreunde\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Galatillo Deportivo\n"
    "Cup Valmorie League Cup: Aublac \xC9toile\n"
    "Cup Caledrun League Cup: Kilmory Star\n"
    "Top scorers: J Ackroyd (Crowley Wanderers) 39, J Toledo (Dur\xE1nvera Juventud) 30, J Bouvier (Tannberg "
    "SV) 28\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1461334, sponsor 400000, television 1020500, gate 1014100\n"
    "Centres: training level 4 at 52%, medical level 4 at 52%, business level 4 at 55%, stadium level 3 at "
    "56%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Transfers in the last year: 633, biggest fee 10000000 (F Villard, Olympique Clermoraine to Galatillo "
    "Deportivo)\n"
    "Season awards, Harland Premier Division: player Darren Scholey (Marbury Harriers, 888); young player "
    "Martin Tolley (Kestbury Harriers, 871); manager K Merriman (Marbury Harriers, 1); top scorer Agust\xEDn "
    "Gil (Langham Athletic, 1)\n"
    "Season awards, Harland Championship: player Jamie Ackroyd (Crowley Wanderers, 881); young player Alfie "
    "Cheetham (Brombury United, 833); manager R Ashcombe (Crowley Wanderers, 1); top scorer Jamie Ackroyd "
    "(Crowley Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x154d3f831d33b69dull;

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
