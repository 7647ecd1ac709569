/*
 * Measures the visible window in the dialog's own coordinates and fills whatever lies outside the
 * 540 × 960 layout with up to four translucent black strips. The strips share one named holder,
 * which also marks the dialog as already shaded.
 */
#include "Dialogs/WindowShade.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr float kWidth = 540;
constexpr float kHeight = 960;

}  // namespace

void WindowShade::shadeMargins(ze::Node* dialog, uint8_t opacity)
{
    if (dialog->getChildByName(kName))
        return;
    ze::Director* director = ze::Director::getInstance();
    const ze::Vec2 origin = director->getVisibleOrigin();
    const ze::Size size = director->getVisibleSize();
    const ze::Vec2 low = dialog->convertToNodeSpace(origin);
    const ze::Vec2 high = dialog->convertToNodeSpace(origin + ze::Vec2(size.width, size.height));
    const float left = std::min(low.x, 0.0f), right = std::max(high.x, kWidth);
    const float bottom = std::min(low.y, 0.0f), top = std::max(high.y, kHeight);
    // No holder is added here, so a later call measures the window again.
    if (left >= 0 && right <= kWidth && bottom >= 0 && top <= kHeight)
        return;
    auto* holder = ze::Node::create();
    holder->setName(kName);
    dialog->addChild(holder, -1);
    const ze::Color4B shade(0, 0, 0, opacity);
    const auto strip = [&](float x, float y, float w, float h) {
        if (w <= 0 || h <= 0)
            return;
        auto* layer = ze::LayerColor::create(shade, w, h);
        layer->setPosition(x, y);
        holder->addChild(layer);
    };
    // The side strips take the corners and the other two stay 540 wide, so no area is darkened
    // twice. With left = -30 the first strip is 30 wide.
    strip(left, bottom, -left, top - bottom);
    strip(kWidth, bottom, right - kWidth, top - bottom);
    strip(0, bottom, kWidth, -bottom);
    strip(0, kHeight, kWidth, top - kHeight);
}
