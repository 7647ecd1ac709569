#pragma once

#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

class GoalPanel;
class PlayEffects;
class PlayHost;
class PropBar;

namespace ze {
class Node;
}

// The tutorial guides of the first plays: levels 1 to 4 in level mode, the first plays of
// challenge types 0, 1 and 2. A guide is one node (tag kGuideTag) in the scene's dialog layer
// holding a mask that leaves one spot open and a pointing hand; a touch on the spot removes the
// guide and moves the lesson on. The guides press props and point at the score and the target,
// so they are given the prop bar, the effects (the score label) and the goal panel.
class GuideRunner {
public:
    static constexpr int kGuideTag = 1111;
    static constexpr float kSlideDistance = 540;
    static constexpr float kSlideSeconds = 0.1f;
    static constexpr float kAutoCloseSeconds = 3;

    GuideRunner(PlayHost& host, PropBar& props, const PlayEffects& effects, const GoalPanel& goals)
        : m_host(host), m_props(props), m_effects(effects), m_goals(goals)
    {
    }

    // The layer the guides show in.
    void attach(ze::Node* dialogLayer);
    // Runs guide number (0-18 and 20; 19, 21 and unknown numbers do nothing).
    void show(int number);
    // A touch on the board ended, a tap or a drag: before the clock runs, the lessons of level 1
    // and of the first challenge move on.
    void touchEnded(bool tap);
    // How far the first lessons have come: 0 at the start, 1 after the first drag, 7 and 8 in
    // the first challenge.
    int step() const { return m_guideStep; }
    void setStep(int step) { m_guideStep = step; }
    bool isShowing() const;
    // The guide node on show, or null.
    ze::Node* current() const;
    void removeGuide();

    // A clear spot that leaves one rectangle open over a cell or a prop button.
    struct Spot {
        int number;
        ze::Rect rect;
        bool swallow;      // the spot keeps the touch from what lies under it
        bool dragHand;     // the hand shows a drag rather than a press
        ze::Vec2 hand;
        bool onBegan;      // the touch phase on the spot that moves the lesson on: began or ended
        float handDelay;   // the hand appears this late (seconds)
    };

private:
    ze::Node* openGuide(int number);
    // A clear spot over a cell or a prop button; onSpot runs on the chosen touch phase.
    ze::Node* hollowGuide(const Spot& spot, const std::function<void()>& onSpot);
    // A darkened screen with a circle at circle; any touch, or kAutoCloseSeconds, shows guide next.
    void blurGuide(int number, const ze::Vec2& circle, const ze::Vec2& hand, int next);

    void clockGuide();
    void scoreGuide();
    void propHintGuide(int number);
    void challengeScoreGuide();

    static bool isTutorialLevel(int level, int counter);

    PlayHost& m_host;
    PropBar& m_props;
    const PlayEffects& m_effects;
    const GoalPanel& m_goals;
    ze::Node* m_dialogLayer = nullptr;
    int m_guideStep = 0;
};
