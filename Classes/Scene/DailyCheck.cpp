#include "Scene/DailyCheck.h"

#include <tuple>

DailyCheck::Outcome DailyCheck::decide(const Day& lastSeen, const Day& today)
{
    // A clock set back before the last visit gives nothing: else turning the date back and forth
    // would pay the award over and over.
    if (std::tie(lastSeen.year, lastSeen.month, lastSeen.day) > std::tie(today.year, today.month, today.day))
        return Outcome::NoAward;
    if (lastSeen.day < today.day || lastSeen.month < today.month) {
        const bool nextDay =
            lastSeen.year == today.year && lastSeen.month == today.month && today.day == lastSeen.day + 1;
        return nextDay ? Outcome::AwardKeepStreak : Outcome::AwardResetStreak;
    }
    if (lastSeen.year < today.year)
        return Outcome::AwardResetStreak;
    return Outcome::NoAward;
}
