#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ze {

class Armature;

// One bone of an armature: a node placed by the running movement, with a list of displays of
// which one (or none) is shown as its child. Child bones are child nodes of their parent bone.
class Bone : public Node {
public:
    static Bone* create(const std::string& name);

    // Puts display at index (replacing what was there; indices past the end grow the list with
    // empty slots). A shown slot that is replaced shows the new display at once.
    void addDisplay(Node* display, int index);
    // Shows display index (-1 or an empty slot: nothing). With force, the choice is also
    // locked: movements no longer change this bone's display (a skin put on by code stays
    // through every movement) until changeDisplayWithIndex is called again without force.
    void changeDisplayWithIndex(int index, bool force);
    bool isDisplayLocked() const { return m_displayLocked; }
    int getDisplayIndex() const { return m_displayIndex; }
    size_t getDisplayCount() const { return m_displays.size(); }
    Node* getDisplay(int index) const;
    // The display shown now (null when none).
    Node* getDisplayRenderNode() const { return m_shown; }
    // The armature shown as this bone's display, if it is one.
    Armature* getChildArmature() const;

    void applyPose(const BonePose& pose);

    const char* getTypeName() const override { return "Bone"; }

    Bone() = default;  // prefer create()

private:
    void showDisplay(int index);

    std::vector<RefPtr<Node>> m_displays;
    bool m_displayLocked = false;
    int m_displayIndex = -1;
    Node* m_shown = nullptr;
};

}  // namespace ze
