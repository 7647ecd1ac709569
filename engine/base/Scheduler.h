#pragma once

#include <climits>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Ref.h"

namespace ze {

using SchedulerFunc = std::function<void(float)>;

// Runs per-frame updates (by priority, lower first) and keyed timers for targets, and lets
// other threads queue functions for the main thread. A paused target keeps its schedules
// (and their elapsed time) but they do not run, nor does their time advance, until it is resumed.
//
// One update(dt) runs, in this order: the per-frame updates (lower priority first, equal
// priorities in the order they were scheduled), then the timers in the order they were
// scheduled, then the queued main-thread functions. Whatever a callback schedules first runs
// in the next update(); whatever it unschedules (itself included) does not run again, not even
// later in the same update().
//
// Timers keep the time left over past each due point, so they do not drift with the frame
// length: a 1 s timer stepped by 0.3 s fires at 1.2 s and 2.1 s. A frame that spans several due
// points fires each of them (never more calls than the repeat count allows). A due point within
// 10 microseconds counts as reached, so float frame lengths do not slip a timer by a frame.
//
// A target that is reference-counted (a node) is retained for the length of each of its calls,
// so a callback may remove its own node.
class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    // Advances every schedule by dt (scaled by the time scale), then runs the functions
    // queued from other threads.
    void update(float dt);

    // A timer: callback every interval seconds, repeat + 1 calls in all (REPEAT_FOREVER and
    // above: until unscheduled). Without a delay the first call comes one interval after
    // scheduling; with one, the first call comes after delay seconds and the others an interval
    // apart from there. The callback receives the nominal time since its previous due point
    // (the delay, then the interval). Interval 0 means once per frame: the callback receives the
    // frame's scaled dt (or the delay, for the delayed first call, which is that frame's call).
    // A one-shot is repeat 0. Scheduling an existing key of the target again only changes its
    // interval and keeps it running. paused applies to a target new to the scheduler; a known
    // target keeps its own pause state. Negative or non-finite times count as 0 (logged).
    template <typename Target>
    void schedule(const SchedulerFunc& callback, Target* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key)
    {
        scheduleTimer(callback, target, keeperOf(target), interval, repeat, delay, paused, key);
    }
    template <typename Target>
    void schedule(const SchedulerFunc& callback, Target* target, float interval, bool paused, const std::string& key)
    {
        scheduleTimer(callback, target, keeperOf(target), interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // The per-frame update of a target (at most one per target: scheduling it again replaces
    // the callback and priority). It receives the frame's scaled dt.
    template <typename Target>
    void scheduleUpdate(Target* target, int priority, bool paused, const SchedulerFunc& update)
    {
        scheduleUpdateFor(target, keeperOf(target), priority, paused, update);
    }
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // Pausing is remembered even for a target without schedules (so that what it schedules
    // while paused stays paused) until it is resumed or unscheduleAllForTarget() forgets it.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // dt is multiplied by the scale (0 freezes time; negative or non-finite scales are refused).
    void setTimeScale(float scale);
    float getTimeScale() const;

    // Thread-safe: runs function on the main thread during the next update().
    void performFunctionInMainThread(std::function<void()> function);

private:
    template <typename Target>
    static Ref* keeperOf(Target* target)
    {
        if constexpr (std::is_base_of_v<Ref, Target>)
            return target;
        else
            return nullptr;
    }
    // keeper: what to retain during each call (null for targets that are not reference-counted).
    void scheduleTimer(const SchedulerFunc& callback, void* target, Ref* keeper, float interval, unsigned repeat,
                       float delay, bool paused, const std::string& key);
    void scheduleUpdateFor(void* target, Ref* keeper, int priority, bool paused, const SchedulerFunc& update);

    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
