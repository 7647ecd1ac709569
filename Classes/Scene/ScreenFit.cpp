#include "Scene/ScreenFit.h"

#include <algorithm>

#include "Scene/PlayNodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kBackdropZOrder = -100;
// Past each side of the layout: wider than the strips of the shortest screen (90 units at 720).
constexpr float kBeyondSides = 300;

}  // namespace

void ScreenFit::fit(ze::Layer* screen, const char* backdrop)
{
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    if (win.height >= kLayoutHeight || win.height <= 0)
        return;
    const float scale = win.height / kLayoutHeight;
    screen->setAnchorPoint(ze::Vec2(0, 0));
    screen->setScale(scale);
    screen->setPosition((win.width - kLayoutWidth * scale) / 2, 0);

    // In the screen's own coordinates the whole screen is 1 / scale times the layout's size.
    ze::Sprite* behind = PlayNodes::sprite(backdrop, false);
    if (!behind)
        return;
    const ze::Size picture = behind->getContentSize();
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const float cover = std::max(win.width / scale / picture.width, kLayoutHeight / picture.height);
    behind->setAnchorPoint(ze::Vec2(0.5f, 0));
    behind->setPosition(kLayoutWidth / 2, 0);
    behind->setScale(cover);
    // A little darker, so the strips read as a frame around the screen rather than as part of it.
    behind->setColor(ze::Color3B(200, 205, 215));
    screen->addChild(behind, kBackdropZOrder);
}

void ScreenFit::shadeBeside(ze::Node* parent, float bottom, float top, uint8_t opacity)
{
    if (ze::Director::getInstance()->getWinSize().height >= kLayoutHeight)
        return;
    for (float x : {-kBeyondSides, kLayoutWidth}) {
        auto* shade = ze::LayerColor::create(ze::Color4B(0, 0, 0, opacity), kBeyondSides, top - bottom);
        shade->setPosition(x, bottom);
        parent->addChild(shade, -1);
    }
}
