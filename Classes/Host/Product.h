#pragma once

#include <array>

#include "Data/AllUserData.h"

// Who sold a product; picks the function that credits it.
enum class ProductKind { Mall = 0, GiftBag = 1, ExitBag = 2, Lottery = 3 };
constexpr int kProductKinds = 4;

// What one payment buys, complete enough to be paid out after a restart with no dialog open:
// the gold and prop counts themselves, plus the seller's own reference to it (the mall's feed
// id, a bag's where-code and bag type) for what only the seller knows how to add.
struct Product {
    ProductKind kind = ProductKind::Mall;
    int code = 0;     // mall: the feed id; gift bag and exit bag: the where-code
    int variant = 0;  // gift bag and exit bag: the bag type
    int gold = 0;
    std::array<int, AllUserData::kPropCount> props{};  // prop id → count added

    bool operator==(const Product&) const = default;
};
