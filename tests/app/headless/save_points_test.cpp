// A game saved at the moments a player is likeliest to save it (match days and the days after, offers and
// loans half-negotiated, a player away on loan, the eve of the manager's match, the season's end) loads back
// to the same game: saved again at once it gives the same file, and played on for ten days it gives the file
// of the same game played straight through. The game that goes straight through never saves before the day it
// is compared on, so a save that changed the game it was taken from shows too; a difference is named by its
// chunk and record.
//
// TOLVANE_SAVE_POINTS_LONG=1 adds the long form: on the large world, the game saved and loaded again every
// day for two seasons, compared each day with the game that never stopped; TOLVANE_SAVE_POINTS_SEED picks its
// game (5 by default).
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/season_report.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
std::string Bytes(const std::filesystem::path& path)
{
    std::string content(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(content.data(), static_cast<std::streamsize>(content.size()));
    return content;
}

// The chunk stream of a save file: its blocks unpacked one after the other, up to the filler.
std::string Unpacked(const std::string& file)
{
    std::string out;
    size_t at = 0;
    while (at + 8 <= file.size())
    {
        cRecordReader sizes(reinterpret_cast<const uint8_t*>(file.data()) + at, 8);
        const uint32_t packed = sizes.U32(0), raw = sizes.U32(4);
        if (packed == 0 || raw == 0 || at + 8 + packed > file.size()) break;
        std::string block(raw, '\0');
        uLongf size = raw;
        if (uncompress(reinterpret_cast<Bytef*>(block.data()), &size,
                       reinterpret_cast<const Bytef*>(file.data()) + at + 8, packed) != Z_OK)
            break;
        out.append(block, 0, size);
        at += 8 + packed;
    }
    return out;
}

// Whether a chunk header starts at the offset: a tag of capitals, digits and underscores, ended and padded
// with zeros. Some chunks write more than their records, so headers are found by their shape.
bool IsChunkHeaderAt(const std::string& raw, size_t at)
{
    if (at + SaveChunkHeader::kSize > raw.size()) return false;
    size_t length = 0;
    while (length < SaveChunkHeader::kTagSize && raw[at + 7 + length] != 0)
    {
        const char c = raw[at + 7 + length++];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    if (length < 2 || length == SaveChunkHeader::kTagSize) return false;
    for (size_t i = length; i < SaveChunkHeader::kTagSize; ++i)
        if (raw[at + 7 + i] != 0) return false;
    return true;
}

// Where two save files first differ: "" when they are the same, else the chunk and the record.
std::string FirstDifference(const std::string& fileA, const std::string& fileB)
{
    if (fileA == fileB) return "";
    const std::string a = Unpacked(fileA), b = Unpacked(fileB);
    size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    if (first == a.size() && first == b.size()) return "the filler after the chunks";
    size_t at = first;
    while (at > 0 && !IsChunkHeaderAt(a, at))
        --at;
    while (at > 0 && IsChunkHeaderAt(a, at - 1)) // a tag's own tail has a tag's shape too
        --at;
    if (!IsChunkHeaderAt(a, at)) return "byte " + std::to_string(first) + " of the chunks";
    uint8_t raw[SaveChunkHeader::kSize];
    std::copy_n(a.data() + at, SaveChunkHeader::kSize, raw);
    const SaveChunkHeader header = SaveChunkHeader::Unpack(raw);

    const std::string name = std::string("chunk \"") + header.tag + "\"";
    if (first < at + SaveChunkHeader::kSize) return name + ", its header";
    const size_t offset = first - at - SaveChunkHeader::kSize;
    if (header.recordSize == 0 || offset >= size_t(header.recordCount) * header.recordSize)
        return name + ", byte " + std::to_string(offset) + " (after its records)";
    return name + ", record " + std::to_string(offset / header.recordSize + 1) + " of " +
           std::to_string(header.recordCount) + ", byte " + std::to_string(offset % header.recordSize);
}

bool AnyLoan(const cGameCore& core, bool away)
{
    for (const cLoanOffer* e = core.loans.First(); e; e = core.loans.Next(e))
        if ((e->GetState() == cLoanOffer::kOnLoan) == away) return true;
    return false;
}

bool AnyOfferIn(const cGameCore& core, uint32_t state)
{
    for (const cTransferOffer* o = core.transfers.First(); o; o = core.transfers.Next(o))
        if (o->GetState() == state) return true;
    return false;
}

const cFixtureDay* FixtureDayAt(const cGameCore& core, int32_t daysAhead)
{
    cDateTime date = core.clock.GetDate();
    for (int32_t i = 0; i < daysAhead; ++i)
        date.NextDay();
    for (int32_t i = 0; i > daysAhead; --i)
        date.PreviousDay();
    return core.compSystem.GetFixSystem().GetDay(date);
}

bool LeagueMatchesOn(const cGameCore& core, int32_t daysAhead)
{
    const cFixtureDay* day = FixtureDayAt(core, daysAhead);
    if (!day) return false;
    for (const auto& fixture : day->GetFixtures())
        if (const cPnPComp* comp = fixture->GetPnPComp(); comp && comp->HasLeagueFlag() && !fixture->IsFriendly())
            return true;
    return false;
}

bool EveOfOwnMatch(const cGameCore& core)
{
    const cFixtureDay* day = FixtureDayAt(core, 1);
    return core.users.GetCurrentClubRef().IsSet() && day &&
           day->FindClubFixture(core.users.GetCurrentClubRef(), RecordRef(), false);
}

struct SavePoint
{
    const char* what;
    std::function<bool(const cGameCore&)> holds;
    int32_t day = 0; // the day it was saved on; 0 while it has not come
};

std::vector<SavePoint> Points(bool manager, bool seasonEnd)
{
    std::vector<SavePoint> points = {
        {"a league match day", [](const cGameCore& c) { return LeagueMatchesOn(c, 0); }},
        {"the day after a league match day", [](const cGameCore& c) { return LeagueMatchesOn(c, -1); }},
        {"a transfer negotiated", [](const cGameCore& c)
         {
             return AnyOfferIn(c, cTransferOffer::kSentToSeller) || AnyOfferIn(c, cTransferOffer::kCounterProposal) ||
                    AnyOfferIn(c, cTransferOffer::kPlayerAsked);
         }},
        {"a transfer completing", [](const cGameCore& c) { return AnyOfferIn(c, cTransferOffer::kCompletion); }},
        {"a loan negotiated", [](const cGameCore& c) { return AnyLoan(c, false); }},
        {"a player away on loan", [](const cGameCore& c) { return AnyLoan(c, true); }},
    };
    if (manager) points.push_back({"the eve of the manager's match", EveOfOwnMatch});
    if (seasonEnd) points.push_back({"the season's last day", [](const cGameCore& c) { return IsSeasonReportDay(c); }});
    return points;
}

struct World
{
    const char* root;
    std::vector<int32_t> countries;
    int32_t seed;
    int32_t userClub; // 0: no human manager
    int32_t firstDay; // points are looked for from this day on
    int32_t lastDay;  // ... up to this one
    bool seasonEnd;
};

class SavePoints : public testing::TestWithParam<World>
{
public:
    static constexpr int32_t kPlayOn = 10;

    void SetUp() override { folder = FreshTestFolder(); }

    void StartGame(cHeadlessGame& game) const
    {
        ASSERT_EQ(game.NewGame(GetParam().root, GetParam().seed, GetParam().countries), 0);
        if (GetParam().userClub != 0)
        {
            ASSERT_EQ(game.JoinAsManager(GetParam().userClub), 0);
        }
    }

    std::filesystem::path At(size_t i) const { return folder / ("at" + std::to_string(i) + ".sav"); }
    std::filesystem::path Later(size_t i) const { return folder / ("later" + std::to_string(i) + ".sav"); }

    // The game that saves: each point the first day it holds, and nothing else.
    void PlaySaving()
    {
        cHeadlessGame game;
        ASSERT_NO_FATAL_FAILURE(StartGame(game));
        for (int32_t day = 1; day <= GetParam().lastDay; ++day)
        {
            ASSERT_EQ(game.AdvanceDays(1), 1) << "day " << day;
            if (day < GetParam().firstDay) continue;
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].day == 0 && points[i].holds(*game.GetCore()))
                {
                    points[i].day = day;
                    ASSERT_EQ(game.SaveGame(At(i).string()), 0) << points[i].what;
                }
        }
    }

    // The same game played straight through, saved only on each point's tenth day after.
    void PlayStraight()
    {
        int32_t last = 0;
        for (const SavePoint& point : points)
            last = std::max(last, point.day + kPlayOn);
        cHeadlessGame game;
        ASSERT_NO_FATAL_FAILURE(StartGame(game));
        for (int32_t day = 1; day <= last; ++day)
        {
            ASSERT_EQ(game.AdvanceDays(1), 1) << "day " << day;
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].day != 0 && day == points[i].day + kPlayOn)
                {
                    ASSERT_EQ(game.SaveGame(Later(i).string()), 0) << points[i].what;
                }
        }
    }

    std::filesystem::path folder;
    std::vector<SavePoint> points = Points(GetParam().userClub != 0, GetParam().seasonEnd);
};

