// The host's gift-bag switch as the offer roll sees it.
#include "../loadscene/LoadSceneFixture.h"
#include "Host/HostCallsIn.h"

namespace {

class GiftSwitchTest : public LoadSceneTest {};

TEST_F(GiftSwitchTest, FlagZeroDisablesEveryGiftBagEvenAtFullChances)
{
    int full[15];
    std::fill(std::begin(full), std::end(full), 100);
    initGiftBagRate(full, full, full, 0);
    ze::Layer* screen = addLayer();
    for (int where = 0; where < 15; ++where) {
        setDraws({0, 0, 0});
        LoadScene::initGiftBag(screen, where);
        EXPECT_EQ(session().giftWhere, -1) << "where " << where;
    }
    EXPECT_EQ(logText().find(" won at moment "), std::string::npos) << logText();

    // The same roll with the switch on offers a bag (shown, or logged while no gift dialog exists).
    initGiftBagRate(full, full, full, 1);
    setDraws({0, 0, 0});
    LoadScene::initGiftBag(screen, 5);
    EXPECT_TRUE(session().giftWhere == 5 || logText().find("won at moment 5") != std::string::npos) << logText();
}

}  // namespace
