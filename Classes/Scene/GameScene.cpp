#include "Scene/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Data/Session.h"
#include "Scene/AwardStreak.h"
#include "Scene/CompanionMeters.h"
#include "Scene/GuideRunner.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayNodes.h"
#include "Scene/SisterFight.h"
#include "Scene/StoryPanels.h"
#include "Scene/SpriteWithHue.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kShineScale = 1.05f;
constexpr float kExchangeMarkDistance = 10;
constexpr int kWobbleTag = 1;
constexpr int kMarginZOrder = 100000;  // above every layer of the play

// Per fruit kind 1..7: burst movement, hue factor of line effects, floating-score font index.
struct FruitLook {
    const char* burst;
    float hue;
    int font;
};
constexpr FruitLook kFruitLooks[7] = {
    {"zi", -0.5f, 4}, {"huang", 0.3f, 1}, {"lan", 1.25f, 2}, {"hong", 0.0f, 0},
    {"lv", 0.9f, 3},  {"wandou", 0.6f, 3}, {"mogu", 0.3f, 1},
};

struct HintLook {
    const char* picture;
    const char* sound;
};
constexpr HintLook kHintLooks[8] = {
    {"f_hint/hint_amazing.png", "fruit_new_henz.ogg"}, {"f_hint/hint_cate.png", "fruit_new_nice.ogg"},
    {"f_hint/hint_cool.png", "fruit_new_chaogl.ogg"},  {"f_hint/hint_wonderful.png", nullptr},
    {"f_hint/hint_win.png", "fruit_new_buc.ogg"},      {"f_hint/hint_ready.png", "fruit_readygo.mp3"},
    {nullptr, "fruit_new_jianglsk.ogg"},               {"f_hint/hint_go.png", nullptr},
};

// Goal panels are shifted right so that 1 to 4 of them sit centred.
constexpr float kGoalPanelShift[5] = {0, 114, 66, 43, 0};
constexpr int kChallengePropKeys[5] = {0, 5, 6, 7, 8};

const char* const kBurstFile = "putongxiaochu_/putongxiaochu_.ExportJson";
const char* const kLineFile = "zhadan_shu/zhadan_shu.ExportJson";
const char* const kAreaFile = "daxuanfen/daxuanfen.ExportJson";

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

SoundManager* sound() { return SoundManager::GetInstance(); }

std::string format(const char* pattern, int value)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string format2(const char* pattern, int a, int b)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

const FruitLook* fruitLook(int kind) { return isFruitKind(kind) ? &kFruitLooks[kind - 1] : nullptr; }

float distance(const ze::Vec2& a, const ze::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A bar meter filling from its bottom-left corner along rate ((1, 0) rightwards, (0, 1) upwards).
ze::ProgressTimer* makeBar(const std::string& picture, const ze::Vec2& rate)
{
    ze::ProgressTimer* bar = ze::ProgressTimer::create(PlayNodes::sprite(picture, true));
    bar->setType(ze::ProgressTimer::Type::Bar);
    bar->setMidpoint(ze::Vec2(0, 0));
    bar->setBarChangeRate(rate);
    return bar;
}

// Runs callback on node after seconds (an action, so pausing the node holds it).
void after(ze::Node* node, float seconds, const std::function<void()>& callback)
{
    node->runAction(ze::Sequence::create(ze::DelayTime::create(seconds), ze::CallFunc::create(callback)));
}

}  // namespace

// --- creation and lifecycle ---------------------------------------------------------------------

