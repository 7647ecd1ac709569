/*
 * Plays the real scene through its own input and checks swaps, props, pausing, goals, award time,
 * hearts and repeated plays. Tests mostly follow one path: startPlay builds the scene, loadBoard
 * lays a known board, a drag or tap acts on it, and step() lets the animations and the clock run
 * before the board, the session and the profile are read. The order matters, because loadBoard
 * needs a running scene and also resets the score. Session and profile belong to the process and
 * not to a scene, so the loops over cases set what they depend on again before or after a play.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "PlayFixture.h"
#include "Scene/PlayNodes.h"
#include "Tools/AutoPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/actions/MoveBy.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

// The move-less board with three 7s at (0, 0), (1, 0) and (2, 1) (moving (2, 1) down lines them
// up) and three more at (5, 8), (6, 8) and (7, 7), so that a move is left after the first.
std::vector<std::string> boardWithOneMove()
{
    std::vector<std::string> rows = boardWithoutMoves();
    auto set = [&rows](int col, int row, const std::string& token) {
        std::string& line = rows[static_cast<size_t>(8 - row)];
        std::vector<std::string> tokens;
        size_t start = 0;
        // The line is split at spaces and not indexed by character, as a token can be longer than
        // one character ("1r"). The loop takes the tokens that end in a space; the last one has
        // none and is added after it.
        for (size_t end; (end = line.find(' ', start)) != std::string::npos; start = end + 1)
            tokens.push_back(line.substr(start, end - start));
        tokens.push_back(line.substr(start));
        tokens[static_cast<size_t>(col)] = token;
        line.clear();
        for (size_t i = 0; i < tokens.size(); ++i)
            line += (i ? " " : "") + tokens[i];
    };
    set(0, 0, "7");
    set(1, 0, "7");
    set(2, 1, "7");
    set(5, 8, "7");
    set(6, 8, "7");
    set(7, 7, "7");
    return rows;
}

// The y axis points up, so going down a row means a smaller y.
ze::Vec2 below(const ze::Vec2& p, float by) { return ze::Vec2(p.x, p.y - by); }
ze::Vec2 right(const ze::Vec2& p, float by) { return ze::Vec2(p.x + by, p.y); }

}  // namespace

class SwapTest : public PlayFixture {};

TEST_F(SwapTest, AMatchingSwapScores54AndTheFruitsFall)
{
    // A shorter screen shows the whole play scaled down: touches still land on their cells.
    for (float height : {960.0f, 720.0f}) {
        SCOPED_TRACE(height);
        startPlay({PlayRequest::Level, 5}, true, height);
        loadBoard(boardWithOneMove());
        int above[3];
        // After the swap the 7s fill row 0 of columns 0 to 2 and vanish; these are the values that
        // then lie on top of them, here 3, 4 and 3.
        for (int c = 0; c < 3; ++c)
            above[c] = box->tileAt(c, c == 2 ? 0 : 1)->value;  // (2, 0) goes up by the swap
        // 60 is beyond the 50 at which a drag becomes a swap.
        drag(cell(2, 1), below(cell(2, 1), 60));
        // Long enough for the swap to score; the falls and the refill get their own 2 s below,
        // once the 54 has been read.
        step(0.5f);
        EXPECT_FLOAT_EQ(session().curScore, 54);
        EXPECT_EQ(labelText("scorelabel"), "54");
        step(2);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            const BoxTile* bottom = box->tileAt(c, 0);
            EXPECT_EQ(bottom->value, above[c]) << "the fruit above fell into the emptied cell";
            ASSERT_TRUE(bottom->sprite);
            EXPECT_FLOAT_EQ(bottom->sprite->getPosition().y, cell(c, 0).y);
            EXPECT_TRUE(isFruitKind(box->tileAt(c, 8)->value)) << "the column was refilled from the top";
        }
    }
}

TEST_F(SwapTest, DragThresholdSeparatesTapsFromSwaps)
{
    struct Case {
        float distance;
        bool swaps;
    };
    // The limit itself counts as a swap: 50.0 moves the fruits and 49.9 does not.
    for (const Case& c : {Case{49.9f, false}, Case{50.0f, true}}) {
        SCOPED_TRACE(c.distance);
        // Each distance gets a new play, as a swap that scores would leave another board behind.
        startPlay();
        loadBoard(boardWithOneMove());
        drag(cell(2, 1), below(cell(2, 1), c.distance));
        EXPECT_EQ(scene->swapInput().isFruitMoving(), c.swaps);
        step(0.5f);
        EXPECT_EQ(session().curScore > 0, c.swaps);
    }
}

TEST_F(SwapTest, ANonMatchingSwapSlidesBackAndTheBoardStaysLockedUntilItSettles)
{
    startPlay();
    loadBoard(boardWithOneMove());
    const std::vector<std::string> before = board();
    // In row 4 this exchanges a 6 and a 1, which lines up nothing.
    drag(cell(3, 4), right(cell(3, 4), 60));
    EXPECT_TRUE(box->getLock());
    EXPECT_TRUE(scene->swapInput().isFruitMoving());
    EXPECT_TRUE(scene->swapInput().operateonTile(cell(5, 5)) == false) << "touches are refused while the swap runs";

    // 0.3 s falls within the way back and 0.4 s just after it, so the two steps see the swap
    // before and after the fruits are home.
    step(0.3f);
    EXPECT_TRUE(box->getLock()) << "the swap back is under way";
    EXPECT_FALSE(scene->swapInput().operateonTile(cell(5, 5)));
    step(0.1f);
    EXPECT_EQ(board(), before);
    EXPECT_FLOAT_EQ(box->tileAt(3, 4)->sprite->getPosition().x, cell(3, 4).x);
    EXPECT_FLOAT_EQ(box->tileAt(4, 4)->sprite->getPosition().x, cell(4, 4).x);
    EXPECT_EQ(session().curScore, 0);
    EXPECT_TRUE(box->getLock()) << "still locked right after the swap back";
    // The fruits are home before the lock is lifted: it is held until the board has settled, and a
    // touch in between is still refused.
    step(1);
    EXPECT_FALSE(box->getLock()) << "unlocked once the board has settled with a move left";
}

TEST_F(SwapTest, ATapOnAComboTileFiresIt)
{
    startPlay();
    std::vector<std::string> rows = boardWithOneMove();
    // Puts a combo tile at the left end of row 4; the rest of the row keeps kinds that do not
    // match.
    rows[8 - 4] = "1r 2 3 4 5 6 1 2";
    loadBoard(rows);
    tap(cell(0, 4));
    // The cells are read before more time is stepped, while the fired row is still empty and
    // nothing has fallen into it.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(box->tileAt(c, 4)->value, EMPTY) << "column " << c;
    step(0.5f);
    EXPECT_GT(session().curScore, 0);
}

class PropTest : public PlayFixture {};

TEST_F(PropTest, ArmingAndDisarmingGivesThePropBack)
{
    struct Case {
        int mode;  // 0 level, 1 challenge
        int slot;
        int key;
        PropMode armedMode;
    };
    // In a level a slot uses the stock key of the same number; in a challenge it is the slot plus
    // 4, so slot 1 takes from key 5 and slot 4 from key 8.
    const Case cases[] = {{0, 1, 1, PropMode::Hammer},     {0, 2, 2, PropMode::Exchange},      {0, 3, 3, PropMode::Magic},
                          {1, 1, 5, PropMode::RowClearer}, {1, 2, 6, PropMode::ColumnClearer}, {1, 3, 7, PropMode::CrossClearer},
                          {1, 4, 8, PropMode::AreaBomb}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " slot " + std::to_string(c.slot));
        startPlay(c.mode ? PlayRequest{PlayRequest::Challenge, 0} : PlayRequest{PlayRequest::Level, 5});
        loadBoard(boardWithOneMove());
        tapPropButton(c.slot);
        EXPECT_EQ(scene->props().mode(), c.armedMode);
        // The prop is paid for when it is armed, 3 to 2, and not when it is used; that is why
        // disarming has to give it back.
        EXPECT_EQ(stock(c.key), 2);
        EXPECT_GT(scene->props().overlay()->getChildrenCount(), 0u) << "the overlay explains the prop";
        EXPECT_FLOAT_EQ(scene->props().propButton(c.slot)->getScale(), PropBar::kPressScale);
        // One neighbour stands for the other slots, which are disabled while a prop is armed.
        const int other = c.slot == 1 ? 2 : 1;
        EXPECT_FALSE(dynamic_cast<ze::ui::Widget*>(scene->props().propButton(other))->isEnabled());

        // A second press on the same button disarms, so the armed slot must stay enabled while the
        // others are not.
        tapPropButton(c.slot);
        EXPECT_EQ(scene->props().mode(), PropMode::None);
        EXPECT_EQ(stock(c.key), 3);
        EXPECT_EQ(scene->props().overlay()->getChildrenCount(), 0u);
        EXPECT_FLOAT_EQ(scene->props().propButton(c.slot)->getScale(), 1);
        EXPECT_TRUE(dynamic_cast<ze::ui::Widget*>(scene->props().propButton(other))->isEnabled());
    }
}

TEST_F(PropTest, TheHammerRemovesTheTappedTileAndEnds)
{
    startPlay();
    loadBoard(boardWithOneMove());
    tapPropButton(1);
    tap(ze::Vec2(-200, 400));
    EXPECT_EQ(scene->props().mode(), PropMode::Hammer) << "a tap off the board keeps the hammer armed";
    // Choosing a tile ends the mode at once, while the hammer still swings and the tile is merely
    // marked for removal. Code that waits for the removal must look at the swing and not at the
    // mode.
    tap(cell(4, 4));
    EXPECT_EQ(scene->props().mode(), PropMode::None);
    EXPECT_TRUE(scene->props().isHammerSwinging());
    EXPECT_TRUE(box->tileAt(4, 4)->isReadyRemove);
    step(2);  // the hammer's swing (1.2 s) has ended
    EXPECT_FALSE(scene->props().isHammerSwinging());
    EXPECT_EQ(scene->props().overlay()->getChildrenCount(), 0u);
    // Still 2 after use: a prop that has been spent is not given back when its mode ends.
    EXPECT_EQ(stock(1), 2);
}

TEST_F(PropTest, TheExchangeKeepsANonMatchingSwapAndEnds)
{
    startPlay();
    loadBoard(boardWithOneMove());
    tapPropButton(2);
    const int left = box->tileAt(3, 4)->value;
    // A local named right would hide the helper that the drag below calls.
    const int right4 = box->tileAt(4, 4)->value;
    // The same 6 and 1 slide back in an ordinary swap; with the exchange armed they must stay
    // where they are.
    drag(cell(3, 4), right(cell(3, 4), 60));
    step(0.5f);
    EXPECT_EQ(box->tileAt(3, 4)->value, right4);
    EXPECT_EQ(box->tileAt(4, 4)->value, left);
    EXPECT_EQ(scene->props().mode(), PropMode::None);
    EXPECT_EQ(scene->props().overlay()->getChildrenCount(), 0u);
    EXPECT_EQ(stock(2), 2);
}

TEST_F(PropTest, MagicAndChallengeCombosFireTheTappedTile)
{
    struct Case {
        int mode;
        int slot;
    };
    // Magic is the level's slot 3; the four challenge props use slots 1 to 4. Whatever the shape
    // they clear, the tapped cell itself must end up empty.
    for (const Case& c : {Case{0, 3}, Case{1, 1}, Case{1, 2}, Case{1, 3}, Case{1, 4}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " slot " + std::to_string(c.slot));
        startPlay(c.mode ? PlayRequest{PlayRequest::Challenge, 0} : PlayRequest{PlayRequest::Level, 5});
        loadBoard(boardWithOneMove());
        tapPropButton(c.slot);
        tap(cell(4, 4));
        EXPECT_EQ(scene->props().mode(), PropMode::None);
        EXPECT_EQ(box->tileAt(4, 4)->value, EMPTY) << "the tile fired as a combo";
        EXPECT_EQ(scene->props().overlay()->getChildrenCount(), 0u);
    }
}

TEST_F(PropTest, AddTimeAndReshuffleActAtOnce)
{
    startPlay();
    loadBoard(boardWithOneMove());
    tapPropButton(0);
    EXPECT_EQ(stock(0), 2);
    EXPECT_EQ(scene->props().mode(), PropMode::None);
    // The stock falls at the press, but the 5 s are looked for only after 0.6 s, when they have
    // been credited.
    step(0.6f);
    EXPECT_FLOAT_EQ(box->clock.bonusTime, 5);

    tapPropButton(4);
    EXPECT_EQ(stock(4), 2);
    EXPECT_FALSE(dynamic_cast<ze::ui::Widget*>(scene->props().propButton(4))->isEnabled()) << "no second reshuffle within 1 s";
    // The press lands on a disabled button, so the stock stays at 2 and is not charged again.
    tapPropButton(4);
    EXPECT_EQ(stock(4), 2);
    step(1.1f);
    EXPECT_TRUE(dynamic_cast<ze::ui::Widget*>(scene->props().propButton(4))->isEnabled());
}

TEST_F(PropTest, TheReshuffleLessonStartsTheClock)
{
    // Level 4's lesson has the player press the reshuffle before the clock runs; whatever the
    // tutorial counter, the play then starts (the lesson's own explanation only at counter 2).
    struct Case {
        int counter;
        float seconds;  // until the clock runs
        int counterAfter;
    };
    // Counter 2 gets the explanation, so the clock needs about 2 s to start and the counter moves
    // to 3. For 0 and -1 it starts within 0.1 s and the counter stays as it was.
    for (const Case& c : {Case{2, 2.1f, 3}, Case{0, 0.1f, 0}, Case{-1, 0.1f, -1}}) {
        SCOPED_TRACE(c.counter);
        PublicApi::GetInstance()->getUserData()->setIsFirstPlayer_mapGame(c.counter);
        // Started with false, so that isStarted can become true by the lesson alone and not
        // through the fixture.
        startPlay({PlayRequest::Level, 4}, false);
        scene->props().propsReset();
        step(c.seconds);
        EXPECT_TRUE(box->isStarted);
        EXPECT_FALSE(box->getLock());
        EXPECT_EQ(PublicApi::GetInstance()->getUserData()->getIsFirstPlayer_mapGame(), c.counterAfter);
    }
}

TEST_F(PropTest, PressesBeforeTheStartAndWithoutStockSpendNothing)
{
    startPlay({PlayRequest::Level, 5}, false);
    tapPropButton(0);
    EXPECT_EQ(stock(0), 3) << "ignored before the clock starts";

    // Setting the flag is enough for presses to count; the fixture's shortcut past the start is
    // not needed here.
    box->isStarted = true;
    PublicApi::GetInstance()->getUserData()->allProps[1] = 0;
    tapPropButton(1);
    EXPECT_EQ(scene->props().mode(), PropMode::None) << "no stock opens the shop instead";
    EXPECT_EQ(stock(1), 0);
    // The shop dialog hangs in the overlay that also holds a prop's explanation, so mode None does
    // not mean that the overlay is empty.
    ze::Node* buy = scene->props().overlay()->getChildByTag(PropBar::kBuyTag);
    ASSERT_NE(buy, nullptr) << "the buy dialog for the prop";
    EXPECT_FALSE(scene->isUpdating()) << "the play waits while the shop is open";
    buy->removeFromParent();
}

TEST_F(PropTest, LockedSlotsFollowTheUnlockedLevels)
{
    struct Case {
        int historyLevel;
        bool locked[5];
    };
    // With level 2 reached, slots 3 and 4 are locked; with level 4 none is.
    for (const Case& c : {Case{2, {false, false, false, true, true}}, Case{4, {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.historyLevel);
        // The level is set before the play starts, since the buttons are checked as the new scene
        // has set them up.
        PublicApi::GetInstance()->getUserData()->setHistoryLevel(c.historyLevel);
        startPlay();
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(!dynamic_cast<ze::ui::Widget*>(scene->props().propButton(slot))->isEnabled(), c.locked[slot]) << slot;
    }
}

class SceneRulesTest : public PlayFixture {};

TEST_F(SceneRulesTest, BackPausesOnlyARunningPlay)
{
    struct Case {
        bool started;
        bool over;
        int giftDialog;
        bool pauses;
    };
    // The first case is a plain running play. Each of the others breaks one condition: the clock
    // not started, the game over, or a gift dialog open (giftWhere other than -1).
    const Case cases[] = {{true, false, -1, true}, {false, false, -1, false}, {true, true, -1, false}, {true, false, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.started) + std::to_string(c.over) + std::to_string(c.giftDialog));
        startPlay();
        // A stand-in for the pause dialog keeps the scene paused once Back has paused it.
        scene->getDialogLayer()->addChild(ze::Node::create(), 0, GameScene::kPauseTag);
        // These are set after startPlay, which turns isStarted on itself.
        box->isStarted = c.started;
        box->isGameOver = c.over;
        session().giftWhere = c.giftDialog;
        pressBack();
        EXPECT_EQ(!scene->isUpdating(), c.pauses);
        // The session outlives the scene, so a gift left open here would keep Back from pausing in
        // a later play.
        session().giftWhere = -1;
    }
}

TEST_F(SceneRulesTest, PausingFreezesEveryActionAndTheClock)
{
    startPlay();
    loadBoard(boardWithOneMove());
    ze::Sprite* fruit = box->tileAt(5, 5)->sprite;
    // The move takes 2 s and is a quarter done when the pause comes. The 3 s stepped below would
    // finish it if it still ran.
    fruit->runAction(ze::MoveBy::create(2, ze::Vec2(100, 0)));
    step(0.5f);
    const float x = fruit->getPositionX();
    const float elapsed = box->clock.elapsed;
    const std::string clock = labelText("timerlabel");

    scene->pauseGame();
    EXPECT_FALSE(scene->isUpdating());
    step(3);
    EXPECT_FLOAT_EQ(fruit->getPositionX(), x);
    EXPECT_FLOAT_EQ(box->clock.elapsed, elapsed);
    EXPECT_EQ(labelText("timerlabel"), clock);

    // Fruit and clock must go on from where they stopped, so both are compared with the values
    // read before the pause.
    scene->resumeGame();
    EXPECT_TRUE(scene->isUpdating());
    step(0.5f);
    EXPECT_GT(fruit->getPositionX(), x);
    EXPECT_GT(box->clock.elapsed, elapsed);
}

TEST_F(SceneRulesTest, GoalsCountDownTickAndStartTheAwardOnce)
{
    startPlay();
    // Kind 1 is needed twice and kind 2 once, so the award can start at the third counted fruit
    // and not before.
    session().goalSum = 2;
    session().goalValue[0][0] = 1;
    session().goalValue[0][1] = 2;
    session().goalValue[0][2] = 0;
    session().goalValue[1][0] = 2;
    session().goalValue[1][1] = 1;
    session().goalValue[1][2] = 0;
    // updatePanel returns how many fruits it counted towards a goal: 0 for a kind that is no goal
    // or whose goal is already met.
    EXPECT_EQ(scene->updatePanel(static_cast<TileType>(1), 1), 1);
    EXPECT_EQ(box->clock.award(), AwardTime::Off);
    EXPECT_EQ(scene->updatePanel(static_cast<TileType>(3), 1), 0) << "not a goal kind";
    EXPECT_EQ(scene->updatePanel(static_cast<TileType>(2), 1), 1);
    EXPECT_EQ(scene->updatePanel(static_cast<TileType>(1), 1), 1);
    EXPECT_EQ(box->clock.award(), AwardTime::FiringCombos) << "all goals met";
    EXPECT_EQ(scene->updatePanel(static_cast<TileType>(1), 1), 0) << "a completed goal counts no more";
    EXPECT_EQ(session().goalValue[0][2], 2);
    // Moves the award on by hand to a later stage; a further call with the goals met must not
    // throw it back to FiringCombos.
    box->clock.setAward(AwardTime::StarCombos);
    scene->updatePanel(static_cast<TileType>(2), 1);
    EXPECT_EQ(box->clock.award(), AwardTime::StarCombos) << "the award state changes only once";
}

TEST_F(SceneRulesTest, AwardTimeTurnsTheRemainingSecondsIntoComboTiles)
{
    startPlay();
    loadBoard(boardWithOneMove());
    box->clock.elapsed = 61 - 12.5f;  // 12.5 s left
    box->clock.setAward(AwardTime::FiringCombos);
    int mostCombos = 0;
    // Runs frame by frame for at most 8 s and stops early when the game is over.
    for (int i = 0; i < 60 * 8 && !box->isGameOver; ++i) {
        step(1.0f / 60);
        int combos = 0;
        for (int r = 0; r < box->rows; ++r)
            for (int c = 0; c < box->cols; ++c)
                combos += box->tileAt(c, r)->comboType != COMBO_NONE;
        // Combo tiles disappear again as they fire, so the highest number seen in a single frame
        // is kept instead of the number at the end.
        mostCombos = std::max(mostCombos, combos);
    }
    EXPECT_GE(mostCombos, 5) << "stars turned fruits into combo tiles";
    step(20);
    EXPECT_EQ(labelText("timerlabel"), "0");
    // The end may already be reached or still be counting in overTime after these 20 s; both show
    // that the award has run out.
    EXPECT_TRUE(box->isGameOver || box->clock.overTime > 0);
}

// A play in a fresh run has never loaded the heart clock; its 5-second tick must count on from
// the saved clock, not from whatever the session holds.
TEST_F(SceneRulesTest, TheHeartTickCountsOnFromTheSavedClock)
{
    struct Case {
        PlayRequest request;
        int heartsAfter;
        float timerAfterStart;  // the saved clock once the play has paid for itself
    };
    // A challenge costs no heart and leaves the saved clock at 2400. A level takes one heart, 20
    // to 19, and 120 off the clock, which gives 2280.
    const Case cases[] = {
        {{PlayRequest::Challenge, 3}, 20, 2400},
        {{PlayRequest::Level, 5}, 19, 2280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.mode == PlayRequest::Challenge ? "challenge" : "level");
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        profile->setHeartCount(20);
        profile->setHeartTimer(2400);
        // Makes the session disagree with the profile: a tick counting from here would save about
        // 5 instead of 2405 or 2285.
        session().heartTimer = 0;
        startPlay(c.request);
        // With the 2 s of startPlay this makes 8 s, enough for one 5-second tick and too short for
        // a second at 10 s. That is why exactly 5 is added below.
        step(6);
        EXPECT_EQ(profile->getHeartCount(), c.heartsAfter);
        EXPECT_NEAR(profile->getHeartTimer(), c.timerAfterStart + 5, 0.1f);
    }
}

// The bot's plays of one level with one seed, one after another in one process, are the same
// play: nothing of a play (the input switched off at its end, the bot's own counts and draws,
// the sounds it throttles) survives into the next, down to what each play logs.
TEST_F(SceneRulesTest, RepeatedBotPlaysWithOneSeedEndWithOneScore)
{
    std::vector<int> scores;
    std::vector<std::string> logs;
    const std::string logPath = ::testing::TempDir() + "zestrel-repeated-play-" + std::to_string(::getpid()) + ".log";
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(ze::Log::setFile(logPath));
        // There are two sources of random numbers, and both must be seeded again before each play
        // or the boards would differ.
        ze::Random::setSource(std::make_unique<ze::SeededRandom>(3));
        ze::CRandom::setFixedSeed(3);
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        // The bot may spend props, so the stock is filled up again; otherwise a later round would
        // begin with fewer and could play differently.
        for (int key = 0; key < AllUserData::kPropCount; ++key)
            profile->allProps[key] = 3;
        startPlay();
        startAutoPlayer();
        // At 60 frames a second this allows 70 s of game time, so a play that never ends fails the
        // check below instead of hanging.
        for (int frame = 0; frame < 70 * 60 && !box->isGameOver; ++frame)
            step(1.0f / 60);
        stopAutoPlayer();
        // The log is closed before it is read, so that nothing written is still held back, and the
        // next round opens the same path anew.
        ze::Log::closeFile();
        std::ifstream in(logPath);
        logs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(logPath.c_str());
        // Checked after the log file has been removed, so a play that did not finish leaves no
        // file behind.
        ASSERT_TRUE(box->isGameOver);
        scores.push_back(static_cast<int>(session().curScore));
    }
    EXPECT_GT(scores[0], 5000) << "the bot played";
    EXPECT_EQ(scores[1], scores[0]);
    EXPECT_EQ(scores[2], scores[0]);
    // Two empty logs would also be equal; the size shows that there was something to compare.
    EXPECT_GT(logs[1].size(), 1000u);
    // The first play also logs what a process loads once (the level table, the audio device).
    EXPECT_TRUE(logs[2] == logs[1]) << "the second and third plays logged differently";
}

// A play that ends within a throttled sound's pause leaves its flag set (the action that clears
// it went with the play scene): the next play must start with every sound free.
TEST_F(SceneRulesTest, ThrottledSoundsOfAnEndedPlayDoNotCarryIntoTheNext)
{
    session().playingCommon = session().playingBomb0 = session().playingBomb1 = true;
    // Started with false, so the fixture does not step its 2 s: the flags must be cleared by the
    // start itself and not by time passing.
    startPlay({PlayRequest::Level, 5}, false);
    EXPECT_FALSE(session().playingCommon);
    EXPECT_FALSE(session().playingBomb0);
    EXPECT_FALSE(session().playingBomb1);
}
