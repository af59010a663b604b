// The UI's platform description: the platform in use, its logical input actions and each platform's screen
// size.
#pragma once

#include <cstdint>

class cUI_PlatformInfo
{
public:
    static constexpr int32_t kPlatforms = 6;
    static constexpr int32_t kMaxActions = 100;
    static constexpr int32_t kMaxScreenSizes = 100;

    struct sAction
    {
        int32_t button = 0;
        char name[64] = {};
        int32_t pressMessage = 0;
        int32_t releaseMessage = 0;
    };
    struct sScreenSize
    {
        int32_t width = 0;
        int32_t height = 0;
    };

    cUI_PlatformInfo() { Clear(); }
    ~cUI_PlatformInfo() { Clear(); }

    // "PC", "PS2", "XBOX", "GAMECUBE", "GAMEBOY", "GBA" for 1..6; "Unknown" otherwise.
    static const char* GetPlatformName(int32_t platform);

    // Platform 1 (the engine's too), no actions, and only the two sizes 240 x 160 and 640 x 512 known.
    int32_t Clear();
    // Clears, then takes the platform, points the engine's asset lookup at it and fills the actions. 1.
    int32_t SelectPlatform(int32_t platform);
    void SetupActions();
    // The index of that size, added in the first free entry when new; -1 when the table is full.
    int32_t AddScreenSize(int32_t width, int32_t height);
    // 0 for a platform outside 1..6 (or a full size table); 1 with the platform's screen set.
    int32_t SetPlatformScreen(int32_t platform, int32_t width, int32_t height);

    int32_t GetScreenWidth(int32_t platform) const { return ScreenOf(platform).width; }
    int32_t GetScreenHeight(int32_t platform) const { return ScreenOf(platform).height; }
    int32_t GetPlatform() const { return m_platform; }
    int32_t GetActionCount() const { return m_actionCount; }
    const sAction& GetAction(int32_t index) const { return m_actions[index]; }

private:
    const sScreenSize& ScreenOf(int32_t platform) const;

    int32_t m_platform = 1;
    sAction m_actions[kMaxActions];
    int32_t m_actionCount = 0;
    sScreenSize m_sizes[kMaxScreenSizes];
    int32_t m_platformScreens[kPlatforms + 1] = {};
};