GameScene* GameScene::create()
{
    auto* scene = new GameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::~GameScene()
{
    if (m_box) {
        m_box->scene = nullptr;
        m_box->release();
    }
}

bool GameScene::init()
{
    if (!ze::Layer::init())
        return false;
    initData();
    fitToScreen();
    setTag(kLayerTag);
    return true;
}

void GameScene::fitToScreen()
{
    // The screen is laid out for 540 x 960. A shorter design area shows all of it, scaled down
    // about the bottom centre, with the margins beside it filled in the background's colour.
    // The margins cover what reaches past the screen's sides (a boss pushed off to the left).
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    if (win.height >= kLayoutHeight || win.height <= 0)
        return;
    const float scale = win.height / kLayoutHeight;
    const float offset = (win.width - win.width * scale) / 2;
    setAnchorPoint(ze::Vec2(0, 0));
    setScale(scale);
    setPosition(offset, 0);
    const float margin = offset / scale;
    for (float x : {-margin, win.width}) {
        ze::LayerColor* bar = ze::LayerColor::create(ze::Color4B(178, 226, 170, 255), margin, kLayoutHeight);
        bar->setPosition(x, 0);
        addChild(bar, kMarginZOrder);
    }
}

void GameScene::onEnter()
{
    ze::Layer::onEnter();
    boxUpdate();
}

void GameScene::onEnterTransitionDidFinish()
{
    ze::Layer::onEnterTransitionDidFinish();
    scheduleUpdate();
    m_box->repair();
}

void GameScene::update(float dt) { m_box->update(dt); }

void GameScene::boxUpdate()
{
    if (m_isUpdating)
        return;
    m_isUpdating = true;
    ze::log("onEnter act");
    scheduleUpdate();
}

void GameScene::stopUpdating()
{
    unscheduleUpdate();
    m_isUpdating = false;
}

void GameScene::initData()
{
    if (ze::Node* background = PlayNodes::loadLayout("bg0.csb"))
        addChild(background);

    auto container = [this](int z) {
        ze::Node* node = ze::Node::create();
        addChild(node, z);
        return node;
    };
    m_effectLayer = container(11);
    m_hintLayer = container(10);
    m_goalLayer = container(12);
    m_propsLayer = container(12);
    m_storyLayer = container(12);
    m_dialogLayer = container(13);

    initEffect();

    auto* touch = ze::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](ze::Touch* t, ze::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](ze::Touch* t, ze::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](ze::Touch* t, ze::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    m_box = new GameBox(session().cols, session().rows);
    m_box->scene = this;
    m_box->setLock(true);

    ze::Node* hud = PlayNodes::loadLayout("bg1.csb");
    if (!hud)
        hud = ze::Node::create();
    addChild(hud, 1);
    const bool challenge = session().curMode != CurMode_gate;
    ze::Node* topBackground = PlayNodes::child(hud, "Panel_topbg");
    static const char* const kTopPictures[2][3] = {{"bg0", "taohua0", "taohua1"}, {"bg1", "yezi0", "yezi1"}};
    for (const char* name : kTopPictures[challenge ? 1 : 0])
        PlayNodes::child(topBackground, name)->setVisible(true);

    m_panelTop = PlayNodes::child(hud, "Panel_top");
    for (ze::Node* node : std::vector<ze::Node*>(m_panelTop->getChildren())) {
        if (node->getName() != "yingzi1")
            node->setLocalZOrder(2);
    }
    PlayNodes::child(m_panelTop, "girl0")->setLocalZOrder(0);
    m_panelBottom = PlayNodes::child(hud, "Panel_buttom");
    m_panelTopCut = PlayNodes::child(hud, "Panel_top_cut");

    initButtons();
    initPanel();
    initProps();
    initJuice();
    initEnery();
    initSmallGirl();
    initProgress();
    initHorn();
    updateHeart();

    if (!challenge || profile()->getIsFirstPlayer_challengeGame() == -1) {
        for (const char* name : {"yingzi1", "yingzi2", "girl0", "cup0"})
            PlayNodes::child(m_panelTop, name)->setVisible(true);
        m_ripple->setVisible(true);
        m_juiceBar->setVisible(true);
        m_energyBar->setVisible(true);
    }

    m_scoreLabel = PlayNodes::child(m_panelTop, "scorelabel");
    setLabelText(m_scoreLabel, format("%d", static_cast<int>(session().curScore)));

    m_timePanel = PlayNodes::child(m_panelTop, "time_panel");
    for (ze::Node* node : m_timePanel->getChildren())
        node->setLocalZOrder(1);
    m_timerLabel = PlayNodes::child(m_timePanel, "timerlabel");
    setLabelText(m_timerLabel, "60");

    m_sister = PlayNodes::child(m_panelTop, "nv");
    PlayAnimation::play(m_sister, "daiji", true);

    auto* keys = ze::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ze::KeyCode key, ze::Event*) {
        if (key == ze::KeyCode::Back && m_box->isStarted && !m_box->isGameOver && session().giftWhere == -1)
            pauseCallback();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    sound()->playMusic("fruit_theme.mp3", true, 0);
}

void GameScene::initButtons()
{
    auto* pause = dynamic_cast<ze::ui::Widget*>(PlayNodes::child(m_panelTop, "pause"));
    if (!pause)
        return;
    pause->setTouchEnabled(true);
    pause->addTouchEventListener([this](ze::Ref*, ze::ui::Widget::TouchEventType type) {
        if (type != ze::ui::Widget::TouchEventType::ENDED)
            return;
        ze::log("pause-----------callback");
        sound()->playWave("snd_button_clicked.ogg", false, 0);
        pauseCallback();
    });
}

void GameScene::pauseGame()
{
    ze::log("pauseGame----------------------");
    unscheduleUpdate();
    m_isUpdating = false;
    operateAllSchedulerAndActions(this, PAUSE_ALL);
    m_box->clock.stopCountdown();
}

void GameScene::resumeGame()
{
    operateAllSchedulerAndActions(this, RESUME_ALL);
    onEnter();
}

void GameScene::operateAllSchedulerAndActions(ze::Node* node, OperateFlag flag)
{
    if (!node || !node->isRunning())
        return;
    if (flag == PAUSE_ALL)
        node->pause();
    else
        node->resume();
    std::vector<ze::Node*> children = node->getChildren();
    for (ze::Node* child : children)
        child->retain();
    for (ze::Node* child : children) {
        operateAllSchedulerAndActions(child, flag);
        child->release();
    }
}

void GameScene::updateHeart()
{
    if (profile()->getHeartCount() > 24)
        return;
    schedule([](float dt) { LoadScene::UpdateTime(dt); }, 5.0f, LoadScene::kUpdateTimeKey);
}

// --- dialogs ---------------------------------------------------------------------------------------

namespace {

// Adds a dialog of kind to container under tag unless one is there. False when the dialog kind
// cannot be built yet: the caller then lets the play go on.
bool openDialog(ze::Node* container, LayerNode kind, int arg, int tag, int z = 0)
{
    if (container->getChildByTag(tag))
        return true;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(kind, arg);
    if (!dialog) {
        ze::log("GameScene: dialog kind %d is not available; the play goes on", static_cast<int>(kind));
        return false;
    }
    container->addChild(dialog, z, tag);
    return true;
}

}  // namespace

void GameScene::pauseCallback()
{
    pauseGame();
    const bool wasOpen = m_dialogLayer->getChildByTag(kPauseTag) != nullptr;
    if (!openDialog(m_dialogLayer, LAYER_PAUSE, 0, kPauseTag))
        resumeGame();
    else if (!wasOpen)
        PlayNodes::showAdvertisement(1003);
}

void GameScene::addTimeCallback(int offer)
{
    pauseGame();
    if (!openDialog(m_dialogLayer, LAYER_ADDTIME, offer, kAddTimeTag))
        resumeGame();
}

void GameScene::addBuy(int kind)
{
    pauseGame();
    if (!openDialog(m_propsLayer, LAYER_BUY, kind, kBuyTag))
        resumeGame();
}

void GameScene::initGiftBag()
{
    if (session().curMode == CurMode_gate || session().curMode == CurMode_challenge)
        LoadScene::initGiftBag(this, session().curMode == CurMode_gate ? 5 : 6);
}

void GameScene::initGiftBag1()
{
    pauseGame();
    LoadScene::initGiftBag(this, LoadScene::kTimeBagWhere);
}

void GameScene::addTime(int seconds, int offer)
{
    m_box->clock.addTime(static_cast<float>(seconds), offer);
}

void GameScene::setTimerText(const std::string& text) { setLabelText(m_timerLabel, text); }

void GameScene::clearHintLayer() { m_hintLayer->removeAllChildren(); }

void GameScene::setLabelText(ze::Node* label, const std::string& text) { PlayNodes::setText(label, text); }

// --- touch and swapping ---------------------------------------------------------------------------

ze::Vec2 GameScene::GetLocationFromTouch(ze::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool GameScene::onTouchBegan(ze::Touch* touch, ze::Event*)
{
    m_touchBegin = GetLocationFromTouch(touch);
    return operateonTile(m_touchBegin);
}

bool GameScene::operateonTile(const ze::Vec2& point)
{
    ze::log("The TouchEnable is %s", m_box->getLock() ? "False" : "True");
    ze::log("The Fruit is %s", m_isFruitMoving ? "Moving" : "Stopping");
    if (m_box->getLock() || m_isFruitMoving)
        return false;
    const int col = BoxTile::colAt(point.x);
    const int row = BoxTile::rowAt(point.y);
    if (point.x - kBoardOriginX <= -kTilePitch || point.y - kBoardOriginY <= -kTilePitch || col < 0 ||
        col >= session().cols || row < 0 || row >= session().rows)
        return true;

    clearHintLayer();
    m_box->hintShown = false;
    m_box->glasttime = 0;

    BoxTile* tile = m_box->tileAt(col, row);
    if (m_selectedTile) {
        if (m_selectedTile == tile)
            return false;
        if (m_selectedTile->sprite)
            m_selectedTile->sprite->setScale(1);
    }
    if (m_selectedTile && m_selectedTile->nearTile(tile)) {
        m_box->setLock(true);
        m_isFruitMoving = true;
        changeTileCD(m_selectedTile, tile);
        m_selectedTile = nullptr;
        return true;
    }
    m_selectedTile = tile;
    oneClickShine(tile ? tile->sprite : nullptr);
    if (m_propMode == 2 && tile) {
        m_exchangeMarkFrom->setPosition(tile->piexlPosition());
        m_exchangeMarkFrom->setVisible(true);
    }
    return true;
}

void GameScene::oneClickShine(ze::Sprite* sprite)
{
    if (!m_selectedTile || !sprite || sprite != m_selectedTile->sprite)
        return;
    if (m_selectedTile->comboType == COMBO_NONE && isFruitKind(m_selectedTile->value))
        sprite->setSpriteFrame(format("f_s0/fruit_%dg.png", m_selectedTile->value));
    sprite->setScale(kShineScale);
}

void GameScene::moveToLeft() { operateonTile(ze::Vec2(m_touchBegin.x - kTilePitch, m_touchBegin.y)); }

void GameScene::moveToRight() { operateonTile(ze::Vec2(m_touchBegin.x + kTilePitch, m_touchBegin.y)); }

void GameScene::moveToUp() { operateonTile(ze::Vec2(m_touchBegin.x, m_touchBegin.y + kTilePitch)); }

void GameScene::moveToDown() { operateonTile(ze::Vec2(m_touchBegin.x, m_touchBegin.y - kTilePitch)); }

void GameScene::onTouchMoved(ze::Touch* touch, ze::Event*)
{
    const ze::Vec2 at = GetLocationFromTouch(touch);
    const float dx = at.x - m_touchBegin.x;
    const float dy = at.y - m_touchBegin.y;
    if (m_propMode == 2 && m_exchangeMarkFrom->isVisible()) {
        if (distance(at, m_touchBegin) < kExchangeMarkDistance)
            return;
        BoxTile* target = nullptr;
        if (m_selectedTile) {
            const int c = m_selectedTile->x + (std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? 1 : -1) : 0);
            const int r = m_selectedTile->y + (std::fabs(dx) > std::fabs(dy) ? 0 : (dy > 0 ? 1 : -1));
            target = m_box->tileAt(c, r);
        }
        if (target) {
            m_exchangeMarkTo->setPosition(target->piexlPosition());
            m_exchangeMarkTo->setVisible(true);
        }
    }
    if (m_box->isHavingSomeFruitsRunActions())
        return;
    if (distance(at, m_touchBegin) < kDragDistance)
        return;
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0)
            moveToRight();
        else
            moveToLeft();
    } else if (dy > 0) {
        moveToUp();
    } else {
        moveToDown();
    }
}

