// Random runs of the payment protocol against a plain model: requests from the four dialogs,
// answers (approvals, refusals, out-of-range ids, duplicates), dialogs opening and closing, frames
// polling, and the process killed and restarted between any two steps.
#include <random>

#include "HostFixture.h"
#include "Host/FeedId.h"

namespace {

struct ModelRequest {
    int id;
    PayChannel channel;
    int feedId;
    Product product;
};

// One notice to a dialog. The defaulted comparison lets whole vectors of notices be compared, so
// their order counts as well as their content.
struct Told {
    int id;
    PaymentLedger::Outcome outcome;
    bool operator==(const Told&) const = default;
};

// Keeps each settlement the ledger reports, in order. The list belongs to the test and not to the
// ledger, so it runs on across a relaunch.
class Dialog : public PaymentLedger::Listener {
public:
    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override
    {
        told.push_back({request.id, outcome});
    }
    std::vector<Told> told;
};

// What the protocol promises, with none of the machinery: answers settle waiting requests in
// arrival order, approvals by feed id first, and nothing is lost or repeated by a restart.
struct Model {
    std::vector<ModelRequest> pending;
    // A relaunch leaves these and the pending requests untouched in the model, so the real inbox
    // and ledger have to bring both back from disk.
    std::vector<int> answers;  // arrived, not yet polled
    int nextId = 1;
    int gold = 0;
    std::array<int, AllUserData::kPropCount> props{};
    bool open[kPayChannels] = {};
    std::vector<Told> expectedTold[kPayChannels];

    void poll()
    {
        for (int answer : answers) {
            if (pending.empty())
                continue;
            // The oldest request is the default, used for refusals and for approvals whose feed id
            // matches nothing. With feed ids {3, 7} waiting, an answer 7 settles the second;
            // another 7 then finds no match and settles the request for 3, crediting that
            // request's own product.
            size_t index = 0;
            if (isFeedId(answer)) {
                for (size_t i = 0; i < pending.size(); ++i) {
                    if (pending[i].feedId == answer) {
                        index = i;
                        break;
                    }
                }
            }
            ModelRequest r = pending[index];
            pending.erase(pending.begin() + static_cast<long>(index));
            bool approved = isFeedId(answer);
            if (approved) {
                gold += r.product.gold;
                for (size_t k = 0; k < props.size(); ++k)
                    props[k] += r.product.props[k];
            }
            // A notice goes only to a dialog open at the moment of settling. With the dialog
            // closed the goods are still credited, and no notice is kept for later.
            if (open[r.channel])
                expectedTold[r.channel].push_back(
                    {r.id, approved ? PaymentLedger::Outcome::Credited : PaymentLedger::Outcome::Refused});
        }
        answers.clear();
    }
};

class LedgerPropertyTest : public HostFixture {
protected:
    void attachOpenDialogs()
    {
        for (int c = 0; c < kPayChannels; ++c)
            m_ledger->setListener(static_cast<PayChannel>(c), model.open[c] ? &dialogs[c] : nullptr);
    }

    // Killed, then launched again: every dialog is closed.
    void relaunch()
    {
        // restart() builds a new ledger with no listeners attached, so the model's dialogs have to
        // be marked closed to agree with it.
        restart();
        for (bool& open : model.open)
            open = false;
    }

    // Compares the waiting ids in order, the gold, the props and the notices. A failed ASSERT
    // leaves only this function, so the caller has to test for it.
    void checkAgainstModel(const std::string& where)
    {
        SCOPED_TRACE(where);
        std::vector<int> ids, modelIds;
        for (const auto& r : m_ledger->pending())
            ids.push_back(r.id);
        for (const auto& r : model.pending)
            modelIds.push_back(r.id);
        ASSERT_EQ(ids, modelIds);
        ASSERT_EQ(m_profile->getGoldCount(), model.gold);
        for (int k = 0; k < AllUserData::kPropCount; ++k)
            ASSERT_EQ(m_profile->allProps[k], model.props[static_cast<size_t>(k)]) << "prop " << k;
        for (int c = 0; c < kPayChannels; ++c)
            ASSERT_EQ(dialogs[c].told, model.expectedTold[c]) << "channel " << c;
    }

