#pragma once
// The log window's list: numbered rows of the start-up report. The program-wide sink AddLogLine writes into
// the published view; before the frame has made it (or once it is gone) lines are dropped.

#include <cstdint>
#include <string>
#include <vector>

class cReportView
{
public:
    static constexpr int32_t kMaxRows = 50000;

    struct Row
    {
        int32_t number = 0;
        std::string text;
    };

    cReportView() = default;
    ~cReportView();
    cReportView(const cReportView&) = delete;
    cReportView& operator=(const cReportView&) = delete;

    // The sink of the start-up sequence: a line for the published view, dropped when there is none, the core
    // system is not up, or the text is null or empty.
    static void AddLogLine(const char* text);
    // Publishes this view as the program's log (null: none).
    static void Publish(cReportView* view);

    const std::vector<Row>& GetRows() const { return m_rows; }
    int32_t GetRowCount() const { return m_rowCount; }
    // Draws the list into the current ImGui window (two columns, "No." and "Comment"); the newest row is
    // scrolled into view after an addition.
    void Draw();

private:
    void Append(const char* text);

    std::vector<Row> m_rows;
    int32_t m_rowCount = 0;
    bool m_scrollToEnd = false;
};

extern cReportView* g_ReportView;
