/*
 * Builds the pause menu from its layout and turns its three buttons into two outcomes: go on with
 * the play below, or ask for a change of screen. initWithKind refuses a layout that lacks a
 * button, then initButtons ties the buttons to resumePlay and leave. m_leaving, set by leave and
 * not cleared again, makes both of them ignore later taps.
 */
#include "Dialogs/UI_PauseLayer.h"

#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ScreenChanges.h"
#include "Scene/GiftBagHost.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

UI_PauseLayer* UI_PauseLayer::create(int kind)
{
    auto* layer = new UI_PauseLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

bool UI_PauseLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = DialogNodes::loadLayout("f_pause/pause.csb");
    m_panel = DialogNodes::require(layout, "Panel_main");
    if (!m_panel)
        return false;
    for (const char* name : {"continue", "tomain", "restart"}) {
        if (!DialogNodes::require(m_panel, name))
            return false;
    }
    addChild(layout);
    layout->setOpacity(0);
    layout->runAction(ze::FadeIn::create(0.1f));
    initButtons();
    return true;
}

void UI_PauseLayer::initButtons()
{
    ze::RefPtr<UI_PauseLayer> self(this);
    const ze::Vec2 press(0.910828f, 0.910828f);
    DialogButtons::wire(DialogNodes::find(m_panel, "continue"), press, [self] {
        DialogButtons::click();
        self->resumePlay();
    }, "continue");
    DialogButtons::wire(DialogNodes::find(m_panel, "tomain"), press, [self] {
        DialogButtons::click();
        self->leave(false);
    }, "tomain");
    DialogButtons::wire(DialogNodes::find(m_panel, "restart"), press, [self] {
        DialogButtons::click();
        self->leave(true);
    }, "restart");
}

void UI_PauseLayer::resumePlay()
{
    if (m_leaving)
        return;
    // The play scene is two levels up, past the dialog container, so it has to be looked up while
    // the dialog still has a parent. The dialog closes even when no such scene is found.
    ze::Node* container = getParent();
    if (auto* scene = dynamic_cast<GiftBagHost*>(container ? container->getParent() : nullptr))
        scene->resumeGame();
    else
        ze::log("UI_PauseLayer: not over a play scene; nothing to resume");
    removeFromParent();
}

void UI_PauseLayer::leave(bool replay)
{
    // One request only: a second tap before the change would stack a second screen.
    if (m_leaving)
        return;
    m_leaving = true;
    SoundManager::GetInstance()->stopMusic();
    // The session carries the wish for a restart beyond this dialog, so it is set before the
    // change is requested.
    if (replay)
        session().openGateGoal = 1;
    ScreenChanges::request(ScreenChanges::leavingPlay());
}
