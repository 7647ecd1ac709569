#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

namespace ze {

// Shifts the target's colour by signed amounts per channel (each channel stays within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    Color3B m_from;
};

}  // namespace ze
