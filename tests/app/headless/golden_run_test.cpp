// The golden run: a seeded headless game with a human manager, played for 400 days and saved. Its report and
// the hash of its save file are kept here, so any change to what the game does shows up. When a change is
// meant to alter the game, update both expected values together and give the reason in the commit.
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
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 1 (Dinamo Brakograd), job security 0\n"
    "Ledger this season: wages 154926, sponsor 863000, television 0, gate 188888\n"
    "Centres: training level 2 at 41%, medical level 2 at 41%, business level 2 at 49%, stadium level 5 at 63%\n"
    "Inbox: 80 delivered, 0 waiting\n"
    "Season awards, Harland Premier Division: player Stuart Gledhill (Marrowdale United, 886); "
    "young player Martin Tolley (Kestbury Harriers, 870); manager F Quarrie (Marrowdale United, 1); "
    "top scorer Sam Thornber (Ashton Rangers, 1)\n"
    "Season awards, Harland Championship: player Graham Hollins (Brommoor Wanderers, 862); "
    "young player Thomas Stansfield (Thornmoor Athletic, 840); "
    "manager R Ingleby (Brommoor Wanderers, 1); top scorer Frank Haworth (Brommoor Wanderers, 1)\n"
    "Season awards, Caledrun Premier League: player Wallace Gillies (Craigton Star, 911); "
    "young player Gareth Rowlands (Arddee United, 851); manager S Fairbrook (Craigton Star, 2); "
    "top scorer Declan Yeates (Balton Academicals, 1)\n"
    "Season awards, Caledrun First Division: player Fraser Urquhart (Craigdee United, 840); "
    "young player Donald MacBride (Craigdee United, 817); "
    "manager M Ashcombe (Strathmory Rovers, 1); top scorer Finlay Bannerman (Strathmory Rovers, 1)\n"
    "Season awards, Oberstrand Erste Liga: player Manuel Eckert (Unterstadt FC, 869); "
    "young player Bernd Beckmann (Hochdorf Eintracht, 858); "
    "manager B Neuberger (Hochdorf Eintracht, 1); top scorer Boris Lukic (Tannbach Eintracht, 1)\n"
    "Season awards, Oberstrand Zweite Liga: player Ralf Bechtold (Tannberg SV, 893); "
    "young player Paul Ebersbach (Tannberg SV, 887); manager J Neuberger (Tannberg SV, 1); "
    "top scorer Ralf Bechtold (Tannberg SV, 1)\n"
    "Season awards, Valmorie Division Une: player Bj\xF8rn Gjerde (Valmer Union, 894); "
    "young player St\xE9phane Tessier (Aublac \xC9toile, 856); "
    "manager S Lamarque (Aublac \xC9toile, 1); top scorer Louis Fleury (Aublac \xC9toile, 1)\n"
    "Season awards, Valmorie Division Deux: player Yann Sauvage (Rochlac Stade, 858); "
    "young player Yannick Malaurie (Beaugnac Sporting, 817); manager O Ormesson (Rochlac Stade, 1); "
    "top scorer St\xE9phane Duch\xEAne (Rochry \xC9toile, 1)\n"
    "Season awards, Castelmara Serie Prima: player Claudio Faggiani (Valleverde Virtus, 864); "
    "young player Claudio Faggiani (Valleverde Virtus, 864); "
    "manager N Quaranta (Lagobianca Unione, 1); "
    "top scorer Vittorio Corsini (Portorosa Fortitudo, 1)\n"
    "Season awards, Castelmara Serie Seconda: player Lorenzo Lombardi (Vallechiaro Fortitudo, 870); "
    "young player Isidore Perrenoud (Roccachiaro Audace, 852); "
    "manager F Marcuzzi (Roccachiaro Audace, 1); "
    "top scorer Emanuele Farina (Roccasole Fortitudo, 2)\n"
    "Season awards, Sorvanta Primera: player H\xE9" "ctor Rubio (Deportivo Puerto Calmar, 864); "
    "young player Roberto Quesada (Deportivo Puerto Calmar, 841); "
    "manager B Olmedilla (Dur\xE1nruza Sporting, 1); top scorer P\xE5l Nesse (Miradejo CF, 1)\n"
    "Season awards, Sorvanta Segunda: player Kirill Mironov (Loradal CF, 888); "
    "young player Joshua Nuttall (Loradal CF, 883); manager V Heredia (Loradal CF, 2); "
    "top scorer Joshua Nuttall (Loradal CF, 1)\n";
constexpr uint64_t kExpectedSaveHash = 0x0c7858c84c613498ull;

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
    options.userClub = 1;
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
