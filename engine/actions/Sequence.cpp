#include "engine/actions/Sequence.h"

namespace ze {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return createAndInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (!checkActionList(actions, "Sequence"))
        return false;
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        m_actions.emplace_back(action);
        m_starts.push_back(total);
        total += action->getDuration();
    }
    initWithDuration(static_cast<float>(total));
    return true;
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : m_actions)
        copies.push_back(action->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back)
            return nullptr;
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_childRunning = false;
}

void Sequence::stop()
{
    if (m_childRunning && m_current < m_actions.size())
        m_actions[m_current]->stop();
    m_childRunning = false;
    ActionInterval::stop();
}

void Sequence::startChild(size_t i)
{
    m_current = i;
    m_actions[i]->startWithTarget(m_target);
    m_childRunning = true;
}

void Sequence::finishChild(size_t i)
{
    m_actions[i]->update(1);
    if (!m_target)
        return;  // the child's last update stopped this sequence
    m_actions[i]->stop();
    m_childRunning = false;
    m_current = i + 1;
}

void Sequence::update(float t)
{
    if (!m_target)
        return;
    const size_t count = m_actions.size();
    const double now = static_cast<double>(t) * m_duration;
    auto endOf = [&](size_t i) { return m_starts[i] + m_actions[i]->getDuration(); };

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
    while (m_current > 0 && now < endOf(m_current - 1) - TIME_EPSILON &&
           m_actions[m_current - 1]->getDuration() > 0) {
        if (m_childRunning) {
            if (m_actions[m_current]->getDuration() > 0)
                m_actions[m_current]->update(0);
            m_actions[m_current]->stop();
        }
        --m_current;
        m_actions[m_current]->setTarget(m_target);
        m_childRunning = true;
    }
    if (m_current < count && m_childRunning) {
        double duration = m_actions[m_current]->getDuration();
        if (duration > 0)
            m_actions[m_current]->update(static_cast<float>((now - m_starts[m_current]) / duration));
    }
}

}  // namespace ze
