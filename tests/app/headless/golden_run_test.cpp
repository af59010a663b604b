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
// Compared as a whole with the report once the "Saved" line is cut out, so a single changed
// character fails the test. Accented names are written as UTF-8 bytes. The pound sign's literal is
// closed before "4,250" because a hex escape takes in all hex digits that follow, and would
// otherwise swallow the 4.
constexpr const char* kExpectedReport =
    "New game, seed 7\n"
    "The board of Stanton Athletic (club 40) agreed a wage of 43000 a year for 1 year\n"
    "Season 2008/09 ends\n"
    "Table Harland Premier Division: 1 Kestbury Harriers 83, 2 Marrowdale United 79 .. 20 Brackbridge "
    "Athletic 22\n"
    "Relegated from Harland Premier Division: Ashton Rangers, Ashdale United, Brackbridge Athletic\n"
    "Table Harland Championship: 1 Thornmoor Athletic 84, 2 Langdale Albion 73 .. 20 Aldfield Wanderers 28\n"
    "Promoted from Harland Championship: Thornmoor Athletic, Langdale Albion, Brombury United\n"
    "Table Caledrun Premier League: 1 Auchrig Albion 75, 2 Lochmory United 71 .. 12 Balton Academicals 32\n"
    "Relegated from Caledrun Premier League: Balton Academicals\n"
    "Table Caledrun First Division: 1 Craighame United 73, 2 Glenton Academicals 64 .. 10 Strathmory Rovers "
    "28\n"
    "Promoted from Caledrun First Division: Craighame United\n"
    "Table Oberstrand Erste Liga: 1 Hochdorf Eintracht 73, 2 Altdorf FC 70 .. 18 Lindenstadt Kickers 19\n"
    "Relegated from Oberstrand Erste Liga: Waldbach Kickers, Lindenstadt Kickers\n"
    "Table Oberstrand Zweite Liga: 1 Tannberg SV 75, 2 Bachfeld Sportfreunde 72 .. 18 Lindendorf Viktoria "
    "16\n"
    "Promoted from Oberstrand Zweite Liga: Tannberg SV, Bachfeld Sportfreunde\n"
    "Table Valmorie Division Une: 1 Belbourg Athl\xC3\xA9tique 88, 2 Aublac \xC3\x89toile 75 .. 20 Clerbourg "
    "Avenir 22\n"
    "Relegated from Valmorie Division Une: Rochgnac Stade, Belcourt Avenir, Clerbourg Avenir\n"
    "Table Valmorie Division Deux: 1 Rochlac Stade 78, 2 \xC3\x89toile de Saint-Aubrac 75 .. 20 Fontbourg "
    "Sporting 34\n"
    "Promoted from Valmorie Division Deux: Rochlac Stade, \xC3\x89toile de Saint-Aubrac, Valbourg Union\n"
    "Table Castelmara Serie Prima: 1 Borgobianca Calcio 83, 2 Pietrarosa Audace 68 .. 20 Portonero Calcio "
    "20\n"
    "Relegated from Castelmara Serie Prima: Santarosa Pro, Borgofiore Fortitudo, Portonero Calcio\n"
    "Table Castelmara Serie Seconda: 1 Vallechiaro Fortitudo 83, 2 Roccabianca Virtus 75 .. 20 Borgochiaro "
    "Pro 30\n"
    "Promoted from Castelmara Serie Seconda: Vallechiaro Fortitudo, Roccabianca Virtus, Roccasole Fortitudo\n"
    "Table Sorvanta Primera: 1 Cerromares Juventud 83, 2 Dur\xC3\xA1nvera Juventud 73 .. 20 Espim\xC3\xB3n "
    "Sporting 12\n"
    "Relegated from Sorvanta Primera: Navaruza Uni\xC3\xB3n, Espidejo Racing, Espim\xC3\xB3n Sporting\n"
    "Table Sorvanta Segunda: 1 Galaruza Uni\xC3\xB3n 82, 2 Loradal CF 79 .. 20 Cerrom\xC3\xB3n Sporting 33\n"
    "Promoted from Sorvanta Segunda: Galaruza Uni\xC3\xB3n, Loradal CF, Benabosa CF\n"
    "Cup Harland League Cup: Kestbury Harriers\n"
    "Cup Continental League: Deportivo Puerto Calmar\n"
    "Cup Continental Shield: Aublac \xC3\x89toile\n"
    "Cup Harland Association Cup: Kestbury Harriers\n"
    "Cup Valmorie Cup: Belbourg Athl\xC3\xA9tique\n"
    "Cup Oberstrand Pokal: Hochdorf Eintracht\n"
    "Cup Castelmara Cup: Villanero Virtus\n"
    "Cup Caledrun Cup: Auchrig Albion\n"
    "Cup Sorvanta Cup: Espibosa Sporting\n"
    "Cup Valmorie League Cup: Montmer Athl\xC3\xA9tique\n"
    "Cup Caledrun League Cup: Glenton Academicals\n"
    "Top scorers: T Malaurie (Belbourg Athl\xC3\xA9tique) 20, R Cavallari (Aurelia Marina Calcio) 20, C "
    "Thibaud (Fontlac Athl\xC3\xA9tique) 19\n"
    "Advanced 400 of 400 days\n"
    "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
    "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
    "Manager: Alex Morrow at club 40 (Stanton Athletic), job security -8\n"
    "Ledger this season: wages 1434251, sponsor 400000, television 1083000, gate 810080\n"
    "Centres: training level 4 at 51%, medical level 4 at 52%, business level 4 at 55%, stadium level 3 at "
    "57%\n"
    "Inbox: 0 delivered, 0 waiting\n"
    "Transfers in the last year: 627, biggest fee 7700000 (K Lekkas, Cerrovera CF to Marrowdale United)\n"
    "Loans: 6 players away on loan, 2 loans under way\n"
    "Season awards, Harland Premier Division: player Sam Lumb (Marrowdale United, average mark 8.96 of 10); "
    "young player Carl Ackroyd (Kestbury Harriers, average mark 8.48 of 10); manager D Daventry (Kestbury "
    "Harriers, job security +1 a match); top scorer Sam Lumb (Marrowdale United, 17 goals)\n"
    "Season awards, Harland Championship: player Andrew Calloway (Brombury United, average mark 10.00 of "
    "10); young player Philip Cragg (Thornmoor Athletic, average mark 8.27 of 10); manager T Birtwhistle "
    "(Thornmoor Athletic, job security +1 a match); top scorer Adam Scholey (Standale Athletic, 14 goals)\n"
    "Inbox over the run: 1452 messages: 1325 news, 52 from the physio, 39 about fixtures, 14 from the coach, "
    "11 from clubs, 10 from the board, 1 from the press\n"
    "The last 3 messages:\n"
    "  2009-07-24, from News: Brackbridge Athletic lose H Pilling\n"
    "    H Pilling of Brackbridge Athletic is out for 6 weeks.\n"
    "  2009-07-26, from News: Whispers about C Lumb\n"
    "    Word is that Langdale Albion will pay C Lumb \xC2\xA3" "4,250 a week.\n"
    "  2009-07-26, from News: W Brindle out for 6 weeks\n"
    "    I Varley will be without W Brindle for 6 weeks.\n"
    "Waiting: 0\n";
