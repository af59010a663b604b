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
    "Table Harland Premier Division: 1 Kestbury Harriers 88, 2 Bromham Borough 77 .. 20 Holdale Wanderers 24\n"
    "Relegated from Harland Premier Division: Marmoor Rangers, Brackbridge Athletic, Holdale Wanderers\n"
    "Table Harland Championship: 1 Kestfield Albion 79, 2 Brommoor Wanderers 77 .. 20 Stanton Athletic 12\n"
    "Promoted from Harland Championship: Kestfield Albion, Brommoor Wanderers, Brombury United\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 86, 2 Bendee Star 65 .. 12 Port Calder Thistle 22\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Strathmory Rovers 79, 2 Glenton Academicals 67 .. 10 Craigburn Albion 29\n"
    "Promoted from Caledrun First Division: Strathmory Rovers\n"
    "Table Oberstrand Erste Liga: 1 Altdorf FC 68, 2 Hochdorf Eintracht 68 .. 18 Bachburg SV 31\n"
    "Relegated from Oberstrand Erste Liga: Lindenstadt Kickers, Bachburg SV\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 70, 2 Eichenberg Union 70 .. 18 Tanndorf SV 13\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Eichenberg Union\n"
    "Table Valmorie Division Une: 1 Olympique Clermoraine 90, 2 Aublac Étoile 75 .. 20 Montmer Athlétique 29\n"
    "Relegated from Valmorie Division Une: Fontry Racing, Clerbourg Avenir, Montmer Athlétique\n"
    "Table Valmorie Division Deux: 1 Rochry Étoile 74, 2 Étoile de Saint-Aubrac 71 .. 20 Lorville Racing 20\n"
    "Promoted from Valmorie Division Deux: Rochry Étoile, Étoile de Saint-Aubrac, Rochlac Stade\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 89, 2 Pietrarosa Audace 73 .. 20 Villanero Virtus 26\n"
    "Relegated from Castelmara Serie Prima: Santarosa Pro, Portonero Calcio, Villanero Virtus\n"
    "Table Castelmara Serie Seconda: 1 Vallebianca Pro 66, 2 Lagoalto Unione 63 .. 20 Fontefiore Sportiva 29\n"
    "Promoted from Castelmara Serie Seconda: Vallebianca Pro, Lagoalto Unione, Castelbianca Atletico\n"
    "Table Sorvanta Primera: 1 Cerromares Juventud 93, 2 Deportivo Puerto Calmar 83 .. 20 Mirasal Recreativo 20\n"
    "Relegated from Sorvanta Primera: Espimón Sporting, Espidejo Racing, Mirasal Recreativo\n"
    "Table Sorvanta Segunda: 1 Cerrodal Atlético 68, 2 Benamares Racing 67 .. 20 Irubosa Recreativo 32\n"
    "Promoted from Sorvanta Segunda: Cerrodal Atlético, Benamares Racing, Durángal Atlético\n"
    "Cup Harland League Cup: Marbury Harriers\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Steinberg Union\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Belbourg Athlétique\n"
    "Cup Oberstrand Pokal: Hochdorf Eintracht\n"
    "Cup Castelmara Cup: Borgosole Calcio\n"
    "Cup Caledrun Cup: Lochmory United\n"
    "Cup Sorvanta Cup: Miraruza Unión\n"
    "Cup Valmorie League Cup: Marcourt Union\n"
    "Cup Caledrun League Cup: Glenton Academicals\n"
    "Top scorers: É Chastel (Auchrig Albion) 22, D Menzies (Lochmory United) 21, B Chauvet (Valmer Union) 20\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1420881, sponsor 600000, television 1017500, gate 614720\n"
    "Centres: training level 4 at 51%, medical level 4 at 51%, business level 4 at 55%, stadium level 3 at 58%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 652, biggest fee 9200000 (F Villard, Olympique Clermoraine to Pietrarosa Audace)\n"
    "Loans: 3 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Pål Nesse (Kestbury Harriers, 894); young player Pål Nesse "
    "(Kestbury Harriers, 894); manager N Quarrie (Bromham Borough, 1); top scorer Leon Hepworth (Brombridge Rovers, "
    "1)\n"
    "Season awards, Harland Championship: player Robert Stansfield (Brombury United, 850); young player Jacob Dawber "
    "(Kestfield Albion, 844); manager M Fenwright (Kestfield Albion, 1); top scorer Derek Lumsden (Kestfield Albion, "
    "1)\n";
constexpr uint64_t kExpectedSaveHash = 0xa22b70719e4ab303ull;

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
