#pragma once

#include "engine/actions/ActionInstant.h"

namespace ze {

// Shows (Visible = true) or hides the target; each is the other's reverse.
template <bool Visible>
class SetVisible : public ActionInstant {
public:
    static SetVisible* create() { return createAndInit<SetVisible>(); }
    bool init() { return true; }

    SetVisible* clone() const override { return create(); }
    SetVisible<!Visible>* reverse() const override { return SetVisible<!Visible>::create(); }
    void update(float t) override;
};

using Show = SetVisible<true>;
using Hide = SetVisible<false>;

}  // namespace ze
