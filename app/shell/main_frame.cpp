#include "app/shell/main_frame.h"

#include "app/shell/dev_windows.h"
#include "app/shell/flow_questions.h"
#include "app/view/view_3d.h"
#include "platform/path_resolver.h"
#include "ui/runtime/ui_scene.h"
#include "engine/core/file_system.h"
#include "engine/core/whole_file.h"
#include "engine/core/system.h"
#include "game/world/debug_switches.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "platform/profile.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/ui_system.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

CMainFrame* g_MainFrame = nullptr;

namespace
{

constexpr const char* kFrameSection = "Frame";
constexpr const char* kPlacementKeys[] = {"Status", "Top", "Left", "Bottom", "Right"};

// A developer report file: made (empty when the report writes only to the text hook), then the report runs.
void HeapReport(const char* file, void (*report)(), const char* done)
{
    if (WriteGameFileWhole(file, nullptr, 0) == 0) return;
    if (report != nullptr) report();
    g_DebugTraceHook(done);
}

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

} // namespace

void KillFrameTimer()
{
    if (g_MainFrame != nullptr) g_MainFrame->KillTimer();
}

CMainFrame::CMainFrame()
{
    g_MainFrame = this;
}

CMainFrame::~CMainFrame()
{
    Destroy();
    if (g_MainFrame == this) g_MainFrame = nullptr;
}

std::string CMainFrame::Title()
{
    char title[32];
    std::snprintf(title, sizeof title, "Tolvane %02d -", 9);
    return title;
}

int32_t CMainFrame::HeightForWidth(int32_t width)
{
    return static_cast<int32_t>(std::lround(width / kShape));
}

int32_t CMainFrame::WidthForHeight(int32_t height)
{
    return static_cast<int32_t>(std::lround(height * kShape));
}

void CMainFrame::CorrectShape(int32_t oldW, int32_t oldH, int32_t& width, int32_t& height)
{
    if (width != oldW && height == oldH)
        height = HeightForWidth(width);
    else if (height != oldH && width == oldW)
        width = WidthForHeight(height);
    width = std::max(width, kMinWidth);
    height = std::max(height, kMinHeight);
}

bool CMainFrame::ReadPlacement(const platform::Profile& profile, FramePlacement& out)
{
    int32_t values[5];
    for (int i = 0; i < 5; ++i)
    {
        values[i] = profile.GetInt(kFrameSection, kPlacementKeys[i], -1);
        if (values[i] == -1) return false;
    }
    out.status = values[0] == 2 ? 3 : values[0]; // a minimised window comes back maximised
    out.top = values[1];
    out.left = values[2];
    out.bottom = values[3];
    out.right = values[4];
    // In 64 bits: the edges are whatever the file held, and their difference need not fit 32.
    return int64_t{out.right} - out.left > 0 && int64_t{out.bottom} - out.top > 0;
}

bool CMainFrame::FitPlacement(FramePlacement& placement, const platform::ScreenArea& screen)
{
    const FramePlacement before = placement;
    if (placement.status != 1 && placement.status != 3) placement.status = 1;
    const auto fit = [](int64_t value, int64_t least, int64_t most) { return std::clamp(value, least, std::max(least, most)); };
    const int64_t width = fit(int64_t{placement.right} - placement.left, kMinWidth,
                              std::min<int64_t>(screen.width, kShellMaxSize));
    const int64_t height = fit(int64_t{placement.bottom} - placement.top, kMinHeight,
                               std::min<int64_t>(screen.height, kShellMaxSize));
    // Moved in from whichever edge of the screen it crosses; one larger than the screen keeps its top-left corner.
    const int64_t left = fit(placement.left, screen.x, int64_t{screen.x} + screen.width - width);
    const int64_t top = fit(placement.top, screen.y, int64_t{screen.y} + screen.height - height);
    placement.left = static_cast<int32_t>(left);
    placement.top = static_cast<int32_t>(top);
    placement.right = static_cast<int32_t>(left + width);
    placement.bottom = static_cast<int32_t>(top + height);
    return placement.status != before.status || placement.left != before.left || placement.top != before.top ||
           placement.right != before.right || placement.bottom != before.bottom;
}

