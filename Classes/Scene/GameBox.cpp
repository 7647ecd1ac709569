#include "Scene/GameBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <initializer_list>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Data/Session.h"
#include "Scene/GameBoxObserver.h"
#include "Scene/ScriptedLayout.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeFully.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWorkLists = 8;
constexpr int kMovePad = 3;  // the farthest candidate of the move search, in cells
constexpr int kFallActionTag = 1;
constexpr int kSelectionActionTag = 0;
constexpr float kFallStepTime = 0.2f;
constexpr float kRemoveDelay = 0.2f;
constexpr float kGoalRemoveDelay = 0.3f;

struct Offset {
    int dc;
    int dr;
};

// One pattern of the move search: two equal fruits (the cell and its partner) and the cells
// from which a third of their kind could be swapped in.
struct MovePattern {
    Offset partner;
    Offset candidates[6];
    int candidateCount;
};

constexpr MovePattern kMovePatterns[] = {
    {{0, -1}, {{0, 2}, {-1, 1}, {1, 1}, {0, -3}, {-1, -2}, {1, -2}}, 6},  // vertical pair
    {{0, -2}, {{0, 1}, {0, -3}, {-1, -1}, {1, -1}}, 4},                   // vertical gap
    {{1, 0}, {{-2, 0}, {-1, -1}, {-1, 1}, {3, 0}, {2, -1}, {2, 1}}, 6},   // horizontal pair
    {{2, 0}, {{3, 0}, {-1, 0}, {1, -1}, {1, 1}}, 4},                      // horizontal gap
};

struct GroupScores {
    int combo;
    int comboTile;
    int firstRemoved;
};

GroupScores groupScores(int count)
{
    if (count == 4)
        return {COMBO_ROW, 108, 80};
    if (count == 5)
        return {COMBO_CROSS, 380, 215};
    return {COMBO_AREA, 600, 360};
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

GameBox::GameBox(int cols_, int rows_) : cols(std::max(cols_, 0)), rows(std::max(rows_, 0))
{
    const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    tmpTileX.resize(std::max(kWorkLists, cols));
    for (auto& list : tmpTileX)
        list.reserve(static_cast<size_t>(std::max(cols, rows)));
    tiles.reserve(cells);
    m_kinds.resize(static_cast<size_t>((cols + 2 * kMovePad) * (rows + 2 * kMovePad)));
    readyRemoveTiles.reserve(cells);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto* tile = new BoxTile(c, r);
            tiles.emplace_back(tile);
            tile->release();
        }
    }
}

GameBox::~GameBox() = default;

ze::Node* GameBox::sceneNode() const { return scene ? scene->getSceneNode() : nullptr; }

// --- match scan -------------------------------------------------------------------------------

bool GameBox::check()
{
    const unsigned removalsBefore = m_removalRuns;
    clearWorkLists(static_cast<int>(tmpTileX.size()));
    // Hands the run of cells [from, to) of the row at rowStart to the vertical extension and
    // the group handler. A run of one or two cells counts only with a vertical run through one
    // of its cells: the common case of none is settled here, without the work lists.
    auto closeRun = [this](size_t rowStart, int from, int to) {
        const int n = to - from;
        if (n < 3) {
            bool vertical = false;
            for (int c = from; c < to && !vertical; ++c)
                vertical = inVerticalRun(*tiles[rowStart + static_cast<size_t>(c)]);
            if (!vertical)
                return;
        }
        for (int i = 0; i < n; ++i)
            tmpTileX[static_cast<size_t>(i)].push_back(tiles[rowStart + static_cast<size_t>(from + i)].get());
        checkWithVert(n);
        clearWorkLists(n);
    };
    for (int r = 0; r < rows; ++r) {
        // A run is handed over when the next kind (or the row's end) is reached; kinds are
        // read as the scan passes, since a combo fired by the handler changes the board.
        const size_t rowStart = static_cast<size_t>(r * cols);
        int runStart = 0;
        int previous = -1;
        for (int c = 0; c < cols; ++c) {
            const int kind = tiles[rowStart + static_cast<size_t>(c)]->value;
            if (c > 0 && kind != previous) {
                closeRun(rowStart, runStart, c);
                runStart = c;
            }
            previous = kind;
        }
        closeRun(rowStart, runStart, cols);
    }
    if (readyRemoveTiles.empty()) {
        // A combo fired by the scan has already run its own removal (and asked for the refill).
        return m_removalRuns != removalsBefore;
    }
    removeReadyTile();
    needRepair = true;
    return true;
}

