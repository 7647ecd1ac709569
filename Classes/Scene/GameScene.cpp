/*
 * Builds the layer of one play, connects the board to the parts around it, and stops and restarts
 * the play around dialogs. Set-up goes from layers to board to HUD, and a part is attached to its
 * nodes before it is initialised. Each frame, update steps the board, which calls back through
 * GameBoxDelegate; the scene answers from its own state or passes the call to a part. Touches go
 * to the swap input, the guides and the prop bar. pauseGame and resumeGame work as a pair through
 * m_isUpdating, which tells boxUpdate whether the per-frame update has to be scheduled again.
 */
#include "Scene/GameScene.h"

#include <algorithm>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Data/TimeBagSeconds.h"
#include "Effects/HeartClock.h"
#include "Host/HostCallsOut.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace {

// Above every layer of the play (those of the same z are added before the margins), below its
// dialogs and gift bag, whose dims reach over the margins.
constexpr int kMarginZOrder = GameScene::kDialogLayerZOrder - 1;

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

SoundManager* sound() { return SoundManager::GetInstance(); }

}  // namespace

// --- creation and lifecycle ---------------------------------------------------------------------

GameScene* GameScene::create()
{
    // The new scene belongs to nobody until autorelease, so a failed init has to delete it here.
    // The destructor copes with that case, as m_box is still null when the base init fails.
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
    // The scene holds the reference that new gave it. The board's back pointer is cleared first,
    // so that a board kept alive by another reference has no pointer to a destroyed scene.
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
    // Must follow initData: the margins share z 12 with the goal, props and story layers and cover
    // them only because they are added later.
    fitToScreen();
    setTag(kLayerTag);
    showAdvertisement(kPlayAdvertisement);
    return true;
}

void GameScene::fitToScreen()
{
    // The screen is laid out for 540 x 960. A shorter design area shows all of it, scaled down
    // about the bottom centre, with the margins beside it filled in the background's colour.
    // The margins cover what reaches past the screen's sides (a boss pushed off to the left).
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    // Also keeps a zero height away from the division by scale below. With a 480 x 800 design
    // area, scale is 800 / 960 = 0.833, the scaled width is 400 and offset is 40.
    if (win.height >= kLayoutHeight || win.height <= 0)
        return;
    const float scale = win.height / kLayoutHeight;
    const float offset = (win.width - win.width * scale) / 2;
    setAnchorPoint(ze::Vec2(0, 0));
    setScale(scale);
    setPosition(offset, 0);
    const float margin = offset / scale;
    // The bars are children of the scaled layer, so their width is offset divided by scale: 40 /
    // 0.833 = 48. The left one spans -48 to 0 and the right one 480 to 528, which land on screen
    // at 0 to 40 and 440 to 480.
    for (float x : {-margin, win.width}) {
        ze::LayerColor* bar = ze::LayerColor::create(ze::Color4B(178, 226, 170, 255), margin, kLayoutHeight);
        bar->setPosition(x, 0);
        addChild(bar, kMarginZOrder);
    }
}

void GameScene::onEnter()
{
    // Runs on entering and again from resumeGame. On the first entry boxUpdate returns at once,
    // because m_isUpdating starts as true; after a pause the flag is false and the update is
    // scheduled again.
    ze::Layer::onEnter();
    boxUpdate();
}

