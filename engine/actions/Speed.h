#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Runs another action faster or slower: every dt is multiplied by the speed first.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    bool init(Action* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return m_inner->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return m_speed; }
    void setSpeed(float speed);  // negative values are taken as 0 (paused)
    Action* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<Action> m_inner;
    float m_speed = 1;
};

}  // namespace ze
