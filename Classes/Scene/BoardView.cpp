/*
 * Keeps the fruit sprites in step with the board's cells. showFalls() hands sprites from cell to
 * cell and starts their falls, fall() builds the timed steps, and landed() closes each fall.
 * m_falls ties these together: it goes up once per falling sprite and comes down either on landing
 * or in takeRemovedSprite(), whose sprite the caller then passes to dropFruit() or
 * handOverFruit(). Delayed steps hold a reference to the view or the tile, so these outlive the
 * actions that use them.
 */
#include "Scene/BoardView.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Board/Board.h"
#include "Data/SoundManager.h"
#include "Scene/BoardViewHost.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kFallActionTag = 1;
constexpr int kSelectionActionTag = 0;
constexpr float kFallStepTime = 0.2f;
constexpr float kRemoveDelay = 0.2f;
constexpr float kGoalRemoveDelay = 0.3f;

const char* sourceName()
{
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

}  // namespace

// m_board is declared before m_cols and m_rows, so it is already set when they read it.
BoardView::BoardView(std::shared_ptr<Board> board) : m_board(std::move(board)), m_cols(m_board->cols()), m_rows(m_board->rows())
{
    m_tiles.reserve(m_board->cells().size());
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            auto* tile = new BoxTile(c, r, m_board);
            m_tiles.emplace_back(tile);
            // The tile is created with one reference and the list holds its own; this gives up the
            // first, leaving the list as owner.
            tile->release();
        }
    }
}

BoardView::~BoardView() = default;

BoxTile* BoardView::tileAt(int col, int row) const
{
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
        return nullptr;
    // Tiles are stored row by row, as the constructor fills them: with 8 columns, column 3 of row
    // 2 is index 19.
    return m_tiles[static_cast<size_t>(row * m_cols + col)].get();
}

void BoardView::showFalls(const std::vector<CellFall>& falls)
{
    ze::Node* parent = m_host ? m_host->fruitLayer() : nullptr;
    bool reported = false;
    // Order matters within a column: a fall out of a cell must come before the fall into it, or
    // the sprite it should move has already been replaced. The source cell keeps its pointer until
    // a later fall fills it.
    for (const CellFall& f : falls) {
        BoxTile* to = tileAt(f.col, f.toRow);
        const int cells = f.fromRow - f.toRow;
        if (!f.fresh) {
            BoxTile* from = tileAt(f.col, f.fromRow);
            if (from->sprite) {
                from->sprite->stopActionByTag(kSelectionActionTag);
                fall(from->sprite, cells);
            }
            to->sprite = from->sprite;
            continue;
        }
        if (!parent) {
            if (!reported)
                ze::log("BoardView: no scene to add new fruits to; the column is filled without sprites");
            reported = true;
            to->sprite = nullptr;
            continue;
        }
        char name[32];
        // The tile's value refers to the board's own cell, so it already gives the new fruit's
        // kind.
        std::snprintf(name, sizeof name, "f_s0/fruit_%d.png", to->value);
        ze::Sprite* sprite = BoxTile::spriteWithFrame(name);
        sprite->setPosition(BoxTile::centreOf(f.col, f.fromRow));
        parent->addChild(sprite);
        fall(sprite, cells);
        to->sprite = sprite;
    }
}

void BoardView::fall(ze::Node* sprite, int cells)
{
    if (!sprite || cells <= 0)
        return;
    // Counted once per sprite, however many cells it falls. A fall of no cells returns above and
    // is neither counted nor landed.
    ++m_falls;
    ze::RefPtr<BoardView> self(this);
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
        steps.push_back(ze::CallFunc::create([self, last] {
            if (self->m_host)
                self->m_host->fruitStepped();
            if (last)
                self->landed();
        }));
    }
    ze::Action* action = ze::Sequence::createWithVector(steps);
    action->setTag(kFallActionTag);
    sprite->runAction(action);
}

void BoardView::landed()
{
    // The count still includes this fruit, so 1 means it is the last one falling. The flag then
    // holds back another landing sound for 0.2 s.
    if (m_falls == 1 && !m_fallSoundPlayed && m_host && m_host->fallMaySound()) {
        m_fallSoundPlayed = true;
        SoundManager::GetInstance()->playWave("fruit_fall.mp3", false, 0);
        ze::RefPtr<BoardView> self(this);
        if (ze::Node* node = m_host->fruitLayer())
            node->runAction(ze::Sequence::create(ze::DelayTime::create(0.2f),
                                                 ze::CallFunc::create([self] { self->m_fallSoundPlayed = false; }), nullptr));
    }
    --m_falls;
    ze::log("gActMoveCount --%d", m_falls);
}

ze::Sprite* BoardView::takeRemovedSprite(BoxTile& tile)
{
    ze::Sprite* sprite = tile.sprite;
    if (!sprite)
        return nullptr;
    tile.sprite = nullptr;
    // Stopping the action also cancels its callback to landed(), so the fall has to be counted off
    // here or m_falls would never return to zero.
    if (sprite->getActionByTag(kFallActionTag)) {
        sprite->stopActionByTag(kFallActionTag);
        --m_falls;
    }
    return sprite;
}

void BoardView::dropFruit(BoxTile& tile, ze::Sprite* sprite)
{
    ze::RefPtr<BoxTile> cell(&tile);
    sprite->setVisible(false);
    // The cell's mark stays set for the whole 0.2 s, although the fruit is already hidden.
    sprite->runAction(ze::Sequence::create(ze::DelayTime::create(kRemoveDelay), ze::CallFunc::create([cell, sprite] {
        cell->isReadyRemove = false;
        sprite->removeFromParentAndCleanup(true);
    }), nullptr));
}

void BoardView::handOverFruit(BoxTile& tile, ze::Sprite* sprite)
{
    ze::RefPtr<BoxTile> cell(&tile);
    sprite->setLocalZOrder(1);
    // The timer runs on the sprite itself, so the sprite must keep its actions for 0.3 s or the
    // cell's mark stays set.
    sprite->runAction(ze::Sequence::create(ze::DelayTime::create(kGoalRemoveDelay),
                                           ze::CallFunc::create([cell] { cell->isReadyRemove = false; }), nullptr));
    // The glow and the mark of a combo tile are children of the sprite; without them the plain
    // fruit flies.
    sprite->removeAllChildren();
}

bool BoardView::anyFruitActing() const
{
    for (const auto& tile : m_tiles) {
        if (!tile->sprite)
            continue;
        // Only actions on the fruit sprite itself count. The endless pulse of a combo mark runs on
        // a node below it, so it does not make the board look busy.
        if (tile->sprite->getNumberOfRunningActions() > 0) {
            ze::log("%s  %d   tile(%d,%d)->is RunningAction !", sourceName(), __LINE__, tile->x, tile->y);
            return true;
        }
        ze::log("%s  %d   tile(%d,%d)->not RunningAction !", sourceName(), __LINE__, tile->x, tile->y);
    }
    return false;
}
