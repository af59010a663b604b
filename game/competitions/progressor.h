#pragma once

#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cSaveStream;

// One career event as a part of the game records it.
struct ProgressorEvent
{
    int32_t type = 0;
    int32_t category = 0;
    RecordRef subject;
    int32_t word = 0;
    int32_t amount = 0;
    RecordRef first;
    RecordRef second;
    bool operator==(const ProgressorEvent&) const = default;
};

// Not built yet: the progressor of career events. It tracks nothing: events are dropped once the latest are
// kept in order (not saved), so that what the game records can be seen until the progressor holds items.
class cProgressor
{
public:
    void Clear() { m_events.clear(); }
    int32_t Load() { return 0; }
    int32_t DailyUpdate() { return 0; }
    // Records a career event; the new item's reference, none here.
    RecordRef RecordEvent(RecordRef* out, int32_t type, int32_t category, const RecordRef& subject, int32_t word,
                          int32_t amount, const RecordRef& first, const RecordRef& second)
    {
        if (m_events.size() == kEventLogSize) m_events.erase(m_events.begin());
        m_events.push_back({type, category, subject, word, amount, first, second});
        if (out) *out = {};
        return {};
    }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // People: the latest events recorded, oldest first.
    static constexpr size_t kEventLogSize = 256;
    const std::vector<ProgressorEvent>& GetEventLog() const { return m_events; }
    void ClearEventLog() { m_events.clear(); }
    // Drops the items about a person who leaves the game; there are none.
    void DropItemsOf(const RecordRef& /*person*/) {}

private:
    std::vector<ProgressorEvent> m_events;
};
