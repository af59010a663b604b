/*
 * Keeps a pool of first-name ids and a pool of surname ids for each country, and picks from them
 * by seed. Init fills the pools from the players, or LoadState from a save; either then rebuilds
 * m_Usable, the countries with enough names to stand in for one without. Before that the pools are
 * empty and a pick answers 0. A pick is an index into a pool, so the order in which names were
 * learnt is part of the result, and a save keeps it.
 */
#include "game/world/name_generator.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "game/people/players.h"
#include "game/world/countries.h"
#include "game/world/game_texts.h"
#include "game/world/record_transfer.h"
#include "game/world/save_stream.h"

// One country's pools in a save: country, the two counts, then 100 first-name and 100 surname ids.
struct cNameGenerator::PoolRecord
{
    // An 8-byte head and two arrays of 100 four-byte ids: 8 + 2 * 4 * 100 = 808 bytes, however few
    // names are filled in.
    static constexpr uint32_t kSize = 8 + 2 * 4 * kPoolCapacity;

    uint16_t country = 0;
    uint16_t firstCount = 0;
    uint16_t surnameCount = 0;
    uint32_t firstNames[kPoolCapacity] = {};
    uint32_t surnames[kPoolCapacity] = {};

    // Saving and loading both run this one layout, so they cannot disagree on an offset. First
    // names start at byte 8 and surnames at 8 + 4 * 100 = 408.
    template <class IO> void Transfer(IO& io)
    {
        io.U16(0, country);
        io.U16(2, firstCount);
        io.U16(4, surnameCount);
        io.Zero(6, 2);
        for (size_t i = 0; i < static_cast<size_t>(kPoolCapacity); ++i)
        {
            io.U32(8 + 4 * i, firstNames[i]);
            io.U32(8 + 4 * (kPoolCapacity + i), surnames[i]);
        }
    }
};

void cNameGenerator::Release()
{
    m_Pools.clear();
    m_Pools.shrink_to_fit();
    m_Usable.clear();
    m_Restored = false;
}

void cNameGenerator::Init(const cCountries& countries, const cPlayers& players)
{
    Release();
    m_Pools.resize(kCountries);
    for (Pool& pool : m_Pools)
    {
        pool.firstNames.reserve(kPoolCapacity);
        pool.surnames.reserve(kPoolCapacity);
    }

    // Each country learns from its first players in index order, as a list of them would hold them. Country 0
    // is no country: it never learns names and is never usable. Every country present learns, whatever its
    // index: one above the table's count of countries would otherwise never learn a name, and its people would
    // all be named as foreigners.
    std::vector<int32_t> listed(kCountries, 0);
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
    {
        const cPlayer* player = players.Get(i);
        if (!player) continue;
        const RecordRef country = player->GetCountryRef();
        if (country.kind != kKindCountry || country.index == 0 || country.index >= kCountries) continue;
        if (!countries.Get(country.index) || listed[country.index] >= kListCapacity) continue;
        // Counted before AddNames, so a player who teaches nothing, such as one with a known-as
        // name, still uses up one of the 2500 places.
        ++listed[country.index];
        AddNames(*player);
    }
    ListUsable();
}

// Must run after the pools are filled. The list is in ascending country order, so equal pools give
// an equal list, and with it the same picks, after a load.
void cNameGenerator::ListUsable()
{
    m_Usable.clear();
    for (int32_t c = 0; c < kCountries; ++c)
    {
        const RecordRef country(static_cast<uint16_t>(c), kKindCountry);
        if (IsUsableCountry(country)) m_Usable.push_back(country);
    }
}

