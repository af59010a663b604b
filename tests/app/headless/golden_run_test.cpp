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
constexpr const char* kExpectedReport = "New game, seed 7\n"
                                        "Advanced 400 of 400 days\n"
                                        "Date: 2009-07-27 00:00 (day 400 of the game, seed 7)\n"
                                        "World: 16 countries, 220 cities, 219 stadiums, 223 clubs, 5367 players\n"
                                        "Manager: Alex Morrow at club 1 (Dinamo Brakograd), job security 0\n"
                                        "Ledger this season: wages 154926, sponsor 663000, television 0, gate 188888\n"
                                        "Centres: training level 2 at 42%, medical level 2 at 41%, business level 2 "
                                        "at 48%, stadium level 5 at 62%\n"
                                        "Inbox: 66 delivered, 0 waiting\n";
constexpr uint64_t kExpectedSaveHash = 0xdf7cb3801619f025ull;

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
