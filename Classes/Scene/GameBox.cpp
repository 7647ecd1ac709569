/*
 * Ties the board's model to its view and to the play scene, and drives all three frame by frame.
 * The board reports its steps through listener methods, which turn them into scores, effects,
 * panel counts and meter gains. A removal asks for a repair; update performs it after a short
 * quiet, then settles the board, praises and hints as the quiet grows. glasttime measures that
 * quiet, and steps reset it or hold it back to delay what follows. In level play the award phases
 * run inside the same update, and when time is up timeUp hands over to createGameOver.
 */
#include "Scene/GameBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Data/Session.h"
#include "Scene/GameBoxObserver.h"
#include "Scene/PlayEnding.h"
#include "Scene/ScriptedLayout.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

GameBox::GameBox(int cols_, int rows_)
    : m_board(std::make_shared<Board>(cols_, rows_)), m_view(new BoardView(m_board)), cols(m_board->cols()),
      rows(m_board->rows()), tiles(m_view->tiles())
{
    // Drops the reference that came with new, leaving m_view's own to keep the view alive.
    m_view->release();
    m_view->setHost(this);
    m_board->setListener(this);
    m_board->setKindSource([this](int col, int index) { return nextFruitKind(col, index); });
}

GameBox::~GameBox()
{
    // Tiles held elsewhere keep the board, and pending falls the view, beyond this box.
    m_board->setListener(nullptr);
    // The kind source captures this box, so it has to go together with the listener and the host
    // pointer.
    m_board->setKindSource({});
    m_view->setHost(nullptr);
}

ze::Node* GameBox::sceneNode() const { return scene ? scene->getSceneNode() : nullptr; }

bool GameBox::isHavingSomeFruitsRunActions()
{
    isRunningActions = m_view->anyFruitActing();
    return isRunningActions;
}

void GameBox::removeSprite(ze::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}

// --- the board's steps, shown and scored --------------------------------------------------------

void GameBox::scored(int col, int row, int points, int kind)
{
    if (scene)
        scene->actionHint(BoxTile::centreOf(col, row), points, static_cast<TileType>(kind));
}

void GameBox::comboTileMade(int col, int row, int combo, int)
{
    BoxTile* tile = tileAt(col, row);
    tile->showCombo(combo);
    if (m_observer && tile->sprite)
        m_observer->comboTileMade(*tile);
}

void GameBox::comboFired(int col, int row, int combo, int kind)
{
    if (!scene)
        return;
    ze::log("useCombo");
    const ze::Vec2 at = BoxTile::centreOf(col, row);
    scene->actionHint(at, Board::kComboFiredPoints, static_cast<TileType>(kind));
    scene->playEffect0(at, combo, static_cast<TileType>(kind), 200);
}

void GameBox::removalStarted(int count)
{
    if (m_observer)
        m_observer->removalStarted(count);
    // The mode is read once here and kept for the whole removal. cellRemoved and removalFinished
    // build on these three fields, so this step must precede them.
    m_levelRemoval = session().curMode == CurMode_gate;
    m_goalFruit = false;
    m_goalFruits = 0;
}

void GameBox::cellRemoved(int col, int row, int kind)
{
    BoxTile* tile = tileAt(col, row);
    ze::Sprite* sprite = m_view->takeRemovedSprite(*tile);
    if (!sprite)
        return;
    // Only fruits are asked about; a cell with a sprite but no fruit goes the way of the fruit
    // removed before it.
    if (isFruitKind(kind) && scene) {
        // A nonzero answer from updatePanel marks a goal fruit. During a reshuffle the panel is
        // not asked, so the removed fruits do not count towards the goals.
        if (m_levelRemoval && !m_board->isReshuffling())
            m_goalFruit = scene->updatePanel(static_cast<TileType>(kind), 1) != 0;
        if (!m_goalFruit)
            scene->playEffect0(sprite->getPosition(), col, row, static_cast<TileType>(kind));
    }
    if (!m_goalFruit || !scene) {
        m_view->dropFruit(*tile, sprite);
        return;
    }
    // Goal fruits pass from the view to the scene instead of dropping, and their number feeds the
    // panel and the juice in removalFinished.
    m_view->handOverFruit(*tile, sprite);
    scene->girlsCutFruit(sprite, static_cast<TileType>(kind));
    ++m_goalFruits;
}

