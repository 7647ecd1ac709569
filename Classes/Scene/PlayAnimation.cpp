#include "Scene/PlayAnimation.h"

#include <set>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kMovementActionTag = 0x414e;
const char* const kFirstMovement = "Animation1";

// The movement name is kept in the node's user data as a pointer into this set, which is
// never shrunk, so the pointer stays valid for the whole run.
const std::string* internName(const std::string& name)
{
    static std::set<std::string> names;
    return &*names.insert(name).first;
}

}  // namespace

void PlayAnimation::load(const std::string& exportFile)
{
    static std::set<std::string> seen;
    if (!seen.insert(exportFile).second)
        return;
    if (!ze::FileUtils::getInstance()->isFileExist(exportFile))
        ze::log("PlayAnimation: animation file \"%s\" is missing; its animations stay empty", exportFile.c_str());
}

ze::Node* PlayAnimation::create(const std::string& armatureName)
{
    ze::Node* node = ze::Node::create();
    node->setName(armatureName);
    node->setCascadeOpacityEnabled(true);
    return node;
}

void PlayAnimation::play(ze::Node* armature, const std::string& movement, bool loop, std::function<void()> onComplete,
                         float seconds)
{
    if (!armature)
        return;
    armature->stopActionByTag(kMovementActionTag);
    armature->setUserData(const_cast<std::string*>(internName(movement)));
    if (loop)
        return;
    ze::Action* run = ze::Sequence::create(ze::DelayTime::create(seconds), ze::CallFunc::create([onComplete] {
        if (onComplete)
            onComplete();
    }));
    run->setTag(kMovementActionTag);
    armature->runAction(run);
}

void PlayAnimation::playFirst(ze::Node* armature, std::function<void()> onComplete, float seconds)
{
    play(armature, kFirstMovement, false, std::move(onComplete), seconds);
}

bool PlayAnimation::isPlaying(const ze::Node* armature)
{
    return armature && armature->getActionByTag(kMovementActionTag) != nullptr;
}

std::string PlayAnimation::currentMovement(const ze::Node* armature)
{
    if (!armature || !armature->getUserData())
        return "";
    return *static_cast<const std::string*>(armature->getUserData());
}
