#include "Scene/GameBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "GameGlobals.h"
#include "Scene/GameBoxObserver.h"
#include "Scene/ScriptedLayout.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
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
    for (int r = 0; r < rows; ++r) {
        // Only the lists of the run just closed can hold cells, so only those are emptied.
        int n = 0;
        int previous = -1;
        for (int c = 0; c < cols; ++c) {
            BoxTile* tile = tiles[static_cast<size_t>(r * cols + c)].get();
            const int kind = tile->value;
            if (kind == previous) {
                tmpTileX[static_cast<size_t>(n)].push_back(tile);
                ++n;
            } else {
                checkWithVert(n);
                clearWorkLists(n);
                tmpTileX[0].push_back(tile);
                n = 1;
            }
            if (c == cols - 1) {
                checkWithVert(n);
                clearWorkLists(n);
            }
            previous = kind;
        }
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
    const bool levelMode = __curMode == 0;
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
            } else if (__curMode == 1) {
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
            __curMode, __curLevel, __curChallengeType, profile ? profile->getIsFirstPlayer_mapGame() : 0,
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
