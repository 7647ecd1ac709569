#pragma once

#include <string>

class PlayHost;

namespace ze {
class Node;
class ProgressTimer;
}  // namespace ze

// The juice and energy meters of the play screen's top panel, the girl who sips the juice and
// her spoken lines with scrolling captions.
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

    explicit CompanionMeters(PlayHost& host) : m_host(host) {}

    // The top panel holding the girl, her cup and horn, and the layer of the award streak.
    void attach(ze::Node* panelTop, ze::Node* effectLayer);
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
    // The girl, her cup, shadows and meters show (level mode, the first challenge) or hide.
    void showCompanions(bool visible);

    ze::ProgressTimer* juiceBar() const { return m_juiceBar; }
    ze::ProgressTimer* energyBar() const { return m_energyBar; }
    ze::Node* ripple() const { return m_ripple; }
    int girlState() const { return m_girlState; }
    // She is speaking a line or has just spoken one, so she says nothing new.
    bool isHornBusy() const { return m_isHornBusy; }
    void setHornBusy(bool busy) { m_isHornBusy = busy; }
    int hornCount() const { return m_hornCount; }
    int voiceId() const { return m_voiceId; }
    void setFillCount(int count) { m_fillCount = count; }
    // The juice marks passed since the juice last rose above them: low (sad), middle (asking).
    bool lowLineSpoken() const { return m_juiceLowLatch; }
    bool midLineSpoken() const { return m_juiceMidLatch; }

private:
    void drainJuice(float dt);
    void fillJuice(float goalFruits);
    bool inAwardTime() const;
    static std::string lineCaption(int index);
    ze::Node* hornPanel() const;
    // Every caption back at rest, hidden, none scrolling.
    void resetCaptions();
    // Ends the line being spoken: voice, caption and horn.
    void silence();

    PlayHost& m_host;
    ze::Node* m_panelTop = nullptr;
    ze::Node* m_effectLayer = nullptr;
    ze::ProgressTimer* m_juiceBar = nullptr;
    ze::ProgressTimer* m_energyBar = nullptr;
    ze::Node* m_ripple = nullptr;
    ze::Node* m_bead = nullptr;
    ze::Node* m_girl = nullptr;
    int m_girlState = Sipping;
    bool m_isHornBusy = false;
    bool m_juiceLowLatch = false;
    bool m_juiceMidLatch = false;
    bool m_juiceHighLatch = false;
    int m_hornCount = 0;
    int m_fillCount = 0;
    int m_voiceId = -1;
};