void GameBox::clearWorkLists(int used)
{
    for (int i = 0; i < used; ++i)
        tmpTileX[static_cast<size_t>(i)].clear();
}

void GameBox::checkWithVert(int n)
{
    if (n <= 0)
        return;
    auto extend = [this](int i) {
        const BoxTile* tile = tmpTileX[static_cast<size_t>(i)][0];
        return inVerticalRun(*tile) ? getOnlyVertNextSameCountByPos(tile->x, tile->y, i) : 0;
    };
    // Groups of one or two cells do nothing in the handler, so they are not handed to it.
    auto handle = [this](int count, int first, int end) {
        if (count >= 3)
            dealWithTmpTileX(count, first, end);
    };
    if (n == 1) {
        handle(1 + extend(0), 0, 1);
    } else if (n == 2) {
        // Two equal fruits are no match together: each one counts only with its own column.
        handle(1 + extend(0), 0, 1);
        handle(1 + extend(1), 1, 2);
    } else {
        int count = n;
        for (int i = 0; i < n; ++i)
            count += extend(i);
        handle(count, 0, n);
    }
}

int GameBox::getOnlyVertNextSameCountByPos(int col, int row, int listIndex)
{
    const BoxTile* tile = tileAt(col, row);
    if (!tile || tile->value == EMPTY || listIndex < 0 || listIndex >= static_cast<int>(tmpTileX.size()))
        return 0;
    if (!inVerticalRun(*tile))
        return 0;
    const int kind = tile->value;
    auto tileBy = [&](int offset) { return tiles[static_cast<size_t>((row + offset) * cols + col)].get(); };
    int below = 0;
    while (row - below > 0 && tileBy(-(below + 1))->value == kind)
        ++below;
    int above = 0;
    while (row + above + 1 < rows && tileBy(above + 1)->value == kind)
        ++above;
    auto& list = tmpTileX[static_cast<size_t>(listIndex)];
    for (int d = 1; d <= below; ++d)
        list.push_back(tileBy(-d));
    for (int d = 1; d <= above; ++d)
        list.push_back(tileBy(d));
    return below + above;
}

bool GameBox::checkTmpTileXByPos(int col, int row) const
{
    const BoxTile* tile = tileAt(col, row);
    if (!tile || !isFruitKind(tile->value))
        return false;
    const int k = tile->value;
    const bool left = isValueEqual(col - 1, row, k);
    const bool right = isValueEqual(col + 1, row, k);
    return (left && (isValueEqual(col - 2, row, k) || right)) || (right && (left || isValueEqual(col + 2, row, k)));
}

bool GameBox::isHavingSomeFruitsRunActions()
{
    for (const auto& tile : tiles) {
        if (!tile->sprite)
            continue;
        if (tile->sprite->getNumberOfRunningActions() > 0) {
            isRunningActions = true;
            ze::log("%s  %d   tile(%d,%d)->is RunningAction !", baseName(__FILE__), __LINE__, tile->x, tile->y);
            return true;
        }
        ze::log("%s  %d   tile(%d,%d)->not RunningAction !", baseName(__FILE__), __LINE__, tile->x, tile->y);
    }
    isRunningActions = false;
    return false;
}

// --- removal and combos -----------------------------------------------------------------------

