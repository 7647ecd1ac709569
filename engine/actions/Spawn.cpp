#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace ze {

Spawn* Spawn::createWithList(std::span<FiniteTimeAction* const> actions)
{
    return createAndInit<Spawn>(actions);
}

bool Spawn::init(std::span<FiniteTimeAction* const> actions)
{
    if (!checkActionList(actions, "Spawn"))
        return false;
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        m_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    m_running.assign(actions.size(), false);
    initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : m_actions)
        copies.push_back(action->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const
{
    // Played backwards a shorter child ends with the spawn, so it waits first.
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back)
            return nullptr;
        float wait = m_duration - action->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create({DelayTime::create(wait), back}) : back);
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->startWithTarget(target);
        m_running[i] = true;
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_running[i])
            m_actions[i]->stop();
        m_running[i] = false;
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        FiniteTimeAction& action = *m_actions[i];
        double duration = action.getDuration();
        // The longest children finish only with the spawn, so that an easing curve's overshoot
        // past the end carries them on.
        bool ended = duration < m_duration ? now >= duration - TIME_EPSILON : t == 1;
        if (!m_running[i]) {
            // Rewind a finished timed child when an easing curve swings back before its end.
            if (duration <= 0 || ended)
                continue;
            action.setTarget(m_target);
            m_running[i] = true;
        }
        if (ended) {
            action.update(1);
            if (!m_target)
                return;  // the child's last update stopped this spawn
            action.stop();
            m_running[i] = false;
        } else {
            action.update(static_cast<float>(now / duration));
        }
    }
}

}  // namespace ze
