#pragma once

// The title's once-a-day check: whether a daily award is due since the last visit and whether
// the streak of consecutive days goes on.
class DailyCheck {
public:
    struct Day {
        int year = 0;
        int month = 0;  // 1..12
        int day = 0;    // 1..31
    };
    enum class Outcome {
        NoAward,          // the same day (or a calendar clock behind the last visit)
        AwardKeepStreak,  // the day after the last visit, in the same month
        AwardResetStreak, // any other later day; the consecutive-days counter starts again
    };

    static Outcome decide(const Day& lastSeen, const Day& today);
};
