/*
 * Keeps a bone's list of displays and shows at most one of them as a child node. Changes of
 * display from addDisplay, changeDisplayWithIndex and applyPose go through showDisplay, which
 * keeps m_displayIndex and m_shown in step. The lock holds back applyPose alone.
 */
#include "engine/armature/Bone.h"

#include "engine/armature/Armature.h"

namespace ze {

Bone* Bone::create(const std::string& name)
{
    Bone* bone = createAndInit<Bone>();
    bone->setName(name);
    bone->setCascadeColorEnabled(true);
    return bone;
}

Node* Bone::getDisplay(int index) const
{
    return index >= 0 && size_t(index) < m_displays.size() ? m_displays[index].get() : nullptr;
}

void Bone::addDisplay(Node* display, int index)
{
    if (index < 0)
        index = int(m_displays.size());
    if (size_t(index) >= m_displays.size())
        m_displays.resize(size_t(index) + 1);
    m_displays[index] = display;
    if (index == m_displayIndex)
        showDisplay(index);
}

void Bone::changeDisplayWithIndex(int index, bool force)
{
    m_displayLocked = force;
    showDisplay(index);
}

void Bone::showDisplay(int index)
{
    // Stored even when the slot is empty: if index 2 is chosen with one display in the list, a
    // later addDisplay at 2 appears at once.
    m_displayIndex = index;
    Node* next = getDisplay(index);
    if (next == m_shown)
        return;
    if (m_shown)
        removeChild(m_shown, false);
    m_shown = next;
    if (m_shown) {
        m_shown->removeFromParentAndCleanup(false);
        // Child bones have z 0 unless their pose says otherwise, so -1 sorts the display beneath
        // them.
        addChild(m_shown, -1);
    }
}

Armature* Bone::getChildArmature() const
{
    return dynamic_cast<Armature*>(m_shown);
}

void Bone::applyPose(const BonePose& pose)
{
    // Setters only on change: most bones hold most values for most frames.
    if (getPosition() != pose.position)
        setPosition(pose.position);
    if (getScaleX() != pose.scale.x || getScaleY() != pose.scale.y)
        setScale(pose.scale.x, pose.scale.y);
    if (getRotation() != pose.rotation)
        setRotation(pose.rotation);
    // Adding 0.5 rounds to the nearest step, 127.6 becoming 128; the clamp catches values out of
    // range, as an overshooting curve may produce.
    auto opacity = uint8_t(std::clamp(pose.opacity + 0.5f, 0.f, 255.f));
    if (getOpacity() != opacity)
        setOpacity(opacity);
    if (getColor() != pose.color)
        setColor(pose.color);
    if (getLocalZOrder() != pose.z)
        setLocalZOrder(pose.z);
    if (!m_displayLocked && pose.display != m_displayIndex)
        showDisplay(pose.display);
}

}  // namespace ze