bool CMainFrame::Create(platform::WindowSystem& windows, platform::Profile& profile, int32_t width, int32_t height,
                        bool sizeGiven)
{
    m_windows = &windows;
    m_profile = &profile;
    FramePlacement placement;
    const bool placed = !sizeGiven && ReadPlacement(profile, placement);
    bool fitted = false;
    if (placed)
    {
        // Without word from the system, the largest window the view draws stands for the screen.
        platform::ScreenArea screen{0, 0, kShellMaxSize, kShellMaxSize};
        windows.GetScreenArea(screen);
        fitted = FitPlacement(placement, screen);
        width = placement.right - placement.left;
        height = placement.bottom - placement.top;
    }
    platform::WindowDesc desc;
    desc.title = Title();
    desc.width = std::max(width, kMinWidth);
    desc.height = std::max(height, kMinHeight);
    desc.resizable = true;
    m_window = windows.CreateWindow(desc);
    if (m_window == nullptr) return false;
    windows.SetMinimumSize(m_window, kMinWidth, kMinHeight);
    m_width = desc.width;
    m_height = desc.height;
    m_normal = {1, 0, 0, m_height, m_width};
    if (placed)
    {
        windows.SetPosition(m_window, placement.left, placement.top);
        m_normal = placement;
        if (placement.status == 3)
        {
            windows.Maximise(m_window);
            m_maximised = true;
        }
    }
    m_imgui.Init();
    CreateLogWindow();
    if (fitted)
        cReportView::AddLogLine("The window's place in the settings did not fit the screen; it was fitted to it");
    return true;
}

void CMainFrame::CreateLogWindow()
{
    cReportView::Publish(&m_logView);
    cReportView::AddLogLine("Testing 123");
    m_logShown = false;
    g_DebugTraceHook = DiscardDebugTrace;
}

void CMainFrame::WritePlacement()
{
    if (m_profile == nullptr || m_window == nullptr) return;
    platform::WindowPlacement now;
    if (!m_maximised && !m_minimised && m_windows->GetPlacement(m_window, now))
        m_normal = {1, now.y, now.x, now.y + now.height, now.x + now.width};
    m_profile->SetInt(kFrameSection, "Status", m_minimised ? 2 : m_maximised ? 3 : 1);
    m_profile->SetInt(kFrameSection, "Top", m_normal.top);
    m_profile->SetInt(kFrameSection, "Left", m_normal.left);
    m_profile->SetInt(kFrameSection, "Bottom", m_normal.bottom);
    m_profile->SetInt(kFrameSection, "Right", m_normal.right);
}

void CMainFrame::Destroy()
{
    if (m_window == nullptr) return;
    if (m_profile != nullptr)
    {
        WritePlacement();
        // The bars' states: written as the frame always did, read by nobody.
        m_profile->SetInt("qv_menusys", "LogWindowVisible", m_logShown ? 1 : 0);
        m_profile->SetInt("qv_mainframe", "MenuBarVisible", m_menuShown ? 1 : 0);
    }
    if (g_ReportView == &m_logView) cReportView::Publish(nullptr);
    m_imgui.Shutdown();
    m_windows->DestroyWindow(m_window);
    m_window = nullptr;
}

bool CMainFrame::OnEvent(const platform::WindowEvent& event)
{
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind)
    {
    case Kind::Maximised:
        m_maximised = true;
        m_minimised = false;
        return false;
    case Kind::Minimised:
        m_minimised = true;
        return false;
    case Kind::Restored:
        m_maximised = false;
        m_minimised = false;
        return false;
    case Kind::Resized:
    {
        // The system repeats the size it has (when the window is shown, for one): nothing changed.
        if (event.width == m_width && event.height == m_height) return true;
        if (m_maximised || m_minimised || event.width <= 0 || event.height <= 0)
        {
            m_width = event.width;
            m_height = event.height;
            return false;
        }
        int32_t width = event.width, height = event.height;
        CorrectShape(m_width, m_height, width, height);
        m_width = width;
        m_height = height;
        if (width != event.width || height != event.height)
        {
            // The corrected size comes back as a resize of its own, which then changes nothing.
            m_windows->SetClientSize(m_window, width, height);
            return true;
        }
        return false;
    }
    case Kind::Close:
        OnClose();
        return true;
    case Kind::KeyDown:
        if (event.key == kShellKeyF12 && !event.repeat)
        {
            m_menuShown = !m_menuShown;
            return true;
        }
        return m_imgui.Feed(event);
    default:
        return m_imgui.Feed(event);
    }
}

void CMainFrame::OnClose()
{
    // Not before the view's first paint while one is coming; a view that cannot paint (the UI did not start)
    // does not keep the program from closing.
    if (m_closeAsked || (g_3DView != nullptr && g_3DView->m_clearPending != 0 && IsUIReady() != 0)) return;
    if (g_GameCore != nullptr)
    {
        m_closeAsked = true;
        m_openCloseQuestion = true;
        return;
    }
    FinishClose();
}

void CMainFrame::AnswerClose(bool ok)
{
    if (!m_closeAsked) return;
    if (ok)
        FinishClose();
    else
        m_closeAsked = false;
}

void CMainFrame::FinishClose()
{
    m_closeAsked = false;
    WritePlacement();
    m_quit = true;
}

