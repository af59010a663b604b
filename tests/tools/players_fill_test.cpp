// When the player ids cannot hold full squads, the clubs outside the leagues share what is left so that every
// id is used: the large sample world fills the players table's database range this way.
#include "tools/content/players_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
content::PlayerNameList Names(uint32_t country)
{
    std::string text = "country: " + std::to_string(country) + "\nfirst:";
    for (int i = 1; i <= 60; ++i)
        text += " F" + std::to_string(i);
    text += "\nsurname:";
    for (int i = 1; i <= 60; ++i)
        text += " S" + std::to_string(i);
    return content::ParsePlayerNamesText(text + "\n", "names");
}

// Players of each club (0: without a club) in the image.
std::map<uint32_t, int32_t> SquadsOf(const content::PlayersImage& image)
{
    std::map<uint32_t, int32_t> squads;
    for (const auto& [folder, records] : image.folders)
        for (const std::vector<uint8_t>& r : records)
            ++squads[(r[16] | r[17] << 8) & 0x7FF];
    return squads;
}
} // namespace

TEST(PlayersFill, LeftOverIdsGoToTheClubsOutsideTheLeaguesInTurn)
{
    const std::vector<content::PlayerNameList> lists = {Names(29)};
    // One league club and five outside the leagues, one data folder (three clubless players).
    std::vector<content::PlayerClub> clubs = {{1, 29, 1, "HARLAND"}};
    for (uint32_t id = 2; id <= 6; ++id)
        clubs.push_back({id, 29, 5, "HARLAND"});
    const auto addText = [](const std::string&) { return uint16_t{1}; };
    const int32_t league = SquadsOf(content::BuildPlayers(lists, clubs, addText))[1];

    struct Case
    {
        int32_t limit;
        int32_t reduced;
        int32_t larger; // clubs with one more
    } cases[] = {
        {league + 3 + 5 * 15, 15, 0},
        {league + 3 + 5 * 15 + 1, 15, 1},
        {league + 3 + 5 * 15 + 4, 15, 4},
        {league + 3 + 5 * 16, 16, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        const content::PlayersImage image = content::BuildPlayers(lists, clubs, addText, c.limit);
        EXPECT_EQ(image.players, c.limit);
        EXPECT_EQ(image.reducedSquad, c.reduced);
        const std::map<uint32_t, int32_t> squads = SquadsOf(image);
        EXPECT_EQ(squads.at(1), league);
        EXPECT_EQ(squads.at(0), 3);
        int32_t larger = 0;
        for (uint32_t id = 2; id <= 6; ++id)
        {
            EXPECT_GE(squads.at(id), c.reduced) << id;
            EXPECT_LE(squads.at(id), c.reduced + 1) << id;
            larger += squads.at(id) == c.reduced + 1;
        }
        EXPECT_EQ(larger, c.larger);
        // The first clubs in order take the extra players.
        for (uint32_t id = 2; id < 2 + static_cast<uint32_t>(c.larger); ++id)
            EXPECT_EQ(squads.at(id), c.reduced + 1) << id;
    }
}
