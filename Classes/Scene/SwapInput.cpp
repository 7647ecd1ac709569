/*
 * Selects the tile a touch lands on and, once the touch drags far enough, calls operateonTile
 * again one tile pitch away, so touch and drag share one path into a swap. The swap runs as two
 * sprite moves whose callbacks meet in checkSenderandDataCD; there the board's check decides
 * whether it stays or changeTileDC runs it back. The board's lock and m_isFruitMoving turn new
 * touches away meanwhile. fireSelectedCombo needs the selection that touchEnded clears, so it has
 * to be called first.
 */
#include "Scene/SwapInput.h"

#include <cmath>

#include "Data/Session.h"
#include "Scene/GameBox.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "Scene/PropBar.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kShineScale = 1.05f;
// Exchange marks appear from 10 units of drag, well before kDragDistance (50) makes the swap, so
// the target shows first.
constexpr float kExchangeMarkDistance = 10;

float distance(const ze::Vec2& a, const ze::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The plain picture of a fruit kind, or with glow its picture while selected.
void showFruit(ze::Sprite* sprite, int kind, bool glow)
{
    // A kind that is no fruit kind leaves the sprite's present picture alone.
    if (isFruitKind(kind))
        sprite->setSpriteFrame(PlayNodes::format(glow ? "f_s0/fruit_%dg.png" : "f_s0/fruit_%d.png", kind));
}

}  // namespace

// The start point is stored even when the touch is then refused, since isTap and the drag measure
// from it.
bool SwapInput::touchBegan(const ze::Vec2& at)
{
    m_touchBegin = at;
    return operateonTile(m_touchBegin);
}

bool SwapInput::operateonTile(const ze::Vec2& point)
{
    GameBox* box = m_host.board();
    if (!box)
        return false;
    ze::log("The TouchEnable is %s", box->getLock() ? "False" : "True");
    ze::log("The Fruit is %s", m_isFruitMoving ? "Moving" : "Stopping");
    if (box->getLock() || m_isFruitMoving)
        return false;
    const int col = BoxTile::colAt(point.x);
    const int row = BoxTile::rowAt(point.y);
    // A point off the board counts as a touch (true) but changes neither the selection nor the
    // hint.
    if (point.x - kBoardOriginX <= -kTilePitch || point.y - kBoardOriginY <= -kTilePitch || col < 0 ||
        col >= session().cols || row < 0 || row >= session().rows)
        return true;

    m_host.clearHintLayer();
    box->hintShown = false;
    box->glasttime = 0;

    BoxTile* tile = box->tileAt(col, row);
    if (m_selectedTile) {
        if (m_selectedTile == tile)
            return false;
        if (m_selectedTile->sprite)
            m_selectedTile->sprite->setScale(1);
    }
    if (m_selectedTile && m_selectedTile->nearTile(tile)) {
        // Lock and flag go up before the sprites move, so further moves of the same drag are
        // refused at the top. The selection is dropped here, so the landing callbacks, not
        // touchEnded, put the plain pictures back.
        box->setLock(true);
        m_isFruitMoving = true;
        changeTileCD(m_selectedTile, tile);
        m_selectedTile = nullptr;
        return true;
    }
    m_selectedTile = tile;
    oneClickShine(tile ? tile->sprite : nullptr);
    m_props.markExchangeFrom(tile);
    return true;
}

void SwapInput::oneClickShine(ze::Sprite* sprite)
{
    if (!m_selectedTile || !sprite || sprite != m_selectedTile->sprite)
        return;
    // Combo tiles keep their own picture and only grow.
    if (m_selectedTile->comboType == COMBO_NONE)
        showFruit(sprite, m_selectedTile->value, true);
    sprite->setScale(kShineScale);
}

// The four moves reckon from where the touch began, not from the finger: a drag of 120 still
// reaches just one tile pitch over.
void SwapInput::moveToLeft() { operateonTile(ze::Vec2(m_touchBegin.x - kTilePitch, m_touchBegin.y)); }

void SwapInput::moveToRight() { operateonTile(ze::Vec2(m_touchBegin.x + kTilePitch, m_touchBegin.y)); }

void SwapInput::moveToUp() { operateonTile(ze::Vec2(m_touchBegin.x, m_touchBegin.y + kTilePitch)); }

void SwapInput::moveToDown() { operateonTile(ze::Vec2(m_touchBegin.x, m_touchBegin.y - kTilePitch)); }

