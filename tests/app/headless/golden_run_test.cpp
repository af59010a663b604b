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
    "Table Harland Premier Division: 1 Kestbury Harriers 95, 2 Kestwick Albion 77 .. 20 Crowdale Rangers "
    "30\n"
    "Relegated from Harland Premier Division: Aldbury City, Ashdale United, Crowdale Rangers\n"
    "Table Harland Championship: 1 Crowley Wanderers 84, 2 Standale Athletic 70 .. 20 Stanton Athletic 26\n"
    "Promoted from Harland Championship: Crowley Wanderers, Standale Athletic, Aldford Harriers\n"
    "Table Caledrun Premier League: 1 Craigton Star 83, 2 Auchrig Albion 79 .. 12 Kildee Rovers 20\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Craigdee United 67, 2 Kilmory Star 65 .. 10 Benwick Thistle 22\n"
    "Promoted from Caledrun First Division: Craigdee United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 75, 2 Lindenhausen Eintracht 73 .. 18 Hochtal Eint"
    "racht 20\n"
    "Relegated from Oberstrand Erste Liga: Steinbach Viktoria, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 77, 2 Bachau SV 73 .. 18 Lindendorf Viktoria 20\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachau SV\n"
    "Table Valmorie Division Une: 1 Valmer Union 87, 2 Olympique Clermoraine 87 .. 20 Clerbourg Avenir 25\n"
    "Relegated from Valmorie Division Une: Montmer Athl\xE9tique, Rochgnac Stade, Clerbourg Avenir\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 83, 2 Montville Union 75 .. 20 Clerville Athl\xE9tique"
    " 21\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Montville Union, Rochmer Olympique\n"
    "Table Castelmara Serie Prima: 1 Pietrarosa Audace 79, 2 Valleverde Virtus 79 .. 20 Borgofiore Fortit"
    "udo 24\n"
    "Relegated from Castelmara Serie Prima: Borgorosa Virtus, Torreverde Calcio, Borgofiore Fortitudo\n"
    "Table Castelmara Serie Seconda: 1 Roccachiaro Audace 79, 2 Vallechiaro Fortitudo 76 .. 20 Pietranero"
    " Sportiva 19\n"
    "Promoted from Castelmara Serie Seconda: Roccachiaro Audace, Vallechiaro Fortitudo, Santaalto Fortitu"
    "do\n"
    "Table Sorvanta Primera: 1 Benaruza Uni\xF3n 81, 2 Olagal Recreativo 74 .. 20 Espidejo Racing 20\n"
    "Relegated from Sorvanta Primera: Miramares CF, Mirasal Recreativo, Espidejo Racing\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 91, 2 Miravera Juventud 86 .. 20 Cerrom\xF3n Sporting 28\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Miravera Juventud, Cerrodal Atl\xE9tico\n"
    "Cup Harland League Cup: Langham Athletic\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Aublac \xC9toile\n"
    "Cup Harland Association Cup: Langham Athletic\n"
    "Cup Valmorie Cup: Olympique Clermoraine\n"
    "Cup Oberstrand Pokal: Steindorf FC\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Deportivo Puerto Calmar\n"
    "Cup Valmorie League Cup: Belcourt Avenir\n"
    "Cup Caledrun League Cup: Craigdee United\n"
    "Top scorers: S Ashworth (Kestbury Harriers) 36, H Rubio (Deportivo Puerto Calmar) 35, N Guerrini (Pi"
    "etrarosa Audace) 34\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 103464, sponsor 300000, television 1037500, gate 1304920\n"
    "Centres: training level 4 at 52%, medical level 4 at 53%, business level 4 at 54%, stadium level 3 a"
    "t 56%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 894); young player"
    " Martin Tolley (Kestbury Harriers, 886); manager D Daventry (Kestbury Harriers, 1); top scorer Steph"
    "en Ashworth (Kestbury Harriers, 1)\n"
    "Season awards, Harland Championship: player Tanguy D\xE9"
    "costerd (Crowley Wanderers, 887); young player Thomas Stansfield (Thornmoor Athletic, 830); manager "
    "R Ashcombe (Crowley Wanderers, 1); top scorer Tanguy D\xE9"
    "costerd (Crowley Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x877bb9c5b695e93full;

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
