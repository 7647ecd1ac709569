#pragma once

#include "Scene/GiftBagHost.h"

namespace ze {
class Node;
}

// The random roll that decides whether a gift-bag offer is shown at a moment of the game (the
// where-code), and what that moment does when none is: the play goes on, the lottery or the exit
// dialog opens. The chances are the host's, per where-code and bag.
class GiftBagRoll {
public:
    // The moments, by where-code.
    static constexpr int kWhereTitle = 0;
    static constexpr int kWhereMap = 1;
    static constexpr int kWhereChallenge = 2;
    static constexpr int kWhereGates = 3;
    static constexpr int kWhereChallengeDetail = 4;
    static constexpr int kWhereLevelPlay = 5;
    static constexpr int kWhereChallengePlay = 6;
    static constexpr int kWhereLevelWon = 7;
    static constexpr int kWhereChallengeWon = 8;
    static constexpr int kWhereTitleBack = 9;
    static constexpr int kWhereResultBack = 10;
    static constexpr int kWhereTimeBag = 14;  // the last-chance (time) bag

    static constexpr int kGiftDialogZOrder = GiftBagHost::kGiftDialogZOrder;
    static constexpr int kExitDialogZOrder = 8;
    static constexpr int kExitDialogTag = 111;

    // The z-order of a gift dialog on host: the screen's own choice, else the standard one.
    static int giftDialogZOrderOn(const ze::Node* host);
    // Rolls for a gift-bag offer at the moment where (0..10, 14) on host; with no offer the
    // moment's fall-back applies. The title's opening roll happens once per run of the program.
    static void roll(ze::Node* host, int where);
    // Carries the roll on from bag firstBag after the gift dialog opened for where has closed.
    static void carryOn(ze::Node* host, int where, int firstBag);
};
