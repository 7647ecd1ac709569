#include "engine/actions/Sequence.h"

#include <vector>

namespace ze {

Sequence* Sequence::createWithList(std::span<FiniteTimeAction* const> actions)
{
    return createAndInit<Sequence>(actions);
}

bool Sequence::init(std::span<FiniteTimeAction* const> actions)
{
    if (!checkActionList(actions, "Sequence"))
        return false;
    if (actions.size() > INLINE_CHILDREN) {
        m_spill = std::make_unique<Child[]>(actions.size());
        m_children = m_spill.get();
    }
    m_count = actions.size();
    double total = 0;
    for (size_t i = 0; i < m_count; ++i) {
        m_children[i].action = actions[i];
        m_children[i].start = total;
        total += actions[i]->getDuration();
    }
    initWithDuration(static_cast<float>(total));
    return true;
}

Sequence::~Sequence()
{
    // First child first, as they were added.
    for (size_t i = 0; i < m_count; ++i)
        m_children[i].action = nullptr;
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (size_t i = 0; i < m_count; ++i)
        copies.push_back(child(i).clone());
    return createWithList(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (size_t i = m_count; i-- > 0;) {
        FiniteTimeAction* back = child(i).reverse();
        if (!back)
            return nullptr;
        reversed.push_back(back);
    }
    return createWithList(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_childRunning = false;
}

void Sequence::stop()
{
    if (m_childRunning && m_current < m_count)
        child(m_current).stop();
    m_childRunning = false;
    ActionInterval::stop();
}

void Sequence::startChild(size_t i)
{
    m_current = i;
    child(i).startWithTarget(m_target);
    m_childRunning = true;
}

void Sequence::finishChild(size_t i)
{
    child(i).update(1);
    if (!m_target)
        return;  // the child's last update stopped this sequence
    child(i).stop();
    m_childRunning = false;
    m_current = i + 1;
}

void Sequence::update(float t)
{
    if (!m_target)
        return;
    const size_t count = m_count;
    const double now = static_cast<double>(t) * m_duration;

    // Forwards: finish every child whose end has been reached, starting each on the way. The
    // last child finishes only with the sequence, so that an easing curve's overshoot past
    // the end carries it on instead of clipping it.
    while (m_current < count) {
        if (!m_childRunning)
            startChild(m_current);
        bool last = m_current + 1 == count;
        if (last ? t != 1 : now < endOf(m_current) - TIME_EPSILON)
            break;
        finishChild(m_current);
        if (!m_target)
            return;
    }
    // Backwards (easing curves that swing back): rewind into earlier timed children without
    // capturing a new start; instant children are never undone.
    while (m_current > 0 && now < endOf(m_current - 1) - TIME_EPSILON && child(m_current - 1).getDuration() > 0) {
        if (m_childRunning) {
            if (child(m_current).getDuration() > 0)
                child(m_current).update(0);
            child(m_current).stop();
        }
        --m_current;
        child(m_current).setTarget(m_target);
        m_childRunning = true;
    }
    if (m_current < count && m_childRunning) {
        double duration = child(m_current).getDuration();
        if (duration > 0)
            child(m_current).update(static_cast<float>((now - m_children[m_current].start) / duration));
    }
}

}  // namespace ze
