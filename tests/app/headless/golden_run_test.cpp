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
    "Table Harland Premier Division: 1 Kestbury Harriers 83, 2 Marwick City 70 .. 20 Crowdale Rangers 28\n"
    "Relegated from Harland Premier Division: Brackbridge Athletic, Ashdale United, Crowdale Rangers\n"
    "Table Harland Championship: 1 Brommoor Wanderers 73, 2 Crowley Wanderers 72 .. 20 Stanton Athletic 19\n"
    "Promoted from Harland Championship: Brommoor Wanderers, Crowley Wanderers, Ashley Borough\n"
    "Table Caledrun Premier League: 1 Lochmory United 75, 2 Auchrig Albion 74 .. 12 Kildee Rovers 27\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Craighame United 69, 2 Craigdee United 58 .. 10 Craigburn Albion 36\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 69, 2 Steinberg Union 66 .. 18 Lindenstadt Kickers 22\n"
    "Relegated from Oberstrand Erste Liga: Hochtal Eintracht, Lindenstadt Kickers\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 79, 2 Bachfeld Sportfreunde 66 .. 18 Kranzberg Fortuna 14\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Valmer Union 78, 2 Aublac \xC9toile 78 .. 20 Montmer Athl\xE9tique 14\n"
    "Relegated from Valmorie Division Une: Beaucourt \xC9toile, Rochgnac Stade, Montmer Athl\xE9tique\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 93, 2 Montville Union 74 .. 20 Fontbourg Sporting 26\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Montville Union, Charfort Olympique\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 77, 2 Aurelia Marina Calcio 77 .. 20 Borgofiore "
    "Fortitudo 29\n"
    "Relegated from Castelmara Serie Prima: Borgorosa Virtus, Villanero Virtus, Borgofiore Fortitudo\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 97, 2 Roccachiaro Audace 69 .. 20 Pietranero "
    "Sportiva 20\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Roccachiaro Audace, Vallebianca Pro\n"
    "Table Sorvanta Primera: 1 Dur\xE1nruza Sporting 71, 2 Dur\xE1nvera Juventud 71 .. 20 Miramares CF 23\n"
    "Relegated from Sorvanta Primera: Espim\xF3n Sporting, Espidejo Racing, Miramares CF\n"
    "Table Sorvanta Segunda: 1 Dur\xE1ngal Atl\xE9tico 76, 2 Benamares Racing 74 .. 20 Hondom\xF3n Racing 26\n"
    "Promoted from Sorvanta Segunda: Dur\xE1ngal Atl\xE9tico, Benamares Racing, Cerrodal Atl\xE9tico\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Marrowdale United\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Charlac Racing\n"
    "Cup Oberstrand Pokal: Lindenhausen Eintracht\n"
    "Cup Castelmara Cup: Fonterosa Sportiva\n"
    "Cup Caledrun Cup: Arddee United\n"
    "Cup Sorvanta Cup: Dur\xE1nvera Juventud\n"
    "Cup Valmorie League Cup: Beaucourt \xC9toile\n"
    "Cup Caledrun League Cup: Strathmory Rovers\n"
    "Top scorers: P Vittoz (Dur\xE1nvera Juventud) 32, L Verdier (Marcourt Union) 31, L Fleury (Fontry "
    "Racing) 31\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 42881, sponsor 400000, television 1046000, gate 1503340\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at "
    "57%\n"
    "Inbox: 100 delivered, 0 waiting\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 889); young player "
    "Martin Tolley (Kestbury Harriers, 890); manager K Merriman (Marbury Harriers, 1); top scorer Liam Eccles "
    "(Holdale Wanderers, 1)\n"
    "Season awards, Harland Championship: player Alfie Ackroyd (Aldford Harriers, 867); young player Thomas "
    "Stansfield (Thornmoor Athletic, 821); manager R Ingleby (Brommoor Wanderers, 1); top scorer Tanguy "
    "D\xE9" "costerd (Crowley Wanderers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0xa448f4205e745d32ull;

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
