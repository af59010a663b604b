#include "app/window/sample_fields.h"

#include "app/window/sample_cursor_fields.h"
#include "app/window/sample_list_fields.h"
#include "app/window/sample_widget_fields.h"

#include "platform/sdl/window_system.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_request.h"

namespace
{
// FrontEnd (container 19), the sample's own field numbers: a field's description (its list or compare flags) is
// kept by number alone, so the sample's numbers are ones no game field of any container uses.
constexpr int32_t kFrontEnd = 19;
constexpr int32_t kQuitProgram = 1137;

platform::WindowSystem* g_sampleWindows = nullptr;

int32_t QuitProgram(cUI_FieldRequest& request)
{
    if (request.IsActivated() && g_sampleWindows != nullptr) g_sampleWindows->PostQuit(0);
    return 1;
}
} // namespace

void RegisterSampleFrontEndFields(platform::WindowSystem& windows)
{
    g_sampleWindows = &windows;
    if (g_UIRoot != nullptr) g_UIRoot->registry.Register(kFrontEnd, kQuitProgram, QuitProgram);
}

void RegisterSampleFields(platform::WindowSystem& windows)
{
    RegisterSampleFrontEndFields(windows);
    if (g_UIRoot != nullptr) RegisterSampleWidgetFields(g_UIRoot->registry);
    // The other sample helpers' RegisterSample<Name>Fields() calls go here as their files arrive.
    RegisterSampleCursorFields();
    RegisterSampleListFields();
}
