#pragma once

#include "Host/Product.h"

// What the shop's real-money products contain: the mall's packs and bags by feed id, the gift
// bags by moment (where-code) and bag type, the exit dialog's last offer by bag type. The ledger's
// creditors pay from these tables, so a request saved by an older dialog is paid by what its
// reference means, not by whatever numbers it carried.
class ShopProducts {
public:
    static constexpr int kNewPlayerBagFeedId = 1;
    static constexpr int kTimeBagWhere = 14;
    static constexpr int kFreeTimeBagSeconds = 10;
    static constexpr int kPaidTimeBagSeconds = 40;

    // The mall's product of feedId (1..7); gold 0 and no props for the other ids.
    static Product mall(int feedId);
    // The gift bag of bagType offered at where (the time bag at 14).
    static Product giftBag(int where, int bagType);
    // The exit dialog's offer of the bag of bagType rolled at where.
    static Product exitBag(int where, int bagType);
    // The feed id a gift bag or the exit offer charges; 0 for a free bag or one not sold.
    static int bagFeedId(int where, int bagType);
    // The play seconds a time bag of bagType adds.
    static int timeBagSeconds(int bagType);
    // Whether product holds anything at all.
    static bool isEmpty(const Product& product);

    // The ledger's creditors: the mall's also marks the new-player bag bought, the gift bag's
    // owes a time bag's seconds to a play (TimeBagSeconds).
    static void creditMall(const Product& product, AllUserData& profile);
    static void creditGiftBag(const Product& product, AllUserData& profile);
    static void creditExitBag(const Product& product, AllUserData& profile);
};
