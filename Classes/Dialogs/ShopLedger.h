#pragma once

#include "Host/PaymentLedger.h"

class GameScene;
namespace ze {
class Node;
}

// The shop's side of the payment ledger. At start-up it tells the ledger how each shop product
// is credited and puts a listener behind every shop channel for the answers that arrive while no
// dialog of that channel is open: the credit is the ledger's (already saved), this only shows it,
// refreshing the gold of the screens open then, and gives a time bag's seconds to the play it was
// bought in if that play is still going (else they wait for the next play, TimeBagSeconds).
class ShopLedger {
public:
    // Once the bridge has started, before its first poll.
    static void install();
    // Asks the host to charge feedId for product on channel; the request's id, 0 when nothing
    // was asked (no ledger, or the ledger refused the request; both logged).
    static int request(PayChannel channel, int feedId, const Product& product);
    // An open dialog takes its channel's answers until it leaves (at the latest when it is
    // destroyed); then the dialog below it of the same channel, or the late listener, does.
    static void listen(PayChannel channel, PaymentLedger::Listener* dialog);
    static void leave(PayChannel channel, PaymentLedger::Listener* dialog);
    static bool isWaiting(PayChannel channel);
    // An open dialog hands on an answer to a request that is not its own (one from a dialog of
    // its channel that has closed): shown as any late credit is.
    static void settleLate(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome);
    // The time bag closed with request still unanswered: an approval gives its seconds to play
    // while play is still open.
    static void keepTimeBag(int requestId, GameScene* play);
    // Redraws the gold of every screen and shop dialog under root (the running scene by default).
    static void refreshGold(ze::Node* root = nullptr);
};
