#pragma once

#include <atomic>

// Which dialog's payment answer a payment flag holds.
enum PayChannel { PayMall = 0, PayGift = 1, PayExit = 2, PayLottery = 3 };
constexpr int kPayChannels = 4;

// What the host sets at run time: gift-bag chances and prices, switches and payment answers.
// Each is a whole word, written by the host's thread and read each frame by the game.
struct HostValues {
    static constexpr int kWhereCodes = 15;
    static constexpr int kBagTypes = 3;

    HostValues() { reset(); }
    void reset();

    // The three chances of a where-code, or null for a code outside 0..14.
    std::atomic<int>* giftBagRates(int whereCode)
    {
        return whereCode >= 0 && whereCode < kWhereCodes ? giftRates[whereCode] : nullptr;
    }

    // Chance in percent, per where-code, that each gift-bag type is offered.
    std::atomic<int> giftRates[kWhereCodes][kBagTypes];
    std::atomic<int> ratesOn;
    std::atomic<int> giftPrice[kWhereCodes];
    std::atomic<bool> giftCloseShown;
    std::atomic<bool> lotteryOffered;
    std::atomic<bool> backKeyBySelf;
    std::atomic<int> buyButtonStyle;
    // Per channel: -1 while its dialog waits, then the last answer (feed id, or 0 for a refusal).
    std::atomic<int> payResult[kPayChannels];
};
