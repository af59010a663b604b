// The golden run: a seeded headless game with a human manager in a league that plays, played for 400 days (a
// whole season and its report) and saved. Its report and the hash of its save file are kept in
// golden/golden_run.txt, so any change to what the game does shows up. When a change is meant to alter the game,
// write it anew (TOLVANE_UPDATE_GOLDENS=1) and give the reason in the commit.
#include "support/headless_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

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
    char hash[40];
    std::snprintf(hash, sizeof(hash), "Save hash: 0x%016llx\n", static_cast<unsigned long long>(HashFile(save)));
    const std::string golden = std::string(TOLVANE_HEADLESS_GOLDEN_DIR) + "/golden_run.txt";
    if (const char* update = std::getenv("TOLVANE_UPDATE_GOLDENS"); update != nullptr && update[0] == '1')
        std::ofstream(golden, std::ios::binary) << report << hash;
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(report + hash, expected);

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
