/*
 * Runs the program's main window: it restores and saves the window's place, keeps its shape while
 * it is resized, decides which events the view may see, and carries out the developer commands.
 * Create opens the window, OnEvent takes its events, and BeginDeveloperFrame followed by
 * RenderDeveloperFrame draws the menu, the log, the dialogs and the questions over the page.
 * Commands and events mostly set flags that the next developer frame turns into popups, whose
 * answers come back through the Answer and Choose methods. Closing saves the placement and sets
 * m_quit; the window itself goes in Destroy.
 */
#include "app/shell/main_frame.h"

#include "app/shell/dev_sys_info.h"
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
#include "game/world/shown_text.h"
#include "platform/profile.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_request.h"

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
// ReadPlacement relies on this order when it copies values[0] to values[4] into the placement.
// WritePlacement spells the same names out, so a change to one needs the other.
constexpr const char* kPlacementKeys[] = {"Status", "Top", "Left", "Bottom", "Right"};

// A developer report file: made (empty when the report writes only to the text hook), then the report runs.
void HeapReport(const char* file, void (*report)(), const char* done)
{
    // A result of 0 means the file could not be made, and then neither the report nor its closing
    // line is run.
    if (WriteGameFileWhole(file, nullptr, 0) == 0) return;
    if (report != nullptr) report();
    g_DebugTraceHook(done);
}

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// The current page's element of that name, or null.
cUI_Base* PageElement(const char* name)
{
    cUI_Scene* page = CurrentPage();
    return page != nullptr ? page->FindObjectByName(name) : nullptr;
}

// The Accept release the view sends a clicked element: (510, 307, its handle, 0, 0, 0, 0, -1).
constexpr int32_t kAcceptRelease = 510;
constexpr uint32_t kToElement = 307;

} // namespace

void RegisterShellFields(cUI_CallbackRegistry& registry)
{
    // The sample front end's quit dialog binds its Yes to this field.
    constexpr int32_t kFrontEnd = 19;
    constexpr int32_t kQuitProgram = 1137;
    // g_MainFrame is looked up when the field is used, not when it is registered, so the fields
    // can be registered before the frame exists.
    registry.Register(kFrontEnd, kQuitProgram, [](cUI_FieldRequest& request) {
        if (request.IsActivated() && g_MainFrame != nullptr) g_MainFrame->Quit();
        return 1;
    });
}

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
    // A frame made later has taken the pointer over; destroying the older one must not clear it.
    if (g_MainFrame == this) g_MainFrame = nullptr;
}

std::string CMainFrame::Title()
{
    char title[32];
    // Pads the number to two digits, giving "Tolvane 09 -".
    std::snprintf(title, sizeof title, "Tolvane %02d -", 9);
    return title;
}

int32_t CMainFrame::HeightForWidth(int32_t width)
{
    // Rounded to the nearest pixel, as in WidthForHeight, so going from one side to the other and
    // back can differ by a pixel.
    return static_cast<int32_t>(std::lround(width / kShape));
}

int32_t CMainFrame::WidthForHeight(int32_t height)
{
    return static_cast<int32_t>(std::lround(height * kShape));
}

// Makes the side that did not move follow the one that did. If kShape were 1.6, dragging 1000 by
// 625 out to a width of 1200 would give a height of 750. When both sides changed, neither is
// recomputed. The minimums come last and win over the shape.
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
        // -1 stands for a key that is not there, and a single missing value rejects the whole
        // placement, so a half-written section is not used.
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

