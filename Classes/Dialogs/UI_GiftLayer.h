#pragma once

#include "Host/PaymentLedger.h"
#include "engine/scene/Layer.h"

// The gift-bag offer the gift-bag roll opens at a moment of the game (session().giftWhere): a free
// bag or a bag sold for real money; at the moment the play time is nearly out (where-code 14) the
// time bag, which also adds play seconds. Closing hands the moment back to the roll (the next bag
// type may be offered) or, at the back-key moments, to the exit dialog.
class UI_GiftLayer : public ze::Layer, public PaymentLedger::Listener {
public:
    static UI_GiftLayer* create();
    ~UI_GiftLayer() override;

    void initButtons();
    void initButtons1(int bagType);
    void getAward();
    void needToHideCloseButton(bool hide);
    void exitCallBack();

    int where() const { return m_where; }
    int bagType() const { return m_bagType; }
    bool isTimeBag() const;
    // The button the offer is taken with (the gift bag's main button, the time bag's "start").
    ze::Node* mainButton() const { return m_mainButton; }
    ze::Node* closeButton() const { return m_closeButton; }
    int pendingRequest() const { return m_requestId; }

    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override;

protected:
    UI_GiftLayer() = default;
    bool initWithWhere(int where);

private:
    bool setUpGiftBag(ze::Node* layout);
    bool setUpTimeBag(ze::Node* layout);
    void take();
    // What only a payout at this moment does beyond the ledger's credit: the time bag's seconds
    // and, at the back key, the note that the bag was received.
    void afterPayout();
    void wireClose();

    ze::Node* m_panel = nullptr;  // "Panel_main"
    ze::Node* m_child = nullptr;  // "Panel_child"
    ze::Node* m_mainButton = nullptr;
    ze::Node* m_closeButton = nullptr;
    int m_where = -1;
    int m_bagType = 0;
    int m_notReceived = 1;
    int m_requestId = 0;
    bool m_closing = false;
};
