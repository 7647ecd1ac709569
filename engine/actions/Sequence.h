#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Runs actions one after another. Each child's time is measured from the sequence's own
// elapsed time, so the time a finishing child did not need goes to the next one: a sequence
// of exact durations ends at the exact time whatever the frame length, and every child in
// between is finished (update(1)) and stopped in order, however long the frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return createWithVector(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... Actions>
        requires(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)
    static Sequence* create(Actions... actions)
    {
        return createWithVector(actionList(actions...));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;  // the children reversed, last first; null if one cannot be
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    void startChild(size_t i);
    void finishChild(size_t i);

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;  // each child's start time within the sequence
    size_t m_current = 0;          // the child being played (m_actions.size() once all are done)
    bool m_childRunning = false;
};

}  // namespace ze
