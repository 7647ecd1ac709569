#include "Host/FeedId.h"

int priceToFeedId(int price)
{
    // Highest price of each band and its feed id; anything above the last band is feed id 3.
    struct Band {
        int upTo;
        int feedId;
    };
    static constexpr Band bands[] = {{2, 1}, {6, 4}, {10, 5}, {15, 2}, {20, 6}, {25, 3}, {29, 7}};
    for (const Band& band : bands) {
        if (price <= band.upTo)
            return band.feedId;
    }
    return 3;
}
