#include "game/world/name_generator.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "game/people/players.h"
#include "game/world/countries.h"
#include "game/world/game_texts.h"

void cNameGenerator::Release()
{
    m_Pools.clear();
    m_Pools.shrink_to_fit();
    m_Usable.clear();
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
    // is no country: it never learns names and is never usable.
    std::vector<int32_t> listed(kCountries, 0);
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
    {
        const cPlayer* player = players.Get(i);
        if (!player) continue;
        const RecordRef country = player->GetCountryRef();
        if (country.kind != kKindCountry || country.index == 0 || country.index >= kCountries) continue;
        if (!countries.Get(country.index) || listed[country.index] >= kListCapacity) continue;
        ++listed[country.index];
        AddNames(*player);
    }

    for (int32_t c = 0; c < kCountries; ++c)
    {
        const RecordRef country(static_cast<uint16_t>(c), kKindCountry);
        if (IsUsableCountry(country)) m_Usable.push_back(country);
    }
}

void cNameGenerator::Learn(std::vector<uint32_t>& pool, uint32_t id)
{
    if (static_cast<int32_t>(pool.size()) >= kPoolCapacity) return;
    const char* text = GetDataText(static_cast<int32_t>(id));
    if (!text || std::strlen(text) >= static_cast<size_t>(kNameLengthLimit)) return;
    if (std::find(pool.begin(), pool.end(), id) != pool.end()) return;
    pool.push_back(id);
}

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

uint32_t cNameGenerator::Pick(uint32_t seed, const RecordRef& requested, bool surname)
{
    const RecordRef country = IsUsableCountry(requested) ? requested : PickCountry(requested);
    const Pool* pool = country.kind == kKindCountry ? PoolOf(country.index) : nullptr;
    if (!pool) return 0;
    const std::vector<uint32_t>& names = surname ? pool->surnames : pool->firstNames;
    if (names.empty()) return 0;
    uint32_t x = (seed + 1) & 0x7FFFFFFFu;
    if (x == 0) x = 1;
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
