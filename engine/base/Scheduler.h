#pragma once

#include <climits>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace ze {

using SchedulerFunc = std::function<void(float)>;

// Runs per-frame updates (by priority, lower first) and keyed timers for targets, and lets
// other threads queue functions for the main thread. A paused target keeps its schedules
// but they do not run until it is resumed.
class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    // Advances every schedule by dt (scaled by the time scale), then runs the functions
    // queued from other threads.
    void update(float dt);

    // A timer: callback every interval seconds (0: every frame), repeat + 1 calls in all
    // (REPEAT_FOREVER: until unscheduled), the first one after delay seconds. Scheduling an
    // existing key of the target again changes its interval and keeps it running.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // The per-frame update of a target (at most one per target).
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale);
    float getTimeScale() const;

    // Thread-safe: runs function on the main thread during the next update().
    void performFunctionInMainThread(std::function<void()> function);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
