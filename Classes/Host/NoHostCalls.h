#pragma once

#include "Host/HostCalls.h"

// No host at all: nothing is asked of anyone and every query takes its default.
class NoHostCalls : public HostCalls {
public:
    void isMusicOn() override;
    void payGold(int feedId) override;
    void exitGame() override;
    void moreGame() override;
    void showAdvertisement(int place) override;
    bool neeedToHideGiftCloseButton(int point) override;
    int comeGame() override;
    bool channelIsEgame() override;
};
