/*
 * Runs the five prop buttons below the board, from stock and payment to the effect on a tile. A
 * press either acts at once (time, reshuffle) or arms a prop: m_mode holds it, an overlay dims the
 * screen around the board and disables the other open buttons, and the next tap on a tile uses it
 * up through useOnTile. An exchange is the exception: its two tiles are marked here and
 * exchangeUsed ends it. The item is paid for when the prop is armed, so pressing the same button
 * again must give it back. Call attach before initProps, which fills the layers it stores.
 */
#include "Scene/PropBar.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Scene/AwardStreak.h"
#include "Scene/GameBox.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace {

// Index is the slot, value the stock it draws on: slot 3 uses allProps[7]. Slot 0 shares its stock
// with slot 0 of the level mode.
constexpr int kChallengePropKeys[PropBar::kSlotCount] = {0, 5, 6, 7, 8};
// Indexed by slot for the log lines; slot 0 is never armed, hence the empty entry.
const char* const kPropNames[4] = {"", "propsHammer", "propsExchange", "propsMagic"};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

SoundManager* sound() { return SoundManager::GetInstance(); }

std::string format(const char* pattern, int value) { return PlayNodes::format(pattern, value); }

bool levelMode() { return session().curMode == CurMode_gate; }

// The cast needs the PropMode values 1 to 3 to be hammer, exchange and magic, in slot order.
PropMode levelProp(int slot) { return slot >= 1 && slot <= 3 ? static_cast<PropMode>(slot) : PropMode::None; }

// Challenge slots 1 to 4 arm the combo tile of that number; slot 0 adds time at once.
PropMode challengeProp(int slot)
{
    // Needs four consecutive PropMode values starting at RowClearer: slot 3 becomes RowClearer +
    // 2, and challengeSlot turns that back into 3.
    return slot >= 1 && slot <= 4 ? static_cast<PropMode>(static_cast<int>(PropMode::RowClearer) + slot - 1) : PropMode::None;
}

// The inverse of challengeProp; a mode outside the four challenge props gives -1.
int challengeSlot(PropMode mode)
{
    const int slot = static_cast<int>(mode) - static_cast<int>(PropMode::RowClearer) + 1;
    return slot >= 1 && slot <= 4 ? slot : -1;
}

}  // namespace

void PropBar::attach(ze::Node* panelBottom, ze::Node* propsLayer, ze::Node* markLayer, ze::Node* effectLayer)
{
    m_panelBottom = panelBottom;
    m_propsLayer = propsLayer;
    m_markLayer = markLayer;
    m_effectLayer = effectLayer;
}

// The slot must be 0 to 4, as the table is read without a check.
int PropBar::propKey(int slot) { return levelMode() ? slot : kChallengePropKeys[slot]; }

// In level mode slots 0 and 1 are open from the start and slot n opens at history level n. In a
// challenge slots 0 to 2 are open, slot 3 needs a largest gate of 1 and slot 4 one of 2. Slots
// thus open in order, which lets the overlay loops stop at the first locked one.
bool PropBar::isSlotLocked(int slot)
{
    if (levelMode())
        return slot >= 2 && session().historyLevel < slot;
    return slot >= 3 && profile()->getMostLargeGate() + 2 < slot;
}

ze::Node* PropBar::propButton(int slot) const
{
    ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", slot));
    return panel ? panel->getChildByTag(kPropButtonTag) : nullptr;
}

// Builds both badges, the count and the buy sign, and shows one of them: stock 1 or more shows the
// count, 0 the buy sign. They share a tag and differ by name, which is how updateProps tells them
// apart.
void PropBar::buildBadges(ze::Node* parent, const ze::Vec2& at, int slot, int z)
{
    const int stock = profile()->allProps[propKey(slot)];
    ze::Sprite* count = PlayNodes::sprite("f_s0/fruit_O_0.png", true);
    count->setName("frame0");
    count->setPosition(at);
    ze::Label* number = ze::Label::createWithBMFont("f_font/font_write0.fnt", format("%d", stock));
    if (number) {
        number->setName("label");
        number->setPosition(16, 8);
        count->addChild(number);
    }
    ze::Sprite* buy = PlayNodes::sprite("f_s0/fruit_O_1.png", true);
    buy->setName("frame1");
    buy->setPosition(at);
    count->setVisible(stock >= 1);
    buy->setVisible(stock < 1);
    parent->addChild(count, z, kBadgeTag);
    parent->addChild(buy, z, kBadgeTag);
}

