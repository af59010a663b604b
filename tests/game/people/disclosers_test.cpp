#include "game/people/disclosers.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

#include <map>
#include <string>
#include <vector>

#include "game/people/player.h"
#include "game/people/positions.h"
#include "tools/content/disclosers_writer.h"

namespace
{
// Players by reference with the knowledge the user has of each.
struct Facts : cDiscloserPlayerFacts
{
    std::map<uint32_t, cPlayer*> players;
    std::map<uint32_t, int32_t> knowledge;
    std::map<uint32_t, bool> ownClub;

    const cPlayer* FindPlayer(const RecordRef& ref) const override
    {
        const auto it = players.find(ref.ToWord());
        return it == players.end() ? nullptr : it->second;
    }
    bool IsAtUserClub(const cPlayer& p) const override
    {
        const auto it = ownClub.find(p.GetRef().ToWord());
        return it != ownClub.end() && it->second;
    }
    int32_t GetKnowledgeLevel(const cPlayer& p) const override
    {
        const auto it = knowledge.find(p.GetRef().ToWord());
        return it == knowledge.end() ? 0 : it->second;
    }
    int32_t GetSeasonStat(const cPlayer&, const RecordRef& competition, int32_t cls,
                          DiscloserStat stat) const override
    {
        // Encodes what was asked, so a test can tell the class, the statistic and the competition.
        return competition.index * 10000 + cls * 100 + stat;
    }
};

int32_t PositionOf(PositionCategory category)
{
    for (int32_t p = 1; p <= kPositionCount; ++p)
        if (GetPositionCategory(p) == category) return p;
    return 0;
}

// Thresholds need for ATT DEF GK MID; every id scaled to 100 and in group 1 unless changed.
content::DiscloserRecord Need(uint32_t att, uint32_t def, uint32_t gk, uint32_t mid)
{
    content::DiscloserRecord r;
    r.needAtt = att;
    r.needDef = def;
    r.needGk = gk;
    r.needMid = mid;
    return r;
}

class DisclosersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDiscloserPlayerFacts(&facts);
        records.assign(91, Need(0, 0, 0, 0));
    }
    void TearDown() override { SetDiscloserPlayerFacts(nullptr); }

    void Load()
    {
        const std::vector<uint8_t> file = content::BuildDisclosersFile(records);
        ASSERT_EQ(table.LoadFrom(file.data(), file.size()), 0);
    }

    // A player of another club at the given position category, known at level k.
    RecordRef AddPlayer(uint16_t index, PositionCategory category, int32_t k, uint32_t rating = 500000)
    {
        auto player = std::make_unique<cPlayer>();
        const RecordRef ref(index, kKindPlayer);
        player->SetRef(ref);
        player->Fields().positionWord = static_cast<uint32_t>(PositionOf(category));
        player->SetRating(rating);
        facts.players[ref.ToWord()] = player.get();
        facts.knowledge[ref.ToWord()] = k;
        owned.push_back(std::move(player));
        return ref;
    }

    Facts facts;
    std::vector<content::DiscloserRecord> records;
    std::vector<std::unique_ptr<cPlayer>> owned;
    cDiscloserTable table;
};
} // namespace

TEST_F(DisclosersTest, KnowledgeMustReachTheThresholdOfThePlayersCategory)
{
    records[15 - 1] = Need(2, 4, 6, 3); // rating percent
    Load();
    struct Case
    {
        PositionCategory category;
        int32_t knowledge;
        bool visible;
    };
    const Case cases[] = {
        {kPositionCategoryATT, 1, false}, {kPositionCategoryATT, 2, true}, {kPositionCategoryDEF, 3, false},
        {kPositionCategoryDEF, 4, true},  {kPositionCategoryMID, 3, true}, {kPositionCategoryGK, 5, false},
        {kPositionCategoryNone, 0, true}, // no position: no threshold
    };
    uint16_t index = 1;
    for (const Case& c : cases)
    {
        const RecordRef player = AddPlayer(index++, c.category, c.knowledge);
        int32_t value = -1;
        EXPECT_EQ(table.CanSee(15, player, {}, &value), c.visible ? 1 : 0)
            << c.category << " " << c.knowledge;
        EXPECT_EQ(value, c.visible ? 50 : 0);
    }

    // The user's own players and background players show everything.
    const RecordRef own = AddPlayer(50, kPositionCategoryGK, 0);
    facts.ownClub[own.ToWord()] = true;
    EXPECT_EQ(table.IsVisible(15, own, {}), 1);
    const RecordRef background = AddPlayer(51, kPositionCategoryGK, 0);
    owned.back()->Fields().flags |= cPlayer::kFlagBackground;
    EXPECT_EQ(table.IsVisible(15, background, {}), 1);
}

