#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

namespace ze {

// A skeletal animation node made from registered armature data (ArmatureDataManager): its bone
// nodes in their rest pose, each showing its display, animated by getAnimation().
class Armature : public Node {
public:
    // Null (with a log line) when no armature of that name is registered.
    static Armature* create(const std::string& name);
    static Armature* create(std::shared_ptr<const ArmatureData> data);
    using Node::init;
    bool init(std::shared_ptr<const ArmatureData> data);

    ArmatureAnimation* getAnimation() { return &m_animation; }
    // Null when the armature has no such bone (silent: callers test for it).
    Bone* getBone(const std::string& name) const;
    Bone* getBone(int index) const;
    const std::vector<Bone*>& getBones() const { return m_bones; }
    const ArmatureData& getArmatureData() const { return *m_data; }

    // Puts every bone back to its rest pose.
    void resetToRestPose();

    void update(float dt) override;
    const char* getTypeName() const override { return "Armature"; }

    Armature();  // prefer create()

private:
    Node* makeDisplay(const DisplayData& display) const;

    std::shared_ptr<const ArmatureData> m_data;
    std::vector<Bone*> m_bones;  // owned by the node tree, in data order
    ArmatureAnimation m_animation;
};

}  // namespace ze