// Only the level mode swaps pictures; in a challenge an armed button is marked by its scale alone.
void PropBar::setPropButtonLook(int slot, bool armed)
{
    auto* button = dynamic_cast<ze::ui::Button*>(propButton(slot));
    if (!button)
        return;
    button->setScale(armed ? kPressScale : 1);
    if (levelMode())
        button->loadTextureNormal(format(armed ? "f_plist/fruit_P_%d_C.png" : "f_plist/fruit_P_%d.png", slot));
}

void PropBar::initProps()
{
    // The two marks are made once, hidden, and reused for later exchanges.
    m_exchangeMarkFrom = PlayNodes::sprite("f_plist/fruit_P_2_C0.png", true);
    m_exchangeMarkTo = PlayNodes::sprite("f_plist/fruit_P_2_C0.png", true);
    for (ze::Sprite* mark : {m_exchangeMarkFrom, m_exchangeMarkTo}) {
        mark->setPosition(0, 0);
        mark->setVisible(false);
        m_markLayer->addChild(mark);
    }
    const bool level = levelMode();
    for (int i = 0; i < kSlotCount; ++i) {
        ze::Node* panel = PlayNodes::child(m_panelBottom, format("panel%d", i));
        panel->setVisible(true);
        const std::string normal = level ? format("f_plist/fruit_P_%d.png", i) : format("f_challenge/challenge_pp%d.png", i);
        const std::string pressed = level ? format("f_plist/fruit_P_%d_C.png", i) : PlayNodes::format("f_challenge/challenge_p%d%d.png", i, i);
        const std::string disabled = level ? format("f_plist/fruit_P_%d_A.png", i) : format("f_challenge/challenge_ps%d.png", i);
        ze::ui::Button* button = ze::ui::Button::create(normal, pressed, disabled);
        button->setPosition(44.5f, 28);
        button->setAnchorPoint(ze::Vec2(0.5f, 0.5f));
        button->addTouchEventListener([this, i](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            // The board is asked for at each touch because it is null until the scene has made it;
            // presses before the play has started do nothing.
            GameBox* box = m_host.board();
            if (!box || !box->isStarted)
                return;
            ze::Node* pressedButton = propButton(i);
            if (type == ze::ui::Widget::TouchEventType::BEGAN)
                pressedButton->setScale(kPressScale);
            else if (type == ze::ui::Widget::TouchEventType::CANCELED)
                pressedButton->setScale(1);
            else if (type == ze::ui::Widget::TouchEventType::ENDED)
                pressPropButton(i);
        });
        panel->addChild(button, 0, kPropButtonTag);
        buildBadges(panel, ze::Vec2(74, 55), i, 1);
        // The lock sits where the badges are and is added after them, so it is drawn over them.
        if (isSlotLocked(i)) {
            button->setEnabled(false);
            ze::Sprite* lock = PlayNodes::sprite("f_plist/fruit_P_lock.png", true);
            lock->setPosition(74, 55);
            panel->addChild(lock, 1);
        }
    }
    updateProps();
}

