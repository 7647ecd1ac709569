#pragma once

#include <list>
#include <string>
#include <vector>

#include "Scene/AwardEffect.h"
#include "Scene/GameBox.h"
#include "Scene/GameBoxDelegate.h"
#include "Scene/GiftBagHost.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze {
class Event;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace ze

// Praise and banner kinds of labelTone.
enum Hint {
    kAmazing = 0,
    kCate = 1,
    kCool = 2,
    kWonderful = 3,
    kWin = 4,
    kReady = 5,
    kAwardTime = 6,
    kGo = 7,
};

// What operateAllSchedulerAndActions does to every node of a tree.
enum OperateFlag {
    PAUSE_ALL = 0,
    RESUME_ALL = 1,
};

// The layer of one play, in level or challenge mode: it builds the screen, drives the board every
// frame, turns touches into swaps, shows effects, scores, goals and progress, runs the prop bar
// and opens the dialogs that interrupt a play. Its layer tag is 13.
class GameScene : public ze::Layer, public GameBoxDelegate, public GiftBagHost {
public:
    static constexpr int kLayerTag = 13;
    static constexpr int kResultTag = 123;
    static constexpr int kPauseTag = 124;
    static constexpr int kBuyTag = 124;
    static constexpr int kAddTimeTag = 125;
    static constexpr int kGateGoalTag = 126;
    static constexpr int kPropButtonTag = 10;
    static constexpr int kBadgeTag = 100;
    static constexpr float kDragDistance = 50;
    static constexpr float kSwapSeconds = 0.2f;
    static constexpr float kLayoutHeight = 960;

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
    void initData();
    void initButtons();
    void boxUpdate() override;
    void pauseGame();
    void resumeGame() override;
    void operateAllSchedulerAndActions(ze::Node* node, OperateFlag flag);
    void updateHeart();

    // --- dialogs ------------------------------------------------------------------------------
    void pauseCallback();
    void addTimeCallback(int offer) override;
    void addBuy(int kind);
    void addGategoal(int phase) override;
    void initGiftBag() override;
    void initGiftBag1() override;
    void addTime(int seconds, int offer);

    // --- touch and swapping ---------------------------------------------------------------------
    ze::Vec2 GetLocationFromTouch(ze::Touch* touch) const;
    bool operateonTile(const ze::Vec2& point);
    void moveToLeft();
    void moveToRight();
    void moveToUp();
    void moveToDown();
    void changeTileCD(BoxTile* a, BoxTile* b);
    void checkSenderandDataCD(void* tile);
    void changeTileDC(BoxTile* a, BoxTile* b);
    void backReset(ze::Node* node, void* data);
    void oneClickShine(ze::Sprite* sprite);

