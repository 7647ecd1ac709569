/*
 * Prepares one level before play: it lists what is left of each goal, shows the stock of the props
 * on offer and takes hearts when the player starts. initWithKind settles the props first, then
 * fills the panel, then wires the buttons, because the guide pulses labels that initPanel makes.
 * start charges the hearts and leads to onStartGameClicked, whose flight ends in the request for
 * the game screen. m_busy is up from the charge to the end of that flight and bars both closing
 * and a second charge.
 */
#include "Dialogs/UI_GatesLayer.h"

#include <algorithm>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/GatesOpener.h"
#include "Dialogs/ScreenChanges.h"
#include "Scene/LoadScene.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace {

constexpr float kGoalListX[4] = {190, 147, 109, 58};
const ze::Vec2 kHandAt(252, 342);
const ze::Vec2 kLockAt(82.81f, 55.24f);
constexpr float kCostRestScale = 0.69f;
constexpr const char* kHeartFlightFile = "huolizhixiaohao/huolizhixiaohao.ExportJson";

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

// Scale by factor and back, twice.
ze::Sequence* twoPulses(float seconds, float factor)
{
    // ScaleBy multiplies and its reverse divides, so each pair ends at the size it began with. The
    // second pair uses separate objects because an action holds the progress of a single run. The
    // whole takes four times seconds.
    auto* up = ze::ScaleBy::create(seconds, factor);
    return ze::Sequence::create(up, up->reverse(), up->clone(), up->reverse(), nullptr);
}

}  // namespace

UI_GatesLayer* UI_GatesLayer::create(int kind)
{
    auto* layer = new UI_GatesLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

float UI_GatesLayer::goalListX(int goals) { return kGoalListX[std::clamp(goals, 1, 4) - 1]; }

bool UI_GatesLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    initSlots();
    DialogNodes::loadSheets();
    m_layout = DialogNodes::loadLayout("f_gates/gates.csb");
    m_panel = DialogNodes::require(m_layout, "Panel_main");
    m_bg = DialogNodes::require(m_panel, "bg");
    for (const char* name : {"exit", "sure", "label", "goal_listview", "props_listview"}) {
        if (!DialogNodes::require(m_bg, name))
            return false;
    }
    if (!m_bg)
        return false;
    // The results of slotNode are later used with no null test, as when a lock is added, so every
    // slot has to exist before the dialog is accepted.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!slotNode(slot)) {
            ze::log("UI_GatesLayer: f_gates/gates.csb has no prop slot props%d", slot);
            return false;
        }
    }
    addChild(m_layout);
    m_layout->setPosition(0, 960);
    LoadScene::actEnterY(m_layout);
    initPanel();
    initButtons();
    LoadScene::initGiftBag(this, 3);
    return true;
}

// Slot n gets prop n, except that slot 3 gets prop 4 when the draw is above one half. The draw is
// made once per dialog, before the pictures and buttons that depend on it.
void UI_GatesLayer::initSlots()
{
    for (int slot = 0; slot < kSlots; ++slot)
        m_slots[slot][0] = m_slots[slot][1] = slot;
    if (ze::Random::fraction() > 0.5)
        m_slots[3][0] = m_slots[3][1] = 4;
}

ze::Node* UI_GatesLayer::slotNode(int slot) const
{
    return DialogNodes::find(DialogNodes::find(m_bg, "props_listview"), "props" + std::to_string(slot));
}

