#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace ze {

// Changes the target's opacity to a value; at the end it is exactly that value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // null: a fade to a value has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

}  // namespace ze
