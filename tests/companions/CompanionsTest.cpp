/*
 * Checks the characters around the board: the girl with her juice bar and spoken lines, the energy
 * bar that awards combo tiles, and the boss that is pushed back by hits. The tests call the meter
 * and fight code directly on an opened play, then step time so that delayed effects can finish.
 * Bars, latches, counters and nodes live in the scene, which is where the results are read. The
 * second argument of both meter updates sets the direction: 0 drains by seconds, 1 fills by fruits
 * or tiles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../play/PlayFixture.h"
#include "DrawnBox.h"
#include "Scene/CompanionMeters.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayNodes.h"
#include "Scene/SisterFight.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"

namespace {

// A level or challenge play whose clock never starts, so only the test moves the meters.
class CompanionFixture : public PlayFixture {
protected:
    void openPlay(const PlayRequest& request = {PlayRequest::Level, 5})
    {
        startPlay(request, false);
        // Both opening stages are marked as done before time moves, so the half second that
        // follows already sees them finished.
        scene->m_giftBagState = StartGiftBag::Finished;
        box->gateGoalShown = true;
        step(0.5f);
    }
    // A new helper is made for each call, so whatever has to last from one update to the next must
    // be kept in the scene.
    CompanionMeters meters() { return CompanionMeters(*scene); }
    SisterFight fight() { return SisterFight(*scene); }
    float juice() const { return scene->m_juiceBar->getPercentage(); }
    float energy() const { return scene->m_energyBar->getPercentage(); }
    ze::Node* top(const char* name) const { return PlayNodes::find(scene->m_panelTop, name); }
    int comboTiles() const
    {
        int n = 0;
        for (int r = 0; r < box->rows; ++r)
            for (int c = 0; c < box->cols; ++c)
                n += box->tileAt(c, r)->comboType != COMBO_NONE;
        return n;
    }
};

using JuiceTest = CompanionFixture;
using EnergyTest = CompanionFixture;
using BossTest = CompanionFixture;

}  // namespace

TEST_F(JuiceTest, DrainStopsAtTheFloorAndSaddensTheGirlOnceUntilFruitArrives)
{
    openPlay();
    scene->m_juiceBar->setPercentage(20);
    scene->m_isHornBusy = true;  // no line, so only the juice decides her looks
    // Four seconds in steps of a sixtieth, so the floor is reached gradually and then held under
    // further draining.
    for (int i = 0; i < 240; ++i)
        meters().updateJuice(1.0f / 60, 0);
    EXPECT_FLOAT_EQ(juice(), CompanionMeters::kJuiceFloor);
    EXPECT_EQ(scene->m_girlState, CompanionMeters::Sad);
    EXPECT_TRUE(scene->m_juiceLowLatch);
    EXPECT_NEAR(scene->m_ripple->getPositionY(), CompanionMeters::kRippleStart - 4, 1e-3);

    // Her state is changed by hand while the low latch is still set; another drain at the floor
    // must leave it alone.
    scene->m_girlState = CompanionMeters::Sipping;
    meters().updateJuice(1.0f / 60, 0);
    EXPECT_EQ(scene->m_girlState, CompanionMeters::Sipping) << "the latch saddens her only once";

    scene->m_girlState = CompanionMeters::Sad;
    meters().updateJuice(1, 1);
    step(0.2f);
    EXPECT_EQ(scene->m_girlState, CompanionMeters::Sipping);
    // One fruit is worth 81.8 / 48 * 1.7, about 2.9 points of juice.
    EXPECT_NEAR(juice(), CompanionMeters::kJuiceFloor + 81.8f / 48 * 1.7f, 1e-3);
}

TEST_F(JuiceTest, FillsClampAtTheTopAndKeepTheGirlHappy)
{
    struct Case {
        float start;
        float fruits;
        float expected;
        int girl;
    };
    // Two fruits add about 5.8 points, so 59.1 becomes 64.9. Three fruits on 95 would reach 103.7
    // and are cut to 100, where the girl turns happy.
    const Case cases[] = {
        {59.1f, 0.5f, 59.1f, CompanionMeters::Sipping},  // half a fruit is nothing
        {59.1f, 2, 59.1f + 2 * 81.8f / 48 * 1.7f, CompanionMeters::Sipping},
        {95, 3, 100, CompanionMeters::Happy},
        {100, 1, 100, CompanionMeters::Happy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        openPlay();
        scene->m_juiceHighLatch = true;  // the high line was spoken already
        scene->m_juiceBar->setPercentage(c.start);
        meters().updateJuice(c.fruits, 1);
        step(0.2f);
        EXPECT_NEAR(juice(), c.expected, 1e-3);
        EXPECT_EQ(scene->m_girlState, c.girl);
    }
}

TEST_F(JuiceTest, ThreeFruitfulRemovalsInARowPraiseThePlayerUnlessMuted)
{
    struct Case {
        bool resetBetween;  // a removal without goal fruit came between
        bool muted;
        bool speaks;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resetBetween) + std::to_string(c.muted));
        openPlay();
        auto* check = dynamic_cast<ze::ui::CheckBox*>(top("horn_check"));
        ASSERT_NE(check, nullptr);
        check->setSelected(c.muted);
        for (int i = 0; i < 3; ++i) {
            meters().updateJuice(1, 1);
            // The reset comes after the second removal, so the third is only the first of a new
            // series and no praise is due.
            if (c.resetBetween && i == 1)
                scene->setFillCount(0);
        }
        ze::Node* caption = PlayNodes::find(PlayNodes::find(scene->m_panelTop, "horn_panel"), "horn_zi4");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(top("horn_act")->isVisible(), c.speaks);
        EXPECT_EQ(caption->isVisible(), c.speaks);
        // A muted line shows neither the horn nor the caption but still keeps her busy, so muting
        // does not free her for another line.
        EXPECT_EQ(scene->m_isHornBusy, c.speaks || c.muted);
        if (!c.speaks)
            continue;
        // The checks fall at 1, 3.5 and 4.5 seconds. The line ends after 3 s, when caption and
        // voice are reset, and the busy flag drops a second later; in between she is silent but
        // still not free.
        step(1);
        EXPECT_LT(caption->getPositionX(), CompanionMeters::kCaptionRestX) << "the caption scrolls";
        step(2.5f);
        EXPECT_FALSE(top("horn_act")->isVisible()) << "line 4 lasts 3 s";
        EXPECT_EQ(scene->m_voiceId, -1);
        EXPECT_FLOAT_EQ(caption->getPositionX(), CompanionMeters::kCaptionRestX);
        step(1);
        EXPECT_FALSE(scene->m_isHornBusy) << "the girl is free again 4 s later";
    }
}

TEST_F(JuiceTest, LowJuiceSpeaksEveryOtherTime)
{
    openPlay();
    scene->m_juiceBar->setPercentage(33);
    meters().updateJuice(1, 0);  // 31.3: below the mid mark
    EXPECT_EQ(scene->m_girlState, CompanionMeters::Talking);
    EXPECT_TRUE(top("horn_act")->isVisible());
    EXPECT_EQ(scene->m_hornCount, 1);
    // Longer than the 4 s for which a line keeps her busy, so the silence checked below comes from
    // the alternation and not from a line still running.
    step(4.5f);
    scene->m_juiceBar->setPercentage(40);
    // The latches are only re-evaluated by an update, hence a tiny drain after the bar is set by
    // hand. Without it the mid latch would still be set and the second crossing would go
    // unnoticed.
    meters().updateJuice(0.01f, 0);  // back above: the latches clear
    EXPECT_FALSE(scene->m_juiceMidLatch);
    scene->m_juiceBar->setPercentage(33);
    meters().updateJuice(1, 0);
    EXPECT_TRUE(scene->m_juiceMidLatch);
    EXPECT_FALSE(top("horn_act")->isVisible()) << "the second time she keeps quiet";
    // The silent crossing is counted too, which keeps the alternation going: she speaks at count 1
    // and keeps quiet at count 2.
    EXPECT_EQ(scene->m_hornCount, 2);
}

TEST_F(EnergyTest, TwentyNineTilesFillAnEmptyMeterAndAwardOneComboTile)
{
    struct Case {
        float tiles;
        float expected;
        bool award;
    };
    // A tile adds 100 / 48 * 1.7, about 3.54 points: 28 tiles reach 99.2 and 29 pass 100. Sixty
    // tiles would be worth more than two full meters, yet they award one combo tile and the rest
    // is dropped.
    const Case cases[] = {{1, 100.0f / 48 * 1.7f, false}, {28, 28 * 100.0f / 48 * 1.7f, false}, {29, 0, true}, {60, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        openPlay();
        // Counted before the fill, because the comparison is about the increase and the opened
        // board may already hold combo tiles.
        const int combos = comboTiles();
        meters().updateEnery(c.tiles, 1);
        step(1);
        EXPECT_NEAR(energy(), c.expected, 1e-3);
        EXPECT_EQ(comboTiles(), combos + (c.award ? 1 : 0));
    }
}

TEST_F(EnergyTest, DrainsWithTimeAndNeverBelowEmpty)
{
    openPlay();
    scene->m_energyBar->setPercentage(10);
    // The meter drains 100 / 48 points a second, so 2.4 s take exactly 5. The next 10 s would take
    // 20.8 from the remaining 5 and must stop at zero.
    meters().updateEnery(2.4f, 0);
    EXPECT_NEAR(energy(), 5, 1e-3);
    meters().updateEnery(10, 0);
    EXPECT_FLOAT_EQ(energy(), 0);
}

TEST(BossRules, HitsAndPushBack)
{
    // Pairs of removed tiles and hits: nothing for zero or less, one hit for 1 and 3 tiles, two
    // for 4 and 5, three from 6 on, however many there are.
    const int hits[][2] = {{-2, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& h : hits)
        EXPECT_EQ(SisterFight::hitsFor(h[0]), h[1]) << h[0];
    // Pairs of hits and the boss's x. A hit moves the boss 22 to the left, so three give 270 - 66
    // = 204. From 15 hits on the place is one further left than that rule says: -61, not -60.
    const float place[][2] = {{0, 270}, {1, 248}, {3, 204}, {14, -38}, {15, -61}, {17, -105}};
    for (const auto& p : place)
        EXPECT_FLOAT_EQ(SisterFight::bossPosition(static_cast<int>(p[0])).x, p[1]) << p[0];
}

TEST_F(BossTest, RemovalsPushTheBossUntilTheNextOneEnters)
{
    openPlay({PlayRequest::Challenge, 0});
    loadBoard(boardWithoutMoves());  // no removal of the board's own adds hits
    fight().girlsHitBoss(6);
    EXPECT_EQ(scene->m_bossHits, 0) << "no boss, no hits";

    fight().bossArrives();
    ASSERT_NE(scene->m_boss, nullptr);
    ASSERT_NE(scene->m_slash, nullptr);
    EXPECT_TRUE(scene->m_sister->isVisible());
    // Six tiles make three hits, which puts the boss at x = 204. The count and the position are
    // read only after time has passed.
    fight().girlsHitBoss(6);
    step(0.4f);
    EXPECT_EQ(scene->m_bossHits, 3);
    EXPECT_FLOAT_EQ(scene->m_boss->getPositionX(), 204);
    EXPECT_FLOAT_EQ(scene->m_boss->getPositionY(), 107);

    // Four removals of seven tiles add three hits each. With the first three that makes 15, which
    // brings on the next boss and starts the count again at zero.
    for (int i = 0; i < 4; ++i)
        fight().girlsHitBoss(7);
    step(0.4f);
    EXPECT_EQ(scene->m_bossIndex, 1);
    EXPECT_EQ(scene->m_bossHits, 0);
    ASSERT_NE(top("bossEnter_act"), nullptr) << "the next boss's entrance plays";
    step(3);
    EXPECT_EQ(top("bossEnter_act"), nullptr);
    // The expected place follows the current hit count instead of assuming zero hits.
    EXPECT_FLOAT_EQ(scene->m_boss->getPositionX(), SisterFight::bossPosition(scene->m_bossHits).x) << "back in place";
    ze::Node* shadow = scene->m_boss->getChildByName("yingzi");
    ASSERT_NE(shadow, nullptr);
    // Bosses have their own shadow height, so the shadow must have been moved for the second one.
    EXPECT_FLOAT_EQ(shadow->getPositionY(), SisterFight::kBosses[1].shadowY);
}

// However far the strikes push a boss, short of the next one most of the figure is on the screen,
// above the board; and the fourteenth hit leaves its face in view.
TEST_F(BossTest, APushedBackBossStaysInView)
{
    openPlay({PlayRequest::Challenge, 0});
    fight().bossArrives();
    ASSERT_NE(scene->m_boss, nullptr);
    for (int index = 0; index < SisterFight::kBossCount; ++index) {
        PlayAnimation::play(scene->m_boss, SisterFight::kBosses[index].idle, true);
        for (int hits = 0; hits < SisterFight::kHitsPerBoss; ++hits) {
            // The place is set directly for each hit count, so each combination of boss and push
            // is measured without playing any strikes.
            scene->m_boss->setPosition(SisterFight::bossPosition(hits));
            const ze::Rect figure = drawnBox(scene->m_boss, "yingzi");
            SCOPED_TRACE(std::to_string(index) + " after " + std::to_string(hits) + " hits");
            EXPECT_GE(shareOnScreen(figure), 0.6f);
            EXPECT_GE(figure.getMinY(), 645 + 28) << "the feet stay above the progress bar and the board";
        }
    }
}

// Each of the girl's five lines has a caption of its own that fits the height of the strip it
// scrolls through.
TEST_F(JuiceTest, EachLineHasItsOwnCaption)
{
    openPlay();
    ze::Node* strip = top("horn_panel");
    ASSERT_NE(strip, nullptr);
    // Collects the textures seen so far. Each caption is compared with all earlier ones, so two
    // lines sharing a picture are found wherever they stand in the order.
    std::vector<ze::Texture2D*> pictures;
    for (int line = 0; line < 5; ++line) {
        auto* caption = dynamic_cast<ze::Sprite*>(PlayNodes::find(strip, "horn_zi" + std::to_string(line)));
        ASSERT_NE(caption, nullptr) << line;
        ASSERT_NE(caption->getTexture(), nullptr) << line;
        EXPECT_LE(caption->getContentSize().height, strip->getContentSize().height) << line;
        // A caption has to be wider than its strip, since it is read by scrolling through it; its
        // height must fit, because it only moves sideways.
        EXPECT_GT(caption->getContentSize().width, strip->getContentSize().width) << line << ": a line, not a word";
        for (ze::Texture2D* other : pictures)
            EXPECT_NE(caption->getTexture(), other) << line;
        pictures.push_back(caption->getTexture());
    }
}
