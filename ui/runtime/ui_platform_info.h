// The UI's platform description: the platform in use and each platform's screen size.
#pragma once

#include <cstdint>

// Not built yet: input actions and the platform-selection rules of the input dispatch; it keeps the platform
// and the screen sizes only.
class cUI_PlatformInfo
{
public:
    static constexpr int32_t kPlatforms = 6;

    // "PC", "PS2", "XBOX", "GAMECUBE", "GAMEBOY", "GBA" for 1..6; null otherwise.
    static const char* GetPlatformName(int32_t platform)
    {
        static const char* const kNames[kPlatforms] = {"PC", "PS2", "XBOX", "GAMECUBE", "GAMEBOY", "GBA"};
        return platform >= 1 && platform <= kPlatforms ? kNames[platform - 1] : nullptr;
    }

    void Clear()
    {
        m_platform = 1;
        for (auto& size : m_screens)
            size[0] = size[1] = 0;
    }
    void SetPlatformScreen(int32_t platform, int32_t width, int32_t height)
    {
        if (platform < 1 || platform > kPlatforms) return;
        m_screens[platform - 1][0] = width;
        m_screens[platform - 1][1] = height;
    }
    int32_t GetScreenWidth(int32_t platform) const
    {
        return platform >= 1 && platform <= kPlatforms ? m_screens[platform - 1][0] : 0;
    }
    int32_t GetScreenHeight(int32_t platform) const
    {
        return platform >= 1 && platform <= kPlatforms ? m_screens[platform - 1][1] : 0;
    }
    int32_t GetPlatform() const { return m_platform; }
    void SelectPlatform() {}

private:
    int32_t m_platform = 1;
    int32_t m_screens[kPlatforms][2] = {};
};
