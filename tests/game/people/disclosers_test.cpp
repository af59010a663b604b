#include "game/people/disclosers.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"
#include "support/test_game.h"

#include <map>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "tools/content/disclosers_writer.h"

namespace
{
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

// The disclosers on a small real game: its players, the user's knowledge of them and his club.
class DisclosersTest : public TestGameTest
{
protected:
    void SetUp() override { records.assign(91, Need(0, 0, 0, 0)); }

    void Load()
    {
        const std::vector<uint8_t> file = content::BuildDisclosersFile(records);
        ASSERT_EQ(table.LoadFrom(file.data(), file.size()), 0);
    }

    // The user knows the player at level k (0..5).
    static void Know(cPlayer& player, int32_t k)
    {
        player.Fields().knowledge = player.GetKnowledgeScale() * static_cast<float>(k) / 5.0f;
    }

    // The next player of a club the user does not run, at the position category, known at level k.
    RecordRef AddPlayer(PositionCategory category, int32_t k, uint32_t rating = 500000)
    {
        cPlayers& players = Core().players;
        for (++m_next; m_next <= players.GetHighestIndex(); ++m_next)
        {
            cPlayer* player = players.Get(m_next);
            const cClub* club = player ? player->GetClub() : nullptr;
            if (!player || player->IsBackground() || !club || club->IsHumanManaged()) continue;
            player->Fields().positionWord = static_cast<uint32_t>(PositionOf(category));
            player->SetRating(rating);
            Know(*player, k);
            EXPECT_EQ(player->GetKnowledgeLevel(), k);
            return player->GetRef();
        }
        ADD_FAILURE() << "no player left";
        return {};
    }

    std::vector<content::DiscloserRecord> records;
    cDiscloserTable table;

private:
    int32_t m_next = 0;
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
    for (const Case& c : cases)
    {
        const RecordRef player = AddPlayer(c.category, c.knowledge);
        int32_t value = -1;
        EXPECT_EQ(table.CanSee(15, player, {}, &value), c.visible ? 1 : 0)
            << c.category << " " << c.knowledge;
        EXPECT_EQ(value, c.visible ? 50 : 0);
    }

