/*
 * Receives the host's messages and routes each by what it touches. Plain values go straight into
 * the atomics of session().host, without waiting for a frame. Work on the profile, the director or
 * the audio goes through HostBridge::runOnEngineThread. A payment answer takes two paths: flags in
 * the session and the inbox for the ledger.
 */
#include "Host/HostCallsIn.h"

#include <ctime>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Host/FeedId.h"
#include "Host/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

void setPayFlag(PayChannel channel, int feedId)
{
    session().host.payResult[channel] = isFeedId(feedId) ? feedId : 0;
}

// Passes the fields on as std::tm counts them, years from 1900 and months from 0, so March 2024
// goes in as 124 and 2. The profile is saved before end() so that the exit time is stored before
// the main loop is told to finish.
void endOnEngineThread()
{
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    std::tm now = PublicApi::GetInstance()->GetCurTime();
    profile->setLastYear(now.tm_year);
    profile->setLastMonth(now.tm_mon);
    profile->setLastDay(now.tm_mday);
    profile->setLastHou(now.tm_hour);
    profile->setLastMin(now.tm_min);
    profile->setLastSec(now.tm_sec);
    profile->saveData();
    ze::Director::getInstance()->end();
}

}  // namespace

void gameEnd()
{
    HostBridge::instance().runOnEngineThread(endOnEngineThread);
}

void payOKAddGold(int feedId)
{
    setPayFlag(PayMall, feedId);
}

void payOKAddGold1(int feedId)
{
    setPayFlag(PayGift, feedId);
}

void payOKAddGold2(int feedId)
{
    setPayFlag(PayExit, feedId);
}

void payOKAddGold3(int feedId)
{
    setPayFlag(PayLottery, feedId);
}

// The feed id alone does not tell which dialog asked, so all four flags take the answer. For an id
// such as 13 the flags hold 0, while the inbox gets the number unchanged.
void payOK(int feedId)
{
    payOKAddGold(feedId);
    payOKAddGold1(feedId);
    payOKAddGold2(feedId);
    payOKAddGold3(feedId);
    HostBridge::instance().inbox().push(feedId);
}

void initData(int a, int b, int c, int d)
{
    HostValues& host = session().host;
    host.backKeyBySelf = a != 0;
    host.buyButtonStyle = b;
    host.lotteryOffered = c != 0;
    host.giftCloseShown = d != 0;
}

void initGiftBagRate(const int* t0, const int* t1, const int* t2, int flag)
{
    // All three tables are tested before the first store, so a missing one cannot leave the rates
    // half replaced.
    if (!t0 || !t1 || !t2) {
        ze::log("initGiftBagRate: a rate table is missing; the rates stay as they were");
        return;
    }
    HostValues& host = session().host;
    host.ratesOn = flag != 0 ? 1 : 0;
    // Turns one table per bag type into one row per where-code: t1[4] lands in giftRates[4][1].
    // Having 15 entries in each table is the caller's duty.
    const int* byType[HostValues::kBagTypes] = {t0, t1, t2};
    for (int where = 0; where < HostValues::kWhereCodes; ++where) {
        for (int type = 0; type < HostValues::kBagTypes; ++type)
            host.giftRates[where][type] = byType[type][where];
    }
}

void initPrice_B_Gold(const int* prices)
{
    if (!prices) {
        ze::log("initPrice_B_Gold: no price table; the prices stay as they were");
        return;
    }
    for (int where = 0; where < HostValues::kWhereCodes; ++where)
        session().host.giftPrice[where] = prices[where];
}

void pauseMusic()
{
    HostBridge::instance().runOnEngineThread([] {
        ze::AudioEngine* audio = ze::AudioEngine::getInstance();
        audio->stopAllEffects();
        audio->stopBackgroundMusic();
    });
}
