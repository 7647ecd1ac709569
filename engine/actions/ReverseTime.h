#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Plays an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    ReverseTime* reverse() const override;  // runs the inner action forwards again
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
};

}  // namespace ze
