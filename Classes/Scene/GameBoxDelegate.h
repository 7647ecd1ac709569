#pragma once

#include <list>
#include <string>

#include "Scene/AwardEffect.h"
#include "Scene/BoxTile.h"
#include "engine/math/Vec2.h"

namespace ze {
class Node;
class Sprite;
}

// The gift-bag roll at the start of a play (m_giftBagState): the board starts it on its first
// frame; the scene's roll reports when it has finished.
enum class StartGiftBag {
    NotRolled,
    Rolling,
    Finished,
};

// The last-chance gift-bag roll made when the clock runs out for the first time
// (m_lastChanceState): until it has been made, it comes before the add-time offers.
enum class LastChanceBag {
    NotRolled,
    Rolled,
};

// What the board asks of the play scene. GameScene implements it; the board inspector and the
// board tests run the same board against a recording stand-in.
class GameBoxDelegate {
public:
    virtual ~GameBoxDelegate() = default;

    // The scene node: fruit sprites are its children and the board's delayed steps run on it.
    virtual ze::Node* getSceneNode() = 0;

    // --- removal, combos and scores ---------------------------------------------------------
    // Adds score points with a floating number at pos.
    virtual void actionHint(const ze::Vec2& pos, int score, TileType kind) = 0;
    // Burst on one removed fruit of the cell (col, row).
    virtual void playEffect0(const ze::Vec2& pos, int col, int row, TileType kind) = 0;
    // Effect of a firing combo tile (the last argument is unused).
    virtual void playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int unused) = 0;
    // Counts n removed fruits of kind towards the level's goals; non-zero when this one counted.
    virtual int updatePanel(TileType kind, int n) = 0;
    virtual void updateProgress(int count) = 0;
    virtual void updateJuice(float value, int phase) = 0;
    virtual void updateEnery(float value, int phase) = 0;
    // Takes over a goal fruit's sprite, flies it to its panel and disposes of it.
    virtual void girlsCutFruit(ze::Sprite* fruit, TileType kind) = 0;
    virtual void girlsHitBoss(int count) = 0;
    virtual void setFillCount(int count) = 0;  // m_fillCount

    // --- the per-frame driver, play clock, award time and end of play ---------------------------
    virtual void initGiftBag() = 0;
    virtual void initGiftBag1() = 0;
    virtual void addGategoal(int phase) = 0;
    virtual void labelTone(int hint) = 0;  // a praise or banner kind of the scene's Hint
    virtual void playHint(const std::list<BoxTile*>& tiles) = 0;
    virtual void addTimeCallback(int offer) = 0;
    virtual void boxUpdate() = 0;
    virtual void propsRemoveColorBg() = 0;
    virtual void updateSmallGirl(int state) = 0;
    virtual void newGuide6() = 0;
    virtual void newGuide11() = 0;
    virtual StartGiftBag getGiftBagState() const = 0;  // m_giftBagState
    virtual void setGiftBagState(StartGiftBag state) = 0;
    virtual void setFruitMoving(bool moving) = 0;  // m_isFruitMoving
    virtual int getEffectCount() const = 0;  // m_effectCount
    virtual void setEffectCount(int count) = 0;
    virtual bool hasBoss() const = 0;  // m_boss is set
    virtual LastChanceBag getLastChanceState() const = 0;  // m_lastChanceState
    virtual int getGuideStep() const = 0;  // m_guideStep
    virtual void setGuideStep(int step) = 0;
    virtual void setTimerText(const std::string& text) = 0;  // m_timerLabel
    virtual void clearHintLayer() = 0;  // every child of m_hintLayer
    virtual void addAwardEffect(const AwardEffect& effect) = 0;  // m_awardEffects
    virtual void clearAwardEffects() = 0;
    virtual ze::Node* getEffectLayer() = 0;  // m_effectLayer
    virtual ze::Node* getDialogLayer() = 0;  // m_dialogLayer
    // Stops the scene's per-frame update and clears m_isUpdating.
    virtual void stopUpdating() = 0;
};
