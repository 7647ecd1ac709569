#include "Effects/HeartClock.h"

#include <algorithm>
#include <ctime>
#include <tuple>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

AllUserData* profile()
{
    return PublicApi::GetInstance()->getUserData();
}

int secondsOfDay(int hour, int minute, int second)
{
    return hour * 3600 + minute * 60 + second;
}

void stampLastSeen(AllUserData* user)
{
    const std::tm now = PublicApi::GetInstance()->GetCurTime();
    user->setLastYear(now.tm_year);
    user->setLastMonth(now.tm_mon);
    user->setLastDay(now.tm_mday);
    user->setLastHou(now.tm_hour);
    user->setLastMin(now.tm_min);
    user->setLastSec(now.tm_sec);
}

// The heart count after the time since the last stamp, for a count the clock still refills;
// advances heartTimer to match. A clock that is behind the stamp credits nothing.
int heartsAfterAbsence(const AllUserData* user, int count)
{
    const std::tm now = PublicApi::GetInstance()->GetCurTime();
    const auto today = std::make_tuple(now.tm_year, now.tm_mon, now.tm_mday);
    const auto seen = std::make_tuple(user->getLastYear(), user->getLastMonth(), user->getLastDay());
    if (seen < today) {  // a new calendar day refills every heart
        session().heartTimer = HeartClock::kFullHeartTimer;
        return HeartClock::kClockHearts;
    }
    const int elapsed = secondsOfDay(now.tm_hour, now.tm_min, now.tm_sec) -
                        secondsOfDay(user->getLastHou(), user->getLastMin(), user->getLastSec());
    if (seen > today || elapsed < 0) {
        ze::log("HeartClock: the clock is behind the last visit (%04d-%02d-%02d %02d:%02d:%02d); no hearts credited",
                user->getLastYear(), user->getLastMonth(), user->getLastDay(), user->getLastHou(), user->getLastMin(),
                user->getLastSec());
        return count;
    }
    const int perHeart = static_cast<int>(HeartClock::kSecondsPerHeart);
    if (elapsed >= (HeartClock::kClockHearts - count) * perHeart) {
        session().heartTimer = HeartClock::kFullHeartTimer;
        return HeartClock::kClockHearts;
    }
    session().heartTimer += static_cast<float>(elapsed);
    return count + elapsed / perHeart;
}

}  // namespace

void HeartClock::tick(float dt)
{
    AllUserData* user = profile();
    if (!(dt > 0))  // time never runs backwards on the clocks
        dt = 0;
    if (!(session().heartTimer >= 0))  // negative, or not a number after a damaged profile
        session().heartTimer = 0;
    session().heartTimer += dt;
    user->setHeartTimer(session().heartTimer);
    if (user->getHeartCount() > kClockHearts - 1) {
        session().heartTimer = kFullHeartTimer;
    } else {
        // However far the timer ran, the clock alone never gives more than a full set of hearts.
        const float hearts = std::min(session().heartTimer / kSecondsPerHeart, static_cast<float>(kClockHearts));
        user->setHeartCount(static_cast<int>(hearts));
    }

    if (!user->getIsLimitWheel()) {
        if (!(session().wheelTimer >= 0))
            session().wheelTimer = 0;
        // The turn is free in the tick that brings the clock to ten minutes, not one tick later.
        session().wheelTimer = std::min(session().wheelTimer + dt, kWheelSeconds);
        user->setWheelTimer(session().wheelTimer);
        if (session().wheelTimer >= kWheelSeconds)
            user->setIsLimitWheel(true);
    }

    stampLastSeen(user);
    user->saveData();
}

void HeartClock::start(ze::Node* screen, float interval)
{
    session().heartTimer = profile()->getHeartTimer();
    screen->schedule([](float dt) { tick(dt); }, interval, kTickKey);
}

void HeartClock::creditOnOpening(ze::Node* title, std::function<void()> afterTick)
{
    AllUserData* user = profile();
    const int count = user->getHeartCount();
    ze::log("count=%d", count);
    if (count > kClockHearts - 1) {
        session().heartTimer = kFullHeartTimer;
    } else {
        session().heartTimer = user->getHeartTimer();
        user->setHeartCount(std::max(heartsAfterAbsence(user, count), 0));
    }
    // Stored at once, so that the credit survives a close before the first tick.
    user->setHeartTimer(session().heartTimer);
    if (title) {
        title->schedule(
            [afterTick = std::move(afterTick)](float dt) {
                tick(dt);
                if (afterTick)
                    afterTick();
            },
            1.0f, kTickKey);
    }
    stampLastSeen(user);
    user->saveData();
}
