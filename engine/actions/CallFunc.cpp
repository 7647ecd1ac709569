#include "engine/actions/CallFunc.h"

#include "engine/base/RefPtr.h"

namespace ze {

CallFunc* CallFunc::create(Function function)
{
    return createAndInit<CallFunc>(std::move(function));
}

bool CallFunc::init(Function function)
{
    m_function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const
{
    return create(m_function);
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::update(float t)
{
    if (!m_function)
        return;
    // The function may stop this action and drop the last other reference to it; holding one
    // here keeps the action, and with it the function, alive until the call returns.
    RefPtr<CallFunc> keep(this);
    m_function();
}

}  // namespace ze
