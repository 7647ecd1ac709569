#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Plays an action again and again and is never done; the time one round did not need goes
// to the next. Each round starts afresh from where the last one left the target.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    // Ends the current round and starts the next; false when that stopped this action.
    bool nextRound();

    RefPtr<FiniteTimeAction> m_inner;
    double m_roundElapsed = 0;
};

}  // namespace ze
