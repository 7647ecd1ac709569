#pragma once

#include <array>

// The award time of a level whose goals are met: every second left turns into a star that makes
// a combo tile, and the combos fire until the clock is empty.
enum class AwardTime {
    Off,           // the goals are not met yet
    FiringCombos,  // goals met: the combo tiles left on the board fire first
    Banner,        // the award-time banner plays; the scene moves on when it ends
    StarsDue,      // the seconds left turn into stars
    StarCombos,    // the stars' combo tiles are firing
    NextRound,     // fire what is left, or award the seconds left again
    Over,          // nothing left to award
};

// One of the three add-time offers made when the clock runs out.
enum class TimeOffer {
    NotMade,
    Open,   // shown, not answered yet
    Taken,  // bought: the next one may be made when the clock runs out again
};

// The play clock: 60 seconds (and bonus seconds) counted down with the frames, the add-time
// offers when it runs out, the award time of a won level and the last-ten-seconds ticking.
class PlayClock {
public:
    // Seconds on the clock (61 - elapsed + bonusTime) and their share of the full scale in percent.
    float remainingSeconds() const { return 61.0f - elapsed + bonusTime; }
    float remainingPercent() const;

    AwardTime award() const { return m_award; }
    void setAward(AwardTime state) { m_award = state; }
    bool inAwardTime() const { return m_award != AwardTime::Off; }

    TimeOffer offer(int index) const;
    // The offer to make now that the clock has run out: the first one, then each one after the
    // one before was taken; -1 when none is due.
    int offerDue() const;
    void openOffer(int index);
    // Seconds bought with an offer (offer -1: seconds given otherwise).
    void addTime(float seconds, int offer);

    // The ticking of the last ten seconds, started once at 9 s and below outside award time and
    // stopped when seconds are added again.
    void updateCountdown(int seconds);
    void stopCountdown();
    bool isCountdownPlaying() const { return m_countdown == Countdown::Ticking; }

    float elapsed = 0;
    float bonusTime = 0;
    float overTime = 0;  // seconds since the clock ran out; 100 once the play is over

private:
    enum class Countdown { Silent, Ticking };

    AwardTime m_award = AwardTime::Off;
    std::array<TimeOffer, 3> m_offers{TimeOffer::NotMade, TimeOffer::NotMade, TimeOffer::NotMade};
    Countdown m_countdown = Countdown::Silent;
    unsigned m_countdownSound = 0;
};
