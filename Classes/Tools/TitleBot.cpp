/*
 * Chooses the next tap on the title and hands its position back through at; the touch itself is
 * left to the caller. An open first-login dialog takes over the whole choice, a guide comes next
 * and the map button last.
 */
#include "Tools/TitleBot.h"

#include "Dialogs/UI_FirstloginLayer.h"
#include "Scene/StartScene.h"
#include "Tools/RewardBot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"

namespace {

StartScene* runningTitle()
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<StartScene*>(running->getChildByTag(StartScene::kLayerTag)) : nullptr;
}

// A button a player can see: shown, along with everything above it.
bool onShow(const ze::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

ze::Node* shownButton(ze::Node* panel, const char* name)
{
    ze::Node* button = panel ? ze::ui::Helper::findByName(panel, name) : nullptr;
    return button && onShow(button) ? button : nullptr;
}

ze::Vec2 centreOf(ze::Node* node)
{
    const ze::Size size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so the placement of its
    // parents is included.
    return node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

bool TitleBot::choose(float dt, ze::Vec2& at)
{
    StartScene* title = runningTitle();
    if (!title || !title->isRunning())
        return false;
    if (UI_FirstloginLayer* firstLogin = FirstLoginBot::dialogOf(title))
        return m_firstLogin.choose(*firstLogin, dt, at);
    m_idle += dt;
    m_sinceMapTap += dt;
    if (m_idle < kThinkSeconds)
        return false;
    // The wait restarts even if this look finds nothing to tap.
    m_idle = 0;
    if (ze::Node* guide = title->getGuide()) {
        for (const char* name : {"wheel", "starttomap", "starttochallenge"}) {
            if (ze::Node* button = shownButton(guide, name)) {
                at = centreOf(button);
                return true;
            }
        }
        // While a guide exists, the map button is not tried, even if none of these buttons shows.
        return false;
    }
    ze::Node* map = shownButton(title->getPanelMain(), "starttomap");
    // The first map tap needs no pause, as m_sinceMapTap starts at kRetrySeconds.
    if (!map || m_sinceMapTap < kRetrySeconds || RewardBot::wantsTitle(*title))
        return false;
    m_sinceMapTap = 0;
    at = centreOf(map);
    return true;
}
