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
    "Table Harland Premier Division: 1 Kestbury Harriers 94, 2 Brombridge Rovers 72 .. 20 Holdale Wanderers "
    "20\n"
    "Relegated from Harland Premier Division: Ashdale United, Crowdale Rangers, Holdale Wanderers\n"
    "Table Harland Championship: 1 Crowley Wanderers 81, 2 Thornton Rovers 79 .. 20 Stanton Athletic 21\n"
    "Promoted from Harland Championship: Crowley Wanderers, Thornton Rovers, Standale Athletic\n"
    "Table Caledrun Premier League: 1 Lochmory United 76, 2 Auchrig Albion 75 .. 12 Kildee Rovers 20\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Ardmore Star 62, 2 Kilmory Star 62 .. 10 Craigburn Albion 34\n"
    "Promoted from Caledrun First Division: Ardmore Star\n"
    "Table Oberstrand Erste Liga: 1 Steinberg Union 62, 2 Rosenburg Sportfreunde 62 .. 18 Hochtal Eintracht "
    "21\n"
    "Relegated from Oberstrand Erste Liga: Bachburg SV, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 85, 2 Bachfeld Sportfreunde 77 .. 18 Lindendorf Viktoria 21\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Aublac Étoile 87, 2 Olympique Clermoraine 84 .. 20 Rochgnac Stade 28\n"
    "Relegated from Valmorie Division Une: Charsac Union, Fontry Racing, Rochgnac Stade\n"
    "Table Valmorie Division Deux: 1 Étoile de Saint-Aubrac 93, 2 Rochlac Stade 79 .. 20 Fontbourg Sporting "
    "27\n"
    "Promoted from Valmorie Division Deux: Étoile de Saint-Aubrac, Rochlac Stade, Rochmer Olympique\n"
    "Table Castelmara Serie Prima: 1 Vallemare Fortitudo 95, 2 Lagobianca Unione 82 .. 20 Santarosa Pro 19\n"
    "Relegated from Castelmara Serie Prima: Borgofiore Fortitudo, Villanero Virtus, Santarosa Pro\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 93, 2 Fontechiaro Fortitudo 69 .. 20 Fontefiore "
    "Sportiva 33\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Fontechiaro Fortitudo, Roccachiaro "
    "Audace\n"
    "Table Sorvanta Primera: 1 Deportivo Puerto Calmar 96, 2 Duránvera Juventud 90 .. 20 Mirasal Recreativo "
    "19\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Miramares CF, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 75, 2 Cerrodal Atlético 72 .. 20 Irubosa Recreativo 19\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Cerrodal Atlético, Benamares Racing\n"
    "Cup Harland League Cup: Marbury Harriers\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Villfort Avenir\n"
    "Cup Oberstrand Pokal: Steinberg Union\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Olagal Recreativo\n"
    "Cup Valmorie League Cup: Villmer Sporting\n"
    "Cup Caledrun League Cup: Strathmory Rovers\n"
    "Top scorers: F Quesada (Olagal Recreativo) 25, D Cabrera (Duránvera Juventud) 21, E Scholey (Langham "
    "Athletic) 19\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -7\n"
    "Ledger this season: wages 1400751, sponsor 200000, television 1065000, gate 1234480\n"
    "Centres: training level 4 at 51%, medical level 4 at 51%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 664, biggest fee 11000000 (M Esteban, Benaruza Unión to Kestbury Harriers)\n"
    "Loans: 5 players away on loan, 4 loans under way\n"
    "Season awards, Harland Premier Division: player Michael Farrow (Kestbury Harriers, 902); young player "
    "Martin Tolley (Kestbury Harriers, 874); manager D Daventry (Kestbury Harriers, 1); top scorer Elliot "
    "Scholey (Langham Athletic, 1)\n"
    "Season awards, Harland Championship: player Callum Ormerod (Brackbridge Athletic, 900); young player "
    "Scott Pennock (Thornton Rovers, 833); manager R Ashcombe (Crowley Wanderers, 1); top scorer Luke Pilling "
    "(Aldford Harriers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x1396c72e67ec1748ull;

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
