#pragma once

class cGameCore;

// Not built yet: the quick match simulator. It plays nothing.
class cHAM
{
public:
    explicit cHAM(cGameCore* core) : m_core(core) {}
    cGameCore* GetCore() const { return m_core; }

private:
    cGameCore* m_core;
};