void GameScene::onEnterTransitionDidFinish()
{
    ze::Layer::onEnterTransitionDidFinish();
    // The first scheduling of the update happens here and not in onEnter, so the board takes no
    // steps while the scene transition is still running.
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
    // The flag is cleared together with the schedule; if it stayed true, a later boxUpdate would
    // return early and the board would stand still.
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
    // Drawing order from the bottom: hints (10), effects (11), then goals, props and story (all
    // 12, in the order they are added), and dialogs (13) on top.
    m_effectLayer = container(11);
    m_hintLayer = container(10);
    m_goalLayer = container(12);
    m_propsLayer = container(12);
    m_storyLayer = container(12);
    m_dialogLayer = container(kDialogLayerZOrder);

    m_effects.attach(m_effectLayer, m_hintLayer);
    m_effects.initEffect();

    auto* touch = ze::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](ze::Touch* t, ze::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](ze::Touch* t, ze::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](ze::Touch* t, ze::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    // Created before the HUD parts are attached and initialised, since board() hands them this
    // pointer through PlayHost.
    m_box = new GameBox(session().cols, session().rows);
    m_box->scene = this;
    m_box->setLock(true);

    ze::Node* hud = PlayNodes::loadLayout("bg1.csb");
    // Without the HUD layout an empty node stands in, so the lookups below still have a parent to
    // search.
    if (!hud)
        hud = ze::Node::create();
    addChild(hud, 1);
    // Every mode other than CurMode_gate counts as a challenge here and takes the second row of
    // pictures.
    const bool challenge = session().curMode != CurMode_gate;
    ze::Node* topBackground = PlayNodes::child(hud, "Panel_topbg");
    static const char* const kTopPictures[2][3] = {{"bg0", "taohua0", "taohua1"}, {"bg1", "yezi0", "yezi1"}};
    for (const char* name : kTopPictures[challenge ? 1 : 0])
        PlayNodes::child(topBackground, name)->setVisible(true);

    m_panelTop = PlayNodes::child(hud, "Panel_top");
    // Walks a copy of the child list while z orders change. All children but yingzi1 rise to 2;
    // girl0 is put back to 0 afterwards, so that line has to stay below the loop.
    for (ze::Node* node : std::vector<ze::Node*>(m_panelTop->getChildren())) {
        if (node->getName() != "yingzi1")
            node->setLocalZOrder(2);
    }
    PlayNodes::child(m_panelTop, "girl0")->setLocalZOrder(0);
    ze::Node* panelBottom = PlayNodes::child(hud, "Panel_buttom");
    m_goals.attach(m_panelTop, m_goalLayer);
    m_props.attach(panelBottom, m_propsLayer, m_dialogLayer, m_effectLayer);
    m_companions.attach(m_panelTop, m_effectLayer);
    m_fight.attach(m_panelTop, PlayNodes::child(hud, "Panel_top_cut"));
    m_guides.attach(m_dialogLayer);
    m_story.attach(m_storyLayer, m_panelTop);

    initButtons();
    m_goals.initPanel();
    m_props.initProps();
    m_companions.initJuice();
    m_companions.initEnery();
    m_companions.initSmallGirl();
    m_goals.initProgress();
    m_companions.initHorn();
    updateHeart();

    // Level mode shows the companions at every play, a challenge only while its first-play record
    // is still -1.
    if (!challenge || profile()->getIsFirstPlayer_challengeGame() == -1)
        m_companions.showCompanions(true);

    m_effects.initScore(m_panelTop);

    m_timePanel = PlayNodes::child(m_panelTop, "time_panel");
    for (ze::Node* node : m_timePanel->getChildren())
        node->setLocalZOrder(1);
    m_timerLabel = PlayNodes::child(m_timePanel, "timerlabel");
    setLabelText(m_timerLabel, "60");

    m_fight.initSister();

    auto* keys = ze::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ze::KeyCode key, ze::Event*) {
        // The Back key pauses only between the start and the end of play, and only while giftWhere
        // is -1; otherwise the key is ignored.
        if (key == ze::KeyCode::Back && m_box->isStarted && !m_box->isGameOver && session().giftWhere == -1)
            pauseCallback();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    sound()->playMusic("fruit_theme.mp3", true, 0);
}

void GameScene::initButtons()
{
    auto* pause = dynamic_cast<ze::ui::Widget*>(PlayNodes::child(m_panelTop, "pause"));
    // If the layout's node is no widget, the play goes on without a pause button.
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
    // Clearing m_isUpdating is what lets resumeGame schedule the update again. The tree walk also
    // halts delayed steps running on the scene, such as the banner sequences of addGategoal. The
    // countdown is stopped separately, and resumeGame does not itself restart it.
    unscheduleUpdate();
    m_isUpdating = false;
    operateAllSchedulerAndActions(this, PAUSE_ALL);
    m_box->clock.stopCountdown();
}

void GameScene::resumeGame()
{
    // The tree is resumed first; onEnter then reaches boxUpdate, which schedules the update
    // because pauseGame cleared the flag.
    operateAllSchedulerAndActions(this, RESUME_ALL);
    onEnter();
}

void GameScene::operateAllSchedulerAndActions(ze::Node* node, OperateFlag flag)
{
    // A node that is not running is skipped together with everything below it.
    if (!node || !node->isRunning())
        return;
    if (flag == PAUSE_ALL)
        node->pause();
    else
        node->resume();
    // Works on a retained copy of the children: one removed during the walk stays alive until its
    // own turn, and each is released right after its visit.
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
    // The heart clock starts at 24 hearts or fewer; at 25 nothing is started.
    if (profile()->getHeartCount() > 24)
        return;
    HeartClock::start(this, 5.0f);
}

