#pragma once

#include "engine/actions/ScaleTo.h"

namespace ze {

// Multiplies the target's scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // divides by the factors (null for a zero factor)
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1, m_factorY = 1;
};

}  // namespace ze
