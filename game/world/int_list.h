#pragma once

#include "game/world/fixed_list.h"

#include <cstdint>

// The owners' lists of plain numbers (weekly values, fixture dates, a line graph's points).
class IntList : public cFixedList<int32_t>
{
public:
    // Reverses the values in place (first with last, and so on up to the middle): a list built newest first
    // then runs from the oldest. -1.
    int32_t Reverse()
    {
        std::reverse(m_Entries, m_Entries + m_Length);
        return -1;
    }
};