// Brings a stored placement onto the screen: first the status, then the size, then the position,
// which depends on the fitted size. Returns true when something had to change, which Create
// reports in the log.
bool CMainFrame::FitPlacement(FramePlacement& placement, const platform::ScreenArea& screen)
{
    const FramePlacement before = placement;
    if (placement.status != 1 && placement.status != 3) placement.status = 1;
    // std::clamp needs an upper bound no lower than the lower one. Raising it to least keeps that
    // true on a screen smaller than the minimum size, where the minimum wins.
    const auto fit = [](int64_t value, int64_t least, int64_t most) { return std::clamp(value, least, std::max(least, most)); };
    const int64_t width = fit(int64_t{placement.right} - placement.left, kMinWidth,
                              std::min<int64_t>(screen.width, kShellMaxSize));
    const int64_t height = fit(int64_t{placement.bottom} - placement.top, kMinHeight,
                               std::min<int64_t>(screen.height, kShellMaxSize));
    // Moved in from whichever edge of the screen it crosses; one larger than the screen keeps its top-left corner.
    const int64_t left = fit(placement.left, screen.x, int64_t{screen.x} + screen.width - width);
    // On a screen 1080 high starting at 0, a window 700 high may have its top between 0 and 380; a
    // stored top of 900 becomes 380 and the bottom edge lands on 1080.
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
    // Both objects are kept by address and not owned; Destroy still uses them, so they must
    // outlive the window.
    m_windows = &windows;
    m_profile = &profile;
    FramePlacement placement;
    // A size given by the caller overrides the stored placement altogether, its position and
    // maximised state included.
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
    // Recorded now so that OnEvent recognises the first resize event, if it repeats this size, as
    // no change.
    m_width = desc.width;
    m_height = desc.height;
    // The order is status, top, left, bottom, right. This stands as the normal place when none was
    // stored.
    m_normal = {1, 0, 0, m_height, m_width};
    if (placed)
    {
        windows.SetPosition(m_window, placement.left, placement.top);
        m_normal = placement;
        if (placement.status == 3)
        {
            // Done after the size and position are set, so m_normal holds the place to go back to
            // while the window fills the screen.
            windows.Maximise(m_window);
            m_maximised = true;
        }
    }
    m_imgui.Init();
    // This publishes the log view, so the line about a fitted placement has to wait until after
    // it; fitted carries the result here.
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
    // The window is asked for its place only in its normal state. While it is maximised or
    // minimised, m_normal keeps the last normal rectangle, so that is what gets saved rather than
    // the full screen.
    if (!m_maximised && !m_minimised && m_windows->GetPlacement(m_window, now))
        m_normal = {1, now.y, now.x, now.y + now.height, now.x + now.width};
    // Minimised is tested first, so a window minimised from the maximised state is saved as 2,
    // which ReadPlacement turns into 3.
    m_profile->SetInt(kFrameSection, "Status", m_minimised ? 2 : m_maximised ? 3 : 1);
    m_profile->SetInt(kFrameSection, "Top", m_normal.top);
    m_profile->SetInt(kFrameSection, "Left", m_normal.left);
    m_profile->SetInt(kFrameSection, "Bottom", m_normal.bottom);
    m_profile->SetInt(kFrameSection, "Right", m_normal.right);
}

void CMainFrame::Destroy()
{
    // Makes a second call harmless: the destructor calls this again after an explicit Destroy.
    if (m_window == nullptr) return;
    if (m_profile != nullptr)
    {
        WritePlacement();
        // The bars' states: written as the frame always did, read by nobody.
        m_profile->SetInt("qv_menusys", "LogWindowVisible", m_logShown ? 1 : 0);
        m_profile->SetInt("qv_mainframe", "MenuBarVisible", m_menuShown ? 1 : 0);
    }
    // The log view is a member of this frame, so the global pointer to it must be cleared before
    // the frame goes; a view published by someone else is left alone.
    if (g_ReportView == &m_logView) cReportView::Publish(nullptr);
    m_imgui.Shutdown();
    m_windows->DestroyWindow(m_window);
    m_window = nullptr;
}

