#pragma once
// The engine logger. Text is split at line feeds and each line goes to the listeners registered with the log;
// with none registered, every line goes to the two default outputs: the debugger output (standard error here)
// and the console (standard output).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace Quarry_lib
{

class qLog;

enum : std::uint8_t
{
    qLOG_TIME_STAMP = 1, // "YYYY-MM-DD hh:mm:ss: " before each line
    qLOG_LEVEL = 2,      // "NN : " before each line
};

// Base of the log outputs. A listener unregisters itself from its log when destroyed.
class qLogListener
{
public:
    explicit qLogListener(std::int32_t levelLimit = -1, std::uint8_t options = 0);
    qLogListener(const qLogListener&) = delete;
    qLogListener& operator=(const qLogListener&) = delete;
    virtual ~qLogListener();

    virtual void Begin() {}
    // Formats one line (or the continuation of one) and hands it to Output.
    virtual void Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                       const char* text, bool lineBreak);
    virtual void Output(const char* line) = 0;

    qLogListener* m_next = nullptr;
    qLog* m_owner = nullptr;
    std::int32_t m_levelLimit; // -1 accepts every level; otherwise levels above it are dropped
    std::uint8_t m_options;    // qLOG_TIME_STAMP, qLOG_LEVEL
    std::uint8_t m_atLineStart = 1;
};

class qLogDebuggerListener : public qLogListener
{
public:
    using qLogListener::qLogListener;
    void Output(const char* line) override;
};

// Appends each line to a file (when it has a name) and echoes it to standard output (when console is set).
class qLogFileListener : public qLogListener
{
public:
    qLogFileListener(const char* fileName, bool console, std::int32_t levelLimit = -1,
                     std::uint8_t options = 0);
    void Begin() override;
    void Output(const char* line) override;

    std::string m_fileName; // empty: no file
    std::uint8_t m_console;
};

class qLog
{
public:
    qLog() = default;
    qLog(const qLog&) = delete;
    qLog& operator=(const qLog&) = delete;
    ~qLog();

    // Appends the listener (after its Begin); one already registered with any log is left alone.
    void AddListener(qLogListener* listener);
    // Removes one of this log's own listeners; any other is left alone.
    void RemoveListener(qLogListener* listener);
    void Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
               const char* text);

    qLogListener* m_head = nullptr;
    std::int32_t m_indent = 0;

private:
    void WriteLine(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                   const char* line, bool lineBreak);

    std::mutex m_mutex;
};

// The one process-wide log.
qLog& qLog_Get();

void qLog_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void qLog_PrintfTagged(const char* category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void qLog_Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                const char* text);

// Formats a line for a listener; 1 when a line was produced, 0 when the listener's level limit drops it.
int qLog_FormatLine(qLogListener* listener, std::time_t time, std::int32_t level, std::int32_t indent,
                    const char* category, const char* text, char* buffer, std::size_t bufferSize,
                    bool lineBreak);

// Logs "name: <text of errno>".
void qPlatform_LogSystemError(const char* name);

} // namespace Quarry_lib
