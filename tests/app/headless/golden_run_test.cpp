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
    "The board of Stanton Athletic (club 40) agreed a wage of 43000 a year for 1 year\n"
    "Season 2008/09 ends\n"
    "Table Harland Premier Division: 1 Kestbury Harriers 84, 2 Marrowdale United 81 .. 20 Brackbridge "
    "Athletic 12\n"
    "Relegated from Harland Premier Division: Ashdale United, Kestton Town, Brackbridge Athletic\n"
    "Table Harland Championship: 1 Thornmoor Athletic 90, 2 Thornford Harriers 76 .. 20 Aldham Rangers "
    "28\n"
    "Promoted from Harland Championship: Thornmoor Athletic, Thornford Harriers, Standale Athletic\n"
    "Table Caledrun Premier League: 1 Lochmory United 78, 2 Inverlochy United 71 .. 12 Ardross County "
    "19\n"
    "Relegated from Caledrun Premier League: Ardross County\n"
    "Table Caledrun First Division: 1 Kilmory Star 65, 2 Craighame United 61 .. 10 Lochburn County 31\n"
    "Promoted from Caledrun First Division: Kilmory Star\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 79, 2 Tannbach Eintracht 64 .. 18 Lindenhausen "
    "Eintracht 26\n"
    "Relegated from Oberstrand Erste Liga: Bachstadt Fortuna, Lindenhausen Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Oberbach Sportfreunde 72, 2 Waldtal SV 67 .. 18 Lindendorf Viktoria "
    "20\n"
    "Promoted from Oberstrand Zweite Liga: Oberbach Sportfreunde, Waldtal SV\n"
    "Table Valmorie Division Une: 1 Aublac \xC3\x89toile 79, 2 Olympique Clermoraine 75 .. 20 Belcourt "
    "Avenir 30\n"
    "Relegated from Valmorie Division Une: Montsac Sporting, Clerbourg Avenir, Belcourt Avenir\n"
    "Table Valmorie Division Deux: 1 Rochmer Olympique 69, 2 Valville Union 67 .. 20 Fontbourg Sporting "
    "31\n"
    "Promoted from Valmorie Division Deux: Rochmer Olympique, Valville Union, \xC3\x89toile de "
    "Saint-Aubrac\n"
    "Table Castelmara Serie Prima: 1 Vallefiore Sportiva 88, 2 Borgobianca Calcio 82 .. 20 Santarosa Pro "
    "20\n"
    "Relegated from Castelmara Serie Prima: Villanero Virtus, Portonero Calcio, Santarosa Pro\n"
    "Table Castelmara Serie Seconda: 1 Villamare Sportiva 70, 2 Castelnero Virtus 67 .. 20 Pietralungo "
    "Calcio 21\n"
    "Promoted from Castelmara Serie Seconda: Villamare Sportiva, Castelnero Virtus, Roccabianca Virtus\n"
    "Table Sorvanta Primera: 1 Hondogal Uni\xC3\xB3n 79, 2 Cerromares Juventud 77 .. 20 Espim\xC3\xB3n "
    "Sporting 19\n"
    "Relegated from Sorvanta Primera: Navaruza Uni\xC3\xB3n, Espidejo Racing, Espim\xC3\xB3n Sporting\n"
    "Table Sorvanta Segunda: 1 Dur\xC3\xA1ntillo CF 78, 2 Loradal CF 77 .. 20 Loraruza Racing 28\n"
    "Promoted from Sorvanta Segunda: Dur\xC3\xA1ntillo CF, Loradal CF, Irudejo Recreativo\n"
    "Cup Harland League Cup: Marrowdale United\n"
    "Cup Continental League: Kestwick Albion\n"
    "Cup Continental Shield: Aublac \xC3\x89toile\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Fontlac Athl\xC3\xA9tique\n"
    "Cup Oberstrand Pokal: Steinbach Viktoria\n"
    "Cup Castelmara Cup: Pietrarosa Audace\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Hondogal Uni\xC3\xB3n\n"
    "Cup Valmorie League Cup: Marcourt Union\n"
    "Cup Caledrun League Cup: Benwick Thistle\n"
    "Top scorers: L Ashworth (Langham Athletic) 23, C Calloway (Kestbury Harriers) 21, E Calvo "
    "(Dur\xC3\xA1nvera Juventud) 21\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -2\n"
    "Ledger this season: wages 1459881, sponsor 900000, television 1134000, gate 986520\n"
    "Centres: training level 4 at 51%, medical level 4 at 51%, business level 4 at 54%, stadium level 3 "
    "at 57%\n"
    "Inbox: 1 delivered, 0 waiting\n"
    "Transfers in the last year: 661, biggest fee 5600000 (I Cabrera, Galatillo Deportivo to Cerromares "
    "Juventud)\n"
    "Loans: 3 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Christoph Malaurie (Kestbury Harriers, average mark "
    "9.00 of 10); young player Lewis Garside (Marrowdale United, average mark 8.37 of 10); manager T "
    "Ashcombe (Brombridge Rovers, job security +1 a match); top scorer Lewis Ashworth (Langham Athletic, "
    "19 goals)\n"
    "Season awards, Harland Championship: player Jordan Fenwick (Thornmoor Athletic, average mark 8.73 "
    "of 10); young player Philip Cragg (Thornmoor Athletic, average mark 8.43 of 10); manager T "
    "Birtwhistle (Thornmoor Athletic, job security +1 a match); top scorer Matthew Cheetham (Thornton "
    "Rovers, 20 goals)\n"
    "Inbox over the run: 1445 messages: 1324 news, 40 about fixtures, 29 from the physio, 19 from the "
    "board, 16 from clubs, 16 from the coach, 1 from the press\n"
    "The last 3 messages:\n"
    "  2009-07-25, from News: K Hartwig snubs Brombridge Rovers\n"
    "    K Hartwig has turned down a move to Brombridge Rovers, though they had agreed \xC2\xA3"
    "2,200,000 with Hochdorf Eintracht.\n"
    "  2009-07-26, from News: T Sutcliffe out for 6 weeks\n"
    "    N Whitlock will be without T Sutcliffe for 6 weeks.\n"
    "  2009-07-27, from News: Deal collapses\n"
    "    The move of L Hollins between Ashley Borough and Marwick City has fallen through; B Sedgewick "
    "had offered \xC2\xA3" "300,000.\n"
    "  1 News [250] Deal collapses\n"
    "Waiting: 0\n";
