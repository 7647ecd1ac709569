/*
 * Puts the host values at their starting point: full chances but bags switched off, zero prices,
 * no payment answer.
 */
#include "Host/HostValues.h"

void HostValues::reset()
{
    for (auto& where : giftRates)
        for (auto& rate : where)
            rate = 100;
    ratesOn = 0;
    for (auto& price : giftPrice)
        price = 0;
    giftCloseShown = true;
    lotteryOffered = true;
    backKeyBySelf = true;
    buyButtonStyle = 0;
    for (auto& result : payResult)
        result = 0;
}