void GameBox::dealWithTmpTileX(int count, int first, int end)
{
    if (count < 3)
        return;
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(tmpTileX.size()));

    // A group whose column part also belongs to a row of its own, or is already taken, is left alone.
    for (int li = first; li < end; ++li) {
        const auto& list = tmpTileX[static_cast<size_t>(li)];
        if (list.size() < 2)
            break;
        for (size_t j = 1; j < list.size(); ++j) {
            const BoxTile* t = list[j];
            if (checkTmpTileXByPos(t->x, t->y) || t->isReadyRemove)
                return;
        }
    }

    if (count == 3) {
        int walked = 0;
        for (int li = first; li < end; ++li) {
            const auto& list = tmpTileX[static_cast<size_t>(li)];
            if (list.empty())
                break;
            for (size_t j = 0; j < list.size(); ++j) {
                BoxTile* t = list[j];
                const int kind = t->value;
                addToRemoveReadyTile(t);
                if (++walked == 2 && scene)
                    scene->actionHint(t->piexlPosition(), 54, static_cast<TileType>(kind));
            }
        }
        return;
    }

    const int choices = count == 4 ? 4 : count == 5 ? 5 : count;
    const int comboIndex = static_cast<int>(ze::Random::fraction() * choices * 0.99);
    const GroupScores scores = groupScores(count);
    int i = 0;
    bool firstMarked = true;
    for (int li = first; li < end; ++li) {
        const auto& list = tmpTileX[static_cast<size_t>(li)];
        if (list.empty())
            break;
        for (size_t j = 0; j < list.size(); ++j, ++i) {
            BoxTile* t = list[j];
            const int kind = t->value;
            if (i == comboIndex) {
                // A four from a column clears a row, one from a row clears a column.
                const int combo = count == 4 && list.size() <= 2 ? COMBO_COLUMN : scores.combo;
                t->changeToComboTile(combo);
                if (m_observer && t->value != EMPTY && t->sprite)
                    m_observer->comboTileMade(*t);
                if (scene)
                    scene->actionHint(t->piexlPosition(), scores.comboTile, static_cast<TileType>(kind));
            } else {
                addToRemoveReadyTile(t);
                if (firstMarked && scene)
                    scene->actionHint(t->piexlPosition(), scores.firstRemoved, static_cast<TileType>(kind));
                firstMarked = false;
            }
        }
    }
}

void GameBox::addToRemoveReadyTile(BoxTile* tile)
{
    if (!tile || tile->isReadyRemove)
        return;
    tile->isReadyRemove = true;
    readyRemoveTiles.emplace_back(tile);
    if (tile->comboType > 0)
        useCombo(tile->x, tile->y, tile->comboType, -1);
}

void GameBox::useCombo(int col, int row, int combo, int)
{
    const BoxTile* centre = tileAt(col, row);
    const int kind = centre ? centre->value : EMPTY;
    auto mark = [this](int c, int r) { addToRemoveReadyTile(tileAt(c, r)); };
    // Marks from the cell's neighbour in each direction outwards to the edge of the board.
    auto markOutwards = [&](std::initializer_list<Offset> directions) {
        for (const Offset& dir : directions)
            for (int d = 1; tileAt(col + dir.dc * d, row + dir.dr * d); ++d)
                mark(col + dir.dc * d, row + dir.dr * d);
    };

    switch (combo) {
    case COMBO_ROW:
        mark(col, row);
        markOutwards({{-1, 0}, {1, 0}});
        break;
    case COMBO_COLUMN:
        mark(col, row);
        markOutwards({{0, -1}, {0, 1}});
        break;
    case COMBO_CROSS:
        mark(col, row);
        markOutwards({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        break;
    case COMBO_AREA:
        for (int i = 0; i <= 2; ++i) {
            for (int j = 0; j <= 2; ++j) {
                mark(col + i, row + j);
                mark(col - i, row - j);
                mark(col + i, row - j);
                mark(col - i, row + j);
            }
        }
        break;
    default:
        break;
    }

    if (isFruitKind(kind) && scene) {
        ze::log("useCombo");
        const ze::Vec2 at = BoxTile::centreOf(col, row);
        scene->actionHint(at, 360, static_cast<TileType>(kind));
        scene->playEffect0(at, combo, static_cast<TileType>(kind), 200);
    }
    removeReadyTile();
    needRepair = true;
}

bool GameBox::useAllCombo()
{
    bool fired = false;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const BoxTile* tile = tileAt(c, r);
            if (tile->comboType != COMBO_NONE) {
                lock = true;
                useCombo(c, r, tile->comboType, -1);
                fired = true;
            }
        }
    }
    return fired;
}

