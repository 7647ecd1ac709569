#pragma once

#include <list>
#include <vector>

#include "Scene/AwardEffect.h"
#include "Scene/BoxTile.h"
#include "engine/math/Vec2.h"

class GoalPanel;
class PlayHost;
class SisterFight;

namespace ze {
class Node;
}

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

// What the play screen shows of a removal: the pooled burst of every cell and line effects, the
// area bombs, the floating scores and the score counting up, the praise and start banners, and
// the move hint. Award-time combos wait here for their effects.
class PlayEffects {
public:
    PlayEffects(PlayHost& host, GoalPanel& goals, const SisterFight& fight) : m_host(host), m_goals(goals), m_fight(fight) {}

    // The layer of the pooled effects and the layer of the banners and the move hint.
    void attach(ze::Node* effectLayer, ze::Node* hintLayer);
    void initEffect();
    // The score label of the top panel, showing the session's score.
    void initScore(ze::Node* panelTop);

    void playEffect0(const ze::Vec2& pos, int col, int row, TileType kind);
    void playEffect0(const ze::Vec2& pos, int comboKind, TileType kind);
    void setComboEffect(ze::Node* effect, TileType kind);
    void actionHint(const ze::Vec2& pos, int score, TileType kind);
    void addScore(int points);
    void labelTone(int hint);
    void playHint(const std::list<BoxTile*>& tiles);
    void clearHints();

    void addAwardEffect(const AwardEffect& effect) { m_awardEffects.push_back(effect); }
    void clearAwardEffects() { m_awardEffects.clear(); }
    // Bursts played since the count was last set.
    int effectCount() const { return m_effectCount; }
    void setEffectCount(int count) { m_effectCount = count; }
    ze::Node* scoreLabel() const { return m_scoreLabel; }

private:
    void playThrottled(bool& flag, const char* sound, float seconds);
    ze::Node* freeLineEffect(bool& created);
    void runLineEffect(const ze::Vec2& pos, TileType kind, float rotation);
    bool inAwardTime() const;

    PlayHost& m_host;
    GoalPanel& m_goals;
    const SisterFight& m_fight;
    ze::Node* m_effectLayer = nullptr;
    ze::Node* m_hintLayer = nullptr;
    ze::Node* m_scoreLabel = nullptr;
    int m_effectCount = 0;
    std::vector<AwardEffect> m_awardEffects;
};
