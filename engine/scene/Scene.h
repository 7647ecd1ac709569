#pragma once

#include "engine/scene/Node.h"

namespace ze {

// The root of a tree the director runs; it covers the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

}  // namespace ze
