/*
 * Keeps one shared table of screen sizes in which each platform refers to its own by index, next
 * to the list of input actions and the engine's own platform setting. Selecting a platform clears
 * everything first, so platform screens set earlier are lost and have to be set again after the
 * selection. Sizes are added once and found again by value, and an index stays good until the next
 * clear.
 */
#include "ui/runtime/ui_platform_info.h"

#include "engine/core/system.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

const char* cUI_PlatformInfo::GetPlatformName(int32_t platform)
{
    static const char* const kNames[kPlatforms] = {"PC", "PS2", "XBOX", "GAMECUBE", "GAMEBOY", "GBA"};
    return platform >= 1 && platform <= kPlatforms ? kNames[platform - 1] : "Unknown";
}

int32_t cUI_PlatformInfo::Clear()
{
    m_platform = 1;
    GetSystem().platform.SetPlatform(cPlatform::kPC);
    std::fill(std::begin(m_actions), std::end(m_actions), sAction());
    m_actionCount = 0;
    std::fill(std::begin(m_sizes), std::end(m_sizes), sScreenSize());
    std::fill(std::begin(m_platformScreens), std::end(m_platformScreens), 0);
    // The table has just been emptied, so this size lands at index 0, the index each platform was
    // reset to. Until SetPlatformScreen is called, platforms 1 to 6 therefore read as 240 x 160.
    AddScreenSize(240, 160);
    return AddScreenSize(640, 512);
}

int32_t cUI_PlatformInfo::SelectPlatform(int32_t platform)
{
    Clear();
    m_platform = platform;
    // The engine is told of PS2 and XBOX only; 4, 5 and 6 run as PC there while m_platform keeps
    // the number given.
    GetSystem().platform.SetPlatform(platform == 2 ? cPlatform::kPS2 : platform == 3 ? cPlatform::kXBX : cPlatform::kPC);
    SetupActions();
    return 1;
}

void cUI_PlatformInfo::SetupActions()
{
    // Buttons repeat: 13 carries Select, Line Down and Line Up, so a search by button can meet
    // several actions. The filling loop has no bound check, so the rows must not outnumber
    // kMaxActions.
    static const struct
    {
        int32_t button;
        const char* name;
        int32_t press, release;
    } kActions[] = {
        {1, "Accept", 509, 510},          {3, "Cancel", 511, 512},         {2, "Edit", 513, 514},
        {0, "Back", 515, 516},            {4, "Left", 501, 502},           {5, "Right", 503, 504},
        {6, "Up", 505, 506},              {7, "Down", 507, 508},           {8, "Next Tab Group", 521, 522},
        {10, "Prev Tab Group", 523, 524}, {12, "Start", 517, 518},         {13, "Select", 519, 520},
        {13, "Line Down", 525, 526},      {13, "Line Up", 527, 528},       {11, "Page Down", 529, 530},
        {9, "Page Up", 531, 532},         {9, "Home", 533, 534},           {9, "End", 535, 536},
    };
    m_actionCount = 0;
    for (const auto& a : kActions)
    {
        sAction& action = m_actions[m_actionCount++];
        action.button = a.button;
        std::snprintf(action.name, sizeof(action.name), "%s", a.name);
        action.pressMessage = a.press;
        action.releaseMessage = a.release;
    }
}

int32_t cUI_PlatformInfo::AddScreenSize(int32_t width, int32_t height)
{
    int32_t free = -1;
    for (int32_t i = 0; i < kMaxScreenSizes; ++i)
    {
        // Width 0 marks a free entry and so never counts as a known size.
        if (m_sizes[i].width == width && m_sizes[i].height == height && width != 0) return i;
        if (free < 0 && m_sizes[i].width == 0) free = i;
    }
    // A full table keeps its sizes: the caller leaves its screen as it was.
    if (free < 0) return -1;
    m_sizes[free] = {width, height};
    return free;
}

int32_t cUI_PlatformInfo::SetPlatformScreen(int32_t platform, int32_t width, int32_t height)
{
    if (platform < 1 || platform > kPlatforms) return 0;
    const int32_t index = AddScreenSize(width, height);
    if (index < 0) return 0;
    m_platformScreens[platform] = index;
    return 1;
}

const cUI_PlatformInfo::sScreenSize& cUI_PlatformInfo::ScreenOf(int32_t platform) const
{
    static const sScreenSize kNone;
    return platform >= 1 && platform <= kPlatforms ? m_sizes[m_platformScreens[platform]] : kNone;
}