bool CMainFrame::IsCommandEnabled(int32_t id) const
{
    switch (id)
    {
    case kCmdSystemView:
    case kCmdHeapCheck:
    case kCmdHeapReportAll:
    case kCmdHeapReportBasic:
    case kCmdExit:
    case kCmdAbout:
    case kCmdSetFlags:
        return true;
    case kCmdGotoEndOfSeason:
        return g_GameCore != nullptr;
    case kCmdSaveTextureGraph:
    case kCmdViewTextureHits:
        return g_UIRoot != nullptr;
    case kCmdSaveAs:
    {
        // Only from the home page of a game.
        const cFR_Menu* top = g_UIRoot != nullptr ? g_UIRoot->flow.runner.FindTopActivePage() : nullptr;
        return top != nullptr && top->fileName.find("home") != std::string::npos;
    }
    case kCmdShowDebugStats:
        return CurrentPage() != nullptr;
    default:
        // "Goto Next Match" has no handler.
        return IsDevWindowCommand(id);
    }
}

bool CMainFrame::RunCommand(int32_t id)
{
    if (!IsCommandEnabled(id)) return false;
    switch (id)
    {
    case kCmdSystemView:
        m_logShown = !m_logShown;
        break;
    case kCmdHeapCheck:
        HeapReport("heapcheck.txt", [] { GetSystem().heaps.CheckAll(); }, "Completed Heap Check");
        break;
    case kCmdHeapReportAll:
        HeapReport("heapreportall.txt", [] { GetSystem().heaps.ReportAll(); }, "Completed Heap Report");
        break;
    case kCmdHeapReportBasic:
        HeapReport("heapreportbasic.txt", nullptr, "Completed Heap Basic Report");
        break;
    case kCmdGotoEndOfSeason:
        g_DebugSwitches.bits |= kDebugBitSkipUserMatches;
        break;
    case kCmdSaveTextureGraph:
        g_UIRoot->texGraph.Save("texgph.bin");
        break;
    case kCmdViewTextureHits:
        g_UIRoot->texGraph.Report();
        break;
    case kCmdShowDebugStats:
        CurrentPage()->debugWord ^= cUI_Scene::kDebugStats;
        break;
    case kCmdExit:
        OnClose();
        break;
    case kCmdSetFlags:
        m_coreFlags.Open();
        break;
    case kCmdAbout:
        m_aboutShown = true;
        break;
    case kCmdSaveAs:
        m_saveShown = true;
        m_saveName[0] = '\0';
        break;
    default:
        OpenDevWindow(id);
        break;
    }
    return true;
}

void CMainFrame::BeginDeveloperFrame(int32_t width, int32_t height, float seconds)
{
    if (!m_imgui.IsUp()) return;
    m_imgui.NewFrame(width, height, seconds);
    if (m_menuShown) DrawMenuBar();
    if (m_logShown) DrawLogWindow();
    DrawCloseQuestion();
    DrawAbout();
    m_coreFlags.Draw();
    DrawSaveDialog();
    DrawDevWindows(seconds);
    DrawDebugStats();
}

bool CMainFrame::AreDebugStatsShown() const
{
    const cUI_Scene* page = CurrentPage();
    return page != nullptr && (page->debugWord & cUI_Scene::kDebugStats) != 0;
}

void CMainFrame::DrawDebugStats()
{
    if (!AreDebugStatsShown()) return;
    const cUI_Scene& page = *CurrentPage();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8.0f, 28.0f), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                          ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Debug Stats", nullptr, kOverlay))
    {
        ImGui::Text("%.1f frames a second", io.Framerate);
        ImGui::Text("%d elements, %d updated, %d drawn", static_cast<int>(page.GetElementIndex().size()),
                    static_cast<int>(page.GetUpdateList().size()), static_cast<int>(page.GetDrawList().size()));
        ImGui::Text("%d messages queued", static_cast<int>(page.messages.GetPending().size()));
    }
    ImGui::End();
}

bool CMainFrame::ChooseSavePath(const char* name)
{
    const std::optional<std::string> path = platform::ResolvePath(name, platform::PathUse::Write);
    if (!path) return false;
    std::error_code error;
    if (!std::filesystem::exists(*path, error))
    {
        g_SaveGamePath = *path;
        return true;
    }
    m_pendingSavePath = *path;
    m_overwriteAsked = true;
    m_openOverwrite = true;
    return true;
}

void CMainFrame::AnswerOverwrite(bool yes)
{
    if (!m_overwriteAsked) return;
    if (yes) g_SaveGamePath = m_pendingSavePath;
    m_pendingSavePath.clear();
    m_overwriteAsked = false;
}

