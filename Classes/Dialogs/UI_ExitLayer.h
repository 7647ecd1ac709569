#pragma once

#include "Host/PaymentLedger.h"
#include "engine/scene/Layer.h"

// The form: whether to leave, or the last rolled gift bag offered once more before leaving.
enum KEXIT { KEXIT_quit = 0, KEXIT_offer = 1 };

// The answer to the back key on the title and the result screen. "sure" leaves through the host
// (or, in the offer form, buys the bag, and the game ends once it is credited); "cancle" stays.
class UI_ExitLayer : public ze::Layer, public PaymentLedger::Listener {
public:
    static UI_ExitLayer* create(int form);
    ~UI_ExitLayer() override;

    // Opens the dialog of form over screen as the back-key moment where leaves it (z-order 8,
    // tag 111, at the origin), unless one is open there.
    static void openOn(ze::Node* screen, int form, int where);

    int form() const { return m_form; }
    ze::Node* panel() const { return m_panel; }
    // The back-key moment whose bag the offer sells (its price picks the feed id).
    void setOfferWhere(int where) { m_where = where; }
    int pendingRequest() const { return m_requestId; }

    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override;

protected:
    UI_ExitLayer() = default;
    bool initWithForm(int form);

private:
    void initButtons();
    void leave();
    void buy();
    void stay();

    ze::Node* m_panel = nullptr;
    int m_form = KEXIT_quit;
    int m_where = 9;
    int m_requestId = 0;
};
