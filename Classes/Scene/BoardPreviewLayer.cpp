/*
 * Draws a still board from a scripted layout, without a Board or any input. createScene() wraps
 * the layer, and init() loads the sprite frames, adds the background and places one fruit per
 * cell, using BoxTile only for its geometry and its sprite lookup.
 */
#include "Scene/BoardPreviewLayer.h"

#include <cstdio>

#include "Scene/BoxTile.h"
#include "Scene/ScriptedLayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

ze::Scene* BoardPreviewLayer::createScene()
{
    ze::Scene* scene = ze::Scene::create();
    if (BoardPreviewLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

BoardPreviewLayer* BoardPreviewLayer::create()
{
    return ze::createAndInit<BoardPreviewLayer>();
}

bool BoardPreviewLayer::init()
{
    if (!Layer::init())
        return false;
    // The frames must be in the cache before the loop below, or spriteWithFrame() returns empty
    // sprites.
    ze::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("f_assert0.plist");

    ze::Size win = ze::Director::getInstance()->getWinSize();
    if (ze::Sprite* background = ze::Sprite::create("background.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        // Order -1 keeps the background behind the fruits, which are added at the default order 0.
        addChild(background, -1);
    }
    for (int row = 0; row < ScriptedLayout::kRows; ++row) {
        for (int col = 0; col < ScriptedLayout::kCols; ++col) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "f_s0/fruit_%d.png", ScriptedLayout::kindAt(ScriptedLayout::A, col, row));
            ze::Sprite* fruit = BoxTile::spriteWithFrame(frame);
            fruit->setPosition(BoxTile(col, row).piexlPosition());
            addChild(fruit);
        }
    }
    return true;
}
