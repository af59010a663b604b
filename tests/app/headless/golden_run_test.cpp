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
    "Table Harland Premier Division: 1 Kestbury Harriers 88, 2 Kestwick Albion 80 .. 20 Crowdale Rangers 24\n"
    "Relegated from Harland Premier Division: Ashdale United, Ashton Rangers, Crowdale Rangers\n"
    "Table Harland Championship: 1 Crowley Wanderers 78, 2 Kestfield Albion 76 .. 20 Marham Rovers 18\n"
    "Promoted from Harland Championship: Crowley Wanderers, Kestfield Albion, Aldford Harriers\n"
    "Table Caledrun Premier League: 1 Craigton Star 85, 2 Arddee United 74 .. 12 Ardross County 33\n"
    "Relegated from Caledrun Premier League: Ardross County\n"
    "Table Caledrun First Division: 1 Craighame United 60, 2 Glenton Academicals 59 .. 10 Craigburn Albion "
    "36\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 75, 2 Tannbach Eintracht 65 .. 18 Bachstadt Fortuna "
    "28\n"
    "Relegated from Oberstrand Erste Liga: Hochtal Eintracht, Bachstadt Fortuna\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 72, 2 Bachau SV 66 .. 18 Eichenheim Eintracht 26\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachau SV\n"
    "Table Valmorie Division Une: 1 Aublac \xC9toile 84, 2 Valmer Union 81 .. 20 Charsac Union 17\n"
    "Relegated from Valmorie Division Une: Fontry Racing, Rochgnac Stade, Charsac Union\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 80, 2 Montville Union 71 .. 20 Fontbourg Sporting 22\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Montville Union, Rochbourg Union\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 80, 2 Pietrarosa Audace 76 .. 20 Montefiore Sportiva "
    "14\n"
    "Relegated from Castelmara Serie Prima: Borgofiore Fortitudo, Vallerosa Audace, Montefiore Sportiva\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 86, 2 Fontechiaro Fortitudo 66 .. 20 Pietranero "
    "Sportiva 26\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Fontechiaro Fortitudo, Roccasole "
    "Fortitudo\n"
    "Table Sorvanta Primera: 1 Olagal Recreativo 79, 2 Dur\xE1nruza Sporting 76 .. 20 Miramares CF 21\n"
    "Relegated from Sorvanta Primera: Mirasal Recreativo, Espidejo Racing, Miramares CF\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 87, 2 Miravera Juventud 77 .. 20 Iruvera Recreativo 22\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Miravera Juventud, Dur\xE1ngal Atl\xE9tico\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Lindenstadt Kickers\n"
    "Cup Harland Association Cup: Kestwick Albion\n"
    "Cup Valmorie Cup: Belcourt Avenir\n"
    "Cup Oberstrand Pokal: Lindenhausen Eintracht\n"
    "Cup Castelmara Cup: Vallemare Fortitudo\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Benaruza Uni\xF3n\n"
    "Cup Valmorie League Cup: Montsac Sporting\n"
    "Cup Caledrun League Cup: Lochmore County\n"
    "Top scorers: H Rubio (Deportivo Puerto Calmar) 36, M Inglis (Craigton Star) 35, S Ashworth (Kestbury "
    "Harriers) 34\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security 4\n"
    "Ledger this season: wages 103464, sponsor 300000, television 1089500, gate 1654740\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at "
    "57%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Season awards, Harland Premier Division: player Michael Farrow (Kestbury Harriers, 883); young player "
    "Martin Tolley (Kestbury Harriers, 862); manager V Fenwright (Kestwick Albion, 1); top scorer Stephen "
    "Ashworth (Kestbury Harriers, 1)\n"
    "Season awards, Harland Championship: player Davy Cargill (Crowley Wanderers, 872); young player Thomas "
    "Stansfield (Thornmoor Athletic, 843); manager R Ashcombe (Crowley Wanderers, 1); top scorer Tanguy D\xE9"
    "costerd (Crowley Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0xe955d32e80b6f9d0ull;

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
