#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace ze {

// A sprite shown as a bone's display. Anything derived from it (the hue-shifted skin, say) can
// be handed to Bone::addDisplay.
class Skin : public Sprite {
public:
    static Skin* create();
    // A picture file (or a frame of that name); null with a log line when there is none.
    static Skin* create(const std::string& fileName);
    static Skin* createWithSpriteFrameName(const std::string& frameName);

    Skin() = default;  // prefer create()
    const char* getTypeName() const override { return "Skin"; }

protected:
    // Allocates T, runs init on it and hands it to the release pool; null when init fails.
    template <typename T, typename Init>
    static T* createWith(Init init)
    {
        T* skin = new T();
        if (!init(*skin)) {
            delete skin;
            return nullptr;
        }
        skin->autorelease();
        return skin;
    }
};

}  // namespace ze
