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
};
LogSink& sink()
{
    static LogSink s;
    return s;
}
}

void log(const char* format, ...)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.quiet && !s.file)
        return;  // nobody reads it: skip the formatting
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    size_t length = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
    while (length > 0 && buffer[length - 1] == '\n')
        --length;

    if (!s.quiet)
        fprintf(stderr, "%.*s\n", static_cast<int>(length), buffer);
    if (s.file) {
        fprintf(s.file, "%.*s\n", static_cast<int>(length), buffer);
        fflush(s.file);
    }
}

namespace Log {

bool setFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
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

}  // namespace Log
}  // namespace ze