int32_t cNameGenerator::SaveState(cSaveStream& stream) const
{
    uint32_t filled = 0;
    for (const Pool& pool : m_Pools)
        filled += !pool.firstNames.empty() || !pool.surnames.empty();
    uint8_t count[4] = {};
    cRecordWriter(count, sizeof count).U32(0, filled);
    int32_t result = stream.Write(count, sizeof count);
    for (size_t c = 0; result == kSaveOk && c < m_Pools.size(); ++c)
    {
        const Pool& pool = m_Pools[c];
        // The same test as in the count above: LoadState reads exactly that many records, so the
        // two must agree.
        if (pool.firstNames.empty() && pool.surnames.empty()) continue;
        PoolRecord record;
        record.country = static_cast<uint16_t>(c);
        record.firstCount = static_cast<uint16_t>(pool.firstNames.size());
        record.surnameCount = static_cast<uint16_t>(pool.surnames.size());
        // The copies fit because Learn stops at kPoolCapacity and LoadState refuses larger counts;
        // the slots after the names stay 0.
        std::copy(pool.firstNames.begin(), pool.firstNames.end(), record.firstNames);
        std::copy(pool.surnames.begin(), pool.surnames.end(), record.surnames);
        uint8_t bytes[PoolRecord::kSize] = {};
        cRecordWriter writer(bytes, sizeof bytes);
        cRecordSave io(writer);
        record.Transfer(io);
        result = stream.Write(bytes, sizeof bytes);
    }
    return result;
}

// On a failure m_Usable stays empty and m_Restored false, while pools read before the bad record
// remain.
int32_t cNameGenerator::LoadState(cSaveStream& stream)
{
    Release();
    m_Pools.resize(kCountries);
    uint8_t count[4] = {};
    int32_t result = stream.Read(count, sizeof count);
    if (result != kSaveOk) return result;
    const uint32_t filled = cRecordReader(count, sizeof count).U32(0);
    // Country 0 has no record, so at most 143 can follow and a count of 144 is already refused.
    if (filled >= static_cast<uint32_t>(kCountries)) return kSaveErrBadChunk;
    // Only what Learn would have taken: an id a person's name can hold, of a text short enough.
    const auto known = [](uint32_t id)
    {
        const char* text = id <= 0xFFFF ? GetDataText(static_cast<int32_t>(id)) : nullptr;
        return text && std::strlen(text) < static_cast<size_t>(kNameLengthLimit);
    };
    for (uint32_t n = 0; n < filled; ++n)
    {
        uint8_t bytes[PoolRecord::kSize] = {};
        if ((result = stream.Read(bytes, sizeof bytes)) != kSaveOk) return result;
        PoolRecord record;
        cRecordReader reader(bytes, sizeof bytes);
        cRecordLoad io(reader);
        record.Transfer(io);
        // The counts must be checked before the ids, because a count above 100 would take the
        // checks below past the end of the arrays.
        if (record.country == 0 || record.country >= kCountries || record.firstCount > kPoolCapacity ||
            record.surnameCount > kPoolCapacity)
            return kSaveErrBadChunk;
        const uint32_t* firsts = record.firstNames;
        const uint32_t* surnames = record.surnames;
        if (!std::all_of(firsts, firsts + record.firstCount, known) ||
            !std::all_of(surnames, surnames + record.surnameCount, known))
            return kSaveErrBadChunk;
        Pool& pool = m_Pools[record.country];
        pool.firstNames.assign(firsts, firsts + record.firstCount);
        pool.surnames.assign(surnames, surnames + record.surnameCount);
    }
    ListUsable();
    m_Restored = true;
    return kSaveOk;
}

// Compares ids, not texts, to keep an id from entering a pool twice. A text of 10 characters is
// taken and one of 11 is not.
void cNameGenerator::Learn(std::vector<uint32_t>& pool, uint32_t id)
{
    if (static_cast<int32_t>(pool.size()) >= kPoolCapacity) return;
    const char* text = GetDataText(static_cast<int32_t>(id));
    if (!text || std::strlen(text) >= static_cast<size_t>(kNameLengthLimit)) return;
    if (std::find(pool.begin(), pool.end(), id) != pool.end()) return;
    pool.push_back(id);
}

