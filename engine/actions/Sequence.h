#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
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
        return createWithList({actions.begin(), actions.size()});
    }
    template <typename... Actions>
        requires(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)
    static Sequence* create(Actions... actions)
    {
        return createWithList(withoutEndMark(actionList(actions...)));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions) { return createWithList(actions); }
    static Sequence* createWithList(std::span<FiniteTimeAction* const> actions);
    bool init(std::span<FiniteTimeAction* const> actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;  // the children reversed, last first; null if one cannot be
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        double start = 0;  // the child's start time within the sequence
    };
    // Most sequences are short (a move and a call, a delay and a call): their children live
    // inside the sequence, longer lists in one block of their own.
    static constexpr size_t INLINE_CHILDREN = 4;

    FiniteTimeAction& child(size_t i) const { return *m_children[i].action; }
    double endOf(size_t i) const { return m_children[i].start + m_children[i].action->getDuration(); }
    void startChild(size_t i);
    void finishChild(size_t i);

    Child m_inline[INLINE_CHILDREN];
    std::unique_ptr<Child[]> m_spill;
    Child* m_children = m_inline;
    size_t m_count = 0;
    size_t m_current = 0;  // the child being played (m_count once all are done)
    bool m_childRunning = false;
};

}  // namespace ze