// --- dialogs ---------------------------------------------------------------------------------------

void GameScene::pauseCallback()
{
    // The pause comes before the dialog opens, so the tree walk does not reach the new dialog.
    // wasOpen is read before openDialog, which keeps the advertisement to a newly opened menu. If
    // no dialog opens, the play resumes at once, as nothing on screen could end the pause.
    pauseGame();
    const bool wasOpen = m_dialogLayer->getChildByTag(kPauseTag) != nullptr;
    if (!PlayNodes::openDialog(m_dialogLayer, LAYER_PAUSE, 0, kPauseTag))
        resumeGame();
    else if (!wasOpen)
        showAdvertisement(kPauseAdvertisement);
}

void GameScene::addTimeCallback(int offer)
{
    // Same order as in pauseCallback: pause, open, and resume if the dialog could not be opened.
    pauseGame();
    if (!PlayNodes::openDialog(m_dialogLayer, LAYER_ADDTIME, offer, kAddTimeTag))
        resumeGame();
}

void GameScene::initGiftBag()
{
    // Modes other than gate and challenge get no roll from this call.
    if (session().curMode == CurMode_gate || session().curMode == CurMode_challenge)
        LoadScene::initGiftBag(this, session().curMode == CurMode_gate ? 5 : 6);
}

void GameScene::initGiftBag1()
{
    // Seconds a time bag paid for after its own play had ended come before any new offer; the
    // last-chance roll stays due for the next time the clock runs out.
    if (const int owed = TimeBagSeconds::take()) {
        ze::log("GameScene: %d s from a time bag paid earlier are added to the clock", owed);
        // This path returns before pauseGame, so the play runs on without a dialog. With 15
        // seconds owed, the clock gets 15.0 with offer -1.
        addTime(owed, -1);
        return;
    }
    pauseGame();
    LoadScene::initGiftBag(this, LoadScene::kTimeBagWhere);
}

void GameScene::addTime(int seconds, int offer)
{
    m_box->clock.addTime(static_cast<float>(seconds), offer);
}

void GameScene::addGategoal(int phase)
{
    // While a banner is open a second call does nothing, which also keeps the timed sequence below
    // from running twice.
    if (m_goalLayer->getChildByTag(kGateGoalTag))
        return;
    // The clamp reveals at least one panel, even for a goalSum of 0, and at most kMaxGoals.
    if (!PlayNodes::openDialog(m_goalLayer, LAYER_GATEGOAL, phase, kGateGoalTag) && phase == 0) {
        // The goal banner reveals the goals as it shows them; without it they show at once.
        for (int i = 0; i < std::clamp(session().goalSum, 1, GoalPanel::kMaxGoals); ++i)
            m_goals.visiblePanelById(i);
    }
    if (phase == 0) {
        // The ready call comes after 2 seconds and startPlay after 4. The sequence runs on the
        // scene, so pausing the play holds it too.
        runAction(ze::Sequence::create(ze::DelayTime::create(2), ze::CallFunc::create([this] { labelTone(kReady); }),
                                       ze::DelayTime::create(2), ze::CallFunc::create([this] { startPlay(); })));
    } else {
        // Other phases keep the same timing but set isStarted directly at 4 seconds, passing by
        // the choice of story and guides in startPlay.
        runAction(ze::Sequence::create(ze::DelayTime::create(2), ze::CallFunc::create([this] {
                                           propsRemoveColorBg();
                                           labelTone(kAwardTime);
                                           updateSmallGirl(0);
                                       }),
                                       ze::DelayTime::create(2), ze::CallFunc::create([this] { m_box->isStarted = true; })));
    }
    // Takes effect at once, ahead of the delayed steps above, so the countdown does not run behind
    // the banner.
    m_box->clock.stopCountdown();
}

void GameScene::startPlay()
{
    // Only the last branch starts the board here; the others hand over to the story or a guide.
    // The stored value p decides whether a level's guide is still due: on level 3, p = 1 shows
    // guide 15, while p = 2 matches no branch and play starts directly.
    const int p = profile()->getIsFirstPlayer_mapGame();
    if (session().curMode != CurMode_gate)
        m_story.initDialog(profile()->getIsFirstPlayer_challengeGame() < 0 && session().curChallengeType == 0 ? 0 : 4);
    else if (p < 0 && session().curLevel == 1)
        showGuide(0);
    else if (p < 1 && session().curLevel == 2)
        showGuide(13);
    else if (p <= 1 && session().curLevel == 3)
        showGuide(15);
    else if (p <= 2 && session().curLevel == 4)
        showGuide(17);
    else
        m_box->isStarted = true;
}