void UI_GatesLayer::initPanel()
{
    const int goals = session().goalSum;
    if (goals < 1 || goals > 4)
        ze::log("UI_GatesLayer: level %d has %d goals; showing those that fit", session().curLevel, goals);
    auto* goalList = dynamic_cast<ze::ui::ScrollView*>(DialogNodes::find(m_bg, "goal_listview"));
    if (goalList)
        goalList->setScrollBarEnabled(false);
    ze::Node* goalNode = DialogNodes::find(m_bg, "goal_listview");
    goalNode->setPositionX(goalListX(goals));
    // With no goals nothing is filled in, although goalListX still places the row as for one.
    for (int i = 0; i < std::clamp(goals, 0, 4); ++i) {
        ze::Node* item = DialogNodes::find(goalNode, "fruit" + std::to_string(i));
        if (!item)
            continue;
        item->setOpacity(255);
        const int kind = session().goalValue[i][0];
        ze::log("%d", kind);
        if (ze::Sprite* fruit = DialogNodes::sprite("f_s0/fruit_" + std::to_string(kind) + ".png")) {
            fruit->setPosition(38, 42);
            fruit->setScale(0.85f);
            item->addChild(fruit);
        }
        // The number is the second value less the third: 20 and 5 show 15. The name label0 is how
        // initGuide finds the label.
        ze::Node* label = DialogNodes::bmLabel("f_font/font_brown_goal.fnt",
                                               std::to_string(session().goalValue[i][1] - session().goalValue[i][2]));
        label->setName("label0");
        label->setPosition(39, 12.6f);
        label->setAnchorPoint(ze::Vec2(0.5f, 0.8f));
        item->addChild(label, 3);
    }
    DialogNodes::setText(DialogNodes::find(m_bg, "label"), "." + std::to_string(session().curLevel) + "/");
    if (auto* props = dynamic_cast<ze::ui::ScrollView*>(DialogNodes::find(m_bg, "props_listview")))
        props->setScrollBarEnabled(false);
    updatePanel();
}

// An unlocked slot shows one of two badges: a stock of 3 gives frame0 with the number 3, a stock
// of 0 gives frame1.
void UI_GatesLayer::showStock(int slot)
{
    ze::Node* node = slotNode(slot);
    const int stock = profile()->allProps[slotProp(slot)];
    // A locked slot sells nothing: it shows no badge.
    const bool locked = isSlotLocked(slot, session().historyLevel);
    ze::Node* inStock = DialogNodes::find(node, "frame0");
    ze::Node* none = DialogNodes::find(node, "frame1");
    if (inStock) {
        inStock->setVisible(!locked && stock > 0);
        DialogNodes::setText(DialogNodes::find(inStock, "label"), std::to_string(stock));
    }
    if (none)
        none->setVisible(!locked && stock <= 0);
}

// Reads the stock anew for every slot, so it can be called again after a change; the pictures and
// locks set by initSlotButtons are left as they are.
void UI_GatesLayer::updatePanel()
{
    for (int slot = 0; slot < kSlots; ++slot)
        showStock(slot);
}

void UI_GatesLayer::initButtons()
{
    ze::RefPtr<UI_GatesLayer> self(this);
    DialogButtons::wire(
        DialogNodes::find(m_bg, "exit"), ze::Vec2(0.9f, 0.9f),
        [self] {
            DialogButtons::click();
            SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
            self->close();
        },
        "exit");
    // Made before initGuide, which hangs the hand on it; start takes it away again.
    m_handHolder = ze::Node::create();
    m_panel->addChild(m_handHolder, 1);
    initGuide(m_bg);
    initStartButton(m_bg);
    initSlotButtons();
}

void UI_GatesLayer::close()
{
    // Refused during the heart flight, since the hearts are spent by then and the flight leads on
    // to the game.
    if (m_busy || m_closing)
        return;
    m_closing = true;
    ze::RefPtr<UI_GatesLayer> self(this);
    LoadScene::actExitY(m_layout, ze::CallFunc::create([self] { self->removeFromParent(); }));
}

