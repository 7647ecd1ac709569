#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Host/HostValues.h"
#include "Host/Product.h"

class AllUserData;
class PaymentInbox;
namespace ze {
class UserDefault;
}

// Every real-money payment the game has asked for and the host has not answered yet, saved with
// the profile. Each approval the host sends credits exactly one waiting request exactly once,
// whether or not the dialog that asked is still open; each refusal clears one; an answer with
// nothing waiting is logged and credits nothing. A credit is saved before anyone is told.
//
// Which request an answer settles: an approval of feed id F settles the oldest request for F,
// or the oldest request of all when none is for F (the host confirmed a payment the game asked
// for under another number); a refusal settles the oldest request.
class PaymentLedger {
public:
    // Store keys (kept with the profile's own).
    static constexpr const char* kPendingKey = "payLedgerPending";
    static constexpr const char* kNextIdKey = "payLedgerNextId";
    static constexpr const char* kAppliedSeqKey = "payLedgerAnswerSeq";

    struct Request {
        int id = 0;
        PayChannel channel = PayMall;
        int feedId = 0;
        Product product;
    };
    enum class Outcome { Credited, Refused };

    // An open dialog that sells through channel: told of each of its requests that settles.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onPaymentSettled(const Request& request, Outcome outcome) = 0;
    };

    // Adds a product to the profile in memory (the ledger saves).
    using Creditor = std::function<void(const Product& product, AllUserData& profile)>;
    // The call out that asks the host to charge a feed id.
    using PayCall = std::function<void(int feedId)>;

    // Loads the waiting requests from store and opens inbox's journal in journalFolder; answers
    // left there by an earlier run are applied by the first poll().
    PaymentLedger(AllUserData& profile, ze::UserDefault& store, PaymentInbox& inbox, const std::string& journalFolder,
                  PayCall payCall);

    // Records a request from channel for product, saves it, sets the channel's payment flag to
    // -1 and asks the host to charge feedId. The request's id, or 0 (logged, nothing asked) for a
    // feed id outside 1..12 or when the request could not be saved.
    int request(PayChannel channel, int feedId, const Product& product);

    // Engine thread, each frame: applies the answers that have arrived, saves, then tells the
    // listeners. False when the save failed: the answers stay journaled, so a restart before the
    // next good save applies them again from the saved state.
    bool poll();

    // Null removes the channel's listener (a dialog closing).
    void setListener(PayChannel channel, Listener* listener);
    // Replaces how products of kind are credited (the default adds the gold and the props).
    void setCreditor(ProductKind kind, Creditor creditor);
    static void creditContents(const Product& product, AllUserData& profile);

    const std::vector<Request>& pending() const { return m_pending; }
    bool isWaiting(PayChannel channel) const;

private:
    void load();
    void store();
    bool save();
    int settleIndex(int feedId) const;

    AllUserData& m_profile;
    ze::UserDefault& m_store;
    PaymentInbox& m_inbox;
    PayCall m_payCall;
    std::vector<Request> m_pending;
    int m_nextId = 1;
    int m_appliedSeq = 0;
    Listener* m_listeners[kPayChannels] = {};
    Creditor m_creditors[kProductKinds];
};
