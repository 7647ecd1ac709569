/*
 * Formats each message into one line and writes it to standard error, a file or both. log() and
 * logDebug() pass their arguments to write(), which works under the same mutex as the setters, so
 * lines from several threads do not mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ze {

namespace {
struct LogSink {
    std::mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    LogLevel level = LogLevel::Info;
};
LogSink& sink()
{
    static LogSink s;
    return s;
}

void write(LogLevel level, const char* format, va_list args)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    // With a file set, quiet silences only standard error, so the line must still be formatted.
    if ((s.quiet && !s.file) || level < s.level)
        return;  // nobody reads it: skip the formatting
    char buffer[2048];
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return;
    // vsnprintf returns the length the whole text would need: for 3000 characters, the buffer
    // holds 2047.
    size_t length = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
    // Trailing newlines go, since the writes below add their own.
    while (length > 0 && buffer[length - 1] == '\n')
        --length;

    if (!s.quiet)
        fprintf(stderr, "%.*s\n", static_cast<int>(length), buffer);
    if (s.file) {
        fprintf(s.file, "%.*s\n", static_cast<int>(length), buffer);
        // Flushed per line, so the file is current even if the program then crashes.
        fflush(s.file);
    }
}

}  // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, format, args);
    va_end(args);
}

void logDebug(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(LogLevel::Debug, format, args);
    va_end(args);
}

namespace Log {

bool setFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    // Called before the lock is taken, because closeFile() locks the same non-recursive mutex.
    closeFile();
    std::lock_guard<std::mutex> lock(sink().mutex);
    sink().file = file;
    return true;
}

void closeFile()
{
    std::lock_guard<std::mutex> lock(sink().mutex);
    if (sink().file)
        fclose(sink().file);
    sink().file = nullptr;
}

void setQuiet(bool quiet)
{
    std::lock_guard<std::mutex> lock(sink().mutex);
    sink().quiet = quiet;
}

void setLevel(LogLevel level)
{
    std::lock_guard<std::mutex> lock(sink().mutex);
    sink().level = level;
}

LogLevel getLevel()
{
    std::lock_guard<std::mutex> lock(sink().mutex);
    return sink().level;
}

bool parseLevel(const std::string& name, LogLevel& out)
{
    if (name == "debug")
        out = LogLevel::Debug;
    else if (name == "info")
        out = LogLevel::Info;
    else
        return false;
    return true;
}

}  // namespace Log
}  // namespace ze
