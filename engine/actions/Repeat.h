#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Plays an action a number of times in a row; the time one round did not need goes to the
// next, so n rounds end exactly at n × the inner duration.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_round = 0;  // rounds finished
    bool m_innerRunning = false;
};

}  // namespace ze
