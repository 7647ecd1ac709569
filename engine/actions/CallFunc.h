#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace ze {

// Calls a function once, when its turn comes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void()> m_function;
};

}  // namespace ze
