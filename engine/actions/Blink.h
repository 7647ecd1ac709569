#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Hides and shows the target `times` times over the duration; when it stops, the target's
// visibility is what it was at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace ze
