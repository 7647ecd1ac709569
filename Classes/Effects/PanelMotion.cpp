/*
 * Each motion checks its node, then runs one sequence of short timed steps on it and returns at
 * once, while the motion still plays. The slides use relative moves whose sum is the panel's full
 * travel, so the distance a caller places a panel from its rest must match that sum. The shake
 * turns to absolute angles instead.
 */
#include "Effects/PanelMotion.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

using ze::Vec2;

namespace {

// Callers pass nodes they have just made or looked up; a failed look-up is logged, not followed.
bool given(const ze::Node* node, const char* motion)
{
    if (!node)
        ze::log("PanelMotion::%s: no node given", motion);
    return node != nullptr;
}

}  // namespace

void PanelMotion::enterX(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    // Goes 560 left, 20 past the rest, then 20 back: -560 + 20 = -540.
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.05f, Vec2(-560, 0)), ze::DelayTime::create(0.05f),
                                         ze::MoveBy::create(0.01f, Vec2(20, 0)), nullptr));
}

void PanelMotion::exitX(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    // A 20 pull to the left comes first, so the net travel is 540. Removal has to be the last
    // step, and callers should not count on the node after it.
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.01f, Vec2(-20, 0)), ze::DelayTime::create(0.01f),
                                         ze::MoveBy::create(0.05f, Vec2(560, 0)), ze::DelayTime::create(0.05f),
                                         ze::RemoveSelf::create(true), nullptr));
}

void PanelMotion::enterY(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    // Net travel is -980 + 20 = -960.
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.05f, Vec2(0, -980)), ze::DelayTime::create(0.02f),
                                         ze::MoveBy::create(0.01f, Vec2(0, 20)), nullptr));
}

void PanelMotion::exitY(ze::Node* node, ze::FiniteTimeAction* done)
{
    if (!given(node, __func__))
        return;
    // The net lift is -20 + 980 = 960. Unlike exitX, nothing here removes the node; that is left
    // to done, which is appended last so that it runs after the lift.
    std::vector<ze::FiniteTimeAction*> steps{ze::MoveBy::create(0.01f, Vec2(0, -20)), ze::DelayTime::create(0.01f),
                                             ze::MoveBy::create(0.05f, Vec2(0, 980)), ze::DelayTime::create(0.05f)};
    if (done)
        steps.push_back(done);
    node->runAction(ze::Sequence::createWithVector(steps));
}

void PanelMotion::shake(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    static constexpr float kAngles[] = {10, 0, -10, 0, 6, 0, -6, 0, 3, 0, -3, 0};
    std::vector<ze::FiniteTimeAction*> swings;
    for (float angle : kAngles) {
        ze::RotateTo* turn = ze::RotateTo::create(0.08f, angle);
        // Out to an angle slows down at the end; back to rest starts slowly.
        if (angle != 0)
            swings.push_back(ze::EaseSineOut::create(turn));
        else
            swings.push_back(ze::EaseSineIn::create(turn));
    }
    // The tag goes on the whole sequence, so stopping it ends every remaining swing. Left alone it
    // lasts 12 × 0.08 = 0.96 seconds and ends at angle 0.
    ze::Sequence* swinging = ze::Sequence::createWithVector(swings);
    swinging->setTag(kShakeTag);
    node->runAction(swinging);
}
