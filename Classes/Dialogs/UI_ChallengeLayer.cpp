/*
 * Builds the challenge screen from two layouts, a list of type buttons and a hidden detail panel,
 * and drives both from the player's profile and the session values. A tap on an open type stores
 * it in the session and slides the panel in; the start button charges the price, runs the coin
 * flight and only then asks for the scene change. On return, init reads what the last play left in
 * the session, may unlock a type, and reopens a panel. The detail panel must exist before the
 * slots, the buttons and the return are handled. m_busy blocks a second start and the closing of
 * the panel during the flight.
 */
#include "Dialogs/UI_ChallengeLayer.h"

#include <algorithm>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Effects/GiftBagRoll.h"
#include "Scene/ButtonFeel.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "Scene/ScreenFit.h"
#include "Scene/ScreenRegistry.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

using ze::Vec2;

namespace {

// The flag exists only so that its initializer runs at program start and registers the factory
// under the screen's tag. The cast gives the lambda the plain layer type as its result.
[[maybe_unused]] const bool s_registered =
    ScreenRegistry::add(ScreenTag::Challenge, [] { return static_cast<ze::Layer*>(UI_ChallengeLayer::create()); });

constexpr const char* kCoinFlightFile = "huolizhixiaohao1/huolizhixiaohao.ExportJson";
constexpr const char* kCoinTrailFile = "huolizhixiaohao1/jinbi_lizi.plist";
constexpr const char* kLockFile = "lock_challenge_act/lock_challenge_act.ExportJson";
// The two places of type 0's button have the same x but different y, because its parent differs:
// the first is inside its list row, the second inside the guide node that covers the screen.
const Vec2 kTypeZeroRest(145.72f, 92);
const Vec2 kTypeZeroInGuide(145.72f, 598);
const Vec2 kLockAt(82.81f, 55.24f);
const Vec2 kStartPressed(0.910828f, 0.897059f);
// The length of kPriceParts. Each pair holds a child of the start button and the scale it rests
// at, which pulsePrice restores before every pulse.
constexpr int kPriceRestScales = 2;
const std::pair<const char*, float> kPriceParts[kPriceRestScales] = {{"jianhao", 1.0f}, {"label_0", 0.61f}};
// The order matters: the index here is also the index into m_pulsedRest, where newGuide0 keeps
// each part's scale.
constexpr const char* kGuidePulsed[UI_ChallengeLayer::kGuidePulsedParts] = {"zi0", "zi1", "label0", "label1"};
// Picture number and prop id of each detail slot; the second slot may show the column combo.
constexpr int kSlotPairs[UI_ChallengeLayer::kSlots][2] = {{0, 0}, {1, 5}, {3, 7}, {4, 8}};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

void playEffect(const char* file) { SoundManager::GetInstance()->playWave(file, false, 0); }

// A null node is ignored, so callers can pass the result of a lookup that may find nothing.
void show(ze::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// Scale by factor over seconds and back, twice.
ze::Sequence* twoPulses(float seconds, float factor)
{
    // ScaleBy is relative and its reverse divides by the same factor, so a part resting at 0.61
    // goes to 0.915 and back with factor 1.5. The four steps last 4 * seconds in all. Stopping
    // midway leaves the part at an odd scale, so whoever stops it must reset the scale.
    auto* up = ze::ScaleBy::create(seconds, factor);
    return ze::Sequence::create(up, up->reverse(), up->clone(), up->reverse(), nullptr);
}

// Acts on a completed touch only; the type buttons neither scale nor click.
void onRelease(ze::Node* node, std::function<void()> act)
{
    // The cast gives null for a missing node as well as for one of another class; both are logged
    // and left without a handler.
    auto* widget = dynamic_cast<ze::ui::Widget*>(node);
    if (!widget) {
        ze::log("UI_ChallengeLayer: \"%s\" is not a button", node ? node->getName().c_str() : "(none)");
        return;
    }
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([act = std::move(act)](ze::Ref*, ze::ui::Widget::TouchEventType type) {
        if (type == ze::ui::Widget::TouchEventType::ENDED)
            act();
    });
}

void setEnabled(ze::Node* node, bool enabled)
{
    if (auto* widget = dynamic_cast<ze::ui::Widget*>(node))
        widget->setEnabled(enabled);
}

}  // namespace

// Construction and init are separate, so a failed init can delete the layer and return null. A
// finished layer is autoreleased, and the caller has to add it to a parent to keep it.
UI_ChallengeLayer* UI_ChallengeLayer::create()
{
    auto* layer = new UI_ChallengeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

int UI_ChallengeLayer::targetScore(int type) { return challengeTarget(type); }

// Each type adds 50 and each earlier win takes 20 off: type 3 after 2 wins gives 150 + 150 - 40 =
// 260. Enough wins make it negative, so callers clamp it before showing it.
int UI_ChallengeLayer::rewardGold(int type, int wins) { return 150 + 50 * type - 20 * wins; }

bool UI_ChallengeLayer::init()
{
    if (!Layer::init())
        return false;
    // The table is copied into the layer as 2 * kSlots consecutive ints, so the random swap below
    // changes this screen's slots and not the shared constants.
    std::copy(&kSlotPairs[0][0], &kSlotPairs[0][0] + 2 * kSlots, &m_slots[0][0]);
    // In about half of the visits slot 1 offers picture 2 with prop 6 instead of picture 1 with
    // prop 5. This has to be settled before the stock, pictures and buy handlers of the slots are
    // set up from m_slots.
    if (ze::Random::fraction() > 0.5) {
        m_slots[1][0] = 2;
        m_slots[1][1] = 6;
    }

    ze::Node* layout = PlayNodes::loadLayout("f_challenge/challenge.csb");
    if (!layout)
        return false;
    addChild(layout);
    m_panelMain = PlayNodes::child(layout, "Panel_main");
    m_list = PlayNodes::child(PlayNodes::child(m_panelMain, "Panel_bg"), "listview");
    if (auto* list = dynamic_cast<ze::ui::ScrollView*>(m_list))
        list->setScrollBarEnabled(false);

    // The result screen's request is read before initButtons answers it and clears it.
    const int openGateGoal = session().openGateGoal;
    // The order counts: initUnlock creates the panel body in which initPanel and initButtons look
    // up the slots, and initButtons needs the session's nextLevel, which returnFromPlay resets.
    // returnFromPlay may open the panel, so it comes after all three.
    initUnlock();
    initPanel();
    initButtons();
    returnFromPlay(openGateGoal);
    initGold();
    initHeart();
    // The stored step is 0 until the first guide is tapped, then 1, and 2 after the second guide.
    // Only 0 starts the guides here.
    if (profile()->getIsFirstPlayer_challenge_process() == 0)
        newGuide0();

    // The listener is bound to this layer in the scene graph, and its handler captures nothing, so
    // it holds no reference to the screen.
    auto* keys = ze::EventListenerKeyboard::create();
    keys->onKeyReleased = [](ze::KeyCode key, ze::Event*) {
        if (key != ze::KeyCode::Back)
            return;
        playEffect(ButtonFeel::kClickSound);
        changeScreen(CHALLENGE_TO_START);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // This tests the local copy, because returnFromPlay has already set the session's field to 0.
    // The list's own gift bag is offered only when the result screen made no request.
    if (openGateGoal == 0) {
        ze::log("%s%s", std::string(67, '1').c_str(), std::string(37, '2').c_str());
        LoadScene::initGiftBag(this, GiftBagRoll::kWhereChallenge);
    }
    setTag(kLayerTag);
    // Music that is already playing goes on without a restart; the track is started only when
    // there is none, as after a play, before which onStartGameClicked stops it.
    if (!SoundManager::GetInstance()->isPlayerMusic())
        SoundManager::GetInstance()->playMusic("fruit_bg.mp3", true, 0);
    ScreenFit::fit(this, "background2.png");
    return true;
}

void UI_ChallengeLayer::changeScreen(SceneChangeEnum change)
{
    if (!LoadScene::request(change))
        ze::log("UI_ChallengeLayer: the change to %d is not under way", static_cast<int>(change));
}

ze::Node* UI_ChallengeLayer::typeButton(int type) const
{
    if (type < 0 || type >= kTypes)
        return nullptr;
    // While the first guide is up, type 0's button hangs under the guide and not in its row, so
    // the guide is searched first. Without this the locks and reward labels of type 0 could not be
    // found then.
    if (type == 0)
        if (ze::Node* guide = getGuide())
            if (ze::Node* held = guide->getChildByName("Button0"))
                return held;
    // Two buttons share a row: type 5 is Button1 in Panel2. The result is null when the row or the
    // button is absent.
    ze::Node* row = PlayNodes::find(m_list, "Panel" + std::to_string(type / 2));
    return row ? row->getChildByName("Button" + std::to_string(type % 2)) : nullptr;
}

ze::Node* UI_ChallengeLayer::detailNode(const char* name) const { return PlayNodes::child(m_detailBody, name); }

ze::Node* UI_ChallengeLayer::slotNode(int slot) const
{
    ze::Node* list = PlayNodes::child(PlayNodes::child(detailNode("frame"), "intro_L"), "props_listview");
    return PlayNodes::child(list, "props" + std::to_string(slot));
}

// --- the detail panel ------------------------------------------------------------------------------

void UI_ChallengeLayer::initUnlock()
{
    m_detail = PlayNodes::loadLayout("f_challenge/unlock/unlock.csb");
    // An empty node takes the place of a layout that fails to load, so that m_detail is never null
    // for the calls that show and hide it.
    if (!m_detail) {
        m_detail = ze::Node::create();
        m_detail->setName("f_challenge/unlock/unlock.csb");
    }
    addChild(m_detail);
    m_detail->setVisible(false);
    m_detailBody = PlayNodes::child(PlayNodes::child(m_detail, "Panel_main"), "Panel_bg");
    // The resting height is taken before any slide has moved the body; onClickUnlock computes
    // every entry from it.
    m_detailRestY = m_detailBody->getPositionY();

    ButtonFeel::wire(detailNode("exit"), 0.9f, 1.0f, [this] {
        playEffect("fruit_ui_exit.ogg");
        closeDetail();
    });
    initStartButton();
}

// Slides the panel out and clears the chosen type at the end of the slide. While a start is under
// way it does nothing, since the play about to open still needs curChallengeType.
void UI_ChallengeLayer::closeDetail()
{
    if (m_busy)
        return;
    // The callback holds a reference, so the layer stays alive until the slide has run its last
    // step.
    ze::RefPtr<UI_ChallengeLayer> self(this);
    LoadScene::actExitY(m_detailBody, ze::CallFunc::create([self] {
        self->m_detail->setVisible(false);
        session().curChallengeType = -1;
    }));
}

// Fills and slides in the detail panel for one type, in its open or its locked form. It does not
// store the type in the session; callers that open a playable type see to that themselves.
void UI_ChallengeLayer::onClickUnlock(int type, KISLOCK lock)
{
    if (type < 0 || type >= kTypes) {
        ze::log("UI_ChallengeLayer: no challenge type %d; the panel stays closed", type);
        return;
    }
    const int target = targetScore(type);
    // The panel never shows a negative reward: type 0 after 8 wins gives 150 - 160 = -10, shown as
    // 0.
    const int gold = std::max(0, rewardGold(type, profile()->challengeGateGold[type]));
    m_detail->setVisible(true);
    // An exit slide still running on the body would go on moving it, and its callback would hide
    // the panel just opened and set the type to -1. So the actions are stopped first, and the body
    // is put 960 above its rest for the entry.
    m_detailBody->stopAllActions();
    m_detailBody->setPositionY(m_detailRestY + 960);
    LoadScene::actEnterY(m_detailBody);

    // The nodes ending in _L and the start button belong to the open form, those ending in _N to
    // the locked one. Exactly one set is visible, so a locked type has no start button to press.
    const bool open = lock == KISLOCK_OPEN;
    ze::Node* frame = detailNode("frame");
    show(detailNode("title_L"), open);
    show(PlayNodes::child(frame, "intro_L"), open);
    show(detailNode("sure"), open);
    show(detailNode("title_N"), !open);
    show(PlayNodes::child(frame, "intro_N"), !open);
    updatePanel();

    ze::Node* shown = detailNode("Button0");
    const std::string picture = "f_challenge/challenge_AB" + std::to_string(type) + ".png";
    auto* name = dynamic_cast<ze::Sprite*>(PlayNodes::child(shown, "zi"));
    if (name && !name->setTexture(picture))
        ze::log("UI_ChallengeLayer: picture %s is missing", picture.c_str());
    PlayNodes::setText(PlayNodes::child(shown, "label0"), std::to_string(target) + "/");
    PlayNodes::setText(PlayNodes::child(shown, "label1"), std::to_string(gold) + ".");
    // The locked text names the reward twice, in label0 and label2, with the target in between.
    ze::Node* locked = PlayNodes::child(frame, "intro_N");
    PlayNodes::setText(PlayNodes::child(locked, "label0"), std::to_string(gold));
    PlayNodes::setText(PlayNodes::child(locked, "label1"), std::to_string(target));
    PlayNodes::setText(PlayNodes::child(locked, "label2"), std::to_string(gold));
    LoadScene::initGiftBag(this, GiftBagRoll::kWhereChallengeDetail);
}

void UI_ChallengeLayer::initPanel()
{
    ze::Node* list = PlayNodes::child(PlayNodes::child(detailNode("frame"), "intro_L"), "props_listview");
    if (auto* slots = dynamic_cast<ze::ui::ScrollView*>(list))
        slots->setScrollBarEnabled(false);
    updatePanel();
}

// Each slot has two frames and shows one: frame0 with the number while the stock is above 0,
// otherwise frame1. It reads the profile afresh, so it can be called after any change of stock.
void UI_ChallengeLayer::updatePanel()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        ze::Node* node = slotNode(slot);
        const int stock = profile()->allProps[slotProp(slot)];
        ze::Node* inStock = PlayNodes::child(node, "frame0");
        inStock->setVisible(stock > 0);
        PlayNodes::setText(PlayNodes::child(inStock, "label"), std::to_string(stock));
        show(PlayNodes::child(node, "frame1"), stock <= 0);
    }
}

// --- buttons -----------------------------------------------------------------------------------------

void UI_ChallengeLayer::initButtons()
{
    // This button rests at scale 0.71, and 0.639 is nine tenths of that, the same relative press
    // as the 0.9 on buttons that rest at 1.
    ButtonFeel::wire(PlayNodes::child(m_panelMain, "exit"), 0.639f, 0.71f, [] { changeScreen(CHALLENGE_TO_START); });
    initTypeButtons();
    ze::Node* counters = PlayNodes::child(m_panelMain, "frame_up");
    for (const char* name : {"add_gold", "add_heart"}) {
        ButtonFeel::wire(PlayNodes::child(counters, name), 0.9f, 1.0f, [this] {
            playEffect("fruit_mall_enter.ogg");
            addMall();
        });
    }
    initSlotButtons();
}

// Wires the eight type buttons and sets their locks. Types up to the profile's highest unlocked
// one are open: with 2 stored, types 0 to 2 have no lock. A button missing from the layout is
// logged and skipped, and the others still work.
void UI_ChallengeLayer::initTypeButtons()
{
    const int unlocked = profile()->getMostLargeGate();
    for (int row = 0; row < kTypes / 2; ++row) {
        for (int button = 0; button < 2; ++button) {
            const int type = 2 * row + button;
            ze::Node* node = typeButton(type);
            if (!node) {
                ze::log("UI_ChallengeLayer: f_challenge/challenge.csb has no button for type %d", type);
                continue;
            }
            show(PlayNodes::child(node, "lock"), type > unlocked);
            onRelease(node, [this, row, button, type] {
                playEffect("fruit_ui_fadein.wav");
                ze::log("UI_ChallengeLayer + button + i=%d, j=%d", row, button);
                // The player's own pick replaces the panel a breaking lock would open.
                stopActionByTag(kUnlockWaitTag);
                // The lock is looked up at the time of the tap, because updateLock may have hidden
                // it since the button was wired.
                ze::Node* lock = PlayNodes::find(typeButton(type), "lock");
                if (lock && lock->isVisible()) {
                    onClickUnlock(type, KISLOCK_LOCKED);
                    return;
                }
                // Only an open type becomes the session's current one; a look at a locked type
                // leaves the session alone.
                session().curChallengeType = type;
                onClickUnlock(type, KISLOCK_OPEN);
            });
        }
    }
}

void UI_ChallengeLayer::initSlotButtons()
{
    // Slots 0 and 1 are always open, and each unlocked type opens one more. With 0 unlocked and
    // nextLevel 0 this gives 2, so slots 2 and 3 are locked; straight after a win nextLevel is
    // still 1, which gives 3 and opens slot 2.
    const int lockedFrom = profile()->getMostLargeGate() + session().nextLevel + 2;
    for (int slot = 0; slot < kSlots; ++slot) {
        ze::Node* node = slotNode(slot);
        ze::Node* button = PlayNodes::child(node, "button");
        const std::string picture = std::to_string(slotPicture(slot)) + ".png";
        if (auto* face = dynamic_cast<ze::ui::Button*>(button))
            face->loadTextures("f_challenge/challenge_pp" + picture, "f_challenge/challenge_pp" + picture,
                               "f_challenge/challenge_ps" + picture);
        const int prop = slotProp(slot);
        // The buy dialog counts its props from 1 while the slots hold ids from 0, so prop 5 is
        // sold as kind 6.
        ButtonFeel::wire(button, 0.9f, 1.0f, [this, slot, prop] {
            ze::log("------initbutton-------------%d", slot);
            addBuy(prop + 1);
        });
        if (slot < 2 || slot < lockedFrom)
            continue;
        // A locked slot's button is disabled, so the buy dialog cannot be opened from it, and a
        // lock picture is laid over the slot.
        setEnabled(button, false);
        if (ze::Sprite* lock = PlayNodes::sprite("f_plist/fruit_P_lock.png", false)) {
            lock->setPosition(kLockAt);
            node->addChild(lock, 2);
        }
    }
}

void UI_ChallengeLayer::initStartButton()
{
    ze::Node* sure = detailNode("sure");
    ButtonFeel::wire(sure, kStartPressed, 1.0f, [this] { startPressed(); });
}

void UI_ChallengeLayer::startPressed()
{
    // The button is disabled once a start is taken; a touch already on its way finds busy.
    if (m_busy)
        return;
    // A stored value of -1 marks the very first challenge, which costs nothing. Otherwise 49 gold
    // opens the mall and pulses the price, while exactly 50 is enough.
    AllUserData* data = profile();
    const bool free = data->getIsFirstPlayer_challengeGame() == -1;
    if (!free && data->getGoldCount() < kStartPrice) {
        addMall();
        pulsePrice();
        return;
    }
    if (!free) {
        // The price is taken before the flight begins, and the counter is redrawn at once to show
        // it.
        data->addGoldCount(-kStartPrice);
        initGold();
    }
    // Busy is set before the flight starts, so a second press cannot charge the price again, and
    // the panel cannot close and clear the type.
    m_busy = true;
    setEnabled(detailNode("sure"), false);
    session().curScore = 0;
    onStartGameClicked();
}

void UI_ChallengeLayer::pulsePrice()
{
    ze::Node* sure = detailNode("sure");
    for (const auto& [name, rest] : kPriceParts) {
        ze::Node* part = PlayNodes::child(sure, name);
        // A new press may come in the middle of a pulse. The old pulse is stopped and the scale
        // reset first, or relative scaling from 1.5 would peak at 2.25 and never return to the
        // resting size.
        part->stopActionByTag(kPulseTag);
        part->setScale(rest);
        ze::Action* pulse = twoPulses(0.2f, 1.5f);
        pulse->setTag(kPulseTag);
        part->runAction(pulse);
    }
}

// Plays the coin flight and then leaves for the game. The scene change is the last step of the
// sequence run by the trail node, so the trail must exist even when its particles do not; an empty
// node then carries the timing.
void UI_ChallengeLayer::onStartGameClicked()
{
    // The animation data has to be registered before an armature can be created from it by name.
    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo(kCoinFlightFile);
    ze::Node* burst = ze::Armature::create("huolizhixiaohao");
    if (!burst) {
        ze::log("UI_ChallengeLayer: no coin burst armature; the flight goes on without it");
        burst = ze::Node::create();
    }
    // The burst waits fully transparent at the end point of the flight until the coins arrive.
    burst->setPosition(280, 347);
    burst->setOpacity(0);
    addChild(burst, 2);
    ze::Node* trail = ze::ParticleSystem::create(kCoinTrailFile);
    if (!trail)
        trail = ze::Node::create();  // the flight keeps its timing without the coins
    trail->setPosition(328, 46);
    addChild(trail, 3);

    ze::RefPtr<UI_ChallengeLayer> self(this);
    // The trail's own sequence removes the trail from the layer, so its reference keeps the node
    // alive through that step. The references go when the finished sequence is released.
    ze::RefPtr<ze::Node> burstRef(burst), trailRef(trail);
    // The spline runs for 1 second through these points, from the start button's area up to the
    // burst. With the waits of 0.3 and 0.2 seconds the game is requested 1.5 seconds after the
    // press.
    auto* path = ze::PointArray::create({Vec2(328, 46), Vec2(420, 122), Vec2(270, 198), Vec2(60, 274), Vec2(280, 347)});
    trail->runAction(ze::Sequence::create(
        ze::CardinalSplineTo::create(1, path, 0), ze::CallFunc::create([burstRef] {
            burstRef->setOpacity(255);
            if (auto* armature = dynamic_cast<ze::Armature*>(burstRef.get()))
                armature->getAnimation()->play("huolizhixiaohao");
            playEffect("fruit_heart.mp3");
        }),
        ze::DelayTime::create(0.3f), ze::Hide::create(), ze::CallFunc::create([self] {
            show(PlayNodes::child(self->detailNode("sure"), "gold_armature"), true);
        }),
        ze::DelayTime::create(0.2f), ze::CallFunc::create([self, trailRef] {
            trailRef->removeFromParent();
            // Busy ends before the request, so that the panel can be closed again if the change is
            // refused.
            self->m_busy = false;
            SoundManager::GetInstance()->stopMusic();
            changeScreen(CHALLENGE_TO_GAME);
        }),
        nullptr));
}

// --- coming back from a play ---------------------------------------------------------------------

void UI_ChallengeLayer::returnFromPlay(int openGateGoal)
{
    // The values are copied and then cleared at once, so a later visit does not act on the same
    // result again. A win is nextLevel 1; a retry is no win with goal 1. Goal 1 asks for the panel
    // of the type just played, goal 2 for the next type's.
    SessionValues& s = session();
    const int type = s.curChallengeType;
    const bool won = s.nextLevel == 1;
    const bool retry = s.nextLevel == 0 && openGateGoal == 1;
    s.nextLevel = 0;
    s.openGateGoal = 0;
    if (!won && !retry)
        return;
    if (type < 0 || type >= kTypes) {
        ze::log("UI_ChallengeLayer: back from a play of no challenge type (%d); nothing to open", type);
        return;
    }
    if (retry) {
        onClickUnlock(type, KISLOCK_OPEN);
        return;
    }
    // The last type has no next one to unlock.
    AllUserData* data = profile();
    // Only a win in the newest type unlocks another: with 2 stored, winning type 2 stores 3, while
    // winning type 0 again changes nothing.
    const bool unlocks = type == data->getMostLargeGate() && type < kTypes - 1;
    if (unlocks) {
        // The new value is stored before lockAct and updateLock run, because both read it from the
        // profile to decide which locks are concerned.
        data->setMostLargeGate(type + 1);
        data->saveData();
        // With goal 1 the panel opens straight away, so the lock goes without its animation.
        if (openGateGoal != 1)
            lockAct();
        updateLock();
    }
    if (openGateGoal == 1) {
        onClickUnlock(type, KISLOCK_OPEN);
        return;
    }
    if (openGateGoal != 2)
        return;
    // The next type becomes the current one, so that the start button plays it; after type 7 the
    // current type stays 7.
    if (type < kTypes - 1)
        s.curChallengeType = type + 1;
    // Nothing was unlocked, so there is no breaking lock to wait for and the panel opens
    // immediately.
    if (!unlocks) {
        onClickUnlock(s.curChallengeType, KISLOCK_OPEN);
        return;
    }
    ze::RefPtr<UI_ChallengeLayer> self(this);
    // The panel opens once the lock has had time to break. The tag lets a tap on a type button
    // cancel this wait, and isUnlocking looks for the same tag.
    ze::Action* wait = ze::Sequence::create(ze::DelayTime::create(kUnlockSeconds), ze::CallFunc::create([self] {
                                                self->onClickUnlock(session().curChallengeType, KISLOCK_OPEN);
                                            }),
                                            nullptr);
    wait->setTag(kUnlockWaitTag);
    runAction(wait);
}

// Sets all eight locks from the stored value: with 3, types 0 to 3 are free and 4 to 7 are locked.
void UI_ChallengeLayer::updateLock()
{
    const int unlocked = profile()->getMostLargeGate();
    for (int type = 0; type < kTypes; ++type)
        show(PlayNodes::find(typeButton(type), "lock"), type > unlocked);
}

// Plays the breaking lock on the newest type's button. It is decoration only: a missing lock or
// animation is logged, and the type is unlocked all the same.
void UI_ChallengeLayer::lockAct()
{
    ze::Node* button = typeButton(profile()->getMostLargeGate());
    ze::Node* lock = PlayNodes::find(button, "lock");
    if (!lock) {
        ze::log("UI_ChallengeLayer: type %d has no lock to break", profile()->getMostLargeGate());
        return;
    }
    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLockFile);
    ze::Armature* breaking = ze::Armature::create("lock_challenge_act");
    if (!breaking) {
        ze::log("UI_ChallengeLayer: no lock animation; the type opens without it");
        return;
    }
    breaking->setName("lock_challenge_act");
    // The animation takes the lock's position and the next higher draw order, so it covers the
    // spot where updateLock hides the still picture.
    breaking->setPosition(lock->getPosition());
    button->addChild(breaking, lock->getLocalZOrder() + 1);
    breaking->getAnimation()->play("Animation1");
}

