/*
 * Works out the next tap on the first-login dialog; the caller sends the touch, at the world point
 * that choose writes to at. After each pause the guide comes first, then a roll for a name, then
 * sending it.
 */
#include "Tools/FirstLoginBot.h"

#include "Dialogs/UI_FirstloginLayer.h"
#include "Scene/StartScene.h"
#include "engine/ui/Helper.h"

namespace {

ze::Vec2 pointOf(ze::Node* node, float fx, float fy)
{
    const ze::Size size = node->getContentSize();
    return node->convertToWorldSpace(ze::Vec2(size.width * fx, size.height * fy));
}

}  // namespace

UI_FirstloginLayer* FirstLoginBot::dialogOf(StartScene* title)
{
    return title ? dynamic_cast<UI_FirstloginLayer*>(title->getChildByTag(StartScene::kFirstLogin.tag)) : nullptr;
}

bool FirstLoginBot::choose(UI_FirstloginLayer& dialog, float dt, ze::Vec2& at)
{
    m_idle += dt;
    ze::Node* panel = ze::ui::Helper::findByName(&dialog, "Panel_main");
    // Nothing to do while the dialog drops in, waits for an answer or leaves.
    if (m_idle < kThinkSeconds || !panel || panel->getParent()->getNumberOfRunningActions() > 0 || dialog.isChecking() ||
        dialog.isAccepted())
        return false;
    m_idle = 0;
    if (dialog.isGuideRunning()) {
        // The guide's backdrop, above the dialog's body where no button lies.
        at = pointOf(ze::ui::Helper::findByName(panel, "Panel_bg_k1"), 0.5f, 0.95f);
        return true;
    }
    const std::string& name = dialog.getName();
    // Accepted names have returned above, so finding m_sent still in place means it was not taken
    // up, and the bot rolls again.
    const char* button = name.empty() || name == m_sent ? "dice" : "sure";
    if (ze::Node* target = ze::ui::Helper::findByName(panel, button)) {
        // Of the two button names only "sure" starts with s.
        if (button[0] == 's')
            m_sent = name;
        at = pointOf(target, 0.5f, 0.5f);
        return true;
    }
    return false;
}
