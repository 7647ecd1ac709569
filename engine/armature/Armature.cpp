/*
 * Builds a tree of bone nodes from shared armature data and lets the animation pose them. create
 * refuses missing data and too deep nesting, then init makes each bone with its displays, hangs it
 * under its parent and applies the rest pose. A display may itself be an armature, so init can
 * re-enter create. After that, update only drives m_animation, which reaches the bones through
 * getBone.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"

namespace ze {

namespace {
// Child armatures nest; a file whose armature shows itself must not recurse for ever.
constexpr int kMaxNesting = 8;
int g_nesting = 0;
}  // namespace

Armature::Armature() : m_animation(this) {}

Armature* Armature::create(const std::string& name)
{
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("armature \"%s\": not registered (register its export file first)", name.c_str());
        return nullptr;
    }
    return create(std::move(data));
}

Armature* Armature::create(std::shared_ptr<const ArmatureData> data)
{
    if (!data)
        return nullptr;
    // Eight levels pass, as the outermost sees 0 and the eighth 7; the ninth is refused and
    // makeDisplay returns null for it.
    if (g_nesting >= kMaxNesting) {
        log("armature \"%s\": child armatures nested deeper than %d", data->name.c_str(), kMaxNesting);
        return nullptr;
    }
    ++g_nesting;
    Armature* armature = createAndInit<Armature>(std::move(data));
    --g_nesting;
    return armature;
}

bool Armature::init(std::shared_ptr<const ArmatureData> data)
{
    if (!Node::init())
        return false;
    m_data = std::move(data);
    setName(m_data->name);
    setCascadeColorEnabled(true);
    for (const BoneData& boneData : m_data->bones) {
        Bone* bone = Bone::create(boneData.name);
        for (size_t i = 0; i < boneData.displays.size(); ++i)
            bone->addDisplay(makeDisplay(boneData.displays[i]), int(i));
        // A parent index must refer to a bone earlier in the data, as only those are in m_bones
        // yet; a negative index hangs the bone on the armature itself.
        Node* parent = boneData.parent >= 0 ? m_bones[size_t(boneData.parent)] : static_cast<Node*>(this);
        parent->addChild(bone, boneData.rest.z);
        m_bones.push_back(bone);
    }
    resetToRestPose();
    scheduleUpdate();
    return true;
}

Node* Armature::makeDisplay(const DisplayData& display) const
{
    Node* node = nullptr;
    switch (display.kind) {
    case DisplayData::Kind::Empty:
        return nullptr;
    case DisplayData::Kind::Frame:
        node = Skin::createWithSpriteFrameName(display.name);
        break;
    case DisplayData::Kind::Image:
        node = Skin::create(display.name);
        break;
    case DisplayData::Kind::Armature:
        // A child with movements starts its first at once, looping as its data says.
        if (Armature* child = Armature::create(display.name)) {
            if (child->getAnimation()->getMovementCount() > 0)
                child->getAnimation()->playWithIndex(0);
            node = child;
        }
        break;
    }
    if (!node) {
        log("armature \"%s\": display \"%s\" cannot be made", m_data->name.c_str(), display.name.c_str());
        return nullptr;
    }
    node->setPosition(display.position);
    // Child armatures keep their own anchor point.
    if (display.kind != DisplayData::Kind::Armature)
        node->setAnchorPoint(display.anchor);
    node->setScale(display.scale.x, display.scale.y);
    node->setRotation(display.rotation);
    return node;
}

Bone* Armature::getBone(const std::string& name) const
{
    // Data indexes fit m_bones because init adds one bone per BoneData in the same order.
    int index = m_data->boneIndex(name);
    return index >= 0 ? m_bones[size_t(index)] : nullptr;
}

Bone* Armature::getBone(int index) const
{
    return index >= 0 && size_t(index) < m_bones.size() ? m_bones[size_t(index)] : nullptr;
}

void Armature::resetToRestPose()
{
    for (size_t i = 0; i < m_bones.size(); ++i)
        m_bones[i]->applyPose(m_data->bones[i].rest);
}

void Armature::update(float dt)
{
    m_animation.update(dt);
}

}  // namespace ze