constexpr uint64_t kExpectedSaveHash = 0x3c95fec3dce15321ull;

// The first byte offset at which the text stops being UTF-8 (overlong forms, surrogates and code points
// beyond U+10FFFF included), or npos when it is UTF-8 throughout.
size_t FirstNonUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
        const uint8_t lead = byte(i);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4              ? 4
                                                                          : 0;
        if (length == 0 || i + length > text.size()) return i;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
        {
            if ((byte(i + k) & 0xC0) != 0x80) return i;
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string::npos;
}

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
    options.listInbox = true;
    options.inboxShown = 3;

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

    // Everything the runner prints is UTF-8: the season's report, and the saved game's standings, whose people
    // carry the accented names of the content's code page.
    EXPECT_EQ(FirstNonUtf8(run.report), std::string::npos) << run.report;
    HeadlessOptions loaded;
    loaded.contentFolder = TOLVANE_SAMPLE_ROOT;
    loaded.loadFile = save;
    loaded.days = 0;
    loaded.standings = true;
    loaded.listInbox = true;
    const RunResult again = RunWith(loaded);
    ASSERT_EQ(again.exitCode, kHeadlessOk) << again.report;
    const size_t bad = FirstNonUtf8(again.report);
    EXPECT_EQ(bad, std::string::npos) << again.report.substr(bad == std::string::npos ? 0 : bad, 80);
}

TEST(GoldenRun, TheUtf8CheckTellsTheCodePagesBytesApart)
{
    for (const char* good : {"plain", "Rub\xC3\xA9n", "\xD0\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
        EXPECT_EQ(FirstNonUtf8(good), std::string::npos) << good;
    for (const char* bad : {"Ale\x9A", "Rivi\xE8re", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_NE(FirstNonUtf8(bad), std::string::npos) << bad;
}