void GameBox::removeReadyTile()
{
    const int n = static_cast<int>(readyRemoveTiles.size());
    ++m_removalRuns;
    if (m_observer)
        m_observer->removalStarted(n);
    const bool levelMode = session().curMode == 0;
    bool goal = false;
    int goalCount = 0;
    ze::RefPtr<GameBox> self(this);

    for (int i = 0; i < n; ++i) {
        ze::RefPtr<BoxTile> tile = readyRemoveTiles[static_cast<size_t>(i)];
        if (!tile->sprite) {
            tile->value = EMPTY;
            continue;
        }
        ze::Sprite* sprite = tile->sprite;
        tile->sprite = nullptr;
        const int kind = tile->value;
        // A fruit still falling never lands now: its fall no longer counts as running.
        if (sprite->getActionByTag(kFallActionTag)) {
            sprite->stopActionByTag(kFallActionTag);
            --gActMoveCount;
        }
        if (isFruitKind(kind) && scene) {
            if (levelMode && !isResetting)
                goal = scene->updatePanel(static_cast<TileType>(kind), 1) != 0;
            if (!goal)
                scene->playEffect0(sprite->getPosition(), tile->x, tile->y, static_cast<TileType>(kind));
        }
        if (!goal || !scene) {
            sprite->setVisible(false);
            sprite->runAction(ze::Sequence::create(ze::DelayTime::create(kRemoveDelay), ze::CallFunc::create([self, tile, sprite] {
                tile->isReadyRemove = false;
                self->removeSprite(sprite);
            }), nullptr));
        } else {
            sprite->setLocalZOrder(1);
            sprite->runAction(ze::Sequence::create(ze::DelayTime::create(kGoalRemoveDelay),
                                                   ze::CallFunc::create([tile] { tile->isReadyRemove = false; }), nullptr));
            sprite->removeAllChildren();
            scene->girlsCutFruit(sprite, static_cast<TileType>(kind));
            ++goalCount;
        }
        tile->value = EMPTY;
    }

    if (scene) {
        if (levelMode)
            scene->updateProgress(goalCount);
        if (!isResetting && gAwardtime == -1) {
            if (levelMode) {
                GameBoxDelegate* target = scene;
                if (ze::Node* node = sceneNode()) {
                    node->runAction(ze::Sequence::create(ze::DelayTime::create(1.1f), ze::CallFunc::create([target, goalCount] {
                        target->updateJuice(static_cast<float>(goalCount), 1);
                        if (goalCount == 0)
                            target->setFillCount(0);
                    }), nullptr));
                }
                scene->updateEnery(static_cast<float>(n), 1);
            } else if (session().curMode == 1) {
                scene->girlsHitBoss(n);
            }
        }
    }
    readyRemoveTiles.clear();
    isResetting = false;
    lock = true;
}

void GameBox::removeSprite(ze::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}

// --- gravity and refill -------------------------------------------------------------------------

int GameBox::repair()
{
    int most = 0;
    for (int c = 0; c < cols; ++c)
        most = std::max(most, repairSingleColum(c));
    return most;
}

int GameBox::repairSingleColum(int col)
{
    if (col < 0 || col >= cols)
        return 0;
    int gap = 0;
    for (int r = 0; r < rows; ++r) {
        BoxTile* t = tileAt(col, r);
        if (t->value == EMPTY) {
            ++gap;
        } else if (gap > 0) {
            BoxTile* d = tileAt(col, r - gap);
            if (t->sprite) {
                t->sprite->stopActionByTag(kSelectionActionTag);
                actMove(t->sprite, gap);
            }
            d->value = t->value;
            d->sprite = t->sprite;
            d->comboType = t->comboType;
            d->isReadyRemove = t->isReadyRemove;
        }
    }

    ze::Node* parent = sceneNode();
    if (!parent && gap > 0)
        ze::log("GameBox: no scene to add new fruits to; the column is filled without sprites");
    for (int i = 0; i < gap; ++i) {
        const int kind = nextFruitKind(col, i);
        ze::Sprite* sprite = nullptr;
        if (parent) {
            char name[32];
            std::snprintf(name, sizeof name, "f_s0/fruit_%d.png", kind);
            sprite = BoxTile::spriteWithFrame(name);
            sprite->setPosition(static_cast<float>(col * kTilePitch + kBoardOriginX + kHalfTile),
                                static_cast<float>((rows + i) * kTilePitch + kBoardOriginY + kHalfTile));
            parent->addChild(sprite);
            actMove(sprite, gap);
        }
        BoxTile* cell = tileAt(col, rows + i - gap);
        cell->value = kind;
        cell->comboType = COMBO_NONE;
        cell->sprite = sprite;
        cell->isReadyRemove = false;
    }
    return gap;
}

