// Names for newly generated people that fit their nationality, learnt from the names of the database's
// players of each country and picked with a seeded Park-Miller step, so that the same seed and country give
// the same name.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cCountries;
class cPlayer;
class cPlayers;
class cSaveStream;

class cNameGenerator
{
public:
    static constexpr int32_t kCountries = 144;
    static constexpr int32_t kPoolCapacity = 100;
    // A country is usable with more than this many names of each kind.
    static constexpr int32_t kUsableNames = 50;
    // Names of this many characters or more are never learnt.
    static constexpr int32_t kNameLengthLimit = 11;
    // Players of one nationality listed at most when the pools are filled.
    static constexpr int32_t kListCapacity = 2500;

    cNameGenerator() = default;
    ~cNameGenerator() { Release(); }
    cNameGenerator(const cNameGenerator&) = delete;
    cNameGenerator& operator=(const cNameGenerator&) = delete;

    // Fills the pools from the players of every country of the table and lists the usable countries; once per
    // game after the database (or a save) is loaded.
    void Init(const cCountries& countries, const cPlayers& players);
    // Frees the pools; the generator is then empty and has learnt nothing from a save.
    void Release();

    // What the generator learnt, kept in a save so that a loaded game names the people it creates as the game
    // it was saved from would: the saved players are not the ones the new game learnt from. The number of
    // countries with names, then one fixed record per country.
    int32_t SaveState(cSaveStream& stream) const;
    // Reads what SaveState wrote; the generator then holds the saved pools and needs no Init. 18 for a record
    // out of range (a country outside the table, a count above the pool, an id that names no data text).
    int32_t LoadState(cSaveStream& stream);
    bool IsRestored() const { return m_Restored; }

    // Learns the first name and surname of one player for his nationality; a player with a known-as name
    // teaches nothing.
    void AddNames(const cPlayer& player);

    bool IsUsableCountry(const RecordRef& country) const;
    // A usable country by one step of the game sequence; the fallback, without a step, when no country is
    // usable.
    RecordRef PickCountry(const RecordRef& fallback = RecordRef());
    // A name's string id for the seed and the country. A country that is not usable is replaced by a picked
    // one, or kept when none is usable; 0 when its pool is empty.
    uint32_t PickFirstName(uint32_t seed, const RecordRef& country);
    uint32_t PickSurname(uint32_t seed, const RecordRef& country);
    // The same for a name that is made afresh on every read and never kept (a chairman's): a country that is
    // not usable is replaced by one the seed chooses, not the game's sequence, so that reading the name (the
    // screens do, every frame) leaves the game as it was and gives the same name each time.
    uint32_t PickReadFirstName(uint32_t seed, const RecordRef& country) const;
    uint32_t PickReadSurname(uint32_t seed, const RecordRef& country) const;

    int32_t GetUsableCount() const { return static_cast<int32_t>(m_Usable.size()); }
    RecordRef GetUsableCountry(int32_t i) const { return m_Usable[static_cast<size_t>(i)]; }
    int32_t GetFirstNameCount(int32_t country) const;
    int32_t GetSurnameCount(int32_t country) const;

private:
    struct Pool
    {
        std::vector<uint32_t> firstNames;
        std::vector<uint32_t> surnames;
    };

    static void Learn(std::vector<uint32_t>& pool, uint32_t id);
    uint32_t Pick(uint32_t seed, const RecordRef& country, bool surname);
    uint32_t PickRead(uint32_t seed, const RecordRef& country, bool surname) const;
    // The name for the seed in the pool of a country as it stands, usable or not.
    uint32_t PickIn(uint32_t seed, const RecordRef& country, bool surname) const;
    const Pool* PoolOf(int32_t country) const;

    struct PoolRecord;

    void ListUsable();

    std::vector<Pool> m_Pools;
    std::vector<RecordRef> m_Usable;
    bool m_Restored = false;
};