void GameBox::removalFinished(int count, bool reshuffle)
{
    if (scene) {
        if (m_levelRemoval)
            scene->updateProgress(m_goalFruits);
        if (!reshuffle && !clock.inAwardTime()) {
            if (m_levelRemoval) {
                GameBoxDelegate* target = scene;
                // Copied because the next removal may reset m_goalFruits before the 1.1 s are
                // over.
                const int goalFruits = m_goalFruits;
                if (ze::Node* node = sceneNode()) {
                    node->runAction(ze::Sequence::create(ze::DelayTime::create(1.1f), ze::CallFunc::create([target, goalFruits] {
                        target->updateJuice(static_cast<float>(goalFruits), 1);
                        // A removal without goal fruits breaks the run of fills that earns the
                        // girl's extra line.
                        if (goalFruits == 0)
                            target->setFillCount(0);
                    }), nullptr));
                }
                // Energy counts every removed tile and is credited at once, whereas juice counts
                // goal fruits and waits.
                scene->updateEnery(static_cast<float>(count), 1);
            } else if (session().curMode == CurMode_challenge) {
                scene->girlsHitBoss(count);
            }
        }
    }
    lock = true;
    // The columns are not dropped here; update does it once glasttime has passed 0.3 s.
    needRepair = true;
}

void GameBox::fruitStepped()
{
    // Each step of a falling fruit restarts the quiet time, so settling waits for the last one.
    glasttime = 0;
    lock = true;
}

// --- gravity, refill, settling and hints ---------------------------------------------------------

int GameBox::repair()
{
    int most = 0;
    for (int c = 0; c < cols; ++c)
        most = std::max(most, repairSingleColum(c));
    return most;
}

int GameBox::repairSingleColum(int col)
{
    // The list is reused from column to column, so it must be emptied before the next one is
    // settled.
    m_falls.clear();
    const int gap = m_board->settleColumn(col, m_falls);
    m_view->showFalls(m_falls);
    return gap;
}

int GameBox::nextFruitKind(int col, int index)
{
    // Drawn even when a scripted kind is returned, so the generator advances by one draw per tile
    // either way.
    const double u = ze::Random::fraction();
    if (scriptedCount <= ScriptedLayout::kCols * ScriptedLayout::kRows) {
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        const ScriptedLayout::Id layout = ScriptedLayout::choose(
            session().curMode, session().curLevel, session().curChallengeType, profile ? profile->getIsFirstPlayer_mapGame() : 0,
            profile ? profile->getIsFirstPlayer_challengeGame() : 0);
        if (layout != ScriptedLayout::NONE) {
            // Counts just the tiles a layout supplied; random ones leave it unchanged.
            ++scriptedCount;
            return ScriptedLayout::kindAt(layout, col, index);
        }
    }
    // Truncation gives kinds 1 to 7: a draw of 0.5 makes 4.465 and so 4. The 0.99 keeps even a
    // draw of 1 at 7.93, so 8 cannot come out.
    return static_cast<int>(1 + u * 7 * 0.99);
}

void GameBox::allMovedDone()
{
    // The board is unlocked only when check() reports nothing and a further move exists; with no
    // move left it is reset instead.
    if (check())
        return;
    if (haveMoreToMove())
        lock = false;
    else
        reset();
}

bool GameBox::findHintTiles()
{
    const bool found = m_board->findHint();
    hintTiles.clear();
    for (int index : m_board->hint())
        hintTiles.emplace_back(tiles[static_cast<size_t>(index)]);
    return found;
}

