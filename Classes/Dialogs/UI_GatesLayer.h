#pragma once

#include "engine/scene/Layer.h"

namespace ze {
class Node;
}

// The dialog's argument; only 0 is used and it changes nothing.
enum KGATESLAYER { KGATESLAYER_0 = 0 };

// The level-start dialog of level mode, over the map: the level's goals, four prop slots with the
// player's stock, and the start button with the heart cost. Starting takes the hearts, flies a
// heart to the button and asks for the play; without enough hearts it opens the mall instead.
class UI_GatesLayer : public ze::Layer {
public:
    static constexpr int kTag = 122;      // on the map
    static constexpr int kBuyTag = 123;   // the buy dialog over this one
    static constexpr int kMallTag = 120;  // the mall over this one
    static constexpr int kSlots = 4;
    static constexpr int kPulseTag = 1;   // the heart cost's pulse
    static constexpr float kSecondsPerHeart = 120;

    static UI_GatesLayer* create(int kind);

    void initPanel();
    // Redraws the stock of every slot (after a purchase in the buy dialog).
    void updatePanel();
    void initButtons();
    void onStartGameClicked();
    void addBuy(int kind);
    void addMall();

    // The prop a slot offers: 0, 1, 2 and 3, or 4 in slot 3 half of the time.
    int slotProp(int slot) const { return m_slots[slot][1]; }
    static bool isSlotLocked(int slot, int unlockedLevels) { return slot >= 2 && unlockedLevels < slot; }
    // The goal list's x for a number of goals (1..4).
    static float goalListX(int goals);
    bool isBusy() const { return m_busy; }

protected:
    UI_GatesLayer() = default;
    bool initWithKind(int kind);

private:
    void initSlots();
    void initGuide(ze::Node* bg);
    void initStartButton(ze::Node* bg);
    void initSlotButtons();
    void start();
    void pulseCost();
    void close();
    ze::Node* slotNode(int slot) const;
    void showStock(int slot);

    ze::Node* m_layout = nullptr;
    ze::Node* m_panel = nullptr;
    ze::Node* m_bg = nullptr;
    ze::Node* m_handHolder = nullptr;
    bool m_busy = false;
    bool m_closing = false;
    int m_slots[kSlots][2] = {};  // per slot: picture number, prop id
};