// Returns true when the frame has dealt with the event or holds it back, and false when the view
// should see it too. The state changes are recorded here and passed on.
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
        // m_maximised is left as it is, so both flags can be set at once; WritePlacement handles
        // that case.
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
        // A maximised size is the system's choice and is not corrected, and an empty one has no
        // shape to keep. The size is still stored, so the next resize is compared with it.
        if (m_maximised || m_minimised || event.width <= 0 || event.height <= 0)
        {
            m_width = event.width;
            m_height = event.height;
            return false;
        }
        int32_t width = event.width, height = event.height;
        CorrectShape(m_width, m_height, width, height);
        // Stored before SetClientSize is called, so that the resize it causes matches the stored
        // size and ends at the check above.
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
        // Tested before ImGui and before the block for open questions, so the menu can be toggled
        // while a question waits. Repeats from a held key are left out, or the menu would flicker.
        if (event.key == kShellKeyF12 && !event.repeat)
        {
            m_menuShown = !m_menuShown;
            return true;
        }
        [[fallthrough]];
    default:
    {
        // While a question waits for its answer the page under it gets no input.
        const bool taken = m_imgui.Feed(event);
        const bool input = event.kind == Kind::KeyDown || event.kind == Kind::KeyUp ||
                           event.kind == Kind::MouseDown || event.kind == Kind::MouseUp ||
                           event.kind == Kind::MouseDoubleClick || event.kind == Kind::MouseWheel;
        return taken || (input && (m_closeAsked || m_overwriteAsked));
    }
    }
}

// The window's close button and the Exit command both come here. With a game running it only
// raises the question, and AnswerClose finishes or drops the request; without one it closes at
// once. A second request while the question is open is ignored.
void CMainFrame::OnClose()
{
    // Not before the view's first paint while one is coming; a view that cannot paint (the UI did not start)
    // does not keep the program from closing.
    if (m_closeAsked || (g_3DView != nullptr && g_3DView->m_clearPending != 0 && IsUIReady() != 0)) return;
    if (g_GameCore != nullptr)
    {
        m_closeAsked = true;
        // Two flags with different lives: m_closeAsked lasts until the answer and blocks the
        // page's input, while this one is cleared as soon as DrawQuestion has opened the popup.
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
    // Saved while the window still exists, since its present place is read from it.
    WritePlacement();
    m_quit = true;
}

// Decides both whether a menu item is greyed and whether RunCommand acts, so a command's
// preconditions belong here.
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
    case kCmdCredits:
    {
        // Only from the home page of a game.
        const cFR_Menu* top = g_UIRoot != nullptr ? g_UIRoot->flow.runner.FindTopActivePage() : nullptr;
        // Goes by the file name of the topmost active page, which must contain "home"; without a
        // UI or an active page the command is off.
        return top != nullptr && top->fileName.find("home") != std::string::npos;
    }
    case kCmdOpenSave:
        return PageElement("pc_load") != nullptr;
    case kCmdShowDebugStats:
        return true;
    default:
        // "Goto Next Match" has no handler.
        return IsDevWindowCommand(id);
    }
}

bool CMainFrame::RunCommand(int32_t id)
{
    // Tested again here and not just in the menu, because cases below use what it has established,
    // such as g_UIRoot being set for the texture commands.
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
        // Without a page there is no word to toggle.
        if (cUI_Scene* page = CurrentPage()) page->debugWord ^= cUI_Scene::kDebugStats;
        break;
    case kCmdOpenSave:
        // A request for one frame: DrawFileDialog opens the popup and clears the flag. The name is
        // emptied so that the last one typed does not show again.
        m_openShown = true;
        m_openName[0] = '\0';
        break;
    case kCmdCredits:
        ShowCredits();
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
        // Ids without a case above get here only when IsDevWindowCommand accepted them.
        OpenDevWindow(id);
        break;
    }
    return true;
}

void CMainFrame::BeginDeveloperFrame(int32_t width, int32_t height, float seconds)
{
    if (!m_imgui.IsUp()) return;
    // The questions' font is made at the view's size while one is asked.
    if (m_closeAsked || m_overwriteAsked) m_imgui.SetTextFontPixels(std::round(kQuestionPixels * std::max(1.0f, static_cast<float>(height) / kMinHeight)));
    // The font has to be set before this call, since SetTextFontPixels does nothing inside a
    // frame. That is also why the size above is worked out from height: QuestionPixels reads
    // DisplaySize, which still holds the previous frame's value there.
    m_imgui.NewFrame(width, height, seconds);
    // The menu comes first, so a flag set by one of its items is picked up by the drawing calls
    // below in the same frame.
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
    // The pivot (1, 0) makes this the window's top right corner, so it stays 8 pixels from the
    // right edge however wide the text grows.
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
    // ImGui wants End after Begin whatever Begin returned, unlike EndPopup, which is called only
    // when the popup's Begin returned true.
    ImGui::End();
}

