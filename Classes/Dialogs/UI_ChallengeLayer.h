#pragma once

#include "Data/PublicApi.h"
#include "Dialogs/ShopOpener.h"
#include "Scene/GiftBagHost.h"
#include "Scene/SceneChange.h"
#include "engine/scene/Layer.h"

namespace ze {
class Node;
}

// Whether a challenge type can be played (the detail panel then has a start button).
enum KISLOCK { KISLOCK_LOCKED = 0, KISLOCK_OPEN = 1 };

// The home screen of challenge mode: eight challenge types of score attack against a growing
// target, unlocked one after another by winning the newest. Choosing a type opens its detail
// panel (target, gold reward, the challenge props in stock); its start button costs 50 gold (the
// very first challenge is free), flies coins into the panel and starts the play. Coming back from
// a play it unlocks the next type after a win and reopens the panel the result screen asked for.
class UI_ChallengeLayer : public ze::Layer, public GiftBagHost, public ShopOpener {
public:
    static constexpr int kLayerTag = ScreenTag::Challenge;
    static constexpr int kTypes = 8;
    static constexpr int kSlots = 4;
    static constexpr int kGuidePulsedParts = 4;
    static constexpr int kStartPrice = 50;
    static constexpr int kGuideTag = 1111;
    static constexpr int kBuyTag = 122;
    static constexpr int kMallTag = 119;
    static constexpr int kPulseTag = 1;
    // How long the lock of a newly unlocked type takes to break before its panel opens.
    static constexpr float kUnlockSeconds = 2.1333334f;
    static constexpr int kUnlockWaitTag = 2;

    static UI_ChallengeLayer* create();
    bool init() override;

    void initUnlock();
    void initPanel();
    // Redraws the stock of every prop slot (after a purchase in the buy dialog).
    void updatePanel() override;
    void initButtons();
    void initGold() override;
    void initHeart() override;
    void updateLock();
    void lockAct();
    void onClickUnlock(int type, KISLOCK lock);
    void onStartGameClicked();
    void newGuide0();
    void newGuide1();
    void addBuy(int kind);
    void addMall();

    // The score type t must beat: 5000, 8000, 12000, ...
    static int targetScore(int type);
    // The gold reward of type after that many wins, unclamped (the screens show it clamped).
    static int rewardGold(int type, int wins);
    // The picture number and prop id of a detail panel slot.
    int slotPicture(int slot) const { return m_slots[slot][0]; }
    int slotProp(int slot) const { return m_slots[slot][1]; }

    bool isBusy() const { return m_busy; }
    // True while a newly unlocked type's lock breaks, before its panel opens.
    bool isUnlocking() const { return getActionByTag(kUnlockWaitTag) != nullptr; }
    ze::Node* getPanelMain() const { return m_panelMain; }
    // The detail panel's layout and its body.
    ze::Node* getDetail() const { return m_detail; }
    ze::Node* getDetailBody() const { return m_detailBody; }
    // The button of challenge type (0..7), wherever it is (the first guide holds type 0's).
    ze::Node* typeButton(int type) const;
    // The first-time guide on show, or null.
    ze::Node* getGuide() const { return getChildByTag(kGuideTag); }

private:
    void initTypeButtons();
    void initSlotButtons();
    void initStartButton();
    void returnFromPlay(int openGateGoal);
    void startPressed();
    void pulsePrice();
    void closeDetail();
    // Adds the dialog of kind over the screen under tag, unless one is there.
    void openOver(LayerNode kind, int arg, int tag);
    ze::Node* slotNode(int slot) const;
    ze::Node* detailNode(const char* name) const;
    // The only way out of this screen: the title or the play.
    static void changeScreen(SceneChangeEnum change);

    ze::Node* m_panelMain = nullptr;
    ze::Node* m_list = nullptr;
    ze::Node* m_detail = nullptr;
    ze::Node* m_detailBody = nullptr;
    float m_detailRestY = 0;
    bool m_busy = false;
    int m_slots[kSlots][2] = {};  // per slot: picture number, prop id
    float m_pulsedRest[kGuidePulsedParts] = {1, 1, 1, 1};  // the scales the first guide pulses from
};
