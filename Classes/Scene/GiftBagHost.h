#pragma once

// What the gift-bag roll (LoadScene::initGiftBag / updateGiftBag) asks of the screen it rolled on
// when no bag is offered or an offered bag has closed. A screen implements the operations that
// concern it; the others do nothing. The roll finds them on its host node by dynamic_cast, so
// screens that never carry on after a roll need not implement this at all.
class GiftBagHost {
public:
    static constexpr int kGiftDialogZOrder = 10;

    virtual ~GiftBagHost() = default;

    // Where among the screen's children a gift dialog goes: an offer waits for an answer, so a
    // screen that draws layers above the standard place puts it over them.
    virtual int giftDialogZOrder() const { return kGiftDialogZOrder; }

    // Map and challenge screen: redraws the gold display (a gift dialog may have sold gold).
    virtual void initGold() {}
    // Result screen: opens the card lottery that follows a won play without a gift bag.
    virtual void addLotteryDraw() {}
    // Play scene: the start-of-play roll has finished (state 1), so the play goes on.
    virtual void setGiftBagState(int) {}
    // Play scene, time nearly out: redraws the prop counts (the time bag pays props)...
    virtual void updateProps() {}
    // ...records that the last-chance roll has finished (state 1)...
    virtual void setLastChanceState(int) {}
    // ...and resumes every schedule and action it paused for the roll, then re-enters.
    virtual void resumeGame() {}
};
