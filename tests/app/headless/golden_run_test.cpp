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
    "Table Harland Premier Division: 1 Kestbury Harriers 89, 2 Langham Athletic 76 .. 20 Marmoor Rangers "
    "27\n"
    "Relegated from Harland Premier Division: Ashdale United, Holdale Wanderers, Marmoor Rangers\n"
    "Table Harland Championship: 1 Brommoor Wanderers 78, 2 Kestfield Albion 70 .. 20 Stanton Athletic "
    "25\n"
    "Promoted from Harland Championship: Brommoor Wanderers, Kestfield Albion, Crowley Wanderers\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 93, 2 Craigton Star 81 .. 12 Kildee Rovers 15\n"
    "Relegated from Caledrun Premier League: Kildee Rovers\n"
    "Table Caledrun First Division: 1 Ardmore Star 57, 2 Kilmory Star 55 .. 10 Craigburn Albion 29\n"
    "Promoted from Caledrun First Division: Ardmore Star\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 71, 2 Unterstadt FC 69 .. 18 Hochtal Eintracht 25\n"
    "Relegated from Oberstrand Erste Liga: Bachburg SV, Hochtal Eintracht\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 75, 2 Oberbach Sportfreunde 70 .. 18 Kranzberg Fortuna "
    "16\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Oberbach Sportfreunde\n"
    "Table Valmorie Division Une: 1 Aublac Étoile 75, 2 Olympique Clermoraine 75 .. 20 Montmer "
    "Athlétique 14\n"
    "Relegated from Valmorie Division Une: Belcourt Avenir, Rochgnac Stade, Montmer Athlétique\n"
    "Table Valmorie Division Deux: 1 Étoile de Saint-Aubrac 74, 2 Montcourt Union 73 .. 20 Fontbourg "
    "Sporting 29\n"
    "Promoted from Valmorie Division Deux: Étoile de Saint-Aubrac, Montcourt Union, Rochlac Stade\n"
    "Table Castelmara Serie Prima: 1 Valleverde Virtus 82, 2 Vallefiore Sportiva 81 .. 20 Torreverde "
    "Calcio 27\n"
    "Relegated from Castelmara Serie Prima: Portonero Calcio, Santabianca Calcio, Torreverde Calcio\n"
    "Table Castelmara Serie Seconda: 1 Castelnero Virtus 81, 2 Santaalto Fortitudo 80 .. 20 Pietranero "
    "Sportiva 24\n"
    "Promoted from Castelmara Serie Seconda: Castelnero Virtus, Santaalto Fortitudo, Vallechiaro "
    "Fortitudo\n"
    "Table Sorvanta Primera: 1 Deportivo Puerto Calmar 79, 2 Cerromares Juventud 76 .. 20 Espibosa "
    "Sporting 27\n"
    "Relegated from Sorvanta Primera: Espidejo Racing, Espimón Sporting, Espibosa Sporting\n"
    "Table Sorvanta Segunda: 1 Miravera Juventud 83, 2 Cerrodal Atlético 77 .. 20 Loraruza Racing 18\n"
    "Promoted from Sorvanta Segunda: Miravera Juventud, Cerrodal Atlético, Durántillo CF\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Olympique Clermoraine\n"
    "Cup Continental Shield: Aublac Étoile\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Fontlac Athlétique\n"
    "Cup Oberstrand Pokal: Unterstadt FC\n"
    "Cup Castelmara Cup: Valleverde Virtus\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Benaruza Unión\n"
    "Cup Valmorie League Cup: Belcourt Avenir\n"
    "Cup Caledrun League Cup: Lochburn County\n"
    "Top scorers: S Haworth (Kestbury Harriers) 22, D Lumsden (Kestfield Albion) 22, B Pizzuti "
    "(Fonterosa Sportiva) 21\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -1\n"
    "Ledger this season: wages 1420881, sponsor 300000, television 1080000, gate 1464460\n"
    "Centres: training level 4 at 51%, medical level 4 at 51%, business level 4 at 54%, stadium level 3 "
    "at 57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 694, biggest fee 8600000 (F Villard, Olympique Clermoraine to Aublac "
    "Étoile)\n"
    "Loans: 4 players away on loan, 4 loans under way\n"
    "Season awards, Harland Premier Division: player Richard Stansfield (Kestwick Albion, average mark "
    "9.50 of 10); young player Timo Wendland (Kestbury Harriers, average mark 8.68 of 10); manager N "
    "Quarrie (Bromham Borough, job security +1 a match); top scorer Rubén Bermúdez (Marbury Harriers, 17 "
    "goals)\n"
    "Season awards, Harland Championship: player Joshua Walmsley (Kestfield Albion, average mark 9.00 of "
    "10); young player Frank Haworth (Brommoor Wanderers, average mark 8.55 of 10); manager R Ingleby "
    "(Brommoor Wanderers, job security +1 a match); top scorer Derek Lumsden (Kestfield Albion, 22 "
    "goals)\n"
    "Inbox over the run: 1402 messages: 1297 news, 39 about fixtures, 33 from the physio, 19 from the "
    "board, 10 from the coach, 3 from clubs, 1 from the press\n"
    "The last 3 messages:\n"
    "  2009-07-25, from News: Whispers about S Lathom\n"
    "    Word is that Brombury United will pay S Lathom £4,250 a week.\n"
    "  2009-07-25, from News: Ashdale United lose S Wardle\n"
    "    S Wardle of Ashdale United is out for 7 weeks.\n"
    "  2009-07-26, from News: Whispers about D Lathom\n"
    "    Word is that Aldfield Wanderers will pay D Lathom £2,250 a week.\n"
    "Waiting: 0\n";
constexpr uint64_t kExpectedSaveHash = 0xf293e59f4a2b5136ull;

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
