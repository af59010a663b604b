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
    "Table Harland Premier Division: 1 Langham Athletic 82, 2 Kestbury Harriers 80 .. 20 Crowdale Rangers 30\n"
    "Relegated from Harland Premier Division: Kestwick Rovers, Ashton Rangers, Crowdale Rangers\n"
    "Table Harland Championship: 1 Kestfield Albion 81, 2 Brommoor Wanderers 75 .. 20 Stanton Athletic 12\n"
    "Promoted from Harland Championship: Kestfield Albion, Brommoor Wanderers, Langdale Albion\n"
    "Table Caledrun Premier League: 1 Craigton Star 89, 2 Auchrig Albion 83 .. 12 Kildee Rovers 19\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Kilmory Star 68, 2 Ardmore Star 61 .. 10 Craigburn Albion 30\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Steindorf FC 69, 2 Lindenhausen Eintracht 66 .. 18 Hochberg FC 20\n"
    "Relegated from Oberstrand Erste Liga: Lindenstadt Kickers, Hochberg FC\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 85, 2 Bachfeld Sportfreunde 69 .. 18 Tanndorf SV 16\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Aublac Étoile 82, 2 Valmer Union 79 .. 20 Montmer Athlétique 13\n"
    "Relegated from Valmorie Division Une: Montsac Sporting, Fontry Racing, Montmer Athlétique\n"
    "Table Valmorie Division Deux: 1 Montcourt Union 79, 2 Valbourg Union 75 .. 20 Fontbourg Sporting 18\n"
    "Promoted from Valmorie Division Deux: Montcourt Union, Valbourg Union, Étoile de Saint-Aubrac\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 101, 2 Vallemare Fortitudo 70 .. 20 Torreverde Calcio 16\n"
    "Relegated from Castelmara Serie Prima: Portonero Calcio, Santarosa Pro, Torreverde Calcio\n"
    "Table Castelmara Serie Seconda: 1 Roccasole Fortitudo 78, 2 Castelnero Virtus 67 .. 20 Pietranero Sportiva "
    "24\n"
    "Promoted from Castelmara Serie Seconda: Roccasole Fortitudo, Castelnero Virtus, Vallebianca Pro\n"
    "Table Sorvanta Primera: 1 Benaruza Unión 76, 2 Cerromares Juventud 74 .. 20 Espimón Sporting 30\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Espibosa Sporting, Espimón Sporting\n"
    "Table Sorvanta Segunda: 1 Durángal Atlético 77, 2 Miravera Juventud 71 .. 20 Irubosa Recreativo 28\n"
    "Promoted from Sorvanta Segunda: Durángal Atlético, Miravera Juventud, Galaruza Unión\n"
    "Cup Harland League Cup: Aldley City\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Marrowdale United\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Valmer Union\n"
    "Cup Oberstrand Pokal: Steindorf FC\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Duránruza Sporting\n"
    "Cup Valmorie League Cup: Aublac Étoile\n"
    "Cup Caledrun League Cup: Craigdee United\n"
    "Top scorers: Z Beneš (Aublac Étoile) 29, S Morandi (Lagobianca Unione) 22, A Castagna (Aurelia Marina Calcio) "
    "20\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1420881, sponsor 300000, television 1080000, gate 1439700\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at 56%\n"
    "Inbox: 3 delivered, 0 waiting\n"
    "Transfers in the last year: 710, biggest fee 6100000 (T Pfeiffer, Hochdorf Eintracht to Lindenhausen "
    "Eintracht)\n"
    "Loans: 4 players away on loan, 1 loans under way\n"
    "Season awards, Harland Premier Division: player Apostolos Gkikas (Langham Athletic, 884); young player Owen "
    "Sowerby (Langham Athletic, 863); manager G Cotterill (Langham Athletic, 1); top scorer Arthur Horrocks "
    "(Aldley City, 1)\n"
    "Season awards, Harland Championship: player Joshua Walmsley (Ashton Rangers, 900); young player Daniel "
    "Rothwell (Kestfield Albion, 859); manager M Fenwright (Kestfield Albion, 1); top scorer Ben Farrow (Brommoor "
    "Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x61db53007fb31fd9ull;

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
