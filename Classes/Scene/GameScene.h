#pragma once

#include <list>
#include <string>

#include "Scene/AwardEffect.h"
#include "Scene/CompanionMeters.h"
#include "Scene/GameBox.h"
#include "Scene/GameBoxDelegate.h"
#include "Scene/GiftBagHost.h"
#include "Scene/GoalPanel.h"
#include "Scene/GuideRunner.h"
#include "Scene/PlayEffects.h"
#include "Scene/PlayHost.h"
#include "Scene/PropBar.h"
#include "Scene/SisterFight.h"
#include "Scene/StoryPanels.h"
#include "Scene/SwapInput.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze {
class Event;
class Touch;
}  // namespace ze

// What operateAllSchedulerAndActions does to every node of a tree.
enum OperateFlag {
    PAUSE_ALL = 0,
    RESUME_ALL = 1,
};

// The layer of one play, in level or challenge mode: it builds the screen out of its parts (swap
// input, prop bar, effects, goal panel, companions, fight, guides, story), drives the board every
// frame and opens the dialogs that interrupt a play. Its layer tag is 13.
class GameScene : public ze::Layer, public GameBoxDelegate, public GiftBagHost, private PlayHost {
public:
    static constexpr int kLayerTag = 13;
    // The host's advertisement places of the play scene's set-up and of the pause menu.
    static constexpr int kPlayAdvertisement = 1002;
    static constexpr int kPauseAdvertisement = 1003;
    static constexpr int kResultTag = 123;
    static constexpr int kPauseTag = 124;
    static constexpr int kAddTimeTag = 125;
    static constexpr int kGateGoalTag = 126;
    static constexpr float kLayoutHeight = 960;
    static constexpr int kClockShakeTag = 2;
    // The play's layers of dialogs (pause, add time, result, guides): a gift dialog goes above
    // them and every layer under them (effects, hints, goals, props, story).
    static constexpr int kDialogLayerZOrder = 13;
    static constexpr int kGiftZOrder = kDialogLayerZOrder + 1;

    static GameScene* create();
    ~GameScene() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    bool init() override;
    virtual bool onTouchBegan(ze::Touch* touch, ze::Event* event);
    virtual void onTouchMoved(ze::Touch* touch, ze::Event* event);
    virtual void onTouchEnded(ze::Touch* touch, ze::Event* event);

    // --- set-up and lifecycle -----------------------------------------------------------------
    void boxUpdate() override;
    void pauseGame() override;
    void resumeGame() override;
    void operateAllSchedulerAndActions(ze::Node* node, OperateFlag flag);
    bool isUpdating() const { return m_isUpdating; }

    // --- dialogs ------------------------------------------------------------------------------
    void pauseCallback();
    void addTimeCallback(int offer) override;
    void addGategoal(int phase) override;
    void initGiftBag() override;
    void initGiftBag1() override;
    void addTime(int seconds, int offer);

    // Runs tutorial guide number n (see GuideRunner::show).
    void showGuide(int n);

    // --- the parts of the play ------------------------------------------------------------------
    GameBox* box() { return m_box; }
    const GameBox* box() const { return m_box; }
    SwapInput& swapInput() { return m_swap; }
    PropBar& props() { return m_props; }
    PlayEffects& effects() { return m_effects; }
    GoalPanel& goals() { return m_goals; }
    CompanionMeters& companions() { return m_companions; }
    SisterFight& fight() { return m_fight; }
    GuideRunner& guides() { return m_guides; }
    StoryPanels& story() { return m_story; }
    ze::Node* panelTop() const { return m_panelTop; }
    ze::Node* storyLayer() const { return m_storyLayer; }

    // --- what the board reads and writes -----------------------------------------------------------
    ze::Node* getSceneNode() override { return this; }
    void actionHint(const ze::Vec2& pos, int score, TileType kind) override;
    void playEffect0(const ze::Vec2& pos, int col, int row, TileType kind) override;
    void playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int unused) override;
    int updatePanel(TileType kind, int n) override;
    void updateProgress(int count) override;
    void updateJuice(float value, int phase) override;
    void updateEnery(float value, int phase) override;
    void girlsCutFruit(ze::Sprite* fruit, TileType kind) override;
    void girlsHitBoss(int count) override;
    void setFillCount(int count) override;
    void labelTone(int hint) override;
    void playHint(const std::list<BoxTile*>& tiles) override;
    void propsRemoveColorBg() override;
    void updateProps() override;
    void updateSmallGirl(int state) override;
    void newGuide6() override;
    void newGuide11() override;
    StartGiftBag getGiftBagState() const override { return m_giftBagState; }
    void setGiftBagState(StartGiftBag state) override { m_giftBagState = state; }
    // The gift-bag roll reports only its end (state 1).
    void setGiftBagState(int) override { m_giftBagState = StartGiftBag::Finished; }
    void setLastChanceState(int) override { m_lastChanceState = LastChanceBag::Rolled; }
    int giftDialogZOrder() const override { return kGiftZOrder; }
    void setFruitMoving(bool moving) override;
    int getEffectCount() const override;
    void setEffectCount(int count) override;
    bool hasBoss() const override;
    LastChanceBag getLastChanceState() const override { return m_lastChanceState; }
    int getGuideStep() const override;
    void setGuideStep(int step) override;
    void setTimerText(const std::string& text) override;
    void clearHintLayer() override;
    void addAwardEffect(const AwardEffect& effect) override;
    void clearAwardEffects() override;
    ze::Node* getEffectLayer() override { return m_effectLayer; }
    ze::Node* getDialogLayer() override { return m_dialogLayer; }
    // The layer the goal banner and the "goal reached" overlay open in.
    ze::Node* goalLayer() const { return m_goalLayer; }
    void stopUpdating() override;

    // Sets the text of a bitmap-font label, whichever label class the layout made.
    static void setLabelText(ze::Node* label, const std::string& text);

protected:
    GameScene() = default;

private:
    // PlayHost
    ze::Node* playNode() override { return this; }
    GameBox* board() override { return m_box; }
    void shakeClock() override;

    void initData();
    void initButtons();
    void updateHeart();
    void startPlay();
    void fitToScreen();

    // The parts, each with the nodes it works in; declared before use by the ones that call them.
    GoalPanel m_goals{*this};
    SisterFight m_fight{*this};
    PlayEffects m_effects{*this, m_goals, m_fight};
    PropBar m_props{*this};
    SwapInput m_swap{*this, m_props};
    CompanionMeters m_companions{*this};
    GuideRunner m_guides{*this, m_props, m_effects, m_goals};
    StoryPanels m_story{*this, m_companions, m_fight, m_guides};

    GameBox* m_box = nullptr;
    ze::Node* m_effectLayer = nullptr;
    ze::Node* m_hintLayer = nullptr;
    ze::Node* m_goalLayer = nullptr;
    ze::Node* m_propsLayer = nullptr;
    ze::Node* m_dialogLayer = nullptr;
    ze::Node* m_storyLayer = nullptr;
    ze::Node* m_panelTop = nullptr;
    ze::Node* m_timerLabel = nullptr;
    ze::Node* m_timePanel = nullptr;
    bool m_isUpdating = true;
    StartGiftBag m_giftBagState = StartGiftBag::NotRolled;
    LastChanceBag m_lastChanceState = LastChanceBag::NotRolled;
};
