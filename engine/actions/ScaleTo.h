#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Scales the target to the given factors; at the end they are exactly those.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null: a scale to a value has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

}  // namespace ze
