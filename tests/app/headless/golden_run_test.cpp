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
    "Table Harland Premier Division: 1 Kestbury Harriers 88, 2 Kestwick Albion 87 .. 20 Crowdale Rangers 14\n"
    "Relegated from Harland Premier Division: Ashdale United, Marmoor Rangers, Crowdale Rangers\n"
    "Table Harland Championship: 1 Langdale Albion 69, 2 Brombury United 68 .. 20 Stanton Athletic 28\n"
    "Promoted from Harland Championship: Langdale Albion, Brombury United, Brommoor Wanderers\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 85, 2 Arddee United 84 .. 12 Kildee Rovers 20\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Craighame United 67, 2 Ardmore Star 62 .. 10 Benwick Thistle 29\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 66, 2 Lindenhausen Eintracht 64 .. 18 Hochtal Eintracht "
    "19\n"
    "Relegated from Oberstrand Erste Liga: Steinbach Viktoria, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Oberbach Sportfreunde 74, 2 Tannberg SV 72 .. 18 Tanndorf SV 24\n"
    "Promoted from Oberstrand Zweite Liga: Oberbach Sportfreunde, Tannberg SV\n"
    "Table Valmorie Division Une: 1 Aublac \xC9toile 82, 2 Valmer Union 80 .. 20 Beaucourt \xC9toile 31\n"
    "Relegated from Valmorie Division Une: Charsac Union, Rochgnac Stade, Beaucourt \xC9toile\n"
    "Table Valmorie Division Deux: 1 \xC9toile de Saint-Aubrac 85, 2 Rochlac Stade 81 .. 20 Lorville Racing 21\n"
    "Promoted from Valmorie Division Deux: \xC9toile de Saint-Aubrac, Rochlac Stade, Montcourt Union\n"
    "Table Castelmara Serie Prima: 1 Pietrarosa Audace 84, 2 Valleverde Virtus 76 .. 20 Villanero Virtus 21\n"
    "Relegated from Castelmara Serie Prima: Vallerosa Audace, Borgofiore Fortitudo, Villanero Virtus\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 78, 2 Roccabianca Virtus 73 .. 20 Pietranero "
    "Sportiva 26\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Roccabianca Virtus, Fontechiaro Fortitudo\n"
    "Table Sorvanta Primera: 1 Olagal Recreativo 73, 2 Benaruza Uni\xF3n 68 .. 20 Miramares CF 26\n"
    "Relegated from Sorvanta Primera: Mirasal Recreativo, Navaruza Uni\xF3n, Miramares CF\n"
    "Table Sorvanta Segunda: 1 Cerrodal Atl\xE9tico 80, 2 Benamares Racing 78 .. 20 Hondom\xF3n Racing 15\n"
    "Promoted from Sorvanta Segunda: Cerrodal Atl\xE9tico, Benamares Racing, Dur\xE1ngal Atl\xE9tico\n"
    "Cup Harland League Cup: Langham Athletic\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Marrowdale United\n"
    "Cup Harland Association Cup: Langham Athletic\n"
    "Cup Valmorie Cup: Olympique Clermoraine\n"
    "Cup Oberstrand Pokal: Unterstadt FC\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Lochmory United\n"
    "Cup Sorvanta Cup: Deportivo Puerto Calmar\n"
    "Cup Valmorie League Cup: Belville Sporting\n"
    "Cup Caledrun League Cup: Glenton Academicals\n"
    "Top scorers: V Corsini (Portorosa Fortitudo) 36, I Dunbar (Auchrig Albion) 34, J Vasseur (Montcourt Union) "
    "30\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 103464, sponsor 300000, television 1028500, gate 1208440\n"
    "Centres: training level 4 at 52%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at 57%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Season awards, Harland Premier Division: player Elliot Broadley (Marbury Harriers, 886); young player "
    "Martin Tolley (Kestbury Harriers, 863); manager B Oakridge (Marwick City, 1); top scorer Brede Storhaug "
    "(Kestwick Albion, 1)\n"
    "Season awards, Harland Championship: player Alfie Ackroyd (Aldford Harriers, 878); young player Alfie "
    "Cheetham (Brombury United, 834); manager R Ingleby (Brommoor Wanderers, 0); top scorer Arthur Tolley "
    "(Thornton Rovers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x95a2c8fcc71b8565ull;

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
