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
    "Table Harland Premier Division: 1 Kestbury Harriers 87, 2 Marwick City 84 .. 20 Aldley City 30\n"
    "Relegated from Harland Premier Division: Ashdale United, Crowdale Rangers, Aldley City\n"
    "Table Harland Championship: 1 Crowley Wanderers 80, 2 Aldford Harriers 70 .. 20 Stanton Athletic 20\n"
    "Promoted from Harland Championship: Crowley Wanderers, Aldford Harriers, Langdale Albion\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 83, 2 Lochmory United 82 .. 12 Port Calder Thistle 26\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Kilmory Star 68, 2 Glenton Academicals 63 .. 10 Craigburn Albion 22\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 74, 2 Altdorf FC 65 .. 18 Hochtal Eintracht 22\n"
    "Relegated from Oberstrand Erste Liga: Wendelshafen SV, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 86, 2 Oberbach Sportfreunde 67 .. 18 Tanndorf SV 22\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Oberbach Sportfreunde\n"
    "Table Valmorie Division Une: 1 Valmer Union 84, 2 Olympique Clermoraine 78 .. 20 Fontry Racing 20\n"
    "Relegated from Valmorie Division Une: Villfort Avenir, Rochgnac Stade, Fontry Racing\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 82, 2 \xC9toile de Saint-Aubrac 78 .. 20 Fontbourg "
    "Sporting 18\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, \xC9toile de Saint-Aubrac, Montcourt Union\n"
    "Table Castelmara Serie Prima: 1 Vallemare Fortitudo 87, 2 Pietrarosa Audace 75 .. 20 Borgofiore "
    "Fortitudo 20\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Torreverde Calcio, Borgofiore Fortitudo\n"
    "Table Castelmara Serie Seconda: 1 Castelnero Virtus 77, 2 Vallechiaro Fortitudo 69 .. 20 Pietranero "
    "Sportiva 26\n"
    "Promoted from Castelmara Serie Seconda: Castelnero Virtus, Vallechiaro Fortitudo, Fontechiaro "
    "Fortitudo\n"
    "Table Sorvanta Primera: 1 Olagal Recreativo 91, 2 Deportivo Puerto Calmar 81 .. 20 Mirasal Recreativo "
    "22\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Miramares CF, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 80, 2 Dur\xE1ngal Atl\xE9tico 76 .. 20 Irubosa Recreativo "
    "22\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Dur\xE1ngal Atl\xE9tico, Galaruza Uni\xF3n\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Aurelia Marina Calcio\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Langham Athletic\n"
    "Cup Valmorie Cup: Valmer Union\n"
    "Cup Oberstrand Pokal: Steinberg Union\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Dur\xE1nvera Juventud\n"
    "Cup Valmorie League Cup: Belbourg Athl\xE9tique\n"
    "Cup Caledrun League Cup: Kilmory Star\n"
    "Top scorers: B Storhaug (Lagobianca Unione) 21, F Hartwig (Steinberg Union) 21, F Quesada (Olagal "
    "Recreativo) 21\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -9\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1064000, gate 1232800\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 656, biggest fee 6900000 (R Pascual, Espibosa Sporting to Kestbury "
    "Harriers)\n"
    "Loans: 3 players away on loan, 3 loans under way\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 894); young player "
    "Martin Tolley (Kestbury Harriers, 880); manager K Merriman (Marbury Harriers, 1); top scorer Liam "
    "Eccles (Kestton Town, 1)\n"
    "Season awards, Harland Championship: player Callum Ormerod (Brackbridge Athletic, 900); young player "
    "Thijs Hulst (Thornmoor Athletic, 838); manager R Ashcombe (Crowley Wanderers, 1); top scorer Gon\xE7"
    "alo Lobato (Aldfield Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0xb9a87140b52728a6ull;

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
