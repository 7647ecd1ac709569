#pragma once

#include "Dialogs/ShopOpener.h"
#include "engine/scene/Layer.h"

namespace ze {
class Node;
class ProgressTimer;
}  // namespace ze

// Which of the play's three add-time offers is being made: 0, 1 or 2.
enum KADDTIME { KADDTIME_0 = 0, KADDTIME_1 = 1, KADDTIME_2 = 2 };

// The last-chance offer over a play whose clock is nearly out: 40 more seconds for 50 gold. It
// shows how close the goals (or the target and the best score) are and counts ten seconds down
// on a ring round its buy button; when the count runs out the offer lapses and the play goes on
// to its end. A player short of gold is sent to the mall over the offer, and the count waits
// until the mall closes.
class UI_AddtimeLayer : public ze::Layer, public ShopOpener {
public:
    static constexpr int kPrice = 50;
    static constexpr int kSeconds = 40;
    static constexpr int kMallTag = 122;
    static constexpr int kRingTag = 100;
    static constexpr int kCountdownTag = 123;
    static constexpr int kSteps = 10;
    static constexpr float kStepSeconds = 0.95f;  // one number of the count

    static UI_AddtimeLayer* create(int offer);

    void initPanel();
    void initButtons();
    // Resumes the play under the offer and closes the offer.
    void exitCallBack();
    // Opens the mall over the offer; false when there is no mall to open.
    bool addMall();
    // The mall has closed: the count goes on from where it stopped and the offer shows again.
    void resumeLabel() override;

    int getOffer() const { return m_offer; }
    ze::Node* getPanelMain() const { return m_panelMain; }
    // The goal list's x for a number of goals (1..4).
    static float goalListX(int goals);

protected:
    UI_AddtimeLayer() = default;
    bool initWithOffer(int offer);

private:
    void buy();
    void startCountdown();
    ze::Node* bgNode(const char* name) const;

    ze::Node* m_panelMain = nullptr;
    ze::Node* m_bg = nullptr;
    ze::Node* m_timeLabel = nullptr;
    ze::ProgressTimer* m_ring = nullptr;
    int m_offer = 0;
    bool m_closed = false;
};
