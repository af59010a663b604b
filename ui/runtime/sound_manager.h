// The UI's sound manager.
#pragma once

// Not built yet: sound banks, channels and music streams; nothing plays.
class SoundManager
{
public:
    void Shutdown() {}
};