// The HashFile result for the save. A mismatch prints the new value in this same form, but says
// only that the bytes differ, not where.
constexpr uint64_t kExpectedSaveHash = 0x01a40f64a196744cull;

// The first byte offset at which the text stops being UTF-8 (overlong forms, surrogates and code points
// beyond U+10FFFF included), or npos when it is UTF-8 throughout.
size_t FirstNonUtf8(const std::string& text)
{
    // No step in the loop head: i moves on by a whole sequence at the end of the body, so it
    // stands on a lead byte at the start of each round.
    for (size_t i = 0; i < text.size();)
    {
        // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and
        // miss the range checks below.
        const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
        const uint8_t lead = byte(i);
        // The length follows from the lead byte. 0 marks bytes that cannot lead: 0x80 to 0xBF only
        // continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upward
        // would pass U+10FFFF.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4              ? 4
                                                                          : 0;
        // Checked before any following byte is read. "\xE2\x82" claims three bytes but has two, so
        // its offset 0 is returned.
        if (length == 0 || i + length > text.size()) return i;
        // The shift keeps just the lead's payload bits: five for a length of 2 (0x1F), four for 3
        // (0x0F), three for 4 (0x07).
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
        {
            // A following byte must look like 10xxxxxx. In "Rivi\xE8re" the 0xE8 asks for two of
            // them, but 'r' is 0x72, so offset 4 is returned.
            if ((byte(i + k) & 0xC0) != 0x80) return i;
            // Each following byte adds six bits: for C3 A9, 3 << 6 | 0x29 gives 0xE9.
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length; anything lower is an
        // overlong form. Entry 0 is never reached, as length 0 has already returned.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The lead byte alone does not rule these out: ED A0 80 decodes to 0xD800, a surrogate,
        // and F4 90 80 80 to 0x110000, just past the end.
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string::npos;
}

// FNV-1a over the file's bytes: enough to tell two saves apart.
uint64_t HashFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields no
    // bytes, and the result is then the bare starting value.
    std::ifstream in(path, std::ios::binary);
    uint64_t hash = 0xcbf29ce484222325ull;
    // The streambuf iterator hands over raw bytes; formatted reading would skip white space.
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
    {
        // The cast stops a negative char from being sign-extended and flipping the upper 56 bits.
        // The XOR comes before the multiplication, as FNV-1a demands, and the product wraps modulo
        // 2^64 by design.
        hash ^= static_cast<uint8_t>(*it);
        hash *= 0x100000001b3ull;
    }
    return hash;
}
} // namespace

