#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Host/NoHostCalls.h"
#include "Host/PaymentInbox.h"
#include "Host/PaymentLedger.h"
#include "engine/base/RefPtr.h"

class AllUserData;
namespace ze {
class Scheduler;
class UserDefault;
}

// Where the two halves of the host bridge meet in the process: the host answering the calls
// out, the inbox the payment answers arrive in, the ledger, and the work the calls in hand to
// the engine's thread. The calls in may come on any thread; everything else is the engine's.
class HostBridge {
public:
    static HostBridge& instance();

    // Any thread; null goes back to no host. calls must outlive its use.
    void setCalls(HostCalls* calls);
    HostCalls& calls() const;

    PaymentInbox& inbox() { return m_inbox; }

    // On the engine's thread once the profile is loaded: that thread becomes the engine's, the
    // payment ledger opens on store (its answer journal in journalFolder) and a per-frame update
    // on scheduler runs the handed-over work and polls the ledger.
    void start(AllUserData& profile, ze::UserDefault& store, const std::string& journalFolder, ze::Scheduler* scheduler);
    // Drops the ledger and the update without saving anything (the end of a run, a test's kill).
    void stop();
    // Null until start().
    PaymentLedger* ledger() { return m_ledger.get(); }

    // function runs on the engine's thread: now when called there, else at its next frame.
    void runOnEngineThread(std::function<void()> function);
    // The handed-over work and the ledger's poll; the per-frame update.
    void update();

private:
    HostBridge();
    ~HostBridge();
    bool onEngineThread() const;

    mutable NoHostCalls m_noHost;
    std::atomic<HostCalls*> m_calls{nullptr};
    PaymentInbox m_inbox;
    std::unique_ptr<PaymentLedger> m_ledger;
    ze::RefPtr<ze::Scheduler> m_scheduler;
    mutable std::mutex m_mutex;
    std::thread::id m_engineThread;
    bool m_started = false;
    std::vector<std::function<void()>> m_work;
};
