/*
 * Sizes a node to the director's design area and sets its pivot at the centre, while its position
 * places its origin.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace ze {

Layer* Layer::create()
{
    return createAndInit<Layer>();
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace ze
