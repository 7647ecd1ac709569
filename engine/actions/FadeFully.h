#pragma once

#include "engine/actions/FadeTo.h"

namespace ze {

// Fades the target to fully opaque (Opaque = true) or fully transparent; each is the other's reverse.
template <bool Opaque>
class FadeFully : public FadeTo {
public:
    static FadeFully* create(float duration) { return createAndInit<FadeFully>(duration); }
    bool init(float duration) { return FadeTo::init(duration, Opaque ? 255 : 0); }

    FadeFully* clone() const override { return create(m_duration); }
    FadeFully<!Opaque>* reverse() const override { return FadeFully<!Opaque>::create(m_duration); }
};

using FadeIn = FadeFully<true>;
using FadeOut = FadeFully<false>;

}  // namespace ze