void PropBar::pressPropButton(int slot)
{
    if (ze::Node* button = propButton(slot))
        button->setScale(1);
    ze::log("props button");
    sound()->playWave("snd_button_clicked.ogg", false, 0);
    AllUserData* data = profile();
    const int key = propKey(slot);
    // An armed prop lets the press through even at stock 0. With one exchange left, arming takes
    // the stock to 0, and the second press must still reach the code that cancels and brings it
    // back to 1.
    if (data->allProps[key] > 0 || m_mode != PropMode::None) {
        // Nothing is taken while a prop is armed, since that press can only cancel. The level
        // hammer is left out because propsHammer may still refuse; armLevelProp charges for it
        // once it is really armed.
        if (m_mode == PropMode::None && (!levelMode() || slot != 1))
            data->addPropsCount(key, -1);
        if (levelMode()) {
            propsCallBack(slot);
            if (slot == 4) {
                auto* reshuffle = dynamic_cast<ze::ui::Widget*>(propButton(4));
                if (reshuffle) {
                    // Keeps a quick second tap from spending another reshuffle.
                    reshuffle->setEnabled(false);
                    PlayNodes::after(reshuffle, 1, [reshuffle] { reshuffle->setEnabled(true); });
                }
            }
        } else {
            propsChallenge(slot);
        }
    } else {
        // Buy kinds lie one above the stock keys: challenge slot 2 has key 6 and opens kind 7.
        addBuy(key + 1);
    }
    data->saveData();
    updateProps();
}

void PropBar::addBuy(int kind)
{
    // The play is held before the dialog is built. If none can be built nothing would end the
    // pause later, so it is lifted here; otherwise it lasts beyond this call.
    m_host.pauseGame();
    if (!PlayNodes::openDialog(m_propsLayer, LAYER_BUY, kind, kBuyTag))
        m_host.resumeGame();
}

void PropBar::updateProps()
{
    for (int i = 0; i < kSlotCount; ++i) {
        ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", i));
        if (!panel)
            continue;
        const int stock = profile()->allProps[propKey(i)];
        // Looks only at the badges in the panels; the copies on the overlay keep the stock they
        // were built with.
        for (ze::Node* badge : panel->getChildren()) {
            if (badge->getTag() != kBadgeTag)
                continue;
            if (badge->getName() == "frame0") {
                badge->setVisible(stock >= 1);
                PlayNodes::setText(badge->getChildByName("label"), format("%d", stock));
            } else if (badge->getName() == "frame1") {
                badge->setVisible(stock < 1);
            }
        }
    }
}

void PropBar::propsCallBack(int slot)
{
    if (!levelMode())
        return;
    switch (slot) {
    case 0:
        propsAddtime();
        break;
    case 1:
        if (!m_hammerSwinging)
            propsHammer();
        break;
    case 2:
        propsExchange();
        break;
    case 3:
        propsMagic();
        break;
    case 4:
        propsReset();
        break;
    default:
        break;
    }
}

// Ends an exchange that was carried out. Nothing is given back, as the item was taken when the
// prop was armed.
void PropBar::exchangeUsed()
{
    m_mode = PropMode::None;
    setPropButtonLook(2, false);
    propsRemoveColorBg();
}

// Resets the mode and the scale only; the level props' picture is put back by the caller.
void PropBar::disarm(int slot)
{
    m_mode = PropMode::None;
    if (ze::Node* button = propButton(slot))
        button->setScale(1);
}

// Works as a switch: the first press arms the slot, a second on the same slot cancels it.
void PropBar::armLevelProp(int slot)
{
    if (m_mode != PropMode::None) {
        // Another prop is armed. This press was not charged, so there is nothing to return.
        if (m_mode != levelProp(slot)) {
            ze::log("%s error", kPropNames[slot]);
            return;
        }
        disarm(slot);
        if (auto* button = dynamic_cast<ze::ui::Button*>(propButton(slot)))
            button->loadTextureNormal(format("f_plist/fruit_P_%d.png", slot));
        ze::log("%s small", kPropNames[slot]);
        propsRemoveColorBg();
        // Returns the item taken at arming, whether pressPropButton took it or, for the hammer,
        // this method.
        profile()->addPropsCount(slot, 1);
        profile()->saveData();
        updateProps();
        if (slot == 1)
            ze::log("propsHammer addPropsCount");
        return;
    }
    ze::Node* button = propButton(slot);
    if (button)
        button->setScale(kPressScale);
    m_mode = levelProp(slot);
    if (auto* b = dynamic_cast<ze::ui::Button*>(button))
        b->loadTextureNormal(format("f_plist/fruit_P_%d_C.png", slot));
    ze::log("%s big", kPropNames[slot]);
    // The hammer is paid for here (its button does not take one); before the overlay counts it.
    if (slot == 1)
        profile()->addPropsCount(1, -1);
    propsColorBg(slot);
}

