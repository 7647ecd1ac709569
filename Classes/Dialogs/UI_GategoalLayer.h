#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

// What the banner shows: the goals at the start of a play, or the goals met.
enum KGATEGOAL { KGATEGOAL_START = 0, KGATEGOAL_MET = 1 };

// The short banner that drops over the play: at the start it shows the level's goals (or the
// challenge's target), then flies each one to its place in the goal panel, where the scene
// reveals it; when the goals are met it shows the award banner. No input; gone after 1.9 s.
class UI_GategoalLayer : public ze::Layer {
public:
    static constexpr int kTag = 126;  // in the play scene's goal container
    static constexpr float kRaise = 480;
    static constexpr float kFlightY = 418;
    static constexpr float kLandingY = 913;

    static UI_GategoalLayer* create(int kind);

    void initPanel();
    // The banner has no buttons.
    void initButtons() {}

    // Goal list x, and where goal i of n starts and ends its flight (n clamped to 1..4).
    static float goalListX(int goals);
    static ze::Vec2 flightStart(int goals, int i);
    static ze::Vec2 flightEnd(int goals, int i);
    static const ze::Vec2 kTargetStart;
    static const ze::Vec2 kTargetEnd;

protected:
    UI_GategoalLayer() = default;
    bool initWithKind(int kind);

private:
    void flyGoals();
    // Moves picture from the banner to the goal container and flies it; on landing the scene
    // reveals goal panel.
    void fly(ze::Node* picture, const ze::Vec2& from, const ze::Vec2& to, int panel);

    ze::Node* m_panel = nullptr;
    ze::Node* m_bg = nullptr;
    int m_kind = KGATEGOAL_START;
};