// Leaves m_Usable alone: a country that passes the limit here counts as usable at once, but can
// stand in for others only after ListUsable runs again.
void cNameGenerator::AddNames(const cPlayer& player)
{
    if (player.Fields().knownAsId != 0) return;
    const int32_t c = player.GetCountryRef().index;
    if (c <= 0 || c >= static_cast<int32_t>(m_Pools.size())) return;
    Learn(m_Pools[static_cast<size_t>(c)].firstNames, player.GetFirstNameId());
    Learn(m_Pools[static_cast<size_t>(c)].surnames, player.GetSurnameId());
}

const cNameGenerator::Pool* cNameGenerator::PoolOf(int32_t country) const
{
    if (country < 0 || country >= static_cast<int32_t>(m_Pools.size())) return nullptr;
    return &m_Pools[static_cast<size_t>(country)];
}

int32_t cNameGenerator::GetFirstNameCount(int32_t country) const
{
    const Pool* pool = PoolOf(country);
    return pool ? static_cast<int32_t>(pool->firstNames.size()) : 0;
}

int32_t cNameGenerator::GetSurnameCount(int32_t country) const
{
    const Pool* pool = PoolOf(country);
    return pool ? static_cast<int32_t>(pool->surnames.size()) : 0;
}

// Both pools must pass the limit: 51 first names with 50 surnames are not enough.
bool cNameGenerator::IsUsableCountry(const RecordRef& country) const
{
    if (!country.IsOfKind(kKindCountry)) return false;
    return GetFirstNameCount(country.index) > kUsableNames && GetSurnameCount(country.index) > kUsableNames;
}

RecordRef cNameGenerator::PickCountry(const RecordRef& fallback)
{
    // With too little data no country is usable; a pick would divide by zero.
    if (m_Usable.empty()) return fallback;
    return m_Usable[NextRandom() % m_Usable.size()];
}

// Not const, because replacing an unusable country steps the shared random sequence. A first name
// and a surname each take their own step and may come from different countries.
uint32_t cNameGenerator::Pick(uint32_t seed, const RecordRef& requested, bool surname)
{
    return PickIn(seed, IsUsableCountry(requested) ? requested : PickCountry(requested), surname);
}

// The replacement depends on the seed and the list alone, so one seed takes its first name and
// surname from the same country.
uint32_t cNameGenerator::PickRead(uint32_t seed, const RecordRef& requested, bool surname) const
{
    if (IsUsableCountry(requested) || m_Usable.empty()) return PickIn(seed, requested, surname);
    // Seeds 0 and 0x80000000 both mask to 0 and start from 1 instead. PickIn steps from seed + 1,
    // so with seed 7 the country comes from 7 and the name from 8.
    uint32_t x = seed & 0x7FFFFFFFu;
    if (x == 0) x = 1;
    return PickIn(seed, m_Usable[ParkMillerStep(x) % m_Usable.size()], surname);
}

uint32_t cNameGenerator::PickIn(uint32_t seed, const RecordRef& country, bool surname) const
{
    const Pool* pool = country.kind == kKindCountry ? PoolOf(country.index) : nullptr;
    if (!pool) return 0;
    const std::vector<uint32_t>& names = surname ? pool->surnames : pool->firstNames;
    // An empty pool has to leave here, before the remainder below divides by its size.
    if (names.empty()) return 0;
    // Only a seed of -1 is stepped from 1; the mask comes after, so a seed whose low 31 bits are all set
    // steps from 0.
    uint32_t x = seed + 1;
    if (x == 0) x = 1;
    x &= 0x7FFFFFFFu;
    return names[ParkMillerStep(x) % names.size()];
}

uint32_t cNameGenerator::PickFirstName(uint32_t seed, const RecordRef& country)
{
    return Pick(seed, country, false);
}

uint32_t cNameGenerator::PickSurname(uint32_t seed, const RecordRef& country)
{
    return Pick(seed, country, true);
}

uint32_t cNameGenerator::PickReadFirstName(uint32_t seed, const RecordRef& country) const
{
    return PickRead(seed, country, false);
}

uint32_t cNameGenerator::PickReadSurname(uint32_t seed, const RecordRef& country) const
{
    return PickRead(seed, country, true);
}
