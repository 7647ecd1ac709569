/*
 * Runs the settings dialog: it slides in a layout, shows the stored name and picture, and writes
 * each switch change straight to the profile. initWithKind checks the layout and records where the
 * knobs rest before initTextField, initCheckBox and initButtons rely on them. A tap on a switch
 * goes through onSwitch, which starts the knob slide in updateCheckBox and, apart from it, stores
 * and saves the setting. m_checkType follows the picture and changes only when a slide ends.
 */
#include "Dialogs/UI_SetupLayer.h"

#include <cstdio>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Scene/ButtonFeel.h"
#include "Scene/LoadScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace {

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

std::string buttonPanel(int i)
{
    return "Panel_button" + std::to_string(i);
}

void hideScrollBar(ze::Node* node)
{
    if (auto* list = dynamic_cast<ze::ui::ScrollView*>(node))
        list->setScrollBarEnabled(false);
}

}  // namespace

UI_SetupLayer* UI_SetupLayer::create(int kind)
{
    auto* layer = new UI_SetupLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

bool UI_SetupLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = DialogNodes::loadLayout("f_setup/setup.csb");
    m_panelMain = DialogNodes::require(layout, "Panel_main");
    m_panelCustom = DialogNodes::require(layout, "Panel_custom");
    if (!m_panelMain || !m_panelCustom)
        return false;
    for (const char* name : {"exit", "bg", "textfield", "cursor", "h"}) {
        if (!DialogNodes::require(m_panelMain, name))
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        ze::Node* panel = DialogNodes::require(m_panelMain, buttonPanel(i));
        if (!panel || !DialogNodes::require(panel, "check"))
            return false;
        // Panels 2 and 3 serve as plain buttons, so their check may be any node. Panels 0 and 1
        // must hold a real check box and the parts s0 to s3, because initCheckBox and
        // updateCheckBox use them without a test.
        if (i >= kSwitches)
            continue;
        if (!dynamic_cast<ze::ui::CheckBox*>(DialogNodes::find(panel, "check"))) {
            ze::log("UI_SetupLayer: %s/check is not a check box", buttonPanel(i).c_str());
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            m_knobs[i][k] = DialogNodes::require(panel, "s" + std::to_string(k));
            if (!m_knobs[i][k])
                return false;
        }
        // initCheckBox may start a slide right away, and updateCheckBox puts the knobs back by
        // these values, so they are read before it runs.
        m_knobRestX[i][0] = m_knobs[i][0]->getPositionX();
        m_knobRestX[i][1] = m_knobs[i][1]->getPositionX();
    }
    addChild(layout);
    layout->setPosition(0, 960);
    LoadScene::actEnterY(layout);
    initTextField();
    initCheckBox();
    initButtons();
    return true;
}

void UI_SetupLayer::initTextField()
{
    m_name = profile()->getUserName();
    ze::log("name = %s", m_name.c_str());
    if (auto* field = dynamic_cast<ze::ui::TextField*>(DialogNodes::find(m_panelMain, "textfield"))) {
        field->setString(m_name);
        field->setEnabled(false);
    }
    m_cursor = DialogNodes::find(m_panelMain, "cursor");
    m_cursor->setVisible(false);
    int head = profile()->getUserHead();
    // Only the picture falls back: a stored head of 12 shows head 0, while the profile keeps its
    // 12.
    if (head < 0 || head > 9) {
        ze::log("UI_SetupLayer: the stored head %d is not a picture; head 0 is shown", head);
        head = 0;
    }
    if (auto* picture = dynamic_cast<ze::Sprite*>(DialogNodes::find(m_panelMain, "h")))
        picture->setTexture("f_firstlogin/firstlogin_head" + std::to_string(head) + ".png");
}

void UI_SetupLayer::initCheckBox()
{
    const bool on[kSwitches] = {profile()->getIsSound(), profile()->getIsMusic()};
    for (int i = 0; i < kSwitches; ++i) {
        auto* box = dynamic_cast<ze::ui::CheckBox*>(DialogNodes::find(DialogNodes::find(m_panelMain, buttonPanel(i)), "check"));
        // The box is selected when the setting is off, so sound on gives an unselected box. The
        // call below slides only where the setting differs from the starting values of
        // m_checkType: sound on or music off needs no slide, sound off or music on does.
        box->setSelected(!on[i]);
        updateCheckBox(i, on[i] ? KCHECKTYPE_UNSELECTED : KCHECKTYPE_SELECTED);
    }
}

