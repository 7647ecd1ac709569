/*
 * Steps two lists, per-frame updates and timers, and keeps a table by target address that finds,
 * pauses and removes their entries. The live entries of one target share one TargetState, so a
 * single flag pauses them together. Removal marks an entry dead and takes it out of the table at
 * once; compact() erases it from its list when no update() is running, so callbacks may schedule
 * and unschedule while the lists are being walked. The main-thread queue has a lock; the rest has
 * none and belongs to the thread that calls update().
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace ze {

namespace {

// Float frame lengths do not add up exactly (three steps of 0.1f fall short of 0.3f); a due
// point this close counts as reached, so timers do not slip by a whole frame.
constexpr double kDueTolerance = 1e-5;

struct TargetState {
    bool paused = false;
};

struct UpdateEntry {
    void* target;
    // Retained just while the callback runs. The entry does not keep its target alive between
    // calls, so a target must be unscheduled before it is destroyed.
    Ref* keeper;
    int priority;
    uint64_t order;
    SchedulerFunc callback;
    std::shared_ptr<TargetState> state;
    bool dead = false;
};

struct Timer {
    void* target;
    Ref* keeper;
    std::string key;
    SchedulerFunc callback;
    std::shared_ptr<TargetState> state;
    double interval;
    double delay;
    // Time since the last due point, or since scheduling before the first one; the due tolerance
    // can leave it slightly below zero.
    double elapsed = 0;
    unsigned repeat;
    unsigned calls = 0;
    bool useDelay;
    bool dead = false;

    bool forever() const { return repeat >= Scheduler::REPEAT_FOREVER; }
    // repeat counts the calls after the first: with repeat 2, the timer goes on after calls 1 and
    // 2 and ends after call 3.
    bool exhausted() const { return !forever() && calls > repeat; }
};

float sanitizedSeconds(float value, const char* what)
{
    if (std::isfinite(value) && value >= 0)
        return value;
    log("Scheduler: %s %g is not a valid duration, using 0", what, static_cast<double>(value));
    return 0;
}

}  // namespace

struct Scheduler::Impl {
    struct Target {
        std::shared_ptr<TargetState> state = std::make_shared<TargetState>();
        std::shared_ptr<UpdateEntry> update;
        std::unordered_map<std::string, std::shared_ptr<Timer>> timers;
        bool empty() const { return !update && timers.empty(); }
    };

    std::unordered_map<void*, Target> targets;
    std::vector<std::shared_ptr<UpdateEntry>> updates;  // sorted by (priority, order)
    std::vector<std::shared_ptr<Timer>> timers;         // in scheduling order
    uint64_t nextOrder = 0;
    int updating = 0;  // depth: an update() may run from inside a callback
    bool needsCompaction = false;
    float timeScale = 1;

    std::mutex queueMutex;
    std::vector<std::function<void()>> mainThreadQueue;

    Target& targetFor(void* target, bool paused)
    {
        auto [it, inserted] = targets.try_emplace(target);
        if (inserted)
            it->second.state->paused = paused;
        return it->second;
    }

    // Forgets a target that no longer has schedules, unless it must remember being paused.
    void dropIfIdle(void* target)
    {
        auto it = targets.find(target);
        if (it != targets.end() && it->second.empty() && !it->second.state->paused)
            targets.erase(it);
    }

    // Marks the timer and leaves the list alone, because unscheduleAll() calls this while looping
    // over timers and update() walks that list by index.
    void killTimer(const std::shared_ptr<Timer>& timer)
    {
        timer->dead = true;
        needsCompaction = true;
    }

    void killUpdate(const std::shared_ptr<UpdateEntry>& entry)
    {
        entry->dead = true;
        needsCompaction = true;
    }

    void insertUpdate(const std::shared_ptr<UpdateEntry>& entry)
    {
        // A fresh order is the highest so far, so the entry lands behind those of equal priority:
        // with priorities 0, 0, 5 in the list, a new 0 goes third.
        auto position = std::upper_bound(updates.begin(), updates.end(), entry, [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updates.insert(position, entry);
    }

    void compact()
    {
        // Erasing while updating is above 0 would shift the indices by which update() walks
        // timers.
        if (!needsCompaction || updating)
            return;
        std::erase_if(updates, [](const auto& entry) { return entry->dead; });
        std::erase_if(timers, [](const auto& timer) { return timer->dead; });
        needsCompaction = false;
    }

    // A timer's run has ended (last call made): it leaves its target's table.
    void retire(const std::shared_ptr<Timer>& timer)
    {
        killTimer(timer);
        auto it = targets.find(timer->target);
        if (it == targets.end())
            return;
        auto found = it->second.timers.find(timer->key);
        if (found != it->second.timers.end() && found->second == timer)
            it->second.timers.erase(found);
        dropIfIdle(timer->target);
    }

    void fire(const std::shared_ptr<Timer>& timer, float dt)
    {
        ++timer->calls;
        SchedulerFunc callback = timer->callback;  // the call may reschedule or unschedule this timer
        call(timer->keeper, callback, dt);
        // A callback that unscheduled its own timer has left it dead and out of the table, so
        // there is nothing to retire.
        if (!timer->dead && timer->exhausted())
            retire(timer);
    }

    bool canRun(const std::shared_ptr<Timer>& timer) const { return !timer->dead && !timer->state->paused; }

    // Fires each due point that dt reaches, as far as the repeats allow. With delay 1, interval
    // 0.5 and a single step of 2.1, the delayed call leaves 1.1, two interval calls follow, and
    // 0.1 carries over.
    void advance(const std::shared_ptr<Timer>& timer, float dt)
    {
        timer->elapsed += dt;
        bool calledThisFrame = false;
        if (timer->useDelay) {
            if (timer->elapsed < timer->delay - kDueTolerance)
                return;
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
            calledThisFrame = true;
            fire(timer, static_cast<float>(timer->delay));
        }
        if (timer->interval <= 0) {
            if (!calledThisFrame && canRun(timer)) {
                // Dropping the time here means that a later change to a positive interval starts
                // counting from zero.
                timer->elapsed = 0;
                fire(timer, dt);
            }
            return;
        }
        // Checked before each call, because the previous one may have paused the target,
        // unscheduled the timer or used up its repeats.
        while (canRun(timer) && timer->elapsed >= timer->interval - kDueTolerance) {
            timer->elapsed -= timer->interval;
            fire(timer, static_cast<float>(timer->interval));
        }
    }

    static void call(Ref* keeper, const SchedulerFunc& callback, float dt)
    {
        RefPtr<Ref> keep(keeper);
        callback(dt);
    }

    void runMainThreadQueue()
    {
        // Swapping the queue out lets the functions run without the lock: one that queues another
        // does not deadlock, and the new one waits for a later run.
        std::vector<std::function<void()>> queued;
        {
            std::lock_guard lock(queueMutex);
            queued.swap(mainThreadQueue);
        }
        for (auto& function : queued)
            function();
    }
};

Scheduler::Scheduler() : m_impl(new Impl())
{
}

Scheduler::~Scheduler()
{
    delete m_impl;
}

void Scheduler::update(float dt)
{
    Impl& impl = *m_impl;
    // With a scale of 0, per-frame updates and interval 0 timers past their delay still run and
    // receive 0.
    dt = sanitizedSeconds(dt, "frame length") * impl.timeScale;
    ++impl.updating;
    // What callbacks schedule lands outside this frame's copy of the updates and beyond this
    // count of timers, so it first runs next frame.
    std::vector<std::shared_ptr<UpdateEntry>> updates = impl.updates;
    size_t timerCount = impl.timers.size();
    for (const auto& entry : updates) {
        if (entry->dead || entry->state->paused)
            continue;
        SchedulerFunc callback = entry->callback;
        Impl::call(entry->keeper, callback, dt);
    }
    for (size_t i = 0; i < timerCount; ++i) {
        // Held by value because a callback may add a timer, and the vector may then move its
        // storage.
        std::shared_ptr<Timer> timer = impl.timers[i];
        if (impl.canRun(timer))
            impl.advance(timer, dt);
    }
    // The depth drops before compact(), which would otherwise do nothing; a nested update() leaves
    // the cleanup to the outermost one.
    --impl.updating;
    impl.compact();
    impl.runMainThreadQueue();
}

void Scheduler::scheduleTimer(const SchedulerFunc& callback, void* target, Ref* keeper, float interval,
                              unsigned repeat, float delay, bool paused, const std::string& key)
{
    if (!callback || !target) {
        log("Scheduler: schedule \"%s\" needs a callback and a target", key.c_str());
        return;
    }
    interval = sanitizedSeconds(interval, "interval");
    delay = sanitizedSeconds(delay, "delay");
    Impl::Target& entry = m_impl->targetFor(target, paused);
    auto existing = entry.timers.find(key);
    if (existing != entry.timers.end()) {
        // Elapsed time stays, so a shorter interval may be due very soon: at 0.8 of 1 s, a change
        // to 0.5 and a step of 0.1 fires once and leaves 0.4.
        existing->second->interval = interval;
        return;
    }
    auto timer = std::make_shared<Timer>(Timer{
        .target = target,
        .keeper = keeper,
        .key = key,
        .callback = callback,
        .state = entry.state,
        .interval = interval,
        .delay = delay,
        .repeat = repeat,
        .useDelay = delay > 0,
    });
    entry.timers.emplace(key, timer);
    m_impl->timers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end())
        return;
    auto found = it->second.timers.find(key);
    if (found == it->second.timers.end())
        return;
    m_impl->killTimer(found->second);
    it->second.timers.erase(found);
    // This may erase the target's table entry, so the iterator is not used after it.
    m_impl->dropIfIdle(target);
    m_impl->compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const
{
    auto it = m_impl->targets.find(target);
    return it != m_impl->targets.end() && it->second.timers.count(key) > 0;
}

void Scheduler::scheduleUpdateFor(void* target, Ref* keeper, int priority, bool paused, const SchedulerFunc& update)
{
    if (!update || !target) {
        log("Scheduler: scheduleUpdate needs a callback and a target");
        return;
    }
    Impl::Target& entry = m_impl->targetFor(target, paused);
    // The replaced entry may sit in a running update()'s copy of the list; the dead flag keeps it
    // from being called there.
    if (entry.update)
        m_impl->killUpdate(entry.update);
    entry.update = std::make_shared<UpdateEntry>(UpdateEntry{
        .target = target,
        .keeper = keeper,
        .priority = priority,
        .order = m_impl->nextOrder++,
        .callback = update,
        .state = entry.state,
    });
    m_impl->insertUpdate(entry.update);
    m_impl->compact();
}

void Scheduler::unscheduleUpdate(void* target)
{
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end() || !it->second.update)
        return;
    m_impl->killUpdate(it->second.update);
    it->second.update.reset();
    m_impl->dropIfIdle(target);
    m_impl->compact();
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end())
        return;
    if (it->second.update)
        m_impl->killUpdate(it->second.update);
    for (auto& [key, timer] : it->second.timers)
        m_impl->killTimer(timer);
    // The pause flag goes with the entry; a later schedule for this target starts with a new
    // TargetState.
    m_impl->targets.erase(it);
    m_impl->compact();
}

void Scheduler::unscheduleAll()
{
    for (const auto& entry : m_impl->updates)
        m_impl->killUpdate(entry);
    for (const auto& timer : m_impl->timers)
        m_impl->killTimer(timer);
    m_impl->targets.clear();
    m_impl->compact();
}

void Scheduler::pauseTarget(void* target)
{
    // targetFor() creates the entry for an unknown target, and the assignment covers one that is
    // already known and running.
    if (target)
        m_impl->targetFor(target, true).state->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end())
        return;
    it->second.state->paused = false;
    m_impl->dropIfIdle(target);
}

bool Scheduler::isTargetPaused(void* target) const
{
    auto it = m_impl->targets.find(target);
    return it != m_impl->targets.end() && it->second.state->paused;
}

void Scheduler::setTimeScale(float scale)
{
    if (!std::isfinite(scale) || scale < 0) {
        log("Scheduler: time scale %g ignored (must be 0 or more)", static_cast<double>(scale));
        return;
    }
    m_impl->timeScale = scale;
}

float Scheduler::getTimeScale() const
{
    return m_impl->timeScale;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function)
{
    if (!function)
        return;
    // Pairs with the lock in runMainThreadQueue(); no other field of Impl is guarded by it.
    std::lock_guard lock(m_impl->queueMutex);
    m_impl->mainThreadQueue.push_back(std::move(function));
}

}  // namespace ze
