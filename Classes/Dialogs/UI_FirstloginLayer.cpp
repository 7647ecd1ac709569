/*
 * Takes a new player through choosing a head and rolling a name, and closes only once the name has
 * passed the service. initWithKind checks the layout, fills the slots and starts a short guide
 * that steps through a few heads until a tap ends it. The dice puts a name in the field; sure
 * sends it through saveName and onMenuGetTestClicked, and the answer arrives in
 * onHttpRequestCompleted, which either flashes a refusal or calls accept. m_checking and m_closing
 * gate that path.
 */
#include "Dialogs/UI_FirstloginLayer.h"

#include <cstdio>

#include "Data/AllUserData.h"
#include "Data/NameCheck.h"
#include "Data/PublicApi.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/FirstLoginOpener.h"
#include "Dialogs/PlayerName.h"
#include "Scene/LoadScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace {

const ze::Vec2 kGuideHand(89, 448);
const ze::Vec2 kDiceHand(158, 613);
const ze::Vec2 kSlotCentre(39, 39);
const ze::Vec2 kCheckPlace(67, 68);
constexpr float kSlotScale = 0.78f;
// The cursor stands this far after the text; the layout puts the field's left edge (anchor 0) where
// the text starts.
constexpr float kCursorGap = 6;

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

std::string headPicture(int head)
{
    return "f_firstlogin/firstlogin_head" + std::to_string(head) + ".png";
}

void hideScrollBar(ze::Node* node)
{
    if (auto* list = dynamic_cast<ze::ui::ScrollView*>(node))
        list->setScrollBarEnabled(false);
}

// The body as one log line: bytes outside printable ASCII are shown as \xNN, so a service cannot
// write control characters into the log.
std::string printable(const std::string& body)
{
    std::string out;
    // Read as unsigned: where char is signed, a byte such as 0xE4 would be negative and print as
    // more than two hex digits. An escape is four characters and a terminator, so it fits the
    // buffer.
    for (unsigned char c : body) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

UI_FirstloginLayer* UI_FirstloginLayer::create(int kind)
{
    auto* layer = new UI_FirstloginLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

bool UI_FirstloginLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = DialogNodes::loadLayout("f_firstlogin/firstlogin.csb");
    m_panelMain = DialogNodes::require(layout, "Panel_main");
    m_info = DialogNodes::require(layout, "text_info");
    m_textField = dynamic_cast<ze::ui::TextField*>(DialogNodes::require(m_panelMain, "textfield"));
    m_cursor = DialogNodes::require(m_panelMain, "cursor");
    if (!m_panelMain || !m_info || !m_textField || !m_cursor)
        return false;
    // These children and the slots below are later used by name, some with no null test, so a
    // layout lacking one is turned down before anything is added or written to the profile.
    for (const char* name : {"Panel_bg", "bg", "sure", "dice", "listview", "h", "head", "Panel_bg_k1"}) {
        if (!DialogNodes::require(m_panelMain, name))
            return false;
    }
    for (int head = 0; head < kHeads; ++head) {
        if (!slot(head)) {
            ze::log("UI_FirstloginLayer: f_firstlogin/firstlogin.csb has no slot for head %d", head);
            return false;
        }
    }
    m_frame = DialogNodes::sprite("f_firstlogin/firstlogin_f4.png");
    m_check = DialogNodes::sprite("f_firstlogin/firstlogin_check.png");
    if (!m_frame || !m_check)
        return false;

    profile()->setUserHead(0);
    addChild(layout);
    layout->setPosition(0, 960);
    LoadScene::actEnterY(layout);
    m_info->setOpacity(0);
    initPanel();
    initTextField();
    initButtons();
    newGuide0();
    return true;
}

// Heads lie five to a row: head 4 is Panel4 of listview_x0, head 7 is Panel2 of listview_x1.
ze::Node* UI_FirstloginLayer::slot(int head) const
{
    char row[24], place[24];
    std::snprintf(row, sizeof row, "listview_x%d", head / 5);
    std::snprintf(place, sizeof place, "Panel%d", head % 5);
    return DialogNodes::find(DialogNodes::find(m_panelMain, row), place);
}

void UI_FirstloginLayer::initPanel()
{
    ze::Node* list = DialogNodes::find(m_panelMain, "listview");
    hideScrollBar(list);
    hideScrollBar(DialogNodes::find(list, "listview_x0"));
    hideScrollBar(DialogNodes::find(list, "listview_x1"));
    // The callbacks of the dialog's own children and actions end with it, so they hold it by a plain
    // pointer: a counted one held by its own children would keep it alive for ever.
    UI_FirstloginLayer* self = this;
    for (int head = 0; head < kHeads; ++head) {
        ze::Node* panel = slot(head);
        if (ze::Sprite* picture = DialogNodes::sprite(headPicture(head))) {
            picture->setScale(kSlotScale);
            picture->setPosition(kSlotCentre);
            panel->addChild(picture);
        }
        const std::string face = "f_firstlogin/firstlogin_f2.png";
        // The button lies over the head picture and catches the tap. Its callback captures head by
        // value, so each button reports its own index.
        if (ze::ui::Button* button = ze::ui::Button::create(face, face, face)) {
            button->setScale(kSlotScale);
            button->setPosition(kSlotCentre);
            button->setName("headButton");
            panel->addChild(button);
            DialogButtons::wireRelease(button, [self, head] { self->onHeadTapped(head); }, "head");
        }
    }
    m_frame->setPosition(kSlotCentre);
    m_check->setPosition(kCheckPlace);
    slot(m_selectedHead)->addChild(m_frame.get());
    slot(m_selectedHead)->addChild(m_check.get());
    if (auto* big = dynamic_cast<ze::Sprite*>(DialogNodes::find(m_panelMain, "h")))
        big->setTexture(headPicture(m_selectedHead));
}

void UI_FirstloginLayer::initTextField()
{
    // The field only displays: with touch and input off, a name gets in through the dice and
    // randNameCallFunc.
    m_textField->setTouchEnabled(false);
    m_textField->setEnabled(false);
    m_cursor->runAction(ze::RepeatForever::create(ze::Blink::create(1, 1)));
    m_cursor->setPositionX(m_textField->getPositionX() + kCursorGap);
}

void UI_FirstloginLayer::initButtons()
{
    UI_FirstloginLayer* self = this;
    auto* sure = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(m_panelMain, "sure"));
    if (sure) {
        sure->setScale(kSureRest);
        sure->addTouchEventListener([self, sure](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            switch (type) {
            case ze::ui::Widget::TouchEventType::BEGAN:
                sure->stopAllActions();
                sure->setScale(0.71f, 0.70f);
                break;
            case ze::ui::Widget::TouchEventType::CANCELED:
                sure->setScale(kSureRest);
                break;
            case ze::ui::Widget::TouchEventType::ENDED:
                sure->setScale(kSureRest);
                self->onSure();
                break;
            case ze::ui::Widget::TouchEventType::MOVED:
                break;
            }
        });
    }
    ze::Node* dice = DialogNodes::find(m_panelMain, "dice");
    DialogButtons::wireRelease(dice, [self, dice] {
        DialogButtons::click();
        self->randNameCallFunc(dice);
    }, "dice");
}