TEST_F(DisclosersTest, HiddenValuesReadAsTildeAndTheEmptyMark)
{
    records[14 - 1] = Need(3, 3, 3, 3);
    Load();
    const RecordRef player = AddPlayer(1, kPositionCategoryMID, 2, 1000000);
    char text[16] = "x";
    int32_t value = 0;
    EXPECT_EQ(table.FormatValue(14, player, {}, text, sizeof text, &value), 31268);
    EXPECT_STREQ(text, "~");
    EXPECT_EQ(value, 31268);
    for (int32_t id : {0, 92, -1})
    {
        EXPECT_EQ(table.FormatValue(id, player, {}, text, sizeof text, &value), 31268) << id;
        EXPECT_EQ(table.IsVisible(id, player, {}), 0) << id;
    }
    EXPECT_EQ(table.FormatValue(14, RecordRef(99, kKindPlayer), {}, text, sizeof text, &value), 31268);
    EXPECT_EQ(table.CanSee(14, player, {}, nullptr), 0);

    facts.knowledge[player.ToWord()] = 3;
    EXPECT_EQ(table.FormatValue(14, player, {}, text, sizeof text, &value), 1000000);
    EXPECT_STREQ(text, "1000000");
    EXPECT_EQ(table.FormatValue(15, player, {}, text, sizeof text, &value), 100);

    // Without a file nothing is shown, not even the user's own players.
    table.Clear();
    facts.ownClub[player.ToWord()] = true;
    EXPECT_EQ(table.FormatValue(14, player, {}, text, sizeof text, &value), 31268);
}

TEST_F(DisclosersTest, AccessorsReadTheRightValues)
{
    Load();
    const RecordRef player = AddPlayer(1, kPositionCategoryATT, 5, 730000);
    const auto value = [&](int32_t id, RecordRef second = {})
    {
        int32_t v = -1;
        EXPECT_EQ(table.CanSee(id, player, second, &v), 1) << id;
        return v;
    };
    EXPECT_EQ(value(14), 730000);
    EXPECT_EQ(value(15), 73);
    EXPECT_EQ(value(1), owned.back()->GetRatingBand());
    // Season statistics: blocks of eleven for classes 9, 1, 7, 6; the last of a block adds two calls.
    EXPECT_EQ(value(45), 9 * 100 + kStatGoals);
    EXPECT_EQ(value(56 + kStatShots), 1 * 100 + kStatShots);
    EXPECT_EQ(value(67 + kStatAveragePerformance), 7 * 100 + kStatAveragePerformance);
    EXPECT_EQ(value(88), 2 * (6 * 100) + kStatShotsOffTarget + kStatShotsOnTarget);
    // Id 89 reads the competition passed along, class 0 for none.
    EXPECT_EQ(value(89), kStatAveragePerformance);
    EXPECT_EQ(value(89, RecordRef(4, kKindLeague)), 40000 + kStatAveragePerformance);
    EXPECT_EQ(value(90), -1); // no contract
}

TEST_F(DisclosersTest, ShownPercentAndKnowledgeSummary)
{
    for (int32_t id = 1; id <= 91; ++id)
    {
        records[id - 1].scaled = true;
        records[id - 1].scaleMax = 2000000;
        records[id - 1].group1 = id <= 3;
        records[id - 1].countsAtt = true;
    }
    records[0] = Need(0, 0, 0, 0); // id 1: not scaled, never counted
    records[1].needAtt = 2;        // id 2: known from level 3
    records[2].needAtt = 3;        // id 3: shown at level 3 but not yet counted as known
    Load();
    const RecordRef player = AddPlayer(1, kPositionCategoryATT, 3, 1000000);
    EXPECT_EQ(table.GetShownValue(14, player, {}), 50);
    EXPECT_EQ(table.GetShownValue(1, player, {}), -1); // not scaled
    EXPECT_EQ(table.IsVisible(3, player, {}), 1);

    // No user club: every closeness is 0, but the counts stand.
    int32_t mean = -1, hidden = -1;
    EXPECT_EQ(table.SummariseKnowledge(1, player, &mean, &hidden), 1);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(hidden, 50); // ids 2 and 3 counted, id 3 withheld

    facts.knowledge[player.ToWord()] = 0;
    mean = hidden = -1;
    EXPECT_EQ(table.SummariseKnowledge(1, player, &mean, &hidden), 0);
    EXPECT_EQ(mean, -1);
    EXPECT_EQ(hidden, 100);
    facts.ownClub[player.ToWord()] = true;
    EXPECT_EQ(table.SummariseKnowledge(1, player, &mean, &hidden), 0);
    EXPECT_EQ(hidden, 0);
}

TEST(DiscloserFile, ShortOrMissingFileIsRefusedWith13)
{
    cDiscloserTable table;
    const std::vector<uint8_t> file = content::BuildDisclosersFile(std::vector<content::DiscloserRecord>(91));
    EXPECT_EQ(table.LoadFrom(file.data(), file.size() - 1), 13);
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetAccessor(14), nullptr);
    EXPECT_EQ(table.LoadFrom(file.data(), file.size()), 0);
    EXPECT_NE(table.GetAccessor(14), nullptr);
    EXPECT_EQ(GetDiscloserTable(), &table);

    ScratchRoot root;
    EXPECT_EQ(table.Load("."), 13);
    EXPECT_FALSE(table.IsLoaded());
}

TEST(DiscloserFile, SampleContentLoads)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cDiscloserTable table;
    EXPECT_EQ(table.Load("."), 0);
    platform::SetPathRoot("");
    for (int32_t id = 1; id <= 91; ++id)
        EXPECT_NE(table.GetAccessor(id), nullptr) << id;
    // The contract terms are never shown for another club's player.
    EXPECT_EQ(table.GetRecord(91)->GetThreshold(kPositionCategoryMID), 7);
}
