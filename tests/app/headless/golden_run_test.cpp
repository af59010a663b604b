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
    "Table Harland Premier Division: 1 Kestwick Albion 87, 2 Marwick City 83 .. 20 Ashdale United 22\n"
    "Relegated from Harland Premier Division: Aldley City, Crowdale Rangers, Ashdale United\n"
    "Table Harland Championship: 1 Aldford Harriers 67, 2 Crowley Wanderers 65 .. 20 Stanton Athletic "
    "24\n"
    "Promoted from Harland Championship: Aldford Harriers, Crowley Wanderers, Langdale Albion\n"
    "Table Caledrun Premier League: 1 Craigton Star 88, 2 Auchrig Albion 82 .. 12 Inverlochy United 26\n"
    "Relegated from Caledrun Premier League: Inverlochy United\n"
    "Table Caledrun First Division: 1 Strathmory Rovers 67, 2 Ardmore Star 60 .. 10 Benwick Thistle 34\n"
    "Promoted from Caledrun First Division: Strathmory Rovers\n"
    "Table Oberstrand Erste Liga: 1 Tannbach Eintracht 72, 2 Steinberg Union 69 .. 18 Lindenstadt "
    "Kickers 33\n"
    "Relegated from Oberstrand Erste Liga: Steinbach Viktoria, Lindenstadt Kickers\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 76, 2 Bachau SV 75 .. 18 Tanndorf SV 22\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachau SV\n"
    "Table Valmorie Division Une: 1 Aublac Étoile 81, 2 Valmer Union 77 .. 20 Rochgnac Stade 19\n"
    "Relegated from Valmorie Division Une: Montmer Athlétique, Fontry Racing, Rochgnac Stade\n"
    "Table Valmorie Division Deux: 1 Beaugnac Sporting 75, 2 Montville Union 72 .. 20 Fontbourg Sporting "
    "22\n"
    "Promoted from Valmorie Division Deux: Beaugnac Sporting, Montville Union, Étoile de "
    "Saint-Aubrac\n"
    "Table Castelmara Serie Prima: 1 Vallemare Fortitudo 88, 2 Valleverde Virtus 88 .. 20 Torreverde "
    "Calcio 23\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Borgofiore Fortitudo, Torreverde Calcio\n"
    "Table Castelmara Serie Seconda: 1 Roccachiaro Audace 73, 2 Roccabianca Virtus 71 .. 20 Pietranero "
    "Sportiva 25\n"
    "Promoted from Castelmara Serie Seconda: Roccachiaro Audace, Roccabianca Virtus, Roccasole "
    "Fortitudo\n"
    "Table Sorvanta Primera: 1 Benaruza Unión 76, 2 Galatillo Deportivo 76 .. 20 Espidejo Racing 27\n"
    "Relegated from Sorvanta Primera: Espimón Sporting, Mirasal Recreativo, Espidejo Racing\n"
    "Table Sorvanta Segunda: 1 Durántillo CF 73, 2 Galaruza Unión 69 .. 20 Sierra Albina CF 25\n"
    "Promoted from Sorvanta Segunda: Durántillo CF, Galaruza Unión, Durángal Atlético\n"
    "Cup Harland League Cup: Kestwick Albion\n"
    "Cup Continental League: Kestwick Albion\n"
    "Cup Continental Shield: Marrowdale United\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Valmer Union\n"
    "Cup Oberstrand Pokal: Tannbach Eintracht\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Lochmory United\n"
    "Cup Sorvanta Cup: Deportivo Puerto Calmar\n"
    "Cup Valmorie League Cup: Belbourg Athlétique\n"
    "Cup Caledrun League Cup: Strathmory Rovers\n"
    "Top scorers: B Storhaug (Kestwick Albion) 38, T Boisseau (Montsac Sporting) 32, É Giraudet "
    "(Villmer Sporting) 29\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -8\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1053000, gate 1251780\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 55%, stadium level 3 "
    "at 57%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 683, biggest fee 6800000 (F Villard, Olympique Clermoraine to Galatillo "
    "Deportivo)\n"
    "Loans: 4 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Nathan Cheetham (Santaalto Fortitudo, 1000); young "
    "player Martin Tolley (Kestbury Harriers, 880); manager V Fenwright (Kestwick Albion, 1); top scorer "
    "Brede Storhaug (Kestwick Albion, 1)\n"
    "Season awards, Harland Championship: player Tanguy Dé"
    "costerd (Crowley Wanderers, 855); young player Joaquín Arroyo (Ashbourne Vale Town, 841); "
    "manager T Aldous (Aldford Harriers, 0); top scorer Daniel Rößler (Ashley Borough, 1)\n";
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
