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
    "Table Harland Premier Division: 1 Langham Athletic 86, 2 Marrowdale United 77 .. 20 Brackbridge Athletic 19\n"
    "Relegated from Harland Premier Division: Crowdale Rangers, Ashdale United, Brackbridge Athletic\n"
    "Table Harland Championship: 1 Thornmoor Athletic 84, 2 Standale Athletic 69 .. 20 Stanton Athletic 28\n"
    "Promoted from Harland Championship: Thornmoor Athletic, Standale Athletic, Brombury United\n"
    "Table Caledrun Premier League: 1 Lochmory United 66, 2 Arddee United 59 .. 12 Ardross County 31\n"
    "Relegated from Caledrun Premier League: Ardross County\n"
    "Table Caledrun First Division: 1 Glenton Academicals 70, 2 Craighame United 69 .. 10 Strathmory Rovers 37\n"
    "Promoted from Caledrun First Division: Glenton Academicals\n"
    "Table Oberstrand Erste Liga: 1 Altdorf FC 74, 2 Unterstadt FC 70 .. 18 Lindenstadt Kickers 23\n"
    "Relegated from Oberstrand Erste Liga: Wendelshafen SV, Lindenstadt Kickers\n"
    "Table Oberstrand Zweite Liga: 1 Waldtal SV 73, 2 Tannberg SV 68 .. 18 Waldheim SV 17\n"
    "Promoted from Oberstrand Zweite Liga: Waldtal SV, Tannberg SV\n"
    "Table Valmorie Division Une: 1 Aublac \xC3\x89toile 82, "
    "2 Belbourg Athl\xC3\xA9tique 73 .. 20 Belcourt Avenir 23\n"
    "Relegated from Valmorie Division Une: Montsac Sporting, Clerbourg Avenir, Belcourt Avenir\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 71, 2 Valbourg Union 71 .. 20 Chargnac Racing 34\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Valbourg Union, Rochmer Olympique\n"
    "Table Castelmara Serie Prima: 1 Borgobianca Calcio 79, 2 Vallefiore Sportiva 74 .. 20 Portonero Calcio 24\n"
    "Relegated from Castelmara Serie Prima: Santabianca Calcio, Santarosa Pro, Portonero Calcio\n"
    "Table Castelmara Serie Seconda: 1 Castelnero Virtus 73, 2 Villamare Sportiva 68 .. 20 Fontefiore Sportiva 20\n"
    "Promoted from Castelmara Serie Seconda: Castelnero Virtus, Villamare Sportiva, Roccasole Fortitudo\n"
    "Table Sorvanta Primera: 1 Cerromares Juventud 88, 2 Galatillo Deportivo 69 .. 20 Espim\xC3\xB3n Sporting 25\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Navaruza Uni\xC3\xB3n, Espim\xC3\xB3n Sporting\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 80, 2 Benabosa CF 78 .. 20 Alcanruza CF 33\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Benabosa CF, Loradal CF\n"
    "Cup Harland League Cup: Holdale Wanderers\n"
    "Cup Continental League: Aurelia Marina Calcio\n"
    "Cup Continental Shield: Bromham Borough\n"
    "Cup Harland Association Cup: Holmoor Athletic\n"
    "Cup Valmorie Cup: Beaucourt \xC3\x89toile\n"
    "Cup Oberstrand Pokal: Hochdorf Eintracht\n"
    "Cup Castelmara Cup: Borgobianca Calcio\n"
    "Cup Caledrun Cup: Port Calder Star\n"
    "Cup Sorvanta Cup: Cerrovera CF\n"
    "Cup Valmorie League Cup: Villfort Avenir\n"
    "Cup Caledrun League Cup: Kilmory Star\n"
    "Top scorers: C Sutcliffe (Marrowdale United) 24, M Pagano (Borgobianca Calcio) 22, "
    "J Poitras (Marcourt Union) 21\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1434251, sponsor 400000, television 1083000, gate 1407100\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 54%, stadium level 3 at 57%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 616, biggest fee 7600000 (A Altmann, Hochdorf Eintracht to Rosenburg Sportfreunde)\n"
    "Loans: 5 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Dominic Kershaw (Crowley Wanderers, 900); "
    "young player Carl Ackroyd (Kestbury Harriers, 856); manager G Cotterill (Langham Athletic, 1); "
    "top scorer Callum Sutcliffe (Marrowdale United, 1)\n"
    "Season awards, Harland Championship: player Andrew Calloway (Ashdale United, 1000); "
    "young player Gary Nuttall (Standale Athletic, 858); manager T Birtwhistle (Thornmoor Athletic, 1); "
    "top scorer Andrew Kilburn (Thornmoor Athletic, 1)\n";

constexpr uint64_t kExpectedSaveHash = 0xe603fee76fed3584ull;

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