void PropBar::propsHammer()
{
    if (m_hammerSwinging)
        return;
    GameBox* box = m_host.board();
    // The board's check can refuse arming but not cancelling, so an armed hammer can be put away
    // whatever the board is doing.
    if (m_mode == PropMode::None && box && box->check())
        return;
    armLevelProp(1);
}

void PropBar::propsExchange() { armLevelProp(2); }

void PropBar::propsMagic() { armLevelProp(3); }

void PropBar::propsChallenge(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (m_mode != PropMode::None) {
        // Slot 0 maps to no mode, so pressing it while a prop is armed ends here as well.
        if (m_mode != challengeProp(slot))
            return;
        disarm(slot);
        ze::log("propsHammer small");
        propsRemoveColorBg();
        // The item goes back under the slot's stock key, for example key 6 for slot 2.
        profile()->addPropsCount(kChallengePropKeys[slot], 1);
        profile()->saveData();
        updateProps();
        return;
    }
    if (slot == 0) {
        propsAddtime();
    } else {
        m_mode = challengeProp(slot);
        if (ze::Node* button = propButton(slot))
            button->setScale(kPressScale);
        propsColorBg(slot);
    }
    ze::log("propsHammer big");
}

void PropBar::propsReset()
{
    PlayHost* host = &m_host;
    // Captures the host rather than the board, which is looked up when the reshuffle runs; in the
    // lesson that is two seconds later.
    auto reshuffle = [host] {
        host->clearHintLayer();
        GameBox* box = host->board();
        box->hintShown = false;
        box->glasttime = 0;
        box->reset();
        box->setLock(false);
    };
    if (!m_host.board())
        return;
    AllUserData* data = profile();
    // A counter of 2 means the reshuffle lesson is due. It is raised to 3 and saved before the
    // show starts, so that the lesson is not repeated.
    if (data->getIsFirstPlayer_mapGame() != 2) {
        reshuffle();
        // Before the clock runs only level 4's lesson presses this button; its clock starts here
        // too when the lesson comes with a counter below 2, or the play would wait for ever.
        m_host.board()->isStarted = true;
        return;
    }
    data->setIsFirstPlayer_mapGame(3);
    data->saveData();
    setPropButtonLook(4, true);
    ze::log("propsReset big");
    propsColorBg(4);
    // The wait is an action of the play node, so a paused play holds the lesson too. The board
    // reshuffles first, then the overlay goes, and then the clock starts.
    PlayNodes::after(m_host.playNode(), 2, [this, host, reshuffle] {
        reshuffle();
        setPropButtonLook(4, false);
        propsRemoveColorBg();
        host->board()->isStarted = true;
    });
}

void PropBar::propsAddtime()
{
    ze::log("propsAddtime()");
    sound()->playWave("fruit_awardtime.ogg", false, 0);
    const ze::Vec2 clock(72, 920);
    // The five seconds are added in the callback of the flight, together with the "+5" label, not
    // at the press.
    AwardStreak::fly(m_effectLayer, ze::Vec2(59, 43), clock, [this] {
        if (GameBox* box = m_host.board())
            box->clock.bonusTime += 5;
        ze::Label* plus = ze::Label::createWithBMFont("f_addtime/font_addtime1.fnt", format("+%d", 5));
        if (plus) {
            plus->setScale(0.5f);
            plus->setOpacity(0);
            plus->setPosition(116, 918);
            m_host.playNode()->addChild(plus, 5);
            // The label fades in, rises and fades out within 0.9 s and then removes itself.
            // Meanwhile the other sequence grows it from 0.5 to 0.6 and back.
            plus->runAction(ze::Sequence::create(ze::FadeIn::create(0.2f), ze::EaseSineIn::create(ze::MoveBy::create(0.5f, ze::Vec2(0, 10))),
                                                 ze::FadeOut::create(0.2f), ze::RemoveSelf::create()));
            plus->runAction(ze::Sequence::create(ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f)));
        }
        ze::Node* slot0 = PlayNodes::find(m_panelBottom, "panel0");
        // A panel0 tagged 2 holds the shake back; without a panel0 the clock still shakes.
        if (!slot0 || slot0->getTag() != 2)
            m_host.shakeClock();
    });
}

