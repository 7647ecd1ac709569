#pragma once

#include "Host/PaymentLedger.h"
#include "engine/scene/Layer.h"

namespace ze {
class Sprite;
}

// The tab to select first (the mall shows the item bags on opening whatever is asked).
enum KMALL { KMALL_gold = 0, KMALL_bag = 1, KMALL_props = 2 };

// The shop: gold packs and item bags for real money (through the payment ledger), props and
// hearts for gold (through the buy dialog). Added to its opener under the opener's tag, which
// picks what is refreshed when the mall closes.
class UI_MallLayer : public ze::Layer, public PaymentLedger::Listener {
public:
    static constexpr int kChallengeTag = 119;
    static constexpr int kGatesTag = 120;
    static constexpr int kMapTag = 121;
    static constexpr int kAddTimeTag = 122;
    static constexpr int kBuyTag = 123;
    static constexpr int kBuyDialogTag = 125;  // the buy dialog over the mall
    static constexpr int kTabs = 3;
    static constexpr int kPropItems = 11;

    static UI_MallLayer* create(int kind);
    ~UI_MallLayer() override;

    void initProps();
    void updateList(int tab);
    void initButtons(int tab);
    void initGold();
    static ze::Sprite* getSpriteById(int id);
    void addBuy(int kind);
    void exitCallBack();

    // Gold for prop item k of the props tab, and the buy-dialog kind it opens.
    static int propPrice(int item);
    static int propBuyKind(int item);
    // The feed id of gold pack i (0..3) and of bag i (0..2).
    static int packFeedId(int pack) { return pack + 4; }
    static int bagFeedId(int bag) { return bag + 1; }

    int currentTab() const { return m_curTab; }
    ze::Node* list(int tab) const;
    // The panel of bag i in the bags list, or null (bag 0 leaves after its first purchase).
    ze::Node* bagPanel(int bag) const;

    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override;

protected:
    UI_MallLayer() = default;
    bool initWithKind(int kind);

private:
    void setTabFace(int tab, bool selected);
    void pay(int feedId);
    void refreshOpener();
    void removeNewPlayerBag();

    ze::Node* m_layout = nullptr;
    ze::Node* m_panel = nullptr;   // "Panel_main"
    ze::Node* m_top = nullptr;     // "panel_top"
    ze::Node* m_middle = nullptr;  // "panel_middle"
    int m_curTab = 0;
    bool m_closing = false;
};