void GameScene::changeTileCD(BoxTile* a, BoxTile* b)
{
    if (!a || !b || !a->sprite || !b->sprite)
        return;
    // The board settles (and unlocks) once it has been idle for a while: a swap is not idle.
    m_box->glasttime = 0;
    ze::Sprite* spriteA = a->sprite;
    ze::Sprite* spriteB = b->sprite;
    const int kindA = a->comboType == COMBO_NONE ? a->value : EMPTY;
    const int kindB = b->comboType == COMBO_NONE ? b->value : EMPTY;
    spriteA->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, b->piexlPosition()),
                                            ze::CallFunc::create([this, a, spriteA, kindA] {
                                                if (isFruitKind(kindA))
                                                    spriteA->setSpriteFrame(format("f_s0/fruit_%d.png", kindA));
                                                checkSenderandDataCD(a);
                                            })));
    spriteB->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, a->piexlPosition()),
                                            ze::CallFunc::create([this, a, b, spriteB, kindB] {
                                                if (isFruitKind(kindB))
                                                    spriteB->setSpriteFrame(format("f_s0/fruit_%d.png", kindB));
                                                a->exchange(b);
                                                checkSenderandDataCD(b);
                                            })));
}

void GameScene::checkSenderandDataCD(void* data)
{
    auto* tile = static_cast<BoxTile*>(data);
    if (!m_firstArrivedTile) {
        m_firstArrivedTile = tile;
        return;
    }
    if (m_box->check()) {
        m_box->setLock(false);
        m_isFruitMoving = false;
    } else if (m_propMode == 2) {
        m_box->setLock(false);
        m_isFruitMoving = false;
        propUsed(2);
    } else {
        m_box->setLock(true);
        m_isFruitMoving = true;
        changeTileDC(tile, m_firstArrivedTile);
    }
    m_firstArrivedTile = nullptr;
}

void GameScene::changeTileDC(BoxTile* a, BoxTile* b)
{
    if (!a || !b || !a->sprite || !b->sprite)
        return;
    m_box->glasttime = 0;
    a->sprite->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, b->piexlPosition()), ze::CallFunc::create([this] {
        backReset(nullptr, nullptr);
        m_isFruitMoving = false;
    })));
    b->sprite->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, a->piexlPosition()), ze::CallFunc::create([this, a, b] {
        a->exchange(b);
        backReset(nullptr, nullptr);
        m_isFruitMoving = false;
    })));
}

void GameScene::backReset(ze::Node*, void*)
{
    if (m_swapBackHalfDone) {
        m_swapBackHalfDone = false;
        m_isFruitMoving = false;
    } else {
        m_swapBackHalfDone = true;
    }
}

void GameScene::onTouchEnded(ze::Touch* touch, ze::Event*)
{
    const ze::Vec2 at = GetLocationFromTouch(touch);
    const bool tap = distance(at, m_touchBegin) < kDragDistance;
    if (tap) {
        if (!m_box->isStarted) {
            if (m_guideStep == 0)
                newGuide1();
            if (m_guideStep == 7)
                newGuide7();
        }
    } else {
        if (m_guideStep == 0 && profile()->getIsFirstPlayer_mapGame() == -1) {
            m_guideStep = 1;
            newGuide2();
        }
        if (m_guideStep == 7) {
            m_guideStep = 8;
            newGuide8();
        }
    }

    if (tap) {
        if (m_selectedTile && m_selectedTile->comboType > COMBO_NONE) {
            m_box->setLock(true);
            m_box->useCombo(m_selectedTile->x, m_selectedTile->y, m_selectedTile->comboType, -1);
            m_selectedTile = nullptr;
        } else if (m_propMode != 0) {
            const int col = BoxTile::colAt(at.x);
            const int row = BoxTile::rowAt(at.y);
            BoxTile* tile = at.x - kBoardOriginX > -kTilePitch && at.y - kBoardOriginY > -kTilePitch ? m_box->tileAt(col, row) : nullptr;
            if (tile && tile->value != EMPTY) {
                if (m_propMode == 1) {
                    m_box->addToRemoveReadyTile(tile);
                    m_propMode = 0;
                    setPropButtonLook(1, false);
                    m_IsUsingHammer = true;
                    ze::log("m_IsUsingHammer! ");
                    PlayAnimation::load("hammer_act/hammer_act.ExportJson");
                    ze::Node* hammer = PlayAnimation::create("hammer_act");
                    hammer->setPosition(tile->piexlPosition() + ze::Vec2(static_cast<float>(kTilePitch), 0));
                    m_effectLayer->addChild(hammer);
                    PlayAnimation::playFirst(hammer, [this, hammer] {
                        propsRemoveColorBg();
                        ze::log("m_IsUsingHammer fisish!");
                        hammer->removeFromParent();
                        m_IsUsingHammer = false;
                    });
                } else if (m_propMode == 3) {
                    const int combo = 1 + static_cast<int>(3.5 * ze::Random::fraction());
                    m_propMode = 0;
                    setPropButtonLook(3, false);
                    propsRemoveColorBg();
                    fireTappedTile(tile, combo);
                } else if (m_propMode >= 11 && m_propMode <= 14) {
                    const int slot = m_propMode - 10;
                    if (ze::Node* button = propButton(slot))
                        button->setScale(1);
                    m_propMode = 0;
                    propsRemoveColorBg();
                    fireTappedTile(tile, slot);
                }
            }
        }
    }

    if (m_selectedTile && m_selectedTile->sprite) {
        m_selectedTile->sprite->setScale(1);
        if (m_selectedTile->comboType == COMBO_NONE && isFruitKind(m_selectedTile->value))
            m_selectedTile->sprite->setSpriteFrame(format("f_s0/fruit_%d.png", m_selectedTile->value));
    }
    m_selectedTile = nullptr;
    m_exchangeMarkFrom->setVisible(false);
    m_exchangeMarkTo->setVisible(false);
}

void GameScene::fireTappedTile(BoxTile* tile, int combo)
{
    tile->changeToComboTile(combo);
    m_box->setLock(true);
    m_box->useCombo(tile->x, tile->y, tile->comboType, -1);
}

// --- effects, praise and scoring ------------------------------------------------------------------

void GameScene::initEffect()
{
    PlayAnimation::load(kBurstFile);
    PlayAnimation::load(kLineFile);
    for (int row = 0; row < session().rows; ++row) {
        for (int col = 0; col < session().cols; ++col) {
            ze::Node* burst = PlayAnimation::create("putongxiaochu_");
            burst->setPosition(-100, -100);
            PlayAnimation::play(burst, "zi", false);
            burst->setOpacity(0);
            m_effectLayer->addChild(burst, 0, 100 + col + row * session().cols);
        }
    }
    for (int i = 0; i < 10; ++i) {
        ze::Node* line = PlayAnimation::create("zhadan_shu");
        line->setPosition(-100, -100);
        line->setOpacity(0);
        m_effectLayer->addChild(line, 0, 200 + i);
    }
}