// --- the per-frame driver, play clock, award time and end of play ------------------------------

namespace {

constexpr int kMaxAwardStars = 20;
const ze::Vec2 kClockPosition(67, 917);

bool levelPlay() { return session().curMode == CurMode_gate; }
bool challengePlay() { return session().curMode == CurMode_challenge; }

void setTouchEnabled(bool enabled)
{
    ze::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

}  // namespace

void GameBox::update(float dt)
{
    if (!scene)
        return;
    if (isGameOver) {
        clock.overTime += dt;
        if (clock.overTime > 100.01f) {
            ze::log("-----------createGameOver------------");
            createGameOver();
            scene->stopUpdating();
        }
        return;
    }
    glasttime += dt;

    if (!isStarted) {
        // Until play starts, each frame takes back the time the previous one added, so the
        // countdown stands still.
        clock.elapsed = 0;
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        if (challengePlay() && !scene->hasBoss()) {
            glasttime = 0;
        } else if (levelPlay() && profile->getIsFirstPlayer_mapGame() >= 0) {
            glasttime = 0;
        } else if (glasttime > 0.35f) {
            // Restarting at 0.35 s lets the repair and settling below run before play starts, but
            // keeps the praise at 0.45 s and the hint at 1.5 s out of reach.
            glasttime = 0;
            lock = true;
        }
    }

    const StartGiftBag giftBag = scene->getGiftBagState();
    if (giftBag == StartGiftBag::NotRolled) {
        // The state moves on before the call, so the bag is rolled once and any state set by
        // initGiftBag is kept.
        scene->setGiftBagState(StartGiftBag::Rolling);
        scene->initGiftBag();
    } else if (giftBag == StartGiftBag::Finished && !gateGoalShown) {
        gateGoalShown = true;
        scene->addGategoal(0);
    }

    // The waits are graded: repair after 0.3 s, settling after 0.31 s, praise after 0.45 s, hint
    // after 1.5 s. Repair stands first so that a column with gaps is filled before allMovedDone
    // judges the board.
    if (needRepair && glasttime > 0.3f) {
        needRepair = false;
        repair();
    }
    if (glasttime > 0.04f)
        scene->setFruitMoving(false);
    if (fallCount() == 0 && glasttime > 0.31f)
        allMovedDone();

    if (fallCount() == 0 && glasttime > 0.45f) {
        // The count is tested from the top down, so the highest mark passed wins: 9 to 13 effects
        // give tone 4, 14 to 18 tone 1, 19 to 23 tone 2, and more tone 0. Clearing it afterwards
        // keeps the same effects from being praised twice.
        const int effects = scene->getEffectCount();
        if (effects != 72) {  // 72 is a reshuffle, which earns no praise
            if (effects > 23)
                scene->labelTone(0);
            else if (effects > 18)
                scene->labelTone(2);
            else if (effects > 13)
                scene->labelTone(1);
            else if (effects > 8)
                scene->labelTone(4);
        }
        scene->setEffectCount(0);
    }

    // A false answer means combos have just been fired; the rest of the frame, with its hint and
    // timer, is then skipped.
    if (levelPlay() && clock.inAwardTime() && !runAwardTime(dt))
        return;

    if (glasttime > 1.5f && !hintShown && findHintTiles() && clock.overTime <= 0 && (!clock.inAwardTime() || challengePlay())) {
        // Set whatever the size of the hint, so a hint that is not three tiles is not searched for
        // again every frame.
        hintShown = true;
        ze::log("displayHint()   ==size = %d", static_cast<int>(hintTiles.size()));
        if (hintTiles.size() == 3) {
            std::list<BoxTile*> hint;
            for (const auto& tile : hintTiles) {
                ze::log("x=%d, y=%d", tile->x, tile->y);
                hint.push_back(tile.get());
            }
            scene->playHint(hint);
        }
    }

    // Read before updateTimerLabel adds this frame's dt, so the offer and time-up tests below lag
    // the label by one frame.
    const float p = std::min(remainingPercent(), 99.9f);
    updateTimerLabel(dt);

    if (clock.elapsed > 0.2f && levelPlay() && !clock.inAwardTime()) {
        scene->updateJuice(dt, 0);
        scene->updateEnery(dt, 0);
    }

    if (!clock.inAwardTime() && p <= 0.1f)
        offerTime();

    if (p <= 0)
        timeUp(dt);
}

void GameBox::offerTime()
{
    const int offer = clock.offerDue();
    if (offer < 0)
        return;
    // The last-chance gift bag comes before the first offer.
    if (offer == 0 && scene->getLastChanceState() == LastChanceBag::NotRolled) {
        // The offer is not opened here, so it can come up again in a later frame, once the bag's
        // state has moved on.
        scene->initGiftBag1();
        return;
    }
    clock.openOffer(offer);
    scene->addTimeCallback(offer);
}

bool GameBox::runAwardTime(float dt)
{
    // FiringCombos repeats until no combo is left, then Banner holds until the phase is changed
    // from outside this method. StarsDue deals the stars, whose callbacks lead through StarCombos
    // to NextRound. NextRound fires leftover combos, deals again while a full second remains, or
    // ends in Over.
    switch (clock.award()) {
    case AwardTime::FiringCombos:
        setTouchEnabled(false);
        // Cancels the dt that updateTimerLabel adds later in the frame, so the clock stands still.
        // The other phases that subtract dt do it for the same reason.
        clock.elapsed -= dt;
        if (glasttime > 1 && fallCount() == 0) {
            // The goals are met: first every combo tile left on the board fires.
            glasttime = 0;
            if (useAllCombo())
                return false;
            scene->addGategoal(1);
            clock.setAward(AwardTime::Banner);
        }
        break;
    case AwardTime::Banner:
        clock.elapsed -= dt;
        // Holds the quiet time as well, so it does not build up behind the banner.
        glasttime -= dt;
        break;
    case AwardTime::StarsDue:
        if (glasttime > 0.9f) {
            ze::log("gAwardtime == 2");
            awardTimeDeal();
        }
        break;
    case AwardTime::StarCombos:
        ze::log("gAwardtime == 3");
        clock.elapsed -= dt;
        ze::log("glasttime = %f", glasttime);
        break;
    case AwardTime::NextRound: {
        ze::log("gAwardtime == 4");
        clock.elapsed -= dt;
        scene->clearAwardEffects();
        if (useAllCombo()) {
            // Leaving NextRound at once keeps this branch from running again in each frame of the
            // delay; the callback returns to it.
            clock.setAward(AwardTime::StarCombos);
            ze::RefPtr<GameBox> self(this);
            if (ze::Node* node = sceneNode())
                node->runAction(ze::Sequence::create(ze::DelayTime::create(awardDelay), ze::CallFunc::create([self] {
                    self->clock.setAward(AwardTime::NextRound);
                }), nullptr));
        } else if (std::floor(remainingSeconds()) >= 1) {
            awardTimeDeal();
        } else {
            clock.setAward(AwardTime::Over);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void GameBox::timeUp(float dt)
{
    clock.stopCountdown();
    if (clock.award() == AwardTime::StarCombos)
        return;  // the last combos are still firing
    // overTime is still 0 on the first call and grows below, which makes this block run once.
    if (clock.overTime <= 0) {
        // Once, on the first frame without time: silence the effects, then the closing sound.
        SoundManager::GetInstance()->stopAllWave();
        if (challengePlay() && session().curScore > challengeTarget(session().curChallengeType))
            SoundManager::GetInstance()->playWave("fruit_timeover.mp3", false, 0);
    }
    clock.overTime += dt;
    scene->clearHintLayer();
    hintShown = false;
    // Keeps the quiet time at zero, so no repair, settling or hint starts while play is closing.
    glasttime = 0;
    setTouchEnabled(false);
    if (clock.overTime > 0.2f) {
        // From here update counts on from 100 and calls createGameOver above 100.01, so the ending
        // comes after a frame or so: at 60 frames a second, one frame gives about 100.017.
        clock.overTime = 100;
        isGameOver = true;
    }
}

void GameBox::updateTimerLabel(float dt)
{
    // dt is a frame's time when update calls, or a whole second when an award star takes off.
    clock.elapsed += dt;
    const float remaining = remainingSeconds();
    // Rounded down and held at zero: 0.9 s left already shows 0.
    const int seconds = std::max(0, static_cast<int>(std::floor(remaining)));
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    if (scene)
        scene->setTimerText(text);

    if (remainingPercent() >= 1)
        clock.updateCountdown(seconds);

    if (!scene || seconds > 49 || lock)
        return;
    if (levelPlay()) {
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        if (profile->getIsFirstPlayer_mapGame() == -1) {
            // Moving the flag from -1 to 0 and saving it first means the guide shows once per
            // profile. The challenge guide below gets the same effect by moving the step from 8 to
            // 11.
            profile->setIsFirstPlayer_mapGame(0);
            profile->saveData();
            ze::log("hand-----------------------------newguide6()");
            scene->newGuide6();
        }
    } else if (challengePlay() && scene->getGuideStep() == 8) {
        scene->setGuideStep(11);
        scene->newGuide11();
    }
}

void GameBox::awardTimeDeal()
{
    if (!scene)
        return;
    // The phase does not change until the delayed callback below, so a running update would deal a
    // second set of stars in the meantime.
    scene->stopUpdating();
    // One star is tried for each whole second left: with 50.5 s elapsed and no bonus, 11.5 becomes
    // 11. With more than 20 s left the cap applies, and NextRound can deal again from the rest.
    int times = static_cast<int>(std::floor(62.0f - clock.elapsed + clock.bonusTime));
    ze::log("times = %d", times);
    times = std::min(times, kMaxAwardStars);

    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("award_circle/award_circle.ExportJson");
    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("jiesuan/jiesuan.ExportJson");
    scene->clearAwardEffects();

    int made = 0;
    for (int i = 0; i < times; ++i) {
        int col, row;
        // Redraws in case the fraction is exactly 1, which would land one past the last column or
        // row.
        do {
            col = static_cast<int>(ze::Random::fraction() * cols);
            row = static_cast<int>(ze::Random::fraction() * rows);
        } while (col == cols || row == rows);
        BoxTile* tile = tileAt(col, row);
        if (tile->comboType != COMBO_NONE)
            continue;  // an existing combo costs no second
        ze::log("times_tmp = %d", made);
        const int combo = ze::Random::fraction() > 0.5 ? COMBO_ROW : COMBO_COLUMN;
        // Marked now although the picture changes when the star lands, so another draw of the same
        // cell in this loop is skipped. Skipped draws still use up an index, so fewer stars than
        // times may fly.
        tile->comboType = combo;
        const ze::Vec2 centre = tile->piexlPosition();
        scene->addAwardEffect({centre.x, centre.y, 200 + i, tile->value, i * 0.03f, combo == COMBO_ROW ? 90.0f : 0.0f});
        flyAwardStar(tile, i, combo);
        ++made;
    }

    ze::RefPtr<GameBox> self(this);
    if (ze::Node* node = sceneNode()) {
        // The last star leaves at (times - 1) * 0.1 s and needs 0.9 s to fly and shrink, so the
        // combos fire about half a second after it is done. For 11 stars the wait is 2.4 s.
        node->runAction(ze::Sequence::create(
            ze::DelayTime::create((times - 1) * 0.1f + 1.4f), ze::CallFunc::create([self] {
                self->clock.setAward(AwardTime::StarCombos);
                if (self->scene)
                    self->scene->boxUpdate();
                self->useAllCombo();
            }),
            ze::DelayTime::create(awardDelay),
            ze::CallFunc::create([self] { self->clock.setAward(AwardTime::NextRound); }), nullptr));
    }
}

void GameBox::flyAwardStar(BoxTile* tile, int index, int combo)
{
    ze::Node* layer = scene->getEffectLayer();
    if (!layer)
        return;
    const ze::Vec2 centre = tile->piexlPosition();
    // The star carries the timing; without its animation a bare node still spends the second
    // and makes the combo.
    ze::Node* star = ze::Armature::create("jiesuan");
    if (!star)
        star = ze::Node::create();
    star->setScale(0);
    star->setPosition(kClockPosition);
    const ze::Vec2 towards = centre - kClockPosition;
    const ze::Vec2 down(0, -1);
    // The angle between the flight and straight down. The lower bound on the length avoids
    // dividing by zero for a cell at the clock itself, and the clamp keeps rounding errors inside
    // the range acos accepts.
    float angle = std::acos(std::clamp(towards.dot(down) / std::max(towards.length(), 1e-6f), -1.0f, 1.0f));
    // acos cannot tell left from right, so flights to the left get a negative angle. The rotation
    // is then -90 for straight down, -180 for level right and 0 for level left.
    if (kClockPosition.x > centre.x)
        angle = -angle;
    star->setRotation(-angle * 57.29578f - 90);
    layer->addChild(star);

    ze::Armature* ring = ze::Armature::create("award_circle");
    if (ring) {
        ring->setPosition(centre);
        // Hidden until the star arrives, then played once and removed when its movement completes.
        ring->setVisible(false);
        ring->getAnimation()->setMovementEventCallFunc(
            [](ze::Armature* armature, ze::MovementEventType type, const std::string& movement) {
                if (type == ze::MovementEventType::COMPLETE && movement == "Animation1")
                    armature->removeFromParent();
            });
        layer->addChild(ring);
    }

    // The star's actions hold these references, so the box, the cell and the ring outlive the
    // flight even if they are dropped elsewhere.
    ze::RefPtr<GameBox> self(this);
    ze::RefPtr<BoxTile> cell(tile);
    ze::RefPtr<ze::Armature> ringRef(ring);
    // Stars leave 0.1 s apart, and each takes a second off the clock as it goes. Star 3 leaves at
    // 0.3 s, lands at 0.8 s, and turns its cell into a combo tile at 1.2 s.
    star->runAction(ze::Sequence::create(
        {ze::DelayTime::create(index * 0.1f), ze::CallFunc::create([self] {
             SoundManager::GetInstance()->playWave("fruit_awardtime.ogg", false, 0);
             self->updateTimerLabel(1);
         }),
         ze::Spawn::create({ze::EaseSineOut::create(ze::MoveTo::create(0.5f, centre)), ze::ScaleTo::create(1.0f / 3, 1)}),
         ze::CallFunc::create([ringRef] {
             if (ringRef) {
                 ringRef->setVisible(true);
                 ringRef->getAnimation()->playWithIndex(0);
             }
         }),
         ze::ScaleTo::create(0.4f, 0), ze::CallFunc::create([cell, combo] { cell->changeToComboTile(combo); }),
         ze::RemoveSelf::create()}));
}

void GameBox::createGameOver()
{
    if (!scene)
        return;
    // Level play is won if award time was reached, a challenge if the score is above its target,
    // not equal to it. In other modes the play counts as won.
    bool won = true;
    if (levelPlay())
        won = clock.inAwardTime();
    else if (challengePlay())
        won = session().curScore > challengeTarget(session().curChallengeType);
    PlayEnding::show(ze::RefPtr<GameBox>(this), won);
}