    // --- effects, praise and scoring ------------------------------------------------------------
    void initEffect();
    void playEffect0(const ze::Vec2& pos, int col, int row, TileType kind) override;
    void playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int unused) override;
    void setComboEffect(ze::Node* effect, TileType kind);
    void actionHint(const ze::Vec2& pos, int score, TileType kind) override;
    void addScore(int points);
    void labelTone(int hint) override;
    void playHint(const std::list<BoxTile*>& tiles) override;

    // --- goals, progress and high score ---------------------------------------------------------
    void initPanel();
    void initProgress();
    void visiblePanelById(int i);
    int updatePanel(TileType kind, int n) override;
    void updateProgress(int count) override;
    void addGoldOK();
    void addMostHightScore();

    // --- props ----------------------------------------------------------------------------------
    void initProps();
    void updateProps() override;
    void propsCallBack(int slot);
    void propsChallenge(int slot);
    void propsHammer();
    void propsExchange();
    void propsMagic();
    void propsReset();
    void propsAddtime();
    void propsColorBg(const ze::Vec2& panelPos, const ze::Vec2& buttonPos, int slot);
    void propsRemoveColorBg() override;

    // --- companions and meters -------------------------------------------------------------------
    void initJuice();
    void initEnery();
    void initSmallGirl();
    void initHorn();
    void updateJuice(float value, int phase) override;
    void updateEnery(float value, int phase) override;
    void eneryAward();
    void updateSmallGirl(int state) override;
    void updateHorn(int index);
    void girlsCutFruit(ze::Sprite* fruit, TileType kind) override;
    void girlsHitBoss(int count) override;
    void setFillCount(int count) override { m_fillCount = count; }
    ze::Node* addSister(ze::Node* parent);
    ze::Node* addGirl(ze::Node* parent);
    ze::Node* addBoss(ze::Node* parent);
    ze::Node* addBossEnter(ze::Node* parent);

    // --- guides and story ------------------------------------------------------------------------
    void newGuide0();
    void newGuide1();
    void newGuide2();
    void newGuide3();
    void newGuide4();
    void newGuide5();
    void newGuide6() override;
    void newGuide7();
    void newGuide8();
    void newGuide9();
    void newGuide10();
    void newGuide11() override;
    void newGuide12();
    void newGuide13();
    void newGuide14();
    void newGuide15();
    void newGuide16();
    void newGuide17();
    void newGuide18();
    void newGuide19();
    void newGuide20();
    void newGuide21();
    void initDialog(int panel);
    void addListener(ze::Node* layer, int nextPanel);

    // Swings node to +-a, +-b, +-c degrees and back in twelve steps of 0.08 s (action tag).
    void wobble(ze::Node* node, float a, float b, float c, int tag);
    static constexpr int kClockShakeTag = 2;

    // --- what the board reads and writes -----------------------------------------------------------
    ze::Node* getSceneNode() override { return this; }
    StartGiftBag getGiftBagState() const override { return m_giftBagState; }
    void setGiftBagState(StartGiftBag state) override { m_giftBagState = state; }
    // The gift-bag roll reports only its end (state 1).
    void setGiftBagState(int) override { m_giftBagState = StartGiftBag::Finished; }
    void setLastChanceState(int) override { m_lastChanceState = LastChanceBag::Rolled; }
    void setFruitMoving(bool moving) override { m_isFruitMoving = moving; }
    int getEffectCount() const override { return m_effectCount; }
    void setEffectCount(int count) override { m_effectCount = count; }
    bool hasBoss() const override { return m_boss != nullptr; }
    LastChanceBag getLastChanceState() const override { return m_lastChanceState; }
    int getGuideStep() const override { return m_guideStep; }
    void setGuideStep(int step) override { m_guideStep = step; }
    void setTimerText(const std::string& text) override;
    void clearHintLayer() override;
    void addAwardEffect(const AwardEffect& effect) override { m_awardEffects.push_back(effect); }
    void clearAwardEffects() override { m_awardEffects.clear(); }
    ze::Node* getEffectLayer() override { return m_effectLayer; }
    ze::Node* getDialogLayer() override { return m_dialogLayer; }
    void stopUpdating() override;

    // Sets the text of a bitmap-font label, whichever label class the layout made.
    static void setLabelText(ze::Node* label, const std::string& text);
    // The prop button of a slot (tag 10 in "panel%d" of the prop bar), or null.
    ze::Node* propButton(int slot) const;

    bool m_swapBackHalfDone = false;
    bool m_isFruitMoving = false;
    GameBox* m_box = nullptr;
    BoxTile* m_selectedTile = nullptr;
    BoxTile* m_firstArrivedTile = nullptr;
    ze::Vec2 m_touchBegin;
    ze::Node* m_effectLayer = nullptr;
    ze::Node* m_hintLayer = nullptr;
    ze::Node* m_goalLayer = nullptr;
    ze::Node* m_propsLayer = nullptr;
    ze::Node* m_dialogLayer = nullptr;
    ze::Node* m_storyLayer = nullptr;
    ze::Node* m_panelTop = nullptr;
    ze::Node* m_panelBottom = nullptr;
    ze::Node* m_panelTopCut = nullptr;
    int m_effectCount = 0;
    ze::Node* m_scoreLabel = nullptr;
    ze::Node* m_timerLabel = nullptr;
    ze::Node* m_goalLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    ze::Node* m_highScoreLabel = nullptr;
    ze::Node* m_sister = nullptr;
    ze::Node* m_timePanel = nullptr;
    ze::Node* m_challengeGoalPanel = nullptr;
    ze::Node* m_boss = nullptr;
    ze::Node* m_slash = nullptr;
    bool m_isUpdating = true;
    std::vector<AwardEffect> m_awardEffects;
    int m_propMode = 0;
    float m_pressScale = 1.14f;
    ze::Sprite* m_exchangeMarkFrom = nullptr;
    ze::Sprite* m_exchangeMarkTo = nullptr;
    float m_cutSoundInterval = 0.1f;
    bool m_isCutSoundPlaying = false;
    float m_attackSoundInterval = 0.1f;
    bool m_isAttackSoundPlaying = false;
    int m_voiceId = -1;
    ze::ProgressTimer* m_juiceBar = nullptr;
    ze::ProgressTimer* m_energyBar = nullptr;
    ze::ProgressTimer* m_progressBar = nullptr;
    ze::Node* m_girl = nullptr;
    ze::Node* m_bead = nullptr;
    ze::Node* m_ripple = nullptr;
    int m_girlState = 3;
    bool m_isHornBusy = false;
    bool m_juiceLowLatch = false;
    bool m_juiceMidLatch = false;
    bool m_juiceHighLatch = false;
    int m_hornCount = 0;
    int m_fillCount = 0;
    bool m_targetReached = false;
    int m_bossIndex = 0;
    int m_bossHits = 0;
    StartGiftBag m_giftBagState = StartGiftBag::NotRolled;
    LastChanceBag m_lastChanceState = LastChanceBag::NotRolled;
    int m_guideStep = 0;
    bool m_IsUsingHammer = false;

protected:
    GameScene() = default;

private:
    // One prop slot's stock key in the current mode.
    static int propKey(int slot);
    bool isSlotLocked(int slot) const;
    void buildBadges(ze::Node* parent, const ze::Vec2& at, int slot, int z);
    void setPropButtonLook(int slot, bool armed);
    // Disarms an armed prop that was used on the board.
    void propUsed(int slot);
    void pressPropButton(int slot);
    void playThrottled(bool& flag, const char* sound, float seconds);
    void replaceCaption(const std::string& picture, int goalText);
    void fireTappedTile(BoxTile* tile, int combo);
    ze::Node* freeLineEffect(bool& created);
    void runLineEffect(const ze::Vec2& pos, TileType kind, float rotation);
    void startPlay();
    void fitToScreen();
};