void GameScene::playThrottled(bool& flag, const char* file, float seconds)
{
    if (flag)
        return;
    flag = true;
    sound()->playWave(file, false, 0);
    bool* cleared = &flag;
    after(this, seconds, [cleared] { *cleared = false; });
}

void GameScene::playEffect0(const ze::Vec2& pos, int col, int row, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    if (ze::Node* burst = m_effectLayer->getChildByTag(100 + col + row * session().cols); burst && look) {
        burst->setOpacity(255);
        burst->setPosition(pos);
        PlayAnimation::play(burst, look->burst, false, [burst] { burst->setOpacity(0); });
    }
    ++m_effectCount;
    playThrottled(session().playingCommon, "fruit_common.wav", 0.15f);
}

ze::Node* GameScene::freeLineEffect(bool& created)
{
    for (int i = 0; i < 10; ++i) {
        ze::Node* line = m_effectLayer->getChildByTag(200 + i);
        if (line && !PlayAnimation::isPlaying(line)) {
            created = false;
            return line;
        }
    }
    created = true;
    ze::Node* line = PlayAnimation::create("zhadan_shu");
    m_effectLayer->addChild(line);
    return line;
}

void GameScene::runLineEffect(const ze::Vec2& pos, TileType kind, float rotation)
{
    bool created = false;
    ze::Node* line = freeLineEffect(created);
    line->setOpacity(255);
    setComboEffect(line, kind);
    line->setRotation(rotation);
    line->setPosition(pos);
    PlayAnimation::play(line, "Animation1", false, [line, created] {
        line->setOpacity(0);
        if (created)
            line->removeFromParent();
    });
}

void GameScene::playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int)
{
    PlayAnimation::load(kLineFile);
    PlayAnimation::load(kAreaFile);
    if (!m_awardEffects.empty() && !session().playingBomb0) {
        for (const AwardEffect& record : m_awardEffects) {
            ze::Node* effect = m_effectLayer->getChildByTag(record.tag);
            if (!effect)
                continue;
            setComboEffect(effect, static_cast<TileType>(record.kind));
            effect->setRotation(record.rotation);
            effect->setPosition(record.x, record.y);
            after(effect, record.delay, [effect] {
                effect->setOpacity(255);
                PlayAnimation::play(effect, "Animation1", false, [effect] { effect->setOpacity(0); });
            });
        }
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
    }
    switch (comboKind) {
    case COMBO_ROW:
    case COMBO_COLUMN:
        if (session().playingBomb0)
            return;
        ze::log("11111 = tileType = %d", static_cast<int>(kind));
        runLineEffect(pos, kind, comboKind == COMBO_ROW ? 90.0f : 0.0f);
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
        break;
    case COMBO_CROSS:
        ze::log("zha dan X");
        runLineEffect(pos, kind, 45);
        runLineEffect(pos, kind, -45);
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
        break;
    case COMBO_AREA: {
        ze::Node* bomb = PlayAnimation::create("daxuanfen");
        bomb->setPosition(pos);
        // Above the pooled effects, so that the bombs of a cascade draw together.
        m_effectLayer->addChild(bomb, 1);
        PlayAnimation::play(bomb, "Animation1", false, [bomb] { bomb->removeFromParent(); });
        playThrottled(session().playingBomb1, "fruit_bomb1.wav", 0.1f);
        break;
    }
    default:
        break;
    }
}

namespace {

// The pictures of the line effect that take the fruit's hue, and the bones ("Layer%d") showing them.
struct HueBones {
    const char* picture;
    std::vector<int> bones;
};
const HueBones kHueBones[] = {
    {"zongxiangPNG/zongxiang.png", {5}},
    {"dian.png", {42}},
    {"zongxiangPNG/zha1.png", {43, 50, 32, 26, 12}},
    {"zongxiangPNG/zha2.png", {52, 24, 10}},
    {"zongxiangPNG/zha9.png", {48, 54, 8, 28, 22}},
};

}  // namespace

void GameScene::setComboEffect(ze::Node* effect, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    if (!effect || !look)
        return;
    const float hue = look->hue * 3.14f;
    auto* armature = dynamic_cast<ze::Armature*>(effect);
    if (!armature) {
        PlayNodes::tintByHue(effect, hue);
        return;
    }
    for (const HueBones& entry : kHueBones) {
        for (int number : entry.bones) {
            ze::Bone* bone = armature->getBone(format("Layer%d", number));
            if (!bone)
                continue;
            SpriteWithHue* skin = SpriteWithHue::createWithSpriteFrameName(entry.picture);
            if (!skin)
                skin = SpriteWithHue::create(entry.picture);
            if (!skin)
                continue;
            skin->setHue(hue);
            bone->addDisplay(skin, 1);
            bone->changeDisplayWithIndex(1, true);
        }
    }
}

void GameScene::actionHint(const ze::Vec2& pos, int score, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    if (!look) {
        ze::log("actionHint ==== NULL =============================================");
        return;
    }
    const bool challenge = session().curMode == CurMode_challenge;
    if (challenge) {
        ze::log("curScore = %d, score = %d", static_cast<int>(session().curScore), score);
        updateProgress(score);
        updatePanel(EMPTY, -1);
    }
    addScore(score);

    const std::string font = format("f_font/font_hint%d.fnt", look->font);
    auto floatScore = [font](ze::Node* parent, const ze::Vec2& at, int points, float scale, int z) {
        ze::Label* label = ze::Label::createWithBMFont(font, format("%d", points));
        if (!label)
            return;
        label->setPosition(at);
        label->setScale(scale);
        label->setOpacity(0);
        parent->addChild(label, z);
        label->runAction(ze::Sequence::create(
            ze::Spawn::create(ze::FadeIn::create(0.2f), ze::RotateBy::create(0.4f, 360), ze::MoveBy::create(1.2f, ze::Vec2(0, 60))),
            ze::RemoveSelf::create()));
    };
    // Floating scores of one font share a holder, so that a cascade draws each font in one batch.
    const std::string holderName = format("floatscores%d", look->font);
    ze::Node* holder = getChildByName(holderName);
    if (!holder) {
        holder = ze::Node::create();
        addChild(holder, 5, holderName);
    }
    floatScore(holder, pos, score, m_box->clock.inAwardTime() ? 1.3f : 1.0f, 0);

    if (challenge) {
        after(this, 0.2f, [this, score, floatScore] {
            updateProgress(score + 10);
            updatePanel(EMPTY, -1);
            addScore(score + 10);
            if (m_boss)
                floatScore(m_boss, ze::Vec2(0, 30), score + 10, 1.0f, 105);
        });
    }
}

void GameScene::addScore(int points)
{
    const float step = static_cast<float>(points) / 25;
    ze::Node* label = m_scoreLabel;
    auto tick = ze::CallFunc::create([label, step] {
        session().curScore += step;
        const float whole = std::floor(session().curScore);
        const int shown = static_cast<int>(whole) + (session().curScore - whole > 0.4f ? 1 : 0);
        setLabelText(label, format("%d", shown));
    });
    label->runAction(ze::Repeat::create(ze::Sequence::create(ze::DelayTime::create(0.01f), tick), 25));
}

