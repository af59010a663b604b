#pragma once

class cGameCore;

// The quick match simulator. It plays nothing yet (it comes with the match simulation).
class cHAM
{
public:
    explicit cHAM(cGameCore* core) : m_core(core) {}
    cGameCore* GetCore() const { return m_core; }

private:
    cGameCore* m_core;
};