bool CMainFrame::ChooseSavePath(const char* name)
{
    // A name that does not resolve for writing leaves g_SaveGamePath and the flags untouched.
    const std::optional<std::string> path = platform::ResolvePath(name, platform::PathUse::Write);
    if (!path) return false;
    g_SaveGamePath = *path;
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as not existing,
    // and no question is asked.
    if (std::filesystem::exists(*path, error))
    {
        m_overwriteAsked = true;
        m_openOverwrite = true;
    }
    return true;
}

void CMainFrame::AnswerOverwrite(bool /*yes*/)
{
    // The chosen path stands whatever the answer: the question only warns.
    m_overwriteAsked = false;
}

bool CMainFrame::ChooseLoadPath(const char* name)
{
    const std::optional<std::string> path = platform::ResolvePath(name, platform::PathUse::Read);
    if (!path) return false;
    // Set before the release is posted, so whatever handles it finds the new path. It is set, and
    // true returned, even when the page has no "pc_load" element.
    g_SaveGamePath = *path;
    if (cUI_Base* load = PageElement("pc_load"))
    {
        if (g_UIRoot != nullptr) g_UIRoot->sound.CloseAllStreams();
        if (cUI_Scene* page = CurrentPage())
            page->messages.Post(kAcceptRelease, kToElement, load->handle, 0, 0, 0, 0, -1);
    }
    return true;
}

void CMainFrame::ShowCredits()
{
    cUI_Base* credits = PageElement("pc_credits");
    cUI_Scene* page = CurrentPage();
    // Checked before anything is changed, so the top page is not finished unless there is an
    // element to send the release to.
    if (credits == nullptr || page == nullptr || g_UIRoot == nullptr) return;
    cFR_Runner& runner = g_UIRoot->flow.runner;
    if (!runner.active.empty())
    {
        cFR_Node* top = runner.active.back().get();
        top->Set(cFR_Node::kReturn, false);
        top->SetFinished(true);
    }
    page->messages.Send(kAcceptRelease, kToElement, credits->handle, 0, 0, 0, 0, -1);
}

// A file name typed into a small dialog titled with a game text; the name when OK was pressed with one.
std::optional<std::string> CMainFrame::DrawFileDialog(const char* id, int32_t title, bool& open, char (&name)[256])
{
    // OpenPopup is called here, next to BeginPopupModal, because ImGui derives a popup's id from
    // the window being drawn; the command only leaves the request in open.
    if (open)
    {
        ImGui::OpenPopup(id);
        open = false;
    }
    std::optional<std::string> chosen;
    if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return chosen;
    ImGui::TextUnformatted(Shown(GetInterfaceText(title)).c_str());
    ImGui::InputText("*.sav", name, sizeof name);
    // OK with an empty name does nothing and the dialog stays up. The name is returned just in the
    // frame of the press, so the caller acts on it once.
    if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)) && name[0] != '\0')
    {
        std::string file = name;
        // "career" becomes "career.sav" and "career.sav" stays as it is. The comparison is
        // case-sensitive, so "career.SAV" becomes "career.SAV.sav".
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".sav") != 0) file += ".sav";
        chosen = file;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}

void CMainFrame::DrawSaveDialog()
{
    // Comes before the overwrite question below, so a name chosen here that already exists raises
    // the question in the same frame.
    if (const std::optional<std::string> name = DrawFileDialog("save###saveas", 389, m_saveShown, m_saveName))
        ChooseSavePath(name->c_str());
    if (const std::optional<std::string> name = DrawFileDialog("open###open", 388, m_openShown, m_openName))
        ChooseLoadPath(name->c_str());
    // Texts 387 (the caption) and 385 (the question).
    if (const int32_t answer = DrawQuestion("overwrite", 387, 385, m_openOverwrite); answer >= 0)
        AnswerOverwrite(answer == 1);
}

