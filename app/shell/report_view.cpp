#include "app/shell/report_view.h"

#include "engine/core/system.h"

#include <imgui.h>

#include <cstdio>

cReportView* g_ReportView = nullptr;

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
    m_rows.push_back({m_rowCount, text});
    ++m_rowCount;
    m_scrollToEnd = true;
}

void cReportView::Draw()
{
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                       ImGuiTableFlags_Resizable | ImGuiTableFlags_Reorderable;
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
    if (m_scrollToEnd) ImGui::SetScrollHereY(1.0f);
    m_scrollToEnd = false;
    ImGui::EndTable();
}
