#pragma once
// Finding real records in the small test game for the people tests, and reading what the game posted.

#include <cstdint>
#include <vector>

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "support/test_game.h"

// The first club by index whose squad holds at least n players; null when there is none.
inline cClub* ClubWithSquad(cGameCore& core, int32_t n = 1, bool computer = true)
{
    for (int32_t index = 1; index <= core.clubs.GetHighestIndex(); ++index)
    {
        cClub* club = core.clubs.Get(index);
        if (!club || (computer && club->IsHumanManaged())) continue;
        int32_t players = 0;
        const RecordRefList& squad = club->Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            players += squad.Get(i).GetPlayer() ? 1 : 0;
        if (players >= n) return club;
    }
    return nullptr;
}

// The club's squad players in squad order.
inline std::vector<cPlayer*> SquadPlayers(const cClub& club)
{
    std::vector<cPlayer*> players;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (cPlayer* player = squad.Get(i).GetPlayer()) players.push_back(player);
    return players;
}

// The types of the messages posted since the inbox counted mark posts.
inline std::vector<int32_t> PostTypesSince(const cInformer& inbox, int64_t mark)
{
    std::vector<int32_t> types;
    const InformerPostLog& log = inbox.GetPostLog();
    const int64_t newer = inbox.GetPostCount() - mark;
    for (size_t i = log.size() > static_cast<size_t>(newer) ? log.size() - static_cast<size_t>(newer) : 0;
         i < log.size(); ++i)
        types.push_back(log[i].type);
    return types;
}

// The posts since the inbox counted mark posts.
inline std::vector<InformerPost> PostsSince(const cInformer& inbox, int64_t mark)
{
    const InformerPostLog& log = inbox.GetPostLog();
    const int64_t newer = inbox.GetPostCount() - mark;
    const size_t first = log.size() > static_cast<size_t>(newer) ? log.size() - static_cast<size_t>(newer) : 0;
    return std::vector<InformerPost>(log.begin() + static_cast<std::ptrdiff_t>(first), log.end());
}