// --- counters --------------------------------------------------------------------------------------

void UI_ChallengeLayer::initGold()
{
    // Besides the gold counter this redraws the reward on every type button, which falls with the
    // wins stored for that type.
    for (int type = 0; type < kTypes; ++type) {
        const int gold = rewardGold(type, profile()->challengeGateGold[type]);
        PlayNodes::setText(PlayNodes::find(typeButton(type), "label1"), std::to_string(gold < 0 ? 1 : gold) + ".");
    }
    ze::Node* counters = PlayNodes::child(m_panelMain, "frame_up");
    PlayNodes::setText(PlayNodes::child(counters, "gold_label"), std::to_string(profile()->getGoldCount()));
}

void UI_ChallengeLayer::initHeart()
{
    ze::Node* counters = PlayNodes::child(m_panelMain, "frame_up");
    PlayNodes::setText(PlayNodes::child(counters, "heart_label"), std::to_string(profile()->getHeartCount()));
}

// --- first-time guides -------------------------------------------------------------------------------

void UI_ChallengeLayer::newGuide0()
{
    // Starts the first guide by moving type 0's real button into a guide node over the screen.
    // From here until the tap, typeButton finds it there.
    ze::Node* button = typeButton(0);
    if (!button)
        return;
    ze::Node* guide = ze::Node::create();
    addChild(guide, 0, kGuideTag);
    // These handlers belong to nodes of this layer, which never outlive it: holding the layer
    // from them would keep it alive for ever.
    UI_ChallengeLayer* self = this;
    // The opening covers x 33 to 260 and y 512 to 677, which surrounds the button's place in the
    // guide at (145.72, 598) and the hand at (184, 574). The three must be moved together.
    LoadScene::createColorbgHollow(
        guide, Vec2(33, 512), ze::Size(227, 165),
        [self](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            // The guide is looked up again on each touch; once it is gone, a further release does
            // nothing.
            ze::Node* held = self->getGuide();
            if (type != ze::ui::Widget::TouchEventType::ENDED || !held)
                return;
            // Removing the button from the guide drops the guide's reference, so this one keeps it
            // alive until its row takes it back.
            ze::RefPtr<ze::Node> button(held->getChildByName("Button0"));
            if (button) {
                for (int i = 0; i < kGuidePulsedParts; ++i)
                    if (ze::Node* part = PlayNodes::find(button.get(), kGuidePulsed[i])) {
                        // The endless pulse is stopped and the recorded scale restored, or the
                        // part would stay at whatever size the tap caught it.
                        part->stopAllActions();
                        part->setScale(self->m_pulsedRest[i]);
                    }
                button->removeFromParent();
                button->setPosition(kTypeZeroRest);
                PlayNodes::child(self->m_list, "Panel0")->addChild(button.get());
                if (auto* widget = dynamic_cast<ze::ui::Widget*>(button.get()))
                    widget->setTouchEnabled(true);
            }
            // The step is saved before the panel opens, so the first guide does not return even if
            // the player leaves now.
            AllUserData* data = profile();
            data->setIsFirstPlayer_challenge_process(1);
            data->saveData();
            playEffect("fruit_ui_fadein.wav");
            // Does what a tap on the open type would do, because the button's own touch was off
            // inside the guide.
            session().curChallengeType = 0;
            self->onClickUnlock(0, KISLOCK_OPEN);
            // The old guide goes before the next is added: both use kGuideTag, and getGuide could
            // otherwise return the wrong one.
            held->removeFromParent();
            self->newGuide1();
        },
        127, false);

    // The reference keeps the button alive between leaving its row and joining the guide.
    ze::RefPtr<ze::Node> held(button);
    button->removeFromParent();
    button->setPosition(kTypeZeroInGuide);
    guide->addChild(held.get());
    if (auto* widget = dynamic_cast<ze::ui::Widget*>(button))
        widget->setTouchEnabled(false);
    for (int i = 0; i < kGuidePulsedParts; ++i) {
        ze::Node* part = PlayNodes::find(button, kGuidePulsed[i]);
        if (!part)
            continue;
        // The scale is recorded before the pulse starts, while it is still the resting one. A
        // cycle is 4 * 0.3 seconds of pulsing and 1 second of rest, 2.2 in all.
        m_pulsedRest[i] = part->getScaleX();
        part->runAction(ze::RepeatForever::create(ze::Sequence::create(twoPulses(0.3f, 1.2f), ze::DelayTime::create(1), nullptr)));
    }
    LoadScene::actHand(guide, Vec2(184, 574));
}

