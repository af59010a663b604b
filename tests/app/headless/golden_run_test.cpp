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
    "Table Harland Premier Division: 1 Holmoor Athletic 84, 2 Marrowdale United 79 .. 20 Ashdale United 16\n"
    "Relegated from Harland Premier Division: Crowdale Rangers, Brackbridge Athletic, Ashdale United\n"
    "Table Harland Championship: 1 Thornmoor Athletic 89, 2 Brombury United 71 .. 20 Fenton Borough 29\n"
    "Promoted from Harland Championship: Thornmoor Athletic, Brombury United, Brommoor Wanderers\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 76, 2 Lochmory United 75 .. 12 Port Calder Thistle 25\n"
    "Relegated from Caledrun Premier League: Port Calder Thistle\n"
    "Table Caledrun First Division: 1 Craighame United 65, 2 Glenton Academicals 62 .. 10 Lochburn County "
    "27\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 81, 2 Rosenburg Sportfreunde 70 .. 18 Bachstadt "
    "Fortuna 25\n"
    "Relegated from Oberstrand Erste Liga: Lindenstadt Kickers, Bachstadt Fortuna\n"
    "Table Oberstrand Zweite Liga: 1 Oberbach Sportfreunde 73, 2 Waldtal SV 72 .. 18 Kranzberg Fortuna 22\n"
    "Promoted from Oberstrand Zweite Liga: Oberbach Sportfreunde, Waldtal SV\n"
    "Table Valmorie Division Une: 1 Fontlac Athl\xC3\xA9tique 79, 2 Valmer Union 77 .. 20 Clerbourg Avenir "
    "17\n"
    "Relegated from Valmorie Division Une: Montmer Athl\xC3\xA9tique, Montsac Sporting, Clerbourg Avenir\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 79, 2 Rochmer Olympique 69 .. 20 Beausac Avenir 32\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, Rochmer Olympique, \xC3\x89toile de Saint-Aubrac\n"
    "Table Castelmara Serie Prima: 1 Borgobianca Calcio 93, 2 Pietrarosa Audace 83 .. 20 Vallerosa Audace "
    "23\n"
    "Relegated from Castelmara Serie Prima: Portonero Calcio, Borgofiore Fortitudo, Vallerosa Audace\n"
    "Table Castelmara Serie Seconda: 1 Santaalto Fortitudo 73, 2 Vallechiaro Fortitudo 72 .. 20 Fontefiore "
    "Sportiva 19\n"
    "Promoted from Castelmara Serie Seconda: Santaalto Fortitudo, Vallechiaro Fortitudo, Roccasole "
    "Fortitudo\n"
    "Table Sorvanta Primera: 1 Alcandejo Uni\xC3\xB3n 77, 2 Cerromares Juventud 75 .. 20 Espim\xC3\xB3n "
    "Sporting 17\n"
    "Relegated from Sorvanta Primera: Cerrovera CF, Espidejo Racing, Espim\xC3\xB3n Sporting\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 74, 2 Galaruza Uni\xC3\xB3n 67 .. 20 Alcanruza CF 30\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Galaruza Uni\xC3\xB3n, Dur\xC3\xA1ntillo CF\n"
    "Cup Harland League Cup: Kestwick Albion\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Aublac \xC3\x89toile\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Marcourt Union\n"
    "Cup Oberstrand Pokal: Steinberg Union\n"
    "Cup Castelmara Cup: Borgobianca Calcio\n"
    "Cup Caledrun Cup: Lochmory United\n"
    "Cup Sorvanta Cup: Dur\xC3\xA1nvera Juventud\n"
    "Cup Valmorie League Cup: Marcourt Union\n"
    "Cup Caledrun League Cup: Benwick Thistle\n"
    "Top scorers: C Sutcliffe (Marrowdale United) 22, G Thornber (Marbury Harriers) 20, J Ormerod (Aldley "
    "City) 19\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -10\n"
    "Ledger this season: wages 1434251, sponsor 400000, television 1103000, gate 891440\n"
    "Centres: training level 4 at 52%, medical level 4 at 52%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 658, biggest fee 8200000 (I Cabrera, Galatillo Deportivo to Hondogal "
    "Uni\xC3\xB3n)\n"
    "Loans: 5 players away on loan, 3 loans under way\n"
    "Season awards, Harland Premier Division: player Tommaso Benedetti (Marrowdale United, average mark 8.87 "
    "of 10); young player Reece Cragg (Brombridge Rovers, average mark 8.57 of 10); manager N Greenhalgh "
    "(Holmoor Athletic, job security +1 a match); top scorer Callum Sutcliffe (Marrowdale United, 20 goals)\n"
    "Season awards, Harland Championship: player Ben Copley (Thornmoor Athletic, average mark 8.84 of 10); "
    "young player Philip Cragg (Thornmoor Athletic, average mark 8.43 of 10); manager T Birtwhistle "
    "(Thornmoor Athletic, job security +1 a match); top scorer Darren Fenwick (Langdale Albion, 16 goals)\n"
    "Inbox over the run: 1362 messages: 1227 news, 56 from the physio, 39 about fixtures, 14 from clubs, 13 "
    "from the coach, 12 from the board, 1 from the press\n"
    "The last 3 messages:\n"
    "  2009-07-19, from L Fenwick: C Gledhill fit again\n"
    "    C Gledhill has recovered and is back in training.\n"
    "  2009-07-23, from News: No deal for T Kershaw\n"
    "    The \xC2\xA3" "775,000 move of T Kershaw from Aldham Rangers to Benamares Racing is off: the player "
    "said no.\n"
    "  2009-07-25, from News: C Ormerod and Bromham Borough\n"
    "    C Ormerod's future at Bromham Borough is being discussed.\n"
    "Waiting: 0\n";
constexpr uint64_t kExpectedSaveHash = 0x9dbcf43f2a879a82ull;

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
