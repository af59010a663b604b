#pragma once

#include <cstdint>

// The timed emotions table. Holds no entries yet (they come with the emotions); its daily stage has nothing
// to age.
class cEmotions
{
public:
    void Init() {}
    int32_t DailyUpdate() { return 0; }
};
