/*
 * Sets up a running scene for map tests and replaces the dialogs the map asks for with empty named
 * layers, noting each kind asked. openMap() adds a map and runs a frame; taps and dialog lookups
 * then work on it.
 */
#include "MapFixture.h"

#include <algorithm>

#include "Scene/MapPaths.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

namespace {
std::vector<int>& askedKinds()
{
    // Static because dialogDouble() is a free function with no fixture to write to; SetUp()
    // empties it, as it outlasts each test.
    static std::vector<int> kinds;
    return kinds;
}

ze::Layer* dialogDouble(LayerNode kind, int)
{
    askedKinds().push_back(kind);
    ze::Layer* layer = ze::Layer::create();
    layer->setName("dialog" + std::to_string(static_cast<int>(kind)));
    return layer;
}
}  // namespace

void MapFixture::SetUp()
{
    GameFixture::SetUp();
    askedKinds().clear();
    PublicApi::GetInstance()->setLayerMaker(dialogDouble);
    scene = runNewScene();
    ze::Director::getInstance()->mainLoop(0);
}

void MapFixture::TearDown()
{
    GameFixture::TearDown();
    // Taken out after the base teardown, so that a dialog asked for during it is still the empty
    // one.
    PublicApi::GetInstance()->setLayerMaker(nullptr);
}

MapScene* MapFixture::openMap()
{
    map = MapScene::create();
    if (!map)
        return nullptr;
    scene->addChild(map, 0, MapScene::kLayerTag);
    ze::Director::getInstance()->mainLoop(0);
    return map;
}

void MapFixture::tapScreen(const ze::Vec2& at)
{
    GameFixture::tapScreen(at);
    frame();
}

void MapFixture::tapNode(const ze::Node* node)
{
    ASSERT_NE(node, nullptr);
    tapScreen(centreOf(node));
}

int MapFixture::asked(int kind) { return static_cast<int>(std::count(askedKinds().begin(), askedKinds().end(), kind)); }

ze::Node* MapFixture::dialog(int tag) const { return map ? map->getChildByTag(tag) : nullptr; }

std::vector<ze::Vec2> MapFixture::dots() const
{
    std::vector<ze::Vec2> out;
    for (ze::Node* child : map->getScrollView()->getInnerContainer()->getChildren())
        if (child->getName() == MapPaths::kDotName)
            out.push_back(child->getPosition());
    return out;
}
