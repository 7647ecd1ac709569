#pragma once

#include "engine/scene/Node.h"

namespace ze {

// A node the size of the design area, placed by its origin (its anchor only pivots it).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

}  // namespace ze
