#pragma once

// What the shop dialogs ask of the dialog or screen that opened them when they close or after a
// purchase, for the refreshes the shop's gold and hearts make necessary. Each opener implements
// what concerns it; a dialog finds it on its parent by dynamic_cast, so an opener without it just
// gets no refresh. (The map's counters are reached through GiftBagHost and GatesOpener.)
class ShopOpener {
public:
    virtual ~ShopOpener() = default;
    // The heart count may have changed.
    virtual void initHeart() {}
    // Prop stocks may have changed (a prop bought from the opener's own prop list).
    virtual void updatePanel() {}
    // The mall over a paused offer has closed: the offer's countdown goes on.
    virtual void resumeLabel() {}
};
