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
    "Table Harland Premier Division: 1 Kestbury Harriers 90, 2 Aldbury City 68 .. 20 Crowdale Rangers 18\n"
    "Relegated from Harland Premier Division: Aldley City, Holdale Wanderers, Crowdale Rangers\n"
    "Table Harland Championship: 1 Crowley Wanderers 81, 2 Thornton Rovers 75 .. 20 Ashford Wanderers 25\n"
    "Promoted from Harland Championship: Crowley Wanderers, Thornton Rovers, Kestfield Albion\n"
    "Table Caledrun Premier League: 1 Craigton Star 88, 2 Auchrig Albion 81 .. 12 Port Calder Thistle 23\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Kilmory Star 62, 2 Glenton Academicals 61 .. 10 Craigburn Albion 29\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 77, 2 Hochdorf Eintracht 74 .. 18 Bachstadt Fortuna 24\n"
    "Relegated from Oberstrand Erste Liga: Lindenstadt Kickers, Bachstadt Fortuna\n"
    "Table Oberstrand Zweite Liga: 1 Eichenberg Union 72, 2 Tannberg SV 72 .. 18 Tanndorf SV 21\n"
    "Promoted from Oberstrand Zweite Liga: Eichenberg Union, Tannberg SV\n"
    "Table Valmorie Division Une: 1 Valmer Union 80, 2 Olympique Clermoraine 73 .. 20 Rochgnac Stade 25\n"
    "Relegated from Valmorie Division Une: Montmer Athlétique, Charsac Union, Rochgnac Stade\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 86, 2 Étoile de Saint-Aubrac 73 .. 20 Aubmont Athlétique "
    "20\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Étoile de Saint-Aubrac, Montville Union\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 81, 2 Portorosa Fortitudo 77 .. 20 Villanero Virtus "
    "19\n"
    "Relegated from Castelmara Serie Prima: Montefiore Sportiva, Vallerosa Audace, Villanero Virtus\n"
    "Table Castelmara Serie Seconda: 1 Roccasole Fortitudo 75, 2 Vallechiaro Fortitudo 72 .. 20 Pietranero "
    "Sportiva 23\n"
    "Promoted from Castelmara Serie Seconda: Roccasole Fortitudo, Vallechiaro Fortitudo, Vallebianca Pro\n"
    "Table Sorvanta Primera: 1 Deportivo Puerto Calmar 72, 2 Cerromares Juventud 66 .. 20 Mirasal Recreativo "
    "16\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Miramares CF, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 78, 2 Cerrodal Atlético 73 .. 20 Irubosa Recreativo 12\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Cerrodal Atlético, Miravera Juventud\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Wendelshafen SV\n"
    "Cup Continental Shield: Bromham Borough\n"
    "Cup Harland Association Cup: Bromham Borough\n"
    "Cup Valmorie Cup: Belcourt Avenir\n"
    "Cup Oberstrand Pokal: Unterstadt FC\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Duránvera Juventud\n"
    "Cup Valmorie League Cup: Olympique Clermoraine\n"
    "Cup Caledrun League Cup: Glenton Academicals\n"
    "Top scorers: B Gjerde (Valmer Union) 25, M Inglis (Craigton Star) 20, B Beckmann (Hochdorf Eintracht) "
    "19\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -8\n"
    "Ledger this season: wages 1419251, sponsor 300000, television 1070000, gate 1544340\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 54%, stadium level 3 at "
    "56%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 670, biggest fee 6500000 (J Navarro, Olagal Recreativo to Deportivo Puerto "
    "Calmar)\n"
    "Loans: 3 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 871); young player "
    "Carl Chadwick (Brombridge Rovers, 835); manager D Daventry (Kestbury Harriers, 1); top scorer Lucas "
    "Masson (Kestwick Rovers, 1)\n"
    "Season awards, Harland Championship: player Davy Cargill (Crowley Wanderers, 886); young player Simon "
    "Sagar (Crowley Wanderers, 854); manager R Ashcombe (Crowley Wanderers, 1); top scorer Ben Ackroyd "
    "(Langdale Albion, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x33d373518e5b4759ull;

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
