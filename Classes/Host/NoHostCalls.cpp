/*
 * Stands in for a host so that callers need no null check; a payment requested here ends without
 * an answer.
 */
#include "Host/NoHostCalls.h"

void NoHostCalls::isMusicOn() {}

void NoHostCalls::payGold(int) {}

void NoHostCalls::exitGame() {}

void NoHostCalls::moreGame() {}

void NoHostCalls::showAdvertisement(int) {}

bool NoHostCalls::neeedToHideGiftCloseButton(int)
{
    return kHideGiftCloseDefault;
}

int NoHostCalls::comeGame()
{
    return kComeGameDefault;
}

bool NoHostCalls::channelIsEgame()
{
    return kChannelIsEgameDefault;
}
