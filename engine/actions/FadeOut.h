#pragma once

#include "engine/actions/FadeTo.h"

namespace ze {

// Fades the target to fully transparent; its reverse is FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace ze
