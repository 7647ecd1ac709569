#pragma once

#include "engine/scene/Layer.h"

class StartScene;

// The title's free prize wheel: "start" spins the disc onto one of six segments of props, the
// prize flies in, and the wheel closes and restarts the title's wheel clock. A new player's first
// spin always stops on the same segment, and the first opening points a hand at "start".
class UI_WheelLayer : public ze::Layer {
public:
    static constexpr int kSegments = 6;
    struct Prize {
        int prop;
        int count;
        int picture;  // n of "f_wheel/wheel_prpos%d.png", which shows prop n
    };
    // The final angle of a draw x in [0, 60): the segment's angle, 60 .. 360.
    static int angleFor(float x);
    // The angle a spin stops at: a new player's first spin (firstWheelDone false) always 180.
    static int spinAngle(float x, bool firstWheelDone);
    static int indexOf(int angle) { return (angle / 60) % kSegments; }
    static Prize prizeOf(int index);

    static UI_WheelLayer* create(int kind);
    void onEnter() override;

    void initButtons();
    // Draws the final angle, keeps the segment it shows and returns the angle.
    int getProbability();
    void runRotateAction();
    void setButtonState();
    void endLottery();

    int getResultIndex() const { return m_resultIndex; }

protected:
    UI_WheelLayer() = default;
    bool initWithKind(int kind);

private:
    void spin();
    void leave();
    void closeAfterPrize();
    StartScene* title() const;

    ze::Node* m_layout = nullptr;
    ze::Node* m_panel = nullptr;
    ze::Node* m_holder = nullptr;
    int m_resultIndex = -1;
    bool m_leaving = false;
};
