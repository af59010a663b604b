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
    "Table Harland Premier Division: 1 Kestbury Harriers 87, 2 Marrowdale United 76 .. 20 Crowdale Rangers "
    "24\n"
    "Relegated from Harland Premier Division: Aldley City, Ashdale United, Crowdale Rangers\n"
    "Table Harland Championship: 1 Crowley Wanderers 71, 2 Kestfield Albion 70 .. 20 Stanton Athletic 19\n"
    "Promoted from Harland Championship: Crowley Wanderers, Kestfield Albion, Aldford Harriers\n"
    "Table Caledrun Premier League: 1 Craigton Star 87, 2 Auchrig Albion 84 .. 12 Kildee Rovers 30\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Craigdee United 69, 2 Glenton Academicals 69 .. 10 Benwick Thistle 23\n"
    "Promoted from Caledrun First Division: Craigdee United\n"
    "Table Oberstrand Erste Liga: 1 Lindenhausen Eintracht 76, 2 Hochdorf Eintracht 69 .. 18 Hochtal "
    "Eintracht 26\n"
    "Relegated from Oberstrand Erste Liga: Hochberg FC, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 75, 2 Bachfeld Sportfreunde 70 .. 18 Tanndorf SV 23\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Valmer Union 93, 2 Aublac \xC9"
    "toile 82 .. 20 Charsac Union 22\n"
    "Relegated from Valmorie Division Une: Montmer Athl\xE9"
    "tique, Montsac Sporting, Charsac Union\n"
    "Table Valmorie Division Deux: 1 \xC9"
    "toile de Saint-Aubrac 83, 2 Montville Union 72 .. 20 Fontbourg Sporting 22\n"
    "Promoted from Valmorie Division Deux: \xC9"
    "toile de Saint-Aubrac, Montville Union, Rochry \xC9"
    "toile\n"
    "Table Castelmara Serie Prima: 1 Pietrarosa Audace 82, 2 Vallemare Fortitudo 81 .. 20 Vallerosa Audace "
    "26\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Borgorosa Virtus, Vallerosa Audace\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 86, 2 Roccabianca Virtus 68 .. 20 Pietranero "
    "Sportiva 17\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Roccabianca Virtus, Santasole Sportiva\n"
    "Table Sorvanta Primera: 1 Dur\xE1"
    "nruza Sporting 70, 2 Olagal Recreativo 69 .. 20 Cerrovera CF 31\n"
    "Relegated from Sorvanta Primera: Mirasal Recreativo, Espidejo Racing, Cerrovera CF\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 89, 2 Cerrodal Atl\xE9"
    "tico 78 .. 20 Irudejo Recreativo 26\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Cerrodal Atl\xE9"
    "tico, Dur\xE1"
    "ngal Atl\xE9"
    "tico\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Aublac \xC9"
    "toile\n"
    "Cup Harland Association Cup: Kestwick Albion\n"
    "Cup Valmorie Cup: Fontlac Athl\xE9"
    "tique\n"
    "Cup Oberstrand Pokal: Hochdorf Eintracht\n"
    "Cup Castelmara Cup: Vallemare Fortitudo\n"
    "Cup Caledrun Cup: Craigton Star\n"
    "Cup Sorvanta Cup: Miraruza Uni\xF3"
    "n\n"
    "Cup Valmorie League Cup: Clerlac Avenir\n"
    "Cup Caledrun League Cup: Craigdee United\n"
    "Top scorers: M Salvi (Vallemare Fortitudo) 36, B Storhaug (Kestwick Albion) 34, D Delorme (Belsac "
    "Olympique) 32\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 103464, sponsor 300000, television 1025500, gate 1238780\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at "
    "56%\n"
    "Inbox: 100 delivered, 0 waiting\n";
constexpr uint64_t kExpectedSaveHash = 0xc58b21cb8537f600ull;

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