void UI_SetupLayer::updateCheckBox(int i, KCHECKTYPE state)
{
    if (i < 0 || i >= kSwitches || state == m_checkType[i])
        return;
    ze::Node** s = m_knobs[i];
    // The signed distance from the off knob's rest to the on knob's. With rests at 60 (on) and 20
    // (off) it is 40: switching on moves s[1] by +40 to 60, switching off moves s[0] by -40 to 20.
    const float offX = m_knobRestX[i][0] - m_knobRestX[i][1];
    ze::log("offX = %f", offX);
    const bool on = state == KCHECKTYPE_UNSELECTED;
    ze::log(on ? "_UNSELECTED" : "_SELECTED");
    // The knob that leaves slides to the other end, then the knob resting there takes its place.
    ze::Node* moving = on ? s[1] : s[0];
    ze::Node* arriving = on ? s[0] : s[1];
    const float restX = on ? m_knobRestX[i][1] : m_knobRestX[i][0];
    s[2]->setVisible(on);
    s[3]->setVisible(!on);
    // A slide cut short leaves its knob partway, and MoveBy counts from where the knob stands.
    // Both knobs therefore go back to their rests before the next slide starts.
    for (ze::Node* knob : {s[0], s[1]})
        knob->stopAllActions();
    s[0]->setPositionX(m_knobRestX[i][0]);
    s[1]->setPositionX(m_knobRestX[i][1]);
    arriving->setVisible(false);
    moving->setVisible(true);
    // The callbacks of the dialog's own children and actions end with it, so they hold it by a plain
    // pointer: a counted one held by its own children would keep it alive for ever.
    UI_SetupLayer* self = this;
    moving->runAction(ze::Sequence::create(ze::MoveBy::create(kKnobSeconds, ze::Vec2(on ? offX : -offX, 0)),
                                           ze::CallFunc::create([self, moving, arriving, restX, i, state] {
                                               // The knob that slid is hidden before it jumps back
                                               // to its own rest, so the jump isn't seen; the other
                                               // knob, already resting at the end just reached,
                                               // appears in its place.
                                               moving->setVisible(false);
                                               moving->setPositionX(restX);
                                               arriving->setVisible(true);
                                               self->m_checkType[i] = state;
                                           })));
}

void UI_SetupLayer::initButtons()
{
    UI_SetupLayer* self = this;
    ButtonFeel::wire(DialogNodes::find(m_panelMain, "exit"), 0.9f, 1.0f, [self] {
        SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
        self->exitCallBack();
    });
    for (int i = 0; i < kSwitches; ++i) {
        auto* box = dynamic_cast<ze::ui::CheckBox*>(DialogNodes::find(DialogNodes::find(m_panelMain, buttonPanel(i)), "check"));
        box->addEventListener([self, i](ze::Ref*, ze::ui::CheckBox::EventType type) {
            self->onSwitch(i, type == ze::ui::CheckBox::EventType::SELECTED ? KCHECKTYPE_SELECTED : KCHECKTYPE_UNSELECTED);
        });
    }
    for (int i = kSwitches; i < 4; ++i) {
        ze::Node* check = DialogNodes::find(DialogNodes::find(m_panelMain, buttonPanel(i)), "check");
        DialogButtons::wireRelease(check, [self, i] {
            DialogButtons::click();
            ze::log("check =--------------- touch ----%d", i);
            if (i == 2)
                self->addCustom();
            else
                self->addPropsIntro();
        }, "check");
    }
}

void UI_SetupLayer::onSwitch(int i, KCHECKTYPE event)
{
    // The click goes first, so turning sound effects off still sounds the tap that did it.
    DialogButtons::click();
    updateCheckBox(i, event);
    const bool on = event == KCHECKTYPE_UNSELECTED;
    AllUserData* user = profile();
    // Any index but kSoundSwitch is taken as music; initButtons passes only 0 and 1. Music starts
    // or stops at once, while the sound switch only stores its value here.
    if (i == kSoundSwitch) {
        user->setIsSound(on);
    } else {
        user->setIsMusic(on);
        if (on)
            SoundManager::GetInstance()->playMusic(kMusic, true, 0);
        else
            SoundManager::GetInstance()->stopMusic();
    }
    user->saveData();
}

void UI_SetupLayer::addCustom()
{
    // Stops a fade-out still under way, whose closing Hide would otherwise hide the panel that is
    // just being opened.
    m_panelCustom->stopAllActions();
    m_panelCustom->setVisible(true);
    m_panelCustom->setOpacity(0);
    m_panelCustom->runAction(ze::FadeIn::create(0.1f));
    ze::Node* panel = m_panelCustom;
    DialogButtons::wireRelease(panel, [panel] {
        panel->stopAllActions();
        // Fading alone would leave the panel visible at opacity 0, so Hide follows it.
        panel->runAction(ze::Sequence::create(ze::FadeOut::create(0.1f), ze::Hide::create()));
    }, "Panel_custom");
}

void UI_SetupLayer::addPropsIntro()
{
    // The tag marks an introduction that is already open, so a second tap doesn't lay another one
    // over it.
    if (getChildByTag(kPropsIntroTag))
        return;
    ze::Node* intro = DialogNodes::loadLayout("f_propsIntro/propsIntro.csb");
    ze::Node* main = DialogNodes::require(intro, "Panel_main");
    if (!main)
        return;
    addChild(intro, 1, kPropsIntroTag);
    intro->setOpacity(0);
    intro->runAction(ze::FadeIn::create(0.1f));
    hideScrollBar(DialogNodes::find(main, "listview"));
    hideScrollBar(DialogNodes::find(DialogNodes::find(main, "panel_middle"), "list0"));
    ze::Node* close = DialogNodes::find(DialogNodes::find(main, "s_bottom"), "b_close");
    DialogButtons::wire(close, ze::Vec2(0.9f, 0.9f), [intro] { intro->removeFromParent(); }, "b_close");
}

void UI_SetupLayer::exitCallBack()
{
    if (m_leaving)
        return;
    // The slide out takes time, and exit could be tapped again meanwhile; the flag keeps it to one
    // slide and one removal.
    m_leaving = true;
    UI_SetupLayer* self = this;
    LoadScene::actExitY(m_panelMain->getParent(), ze::CallFunc::create([self] { self->removeFromParent(); }));
}
