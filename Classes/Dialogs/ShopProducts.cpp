/*
 * Builds each real-money product from fixed tables and pays saved requests from those same tables.
 * A product carries its own reference: code is the feed id for the mall and the where-code for
 * bags, and variant is the bag type. The creditors hand that reference back to mall(), giftBag()
 * or exitBag() to rebuild the contents, so changing a table also changes what an unanswered saved
 * request pays. The only shared state read here is the host's price list, which bagFeedId() uses
 * to choose the charge.
 */
#include "Dialogs/ShopProducts.h"

#include "Data/Session.h"
#include "Data/TimeBagSeconds.h"
#include "Host/FeedId.h"
#include "Host/PaymentLedger.h"
#include "engine/base/Log.h"

namespace {

// Each pair in props is a prop id and its count, and the id indexes p.props directly, so it must
// lie within that array. {{2, 10}, {3, 10}} sets ten each of props 2 and 3.
Product contents(ProductKind kind, int code, int variant, int gold, std::initializer_list<std::pair<int, int>> props)
{
    Product p;
    p.kind = kind;
    p.code = code;
    p.variant = variant;
    p.gold = gold;
    for (const auto& [id, count] : props)
        p.props[static_cast<size_t>(id)] = count;
    return p;
}

// The two paid bags the gift bag, the mall and the exit dialog all sell.
Product paidBag(ProductKind kind, int code, int bagType)
{
    if (bagType == 1)
        return contents(kind, code, bagType, 1500, {{0, 5}, {1, 5}});
    if (bagType == 2)
        return contents(kind, code, bagType, 2500, {{0, 10}, {8, 10}});
    // Any other bag type keeps its code and variant but holds nothing, which isEmpty() reports as
    // true.
    return contents(kind, code, bagType, 0, {});
}

// Pays product as its own reference (code, variant) defines it; a saved request whose numbers
// differ (an older build's) is logged and paid by the reference.
void payAs(const Product& stored, const Product& defined, AllUserData& profile)
{
    // The kind is copied over before comparing, so a difference means other contents or another
    // variant. A stored mall request of code 4 with 500 gold is logged and paid 600, the figure in
    // mall().
    Product paid = defined;
    paid.kind = stored.kind;
    if (!(paid == stored))
        ze::log("ShopProducts: payment of kind %d code %d type %d carried other contents; paid as the product is defined",
                static_cast<int>(stored.kind), stored.code, stored.variant);
    PaymentLedger::creditContents(paid, profile);
}

}  // namespace

Product ShopProducts::mall(int feedId)
{
    // The feed id becomes the product's code, which lets creditMall() find the same row again.
    // Feeds 2 and 3 share paidBag() with the gift and exit bags, so editing that helper changes
    // all three shops.
    switch (feedId) {
    case 1:
        return contents(ProductKind::Mall, feedId, 0, 200, {{3, 1}, {7, 1}});
    case 2:
        return paidBag(ProductKind::Mall, feedId, 1);
    case 3:
        return paidBag(ProductKind::Mall, feedId, 2);
    case 4:
        return contents(ProductKind::Mall, feedId, 0, 600, {});
    case 5:
        return contents(ProductKind::Mall, feedId, 0, 1000, {});
    case 6:
        return contents(ProductKind::Mall, feedId, 0, 2000, {});
    case 7:
        return contents(ProductKind::Mall, feedId, 0, 3000, {});
    default:
        return contents(ProductKind::Mall, feedId, 0, 0, {});
    }
}

Product ShopProducts::giftBag(int where, int bagType)
{
    // The time bag is tested first because its types mean other contents: type 0 is one each of
    // props 2 and 3 here, but 100 gold at other moments.
    if (where == kTimeBagWhere) {
        if (bagType == 0)
            return contents(ProductKind::GiftBag, where, bagType, 0, {{2, 1}, {3, 1}});
        if (bagType == 1)
            return contents(ProductKind::GiftBag, where, bagType, 0, {{2, 10}, {3, 10}});
        return contents(ProductKind::GiftBag, where, bagType, 0, {});
    }
    if (bagType == 0)
        return contents(ProductKind::GiftBag, where, bagType, 100, {});
    return paidBag(ProductKind::GiftBag, where, bagType);
}

Product ShopProducts::exitBag(int where, int bagType) { return paidBag(ProductKind::ExitBag, where, bagType); }

int ShopProducts::bagFeedId(int where, int bagType)
{
    std::atomic<int>* prices = session().host.giftPrice;
    // The range test comes before the array access; a where outside the table counts as price 0.
    const int priceAt = where >= 0 && where < HostValues::kWhereCodes ? prices[where].load() : 0;
    if (where == kTimeBagWhere)
        return bagType == 1 ? priceToFeedId(priceAt) : 0;
    // Feed 2 is the mall's entry for the same type 1 bag, so this charge does not depend on the
    // host's price, unlike type 2.
    if (bagType == 1)
        return 2;
    if (bagType == 2)
        return priceToFeedId(priceAt);
    return 0;
}

int ShopProducts::timeBagSeconds(int bagType)
{
    if (bagType == 0)
        return kFreeTimeBagSeconds;
    return bagType == 1 ? kPaidTimeBagSeconds : 0;
}

bool ShopProducts::isEmpty(const Product& product)
{
    if (product.gold != 0)
        return false;
    for (int count : product.props)
        if (count != 0)
            return false;
    return true;
}

void ShopProducts::creditMall(const Product& product, AllUserData& profile)
{
    payAs(product, mall(product.code), profile);
    // The mark depends on the feed id alone and is written once; a repeat purchase still pays its
    // contents.
    if (product.code == kNewPlayerBagFeedId && !profile.getIsNewPlayBag())
        profile.setIsNewPlayBag(true);
}

void ShopProducts::creditGiftBag(const Product& product, AllUserData& profile)
{
    payAs(product, giftBag(product.code, product.variant), profile);
    // Saved with the props, whoever hands the seconds to a play afterwards.
    if (product.code == kTimeBagWhere)
        TimeBagSeconds::owe(timeBagSeconds(product.variant));
}

void ShopProducts::creditExitBag(const Product& product, AllUserData& profile)
{
    payAs(product, exitBag(product.code, product.variant), profile);
}
