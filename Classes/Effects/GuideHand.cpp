/*
 * Builds a hand sprite that starts invisible at double size, then gives it an endless action that
 * presses it down, holds or drags it, and resets it. Both kinds share the same creation and press
 * steps, and a missing parent or picture gives null.
 */
#include "Effects/GuideHand.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"

using ze::Vec2;

namespace {

const char* const kHandPicture = "f_newguide/newguide_hand.png";

ze::Sprite* createHand(ze::Node* parent, const Vec2& pos, const char* kind)
{
    if (!parent) {
        ze::log("GuideHand::%s: no node given", kind);
        return nullptr;
    }
    ze::Sprite* hand = ze::Sprite::create(kHandPicture);
    if (!hand) {
        ze::log("GuideHand: no pointing hand (%s); the guide shows none", kHandPicture);
        return nullptr;
    }
    hand->setAnchorPoint(Vec2(0, 1));  // the fingertip
    // Double size and zero opacity are the state handPress starts from, so the reset of each loop
    // must restore both.
    hand->setScale(2);
    hand->setOpacity(0);
    hand->setPosition(pos);
    parent->addChild(hand);
    return hand;
}

// The hand appearing and pressing down: fade in while shrinking from 2 to 1.
ze::FiniteTimeAction* handPress()
{
    return ze::Spawn::create(ze::FadeIn::create(0.5f), ze::EaseSineIn::create(ze::ScaleTo::create(0.5f, 1)), nullptr);
}

}  // namespace

ze::Sprite* GuideHand::press(ze::Node* parent, const Vec2& pos)
{
    ze::Sprite* hand = createHand(parent, pos, __func__);
    if (!hand)
        return nullptr;
    hand->setName(kName);
    // Without this reset the second round would start at scale 1 and fully opaque, and show no
    // press. One round takes 0.5 + 0.3 + 0.1 = 0.9 seconds.
    auto reset = ze::CallFunc::create([hand] {
        hand->setScale(2);
        hand->setOpacity(0);
    });
    hand->runAction(ze::RepeatForever::create(
        ze::Sequence::create(handPress(), ze::DelayTime::create(0.3f), reset, ze::DelayTime::create(0.1f), nullptr)));
    return hand;
}

ze::Sprite* GuideHand::drag(ze::Node* parent, const Vec2& pos)
{
    ze::Sprite* hand = createHand(parent, pos, __func__);
    if (!hand)
        return nullptr;
    // The drag is a relative move of 65 down, so the position is restored too; otherwise the hand
    // would sink 65 further each round.
    auto reset = ze::CallFunc::create([hand, pos] {
        hand->setScale(2);
        hand->setOpacity(0);
        hand->setPosition(pos);
    });
    hand->runAction(ze::RepeatForever::create(ze::Sequence::create(
        handPress(), ze::DelayTime::create(0.15f), ze::MoveBy::create(0.5f, Vec2(0, -65)), ze::DelayTime::create(0.15f),
        reset, ze::DelayTime::create(0.1f), nullptr)));
    return hand;
}
