#pragma once

#include <string>

#include "Scene/BoxTile.h"

class PlayHost;

namespace ze {
class Node;
class ProgressTimer;
}  // namespace ze

// The goals of the play screen's top panel: in level mode one panel per goal fruit counting
// down, in challenge mode the target score and, once it is beaten, the high score sign; and the
// star progress bar of both. When every level goal is met the award time begins.
class GoalPanel {
public:
    static constexpr int kMaxGoals = 4;
    static constexpr int kWobbleTag = 1;

    explicit GoalPanel(PlayHost& host) : m_host(host) {}

    // The top panel holding the goal panels, and the layer of the "goal reached" overlay.
    void attach(ze::Node* panelTop, ze::Node* goalLayer);
    void initPanel();
    void initProgress();
    // Shows goal i (its fruit and count) as the goal banner names it.
    void visiblePanelById(int i);
    // Counts n removed fruits of kind towards the goals; 1 when one of them counted.
    int updatePanel(TileType kind, int n);
    void updateProgress(int count);

    ze::Node* challengeGoalPanel() const { return m_challengeGoalPanel; }
    // The count label of goal i (0..3), or null.
    ze::Node* goalLabel(int i) const { return i >= 0 && i < kMaxGoals ? m_goalLabels[i] : nullptr; }
    ze::ProgressTimer* progressBar() const { return m_progressBar; }

private:
    void addGoldOK();
    void addMostHightScore();
    void replaceCaption(const std::string& picture, int goalText);

    PlayHost& m_host;
    ze::Node* m_panelTop = nullptr;
    ze::Node* m_goalLayer = nullptr;
    ze::Node* m_goalLabels[kMaxGoals] = {nullptr, nullptr, nullptr, nullptr};
    ze::Node* m_challengeGoalPanel = nullptr;
    ze::Node* m_highScoreLabel = nullptr;
    ze::ProgressTimer* m_progressBar = nullptr;
    bool m_targetReached = false;
};
