#pragma once

#include "Effects/GiftBagRoll.h"
#include "Effects/GuideHand.h"
#include "Effects/HeartClock.h"
#include "Effects/PanelMotion.h"
#include "Effects/TutorialMask.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze {
class FiniteTimeAction;
class Sprite;
}  // namespace ze

// The loading layer. Every screen and dialog also reaches the shared effects through its
// names (the classes in Effects/ do the work): panel motions, guide hands, tutorial masks, the
// heart and wheel clock and the gift-bag roll.
class LoadScene : public ze::Layer {
public:
    using TouchListener = TutorialMask::TouchListener;

    static constexpr float kSecondsPerHeart = HeartClock::kSecondsPerHeart;
    static constexpr int kClockHearts = HeartClock::kClockHearts;
    static constexpr float kFullHeartTimer = HeartClock::kFullHeartTimer;
    static constexpr float kWheelSeconds = HeartClock::kWheelSeconds;
    static constexpr const char* kUpdateTimeKey = HeartClock::kTickKey;
    static constexpr int kShakeTag = PanelMotion::kShakeTag;
    static constexpr int kGiftDialogZOrder = GiftBagRoll::kGiftDialogZOrder;
    static constexpr int kExitDialogZOrder = GiftBagRoll::kExitDialogZOrder;
    static constexpr int kExitDialogTag = GiftBagRoll::kExitDialogTag;
    static constexpr int kTimeBagWhere = GiftBagRoll::kWhereTimeBag;
    static constexpr const char* kMaskSpotName = TutorialMask::kSpotName;

    static void actEnterX(ze::Node* node) { PanelMotion::enterX(node); }
    static void actExitX(ze::Node* node) { PanelMotion::exitX(node); }
    static void actEnterY(ze::Node* node) { PanelMotion::enterY(node); }
    static void actExitY(ze::Node* node, ze::FiniteTimeAction* done) { PanelMotion::exitY(node, done); }
    static void actShake(ze::Node* node) { PanelMotion::shake(node); }
    static ze::Sprite* actHand(ze::Node* parent, const ze::Vec2& pos) { return GuideHand::press(parent, pos); }
    static ze::Sprite* actHandMove(ze::Node* parent, const ze::Vec2& pos) { return GuideHand::drag(parent, pos); }

    static void createColorbgBlur(ze::Node* parent, const ze::Vec2& pos, const TouchListener& listener)
    {
        TutorialMask::blur(parent, pos, listener);
    }
    static void createColorbgBlurSmall(ze::Node* parent, const ze::Vec2& pos, int lowerHalf,
                                       const TouchListener& listener)
    {
        TutorialMask::blurHalf(parent, pos, lowerHalf, listener);
    }
    static void createColorbgHollow(ze::Node* parent, const ze::Vec2& pos, const ze::Size& spot,
                                    const TouchListener& listener, int opacity, bool swallowSpot)
    {
        TutorialMask::hollow(parent, pos, spot, listener, opacity, swallowSpot);
    }

    static void UpdateTime(float dt) { HeartClock::tick(dt); }
    static void creditOnOpening(ze::Node* title) { HeartClock::creditOnOpening(title); }

    static void initGiftBag(ze::Node* host, int where) { GiftBagRoll::roll(host, where); }
    static void updateGiftBag(ze::Node* host, int where, int firstBag) { GiftBagRoll::carryOn(host, where, firstBag); }
};
