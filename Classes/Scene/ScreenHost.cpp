/*
 * Supplies default answers to the host calls, which current hands out until set installs another
 * object.
 */
#include "Scene/ScreenHost.h"

#include "engine/base/Log.h"

namespace {

ScreenHost* s_host = nullptr;

}  // namespace

void ScreenHost::isMusicOn() {}

int ScreenHost::comeGame()
{
    return 1;
}

bool ScreenHost::channelIsEgame()
{
    return false;
}

void ScreenHost::moreGame() {}

void ScreenHost::showAdvertisement(int place)
{
    ze::log("showAdvertisement(%d)", place);
}

void ScreenHost::onKeyDown()
{
    ze::log("ScreenHost: the back key goes to the host");
}

ScreenHost& ScreenHost::current()
{
    // Built on the first use and kept, so references to it stay valid.
    static ScreenHost fallback;
    return s_host ? *s_host : fallback;
}

void ScreenHost::set(ScreenHost* host)
{
    s_host = host;
}
