#include "app/view/ui_start.h"

#include "engine/core/locale.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_system.h"

#include <cstdio>

int32_t StartUIRoot(cUI_System& ui, const cLocale& locale, UIClockCallback stop, UITimeSource time)
{
    const int32_t up = ui.Init(640, 512, nullptr, stop, time, 0);
    // The pages of the game language.
    char pages[cUI_System::kPathSize];
    std::snprintf(pages, sizeof pages, "ASSETS\\%s\\MENUS", locale.GetLanguageName(locale.GetLanguage()));
    ui.SetPath(cUI_System::kSavePath, pages);
    // The fonts' result is not used: a missing font draws nothing.
    StartUIFonts(ui.fonts, locale, ui.GetPath(cUI_System::kFontPath));
    return up;
}

void KickStartUIClock(cUI_System& ui)
{
    ui.clock.Goto(0.0f);
    ui.clock.SetPlayMode(0);
    ui.clock.SetPlayMode(1);
}
