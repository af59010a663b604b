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
    "Table Harland Premier Division: 1 Kestbury Harriers 84, 2 Kestwick Albion 75 .. 20 Crowdale Rangers 25\n"
    "Relegated from Harland Premier Division: Brackbridge Athletic, Kestton Town, Crowdale Rangers\n"
    "Table Harland Championship: 1 Kestfield Albion 73, 2 Crowley Wanderers 73 .. 20 Stanton Athletic 20\n"
    "Promoted from Harland Championship: Kestfield Albion, Crowley Wanderers, Standale Athletic\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 93, 2 Craigton Star 77 .. 12 Inverlochy United 22\n"
    "Relegated from Caledrun Premier League: Inverlochy United\n"
    "Table Caledrun First Division: 1 Kilmory Star 63, 2 Strathmory Rovers 58 .. 10 Ardmore Star 39\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 79, 2 Hochdorf Eintracht 65 .. 18 Hochberg FC 30\n"
    "Relegated from Oberstrand Erste Liga: Bachstadt Fortuna, Hochberg FC\n"
    "Table Oberstrand Zweite Liga: 1 Bachau SV 82, 2 Tannberg SV 76 .. 18 Tanndorf SV 15\n"
    "Promoted from Oberstrand Zweite Liga: Bachau SV, Tannberg SV\n"
    "Table Valmorie Division Une: 1 Valmer Union 82, 2 Aublac Étoile 77 .. 20 Clerbourg Avenir 26\n"
    "Relegated from Valmorie Division Une: Rochgnac Stade, Montmer Athlétique, Clerbourg Avenir\n"
    "Table Valmorie Division Deux: 1 Charfort Olympique 88, 2 Étoile de Saint-Aubrac 81 .. 20 Clerville Athlétique "
    "25\n"
    "Promoted from Valmorie Division Deux: Charfort Olympique, Étoile de Saint-Aubrac, Rochlac Stade\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 96, 2 Vallemare Fortitudo 76 .. 20 Santarosa Pro 12\n"
    "Relegated from Castelmara Serie Prima: Borgorosa Virtus, Portonero Calcio, Santarosa Pro\n"
    "Table Castelmara Serie Seconda: 1 Vallebianca Pro 65, 2 Vallechiaro Fortitudo 64 .. 20 Villarosa Virtus 30\n"
    "Promoted from Castelmara Serie Seconda: Vallebianca Pro, Vallechiaro Fortitudo, Villaverde Calcio\n"
    "Table Sorvanta Primera: 1 Miradejo CF 77, 2 Galatillo Deportivo 76 .. 20 Espibosa Sporting 27\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Cerrovera CF, Espibosa Sporting\n"
    "Table Sorvanta Segunda: 1 Durántillo CF 85, 2 Galaruza Unión 69 .. 20 Irubosa Recreativo 23\n"
    "Promoted from Sorvanta Segunda: Durántillo CF, Galaruza Unión, Miravera Juventud\n"
    "Cup Harland League Cup: Aldbury City\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Langham Athletic\n"
    "Cup Valmorie Cup: Aublac Étoile\n"
    "Cup Oberstrand Pokal: Lindenhausen Eintracht\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Olagal Recreativo\n"
    "Cup Valmorie League Cup: Olympique Clermoraine\n"
    "Cup Caledrun League Cup: Craigdee United\n"
    "Top scorers: R Prieto (Deportivo Puerto Calmar) 25, M Bianchetti (Vallefiore Sportiva) 23, G Lemaire (Charlac "
    "Racing) 21\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1420881, sponsor 800000, television 1063000, gate 1534320\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 55%, stadium level 3 at 56%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 676, biggest fee 6500000 (V Nikitin, Olagal Recreativo to Aublac Étoile)\n"
    "Loans: 1 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Kevin Scholey (Cerromón Sporting, 950); young player Edward "
    "Greaves (Kestbury Harriers, 834); manager D Daventry (Kestbury Harriers, 1); top scorer Ross Crozier (Aldbury "
    "City, 1)\n"
    "Season awards, Harland Championship: player Wayne Slingsby (Brackbridge Athletic, 933); young player Jacob "
    "Dawber (Kestfield Albion, 840); manager M Fenwright (Kestfield Albion, 1); top scorer Ben Farrow (Thornmoor "
    "Athletic, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x1177e904b68ca5d8ull;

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
