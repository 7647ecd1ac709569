#pragma once

#include <vector>

#include "DialogFixture.h"
#include "Host/NoHostCalls.h"

// The shop dialogs in-process over the real screens, with the host bridge started on the test's
// data folder (its ledger, the shop's creditors) and a host that records what it is asked to
// charge and answers only when the test says so.
class ShopFixture : public DialogFixture {
protected:
    class TestHost : public NoHostCalls {
    public:
        void payGold(int feedId) override { charged.push_back(feedId); }
        bool neeedToHideGiftCloseButton(int) override { return hideGiftClose; }
        std::vector<int> charged;
        bool hideGiftClose = false;
    };

    void SetUp() override;
    void TearDown() override;

    // The host's answer to a payment (a feed id, or 0 for a refusal), then one frame for the
    // ledger to settle it.
    void answer(int feedId);
    // The saved profile's gold, as a restart would read it.
    int savedGold();
    // The dialog of tag under parent after its set-up frame, or null.
    static ze::Node* child(ze::Node* parent, int tag);
    static float scaleOf(ze::Node* parent, const std::string& name);

    TestHost host;
};
