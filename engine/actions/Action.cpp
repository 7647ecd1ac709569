#include "engine/actions/Action.h"

namespace ze {

void Action::startWithTarget(Node* target)
{
    m_target = target;
    m_originalTarget = target;
}

void Action::stop()
{
    m_target = nullptr;
}

}  // namespace ze
