/*
 * Keeps one total of play seconds still to be given, under a single settings key. owe() raises it
 * in memory only, while take() sets it to 0 and flushes at once; both read it through owed(),
 * which cuts a damaged value into range.
 */
#include "Data/TimeBagSeconds.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

void TimeBagSeconds::owe(int seconds)
{
    if (seconds <= 0)
        return;
    // Summed in 64 bits so that a large argument cannot overflow before the cap: 86000 owed plus
    // 1000 is stored as 86400.
    const long long total = std::min(static_cast<long long>(owed()) + seconds, static_cast<long long>(kMaxOwed));
    ze::UserDefault::getInstance()->setIntegerForKey(kKey, static_cast<int>(total));
}

int TimeBagSeconds::owed()
{
    const int stored = ze::UserDefault::getInstance()->getIntegerForKey(kKey, 0);
    if (stored < 0 || stored > kMaxOwed) {
        ze::log("TimeBagSeconds: the stored %d s owed are outside 0..%d; %d s are kept", stored, kMaxOwed,
                std::clamp(stored, 0, kMaxOwed));
        return std::clamp(stored, 0, kMaxOwed);
    }
    return stored;
}

int TimeBagSeconds::take()
{
    const int seconds = owed();
    if (seconds == 0)
        return 0;
    ze::UserDefault* store = ze::UserDefault::getInstance();
    store->setIntegerForKey(kKey, 0);
    // Given even when the save fails: the next good save of the profile stores the 0 as well.
    if (!store->flush())
        ze::log("TimeBagSeconds: could not save that %d s were given; a restart before the next save gives them again",
                seconds);
    return seconds;
}
