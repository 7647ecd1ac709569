#include "engine/armature/Skin.h"

namespace ze {

namespace {
template <typename Init>
Skin* createSkin(Init init)
{
    Skin* skin = new Skin();
    if (!init(*skin)) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}
}  // namespace

Skin* Skin::create()
{
    return createSkin([](Skin& s) { return s.init(); });
}

Skin* Skin::create(const std::string& fileName)
{
    return createSkin([&](Skin& s) { return s.initWithFile(fileName); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& frameName)
{
    return createSkin([&](Skin& s) { return s.initWithSpriteFrameName(frameName); });
}

}  // namespace ze
