/*
 * Checks the starting values of the process-wide session and of its host part, and the PublicApi
 * singleton that works with them. Both outlive a single test, and the fixture sets only the
 * current level anew, so a field changed here keeps its value until reset() or another write.
 */
#include <memory>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "DataFixture.h"
#include "engine/base/Clock.h"

using SessionTest = DataFixture;

TEST_F(SessionTest, AFreshProcessStartsInLevelModeOnLevelOne)
{
    EXPECT_EQ(session().curMode, CurMode_gate);
    EXPECT_EQ(session().curChallengeType, -1);
    EXPECT_EQ(session().maxLevel, 200);
    EXPECT_EQ(session().cols * session().rows, 72);
    EXPECT_EQ(session().giftWhere, -1);
    EXPECT_EQ(session().host.ratesOn, 0);
    for (int where = 0; where < 15; ++where) {
        for (int type = 0; type < 3; ++type)
            EXPECT_EQ(session().host.giftBagRates(where)[type], 100);
    }
    // The first index past the end and the one before the start both give null instead of a row.
    EXPECT_EQ(session().host.giftBagRates(15), nullptr);
    EXPECT_EQ(session().host.giftBagRates(-1), nullptr);
    EXPECT_TRUE(session().host.backKeyBySelf);
    EXPECT_TRUE(session().curLevelData.fruitSpecies.empty());
}

TEST_F(SessionTest, ThePriceTableIsSetOnceByTheFirstUseOfPublicApi)
{
    // An earlier test in the same process may already have created the instance and filled the
    // prices, so zeros can be expected only while there is none.
    if (!PublicApi::m_pInstance) {
        for (const auto& price : session().host.giftPrice)
            EXPECT_EQ(price, 0);
    }
    PublicApi* api = PublicApi::GetInstance();
    for (const auto& price : session().host.giftPrice)
        EXPECT_EQ(price, 25);
    session().host.giftPrice[4] = 12;  // as the host would
    EXPECT_EQ(PublicApi::GetInstance(), api);
    // The second GetInstance must not fill in the 25s again, or it would undo a price set by the
    // host.
    EXPECT_EQ(session().host.giftPrice[4], 12);
    ASSERT_NE(api->getUserData(), nullptr);
    EXPECT_EQ(api->getUserData(), PublicApi::GetInstance()->getUserData());
}

TEST_F(SessionTest, UnknownLayerKindsYieldNull)
{
    for (int kind : {-1, 15, 1000})
        EXPECT_EQ(PublicApi::GetInstance()->createLayer(static_cast<LayerNode>(kind), 0), nullptr) << kind;
}

TEST_F(SessionTest, GetCurTimeGivesTheCalendarOfTheInjectedClock)
{
    double moment = 0;
    ASSERT_TRUE(ze::Clock::parseLocal("2015-12-31T23:59:00", moment));
    ze::Clock::setSource(std::make_unique<ze::ManualClock>(moment));
    std::tm now = PublicApi::GetInstance()->GetCurTime();
    // Sixty seconds after 23:59 on 31 December is midnight, so minute, hour, day, month and year
    // all roll over at once.
    ze::Clock::advance(60);
    std::tm next = PublicApi::GetInstance()->GetCurTime();
    // Takes the manual clock away again, so that later tests do not run on its date.
    ze::Clock::setSource(nullptr);
    // Unlike the standard std::tm, the year is the full number and months count from 1; the
    // standard fields would be 115 and 11. The day of the year still counts from 0, so the 365th
    // day is 364.
    EXPECT_EQ(now.tm_year, 2015);
    EXPECT_EQ(now.tm_mon, 12);
    EXPECT_EQ(now.tm_mday, 31);
    EXPECT_EQ(now.tm_hour, 23);
    EXPECT_EQ(now.tm_min, 59);
    EXPECT_EQ(now.tm_wday, 4);  // a Thursday
    EXPECT_EQ(now.tm_yday, 364);
    EXPECT_EQ(next.tm_year, 2016);
    EXPECT_EQ(next.tm_mon, 1);
    EXPECT_EQ(next.tm_mday, 1);
}

TEST_F(SessionTest, ResetGivesBackAFreshProcessIncludingTheHostsWords)
{
    session().curMode = CurMode_challenge;
    session().goalValue[3][2] = 7;
    session().curLevelData.fruitSpecies = {1, 2};
    // The last element of the table, which a reset that stops short would miss.
    session().host.giftRates[14][2] = 5;
    session().host.payResult[PayLottery] = 9;
    session().host.backKeyBySelf = false;
    session().reset();
    EXPECT_EQ(session().curMode, CurMode_gate);
    EXPECT_EQ(session().goalValue[3][2], 0);
    EXPECT_TRUE(session().curLevelData.fruitSpecies.empty());
    EXPECT_EQ(session().host.giftRates[14][2], 100);
    EXPECT_EQ(session().host.payResult[PayLottery], 0);
    EXPECT_TRUE(session().host.backKeyBySelf);
}
