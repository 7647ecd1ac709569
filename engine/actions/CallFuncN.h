#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace ze {

class Node;

// Calls a function with the target node once, when its turn comes.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void(Node*)> m_function;
};

}  // namespace ze