void UI_GatesLayer::initGuide(ze::Node* bg)
{
    ze::Node* backdrop = DialogNodes::find(bg, "Panel_bg_k0");
    // The flag reads true once this guide has been shown: the first showing sets and saves it
    // below, and later openings just hide the backdrop.
    if (profile()->getIsFirstPlayer_map()) {
        if (backdrop)
            backdrop->setVisible(false);
        return;
    }
    if (ze::Node* caption = DialogNodes::find(bg, "zi1"))
        caption->runAction(ze::RepeatForever::create(
            ze::Sequence::create(twoPulses(0.3f, 1.2f), ze::DelayTime::create(3), nullptr)));
    ze::Node* goalList = DialogNodes::find(bg, "goal_listview");
    for (int i = 0; i < std::clamp(session().goalSum, 0, 4); ++i) {
        ze::Node* label = DialogNodes::find(DialogNodes::find(goalList, "fruit" + std::to_string(i)), "label0");
        if (!label)
            continue;
        // An endless action cannot be a step of a sequence, so a callback starts it after the
        // delay: goal 2 begins at 1.2 s. pulseRef holds the action until then, as no node is
        // running it yet.
        auto* up = ze::ScaleBy::create(0.3f, 2);
        auto* pulse = ze::RepeatForever::create(ze::Sequence::create(up, up->reverse(), ze::DelayTime::create(5), nullptr));
        ze::RefPtr<ze::Node> labelRef(label);
        ze::RefPtr<ze::Action> pulseRef(pulse);
        label->runAction(ze::Sequence::create(ze::DelayTime::create(0.6f * static_cast<float>(i)),
                                              ze::CallFunc::create([labelRef, pulseRef] { labelRef->runAction(pulseRef.get()); }),
                                              nullptr));
    }
    LoadScene::actHand(m_handHolder, kHandAt);
    profile()->setIsFirstPlayer_map(true);
    profile()->saveData();
}

void UI_GatesLayer::initStartButton(ze::Node* bg)
{
    ze::Node* sure = DialogNodes::find(bg, "sure");
    DialogNodes::setText(DialogNodes::find(sure, "heart_label"), std::to_string(session().curLevelData.energyConsumption));
    ze::RefPtr<UI_GatesLayer> self(this);
    DialogButtons::wire(sure, DialogButtons::kDialogPress, [self] { self->start(); }, "sure", true);
}

void UI_GatesLayer::start()
{
    if (m_busy)
        return;
    DialogButtons::click();
    // A record with a negative cost would pay hearts for a play.
    const int cost = std::max(0, session().curLevelData.energyConsumption);
    AllUserData* data = profile();
    const int hearts = data->getHeartCount();
    // Too few hearts leaves everything uncharged and m_busy down. Nothing resumes by itself, so
    // after the mall the player has to press sure again.
    if (hearts < cost) {
        addMall();
        pulseCost();
        return;
    }
    // Raised before any heart is taken, so a second press cannot charge twice. The button is
    // disabled as well, and is not enabled again when the flight lowers m_busy.
    m_busy = true;
    if (auto* sure = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(m_bg, "sure")))
        sure->setEnabled(false);
    // The timer falls by kSecondsPerHeart for each heart spent and stops at 0; the session and the
    // profile get the same value.
    session().heartTimer = std::max(0.0f, session().heartTimer - kSecondsPerHeart * static_cast<float>(cost));
    data->setHeartTimer(session().heartTimer);
    data->addHeartCount(-cost);
    // Called after the charge, so that the opener works from the lowered count.
    if (auto* map = dynamic_cast<GatesOpener*>(getParent()))
        map->initHeart();
    m_handHolder->removeFromParent();
    onStartGameClicked();
}

void UI_GatesLayer::pulseCost()
{
    ze::Node* sure = DialogNodes::find(m_bg, "sure");
    const std::pair<const char*, float> costs[] = {{"jianhao", 1.0f}, {"heart_label", kCostRestScale}};
    for (const auto& [name, rest] : costs) {
        ze::Node* node = DialogNodes::find(sure, name);
        if (!node)
            continue;
        // A pulse cut short would leave the node at a size in between, and the next would multiply
        // that. Started from rest, heart_label goes from 0.69 to 1.035 and back.
        node->stopActionByTag(kPulseTag);
        node->setScale(rest);
        ze::Action* pulse = twoPulses(0.2f, 1.5f);
        pulse->setTag(kPulseTag);
        node->runAction(pulse);
    }
}