// --- the opening guide ---------------------------------------------------------------------------

void UI_FirstloginLayer::newGuide0()
{
    ze::Node* holder = ze::Node::create();
    addChild(holder, 1, kHandTag);
    LoadScene::actHand(holder, kGuideHand);

    UI_FirstloginLayer* self = this;
    // Head 3 comes up 0.8 s after the start, 7 at 1.4 s and 0 at 2.0 s. The run happens once and
    // ends on head 0, the one stored by initWithKind; updateHead changes what is shown, not the
    // profile.
    std::vector<ze::FiniteTimeAction*> steps{ze::DelayTime::create(0.2f)};
    for (int head : {3, 7, 0}) {
        steps.push_back(ze::DelayTime::create(0.6f));
        steps.push_back(ze::CallFunc::create([self, head] { self->updateHead(head); }));
    }
    ze::Action* cycle = ze::Sequence::createWithVector(steps);
    cycle->setTag(kGuideCycleTag);
    runAction(cycle);

    DialogButtons::wireRelease(DialogNodes::find(m_panelMain, "Panel_bg_k1"), [self] {
        DialogButtons::click();
        self->endGuide();
        // The run through the heads may have been cut short on another head than the stored one.
        if (self->m_selectedHead != profile()->getUserHead())
            self->updateHead(profile()->getUserHead());
    }, "Panel_bg_k1");
}

// No flag is kept: the guide counts as running for as long as Panel_bg is hidden. The layout has
// to start with it hidden, and showing it in endGuide is what marks the guide as over.
bool UI_FirstloginLayer::isGuideRunning() const
{
    ze::Node* backdrop = DialogNodes::find(m_panelMain, "Panel_bg");
    return backdrop && !backdrop->isVisible();
}

void UI_FirstloginLayer::endGuide()
{
    // onHeadTapped comes here on every tap. Once the guide is over, this return also spares a hand
    // that pointAtDice has put up under the same tag.
    if (!isGuideRunning())
        return;
    stopActionByTag(kGuideCycleTag);
    DialogNodes::find(m_panelMain, "Panel_bg")->setVisible(true);
    removeChildByTag(kHandTag);
    if (ze::Node* guide = DialogNodes::find(m_panelMain, "Panel_bg_k1"))
        guide->removeFromParent();
}

void UI_FirstloginLayer::onHeadTapped(int head)
{
    // The run is stopped first; a step still to come would otherwise move the marks off the head
    // just tapped.
    endGuide();
    ze::log("idx = %d", head);
    updateHead(head);
    profile()->setUserHead(head);
}

void UI_FirstloginLayer::updateHead(int head)
{
    if (head < 0 || head >= kHeads) {
        ze::log("UI_FirstloginLayer: there is no head %d", head);
        return;
    }
    if (auto* big = dynamic_cast<ze::Sprite*>(DialogNodes::find(m_panelMain, "h")))
        big->setTexture(headPicture(head));
    LoadScene::actShake(DialogNodes::find(m_panelMain, "head"));
    m_selectedHead = head;
    ze::Node* target = slot(head);
    // A mark already in place stays there, as when the same head is tapped twice. The counted
    // members keep a mark alive between leaving one slot and joining the next.
    for (ze::Sprite* mark : {m_frame.get(), m_check.get()}) {
        if (mark->getParent() == target)
            continue;
        mark->removeFromParent();
        target->addChild(mark);
    }
}

