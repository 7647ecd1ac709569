/*
 * Sets up a root node as large as the director's window, its centred anchor not shifting it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace ze {

Scene* Scene::create()
{
    return createAndInit<Scene>();
}

bool Scene::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace ze
