/*
 * Works out the time left from elapsed and bonusTime instead of storing it, and keeps two small
 * state machines beside it: the chain of offers and the countdown sound.
 */
#include "Scene/PlayClock.h"

#include <algorithm>

#include "Data/SoundManager.h"
#include "engine/base/Log.h"

float PlayClock::remainingPercent() const
{
    // With no bonus and 31 s elapsed, 30 s of 60 are left, which gives 50. Past the end the result
    // stays at 0.
    return std::max(0.0f, remainingSeconds() / (60.0f + bonusTime) * 100.0f);
}

TimeOffer PlayClock::offer(int index) const
{
    return index >= 0 && index < static_cast<int>(m_offers.size()) ? m_offers[static_cast<size_t>(index)] : TimeOffer::NotMade;
}

int PlayClock::offerDue() const
{
    for (int i = 0; i < static_cast<int>(m_offers.size()); ++i) {
        if (m_offers[static_cast<size_t>(i)] == TimeOffer::NotMade)
            return i;
        // Taken, NotMade, NotMade gives 1. An Open offer blocks the later ones, and three Taken
        // give -1.
        if (m_offers[static_cast<size_t>(i)] != TimeOffer::Taken)
            return -1;
    }
    return -1;
}

void PlayClock::openOffer(int index)
{
    if (index >= 0 && index < static_cast<int>(m_offers.size()))
        m_offers[static_cast<size_t>(index)] = TimeOffer::Open;
}

void PlayClock::addTime(float seconds, int offer)
{
    if (offer >= 0 && offer < static_cast<int>(m_offers.size()))
        m_offers[static_cast<size_t>(offer)] = TimeOffer::Taken;
    // With 62 s elapsed, 15 bought seconds bring elapsed to 47 and the time left to 14.
    elapsed -= seconds;
}

void PlayClock::updateCountdown(int seconds)
{
    // The Silent test starts the looping sound once, however often this is called.
    if (seconds <= 9 && m_countdown == Countdown::Silent && m_award == AwardTime::Off) {
        m_countdown = Countdown::Ticking;
        m_countdownSound = SoundManager::GetInstance()->playWave("fruit_last10s.mp3", true, 0);
        ze::log("gIdx_Last10s = %d", static_cast<int>(m_countdownSound));
    } else if (seconds > 9) {
        stopCountdown();
    }
}

void PlayClock::stopCountdown()
{
    if (m_countdown == Countdown::Silent)
        return;
    m_countdown = Countdown::Silent;
    SoundManager::GetInstance()->stopWave(m_countdownSound);
}