void PropBar::propsColorBg(int slot)
{
    // One overlay at a time: anything already in the layer, such as the buy dialog, keeps a second
    // one from being stacked on it.
    if (m_propsLayer->getChildrenCount() > 0)
        return;
    ze::Node* button = propButton(slot);
    ze::Node* buttonPanel = button ? button->getParent() : nullptr;
    const ze::Vec2 panelPos = buttonPanel ? buttonPanel->getPosition() : ze::Vec2();
    const ze::Vec2 buttonPos = button ? button->getPosition() : ze::Vec2();
    // This shade covers y 677 to 960 and the one below covers 0 to 72, which leaves the board
    // between them bright for the tap.
    m_propsLayer->addChild(ze::LayerColor::create(ze::Color4B(0, 0, 0, 127), 540, 283));
    m_propsLayer->getChildren().back()->setPosition(0, 677);

    const bool level = levelMode();
    const std::string iconName = level ? format("f_plist/fruit_P_%d_C.png", slot) : PlayNodes::format("f_challenge/challenge_p%d%d.png", slot, slot);
    ze::Sprite* icon = PlayNodes::sprite(iconName, true);
    icon->setPosition(270, 790);
    m_propsLayer->addChild(icon);
    ze::Sprite* intro = PlayNodes::sprite(format("f_plist/props_intro/fruit_props_intro%d.png", level ? slot : slot + 10), false);
    if (!intro && level && slot == 0)
        intro = PlayNodes::sprite(format("f_plist/props_intro/fruit_props_intro1%d.png", 0), false);
    if (intro) {
        m_propsLayer->addChild(intro);
        const float w1 = icon->getContentSize().width;
        const float w2 = intro->getContentSize().width;
        // Centres icon and text as one row with a gap of 1. Widths 60 and 200 give left = 139.5,
        // so the icon's centre is at 169.5 and the text's at 300.5.
        const float left = (540 - (w1 + 1 + w2)) / 2;
        icon->setPosition(left + w1 / 2, 790);
        intro->setPosition(left + w1 + 1 + w2 / 2, 790);
        ze::log("p_size = %f, i_size = %f", w1, w2);
    }
    m_propsLayer->addChild(ze::LayerColor::create(ze::Color4B(0, 0, 0, 127), 540, 72));

    // The shade darkens the real button, so a copy in its pressed look goes on top. Its position
    // is only right while the panel and this layer share their coordinates.
    ze::Sprite* copy = PlayNodes::sprite(iconName, true);
    copy->setPosition(panelPos + buttonPos);
    copy->setScale(kPressScale);
    m_propsLayer->addChild(copy);

    // The armed slot's own button stays enabled, because pressing it again is how the prop is
    // cancelled. The badges are built anew since the real ones lie under the shade.
    for (int j = 0; j < kSlotCount && !isSlotLocked(j); ++j) {
        if (j != slot) {
            if (auto* other = dynamic_cast<ze::ui::Widget*>(propButton(j)))
                other->setEnabled(false);
        }
        ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", j));
        buildBadges(m_propsLayer, (panel ? panel->getPosition() : ze::Vec2()) + ze::Vec2(74, 55), j, 1);
    }
}

void PropBar::propsRemoveColorBg()
{
    m_propsLayer->removeAllChildren();
    // Stops at the first locked slot, so that locked buttons are not enabled along with the rest.
    for (int j = 0; j < kSlotCount && !isSlotLocked(j); ++j) {
        if (auto* button = dynamic_cast<ze::ui::Widget*>(propButton(j)))
            button->setEnabled(true);
    }
}

