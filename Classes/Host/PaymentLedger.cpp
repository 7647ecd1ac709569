/*
 * Records a payment before the host is asked to charge it, then turns the host's answers into
 * credits on the profile. request() appends to the waiting list, saves and calls out; poll() takes
 * the inbox's answers in order, matches each to a waiting request through settleIndex(), credits
 * or drops it, and saves the batch once before it trims the journal and tells the listeners. The
 * waiting list, the next id and the last applied answer number are stored together, so a restart
 * resumes from one consistent state.
 */
#include "Host/PaymentLedger.h"

#include <sstream>

#include "Data/AllUserData.h"
#include "Data/Session.h"
#include "Host/FeedId.h"
#include "Host/PaymentInbox.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

// One request per ';'-separated entry: id channel feedId kind code variant gold prop0..prop8.
std::string encode(const std::vector<PaymentLedger::Request>& requests)
{
    // Request 7 on channel 0 for feed id 3, kind 0, code 3, variant 0 and 100 gold starts "7 0 3 0
    // 3 0 100", followed by one count per prop and ';'. decodeOne() reads the same order, so the
    // two must change together.
    std::ostringstream out;
    for (const auto& r : requests) {
        out << r.id << ' ' << static_cast<int>(r.channel) << ' ' << r.feedId << ' ' << static_cast<int>(r.product.kind)
            << ' ' << r.product.code << ' ' << r.product.variant << ' ' << r.product.gold;
        for (int count : r.product.props)
            out << ' ' << count;
        out << ';';
    }
    return out.str();
}

bool decodeOne(const std::string& text, PaymentLedger::Request& r)
{
    std::istringstream in(text);
    int channel = 0, kind = 0;
    in >> r.id >> channel >> r.feedId >> kind >> r.product.code >> r.product.variant >> r.product.gold;
    for (int& count : r.product.props)
        in >> count;
    // One more word after the last prop makes the entry invalid, just as a missing field does, so
    // a list saved with another number of props is never read as a shifted product.
    std::string rest;
    // The channel and the kind are checked here because they later index m_listeners and
    // m_creditors. Ids start at 1, as 0 is request()'s failure result.
    if (!in || (in >> rest) || r.id <= 0 || channel < 0 || channel >= kPayChannels || kind < 0 || kind >= kProductKinds)
        return false;
    r.channel = static_cast<PayChannel>(channel);
    r.product.kind = static_cast<ProductKind>(kind);
    return true;
}

}  // namespace

PaymentLedger::PaymentLedger(AllUserData& profile, ze::UserDefault& store, PaymentInbox& inbox,
                             const std::string& journalFolder, PayCall payCall)
    : m_profile(profile), m_store(store), m_inbox(inbox), m_payCall(std::move(payCall))
{
    // poll() calls the creditor of a kind without testing it, so no slot may stay empty.
    for (Creditor& creditor : m_creditors)
        creditor = creditContents;
    // load() has to run first: it sets the m_appliedSeq that open() needs to tell which journaled
    // answers are still to be applied.
    load();
    m_inbox.open(journalFolder, m_appliedSeq);
}

void PaymentLedger::load()
{
    m_pending.clear();
    std::istringstream entries(m_store.getStringForKey(kPendingKey));
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        Request r;
        if (decodeOne(entry, r))
            m_pending.push_back(r);
        else
            ze::log("PaymentLedger: skipping a damaged waiting payment \"%s\"", entry.c_str());
    }
    m_nextId = m_store.getIntegerForKey(kNextIdKey, 1);
    // A new id must be above those still waiting: with a stored next id of 5 and a waiting request
    // 7, the next id becomes 8.
    for (const Request& r : m_pending) {
        if (r.id >= m_nextId)
            m_nextId = r.id + 1;
    }
    m_appliedSeq = m_store.getIntegerForKey(kAppliedSeqKey, 0);
}

void PaymentLedger::store()
{
    // This only sets the keys; the flush comes from the profile's save in save().
    m_store.setStringForKey(kPendingKey, encode(m_pending));
    m_store.setIntegerForKey(kNextIdKey, m_nextId);
    m_store.setIntegerForKey(kAppliedSeqKey, m_appliedSeq);
}

bool PaymentLedger::save()
{
    store();
    // The profile's save flushes the whole store: the credits and the ledger land together.
    return m_profile.saveData();
}

