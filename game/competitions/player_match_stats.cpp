/*
 * Keeps a table of packed match counts in which players with the same figures share one item, so a
 * line-up only has to store an index. Intern looks a pattern up through a map from key to index,
 * adds it while there is room, and otherwise settles for a near one. The map is built lazily from
 * the table, so code that replaces items must reset it, as Clear and LoadChunk do. Saving and
 * loading move the raw words, not the map.
 */
#include "game/competitions/player_match_stats.h"

#include <cstring>

#include "game/world/save_stream.h"

void cMatchStatsLibrary::Clear()
{
    std::memset(m_items, 0, sizeof(m_items));
    m_length = kReserved;
    m_firstOfKey.clear();
    m_indexed = 0;
}

// Indexes only the items added since the last call, and starts afresh if the table has become
// shorter. An item appended by Intern enters the map on the next call.
void cMatchStatsLibrary::ExtendIndex(uint32_t length)
{
    if (m_indexed > length)
    {
        m_firstOfKey.clear();
        m_indexed = 0;
    }
    for (uint32_t i = m_indexed > kReserved ? m_indexed : kReserved; i < length; ++i)
        m_firstOfKey.try_emplace(KeyOf(m_items[i]), static_cast<uint16_t>(i));
    if (length > m_indexed) m_indexed = length;
}

MatchStatsItem cMatchStatsLibrary::GetItem(uint32_t index) const
{
    MatchStatsItem item;
    // An index beyond the used length gives a default item instead of leftover table content.
    if (index >= m_length || index >= kCapacity) return item;
    const uint32_t w = m_items[index];
    item.shots = w & 0xF;
    item.onTarget = (w >> 4) & 0xF;
    item.fouls = (w >> 8) & 0x1F;
    item.saves = (w >> 13) & 0x1F;
    item.offsides = (w >> 18) & 0xF;
    return item;
}

// Reorders the counts so that shots weigh most and offsides least. Comparing two keys as numbers
// then compares shots first, which the fallback in Intern relies on.
uint32_t cMatchStatsLibrary::KeyOf(uint32_t w)
{
    return (w & 0xF) << 18 | ((w >> 4) & 0xF) << 14 | ((w >> 8) & 0x1F) << 9 | ((w >> 13) & 0x1F) << 4 |
           ((w >> 18) & 0xF);
}

uint32_t cMatchStatsLibrary::Intern(uint32_t shots, uint32_t onTarget, uint32_t fouls, uint32_t saves,
                                    uint32_t offsides)
{
    // Counts are taken as bytes; the key uses them whole, so an oversized count never matches a stored item.
    shots &= 0xFF;
    onTarget &= 0xFF;
    fouls &= 0xFF;
    saves &= 0xFF;
    offsides &= 0xFF;
    const uint32_t key = (shots << 18) + (onTarget << 14) + (fouls << 9) + (saves << 4) + offsides;
    const uint32_t length = m_length > kCapacity ? kCapacity : m_length;
    ExtendIndex(length);
    if (const auto found = m_firstOfKey.find(key); found != m_firstOfKey.end()) return found->second;
    if (length < kCapacity)
    {
        const uint32_t index = length;
        // The top ten bits belong to no count and keep their value.
        m_items[index] = (m_items[index] & 0xFFC00000u) | (shots & 0xF) | (onTarget & 0xF) << 4 |
                         (fouls & 0x1F) << 8 | (saves & 0x1F) << 13 | (offsides & 0xF) << 18;
        m_length = index + 1;
        return index;
    }
    // A full table without the pattern: the item whose key lies above it by the least.
    uint32_t nearest = 0;
    uint32_t nearestGap = 0;
    bool haveNearest = false;
    for (uint32_t i = kReserved; i < length; ++i)
    {
        const uint32_t k = KeyOf(m_items[i]);
        // One more offside is a gap of 1, one more foul 512 and one more shot 262144, so the match
        // differs in the least weighty counts where possible. On equal gaps the earlier item
        // stays.
        if (k > key && (!haveNearest || k - key < nearestGap))
        {
            nearest = i;
            nearestGap = k - key;
            haveNearest = true;
        }
    }
    // With no larger key in the table, the first item after the reserved ones is used.
    return haveNearest ? nearest : kReserved;
}

int32_t cMatchStatsLibrary::SaveChunk(cSaveStream& stream)
{
    const uint32_t length = m_length > kCapacity ? kCapacity : m_length;
    int32_t result =
        stream.BeginWriteChunk(kChunkTag, 4, static_cast<uint16_t>(length), cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    uint8_t bytes[kCapacity * 4];
    // Written byte by byte, low byte first, so the saved form does not depend on the host.
    for (uint32_t i = 0; i < length; ++i)
        for (int32_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t>(m_items[i] >> (8 * b));
    return stream.Write(bytes, length * 4);
}

int32_t cMatchStatsLibrary::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk(kChunkTag);
    if (result != kSaveOk) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    const uint32_t count = header.recordCount;
    // A count beyond the table cannot be held.
    if (std::strncmp(header.tag, kChunkTag, SaveChunkHeader::kTagSize) != 0 || header.recordSize != 4 ||
        count > kCapacity)
        return kSaveErrBadChunk;
    uint8_t bytes[kCapacity * 4];
    // Reads into a local buffer, so a failed read leaves the current table as it was. The count
    // check above is what keeps the read inside that buffer.
    result = stream.Read(bytes, count * 4);
    if (result != kSaveOk) return result;
    for (uint32_t i = 0; i < count; ++i)
        m_items[i] = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 |
                     uint32_t(bytes[i * 4 + 2]) << 16 | uint32_t(bytes[i * 4 + 3]) << 24;
    m_length = count;
    // The reset is needed even if the new table is longer, because ExtendIndex only notices a
    // shorter one and would keep indexes of replaced items.
    m_firstOfKey.clear();
    m_indexed = 0;
    return kSaveOk;
}
