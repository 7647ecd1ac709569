#pragma once

#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Runs actions at the same time; it lasts as long as its longest child, and each shorter
// child is finished and stopped when its own time is up.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return createWithList({actions.begin(), actions.size()});
    }
    template <typename... Actions>
        requires(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)
    static Spawn* create(Actions... actions)
    {
        return createWithList(withoutEndMark(actionList(actions...)));
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions) { return createWithList(actions); }
    static Spawn* createWithList(std::span<FiniteTimeAction* const> actions);
    bool init(std::span<FiniteTimeAction* const> actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;  // every child reversed, each ending together with the spawn
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_running;
};

}  // namespace ze