// The second guide points into the detail panel that the first one opened. Its handler only saves
// step 2 and removes the guide; it does not start the play itself.
void UI_ChallengeLayer::newGuide1()
{
    ze::Node* guide = ze::Node::create();
    addChild(guide, 0, kGuideTag);
    // These handlers belong to nodes of this layer, which never outlive it: holding the layer
    // from them would keep it alive for ever.
    UI_ChallengeLayer* self = this;
    LoadScene::createColorbgHollow(
        guide, Vec2(174, 314), ze::Size(196, 77),
        [self](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            ze::Node* held = self->getGuide();
            if (type != ze::ui::Widget::TouchEventType::ENDED || !held)
                return;
            AllUserData* data = profile();
            data->setIsFirstPlayer_challenge_process(2);
            data->saveData();
            held->removeFromParent();
        },
        0, false);
    LoadScene::actHand(guide, Vec2(258, 345));
}

// --- dialogs over the screen -------------------------------------------------------------------------

void UI_ChallengeLayer::addBuy(int kind) { openOver(LAYER_BUY, kind, kBuyTag); }

void UI_ChallengeLayer::addMall() { openOver(LAYER_MALL, 0, kMallTag); }

// The tag serves two purposes: a dialog already present under it blocks a second one from quick
// taps, and the buy dialog recognises its opener by it, 122 being the challenge screen.
void UI_ChallengeLayer::openOver(LayerNode kind, int arg, int tag)
{
    if (getChildByTag(tag))
        return;
    if (ze::Layer* dialog = PublicApi::GetInstance()->createLayer(kind, arg))
        addChild(dialog, 1, tag);
    else
        ze::log("UI_ChallengeLayer: dialog kind %d is not available; the screen stays as it is", static_cast<int>(kind));
}