    Model model;
    Dialog dialogs[kPayChannels];
};

TEST_F(LedgerPropertyTest, EveryApprovedPaymentIsCreditedExactlyOnce)
{
    constexpr int kRuns = 60;
    constexpr int kSteps = 50;
    for (unsigned seed = 1; seed <= kRuns; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed alone drives a run, and it is in the trace, so a failing sequence can be
        // repeated.
        std::mt19937 random(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        model = Model{};
        for (Dialog& dialog : dialogs)
            dialog.told.clear();
        // The ledger and inbox are dropped before their folder is removed, and restart() then
        // loads an empty store, so ids and gold begin afresh for each seed.
        kill();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        restart();
        m_charged.clear();
        std::vector<int> expectedCharges;
        // Gives the repeat step something to send when it comes up before any answer has been
        // pushed.
        int lastAnswer = 5;

        for (int step = 0; step < kSteps; ++step) {
            switch (pick(0, 9)) {
            case 0:
            case 1: {  // a buy button
                auto channel = static_cast<PayChannel>(pick(0, kPayChannels - 1));
                // About one request in 21 draws from a wider range, such as -1, 0 or 14 * 13 =
                // 182, to reach ids that must be refused. A few of these draws are still ordinary
                // ids, so isFeedId() decides below what to expect.
                int feedId = pick(0, 20) == 0 ? pick(-1, 14) * (pick(0, 1) ? 1 : 13) : pick(1, 12);
                Product product;
                product.kind = static_cast<ProductKind>(channel);
                product.code = pick(0, 14);
                product.gold = pick(0, 3000);
                product.props[static_cast<size_t>(pick(0, AllUserData::kPropCount - 1))] = pick(1, 10);
                int id = m_ledger->request(channel, feedId, product);
                if (isFeedId(feedId)) {
                    // Ids count up from 1 across relaunches, and a refused request returns 0
                    // without using one up.
                    ASSERT_EQ(id, model.nextId);
                    model.pending.push_back({model.nextId++, channel, feedId, product});
                    expectedCharges.push_back(feedId);
                    ASSERT_EQ(session().host.payResult[channel], -1);
                } else {
                    ASSERT_EQ(id, 0);
                }
                break;
            }
            case 2:
            case 3: {  // the host approves: usually something waiting, sometimes not
                // With requests waiting, three times in four this picks the feed id of any one of
                // them, not just the oldest, so approvals often arrive out of order.
                int answer = !model.pending.empty() && pick(0, 3) != 0
                                 ? model.pending[static_cast<size_t>(pick(0, int(model.pending.size()) - 1))].feedId
                                 : pick(1, 12);
                m_inbox->push(answer);
                model.answers.push_back(lastAnswer = answer);
                break;
            }
            case 4: {  // the host refuses, in any of its ways
                const int refusals[] = {0, -1, 13, 99};
                int answer = refusals[pick(0, 3)];
                m_inbox->push(answer);
                model.answers.push_back(lastAnswer = answer);
                break;
            }
            case 5:  // the same answer twice
                m_inbox->push(lastAnswer);
                model.answers.push_back(lastAnswer);
                break;
            case 6:
            case 7:  // a frame
                m_ledger->poll();
                model.poll();
                checkAgainstModel("after a poll at step " + std::to_string(step));
                break;
            case 8: {  // a dialog opens or closes
                int c = pick(0, kPayChannels - 1);
                model.open[c] = !model.open[c];
                attachOpenDialogs();
                break;
            }
            case 9:
                relaunch();
                break;
            }
            // Ends the run when an ASSERT inside checkAgainstModel() has failed; later steps would
            // only repeat the same difference.
            if (HasFatalFailure())
                return;
        }
        // Answers not yet polled now have to come from disk, and the final poll settles them with
        // all dialogs closed.
        relaunch();
        m_ledger->poll();
        model.poll();
        checkAgainstModel("at the end");
        EXPECT_EQ(savedGold(), model.gold);
        // Each accepted request is charged exactly once, in order. m_charged lives in the fixture
        // and gathers charges from every ledger of the run, so a relaunch that charged again would
        // show here.
        EXPECT_EQ(m_charged, expectedCharges);
        if (HasFailure())
            return;
    }
}

}  // namespace
