// The rankings and tables the competition screens show are worked out of the played fixtures and the day,
// and a list element empties its store before every fill. The work is kept here instead: it is done once per
// change of the fixtures (the fixture system's change count) or of the game's time, and each fill in between
// copies the kept result, in the same order.
#pragma once

#include "game/competitions/fix_system.h"
#include "game/world/game_core.h"
#include "game/world/record_ref.h"

#include <cstdint>
#include <map>
#include <utility>

template <class Value> class cDerivedLists
{
public:
    // The value kept for the field and input while neither the fixtures nor the time moved since it was worked
    // out; otherwise work(value) works it out afresh into an empty value first. Null without a game.
    template <class Work> const Value* Get(int32_t field, const RecordRef& input, Work work)
    {
        if (g_GameCore == nullptr) return nullptr;
        const Stamp now{g_GameCore->compSystem.GetFixSystem().GetChangeCount(), g_GameCore->clock.GetTime()};
        if (now != m_stamp)
        {
            m_values.clear();
            m_stamp = now;
        }
        const auto [at, added] = m_values.try_emplace(Key(field, input.ToWord()));
        if (added) work(at->second);
        return &at->second;
    }

private:
    using Stamp = std::pair<uint32_t, uint32_t>; // change count, game minutes
    using Key = std::pair<int32_t, uint32_t>;    // field, input reference

    Stamp m_stamp;
    std::map<Key, Value> m_values;
};
