#pragma once

#include "engine/scene/Layer.h"

namespace ze {
class Scene;
}

// The first screen until the loading and title screens exist: the full board of the first
// tutorial layout drawn over the play background, each fruit at its cell's centre.
class BoardPreviewLayer : public ze::Layer {
public:
    static ze::Scene* createScene();
    static BoardPreviewLayer* create();
    bool init() override;
    const char* getTypeName() const override { return "BoardPreviewLayer"; }
};