int PaymentLedger::request(PayChannel channel, int feedId, const Product& product)
{
    if (!isFeedId(feedId)) {
        ze::log("PaymentLedger: feed id %d is not a product; nothing is charged", feedId);
        return 0;
    }
    // The id is used up even when the save below fails, since m_nextId is not turned back.
    Request r{m_nextId++, channel, feedId, product};
    m_pending.push_back(r);
    // Saved before the host is asked: a payment must never outlive the record of what it buys.
    if (!save()) {
        // The request just added is the last one. After it is removed the keys are written again,
        // so a later flush of the store does not bring back a payment that was never asked for.
        m_pending.pop_back();
        store();
        ze::log("PaymentLedger: payment %d could not be saved; feed id %d is not charged", r.id, feedId);
        return 0;
    }
    // The flag is reset before the call out, so a result set during the call is not overwritten.
    session().host.payResult[channel] = -1;
    if (m_payCall)
        m_payCall(feedId);
    return r.id;
}

int PaymentLedger::settleIndex(int feedId) const
{
    // With feed ids 4, 7, 4 waiting, an approval of 7 gives index 1, one of 4 gives 0, and one of
    // 9 falls back to 0, as does a refusal. -1 means that nothing is waiting.
    if (m_pending.empty())
        return -1;
    if (isFeedId(feedId)) {
        for (size_t i = 0; i < m_pending.size(); ++i) {
            if (m_pending[i].feedId == feedId)
                return static_cast<int>(i);
        }
    }
    return 0;
}

bool PaymentLedger::poll()
{
    std::vector<PaymentInbox::Answer> answers = m_inbox.take();
    if (answers.empty())
        return true;
    std::vector<std::pair<Request, Outcome>> settled;
    for (const PaymentInbox::Answer& answer : answers) {
        if (answer.seq <= m_appliedSeq)
            continue;
        // The number advances before the match, so an answer that finds no request also counts as
        // applied and is dropped from the journal with the rest.
        m_appliedSeq = answer.seq;
        bool approved = isFeedId(answer.feedId);
        int index = settleIndex(answer.feedId);
        if (index < 0) {
            ze::log("PaymentLedger: %s of feed id %d with no payment waiting; nothing credited",
                    approved ? "approval" : "refusal", answer.feedId);
            continue;
        }
        // A copy is needed, because erase() destroys the element while the creditor and the
        // listeners still use the request.
        Request r = m_pending[static_cast<size_t>(index)];
        m_pending.erase(m_pending.begin() + index);
        if (approved) {
            m_creditors[static_cast<int>(r.product.kind)](r.product, m_profile);
            ze::log("PaymentLedger: payment %d (feed id %d) credited", r.id, r.feedId);
        } else {
            ze::log("PaymentLedger: payment %d (feed id %d) refused", r.id, r.feedId);
        }
        settled.emplace_back(r, approved ? Outcome::Credited : Outcome::Refused);
    }
    // Credits, removed requests and m_appliedSeq go into one save. If the process ends before it,
    // the stored state is still the old one and the journal still holds the batch, so forget() may
    // run only after a good save.
    bool saved = save();
    if (saved)
        m_inbox.forget(m_appliedSeq);
    else
        ze::log("PaymentLedger: the settled payments could not be saved; their answers stay journaled");
    // The loop walks its own list, so a listener may call request() from here. The listener is
    // looked up for each entry, so one that removes itself is not called again.
    for (const auto& [r, outcome] : settled) {
        if (Listener* listener = m_listeners[r.channel])
            listener->onPaymentSettled(r, outcome);
    }
    return saved;
}

void PaymentLedger::setListener(PayChannel channel, Listener* listener)
{
    m_listeners[channel] = listener;
}

void PaymentLedger::setCreditor(ProductKind kind, Creditor creditor)
{
    m_creditors[static_cast<int>(kind)] = creditor ? std::move(creditor) : Creditor(creditContents);
}

void PaymentLedger::creditContents(const Product& product, AllUserData& profile)
{
    // The product's code and variant play no part here; a seller that needs them installs its own
    // creditor.
    profile.setGoldCount(profile.getGoldCount() + product.gold);
    for (int id = 0; id < AllUserData::kPropCount; ++id) {
        if (product.props[static_cast<size_t>(id)] != 0)
            profile.addPropsCount(id, product.props[static_cast<size_t>(id)]);
    }
}

bool PaymentLedger::isWaiting(PayChannel channel) const
{
    for (const Request& r : m_pending) {
        if (r.channel == channel)
            return true;
    }
    return false;
}