// --- the name --------------------------------------------------------------------------------------

void UI_FirstloginLayer::randNameCallFunc(ze::Node* sender)
{
    if (sender)
        sender->runAction(ze::RotateBy::create(0.2f, 300));
    m_name = PlayerName::draw();
    m_textField->setString(m_name);
    textFieldCallFunc(m_textField, 0);
}

void UI_FirstloginLayer::textFieldCallFunc(ze::Ref*, int)
{
    removeChildByTag(kHandTag);
    const std::string text = m_textField->getString();
    if (text.empty()) {
        m_textField->setString("");
        m_cursor->setPositionX(m_textField->getPositionX() + kCursorGap);
        return;
    }
    m_cursor->setVisible(true);
    // The fitted text is put back before its width is read, so the cursor follows what is kept: a
    // field at x 100 with text 80 wide puts it at 186.
    const std::string kept = PlayerName::fit(text);
    m_textField->setString(kept);
    m_name = kept;
    m_cursor->setPositionX(m_textField->getPositionX() + m_textField->getVirtualRenderer()->getContentSize().width + kCursorGap);
}

void UI_FirstloginLayer::onSure()
{
    m_accepted = 0;
    DialogButtons::click();
    // No second request goes out while an answer is awaited or the dialog is sliding out. saveName
    // and onMenuGetTestClicked do not test these flags themselves.
    if (m_closing || m_checking)
        return;
    if (!m_textField->getString().empty()) {
        saveName();
        return;
    }
    // ScaleBy multiplies the current size, so a pulse cut short at 1.1 would leave the next one
    // resting there. Stopping it and going back to 1 first prevents that drift.
    m_textField->stopActionByTag(kPulseTag);
    m_textField->setScale(1.0f);
    ze::Action* pulse = ze::Sequence::create(ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f),
                                             ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f));
    pulse->setTag(kPulseTag);
    m_textField->runAction(pulse);
    pointAtDice();
}

void UI_FirstloginLayer::pointAtDice()
{
    if (getChildByTag(kHandTag))
        return;
    ze::Node* holder = ze::Node::create();
    addChild(holder, 1, kHandTag);
    LoadScene::actHand(holder, kDiceHand);
}

// --- the name check --------------------------------------------------------------------------------

void UI_FirstloginLayer::saveName()
{
    m_name = m_textField->getString();
    onMenuGetTestClicked(m_name);
}

void UI_FirstloginLayer::onMenuGetTestClicked(const std::string& name)
{
    m_checking = true;
    // Counted here, unlike in the button callbacks: the dialog does not own the request, whose
    // answer may come after the dialog has left the scene.
    ze::RefPtr<UI_FirstloginLayer> self(this);
    // The name that was checked is the one kept, even if the dice is rolled while the answer is
    // on its way.
    NameCheck::send(name, [self, name](const ze::HttpResponse& response) { self->onHttpRequestCompleted(name, response); });
}

void UI_FirstloginLayer::onHttpRequestCompleted(const std::string& name, const ze::HttpResponse& response)
{
    // Cleared ahead of every return, so that sure can send again after a refusal.
    m_checking = false;
    ze::log("%s completed", kRequestTag);
    ze::log("response code: %ld", response.responseCode);
    // A failure is only logged; rejects gets the same response and decides whether the name is
    // refused.
    if (!response.succeeded) {
        ze::log("response failed");
        ze::log("error buffer: %s", response.error.c_str());
    }
    ze::log("Http Test, dump data: %s", printable(response.body).c_str());
    if (m_closing)
        return;
    if (NameCheck::rejects(response)) {
        showAndHideInfo();
        return;
    }
    accept(name);
}

void UI_FirstloginLayer::accept(const std::string& name)
{
    m_accepted = 1;
    // Raised before the slide starts, so a press of sure during it sends nothing.
    m_closing = true;
    AllUserData* user = profile();
    user->setUserName(name);
    user->saveData();
    UI_FirstloginLayer* self = this;
    LoadScene::actExitY(m_panelMain->getParent(), ze::CallFunc::create([self] {
        // The opener is looked up before the removal, after which getParent would give null. A
        // parent that is no FirstLoginOpener is skipped.
        if (auto* opener = dynamic_cast<FirstLoginOpener*>(self->getParent()))
            opener->newGuide0();
        self->removeFromParent();
    }));
}

void UI_FirstloginLayer::showAndHideInfo()
{
    // A second refusal within the 2.48 s of fading in, waiting and fading out restarts the message
    // from invisible, so two fades never run together.
    m_info->stopAllActions();
    m_info->setOpacity(0);
    m_info->runAction(ze::Sequence::create(ze::FadeIn::create(0.6f), ze::DelayTime::create(1.0f), ze::FadeOut::create(0.88f)));
}
