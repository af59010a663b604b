// The players the computer clubs' transfer and loan searches may look at, bucketed by position and ability:
// a search visits only the band it wants instead of every record of the players table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cPlayers;

class cMarketCandidates
{
public:
    static constexpr int32_t kMaxAbility = 99;

    // Every active player who is not a background player, from the table as it stands. A search re-checks
    // each player it is given, so the buckets only have to hold every player who could pass: they are
    // taken once a pass of the clubs' day, while abilities, positions and who plays stand still.
    void Build(const cPlayers& players);
    void Clear();
    bool IsBuilt() const { return m_Built; }

    // The indexes of the players whose position is compatible enough with the wanted one and whose ability
    // lies in lo..hi, ascending: the order a walk of the table would meet them in.
    void Collect(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi,
                 std::vector<uint16_t>& out) const;

private:
    // The 18 positions and a row for any other code.
    static constexpr int32_t kPositions = 19;
    static constexpr int32_t kBuckets = kPositions * (kMaxAbility + 1);

    bool m_Built = false;
    // Words of a bit set over the highest player index held.
    size_t m_Words = 0;
    // Bucket b holds m_Players[m_Starts[b] .. m_Starts[b + 1]), b = row * 100 + ability.
    std::vector<uint32_t> m_Starts;
    std::vector<uint16_t> m_Players;
};