void CMainFrame::DrawSaveDialog()
{
    if (m_saveShown)
    {
        ImGui::OpenPopup("save###saveas");
        m_saveShown = false;
    }
    if (ImGui::BeginPopupModal("save###saveas", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted(GetInterfaceText(389));
        ImGui::InputText("*.sav", m_saveName, sizeof m_saveName);
        if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)) && m_saveName[0] != '\0')
        {
            std::string name = m_saveName;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".sav") != 0) name += ".sav";
            ChooseSavePath(name.c_str());
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // Texts 387 (the caption) and 385 (the question).
    char id[300];
    std::snprintf(id, sizeof id, "%s###overwrite", GetInterfaceText(387));
    if (m_openOverwrite)
    {
        ImGui::OpenPopup(id);
        m_openOverwrite = false;
    }
    if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(GetInterfaceText(385));
    if (ImGui::Button("Yes", ImVec2(120.0f, 0.0f)))
    {
        AnswerOverwrite(true);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(120.0f, 0.0f)))
    {
        AnswerOverwrite(false);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

bool CMainFrame::RenderDeveloperFrame()
{
    m_imgui.Render();
    return m_imgui.LastTriangleCount() > 0;
}

void CMainFrame::DrawMenuBar()
{
    if (!ImGui::BeginMainMenuBar()) return;
    const auto item = [this](const char* label, int32_t id, bool checked = false)
    {
        if (ImGui::MenuItem(label, nullptr, checked, IsCommandEnabled(id))) RunCommand(id);
    };
    if (ImGui::BeginMenu("File"))
    {
        item("Exit", kCmdExit);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit"))
    {
        // Undo, cut, copy and paste have no handlers.
        ImGui::MenuItem("Undo", nullptr, false, false);
        ImGui::MenuItem("Cut", nullptr, false, false);
        ImGui::MenuItem("Copy", nullptr, false, false);
        ImGui::MenuItem("Paste", nullptr, false, false);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View"))
    {
        item("System View", kCmdSystemView, m_logShown);
        ImGui::MenuItem("Status Bar", nullptr, false, false);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Memory"))
    {
        item("Heap Check", kCmdHeapCheck);
        item("Heap Report ALL", kCmdHeapReportAll);
        item("Heap Report Basic", kCmdHeapReportBasic);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Debug Options"))
    {
        item("Set Flags", kCmdSetFlags);
        item("Goto End Of Season", kCmdGotoEndOfSeason);
        item("Goto Next Match", kCmdGotoNextMatch);
        item("Show Debug Stats", kCmdShowDebugStats, AreDebugStatsShown());
        item("Show Standings", kCmdShowStandings);
        item("View Clubs", kCmdViewClubs);
        item("Messages Editor", kCmdMessagesEditor);
        item("System Information", kCmdSystemInformation);
        item("Fast Forward", kCmdFastForward);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Textures"))
    {
        item("Save Texture Graph", kCmdSaveTextureGraph);
        item("View Current Texture Hits", kCmdViewTextureHits);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Help"))
    {
        item("About Tolvane...", kCmdAbout);
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

void CMainFrame::DrawLogWindow()
{
    const ImGuiIO& io = ImGui::GetIO();
    // Docked at the bottom edge when first shown, 600 high at most.
    const float height = std::min(600.0f, io.DisplaySize.y * 0.4f);
    ImGui::SetNextWindowPos(ImVec2(0.0f, io.DisplaySize.y - height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log Window", &m_logShown)) m_logView.Draw();
    ImGui::End();
}

void CMainFrame::DrawCloseQuestion()
{
    // Texts 383 (the caption) and 384 (the question) of the game language; a game runs, so they are loaded.
    const char* caption = GetInterfaceText(383);
    char id[300];
    std::snprintf(id, sizeof id, "%s###close", caption);
    if (m_openCloseQuestion)
    {
        m_openCloseQuestion = false;
        // The desktop's own question box; where there is none to show, the window draws the question itself.
        const int32_t answer =
            m_windows != nullptr ? m_windows->AskYesNo(caption, GetInterfaceText(384), "Yes", "No") : -1;
        if (answer >= 0)
        {
            AnswerClose(answer == 1);
            return;
        }
        ImGui::OpenPopup(id);
    }
    if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(GetInterfaceText(384));
    if (ImGui::Button("Yes", ImVec2(120.0f, 0.0f))) AnswerClose(true);
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(120.0f, 0.0f))) AnswerClose(false);
    if (!m_closeAsked) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void CMainFrame::DrawAbout()
{
    if (m_aboutShown)
    {
        ImGui::OpenPopup("About Tolvane###about");
        m_aboutShown = false;
    }
    if (!ImGui::BeginPopupModal("About Tolvane###about", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted("Tolvane, a football club management game.");
    ImGui::TextUnformatted("Made for Linux with SDL2 and Dear ImGui.");
    if (ImGui::Button("OK", ImVec2(120.0f, 0.0f))) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