void SwapInput::touchMoved(const ze::Vec2& at)
{
    GameBox* box = m_host.board();
    if (!box)
        return;
    const float dx = at.x - m_touchBegin.x;
    const float dy = at.y - m_touchBegin.y;
    if (m_props.isMarkingExchange()) {
        if (distance(at, m_touchBegin) < kExchangeMarkDistance)
            return;
        if (m_selectedTile) {
            const int c = m_selectedTile->x + (std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? 1 : -1) : 0);
            const int r = m_selectedTile->y + (std::fabs(dx) > std::fabs(dy) ? 0 : (dy > 0 ? 1 : -1));
            m_props.markExchangeTo(box->tileAt(c, r));
        }
    }
    if (box->isHavingSomeFruitsRunActions())
        return;
    if (distance(at, m_touchBegin) < kDragDistance)
        return;
    // The longer axis wins and a tie goes to the vertical: dx 40 and dy -45 make a drag of about
    // 60, past 50, and swap downwards.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0)
            moveToRight();
        else
            moveToLeft();
    } else if (dy > 0) {
        moveToUp();
    } else {
        moveToDown();
    }
}

void SwapInput::changeTileCD(BoxTile* a, BoxTile* b)
{
    if (!a || !b || !a->sprite || !b->sprite)
        return;
    // The board settles (and unlocks) once it has been idle for a while: a swap is not idle.
    m_host.board()->glasttime = 0;
    ze::Sprite* spriteA = a->sprite;
    ze::Sprite* spriteB = b->sprite;
    // The kinds are read before exchange runs, so each callback shows the fruit its own sprite
    // carried at the start.
    const int kindA = a->comboType == COMBO_NONE ? a->value : EMPTY;
    const int kindB = b->comboType == COMBO_NONE ? b->value : EMPTY;
    spriteA->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, b->piexlPosition()),
                                            ze::CallFunc::create([this, a, spriteA, kindA] {
                                                showFruit(spriteA, kindA, false);
                                                checkSenderandDataCD(a);
                                            })));
    spriteB->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, a->piexlPosition()),
                                            ze::CallFunc::create([this, a, b, spriteB, kindB] {
                                                showFruit(spriteB, kindB, false);
                                                // The check waits for the second arrival, so
                                                // exchanging before b is reported puts the data in
                                                // place before the check, whichever sprite lands
                                                // first.
                                                a->exchange(b);
                                                checkSenderandDataCD(b);
                                            })));
}

// Called once per landed sprite: the first call only stores its tile, the second decides for the
// pair and empties the store for the next swap.
void SwapInput::checkSenderandDataCD(BoxTile* tile)
{
    if (!m_firstArrivedTile) {
        m_firstArrivedTile = tile;
        return;
    }
    GameBox* box = m_host.board();
    if (box->check()) {
        box->setLock(false);
        m_isFruitMoving = false;
    } else if (m_props.mode() == PropMode::Exchange) {
        box->setLock(false);
        m_isFruitMoving = false;
        // The exchange prop is spent only on a swap that check turned down; a matching swap takes
        // the branch above and leaves it armed here.
        m_props.exchangeUsed();
    } else {
        box->setLock(true);
        m_isFruitMoving = true;
        changeTileDC(tile, m_firstArrivedTile);
    }
    m_firstArrivedTile = nullptr;
}

// Sends both sprites back to each other's places; the second exchange of the pair undoes the one
// made in changeTileCD.
void SwapInput::changeTileDC(BoxTile* a, BoxTile* b)
{
    if (!a || !b || !a->sprite || !b->sprite)
        return;
    m_host.board()->glasttime = 0;
    a->sprite->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, b->piexlPosition()), ze::CallFunc::create([this] {
        backReset();
        m_isFruitMoving = false;
    })));
    b->sprite->runAction(ze::Sequence::create(ze::MoveTo::create(kSwapSeconds, a->piexlPosition()), ze::CallFunc::create([this, a, b] {
        a->exchange(b);
        backReset();
        m_isFruitMoving = false;
    })));
}

// Runs once per sprite of a swap-back, so m_swapBackHalfDone is set between the two landings and
// clear again after the second, ready for the next one.
void SwapInput::backReset()
{
    if (m_swapBackHalfDone) {
        m_swapBackHalfDone = false;
        m_isFruitMoving = false;
    } else {
        m_swapBackHalfDone = true;
    }
}

bool SwapInput::isTap(const ze::Vec2& at) const { return distance(at, m_touchBegin) < kDragDistance; }

bool SwapInput::fireSelectedCombo()
{
    GameBox* box = m_host.board();
    if (!box || !m_selectedTile || m_selectedTile->comboType <= COMBO_NONE)
        return false;
    box->setLock(true);
    box->useCombo(m_selectedTile->x, m_selectedTile->y, m_selectedTile->comboType, -1);
    // With the selection gone, a touchEnded that follows does not reach for the fired tile.
    m_selectedTile = nullptr;
    return true;
}

void SwapInput::touchEnded()
{
    // After a swap or a fired combo no tile is selected, and only the exchange marks are left to
    // hide.
    if (m_selectedTile && m_selectedTile->sprite) {
        m_selectedTile->sprite->setScale(1);
        if (m_selectedTile->comboType == COMBO_NONE)
            showFruit(m_selectedTile->sprite, m_selectedTile->value, false);
    }
    m_selectedTile = nullptr;
    m_props.hideExchangeMarks();
}
