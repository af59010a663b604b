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
    "Table Harland Premier Division: 1 Kestbury Harriers 83, 2 Langham Athletic 76 .. 20 Brackbridge Athletic 25\n"
    "Relegated from Harland Premier Division: Holdale Wanderers, Crowdale Rangers, Brackbridge Athletic\n"
    "Table Harland Championship: 1 Thornmoor Athletic 73, 2 Brombury United 68 .. 20 Fenton Borough 20\n"
    "Promoted from Harland Championship: Thornmoor Athletic, Brombury United, Kestfield Albion\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 96, 2 Craigton Star 71 .. 12 Port Calder Thistle 27\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Kilmory Star 64, 2 Glenton Academicals 60 .. 10 Lochburn County 33\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 78, 2 Hochdorf Eintracht 73 .. 18 Hochtal Eintracht 18\n"
    "Relegated from Oberstrand Erste Liga: Bachburg SV, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 72, 2 Eichenberg Union 69 .. 18 Kranzberg Fortuna 13\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Eichenberg Union\n"
    "Table Valmorie Division Une: 1 Valmer Union 82, 2 Olympique Clermoraine 80 .. 20 Montmer Athlétique 27\n"
    "Relegated from Valmorie Division Une: Charsac Union, Rochgnac Stade, Montmer Athlétique\n"
    "Table Valmorie Division Deux: 1 Étoile de Saint-Aubrac 77, 2 Rochbourg Union 73 .. 20 Fontbourg Sporting 25\n"
    "Promoted from Valmorie Division Deux: Étoile de Saint-Aubrac, Rochbourg Union, Beaugnac Sporting\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 84, 2 Fonterosa Sportiva 80 .. 20 Portonero Calcio 26\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Vallerosa Audace, Portonero Calcio\n"
    "Table Castelmara Serie Seconda: 1 Santasole Sportiva 75, 2 Castelbianca Atletico 75 .. 20 Pietralungo Calcio "
    "28\n"
    "Promoted from Castelmara Serie Seconda: Santasole Sportiva, Castelbianca Atletico, Roccachiaro Audace\n"
    "Table Sorvanta Primera: 1 Benaruza Unión 76, 2 Cerromares Juventud 76 .. 20 Duránbosa Sporting 29\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Espibosa Sporting, Duránbosa Sporting\n"
    "Table Sorvanta Segunda: 1 Loradal CF 81, 2 Miravera Juventud 75 .. 20 Cerromón Sporting 27\n"
    "Promoted from Sorvanta Segunda: Loradal CF, Miravera Juventud, Alcanruza CF\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Kestwick Albion\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Marwick City\n"
    "Cup Valmorie Cup: Belbourg Athlétique\n"
    "Cup Oberstrand Pokal: Neuberg Union\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Port Calder Star\n"
    "Cup Sorvanta Cup: Galatillo Deportivo\n"
    "Cup Valmorie League Cup: Aublac Étoile\n"
    "Cup Caledrun League Cup: Strathmory Rovers\n"
    "Top scorers: S Mazzarella (Valleverde Virtus) 25, R Prieto (Deportivo Puerto Calmar) 25, S Morandi "
    "(Lagobianca Unione) 23\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -6\n"
    "Ledger this season: wages 1420881, sponsor 800000, television 1064000, gate 1504220\n"
    "Centres: training level 4 at 52%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at 57%\n"
    "Inbox: 2 delivered, 0 waiting\n"
    "Transfers in the last year: 698, biggest fee 9000000 (F Villard, Olympique Clermoraine to Miradejo CF)\n"
    "Loans: 5 players away on loan, 0 loans under way\n"
    "Season awards, Harland Premier Division: player Ryan Uttley (Aldford Harriers, 1000); young player Martin "
    "Scholey (Marbury Harriers, 852); manager K Merriman (Marbury Harriers, 1); top scorer Hannes Marquardt "
    "(Marwick City, 1)\n"
    "Season awards, Harland Championship: player Joshua Walmsley (Marmoor Rangers, 900); young player Jamie "
    "Ashworth (Brackbridge Athletic, 880); manager T Birtwhistle (Thornmoor Athletic, 1); top scorer Tom Ogden "
    "(Thornmoor Athletic, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x83b98e06bc8de22bull;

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
