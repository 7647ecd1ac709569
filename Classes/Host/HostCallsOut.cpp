/*
 * Forwards each call to the host that HostBridge holds at that moment, so a host set later takes
 * over from the next call.
 */
#include "Host/HostCallsOut.h"

#include "Host/HostBridge.h"
#include "engine/base/Log.h"

void IsMusicOn()
{
    HostBridge::instance().calls().isMusicOn();
}

void payGold(int feedId)
{
    HostBridge::instance().calls().payGold(feedId);
}

// The back key reaches the host under another name, exitGame, which leaves the exit confirmation
// to it.
void onKeyDown()
{
    HostBridge::instance().calls().exitGame();
}

void moreGame()
{
    HostBridge::instance().calls().moreGame();
}

void showAdvertisement(int place)
{
    ze::log("showAdvertisement(%d)", place);
    HostBridge::instance().calls().showAdvertisement(place);
}

bool neeedToHideGiftCloseButton(int point)
{
    return HostBridge::instance().calls().neeedToHideGiftCloseButton(point);
}

int ComeGame()
{
    return HostBridge::instance().calls().comeGame();
}

bool channelIsEgame()
{
    return HostBridge::instance().calls().channelIsEgame();
}
