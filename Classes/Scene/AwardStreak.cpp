/*
 * Flies a star across a layer and sets off a ring where it lands. fly() adds both nodes at once,
 * with the ring hidden, and one action sequence on the star then drives the flight, the ring, the
 * caller's callback and the clean-up.
 */
#include "Scene/AwardStreak.h"

#include <algorithm>
#include <cmath>

#include "Scene/PlayAnimation.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

void AwardStreak::fly(ze::Node* layer, const ze::Vec2& from, const ze::Vec2& to, const std::function<void()>& arrived)
{
    if (!layer)
        return;
    PlayAnimation::load(kRingFile);
    PlayAnimation::load(kStreakFile);
    ze::Node* streak = PlayAnimation::create("jiesuan");
    streak->setPosition(from);
    streak->setScale(0);
    streak->setRotation(rotationTowards(from, to));
    layer->addChild(streak);
    ze::Node* ring = PlayAnimation::create("award_circle");
    ring->setPosition(to);
    ring->setVisible(false);
    layer->addChild(ring);
    // The flight and the growth start together, and the 0.5 s move decides when the callback runs.
    streak->runAction(ze::Sequence::create(
        ze::Spawn::create(ze::ScaleTo::create(1.0f / 3, 1), ze::EaseSineOut::create(ze::MoveTo::create(0.5f, to))),
        ze::CallFunc::create([ring, arrived] {
            ring->setVisible(true);
            PlayAnimation::play(ring, PlayAnimation::kFirstMovement, false, [ring] { ring->removeFromParent(); });
            if (arrived)
                arrived();
        }),
        ze::ScaleTo::create(0.1f, 0), ze::RemoveSelf::create()));
}

float AwardStreak::rotationTowards(const ze::Vec2& start, const ze::Vec2& target)
{
    const ze::Vec2 d(target.x - start.x, target.y - start.y);
    const float len = std::hypot(d.x, d.y);
    if (len <= 0)
        return -90;
    // The angle is measured from straight down, 0 to 180 degrees, and s gives the side. A target
    // straight below gives -90, to the right -180, to the left 0. The clamp keeps rounding from
    // pushing the ratio outside acos's range.
    const float a = std::acos(std::clamp(-d.y / len, -1.0f, 1.0f)) * 57.29578f;
    const float s = target.x < start.x ? -1.0f : 1.0f;
    return -(s * a) - 90;
}
