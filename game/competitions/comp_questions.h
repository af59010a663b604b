// The questions that filter the clubs a link of the competition graph passes on: a table of 22 slots, slot 0
// empty (index 0 means no question), slots 1..21 holding the default questions.
#pragma once

#include <cstdint>
#include <vector>

class cCompStage;
struct cCompTableRow;

// Asked as (destination stage, source stage, the source row at the position, the position): non-zero passes.
using CompQuestionFn = int32_t (*)(cCompStage* destination, cCompStage* source, const cCompTableRow* row,
                                   int32_t position);

class cCompQuestionTable
{
public:
    static constexpr int32_t kSlotCount = 22;

    // Empties the table and sizes it with count zeroed slots, then fills the defaults: 1, or 0 for a count of
    // 0 or less.
    int32_t Allocate(int32_t count);
    // Every empty slot below the size receives its default question.
    void FillDefaults();
    void Free() { m_Slots.clear(); }
    int32_t GetSize() const { return static_cast<int32_t>(m_Slots.size()); }
    // The question of a slot; null for an empty slot or one outside the table.
    CompQuestionFn Get(uint32_t slot) const { return slot < m_Slots.size() ? m_Slots[slot] : nullptr; }
    void Set(uint32_t slot, CompQuestionFn question)
    {
        if (slot < m_Slots.size()) m_Slots[slot] = question;
    }

    // The default question of a slot (null for 0 and beyond 21).
    static CompQuestionFn GetDefault(uint32_t slot);

private:
    std::vector<CompQuestionFn> m_Slots;
};