int GameBox::nextFruitKind(int col, int index)
{
    const double u = ze::Random::fraction();
    if (scriptedCount <= ScriptedLayout::kCols * ScriptedLayout::kRows) {
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        const ScriptedLayout::Id layout = ScriptedLayout::choose(
            session().curMode, session().curLevel, session().curChallengeType, profile ? profile->getIsFirstPlayer_mapGame() : 0,
            profile ? profile->getIsFirstPlayer_challengeGame() : 0);
        if (layout != ScriptedLayout::NONE) {
            ++scriptedCount;
            return ScriptedLayout::kindAt(layout, col, index);
        }
    }
    return static_cast<int>(1 + u * 7 * 0.99);
}

void GameBox::actMove(ze::Node* sprite, int cells)
{
    if (!sprite || cells <= 0)
        return;
    ++gActMoveCount;
    ze::RefPtr<GameBox> self(this);
    std::vector<ze::FiniteTimeAction*> steps;
    steps.reserve(static_cast<size_t>(2 * cells));
    for (int i = 0; i < cells; ++i) {
        const bool last = i == cells - 1;
        // The fruit accelerates cell by cell; the last cell bounces.
        const float duration =
            last ? kFallStepTime : static_cast<float>((std::sqrt(i + 1.0) - std::sqrt(static_cast<double>(i))) * kFallStepTime);
        ze::FiniteTimeAction* step = ze::MoveBy::create(duration, ze::Vec2(0, static_cast<float>(-kTilePitch)));
        if (last) {
            ze::log("bounce ------------------------");
            step = ze::EaseBounceOut::create(static_cast<ze::ActionInterval*>(step));
        }
        steps.push_back(step);
        // After every cell the board counts as busy again; the last cell also lands the fruit.
        steps.push_back(ze::CallFunc::create([self, last] {
            self->glasttime = 0;
            self->lock = true;
            if (last)
                self->landed();
        }));
    }
    ze::Action* fall = ze::Sequence::createWithVector(steps);
    fall->setTag(kFallActionTag);
    sprite->runAction(fall);
}

void GameBox::landed()
{
    if (gActMoveCount == 1 && !isFallSoundPlayed && elapsed >= 0.1f) {
        isFallSoundPlayed = true;
        SoundManager::GetInstance()->playWave("fruit_fall.mp3", false, 0);
        ze::RefPtr<GameBox> self(this);
        if (ze::Node* node = sceneNode())
            node->runAction(ze::Sequence::create(ze::DelayTime::create(0.2f),
                                                 ze::CallFunc::create([self] { self->isFallSoundPlayed = false; }), nullptr));
    }
    --gActMoveCount;
    ze::log("gActMoveCount --%d", gActMoveCount);
}

// --- settling, move search and reshuffle -------------------------------------------------------

void GameBox::allMovedDone()
{
    if (check())
        return;
    if (haveMoreToMove())
        lock = false;
    else
        reset();
}

bool GameBox::searchMove(bool fillHint)
{
    if (fillHint)
        hintTiles.clear();
    // The kinds with a border wide enough for every candidate: off-board cells hold -1, which
    // no cell's kind equals.
    const int stride = cols + 2 * kMovePad;
    std::fill(m_kinds.begin(), m_kinds.end(), -1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_kinds[static_cast<size_t>((r + kMovePad) * stride + c + kMovePad)] = tiles[static_cast<size_t>(r * cols + c)]->value;

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            BoxTile* tile = tiles[static_cast<size_t>(r * cols + c)].get();
            if (tile->comboType > 0)
                return true;
            const int at = (r + kMovePad) * stride + c + kMovePad;
            const int k = m_kinds[static_cast<size_t>(at)];
            for (const MovePattern& pattern : kMovePatterns) {
                if (m_kinds[static_cast<size_t>(at + pattern.partner.dr * stride + pattern.partner.dc)] != k)
                    continue;
                for (int i = 0; i < pattern.candidateCount; ++i) {
                    const Offset& o = pattern.candidates[i];
                    if (m_kinds[static_cast<size_t>(at + o.dr * stride + o.dc)] != k)
                        continue;
                    if (fillHint) {
                        hintTiles.emplace_back(tile);
                        hintTiles.emplace_back(tileAt(c + pattern.partner.dc, r + pattern.partner.dr));
                        hintTiles.emplace_back(tileAt(c + o.dc, r + o.dr));
                    }
                    return true;
                }
            }
        }
    }
    return false;
}

bool GameBox::haveMoreToMove() { return searchMove(false); }

bool GameBox::findHintTiles() { return searchMove(true); }

