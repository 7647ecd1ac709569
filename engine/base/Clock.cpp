/*
 * Supplies wall time through a replaceable source, along with calendar conversions built on it.
 * The source is a SystemClock until setSource puts another in its place, and now(), advance() and
 * localTime() all go through it. threadCpuSeconds() reads a separate clock and ignores the source.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ze {

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace Clock {

namespace {
std::unique_ptr<WallClock>& slot()
{
    static std::unique_ptr<WallClock> s = std::make_unique<SystemClock>();
    return s;
}
}

double now()
{
    return slot()->now();
}

void advance(double seconds)
{
    slot()->advance(seconds);
}

void setSource(std::unique_ptr<WallClock> clock)
{
    slot() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

std::tm localTime()
{
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

bool parseLocal(const char* text, double& secondsOut)
{
    int year, month, day, hour, minute, second;
    char tail;
    // The trailing %c catches extra text: a clean string fills six fields, while a final "Z" makes
    // seven and is refused.
    if (!text || std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 || year < 1970)
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime rolls impossible dates over: 30 February 2023 becomes 2 March, so the changed day
    // reveals it.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day)
        return false;
    secondsOut = static_cast<double>(t);
    return true;
}

double threadCpuSeconds()
{
#ifdef __EMSCRIPTEN__
    // The browser has no per-thread CPU clock (it reads 0); a frame there runs uninterrupted on
    // the page's thread, so its wall time is what it costs.
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
#else
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
#endif
}

}  // namespace Clock
}  // namespace ze
