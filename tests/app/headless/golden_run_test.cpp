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
    "Table Harland Premier Division: 1 Kestbury Harriers 89, 2 Kestwick Albion 83 .. 20 Holdale Wanderers "
    "34\n"
    "Relegated from Harland Premier Division: Ashdale United, Ashton Rangers, Holdale Wanderers\n"
    "Table Harland Championship: 1 Standale Athletic 86, 2 Crowley Wanderers 82 .. 20 Stanton Athletic 20\n"
    "Promoted from Harland Championship: Standale Athletic, Crowley Wanderers, Thornford Harriers\n"
    "Table Caledrun Premier League: 1 Craigton Star 85, 2 Lochmory United 84 .. 12 Kildee Rovers 17\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Craighame United 67, 2 Strathmory Rovers 65 .. 10 Lochburn County 34\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Rosenburg Sportfreunde 68, 2 Hochdorf Eintracht 63 .. 18 Bachburg SV 24\n"
    "Relegated from Oberstrand Erste Liga: Steinbach Viktoria, Bachburg SV\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 75, 2 Bachau SV 66 .. 18 Tanndorf SV 24\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachau SV\n"
    "Table Valmorie Division Une: 1 Valmer Union 83, 2 Aublac \xC9toile 80 .. 20 Charsac Union 26\n"
    "Relegated from Valmorie Division Une: Montmer Athl\xE9tique, Fontry Racing, Charsac Union\n"
    "Table Valmorie Division Deux: 1 \xC9toile de Saint-Aubrac 78, 2 Lorlac \xC9toile 75 .. 20 Fontbourg "
    "Sporting 18\n"
    "Promoted from Valmorie Division Deux: \xC9toile de Saint-Aubrac, Lorlac \xC9toile, Rochlac Stade\n"
    "Table Castelmara Serie Prima: 1 Pietrarosa Audace 82, 2 Valleverde Virtus 81 .. 20 Torreverde Calcio "
    "26\n"
    "Relegated from Castelmara Serie Prima: Borgofiore Fortitudo, Villanero Virtus, Torreverde Calcio\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 79, 2 Roccachiaro Audace 72 .. 20 Pietranero "
    "Sportiva 23\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Roccachiaro Audace, Castelbianca "
    "Atletico\n"
    "Table Sorvanta Primera: 1 Deportivo Puerto Calmar 89, 2 Alcandejo Uni\xF3n 72 .. 20 Mirasal Recreativo "
    "26\n"
    "Relegated from Sorvanta Primera: Navaruza Uni\xF3n, Miramares CF, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Cerrodal Atl\xE9tico 81, 2 Dur\xE1ngal Atl\xE9tico 79 .. 20 Irubosa "
    "Recreativo 21\n"
    "Promoted from Sorvanta Segunda: Cerrodal Atl\xE9tico, Dur\xE1ngal Atl\xE9tico, Benamares Racing\n"
    "Cup Harland League Cup: Brombridge Rovers\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Olympique Clermoraine\n"
    "Cup Oberstrand Pokal: Hochdorf Eintracht\n"
    "Cup Castelmara Cup: Vallemare Fortitudo\n"
    "Cup Caledrun Cup: Lochmory United\n"
    "Cup Sorvanta Cup: Olagal Recreativo\n"
    "Cup Valmorie League Cup: Aublac \xC9toile\n"
    "Cup Caledrun League Cup: Ardmore Star\n"
    "Top scorers: B Storhaug (Kestwick Albion) 33, G Calder (Port Calder Star) 33, O Sowerby (Marwick City) "
    "31\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1062000, gate 1212980\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 54%, stadium level 3 at "
    "56%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 683, biggest fee 7400000 (F Villard, Olympique Clermoraine to Valleverde "
    "Virtus)\n"
    "Loans: 4 players away on loan, 1 loans under way\n"
    "Season awards, Harland Premier Division: player Sam Hollins (Kestbury Harriers, 890); young player "
    "Martin Tolley (Kestbury Harriers, 857); manager V Fenwright (Kestwick Albion, 1); top scorer Brede "
    "Storhaug (Kestwick Albion, 1)\n"
    "Season awards, Harland Championship: player William Ashworth (Ashdale United, 900); young player "
    "William Ormerod (Standale Athletic, 836); manager A Fairbrook (Standale Athletic, 1); top scorer "
    "Matthew Blakely (Standale Athletic, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0xb1a2eb064b4205c8ull;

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
