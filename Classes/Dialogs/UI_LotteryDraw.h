#pragma once

#include <array>

#include "Host/PaymentLedger.h"
#include "engine/scene/Layer.h"

namespace ze {
class Ref;
}

// What getAward pays: the picked card, or every other card.
enum KAWARD { KAWARD_pick = 0, KAWARD_all = 1 };

// The card lottery after a won play: six prize cards are shown, turned face down and shuffled;
// the player picks one for free (weighted toward the cheapest prize), then all are turned face
// up and the other five are offered at once, free the first time and afterwards for a payment.
class UI_LotteryDraw : public ze::Layer, public PaymentLedger::Listener {
public:
    static constexpr int kCards = 6;
    static constexpr int kBuyAllFeedId = 8;
    static constexpr int kGoldKind = 5;
    static constexpr float kPickableAfter = 5.6f;  // seconds from set-up until the cards take a pick

    // The slot whose card the pick roll r (0..99) gives the picked slot.
    static int targetFor(int roll);
    // The prop a card kind pays (-1: gold).
    static int propOf(int kind);

    static UI_LotteryDraw* create();
    ~UI_LotteryDraw() override;
    // The lottery hears "getAwardAll" and its payment's answer only while it is on screen: one
    // that has left (even if something still holds it) pays nothing more.
    void onEnter() override;
    void onExit() override;

    void inidCard(int slot, int kind);
    void initImages();
    void cardFlip(ze::Node* card, int turns);
    void exchange(int a, int b);
    void randCard(int picked, int target);
    void getAward(KAWARD award);
    void getAward1(int slot);
    void initButtons();
    void NotificationCallback(ze::Ref* object);

    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override;

    int getPicked() const { return m_picked; }
    int kindAt(int slot) const { return m_kinds[slot]; }
    int amountAt(int slot) const { return m_amounts[slot]; }
    ze::Node* card(int slot) const;

protected:
    UI_LotteryDraw() = default;
    bool init() override;

private:
    void stopListening();
    void pick(int slot);
    void reveal();
    void flyOut(int slot, bool closesAfter);
    // The fly-outs of every other card; the lottery closes after the last.
    void showAll();
    void buyAll();
    void offerAgain();
    Product otherCards() const;
    ze::Node* face(int slot) const;

    ze::Node* m_panel = nullptr;
    int m_picked = -1;
    std::array<int, kCards> m_kinds{0, 1, 2, 3, 4, 5};
    std::array<int, kCards> m_amounts{1, 2, 1, 2, 1, 50};
    ze::Node* m_table = nullptr;
    bool m_allPaid = false;
    bool m_listening = false;
    int m_requestId = 0;  // the ledger's id of the payment awaited, 0 when none
};
