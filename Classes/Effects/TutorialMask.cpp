#include "Effects/TutorialMask.h"

#include <algorithm>
#include <cstdint>

#include "Scene/ScreenFit.h"
#include "engine/base/Log.h"
#include "engine/math/Rect.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

using ze::Rect;
using ze::Size;
using ze::Vec2;

namespace {

constexpr float kScreenWidth = 540;
constexpr float kScreenHeight = 960;
constexpr uint8_t kMaskOpacity = 127;
// Stands in for the guide circle's size when its picture is missing, so the mask still works.
constexpr Size kFallbackSpot(128, 128);
const char* const kCirclePicture = "f_newguide/newguide_circle.png";

bool given(const ze::Node* node, const char* mask)
{
    if (!node)
        ze::log("TutorialMask::%s: no node given", mask);
    return node != nullptr;
}

ze::Node* addPanel(ze::Node* parent, const Rect& rect, uint8_t opacity, const TutorialMask::TouchListener* listener,
                   bool swallow)
{
    ze::ui::Layout* panel = ze::ui::Layout::create();
    panel->setBackGroundColorType(ze::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(ze::Color3B::black());
    panel->setBackGroundColorOpacity(opacity);
    // A spot reaching past the screen edge leaves the panel beyond it empty rather than inverted.
    panel->setContentSize(Size(std::max(rect.size.width, 0.f), std::max(rect.size.height, 0.f)));
    panel->setPosition(rect.origin);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(swallow);
    if (listener)
        panel->addTouchEventListener(*listener);
    parent->addChild(panel);
    return panel;
}

struct MaskLook {
    uint8_t surroundOpacity;
    const TutorialMask::TouchListener* surroundListener;  // null: the surround only blocks touches
    uint8_t spotOpacity;
    bool spotSwallows;
};

// Four panels tiling the band [bottom, top] of the screen around spot, then the spot panel.
void addMask(ze::Node* parent, float bottom, float top, const Rect& spot, const MaskLook& look,
             const TutorialMask::TouchListener& spotListener)
{
    const float x = spot.origin.x, y = spot.origin.y, w = spot.size.width, h = spot.size.height;
    const Rect surround[] = {
        Rect(0, bottom, x, top - bottom),                         // left
        Rect(x + w, bottom, kScreenWidth - x - w, top - bottom),  // right
        Rect(x, bottom, w, y - bottom),                           // below the spot
        Rect(x, y + h, w, top - y - h),                           // above the spot
    };
    for (const Rect& rect : surround)
        addPanel(parent, rect, look.surroundOpacity, look.surroundListener, true);
    // On a shorter screen the strips beside the layout darken with it.
    ScreenFit::shadeBeside(parent, bottom, top, look.surroundOpacity);
    addPanel(parent, spot, look.spotOpacity, &spotListener, look.spotSwallows)->setName(TutorialMask::kSpotName);
}

// The guide circle at pos; its size is the size of the spot.
Rect addGuideCircle(ze::Node* parent, const Vec2& pos)
{
    ze::Sprite* circle = ze::Sprite::create(kCirclePicture);
    if (!circle) {
        ze::log("TutorialMask: no guide circle (%s); masking around a %gx%g spot", kCirclePicture, kFallbackSpot.width,
                kFallbackSpot.height);
        return Rect(pos, kFallbackSpot);
    }
    circle->setAnchorPoint(Vec2(0, 0));
    circle->setPosition(pos);
    parent->addChild(circle);
    return Rect(pos, circle->getContentSize());
}

}  // namespace

void TutorialMask::blur(ze::Node* parent, const Vec2& pos, const TouchListener& listener)
{
    if (!given(parent, __func__))
        return;
    const Rect spot = addGuideCircle(parent, pos);
    addMask(parent, 0, kScreenHeight, spot, MaskLook{kMaskOpacity, &listener, 0, true}, listener);
}

void TutorialMask::blurHalf(ze::Node* parent, const Vec2& pos, int lowerHalf, const TouchListener& listener)
{
    if (!given(parent, __func__))
        return;
    const Rect spot = addGuideCircle(parent, pos);
    const float half = kScreenHeight / 2;
    const float bottom = lowerHalf ? 0 : half;
    addMask(parent, bottom, bottom + half, spot, MaskLook{kMaskOpacity, &listener, 0, true}, listener);
}

void TutorialMask::hollow(ze::Node* parent, const Vec2& pos, const Size& spot, const TouchListener& listener,
                          int opacity, bool swallowSpot)
{
    if (!given(parent, __func__))
        return;
    const auto alpha = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    addMask(parent, 0, kScreenHeight, Rect(pos, spot), MaskLook{alpha, nullptr, alpha, swallowSpot}, listener);
}
