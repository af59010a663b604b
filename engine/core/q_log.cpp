/*
 * Splits log text into lines and delivers each one to the registered listeners or to a pair of
 * temporary default ones. Text runs from the qLog_ functions through qLog::Write and WriteLine to
 * each listener's Write, which formats it with qLog_FormatLine and passes the result to Output.
 * Delivery to registered listeners holds the log's mutex, and a thread-local flag diverts lines
 * logged from within a listener. Each listener remembers whether its last piece ended a line,
 * which decides whether the next one gets a prefix.
 */
#include "engine/core/q_log.h"

#include "engine/core/q_platform_file.h"
#include "platform/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Quarry_lib
{

namespace
{

// Set while this thread hands a line to the listeners: a listener that logs (a file it cannot open) must not
// reach the listeners again, or it would recurse or deadlock; its text goes to the default outputs instead.
thread_local bool t_inListeners = false;

void WriteToDefaultOutputs(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                           const char* line, bool lineBreak)
{
    // Made afresh for every line, so every line starts with its own prefix.
    qLogDebuggerListener debugger;
    // No file name and console set: this one writes to standard output only.
    qLogFileListener console(nullptr, true);
    debugger.Write(time, level, indent, category, line, lineBreak);
    console.Write(time, level, indent, category, line, lineBreak);
}

void WriteFormatted(const char* category, const char* format, va_list args)
{
    char text[1024];
    // Longer messages are cut at 1023 characters, still zero-terminated.
    std::vsnprintf(text, sizeof text, format, args);
    qLog& log = qLog_Get();
    log.Write(std::time(nullptr), 0, log.m_indent, category, text);
}

} // namespace

qLogListener::qLogListener(std::int32_t levelLimit, std::uint8_t options)
    : m_levelLimit(levelLimit), m_options(options)
{
}

qLogListener::~qLogListener()
{
    // A listener that was never added, or whose log has already been destroyed, has no owner and
    // nothing to leave.
    if (m_owner) m_owner->RemoveListener(this);
}

void qLogListener::Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                         const char* text, bool lineBreak)
{
    char line[1024];
    // A line dropped by the level limit never reaches Output.
    if (qLog_FormatLine(this, time, level, indent, category, text, line, sizeof line, lineBreak))
        Output(line);
}

void qLogDebuggerListener::Output(const char* line)
{
    std::fputs(line, stderr);
}

qLogFileListener::qLogFileListener(const char* fileName, bool console, std::int32_t levelLimit,
                                   std::uint8_t options)
    : qLogListener(levelLimit, options), m_fileName(fileName ? fileName : ""), m_console(console ? 1 : 0)
{
}

void qLogFileListener::Begin()
{
    // A missing file is opened and closed once; an existing one is left untouched.
    if (m_fileName.empty() || qPlatform_FileExists(m_fileName.c_str())) return;
    if (qPlatformFile* file = qPlatform_FileOpen(m_fileName.c_str(), qFILE_WRITE, 1))
        qPlatform_FileClose(file);
}

void qLogFileListener::Output(const char* line)
{
    if (!m_fileName.empty())
    {
        if (qPlatformFile* file = qPlatform_FileOpen(m_fileName.c_str(), qFILE_WRITE, 4))
        {
            // Each line is appended: the file is reopened for every line.
            qPlatform_FileSeek(file, 0, 2);
            // The count leaves out the terminating zero, so only text reaches the file.
            qPlatform_FileWrite(file, line, static_cast<std::uint32_t>(std::strlen(line)));
            qPlatform_FileClose(file);
        }
    }
    if (m_console) std::fputs(line, stdout);
}

qLog::~qLog()
{
    // Listeners may outlive the log; clearing their owner keeps their destructors from calling
    // into it.
    for (qLogListener* l = m_head; l; l = l->m_next)
        l->m_owner = nullptr;
}

void qLog::AddListener(qLogListener* listener)
{
    if (!listener || listener->m_owner) return;
    // Begin runs before the lock is taken, so a listener that logs from it does not block on the
    // mutex.
    listener->Begin();
    std::lock_guard lock(m_mutex);
    listener->m_owner = this;
    listener->m_next = nullptr;
    // Following the address of each link lets one assignment serve both an empty list and the end
    // of a longer one. Listeners are appended, so they receive lines in order of registration.
    qLogListener** link = &m_head;
    while (*link)
        link = &(*link)->m_next;
    *link = listener;
}

void qLog::RemoveListener(qLogListener* listener)
{
    if (!listener || listener->m_owner != this) return;
    std::lock_guard lock(m_mutex);
    // link is the pointer that leads to the current listener, be it m_head or a neighbour's
    // m_next, so removing the first needs no special case.
    for (qLogListener** link = &m_head; *link; link = &(*link)->m_next)
    {
        if (*link == listener)
        {
            *link = listener->m_next;
            break;
        }
    }
    listener->m_next = nullptr;
    listener->m_owner = nullptr;
}