void UI_GatesLayer::initSlotButtons()
{
    ze::RefPtr<UI_GatesLayer> self(this);
    for (int slot = 0; slot < kSlots; ++slot) {
        ze::Node* node = slotNode(slot);
        const int prop = slotProp(slot);
        ze::Node* button = DialogNodes::find(node, "button");
        DialogButtons::wire(
            button, ze::Vec2(0.9f, 0.9f),
            [self, slot, prop] {
                DialogButtons::click();
                ze::log("------initbutton-------------%d", slot);
                // The buy dialog's kind is the prop plus one: prop 0 opens kind 1.
                self->addBuy(prop + 1);
            },
            "props button");
        const bool locked = isSlotLocked(slot, session().historyLevel);
        auto* picture = dynamic_cast<ze::Sprite*>(DialogNodes::find(node, "s"));
        // An unlocked prop 2 shows fruit_P_2.png, a locked one fruit_P_2_A.png.
        const std::string face = "f_plist/fruit_P_" + std::to_string(m_slots[slot][0]) + (locked ? "_A.png" : ".png");
        if (picture && !picture->setTexture(face))
            ze::log("UI_GatesLayer: picture %s is missing", face.c_str());
        if (!locked)
            continue;
        if (auto* widget = dynamic_cast<ze::ui::Widget*>(button))
            widget->setEnabled(false);
        if (ze::Sprite* lock = DialogNodes::sprite("f_plist/fruit_P_lock.png")) {
            lock->setPosition(kLockAt);
            node->addChild(lock, 2);
        }
    }
}

void UI_GatesLayer::onStartGameClicked()
{
    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo(kHeartFlightFile);
    ze::Node* burst = ze::Armature::create("huolizhixiaohao");
    // Missing art is replaced by an empty node, here and below, so the flight still reaches its
    // end, where the screen change is requested. An empty burst fails the later cast to Armature
    // and plays nothing.
    if (!burst) {
        ze::log("UI_GatesLayer: no heart burst armature; the flight goes on without it");
        burst = ze::Node::create();
    }
    burst->setPosition(273, 327);
    burst->setOpacity(0);
    addChild(burst, 2);
    ze::Sprite* heart = DialogNodes::sprite("f_map/map_A_7.png");
    ze::Node* heartNode = heart ? static_cast<ze::Node*>(heart) : ze::Node::create();
    heartNode->setPosition(272.5f, 330.5f);
    heartNode->setOpacity(0);
    heartNode->setScale(0.64f);
    addChild(heartNode, 2);

    ze::Node* trail = ze::ParticleSystem::create("huolizhixiaohao/xin_lizi.plist");
    if (!trail)
        trail = ze::Node::create();  // the flight keeps its timing without the particles
    trail->setPosition(39, 926);
    addChild(trail, 3);

    ze::RefPtr<UI_GatesLayer> self(this);
    // These references keep the nodes valid for the callbacks, which run 1 s and 1.5 s after the
    // start.
    ze::RefPtr<ze::Node> burstRef(burst), heartRef(heartNode), trailRef(trail);
    // The path ends at (273, 327), where burst and heart wait unseen until the trail arrives and
    // the first callback shows them.
    auto* path = ze::PointArray::create({ze::Vec2(39, 926), ze::Vec2(420, 776), ze::Vec2(270, 626), ze::Vec2(60, 476),
                                         ze::Vec2(273, 327)});
    trail->runAction(ze::Sequence::create(
        ze::CardinalSplineTo::create(1, path, 0), ze::CallFunc::create([burstRef, heartRef] {
            burstRef->setOpacity(255);
            heartRef->setOpacity(255);
            if (auto* armature = dynamic_cast<ze::Armature*>(burstRef.get()))
                armature->getAnimation()->play("huolizhixiaohao");
            SoundManager::GetInstance()->playWave("fruit_heart.mp3", false, 0);
        }),
        ze::DelayTime::create(0.3f), ze::Hide::create(), ze::DelayTime::create(0.2f), ze::CallFunc::create([self, trailRef] {
            trailRef->removeFromParent();
            self->m_busy = false;
            SoundManager::GetInstance()->stopMusic();
            ScreenChanges::request(ScreenChange::MainToGame);
        }),
        nullptr));
}

void UI_GatesLayer::addBuy(int kind) { DialogNodes::openOver(this, LAYER_BUY, kind, kBuyTag); }

void UI_GatesLayer::addMall() { DialogNodes::openOver(this, LAYER_MALL, 2, kMallTag); }