void GameScene::labelTone(int hint)
{
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    const ze::Vec2 centre = convertToNodeSpace(ze::Vec2(win.width / 2, win.height / 2));
    if (hint == kAwardTime) {
        PlayAnimation::load("jianglishike_act/jianglishike_act.ExportJson");
        ze::Node* banner = PlayAnimation::create("jianglishike_act");
        banner->setPosition(centre);
        m_hintLayer->addChild(banner);
        sound()->stopAllWave();
        sound()->playWave(kHintLooks[kAwardTime].sound, false, 0);
        PlayAnimation::play(banner, "Animation1", false, [this, banner] {
            m_box->clock.setAward(AwardTime::StarsDue);
            banner->removeFromParent();
        }, 1.6f);
        return;
    }
    if (hint < 0 || hint > 7)
        return;
    ze::Sprite* picture = PlayNodes::sprite(kHintLooks[hint].picture, true);
    if (kHintLooks[hint].sound)
        sound()->playWave(kHintLooks[hint].sound, false, 0);
    ze::log("---------------------------------------------------kReadygo_Go");
    picture->setPosition(centre);
    picture->setOpacity(0);
    m_hintLayer->addChild(picture, 4);
    picture->runAction(ze::Sequence::create(ze::FadeIn::create(0.2f), ze::EaseSineIn::create(ze::MoveBy::create(0.5f, ze::Vec2(0, 40))),
                                            ze::FadeOut::create(0.2f), ze::CallFunc::create([this, picture, hint] {
                                                picture->removeFromParent();
                                                if (hint == kReady)
                                                    labelTone(kGo);
                                            })));
    picture->runAction(ze::Sequence::create(ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f)));
}

void GameScene::playHint(const std::list<BoxTile*>& tiles)
{
    sound()->playWave("fruit_hint.wav", false, 0);
    PlayAnimation::load("hint_act/hint_act.ExportJson");
    for (BoxTile* tile : tiles) {
        ze::Node* hint = PlayAnimation::create("hint_act");
        hint->setPosition(tile->piexlPosition() - ze::Vec2(0, 3));
        m_hintLayer->addChild(hint);
        PlayAnimation::play(hint, "Animation1", true);
    }
}

// --- goals, progress and high score --------------------------------------------------------------

void GameScene::initPanel()
{
    if (session().curMode == CurMode_gate) {
        const int goals = std::clamp(session().goalSum, 0, 4);
        for (int i = 0; i < goals; ++i) {
            ze::Node* panel = PlayNodes::child(m_panelTop, format("panel%d", i));
            panel->setVisible(true);
            panel->setPositionX(panel->getPositionX() + kGoalPanelShift[goals]);
            ze::Sprite* fruit = PlayNodes::sprite(format("f_plist/fruit_T_guo%d.png", session().goalValue[i][0]), true);
            fruit->setName("guo0");
            fruit->setPosition(31, 28);
            fruit->setVisible(false);
            panel->addChild(fruit);
            ze::Label* label =
                ze::Label::createWithBMFont("f_font/font_brown_goal.fnt", format("%d", session().goalValue[i][1] - session().goalValue[i][2]));
            ze::Node* text = label ? static_cast<ze::Node*>(label) : ze::Node::create();
            text->setName("label0");
            text->setPosition(53, 1);
            text->setVisible(false);
            panel->addChild(text);
            m_goalLabels[i] = text;
        }
    } else {
        m_challengeGoalPanel = PlayNodes::child(m_panelTop, "goal_panel_challenge");
        m_challengeGoalPanel->setVisible(true);
        for (ze::Node* node : m_challengeGoalPanel->getChildren())
            node->setLocalZOrder(1);
        m_goalLabels[0] = PlayNodes::child(m_challengeGoalPanel, "goallabel");
        setLabelText(m_goalLabels[0], format("%d", challengeTarget(session().curChallengeType)));
    }
    ze::Node* number = PlayNodes::child(m_panelTop, "label_gate");
    setLabelText(number, format("%d", session().curMode == CurMode_gate ? session().curLevel : session().curChallengeType + 1));
    // The layout's caption before the number reads "Level"; a challenge names itself, and the
    // number moves along with the longer word.
    ze::Node* caption = PlayNodes::find(m_panelTop, "caption_level");
    if (session().curMode != CurMode_gate && caption) {
        const float before = caption->getContentSize().width;
        setLabelText(caption, "Challenge");
        number->setPositionX(number->getPositionX() + (caption->getContentSize().width - before) * caption->getScaleX());
    }
}

void GameScene::wobble(ze::Node* node, float a, float b, float c, int tag)
{
    std::vector<ze::FiniteTimeAction*> steps;
    for (float angle : {a, 0.0f, -a, 0.0f, b, 0.0f, -b, 0.0f, c, 0.0f, -c, 0.0f}) {
        ze::ActionInterval* turn = ze::RotateTo::create(0.08f, angle);
        steps.push_back(angle != 0 ? static_cast<ze::FiniteTimeAction*>(ze::EaseSineOut::create(turn))
                                   : static_cast<ze::FiniteTimeAction*>(ze::EaseSineIn::create(turn)));
    }
    ze::Action* shake = ze::Sequence::createWithVector(steps);
    shake->setTag(tag);
    node->runAction(shake);
}

void GameScene::replaceCaption(const std::string& picture, int goalText)
{
    ze::Node* old = PlayNodes::child(m_challengeGoalPanel, "zi_goal");
    ze::Node* panel = m_challengeGoalPanel;
    old->runAction(ze::Sequence::create(ze::ScaleTo::create(0.2f, 2.5f), ze::CallFunc::create([this, panel, old, picture, goalText] {
        ze::Sprite* caption = PlayNodes::sprite(picture, false);
        if (caption) {
            caption->setPosition(old->getPosition());
            caption->setName("zi_goal");
            caption->setScale(2.5f);
            panel->addChild(caption, 1);
            caption->runAction(ze::ScaleTo::create(0.2f, 1));
        }
        if (goalText >= 0)
            setLabelText(m_goalLabels[0], format("%d", goalText));
        old->removeFromParent();
    })));
}

void GameScene::visiblePanelById(int i)
{
    if (i < 0 || i > 3)
        return;
    const bool level = session().curMode == CurMode_gate;
    ze::Node* panel = level ? PlayNodes::child(m_panelTop, format("panel%d", i)) : nullptr;
    if (panel)
        PlayNodes::child(panel, "guo0")->setVisible(true);
    if (m_goalLabels[i])
        m_goalLabels[i]->setVisible(true);
    if (!level) {
        wobble(m_challengeGoalPanel, 10, 6, 3, kWobbleTag);
        replaceCaption("f_plist/fruit_T_5.png", -1);
    } else if (panel && panel->getTag() != 1) {
        wobble(panel, 10, 6, 3, kWobbleTag);
    }
}

int GameScene::updatePanel(TileType kind, int n)
{
    if (session().curMode != CurMode_gate) {
        const int remaining = challengeTarget(session().curChallengeType) - session().goalCount;
        int shown = remaining;
        if (remaining < 0 && m_targetReached) {
            session().mostHighScore = std::max(session().mostHighScore, session().goalCount);
            if (m_highScoreLabel)
                setLabelText(m_highScoreLabel, format("%d", session().mostHighScore));
            shown = session().goalCount;
        } else if (remaining < 0) {
            m_targetReached = true;
            addGoldOK();
            shown = 0;
        }
        setLabelText(m_goalLabels[0], format("%d", shown));
        return 0;
    }
    int result = 0;
    const int goals = std::clamp(session().goalSum, 0, 4);
    for (int j = 0; j < goals; ++j) {
        int* goal = session().goalValue[j];
        if (goal[0] != kind)
            continue;
        goal[2] += n;
        ze::Node* panel = PlayNodes::child(m_panelTop, format("panel%d", j));
        if (goal[2] == goal[1]) {
            if (m_goalLabels[j])
                m_goalLabels[j]->setVisible(false);
            ze::Sprite* tick = PlayNodes::sprite("f_addtime/addtime_p2.png", true);
            tick->setPosition(49, 13);
            panel->addChild(tick);
            result = 1;
        } else if (goal[2] < goal[1]) {
            after(this, 0.7f, [this, j, panel] {
                if (m_goalLabels[j])
                    setLabelText(m_goalLabels[j], format("%d", session().goalValue[j][1] - session().goalValue[j][2]));
                if (panel->getTag() != 1)
                    wobble(panel, 10, 6, 3, kWobbleTag);
            });
            result = 1;
        } else {
            goal[2] = goal[1];
        }
    }
    bool allMet = goals > 0;
    for (int j = 0; j < goals; ++j)
        allMet = allMet && session().goalValue[j][2] >= session().goalValue[j][1];
    if (allMet && !m_box->clock.inAwardTime())
        m_box->clock.setAward(AwardTime::FiringCombos);
    return result;
}

