#pragma once
// A person world over maps a test fills: clubs and persons by reference, and a clock it sets.

#include <cstdint>
#include <map>

#include "game/people/person.h"

struct MapPersonWorld : cPersonWorld
{
    explicit MapPersonWorld(uint32_t start = 0) : now(start) {}

    uint32_t now;
    std::map<uint32_t, cClub*> clubs;
    std::map<uint32_t, cPerson*> persons;

    uint32_t GetTime() const override { return now; }
    cClub* GetClub(const RecordRef& ref) const override
    {
        const auto found = clubs.find(ref.ToWord());
        return found != clubs.end() ? found->second : nullptr;
    }
    cPerson* GetPerson(const RecordRef& ref) const override
    {
        const auto found = persons.find(ref.ToWord());
        return found != persons.end() ? found->second : nullptr;
    }
};
