#pragma once

#include <functional>
#include <string>

#include "Dialogs/ResultCredit.h"
#include "Scene/GiftBagHost.h"
#include "engine/scene/Layer.h"

namespace ze {
class Node;
class Sprite;
}  // namespace ze

// How the play ended.
enum KGATEMODE { KGATEMODE_s = 0, KGATEMODE_f = 1 };

// The screen that closes every play: it drops in over the play scene, shows the outcome (title,
// the score counted up and three stars after a win), a player card with an invented world rank,
// the new-best stamp and the rewards, then offers the ways back to the map or the challenge
// screen. Everything the play earned is credited and saved when the screen is created; the
// flights and count-ups only show it.
class UI_OverGateModeLayer : public ze::Layer, public GiftBagHost {
public:
    static constexpr int kTag = 123;  // in the play scene's dialog container
    static constexpr float kStarInterval = 0.8f;
    static constexpr int kRankTotal = 661600;
    static constexpr int kLotteryWhereLevel = 7;
    static constexpr int kLotteryWhereChallenge = 8;
    static constexpr int kBackKeyWhere = 10;

    static UI_OverGateModeLayer* create(int mode);

    void initGate();
    void initButtons(int mode);
    void actStar(int n);
    void numberAct(ze::Node* label, int index, int target);
    // 1 for scores below 5000 (and negative ones), one class more per 5000, at most 9.
    static int getWorldClass(int score);
    // trunc(lo + (hi - lo) * r) in single precision, r a draw of the C library's generator.
    static int getRandBetween(int lo, int hi);
    // The invented world rank of a class (0 outside 1..9), never better than 1st.
    static int getRandByRankDiff(int worldClass);
    // The share of the invented players that rank beats, 0..100.
    static int percentBeaten(int rank);
    void updateMostHighScore();
    void awardAct(int slot);
    void awardAct1();
    void awardCreateById(int slot, int id, int count);
    // A new picture of reward id, or null for an id without one.
    static ze::Sprite* getSpriteById(int id);
    void addLotteryDraw() override;
    void exitCallBack();

    bool won() const { return m_mode == KGATEMODE_s; }
    // The buttons take touches from the closing step of the intro on.
    bool buttonsReady() const { return m_buttonsReady; }
    int rankTab() const { return m_rankTab; }
    int rank() const { return m_rank; }
    const PlayCredit& credit() const { return m_credit; }

protected:
    UI_OverGateModeLayer() = default;
    bool initWithMode(int mode);

private:
    void showOutcome();
    void closingStep();
    void showRank();
    void onBackKey();
    // A coin trail from the top left along the spline to (x, 484); then done shows what it brought.
    void flyReward(int slot, ze::Sprite* picture, const std::function<void()>& done);
    void showReward(int slot, const std::string& text);
    void leave(int nextLevel, int openGateGoal);

    ze::Node* m_layout = nullptr;
    ze::Node* m_panel = nullptr;
    ze::Node* m_card = nullptr;
    float m_starInterval = kStarInterval;
    float m_counts[3] = {0, 0, 0};  // count-up accumulators: score, rank, percentage
    int m_rankTab = 0;
    int m_mode = KGATEMODE_s;
    int m_score = 0;  // the play's score, as the screen was made
    int m_rank = 0;
    bool m_buttonsReady = false;
    bool m_leaving = false;
    PlayCredit m_credit;
};