void qLog::WriteLine(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                     const char* line, bool lineBreak)
{
    // Tested before locking, because this thread already holds the mutex while the flag is set.
    if (t_inListeners)
    {
        WriteToDefaultOutputs(time, level, indent, category, line, lineBreak);
        return;
    }
    std::unique_lock lock(m_mutex);
    if (!m_head)
    {
        // The default outputs are local to the call, so the mutex need not be held while they
        // write.
        lock.unlock();
        WriteToDefaultOutputs(time, level, indent, category, line, lineBreak);
        return;
    }
    t_inListeners = true;
    // The mutex is held throughout and is not recursive, so a listener must not add or remove
    // listeners of this log from its Write or Output.
    for (qLogListener* l = m_head; l; l = l->m_next)
        l->Write(time, level, indent, category, line, lineBreak);
    t_inListeners = false;
}

void qLog::Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                 const char* text)
{
    if (!text || !*text) return;
    char buffer[2048];
    // A copy is needed because line feeds are overwritten below. At most 2047 characters are
    // taken; the rest is dropped.
    std::size_t length = strnlen(text, sizeof buffer - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';

    char* piece = buffer;
    // "a", a line feed and "b" go out as "a" with a line break and "b" without one, so the next
    // text continues after "b". A trailing line feed yields no extra empty line.
    while (*piece)
    {
        char* end = std::strchr(piece, '\n');
        if (!end)
        {
            WriteLine(time, level, indent, category, piece, false);
            break;
        }
        *end = '\0';
        WriteLine(time, level, indent, category, piece, true);
        piece = end + 1;
    }
}

qLog& qLog_Get()
{
    // Built on first use, so code running during static initialisation can already log.
    static qLog log;
    return log;
}

void qLog_Write(std::time_t time, std::int32_t level, std::int32_t indent, const char* category,
                const char* text)
{
    qLog_Get().Write(time, level, indent, category, text);
}

void qLog_Printf(const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    WriteFormatted(nullptr, format, args);
    va_end(args);
}

void qLog_PrintfTagged(const char* category, const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    WriteFormatted(category, format, args);
    va_end(args);
}

int qLog_FormatLine(qLogListener* listener, std::time_t time, std::int32_t level, std::int32_t indent,
                    const char* category, const char* text, char* buffer, std::size_t bufferSize,
                    bool lineBreak)
{
    // Two bytes are the least that can hold a line feed and the terminating zero.
    if (!listener || !buffer || bufferSize < 2) return 0;
    // With a limit of 3, level 3 passes and level 4 is dropped.
    if (listener->m_levelLimit != -1 && listener->m_levelLimit < level) return 0;
    if (!text) text = "";

    // The line feed is kept even when the text has to be cut, so the next line does not run on.
    std::size_t room = lineBreak ? bufferSize - 1 : bufferSize;
    // A category brings a prefix even in the middle of a line; other text gets one only at a
    // line's start.
    if (listener->m_atLineStart || category)
    {
        char stamp[64] = "";
        if (listener->m_options & qLOG_TIME_STAMP)
        {
            // localtime_r fills this local structure, so threads do not share a static result.
            std::tm local{};
            localtime_r(&time, &local);
            std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d: ", local.tm_year + 1900,
                          local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        }
        char levelText[24] = "";
        if (listener->m_options & qLOG_LEVEL) std::snprintf(levelText, sizeof levelText, "%02d : ", level);
        // Two spaces for each indent step, at most 512. The empty string printed at this width
        // produces them.
        int pad = std::clamp(indent, 0, 256) * 2;
        if (category)
            std::snprintf(buffer, room, "%s%s%-8s: %*s%s", stamp, levelText, category, pad, "", text);
        else
            std::snprintf(buffer, room, "%s%s%*s%s", stamp, levelText, pad, "", text);
    }
    else
    {
        // Two bytes are held back for the line feed and the zero: a buffer of 1024 takes up to
        // 1022 characters, and the strcat below still fits.
        std::size_t length = strnlen(text, bufferSize - 2);
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }
    if (lineBreak) std::strcat(buffer, "\n");

    // Without a line break, the listener's next piece is treated as a continuation of this line.
    listener->m_atLineStart = lineBreak ? 1 : 0;
    return 1;
}

void qPlatform_LogSystemError(const char* name)
{
    // Saved first, since building and writing the message can change errno.
    int err = errno;
    qLog_Printf("%s: %s\n", name ? name : "", platform::ErrorText(err).c_str());
}

} // namespace Quarry_lib