void GameScene::showGuide(int n) { m_guides.show(n); }

void GameScene::newGuide6() { showGuide(6); }

void GameScene::newGuide11() { showGuide(11); }

void GameScene::shakeClock() { PlayNodes::wobble(m_timePanel, 6, 3.6f, 1.8f, kClockShakeTag); }

void GameScene::setTimerText(const std::string& text) { setLabelText(m_timerLabel, text); }

void GameScene::clearHintLayer() { m_effects.clearHints(); }

void GameScene::setLabelText(ze::Node* label, const std::string& text) { PlayNodes::setText(label, text); }

// --- touches: guides, combo taps, props and swaps -----------------------------------------------------

bool GameScene::onTouchBegan(ze::Touch* touch, ze::Event*) { return m_swap.touchBegan(convertToNodeSpace(touch->getLocation())); }

// Touch points are converted because fitToScreen may have scaled and shifted the layer. In the 480
// x 800 example, screen x 440 becomes (440 - 40) / 0.833 = 480.
void GameScene::onTouchMoved(ze::Touch* touch, ze::Event*) { m_swap.touchMoved(convertToNodeSpace(touch->getLocation())); }

void GameScene::onTouchEnded(ze::Touch* touch, ze::Event*)
{
    const ze::Vec2 at = convertToNodeSpace(touch->getLocation());
    // The guides hear of every touch end, tap or not. A tap first tries to fire the selected
    // combo, and only if none fired is a prop used on the tile, so one tap never does both. The
    // swap input is told last, on every path.
    const bool tap = m_swap.isTap(at);
    m_guides.touchEnded(tap);
    if (tap && !m_swap.fireSelectedCombo())
        m_props.useOnTile(at);
    m_swap.touchEnded();
}

// --- what the board asks of the parts -----------------------------------------------------------------

void GameScene::actionHint(const ze::Vec2& pos, int score, TileType kind) { m_effects.actionHint(pos, score, kind); }

// The place of kind picks the overload: as fourth argument it goes with a cell, as third with a
// combo kind.
void GameScene::playEffect0(const ze::Vec2& pos, int col, int row, TileType kind) { m_effects.playEffect0(pos, col, row, kind); }

void GameScene::playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int) { m_effects.playEffect0(pos, comboKind, kind); }

void GameScene::labelTone(int hint) { m_effects.labelTone(hint); }

void GameScene::playHint(const std::list<BoxTile*>& tiles) { m_effects.playHint(tiles); }

// The count is kept in m_effects, so the board and the effects work on one value.
int GameScene::getEffectCount() const { return m_effects.effectCount(); }

void GameScene::setEffectCount(int count) { m_effects.setEffectCount(count); }

void GameScene::addAwardEffect(const AwardEffect& effect) { m_effects.addAwardEffect(effect); }

void GameScene::clearAwardEffects() { m_effects.clearAwardEffects(); }

int GameScene::updatePanel(TileType kind, int n) { return m_goals.updatePanel(kind, n); }

void GameScene::updateProgress(int count) { m_goals.updateProgress(count); }

void GameScene::propsRemoveColorBg() { m_props.propsRemoveColorBg(); }

void GameScene::updateProps() { m_props.updateProps(); }

void GameScene::setFruitMoving(bool moving) { m_swap.setFruitMoving(moving); }

void GameScene::updateJuice(float value, int phase) { m_companions.updateJuice(value, phase); }

void GameScene::updateEnery(float value, int phase) { m_companions.updateEnery(value, phase); }

void GameScene::updateSmallGirl(int state) { m_companions.updateSmallGirl(state); }

void GameScene::setFillCount(int count) { m_companions.setFillCount(count); }

void GameScene::girlsCutFruit(ze::Sprite* fruit, TileType kind) { m_fight.girlsCutFruit(fruit, kind); }

void GameScene::girlsHitBoss(int count) { m_fight.girlsHitBoss(count); }

bool GameScene::hasBoss() const { return m_fight.boss() != nullptr; }

// The step lives in m_guides; the board reads and changes the guides' own value through this pair.
int GameScene::getGuideStep() const { return m_guides.step(); }

void GameScene::setGuideStep(int step) { m_guides.setStep(step); }
