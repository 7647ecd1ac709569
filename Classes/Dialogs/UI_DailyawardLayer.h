#pragma once

#include "engine/scene/Layer.h"

// The dialog's argument; it changes nothing.
enum KDAILYAWARD { KDAILYAWARD_0 = 0 };

// The daily login reward: a cycle of nine days of props, the days already collected stamped,
// today's framed; "sure" pays today's and moves the streak on, "exit" leaves it for later.
class UI_DailyawardLayer : public ze::Layer {
public:
    static constexpr int kDays = 9;
    struct Prize {
        int prop;
        int count;
    };
    // The prize of day index day (0..8).
    static Prize dayPrize(int day);

    static UI_DailyawardLayer* create(int kind);
    void onEnter() override;

    void initPanel();
    void initButtons();

protected:
    UI_DailyawardLayer() = default;
    bool initWithKind(int kind);

private:
    void collect();
    void leave();

    ze::Node* m_panel = nullptr;
    ze::Node* m_bg = nullptr;
    bool m_closed = false;
};
