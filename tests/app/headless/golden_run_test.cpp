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
    "Table Harland Premier Division: 1 Kestbury Harriers 81, 2 Langham Athletic 77 .. 20 Holdale Wanderers "
    "26\n"
    "Relegated from Harland Premier Division: Marmoor Rangers, Brackbridge Athletic, Holdale Wanderers\n"
    "Table Harland Championship: 1 Kestfield Albion 84, 2 Thornmoor Athletic 70 .. 20 Stanton Athletic 9\n"
    "Promoted from Harland Championship: Kestfield Albion, Thornmoor Athletic, Brombury United\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 89, 2 Craigton Star 62 .. 12 Port Calder Thistle 26\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Strathmory Rovers 65, 2 Kilmory Star 55 .. 10 Craigburn Albion 39\n"
    "Promoted from Caledrun First Division: Strathmory Rovers\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 71, 2 Unterstadt FC 62 .. 18 Bachburg SV 27\n"
    "Relegated from Oberstrand Erste Liga: Lindenhausen Eintracht, Bachburg SV\n"
    "Table Oberstrand Zweite Liga: 1 Oberbach Sportfreunde 77, 2 Bachfeld Sportfreunde 71 .. 18 Lindendorf "
    "Viktoria 20\n"
    "Promoted from Oberstrand Zweite Liga: Oberbach Sportfreunde, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Aublac Étoile 87, 2 Belcourt Avenir 77 .. 20 Montmer Athlétique 19\n"
    "Relegated from Valmorie Division Une: Clerbourg Avenir, Montsac Sporting, Montmer Athlétique\n"
    "Table Valmorie Division Deux: 1 Rochry Étoile 77, 2 Montville Union 77 .. 20 Lorville Racing 18\n"
    "Promoted from Valmorie Division Deux: Rochry Étoile, Montville Union, Valbourg Union\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 83, 2 Pietrarosa Audace 80 .. 20 Vallerosa Audace 25\n"
    "Relegated from Castelmara Serie Prima: Portonero Calcio, Villanero Virtus, Vallerosa Audace\n"
    "Table Castelmara Serie Seconda: 1 Roccabianca Virtus 72, 2 Vallebianca Pro 70 .. 20 Borgochiaro Pro 33\n"
    "Promoted from Castelmara Serie Seconda: Roccabianca Virtus, Vallebianca Pro, Castelnero Virtus\n"
    "Table Sorvanta Primera: 1 Cerromares Juventud 91, 2 Miradejo CF 77 .. 20 Espimón Sporting 24\n"
    "Relegated from Sorvanta Primera: Duránbosa Sporting, Espidejo Racing, Espimón Sporting\n"
    "Table Sorvanta Segunda: 1 Benamares Racing 73, 2 Irusal Deportivo 71 .. 20 Iruvera Recreativo 27\n"
    "Promoted from Sorvanta Segunda: Benamares Racing, Irusal Deportivo, Durántillo CF\n"
    "Cup Harland League Cup: Marbury Harriers\n"
    "Cup Continental League: Kestwick Rovers\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Belville Sporting\n"
    "Cup Oberstrand Pokal: Unterstadt FC\n"
    "Cup Castelmara Cup: Borgosole Calcio\n"
    "Cup Caledrun Cup: Arddee United\n"
    "Cup Sorvanta Cup: Cerromares Juventud\n"
    "Cup Valmorie League Cup: Fontlac Athlétique\n"
    "Cup Caledrun League Cup: Lochburn County\n"
    "Top scorers: B Pizzuti (Fonterosa Sportiva) 25, S Palumbo (Vallemare Fortitudo) 22, G Carrasco (Mirasal "
    "Recreativo) 18\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1420881, sponsor 600000, television 1017500, gate 622760\n"
    "Centres: training level 4 at 52%, medical level 4 at 51%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 651, biggest fee 9700000 (F Villard, Olympique Clermoraine to Kestbury "
    "Harriers)\n"
    "Loans: 4 players away on loan, 1 loans under way\n"
    "Season awards, Harland Premier Division: player Oliver Lathom (Kestbury Harriers, 883); young player "
    "Pål Nesse (Kestbury Harriers, 878); manager G Cotterill (Langham Athletic, 1); top scorer Jordan "
    "Kilburn (Bromham Borough, 1)\n"
    "Season awards, Harland Championship: player Joshua Walmsley (Marmoor Rangers, 875); young player Jacob "
    "Dawber (Kestfield Albion, 844); manager M Fenwright (Kestfield Albion, 1); top scorer Endaf Bevan "
    "(Aldford Harriers, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x0b6877249d912d7full;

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