std::string NameOf(const testing::TestParamInfo<World>& info)
{
    return "Seed" + std::to_string(info.param.seed) +
           (info.param.userClub ? "Manager" + std::to_string(info.param.userClub) : std::string("NoManager"));
}
} // namespace

// Each point, loaded and saved again at once, gives its own file back; loaded and played on for ten days it
// gives the file of the game that went straight through.
TEST_P(SavePoints, EveryPointLoadsAndPlaysOnAsTheGameThatWentOn)
{
    ASSERT_NO_FATAL_FAILURE(PlaySaving());
    ASSERT_NO_FATAL_FAILURE(PlayStraight());
    const std::filesystem::path again = folder / "again.sav";
    for (size_t i = 0; i < points.size(); ++i)
    {
        const SavePoint& point = points[i];
        if (point.day == 0)
        {
            ADD_FAILURE() << "the game never came to: " << point.what;
            continue;
        }
        const std::string where = std::string(point.what) + " (day " + std::to_string(point.day) + ")";
        cHeadlessGame loaded;
        ASSERT_EQ(loaded.LoadGame(GetParam().root, At(i).string()), 0) << where;
        ASSERT_EQ(loaded.SaveGame(again.string()), 0) << where;
        EXPECT_EQ(FirstDifference(Bytes(again), Bytes(At(i))), "") << where << ", saved again at once";
        ASSERT_EQ(loaded.AdvanceDays(kPlayOn), kPlayOn) << where;
        ASSERT_EQ(loaded.SaveGame(again.string()), 0) << where;
        EXPECT_EQ(FirstDifference(Bytes(again), Bytes(Later(i))), "") << where << ", ten days on";
    }
}

