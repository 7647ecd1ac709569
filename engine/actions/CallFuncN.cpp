#include "engine/actions/CallFuncN.h"

#include "engine/base/RefPtr.h"

namespace ze {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createAndInit<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    m_function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const
{
    return create(m_function);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::update(float t)
{
    if (!m_function || !m_target)
        return;
    // The function may stop this action and drop the last other reference to it; holding one
    // here keeps the action, and with it the function, alive until the call returns.
    RefPtr<CallFuncN> keep(this);
    m_function(m_target);
}

}  // namespace ze
