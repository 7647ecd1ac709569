#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

namespace ze {

// Changes the target's colour to a value; at the end it is exactly that colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override;  // null: a tint to a colour has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to;
    Color3B m_from;
};

}  // namespace ze