    // The user's own players and background players show everything.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef own = Core().clubs.Get(1)->Personnel().GetSquad().Get(0);
    own.GetPlayer()->Fields().positionWord = static_cast<uint32_t>(PositionOf(kPositionCategoryGK));
    Know(*own.GetPlayer(), 0);
    EXPECT_EQ(table.IsVisible(15, own, {}), 1);
    const RecordRef background = AddPlayer(kPositionCategoryGK, 0);
    background.GetPlayer()->Fields().flags |= cPlayer::kFlagBackground;
    EXPECT_EQ(table.IsVisible(15, background, {}), 1);
}

TEST_F(DisclosersTest, HiddenValuesReadAsTildeAndTheEmptyMark)
{
    records[14 - 1] = Need(3, 3, 3, 3);
    Load();
    const RecordRef player = AddPlayer(kPositionCategoryMID, 2, 1000000);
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
    EXPECT_EQ(table.FormatValue(14, RecordRef(0, kKindPlayer), {}, text, sizeof text, &value), 31268);
    EXPECT_EQ(table.CanSee(14, player, {}, nullptr), 0);

    Know(*player.GetPlayer(), 3);
    EXPECT_EQ(table.FormatValue(14, player, {}, text, sizeof text, &value), 1000000);
    EXPECT_STREQ(text, "1000000");
    EXPECT_EQ(table.FormatValue(15, player, {}, text, sizeof text, &value), 100);

    // Without a file nothing is shown, not even the user's own players.
    table.Clear();
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef own = Core().clubs.Get(1)->Personnel().GetSquad().Get(0);
    EXPECT_EQ(table.FormatValue(14, own, {}, text, sizeof text, &value), 31268);
}

TEST_F(DisclosersTest, AccessorsReadTheRightValues)
{
    Load();
    const RecordRef player = AddPlayer(kPositionCategoryATT, 5, 730000);
    cPlayer& p = *player.GetPlayer();
    const auto value = [&](int32_t id, RecordRef second = {})
    {
        int32_t v = -1;
        EXPECT_EQ(table.CanSee(id, player, second, &v), 1) << id;
        return v;
    };
    EXPECT_EQ(value(14), 730000);
    EXPECT_EQ(value(15), 73);
    EXPECT_EQ(value(1), p.GetRatingBand());
    // Season statistics: blocks of eleven for classes 9, 1, 7, 6; the last of a block adds shots off and on
    // target. A league match and a cup match tell the classes apart.
    cPlayerSeasonStats& stats = p.SeasonStats();
    stats.Clear(0);
    ASSERT_EQ(stats.AddMatchFigures(1, {90, 0, 0, 70, 0, 1, 2, 5, 3}), 1);
    ASSERT_EQ(stats.AddMatchFigures(2, {90, 0, 0, 60, 0, 0, 1, 4, 1}), 1);
    EXPECT_EQ(value(45), stats.GetGoals({}, 9));
    EXPECT_EQ(value(56 + kStatShots), stats.GetShots({}, 1));
    EXPECT_EQ(value(56 + kStatGoals), 2);
    EXPECT_EQ(value(67 + kStatAveragePerformance), static_cast<int32_t>(stats.GetAveragePerformance({}, 7)));
    EXPECT_EQ(value(88), stats.GetShotsOffTarget({}, 6) + stats.GetShotsOnTarget({}, 6));
    // Id 89 reads the competition passed along.
    EXPECT_EQ(value(89, RecordRef(1, kKindLeague)),
              static_cast<int32_t>(stats.GetAveragePerformance(RecordRef(1, kKindLeague), 0)));

    // The contract terms: none without a contract, else his contract's.
    Core().contracts.RemoveAllOfPerson(player);
    EXPECT_EQ(value(90), -1);
    EXPECT_EQ(value(91), -1);
    cTransferContract contract;
    contract.person = player;
    contract.club = p.cPerson::GetClubRef();
    contract.start = Core().clock.GetTime();
    contract.expiry = contract.start + 525600;
    contract.SetSellOnPercent(15);
    contract.SetFee(1000000);
    contract.SetWeeklyWage(12500);
    contract.SetAppearanceClause(10, 20);
    ASSERT_NE(Core().contracts.AddCopy(contract), nullptr);
    // The wage the contract names, never the one-byte term beside it.
    EXPECT_EQ(value(90), contract.weeklyWage);
    EXPECT_NE(value(90), 15);
    EXPECT_EQ(value(91), 10);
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
    const RecordRef player = AddPlayer(kPositionCategoryATT, 3, 1000000);
    EXPECT_EQ(table.GetShownValue(14, player, {}), 50);
    EXPECT_EQ(table.GetShownValue(1, player, {}), -1); // not scaled
    EXPECT_EQ(table.IsVisible(3, player, {}), 1);

    // No user club: every closeness is 0, but the counts stand.
    int32_t mean = -1, hidden = -1;
    EXPECT_EQ(table.SummariseKnowledge(1, player, &mean, &hidden), 1);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(hidden, 50); // ids 2 and 3 counted, id 3 withheld

    Know(*player.GetPlayer(), 0);
    mean = hidden = -1;
    EXPECT_EQ(table.SummariseKnowledge(1, player, &mean, &hidden), 0);
    EXPECT_EQ(mean, -1);
    EXPECT_EQ(hidden, 100);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef own = Core().clubs.Get(1)->Personnel().GetSquad().Get(0);
    Know(*own.GetPlayer(), 0);
    EXPECT_EQ(table.SummariseKnowledge(1, own, &mean, &hidden), 0);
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