// One or two countries of the sample world (their leagues, cups, transfers and loans; the whole world plays the
// same rules and is the long form's) for the first five months, a game with the manager and one without.
INSTANTIATE_TEST_SUITE_P(SampleWorld, SavePoints,
                         testing::Values(World{TOLVANE_SAMPLE_ROOT, {29}, 7, 40, 2, 150, false},
                                         World{TOLVANE_SAMPLE_ROOT, {29, 34}, 9, 0, 2, 200, false}),
                         NameOf);

// The long form: every day for two seasons on the large world, the game saved and loaded again each day,
// against the game that never stopped (saved each day as well, to be compared). One game lives at a time (the
// game core is the process's), so the unbroken game goes first and leaves its daily saves for the other.
TEST(SavePointsLong, EveryDayForTwoSeasonsOnTheLargeWorld)
{
    if (!std::getenv("TOLVANE_SAVE_POINTS_LONG")) GTEST_SKIP() << "set TOLVANE_SAVE_POINTS_LONG=1 to run";
    const char* seedText = std::getenv("TOLVANE_SAVE_POINTS_SEED");
    const int32_t seed = seedText && *seedText ? std::atoi(seedText) : 5;
    // A folder of the seed's own, so that runs of several seeds can go side by side.
    const std::filesystem::path folder =
        std::filesystem::path(TOLVANE_TEST_DATA_DIR) / ("SavePointsLong_seed" + std::to_string(seed));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string root = TOLVANE_SAMPLE_LARGE_ROOT;
    constexpr int32_t kDays = 2 * 365;
    const auto straightFile = [&](int32_t day) { return folder / ("straight" + std::to_string(day) + ".sav"); };
    const std::filesystem::path reloadedFile = folder / "reloaded.sav";
    for (const int32_t userClub : {40, 0})
    {
        const auto start = [&](cHeadlessGame& game)
        {
            ASSERT_EQ(game.NewGame(root, seed), 0);
            if (userClub != 0)
            {
                ASSERT_EQ(game.JoinAsManager(userClub), 0);
            }
        };
        {
            cHeadlessGame straight;
            ASSERT_NO_FATAL_FAILURE(start(straight));
            for (int32_t day = 1; day <= kDays; ++day)
            {
                ASSERT_EQ(straight.AdvanceDays(1), 1) << "day " << day;
                ASSERT_EQ(straight.SaveGame(straightFile(day).string()), 0);
            }
        }
        cHeadlessGame reloaded;
        ASSERT_NO_FATAL_FAILURE(start(reloaded));
        for (int32_t day = 1; day <= kDays; ++day)
        {
            ASSERT_EQ(reloaded.AdvanceDays(1), 1) << "day " << day;
            ASSERT_EQ(reloaded.SaveGame(reloadedFile.string()), 0);
            ASSERT_EQ(FirstDifference(Bytes(reloadedFile), Bytes(straightFile(day))), "")
                << "seed " << seed << ", manager at club " << userClub << ", day " << day;
            std::filesystem::remove(straightFile(day));
            ASSERT_EQ(reloaded.LoadGame(root, reloadedFile.string()), 0) << "day " << day;
        }
    }
}