float CMainFrame::QuestionPixels() const
{
    // The game's own questions grow with the view, as its pages do (designed for 512 lines).
    const float height = ImGui::GetIO().DisplaySize.y;
    // The same formula as in BeginDeveloperFrame, and they must stay alike so that the layout fits
    // the font built there. A view lower than kMinHeight keeps the base size.
    return std::round(kQuestionPixels * std::max(1.0f, height / static_cast<float>(kMinHeight)));
}

// Draws a yes or no question in the middle of the view and returns 1 for yes, 0 for no and -1
// while there is no answer. The caller sees an answer in one frame only, as the popup closes with
// it.
int32_t CMainFrame::DrawQuestion(const char* id, int32_t caption, int32_t question, bool& open)
{
    // The game's texts are in its language's code page; the developer toolkit draws UTF-8.
    char name[400];
    // ImGui takes the identity from the part after ###, so the popup stays the same one when the
    // translated caption differs.
    std::snprintf(name, sizeof name, "%s###%s", Shown(GetInterfaceText(caption)).c_str(), id);
    if (open)
    {
        ImGui::OpenPopup(name);
        open = false;
    }
    // Leaves before the font is pushed and the next window's position is set, so a question that
    // is not open changes nothing for later windows.
    if (!ImGui::IsPopupOpen(name)) return -1;
    ImFont* font = m_imgui.GetTextFont();
    // Pushed before the popup begins so that the caption uses it as well, and popped after the
    // popup ends. Without a text font the default one draws the question.
    if (font != nullptr) ImGui::PushFont(font);
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = QuestionPixels() / kQuestionPixels;
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    int32_t answer = -1;
    if (ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove))
    {
        ImGui::TextUnformatted(Shown(GetInterfaceText(question)).c_str());
        ImGui::Spacing();
        // Widens with the text: a view twice kMinHeight high gives buttons about 240 wide.
        const ImVec2 button(120.0f * scale, 0.0f);
        // Texts 276 and 277: "Yes" and "No" in the game's language; Enter answers yes, Escape no.
        if (ImGui::Button(Shown(GetInterfaceText(276)).c_str(), button) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false))
            answer = 1;
        ImGui::SameLine();
        // The button is the left operand, so it is drawn whatever the key does. A yes from the
        // same frame is kept, so Enter wins over Escape; passing false ignores repeats from a held
        // key.
        if (ImGui::Button(Shown(GetInterfaceText(277)).c_str(), button) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
            answer = answer < 0 ? 0 : answer;
        if (answer >= 0) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (font != nullptr) ImGui::PopFont();
    return answer;
}

bool CMainFrame::RenderDeveloperFrame()
{
    m_imgui.Render();
    // Render sets the count to 0 when it draws nothing, so true means that something was put on
    // the surface in this call.
    return m_imgui.LastTriangleCount() > 0;
}

void CMainFrame::DrawMenuBar()
{
    if (!ImGui::BeginMainMenuBar()) return;
    // Ties a label to a command id: IsCommandEnabled greys it, and a click goes through
    // RunCommand. New entries need a case in both.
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
        item("System Information", kCmdSystemInformation, g_SysInfo.IsVisible());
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
    // ImGui clears m_logShown when the window's close button is pressed, which also takes the tick
    // off the menu's System View.
    if (ImGui::Begin("Log Window", &m_logShown)) m_logView.Draw();
    ImGui::End();
}

void CMainFrame::DrawCloseQuestion()
{
    // Texts 383 (the caption) and 384 (the question) of the game language; a game runs, so they are loaded.
    // Drawn in the window rather than by the desktop's own box, which would stop the loop (and with it a
    // terminate signal's handling) until answered.
    if (const int32_t answer = DrawQuestion("close", 383, 384, m_openCloseQuestion); answer >= 0)
        AnswerClose(answer == 1);
}

void CMainFrame::DrawAbout()
{
    // Despite its name the flag is a request to open, cleared at once; from then on ImGui keeps
    // the popup open until OK.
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
