/*
 * Builds sprites for bone displays; the three factories share createWith and differ only in the
 * init they run, whose failure gives null.
 */
#include "engine/armature/Skin.h"

namespace ze {

Skin* Skin::create()
{
    return createWith<Skin>([](Skin& s) { return s.init(); });
}

Skin* Skin::create(const std::string& fileName)
{
    return createWith<Skin>([&](Skin& s) { return s.initWithFile(fileName); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& frameName)
{
    return createWith<Skin>([&](Skin& s) { return s.initWithSpriteFrameName(frameName); });
}

}  // namespace ze
