/*
 * Collects log text into numbered rows and draws them as an ImGui table. Engine lines enter
 * through Output, which queues them under a mutex; Flush passes the queued lines to AddLogLine,
 * which appends to the view in g_ReportView. The rows, that pointer and the echo switch have no
 * lock, so everything but Output belongs on one thread.
 */
#include "app/shell/report_view.h"

#include "engine/core/system.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

cReportView* g_ReportView = nullptr;

namespace
{
bool s_echo = false;
}

void cReportView::SetEcho(bool echo)
{
    s_echo = echo;
}

cReportView::~cReportView()
{
    if (g_ReportView == this) g_ReportView = nullptr;
}

void cReportView::Publish(cReportView* view)
{
    g_ReportView = view;
}

void cReportView::AddLogLine(const char* text)
{
    // Echo comes before the drop test, so a line given before a view is published still reaches
    // the terminal.
    if (s_echo && text != nullptr && text[0] != '\0') std::fprintf(stderr, "%s\n", text);
    if (text == nullptr || text[0] == '\0' || g_ReportView == nullptr || !GetSystem().IsUp()) return;
    g_ReportView->Append(text);
}

void cReportView::Append(const char* text)
{
    // The 50,000th line finds 49,999 rows: the list starts again with it as row 0.
    if (static_cast<int32_t>(m_rows.size()) >= kMaxRows - 1)
    {
        m_rows.clear();
        m_rowCount = 0;
    }
    // The number equals the row's index: after rows 0 to 49,998 the next is 0 again.
    m_rows.push_back({m_rowCount, text});
    ++m_rowCount;
    m_scrollToEnd = true;
}

void cReportView::Draw()
{
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                       ImGuiTableFlags_Resizable | ImGuiTableFlags_Reorderable;
    // Leaving here keeps m_scrollToEnd set, so the scroll waits for the next frame that draws the
    // table.
    if (!ImGui::BeginTable("log", 2, kFlags)) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("No.", ImGuiTableColumnFlags_WidthFixed, 50.0f);
    ImGui::TableSetupColumn("Comment", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableHeadersRow();
    // Only the rows in sight are laid out: the list may hold 50,000.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(m_rows.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
        {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%d", m_rows[i].number);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(m_rows[i].text.c_str());
        }
    // The clipper has moved the cursor past the last row, so this reaches the end even when that
    // row was not laid out.
    if (m_scrollToEnd) ImGui::SetScrollHereY(1.0f);
    m_scrollToEnd = false;
    ImGui::EndTable();
}

cShellLog::cShellLog(bool verbose) : m_verbose(verbose)
{
}

bool cShellLog::TellsOfTrouble(const std::string& line)
{
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr const char* kWords[] = {"fail", "error", "cannot", "could not", "refused", "warning",
                                             "problem", "missing", "not found", "damaged"};
    // Parts of words match: "Failed" counts through "fail", and "0 errors" through "error".
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

void cShellLog::Output(const char* line)
{
    std::string text(line);
    // Verbose, the log's own echo prints every line as it reaches the log.
    if (!m_verbose && TellsOfTrouble(text)) std::fputs(line, stderr);
    // Rows hold no line ends, and the echo adds its own: "OK.\r\n" is queued as "OK.".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(text));
}

void cShellLog::Flush()
{
    // Swapping the queue out keeps the lock short; a line written meanwhile waits for the next
    // Flush.
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lines.swap(m_pending);
    }
    for (const std::string& line : lines)
        cReportView::AddLogLine(line.c_str());
}
