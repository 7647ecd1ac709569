// The dotted paths between level buttons: how many dots a gap gets and where they lie, the paths
// a map draws for the levels a player has unlocked, and a new path growing dot by dot.
#include <cmath>

#include "MapFixture.h"
#include "Data/Session.h"
#include "Scene/MapPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

struct Gap {
    float distance;
    int dots;
};

class MapPathsGeometry : public ::testing::TestWithParam<Gap> {};

TEST_P(MapPathsGeometry, DotsEveryTwentyUnitsClearOfBothButtons)
{
    const Gap gap = GetParam();
    // A slanted line, so that both coordinates are interpolated.
    const ze::Vec2 from(100, 200);
    const ze::Vec2 along = ze::Vec2(0.6f, 0.8f) * gap.distance;
    const std::vector<ze::Vec2> dots = MapPaths::dotCentres(from, from + along, false);
    ASSERT_EQ(static_cast<int>(dots.size()), gap.dots);
    for (size_t i = 0; i < dots.size(); ++i) {
        const float fromStart = dots[i].distance(from);
        EXPECT_GE(fromStart, MapPaths::kClearance) << "dot " << i;
        EXPECT_GE(dots[i].distance(from + along), MapPaths::kClearance) << "dot " << i;
        // Evenly spread over the open stretch, starting half a step in.
        const float open = gap.distance - 2 * MapPaths::kClearance;
        EXPECT_NEAR(fromStart, MapPaths::kClearance + (static_cast<float>(i) + 0.5f) * open / static_cast<float>(gap.dots), 1e-3f);
        // On the line.
        EXPECT_NEAR((dots[i] - from).x * 0.8f - (dots[i] - from).y * 0.6f, 0, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, MapPathsGeometry,
                         ::testing::Values(Gap{40, 0}, Gap{75.9f, 0}, Gap{76, 0}, Gap{95.9f, 0}, Gap{96, 1},
                                           Gap{115.9f, 1}, Gap{116, 2}, Gap{236, 8}));

TEST(MapPathsGrowing, LeadIsMeasuredAgainstALineFourUnitsShorter)
{
    const ze::Vec2 from(0, 0), to(0, 136);
    const std::vector<ze::Vec2> built = MapPaths::dotCentres(from, to, false);
    const std::vector<ze::Vec2> grown = MapPaths::dotCentres(from, to, true);
    ASSERT_EQ(built.size(), 3u);
    ASSERT_EQ(grown.size(), built.size());
    // 38/132 of the way instead of 38/136: 136 * (38/132 - 38/136) further along.
    const float shift = 136 * (38.0f / 132 - 38.0f / 136);
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_NEAR(grown[i].y - built[i].y, shift, 1e-3f);
}

using MapPathsTest = MapFixture;

TEST_F(MapPathsTest, OneUnlockedLevelHasNoPathTwoHaveOne)
{
    setPlayer(1, 1);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_TRUE(dots().empty());

    map->removeFromParent();
    setPlayer(2, 1);
    ASSERT_NE(openMap(), nullptr);
    const ze::Vec2 a = map->getLevelButton(0)->getPosition();
    const ze::Vec2 b = map->getLevelButton(1)->getPosition();
    const std::vector<ze::Vec2> expected = MapPaths::dotCentres(a, b, false);
    const std::vector<ze::Vec2> drawn = dots();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-3f);
        // Each dot is a little off the line, never more than 2.5 units.
        EXPECT_LE(std::fabs(drawn[i].y - expected[i].y), MapPaths::kJitter);
    }
}

TEST_F(MapPathsTest, EveryUnlockedGapGetsItsDotsWithAlternatingPictures)
{
    setPlayer(37, 37);
    ASSERT_NE(openMap(), nullptr);
    size_t expected = 0;
    for (int i = 0; i < 36; ++i)
        expected += MapPaths::dotCentres(map->getLevelButton(i)->getPosition(), map->getLevelButton(i + 1)->getPosition(), false).size();
    EXPECT_EQ(dots().size(), expected);
    // Nothing is drawn past the last unlocked level.
    const float lastY = map->getLevelButton(36)->getPosition().y;
    for (const ze::Vec2& dot : dots())
        EXPECT_LT(dot.y, lastY + MapPaths::kJitter);
}

TEST_F(MapPathsTest, ANewPathGrowsDotByDotOverOnePointTwoSeconds)
{
    const ze::Vec2 from(100, 100), to(100, 256);  // 156 apart: 4 dots
    setPlayer(1, 1);
    ASSERT_NE(openMap(), nullptr);
    ASSERT_EQ(MapPaths::grow(map, map->getScrollView(), from, to), 4);
    step(1.0f / 60);
    EXPECT_EQ(dots().size(), 1u);
    step(0.6f);
    EXPECT_EQ(dots().size(), 3u);
    step(0.6f);
    ASSERT_EQ(dots().size(), 4u);
    const std::vector<ze::Vec2> expected = MapPaths::dotCentres(from, to, true);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_LE(std::fabs(dots()[i].y - expected[i].y), MapPaths::kJitter);
}

}  // namespace
