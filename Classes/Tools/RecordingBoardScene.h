#pragma once

#include <set>
#include <string>
#include <vector>

#include "Scene/GameBox.h"
#include "Tools/BoardEvent.h"
#include "Scene/GameBoxDelegate.h"
#include "Scene/GameBoxObserver.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

// A stand-in for the play scene that records every call the board makes, so that the board
// can run with no play scene (the board inspector and the board tests). Its scene node is a
// running node, so sprites and delayed steps behave as they do in the game.
class RecordingBoardScene : public GameBoxDelegate, public GameBoxObserver {
public:
    RecordingBoardScene();
    ~RecordingBoardScene() override;

    // Fruits of these kinds count towards a goal (updatePanel returns 1 for them).
    void setGoalKinds(std::set<int> kinds) { m_goalKinds = std::move(kinds); }
    const std::vector<BoardEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    // The events of the given type, in call order.
    std::vector<BoardEvent> eventsOfType(std::string_view type) const;
    int totalScore() const;
    const std::string& timerText() const { return m_timerText; }
    const std::vector<AwardEffect>& awardEffects() const { return m_awardEffects; }
    // What getLastChanceState() answers.
    void setLastChanceState(LastChanceBag state) { m_lastChanceState = state; }

    // Steps the engine's actions by seconds of game time, in frames of 1/60 s.
    static void advance(float seconds);
    // Steps until no fall of the board is running (at most maxSeconds); false if one still is.
    static bool completeFalls(const GameBox& box, float maxSeconds = 10);

    ze::Node* getSceneNode() override { return m_root.get(); }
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

    void initGiftBag() override { record("initGiftBag"); }
    void initGiftBag1() override { record("initGiftBag1"); }
    void addGategoal(int phase) override { record("addGategoal", phase); }
    void labelTone(int hint) override { record("labelTone", hint); }
    void playHint(const std::list<BoxTile*>& tiles) override { record("playHint", static_cast<int>(tiles.size())); }
    void addTimeCallback(int offer) override { record("addTimeCallback", offer); }
    void boxUpdate() override
    {
        record("boxUpdate");
        m_updating = true;
    }
    void propsRemoveColorBg() override { record("propsRemoveColorBg"); }
    void updateSmallGirl(int state) override { record("updateSmallGirl", state); }
    void newGuide6() override { record("newGuide6"); }
    void newGuide11() override { record("newGuide11"); }
    StartGiftBag getGiftBagState() const override { return m_giftBagState; }
    void setGiftBagState(StartGiftBag state) override { m_giftBagState = state; }
    void setFruitMoving(bool moving) override { m_fruitMoving = moving; }
    int getEffectCount() const override { return m_effectCount; }
    void setEffectCount(int count) override { m_effectCount = count; }
    bool hasBoss() const override { return true; }
    LastChanceBag getLastChanceState() const override { return m_lastChanceState; }
    int getGuideStep() const override { return m_guideStep; }
    void setGuideStep(int step) override { m_guideStep = step; }
    void setTimerText(const std::string& text) override { m_timerText = text; }
    void clearHintLayer() override { record("clearHintLayer"); }
    void addAwardEffect(const AwardEffect& effect) override { m_awardEffects.push_back(effect); }
    void clearAwardEffects() override { m_awardEffects.clear(); }
    ze::Node* getEffectLayer() override { return m_root.get(); }
    ze::Node* getDialogLayer() override { return m_root.get(); }
    void stopUpdating() override
    {
        record("stopUpdating");
        m_updating = false;
    }
    // Whether the scene would still call the board's per-frame step.
    bool isUpdating() const { return m_updating; }

    void removalStarted(int count) override;
    void comboTileMade(const BoxTile& tile) override;

private:
    void record(const char* type, int count = 0);

    ze::RefPtr<ze::Node> m_root;
    std::vector<BoardEvent> m_events;
    std::set<int> m_goalKinds;
    std::vector<AwardEffect> m_awardEffects;
    std::string m_timerText;
    StartGiftBag m_giftBagState = StartGiftBag::Finished;
    int m_effectCount = 0;
    int m_guideStep = -1;
    LastChanceBag m_lastChanceState = LastChanceBag::Rolled;
    bool m_fruitMoving = false;
    bool m_updating = true;
};