// Two runs: the first plays and saves the seeded game and is held against both expected values,
// the second loads that save and checks only the encoding of what it prints.
TEST(GoldenRun, SeededGameWithHumanManagerOver400Days)
{
    const std::string save = (FreshTestFolder() / "golden.sav").string();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    // These settings are part of the expected values: the seed, the 400 days, club 40 and the last
    // 3 messages all appear in the report, so changing one here means renewing the constants.
    options.seed = 7;
    options.days = 400;
    options.userClub = 40;
    options.saveFile = save;
    options.listInbox = true;
    options.inboxShown = 3;

    const RunResult run = RunWith(options);
    // A copy to cut from; run.report stays whole for the UTF-8 check further down.
    std::string report = run.report;
    ASSERT_EQ(run.exitCode, kHeadlessOk) << report;
    // This line carries the scratch folder's path, which is no part of the game's outcome, so it
    // is removed before the comparison.
    const std::string savedLine = "Saved " + save + "\n";
    const size_t saved = report.find(savedLine);
    // Must stop the test here: erase with npos as its position would throw.
    ASSERT_NE(saved, std::string::npos) << report;
    report.erase(saved, savedLine.size());
    EXPECT_EQ(report, kExpectedReport);
    char hash[32];
    // The cast fits the argument to %llx, since uint64_t is plain unsigned long on some platforms.
    std::snprintf(hash, sizeof(hash), "0x%016llx", static_cast<unsigned long long>(HashFile(save)));
    EXPECT_EQ(HashFile(save), kExpectedSaveHash) << "save hash " << hash;

    // Everything the runner prints is UTF-8: the season's report, and the saved game's standings, whose people
    // carry the accented names of the content's code page.
    EXPECT_EQ(FirstNonUtf8(run.report), std::string::npos) << run.report;
    HeadlessOptions loaded;
    loaded.contentFolder = TOLVANE_SAMPLE_ROOT;
    loaded.loadFile = save;
    // No day is played, so the standings printed are those of the loaded save.
    loaded.days = 0;
    loaded.standings = true;
    loaded.listInbox = true;
    const RunResult again = RunWith(loaded);
    ASSERT_EQ(again.exitCode, kHeadlessOk) << again.report;
    const size_t bad = FirstNonUtf8(again.report);
    // On failure the message shows up to 80 bytes starting at the offending one.
    EXPECT_EQ(bad, std::string::npos) << again.report.substr(bad == std::string::npos ? 0 : bad, 80);
}

TEST(GoldenRun, TheUtf8CheckTellsTheCodePagesBytesApart)
{
    // One sample for each sequence length from 1 to 4, with two of length 2.
    for (const char* good : {"plain", "Rub\xC3\xA9n", "\xD0\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
        EXPECT_EQ(FirstNonUtf8(good), std::string::npos) << good;
    // In turn: a continuation byte as lead, a lead followed by plain letters, an overlong form, a
    // surrogate, a code point beyond U+10FFFF, and a sequence cut short. The first two are how
    // single-byte code page text shows itself.
    for (const char* bad : {"Ale\x9A", "Rivi\xE8re", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_NE(FirstNonUtf8(bad), std::string::npos) << bad;
}