void GameScene::initProgress()
{
    session().goalTarget = 0;
    session().goalCount = 0;
    m_progressBar = makeBar("f_s0/fruit_Pg_3.png", ze::Vec2(1, 0));
    m_progressBar->setPosition(274, 28);
    m_progressBar->setName("progress");
    m_panelTop->addChild(m_progressBar, 1);
    const float starX[3] = {97, 154, 235};
    for (int i = 0; i < 3; ++i) {
        ze::Sprite* star = PlayNodes::sprite("f_s0/fruit_Pg_4.png", true);
        star->setPosition(starX[i], 10);
        m_progressBar->addChild(star, 1, 10 + i);
    }
    PlayAnimation::load("feibaozuanshi/feibaozuanshi.ExportJson");
    ze::Node* runner = PlayAnimation::create("feibaozuanshi");
    runner->setPosition(4, 10);
    runner->setVisible(false);
    PlayAnimation::play(runner, "jindutiao", true);
    m_progressBar->addChild(runner, 0, 9);

    if (session().curMode == CurMode_gate) {
        for (int i = 0; i < std::clamp(session().goalSum, 0, 4); ++i)
            session().goalTarget += session().goalValue[i][1];
    } else {
        session().goalTarget = challengeTarget(session().curChallengeType);
    }
}

void GameScene::updateProgress(int count)
{
    ze::log("updateProgress  coount = %d, m_curGoalCount = %d, m_sumGoalCount=%d", count, session().goalCount, session().goalTarget);
    session().goalCount += count;
    const float percent = session().goalTarget > 0 ? static_cast<float>(session().goalCount) / session().goalTarget * 100 : 100;
    m_progressBar->stopAllActions();
    m_progressBar->runAction(ze::ProgressTo::create(0.1f, percent));
    ze::log("percent = %f", percent);
    const float capped = std::min(percent, 100.0f);
    if (ze::Node* runner = m_progressBar->getChildByTag(9)) {
        runner->setVisible(true);
        runner->stopAllActions();
        runner->runAction(ze::MoveTo::create(0.1f, ze::Vec2(2.39f * capped, 10)));
    }
    const bool reached[3] = {capped > 45, capped > 68, capped >= 100};
    for (int i = 0; i < 3; ++i) {
        ze::Node* star = m_progressBar->getChildByTag(10 + i);
        if (!reached[i] || !star)
            continue;
        PlayAnimation::load("xiaowjx_act/xiaowjx_act.ExportJson");
        ze::Node* burst = PlayAnimation::create("xiaowjx_act");
        burst->setPosition(star->getPosition());
        m_progressBar->addChild(burst);
        PlayAnimation::playFirst(burst);
        star->removeFromParent();
        sound()->playWave("fruit_new_xiao_star.mp3", false, 0);
    }
}

void GameScene::addGategoal(int phase)
{
    if (m_goalLayer->getChildByTag(kGateGoalTag))
        return;
    if (!openDialog(m_goalLayer, LAYER_GATEGOAL, phase, kGateGoalTag) && phase == 0) {
        // The goal banner reveals the goals as it shows them; without it they show at once.
        for (int i = 0; i < std::clamp(session().goalSum, 1, 4); ++i)
            visiblePanelById(i);
    }
    if (phase == 0) {
        runAction(ze::Sequence::create(ze::DelayTime::create(2), ze::CallFunc::create([this] { labelTone(kReady); }),
                                       ze::DelayTime::create(2), ze::CallFunc::create([this] { startPlay(); })));
    } else {
        runAction(ze::Sequence::create(ze::DelayTime::create(2), ze::CallFunc::create([this] {
                                           propsRemoveColorBg();
                                           labelTone(kAwardTime);
                                           updateSmallGirl(0);
                                       }),
                                       ze::DelayTime::create(2), ze::CallFunc::create([this] { m_box->isStarted = true; })));
    }
    m_box->clock.stopCountdown();
}

void GameScene::startPlay()
{
    const int p = profile()->getIsFirstPlayer_mapGame();
    if (session().curMode != CurMode_gate)
        initDialog(profile()->getIsFirstPlayer_challengeGame() < 0 && session().curChallengeType == 0 ? 0 : 4);
    else if (p < 0 && session().curLevel == 1)
        newGuide0();
    else if (p < 1 && session().curLevel == 2)
        newGuide13();
    else if (p <= 1 && session().curLevel == 3)
        newGuide15();
    else if (p <= 2 && session().curLevel == 4)
        newGuide17();
    else
        m_box->isStarted = true;
}

void GameScene::addGoldOK()
{
    pauseGame();
    ze::Node* overlay = PlayNodes::loadLayout("f_plist/plot_goalok/goalok.csb");
    if (!overlay) {
        resumeGame();
        addMostHightScore();
        return;
    }
    m_goalLayer->addChild(overlay);
    sound()->playWave("fruit_ui_fadein.wav", false, 0);
    ze::Node* panel = PlayNodes::child(PlayNodes::child(overlay, "Panel_main"), "bg");
    LoadScene::actEnterX(panel);
    // On the overlay: the goal layer was paused with the play and would hold the sequence.
    overlay->runAction(ze::Sequence::create(ze::DelayTime::create(3), ze::CallFunc::create([panel] {
                                                    sound()->playWave("fruit_ui_fadein.wav", false, 0);
                                                    LoadScene::actExitX(panel);
                                                }),
                                                ze::DelayTime::create(0.12f), ze::CallFunc::create([this, overlay] {
                                                    resumeGame();
                                                    addMostHightScore();
                                                    overlay->removeFromParent();
                                                })));
}

void GameScene::addMostHightScore()
{
    PlayAnimation::load("mubiaopai_act/mubiaopai_act.ExportJson");
    ze::Node* sign = PlayAnimation::create("mubiaopai_act");
    sign->setPosition(330, 373);
    m_panelTop->addChild(sign, 2);
    ze::Sprite* caption = PlayNodes::sprite("f_plist/plot_goalok/plot_goalok_zi3.png", true);
    caption->setPosition(0, -27);
    sign->addChild(caption, 1);
    session().mostHighScore = std::max(profile()->getHistoryMostHighScore(), session().goalCount);
    ze::Label* label = ze::Label::createWithBMFont("f_font/font_yellow2.fnt", format("%d", session().mostHighScore));
    m_highScoreLabel = label ? static_cast<ze::Node*>(label) : ze::Node::create();
    m_highScoreLabel->setScale(0.43f);
    m_highScoreLabel->setPosition(1, -54);
    sign->addChild(m_highScoreLabel, 1);
    replaceCaption("f_plist/plot_goalok/plot_goalok_zi2.png", session().goalCount);
    sign->runAction(ze::Sequence::create(ze::EaseSineIn::create(ze::MoveBy::create(0.2f, ze::Vec2(0, -73))),
                                         ze::CallFunc::create([this, sign] { wobble(sign, 10, 6, 3, kWobbleTag); })));
}

// --- props ------------------------------------------------------------------------------------------

int GameScene::propKey(int slot) { return session().curMode == CurMode_gate ? slot : kChallengePropKeys[slot]; }

bool GameScene::isSlotLocked(int slot) const
{
    if (session().curMode == CurMode_gate)
        return slot >= 2 && session().historyLevel < slot;
    return slot >= 3 && profile()->getMostLargeGate() + 2 < slot;
}

