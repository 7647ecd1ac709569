#pragma once

#include <string>

class GameScene;

namespace ze {
class Node;
}

// The juice and energy meters of the play screen's top panel, the girl who sips the juice and
// her spoken lines with scrolling captions. It works on the play scene's own members (the bars,
// the ripple and bead, the girl, the latches and counters), so it keeps no state and can be made
// wherever the scene needs it: CompanionMeters(scene).updateJuice(dt, 0).
class CompanionMeters {
public:
    static constexpr float kJuiceStart = 59.1f;
    static constexpr float kJuiceFloor = 18.2f;  // the drain stops here and the girl is sad
    static constexpr float kJuiceLow = 32.2f;    // below this she asks for fruit
    static constexpr float kJuiceHigh = 80;      // at this or more she is pleased
    static constexpr float kJuiceHighReset = 70;
    static constexpr float kJuicePerSecond = 81.8f / 48;
    static constexpr float kGainFactor = 1.7f;   // a goal fruit or a tile is worth 1.7 s of drain
    static constexpr float kEnergyPerSecond = 100.0f / 48;
    static constexpr float kRippleStart = 27;
    static constexpr float kRippleLowest = 4;
    static constexpr float kRippleHighest = 52;
    static constexpr float kMeterSeconds = 0.1f;   // a meter's move after a gain
    static constexpr float kCaptionRestX = 106;
    static constexpr int kLineCount = 5;
    static constexpr float kLineSeconds[kLineCount] = {4, 4, 4, 3, 3};
    static constexpr int kMeterMoveTag = 0x6d31;

    // Girl states: the index of her movement.
    enum GirlState { Happy = 0, Sad = 1, Talking = 2, Sipping = 3 };
    static constexpr const char* kGirlMovements[4] = {"kaixin", "shibai", "shuohua", "xiguozi"};

    explicit CompanionMeters(GameScene& scene) : m_scene(scene) {}

    void initJuice();
    void initEnery();
    void initSmallGirl();
    void initHorn();

    // Phase 0: the frame's drain, value = dt. Phase 1: value goal fruits arrived in the cup.
    void updateJuice(float value, int phase);
    // Phase 0: the frame's drain, value = dt. Phase 1: value tiles were removed.
    void updateEnery(float value, int phase);
    // The full energy meter turns a random tile into a line-clearing combo tile.
    void eneryAward();
    void updateSmallGirl(int state);
    // Speaks companion line index (0..4) unless the player muted her.
    void updateHorn(int index);

private:
    void drainJuice(float dt);
    void fillJuice(float goalFruits);
    bool inAwardTime() const;
    static std::string lineCaption(int index);

    GameScene& m_scene;
};
