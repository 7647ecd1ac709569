#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/actions/InlineFunction.h"

namespace ze {

// Calls a function once, when its turn comes.
class CallFunc : public ActionInstant {
public:
    using Function = InlineFunction<void()>;

    static CallFunc* create(Function function);
    bool init(Function function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call
    void update(float t) override;

private:
    Function m_function;
};

}  // namespace ze