ze::Node* GameScene::propButton(int slot) const
{
    ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", slot));
    return panel ? panel->getChildByTag(kPropButtonTag) : nullptr;
}

void GameScene::buildBadges(ze::Node* parent, const ze::Vec2& at, int slot, int z)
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

void GameScene::setPropButtonLook(int slot, bool armed)
{
    auto* button = dynamic_cast<ze::ui::Button*>(propButton(slot));
    if (!button)
        return;
    button->setScale(armed ? m_pressScale : 1);
    if (session().curMode == CurMode_gate)
        button->loadTextureNormal(format(armed ? "f_plist/fruit_P_%d_C.png" : "f_plist/fruit_P_%d.png", slot));
}

void GameScene::initProps()
{
    m_exchangeMarkFrom = PlayNodes::sprite("f_plist/fruit_P_2_C0.png", true);
    m_exchangeMarkTo = PlayNodes::sprite("f_plist/fruit_P_2_C0.png", true);
    for (ze::Sprite* mark : {m_exchangeMarkFrom, m_exchangeMarkTo}) {
        mark->setPosition(0, 0);
        mark->setVisible(false);
        m_dialogLayer->addChild(mark);
    }
    m_pressScale = 1.14f;
    const bool level = session().curMode == CurMode_gate;
    for (int i = 0; i < 5; ++i) {
        ze::Node* panel = PlayNodes::child(m_panelBottom, format("panel%d", i));
        panel->setVisible(true);
        const std::string normal = level ? format("f_plist/fruit_P_%d.png", i) : format("f_challenge/challenge_pp%d.png", i);
        const std::string pressed = level ? format("f_plist/fruit_P_%d_C.png", i) : format2("f_challenge/challenge_p%d%d.png", i, i);
        const std::string disabled = level ? format("f_plist/fruit_P_%d_A.png", i) : format("f_challenge/challenge_ps%d.png", i);
        ze::ui::Button* button = ze::ui::Button::create(normal, pressed, disabled);
        button->setPosition(44.5f, 28);
        button->setAnchorPoint(ze::Vec2(0.5f, 0.5f));
        button->addTouchEventListener([this, i](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            if (!m_box->isStarted)
                return;
            ze::Node* pressedButton = propButton(i);
            if (type == ze::ui::Widget::TouchEventType::BEGAN)
                pressedButton->setScale(m_pressScale);
            else if (type == ze::ui::Widget::TouchEventType::CANCELED)
                pressedButton->setScale(1);
            else if (type == ze::ui::Widget::TouchEventType::ENDED)
                pressPropButton(i);
        });
        panel->addChild(button, 0, kPropButtonTag);
        buildBadges(panel, ze::Vec2(74, 55), i, 1);
        if (isSlotLocked(i)) {
            button->setEnabled(false);
            ze::Sprite* lock = PlayNodes::sprite("f_plist/fruit_P_lock.png", true);
            lock->setPosition(74, 55);
            panel->addChild(lock, 1);
        }
    }
    updateProps();
}

void GameScene::pressPropButton(int slot)
{
    if (ze::Node* button = propButton(slot))
        button->setScale(1);
    ze::log("props button");
    sound()->playWave("snd_button_clicked.ogg", false, 0);
    AllUserData* data = profile();
    const int key = propKey(slot);
    if (data->allProps[key] > 0 || m_propMode != 0) {
        if (m_propMode == 0 && (session().curMode != CurMode_gate || slot != 1))
            data->addPropsCount(key, -1);
        if (session().curMode == CurMode_gate) {
            propsCallBack(slot);
            if (slot == 4) {
                auto* reshuffle = dynamic_cast<ze::ui::Widget*>(propButton(4));
                if (reshuffle) {
                    reshuffle->setEnabled(false);
                    after(reshuffle, 1, [reshuffle] { reshuffle->setEnabled(true); });
                }
            }
        } else {
            propsChallenge(slot);
        }
    } else {
        addBuy(key + 1);
    }
    data->saveData();
    updateProps();
}

void GameScene::updateProps()
{
    for (int i = 0; i < 5; ++i) {
        ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", i));
        if (!panel)
            continue;
        const int stock = profile()->allProps[propKey(i)];
        for (ze::Node* badge : panel->getChildren()) {
            if (badge->getTag() != kBadgeTag)
                continue;
            if (badge->getName() == "frame0") {
                badge->setVisible(stock >= 1);
                setLabelText(badge->getChildByName("label"), format("%d", stock));
            } else if (badge->getName() == "frame1") {
                badge->setVisible(stock < 1);
            }
        }
    }
}

