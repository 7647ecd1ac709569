#pragma once

#include <ctime>
#include <memory>

namespace ze {

// The wall clock: seconds since the Unix epoch. The system clock by default; a manual clock
// (a fixed start that the director advances with game time) makes headless runs repeatable.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double now() const = 0;
    virtual void advance(double seconds) {}
};

class SystemClock : public WallClock {
public:
    double now() const override;
};

class ManualClock : public WallClock {
public:
    explicit ManualClock(double start) : m_now(start) {}
    double now() const override { return m_now; }
    void advance(double seconds) override { m_now += seconds; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now;
};

namespace Clock {
double now();
void advance(double seconds);  // moves a manual clock on; the system clock ignores it
void setSource(std::unique_ptr<WallClock> clock);  // null restores the system clock
std::tm localTime();           // the calendar of now() in the local time zone
// Parses "YYYY-MM-DDTHH:MM:SS" as local time; false when malformed.
bool parseLocal(const char* text, double& secondsOut);
// CPU time the calling thread has used, in seconds (for frame budgets; not game time); in the
// browser, the wall time of the page's thread.
double threadCpuSeconds();
}

}  // namespace ze
