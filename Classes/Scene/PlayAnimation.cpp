/*
 * Plays movements on armature nodes and imitates them with a tagged delay on nodes that cannot
 * play them. The export file has to be loaded before create, which otherwise finds no armature
 * data and returns a plain node. Callers treat both kinds alike, since play and isPlaying choose
 * the route from the node's type.
 */
#include "Scene/PlayAnimation.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kStandInMovementTag = 0x414e;

}  // namespace

void PlayAnimation::load(const std::string& exportFile)
{
    ze::ArmatureDataManager* animations = ze::ArmatureDataManager::getInstance();
    if (!animations->isFileRegistered(exportFile))
        animations->addArmatureFileInfo(exportFile);
}

ze::Node* PlayAnimation::create(const std::string& armatureName)
{
    if (ze::ArmatureDataManager::getInstance()->getArmatureData(armatureName)) {
        if (ze::Armature* armature = ze::Armature::create(armatureName)) {
            armature->setName(armatureName);
            return armature;
        }
    }
    ze::Node* node = ze::Node::create();
    node->setName(armatureName);
    return node;
}

void PlayAnimation::play(ze::Node* node, const std::string& movement, bool loop, std::function<void()> onComplete,
                         float seconds)
{
    if (!node)
        return;
    auto* armature = dynamic_cast<ze::Armature*>(node);
    // An index of -1 covers both a plain node and an armature without this movement; both take the
    // timed route below, the one place where seconds counts.
    const int index = armature ? armature->getArmatureData().movementIndex(movement) : -1;
    if (index >= 0) {
        ze::ArmatureAnimation* animation = armature->getAnimation();
        animation->setMovementEventCallFunc(
            [onComplete, movement](ze::Armature*, ze::MovementEventType type, const std::string& id) {
                // Comparing the id keeps the end of another movement from firing this callback.
                if (type == ze::MovementEventType::COMPLETE && id == movement && onComplete)
                    onComplete();
            });
        animation->playWithIndex(index, -1, loop ? 1 : 0);
        return;
    }
    // Stopping the old delay drops its callback as well. A loop then starts nothing, so its
    // onComplete does not run.
    node->stopActionByTag(kStandInMovementTag);
    if (loop)
        return;
    ze::Action* run = ze::Sequence::create(ze::DelayTime::create(seconds), ze::CallFunc::create([onComplete] {
        if (onComplete)
            onComplete();
    }));
    run->setTag(kStandInMovementTag);
    node->runAction(run);
}

// Takes the first movement listed in the armature's data, whatever its name. A null node falls
// through to play, which returns without calling onComplete.
void PlayAnimation::playFirst(ze::Node* node, std::function<void()> onComplete, float seconds)
{
    auto* armature = dynamic_cast<ze::Armature*>(node);
    if (armature && !armature->getArmatureData().movements.empty()) {
        play(node, armature->getArmatureData().movements.front().name, false, std::move(onComplete), seconds);
        return;
    }
    play(node, kFirstMovement, false, std::move(onComplete), seconds);
}

bool PlayAnimation::isPlaying(ze::Node* node)
{
    if (auto* armature = dynamic_cast<ze::Armature*>(node))
        return armature->getAnimation()->isPlaying();
    return node && node->getActionByTag(kStandInMovementTag) != nullptr;
}