void GameScene::propsCallBack(int slot)
{
    if (session().curMode != CurMode_gate)
        return;
    switch (slot) {
    case 0:
        propsAddtime();
        break;
    case 1:
        if (!m_IsUsingHammer)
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

namespace {
const char* const kPropNames[4] = {"", "propsHammer", "propsExchange", "propsMagic"};
}

void GameScene::propUsed(int slot)
{
    m_propMode = 0;
    setPropButtonLook(slot, false);
    propsRemoveColorBg();
}

// Arms or disarms the level-mode prop p (1 hammer, 2 exchange, 3 magic).
static void armLevelProp(GameScene* scene, int p)
{
    if (scene->m_propMode != 0) {
        if (scene->m_propMode != p) {
            ze::log("%s error", kPropNames[p]);
            return;
        }
        scene->m_propMode = 0;
        if (ze::Node* button = scene->propButton(p))
            button->setScale(1);
        if (auto* button = dynamic_cast<ze::ui::Button*>(scene->propButton(p)))
            button->loadTextureNormal(format("f_plist/fruit_P_%d.png", p));
        ze::log("%s small", kPropNames[p]);
        scene->propsRemoveColorBg();
        profile()->addPropsCount(p, 1);
        profile()->saveData();
        scene->updateProps();
        if (p == 1)
            ze::log("propsHammer addPropsCount");
        return;
    }
    ze::Node* button = scene->propButton(p);
    if (button)
        button->setScale(scene->m_pressScale);
    scene->m_propMode = p;
    if (auto* b = dynamic_cast<ze::ui::Button*>(button))
        b->loadTextureNormal(format("f_plist/fruit_P_%d_C.png", p));
    ze::log("%s big", kPropNames[p]);
    // The hammer is paid for here (its button does not take one); before the overlay counts it.
    if (p == 1)
        profile()->addPropsCount(1, -1);
    ze::Node* panel = button ? button->getParent() : nullptr;
    scene->propsColorBg(panel ? panel->getPosition() : ze::Vec2(), button ? button->getPosition() : ze::Vec2(), p);
}

void GameScene::propsHammer()
{
    if (m_IsUsingHammer)
        return;
    if (m_propMode == 0 && m_box->check())
        return;
    armLevelProp(this, 1);
}

void GameScene::propsExchange() { armLevelProp(this, 2); }

void GameScene::propsMagic() { armLevelProp(this, 3); }

void GameScene::propsChallenge(int slot)
{
    if (slot < 0 || slot > 4)
        return;
    if (m_propMode != 0) {
        if (m_propMode != slot + 10)
            return;
        m_propMode = 0;
        if (ze::Node* button = propButton(slot))
            button->setScale(1);
        ze::log("propsHammer small");
        propsRemoveColorBg();
        profile()->addPropsCount(kChallengePropKeys[slot], 1);
        profile()->saveData();
        updateProps();
        return;
    }
    m_propMode = slot + 10;
    if (slot == 0) {
        propsAddtime();
        m_propMode = 0;
    } else {
        ze::Node* button = propButton(slot);
        if (button)
            button->setScale(m_pressScale);
        ze::Node* panel = button ? button->getParent() : nullptr;
        propsColorBg(panel ? panel->getPosition() : ze::Vec2(), button ? button->getPosition() : ze::Vec2(), slot);
    }
    ze::log("propsHammer big");
}

void GameScene::propsReset()
{
    auto reshuffle = [this] {
        clearHintLayer();
        m_box->hintShown = false;
        m_box->glasttime = 0;
        m_box->reset();
        m_box->setLock(false);
    };
    AllUserData* data = profile();
    if (data->getIsFirstPlayer_mapGame() != 2) {
        reshuffle();
        // Before the clock runs only level 4's lesson presses this button; its clock starts here
        // too when the lesson comes with a counter below 2, or the play would wait for ever.
        m_box->isStarted = true;
        return;
    }
    data->setIsFirstPlayer_mapGame(3);
    data->saveData();
    setPropButtonLook(4, true);
    ze::log("propsReset big");
    ze::Node* button = propButton(4);
    ze::Node* panel = button ? button->getParent() : nullptr;
    propsColorBg(panel ? panel->getPosition() : ze::Vec2(), button ? button->getPosition() : ze::Vec2(), 4);
    after(this, 2, [this, reshuffle] {
        reshuffle();
        setPropButtonLook(4, false);
        propsRemoveColorBg();
        m_box->isStarted = true;
    });
}

void GameScene::propsAddtime()
{
    ze::log("propsAddtime()");
    sound()->playWave("fruit_awardtime.ogg", false, 0);
    const ze::Vec2 clock(72, 920);
    AwardStreak::fly(m_effectLayer, ze::Vec2(59, 43), clock, [this] {
        m_box->clock.bonusTime += 5;
        ze::Label* plus = ze::Label::createWithBMFont("f_addtime/font_addtime1.fnt", format("+%d", 5));
        if (plus) {
            plus->setScale(0.5f);
            plus->setOpacity(0);
            plus->setPosition(116, 918);
            addChild(plus, 5);
            plus->runAction(ze::Sequence::create(ze::FadeIn::create(0.2f), ze::EaseSineIn::create(ze::MoveBy::create(0.5f, ze::Vec2(0, 10))),
                                                 ze::FadeOut::create(0.2f), ze::RemoveSelf::create()));
            plus->runAction(ze::Sequence::create(ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f)));
        }
        ze::Node* slot0 = PlayNodes::find(m_panelBottom, "panel0");
        if (!slot0 || slot0->getTag() != 2)
            wobble(m_timePanel, 6, 3.6f, 1.8f, kClockShakeTag);
    });
}

void GameScene::propsColorBg(const ze::Vec2& panelPos, const ze::Vec2& buttonPos, int slot)
{
    if (m_propsLayer->getChildrenCount() > 0)
        return;
    m_propsLayer->addChild(ze::LayerColor::create(ze::Color4B(0, 0, 0, 127), 540, 283));
    m_propsLayer->getChildren().back()->setPosition(0, 677);

    const bool level = session().curMode == CurMode_gate;
    const std::string iconName = level ? format("f_plist/fruit_P_%d_C.png", slot) : format2("f_challenge/challenge_p%d%d.png", slot, slot);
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
        const float left = (540 - (w1 + 1 + w2)) / 2;
        icon->setPosition(left + w1 / 2, 790);
        intro->setPosition(left + w1 + 1 + w2 / 2, 790);
        ze::log("p_size = %f, i_size = %f", w1, w2);
    }
    m_propsLayer->addChild(ze::LayerColor::create(ze::Color4B(0, 0, 0, 127), 540, 72));

    ze::Sprite* copy = PlayNodes::sprite(iconName, true);
    copy->setPosition(panelPos + buttonPos);
    copy->setScale(m_pressScale);
    m_propsLayer->addChild(copy);

    for (int j = 0; j < 5 && !isSlotLocked(j); ++j) {
        if (j != slot) {
            if (auto* button = dynamic_cast<ze::ui::Widget*>(propButton(j)))
                button->setEnabled(false);
        }
        ze::Node* panel = PlayNodes::find(m_panelBottom, format("panel%d", j));
        buildBadges(m_propsLayer, (panel ? panel->getPosition() : ze::Vec2()) + ze::Vec2(74, 55), j, 1);
    }
}

void GameScene::propsRemoveColorBg()
{
    m_propsLayer->removeAllChildren();
    for (int j = 0; j < 5 && !isSlotLocked(j); ++j) {
        if (auto* button = dynamic_cast<ze::ui::Widget*>(propButton(j)))
            button->setEnabled(true);
    }
}

// --- companions and meters ------------------------------------------------------------------------

void GameScene::initJuice() { CompanionMeters(*this).initJuice(); }

void GameScene::initEnery() { CompanionMeters(*this).initEnery(); }

void GameScene::initSmallGirl() { CompanionMeters(*this).initSmallGirl(); }

void GameScene::initHorn() { CompanionMeters(*this).initHorn(); }

void GameScene::updateJuice(float value, int phase) { CompanionMeters(*this).updateJuice(value, phase); }

void GameScene::updateEnery(float value, int phase) { CompanionMeters(*this).updateEnery(value, phase); }

void GameScene::eneryAward() { CompanionMeters(*this).eneryAward(); }

void GameScene::updateSmallGirl(int state) { CompanionMeters(*this).updateSmallGirl(state); }

void GameScene::updateHorn(int index) { CompanionMeters(*this).updateHorn(index); }

void GameScene::girlsCutFruit(ze::Sprite* fruit, TileType kind) { SisterFight(*this).girlsCutFruit(fruit, kind); }

void GameScene::girlsHitBoss(int count) { SisterFight(*this).girlsHitBoss(count); }

ze::Node* GameScene::addSister(ze::Node* parent) { return SisterFight(*this).addSister(parent); }

ze::Node* GameScene::addGirl(ze::Node* parent) { return SisterFight(*this).addGirl(parent); }

ze::Node* GameScene::addBoss(ze::Node* parent) { return SisterFight(*this).addBoss(parent); }

ze::Node* GameScene::addBossEnter(ze::Node* parent) { return SisterFight(*this).addBossEnter(parent); }

// --- guides and story -----------------------------------------------------------------------------

void GameScene::newGuide0() { GuideRunner(*this).show(0); }

void GameScene::newGuide1() { GuideRunner(*this).show(1); }

void GameScene::newGuide2() { GuideRunner(*this).show(2); }

void GameScene::newGuide3() { GuideRunner(*this).show(3); }

void GameScene::newGuide4() { GuideRunner(*this).show(4); }

void GameScene::newGuide5() { GuideRunner(*this).show(5); }

void GameScene::newGuide6() { GuideRunner(*this).show(6); }

void GameScene::newGuide7() { GuideRunner(*this).show(7); }

void GameScene::newGuide8() { GuideRunner(*this).show(8); }

void GameScene::newGuide9() { GuideRunner(*this).show(9); }

void GameScene::newGuide10() { GuideRunner(*this).show(10); }

void GameScene::newGuide11() { GuideRunner(*this).show(11); }

void GameScene::newGuide12() { GuideRunner(*this).show(12); }

void GameScene::newGuide13() { GuideRunner(*this).show(13); }

void GameScene::newGuide14() { GuideRunner(*this).show(14); }

void GameScene::newGuide15() { GuideRunner(*this).show(15); }

void GameScene::newGuide16() { GuideRunner(*this).show(16); }

void GameScene::newGuide17() { GuideRunner(*this).show(17); }

void GameScene::newGuide18() { GuideRunner(*this).show(18); }

void GameScene::newGuide19() { GuideRunner(*this).show(19); }

void GameScene::newGuide20() { GuideRunner(*this).show(20); }

void GameScene::newGuide21() { GuideRunner(*this).show(21); }

void GameScene::initDialog(int panel) { StoryPanels(*this).initDialog(panel); }

void GameScene::addListener(ze::Node* layer, int nextPanel) { StoryPanels(*this).addListener(layer, nextPanel); }
