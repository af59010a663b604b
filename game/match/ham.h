#pragma once

#include <cstdint>

class cFixture;
class cGameCore;

// Not built yet: the quick match simulator. It keeps the fixture it is set up with and plays nothing: every
// match is not playable (4), so background fixtures stay unplayed.
class cHAM
{
public:
    explicit cHAM(cGameCore* core) : m_core(core) {}
    cGameCore* GetCore() const { return m_core; }

    // 0 ready, 4 not playable.
    int32_t SetUp(cFixture* fixture)
    {
        m_fixture = fixture;
        return 4;
    }
    int32_t Play() { return 0; }
    // The fixture of the last set-up.
    cFixture* GetFixture() const { return m_fixture; }

private:
    cGameCore* m_core;
    cFixture* m_fixture = nullptr;
};
