#pragma once
// The log window's list: numbered rows of the start-up report. The program-wide sink AddLogLine writes into
// the published view; before the frame has made it (or once it is gone) lines are dropped.

#include "engine/core/q_log.h"

#include <cstdint>
#include <mutex>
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
    // While set, every line given to AddLogLine is also printed on the terminal (kept or dropped).
    static void SetEcho(bool echo);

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

// The engine's log lines (renderer, textures, archives, the game's notices) for the log window. Any thread may
// write; the main thread moves the lines into the log with Flush, so the start-up report keeps its order and
// the list is touched by one thread. The terminal gets the lines that tell of trouble, or every line when
// verbose.
class cShellLog : public Quarry_lib::qLogListener
{
public:
    explicit cShellLog(bool verbose);
    void Output(const char* line) override;
    // The lines written since the last call go to the log window (when there is one).
    void Flush();
    // True for a line that says something went wrong (a failure, an error, a refusal, a warning).
    static bool TellsOfTrouble(const std::string& line);

private:
    bool m_verbose;
    std::mutex m_mutex;
    std::vector<std::string> m_pending;
};
