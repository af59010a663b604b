#pragma once
// Players and clubs of the test game picked for transfer offers, and the offer's own inbox trail.

#include <algorithm>
#include <functional>

#include "game/clubs/club.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace market
{
constexpr uint32_t kYear = 525600;

// The first player at a computer club that passes the test (and is no background player).
inline cPlayer* FindPlayer(const std::function<bool(const cPlayer&)>& test = nullptr)
{
    cPlayers& players = Game().players;
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
    {
        cPlayer* p = players.Get(i);
        if (!p || p->IsBackground()) continue;
        const cClub* club = p->cPerson::GetClubRef().GetClub();
        if (!club || club->IsHumanManaged()) continue;
        if (!test || test(*p)) return p;
    }
    return nullptr;
}

inline cPlayer* FindPlayerOfCategory(int32_t category)
{
    return FindPlayer([category](const cPlayer& p) { return GetPositionCategory(p.GetPosition()) == category; });
}

// A computer club other than the given ones.
inline cClub* OtherClub(std::initializer_list<const cClub*> not_)
{
    cClubs& clubs = Game().clubs;
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
    {
        cClub* club = clubs.Get(i);
        if (club && !club->IsHumanManaged() && std::find(not_.begin(), not_.end(), club) == not_.end()) return club;
    }
    return nullptr;
}

inline void SetAge(cPlayer& player, int32_t age)
{
    player.SetBirthDate(Game().clock.GetTime() - static_cast<uint32_t>(age) * kYear - 1440);
}

// Stores the offer in the game's transfer list and answers the stored one (under the key just given), or null
// when the list refused it.
inline cTransferOffer* StoreOffer(const cTransferOffer& offer)
{
    cTransferList& list = Game().transfers;
    if (list.AddOffer(offer) == 0) return nullptr;
    const uint16_t next = list.GetNextOfferId();
    return list.FindByKey(RecordRef(static_cast<uint16_t>(next == 0 ? cTransferList::kLastOfferId : next - 1),
                                    kKindTransferOffer));
}

inline int32_t CountPosts(int32_t type)
{
    const auto& log = Game().informer.GetPostLog();
    return static_cast<int32_t>(
        std::count_if(log.begin(), log.end(), [type](const InformerPost& post) { return post.type == type; }));
}
// The first two clubs with players, one selling and one buying, and the seller's first player, shaped by
// position, age (half a year past the birthday) and ability with full development and an ordinary squad
// place, so that figures can be worked out by hand.
class PairTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        for (cClub& club : Core().clubs)
            if (club.Personnel().GetSquad().GetLength() > 0)
            {
                if (!seller)
                    seller = &club;
                else if (!buyer)
                    buyer = &club;
            }
        ASSERT_NE(buyer, nullptr);
        player = seller->Personnel().GetSquad().Get(0).GetPlayer();
        ASSERT_NE(player, nullptr);
    }

    void ShapePlayer(int32_t position, int32_t age, int32_t ability)
    {
        player->SetPosition(static_cast<PlayerPosition>(position));
        player->SetBirthDate(Core().clock.GetTime() - static_cast<uint32_t>(age) * kYear - kYear / 2);
        player->SetDevelopmentFactor(255);
        player->SetPeakAbility(ability);
        player->Fields().squadStatus = cPlayer::kStatusSquad;
        player->Fields().valuation = -1;
    }

    cClub* seller = nullptr;
    cClub* buyer = nullptr;
    cPlayer* player = nullptr;
};
} // namespace market