void PropBar::useOnTile(const ze::Vec2& at)
{
    GameBox* box = m_host.board();
    if (m_mode == PropMode::None || !box)
        return;
    const int col = BoxTile::colAt(at.x);
    const int row = BoxTile::rowAt(at.y);
    // Points a full tile pitch or more left of or below the board's origin are dropped before the
    // board is asked for a tile.
    BoxTile* tile = at.x - kBoardOriginX > -kTilePitch && at.y - kBoardOriginY > -kTilePitch ? box->tileAt(col, row) : nullptr;
    // A tap beside the board or on an empty cell leaves the prop armed, and the player can try
    // again.
    if (!tile || tile->value == EMPTY)
        return;
    if (m_mode == PropMode::Hammer) {
        // The tile is queued for removal before the swing starts, and the mode is cleared so that
        // a second tap cannot hit another tile. The overlay stays until the swing is over.
        box->addToRemoveReadyTile(tile);
        m_mode = PropMode::None;
        setPropButtonLook(1, false);
        swingHammer(tile);
    } else if (m_mode == PropMode::Magic) {
        // Gives combo 1 to 4, with 4 half as likely as the others when the fraction is spread
        // evenly over 0 to 1: 0.5 gives 1.75 and so combo 2, 0.9 gives 3.15 and so combo 4.
        const int combo = 1 + static_cast<int>(3.5 * ze::Random::fraction());
        m_mode = PropMode::None;
        setPropButtonLook(3, false);
        propsRemoveColorBg();
        fireTappedTile(tile, combo);
    } else if (const int slot = challengeSlot(m_mode); slot > 0) {
        disarm(slot);
        propsRemoveColorBg();
        fireTappedTile(tile, slot);
    }
}

void PropBar::swingHammer(BoxTile* tile)
{
    m_hammerSwinging = true;
    ze::log("m_IsUsingHammer! ");
    PlayAnimation::load("hammer_act/hammer_act.ExportJson");
    ze::Node* hammer = PlayAnimation::create("hammer_act");
    hammer->setPosition(tile->piexlPosition() + ze::Vec2(static_cast<float>(kTilePitch), 0));
    m_effectLayer->addChild(hammer);
    // The callback captures the hammer but not the tile, which may be gone by the time the swing
    // ends. Until the flag falls, propsHammer refuses to arm again.
    PlayAnimation::playFirst(hammer, [this, hammer] {
        propsRemoveColorBg();
        ze::log("m_IsUsingHammer fisish!");
        hammer->removeFromParent();
        m_hammerSwinging = false;
    });
}

void PropBar::fireTappedTile(BoxTile* tile, int combo)
{
    // The change comes first because useCombo is handed the tile's combo type as it stands
    // afterwards. The board is locked before the combo starts.
    tile->changeToComboTile(combo);
    GameBox* box = m_host.board();
    box->setLock(true);
    box->useCombo(tile->x, tile->y, tile->comboType, -1);
}

// True from the moment the first tile is marked until the marks are hidden or the exchange ends.
bool PropBar::isMarkingExchange() const { return m_mode == PropMode::Exchange && m_exchangeMarkFrom && m_exchangeMarkFrom->isVisible(); }

void PropBar::markExchangeFrom(const BoxTile* tile)
{
    if (m_mode != PropMode::Exchange || !tile || !m_exchangeMarkFrom)
        return;
    m_exchangeMarkFrom->setPosition(tile->piexlPosition());
    m_exchangeMarkFrom->setVisible(true);
}

// Unlike markExchangeFrom this does not ask for the exchange mode, so it also works after
// exchangeUsed has cleared it.
void PropBar::markExchangeTo(const BoxTile* tile)
{
    if (!tile || !m_exchangeMarkTo)
        return;
    m_exchangeMarkTo->setPosition(tile->piexlPosition());
    m_exchangeMarkTo->setVisible(true);
}

// Changes the marks only; an armed exchange stays armed, and its next tile can be marked afresh.
void PropBar::hideExchangeMarks()
{
    for (ze::Sprite* mark : {m_exchangeMarkFrom, m_exchangeMarkTo}) {
        if (mark)
            mark->setVisible(false);
    }
}
