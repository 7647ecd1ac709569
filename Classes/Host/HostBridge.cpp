/*
 * Carries work from any thread to the engine's: functions queue under m_mutex, and update,
 * scheduled by start, drains them and then polls the ledger. A function queued before start waits
 * for an update. The mutex also guards the thread identity, while the host pointer is an atomic of
 * its own.
 */
#include "Host/HostBridge.h"

#include "Host/HostCallsOut.h"
#include "engine/base/Scheduler.h"

HostBridge::HostBridge() = default;

HostBridge::~HostBridge() = default;

HostBridge& HostBridge::instance()
{
    static HostBridge bridge;
    return bridge;
}

void HostBridge::setCalls(HostCalls* calls)
{
    m_calls = calls;
}

HostCalls& HostBridge::calls() const
{
    // One read of the atomic, so the null test and the dereference use the same pointer even if
    // setCalls runs in between.
    HostCalls* calls = m_calls;
    return calls ? *calls : m_noHost;
}

void HostBridge::start(AllUserData& profile, ze::UserDefault& store, const std::string& journalFolder,
                       ze::Scheduler* scheduler)
{
    // A repeated start first drops the earlier ledger and its scheduled update.
    stop();
    m_ledger = std::make_unique<PaymentLedger>(profile, store, m_inbox, journalFolder, [](int feedId) { payGold(feedId); });
    m_scheduler = scheduler;
    if (m_scheduler)
        m_scheduler->scheduleUpdate(this, 0, false, [this](float) { update(); });
    std::lock_guard lock(m_mutex);
    m_engineThread = std::this_thread::get_id();
    m_started = true;
}

void HostBridge::stop()
{
    if (m_scheduler)
        m_scheduler->unscheduleUpdate(this);
    m_scheduler = nullptr;
    m_ledger.reset();
    std::lock_guard lock(m_mutex);
    m_started = false;
}

bool HostBridge::onEngineThread() const
{
    std::lock_guard lock(m_mutex);
    return m_started && std::this_thread::get_id() == m_engineThread;
}

void HostBridge::runOnEngineThread(std::function<void()> function)
{
    if (onEngineThread()) {
        function();
        return;
    }
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(function));
}

void HostBridge::update()
{
    // The queue is swapped out under the lock but run after it is released, so a function may call
    // back into the bridge without deadlocking on m_mutex.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(m_mutex);
        work.swap(m_work);
    }
    for (auto& function : work)
        function();
    if (m_ledger)
        m_ledger->poll();
}