bool GameBox::reset()
{
    isResetting = true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            addToRemoveReadyTile(tileAt(c, r));
    return check();
}

// --- the per-frame driver, play clock, award time and end of play ------------------------------

namespace {

constexpr int kResultTag = 123;
constexpr int kGateModeWon = 0;   // the result screen's won and lost kinds
constexpr int kGateModeLost = 1;
constexpr int kMaxAwardStars = 20;
const ze::Vec2 kClockPosition(67, 917);

bool levelPlay() { return session().curMode == CurMode_gate; }
bool challengePlay() { return session().curMode == CurMode_challenge; }

void setTouchEnabled(bool enabled)
{
    ze::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

}  // namespace

float GameBox::remainingPercent() const
{
    return std::max(0.0f, remainingSeconds() / (60.0f + bonusTime) * 100.0f);
}

void GameBox::update(float dt)
{
    if (!scene)
        return;
    if (isGameOver) {
        overTime += dt;
        if (overTime > 100.01f) {
            ze::log("-----------createGameOver------------");
            createGameOver();
            scene->stopUpdating();
        }
        return;
    }
    glasttime += dt;

    if (!isStarted) {
        elapsed = 0;
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        if (challengePlay() && !scene->hasBoss()) {
            glasttime = 0;
        } else if (levelPlay() && profile->getIsFirstPlayer_mapGame() >= 0) {
            glasttime = 0;
        } else if (glasttime > 0.35f) {
            glasttime = 0;
            lock = true;
        }
    }

    const int giftBag = scene->getGiftBagState();
    if (giftBag == -1) {
        scene->setGiftBagState(0);
        scene->initGiftBag();
    } else if (giftBag == 1 && !gateGoalShown) {
        gateGoalShown = true;
        scene->addGategoal(0);
    }

    if (needRepair && glasttime > 0.3f) {
        needRepair = false;
        repair();
    }
    if (glasttime > 0.04f)
        scene->setFruitMoving(false);
    if (gActMoveCount == 0 && glasttime > 0.31f)
        allMovedDone();

    if (gActMoveCount == 0 && glasttime > 0.45f) {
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

    if (levelPlay() && gAwardtime != -1 && !runAwardTime(dt))
        return;

    if (glasttime > 1.5f && !hintShown && findHintTiles() && overTime <= 0 && (gAwardtime == -1 || challengePlay())) {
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

    const float p = std::min(remainingPercent(), 99.9f);
    updateTimerLabel(dt);

    if (elapsed > 0.2f && levelPlay() && gAwardtime == -1) {
        scene->updateJuice(dt, 0);
        scene->updateEnery(dt, 0);
    }

    if (gAwardtime == -1 && p <= 0.1f) {
        if (addTimeOffer[0] == -1) {
            if (scene->getLastChanceState() == -1) {
                scene->initGiftBag1();
            } else {
                addTimeOffer[0] = 0;
                scene->addTimeCallback(0);
            }
        } else if (addTimeOffer[0] == 1 && addTimeOffer[1] == -1) {
            addTimeOffer[1] = 0;
            scene->addTimeCallback(1);
        } else if (addTimeOffer[0] == 1 && addTimeOffer[1] == 1 && addTimeOffer[2] == -1) {
            addTimeOffer[2] = 0;
            scene->addTimeCallback(2);
        }
    }

    if (p <= 0)
        timeUp(dt);
}

bool GameBox::runAwardTime(float dt)
{
    switch (gAwardtime) {
    case 0:
        setTouchEnabled(false);
        elapsed -= dt;
        if (glasttime > 1 && gActMoveCount == 0) {
            // The goals are met: first every combo tile left on the board fires.
            glasttime = 0;
            if (useAllCombo())
                return false;
            scene->addGategoal(1);
            gAwardtime = 1;
        }
        break;
    case 1:
        elapsed -= dt;
        glasttime -= dt;
        break;
    case 2:
        if (glasttime > 0.9f) {
            ze::log("gAwardtime == 2");
            awardTimeDeal();
        }
        break;
    case 3:
        ze::log("gAwardtime == 3");
        elapsed -= dt;
        ze::log("glasttime = %f", glasttime);
        break;
    case 4: {
        ze::log("gAwardtime == 4");
        elapsed -= dt;
        scene->clearAwardEffects();
        if (useAllCombo()) {
            gAwardtime = 3;
            ze::RefPtr<GameBox> self(this);
            if (ze::Node* node = sceneNode())
                node->runAction(ze::Sequence::create(ze::DelayTime::create(awardDelay),
                                                     ze::CallFunc::create([self] { self->gAwardtime = 4; }), nullptr));
        } else if (std::floor(remainingSeconds()) >= 1) {
            awardTimeDeal();
        } else {
            gAwardtime = 5;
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
    stopLast10s();
    if (gAwardtime == 3)
        return;  // the last combos are still firing
    if (overTime <= 0) {
        // Once, on the first frame without time: silence the effects, then the closing sound.
        SoundManager::GetInstance()->stopAllWave();
        if (challengePlay() && session().curScore > challengeTarget(session().curChallengeType))
            SoundManager::GetInstance()->playWave("fruit_timeover.mp3", false, 0);
    }
    overTime += dt;
    scene->clearHintLayer();
    hintShown = false;
    glasttime = 0;
    setTouchEnabled(false);
    if (overTime > 0.2f) {
        overTime = 100;
        isGameOver = true;
    }
}

void GameBox::stopLast10s()
{
    if (!isLast10sPlaying)
        return;
    isLast10sPlaying = false;
    if (gIdx_Last10s != -1)
        SoundManager::GetInstance()->stopWave(static_cast<unsigned>(gIdx_Last10s));
    gIdx_Last10s = -1;
}

void GameBox::updateTimerLabel(float dt)
{
    elapsed += dt;
    const float remaining = remainingSeconds();
    const int seconds = std::max(0, static_cast<int>(std::floor(remaining)));
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    if (scene)
        scene->setTimerText(text);

    if (remainingPercent() >= 1) {
        if (seconds <= 9 && !isLast10sPlaying && gAwardtime == -1) {
            isLast10sPlaying = true;
            gIdx_Last10s = static_cast<int>(SoundManager::GetInstance()->playWave("fruit_last10s.mp3", true, 0));
            ze::log("gIdx_Last10s = %d", gIdx_Last10s);
        } else if (seconds > 9) {
            stopLast10s();  // time was added
        }
    }

    if (!scene || seconds > 49 || lock)
        return;
    if (levelPlay()) {
        AllUserData* profile = PublicApi::GetInstance()->getUserData();
        if (profile->getIsFirstPlayer_mapGame() == -1) {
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
    scene->stopUpdating();
    int times = static_cast<int>(std::floor(62.0f - elapsed + bonusTime));
    ze::log("times = %d", times);
    times = std::min(times, kMaxAwardStars);

    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("award_circle/award_circle.ExportJson");
    ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("jiesuan/jiesuan.ExportJson");
    scene->clearAwardEffects();

    int made = 0;
    for (int i = 0; i < times; ++i) {
        int col, row;
        do {
            col = static_cast<int>(ze::Random::fraction() * cols);
            row = static_cast<int>(ze::Random::fraction() * rows);
        } while (col == cols || row == rows);
        BoxTile* tile = tileAt(col, row);
        if (tile->comboType != COMBO_NONE)
            continue;  // an existing combo costs no second
        ze::log("times_tmp = %d", made);
        const int combo = ze::Random::fraction() > 0.5 ? COMBO_ROW : COMBO_COLUMN;
        tile->comboType = combo;
        const ze::Vec2 centre = tile->piexlPosition();
        scene->addAwardEffect({centre.x, centre.y, 200 + i, tile->value, i * 0.03f, combo == COMBO_ROW ? 90.0f : 0.0f});
        flyAwardStar(tile, i, combo);
        ++made;
    }

    ze::RefPtr<GameBox> self(this);
    if (ze::Node* node = sceneNode()) {
        node->runAction(ze::Sequence::create(
            ze::DelayTime::create((times - 1) * 0.1f + 1.4f), ze::CallFunc::create([self] {
                self->gAwardtime = 3;
                if (self->scene)
                    self->scene->boxUpdate();
                self->useAllCombo();
            }),
            ze::DelayTime::create(awardDelay), ze::CallFunc::create([self] { self->gAwardtime = 4; }), nullptr));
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
    float angle = std::acos(std::clamp(towards.dot(down) / std::max(towards.length(), 1e-6f), -1.0f, 1.0f));
    if (kClockPosition.x > centre.x)
        angle = -angle;
    star->setRotation(-angle * 57.29578f - 90);
    layer->addChild(star);

    ze::Armature* ring = ze::Armature::create("award_circle");
    if (ring) {
        ring->setPosition(centre);
        ring->setVisible(false);
        ring->getAnimation()->setMovementEventCallFunc(
            [](ze::Armature* armature, ze::MovementEventType type, const std::string& movement) {
                if (type == ze::MovementEventType::COMPLETE && movement == "Animation1")
                    armature->removeFromParent();
            });
        layer->addChild(ring);
    }

    ze::RefPtr<GameBox> self(this);
    ze::RefPtr<BoxTile> cell(tile);
    ze::RefPtr<ze::Armature> ringRef(ring);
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
    ze::Node* dialogs = scene->getDialogLayer();
    if (dialogs && dialogs->getChildByTag(kResultTag))
        return;
    scene->propsRemoveColorBg();

    bool won = true;
    if (levelPlay())
        won = gAwardtime != -1;
    else if (challengePlay())
        won = session().curScore > challengeTarget(session().curChallengeType);

    if (won) {
        celebrateWin();
    } else {
        showResult(kGateModeLost);
        scene->updateSmallGirl(1);
    }
    SoundManager::GetInstance()->stopMusic();
}

void GameBox::showResult(int resultKind)
{
    if (ze::Node* result = PublicApi::GetInstance()->createLayer(LAYER_OVERGATEMODE, resultKind)) {
        if (ze::Node* dialogs = scene->getDialogLayer())
            dialogs->addChild(result, 0, kResultTag);
    }
    if (ze::Node* effects = scene->getEffectLayer())
        effects->removeAllChildren();
    setTouchEnabled(true);
}

void GameBox::celebrateWin()
{
    ze::Node* effects = scene->getEffectLayer();
    ze::Node* node = sceneNode();
    if (!effects || !node)
        return;
    ze::LayerColor* shade = ze::LayerColor::create(ze::Color4B(0, 0, 0, 255));
    shade->setOpacity(0);
    effects->addChild(shade);
    shade->runAction(ze::FadeIn::create(0.8f));
    // Stopped halfway, the shade stays half dark under the celebration.
    ze::RefPtr<ze::LayerColor> shadeRef(shade);
    node->runAction(ze::Sequence::create(ze::DelayTime::create(0.4f),
                                         ze::CallFunc::create([shadeRef] { shadeRef->stopAllActions(); }), nullptr));

    ze::RefPtr<GameBox> self(this);
    ze::RefPtr<ze::Node> effectsRef(effects);
    node->runAction(ze::Sequence::create(ze::DelayTime::create(0.3f), ze::CallFunc::create([self, effectsRef] {
        ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("wanmeiguoguan_act/wanmeiguoguan_act.ExportJson");
        ze::Armature* cheer = ze::Armature::create("wanmeiguoguan_act");
        auto showResult = [self] {
            if (ze::Node* scene = self->sceneNode())
                scene->runAction(ze::Sequence::create(ze::DelayTime::create(0.1f),
                                                      ze::CallFunc::create([self] { self->showResult(kGateModeWon); }),
                                                      nullptr));
        };
        if (!cheer) {
            showResult();  // no celebration to wait for
            return;
        }
        ze::Size win = ze::Director::getInstance()->getWinSize();
        cheer->setPosition(win.width / 2, win.height / 2);
        effectsRef->addChild(cheer);
        cheer->getAnimation()->setMovementEventCallFunc(
            [showResult](ze::Armature* armature, ze::MovementEventType type, const std::string& movement) {
                if (type != ze::MovementEventType::COMPLETE || movement != "Animation1")
                    return;
                armature->setOpacity(0);
                showResult();
            });
        cheer->getAnimation()->play("Animation1");
    }), nullptr));

    std::vector<ze::FiniteTimeAction*> bursts{ze::DelayTime::create(0.32f)};
    for (int i = 0; i < 4; ++i) {
        bursts.push_back(ze::CallFunc::create([] {
            SoundManager::GetInstance()->playWave("fruit_za.mp3", false, 0);
            ze::log("fruit_za.mp3");
        }));
        bursts.push_back(ze::DelayTime::create(0.4f));
    }
    bursts.push_back(ze::CallFunc::create([] { SoundManager::GetInstance()->playWave("fruit_new_wanmgg.ogg", false, 0); }));
    node->runAction(ze::Sequence::createWithVector(bursts));
}
