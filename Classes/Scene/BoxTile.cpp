/*
 * Joins a cell of the board to the sprite that shows it, and converts between cells and design
 * coordinates. The value, combo kind and mark are references into the board's cell, so a write
 * through a tile, as in exchange() or changeToComboTile(), changes the board at once. Only the
 * sprite pointer belongs to the view, and moving sprites on screen is left to the callers.
 */
#include "Scene/BoxTile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

struct Nudge {
    float dx;
    float dy;
};

// Offsets that centre each kind mark on its fruit's artwork, by combo kind (rows) and fruit kind (columns).
constexpr Nudge kMarkNudges[4][7] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, -2}, {5, 3}, {2, 0}},
    {{0, 3.5f}, {0, 3}, {0, 3.5f}, {0, 3.5f}, {0, -1}, {0, 3}, {0, 0}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 3.5f}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 3.5f}, {0, -2}, {1, 1}, {0, 0}},
};

Nudge markNudge(int combo, int kind)
{
    if (combo < COMBO_ROW || combo > COMBO_AREA || !isFruitKind(kind))
        return {0, 0};
    // Both numbers count from 1 and the table from 0: combo 2 on fruit kind 5 reads row 1, column
    // 4, which is {0, -1}. The test above keeps other values from reading outside the table.
    return kMarkNudges[combo - 1][kind - 1];
}

ze::Vec2 centreOfContent(const ze::Node* node)
{
    const ze::Size& size = node->getContentSize();
    return ze::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

// The cell must exist, as at() is dereferenced unchecked. m_board is declared last, so the
// parameter is moved from only after the references are bound.
BoxTile::BoxTile(int col, int row, std::shared_ptr<Board> board)
    : x(col), y(row), value(board->at(col, row)->kind), comboType(board->at(col, row)->combo),
      isReadyRemove(board->at(col, row)->marked), m_board(std::move(board))
{
}

BoxTile::~BoxTile() = default;

ze::Vec2 BoxTile::centreOf(int col, int row)
{
    // Cell (2, 1) has its centre at 173.125, 180.875.
    return ze::Vec2(static_cast<float>(col * kTilePitch + kBoardOriginX + kHalfTile),
                    static_cast<float>(row * kTilePitch + kBoardOriginY + kHalfTile));
}

// x = 173.125 gives 2.5, so column 2. A point slightly left of the board, such as x = 0, also
// gives column 0, and a point far to the right gives a column past the last one, so the result
// alone does not prove that the point is on the board.
int BoxTile::colAt(float px) { return static_cast<int>((px - kBoardOriginX) / kTilePitch); }

int BoxTile::rowAt(float py) { return static_cast<int>((py - kBoardOriginY) / kTilePitch); }

ze::Vec2 BoxTile::piexlPosition() const { return centreOf(x, y); }

bool BoxTile::nearTile(const BoxTile* other) const
{
    if (!other)
        return false;
    // Cells must share a side; diagonal cells and the cell itself do not count.
    return (x == other->x && std::abs(y - other->y) == 1) || (y == other->y && std::abs(x - other->x) == 1);
}

void BoxTile::exchange(BoxTile* other)
{
    if (!other || other == this)
        return;
    std::swap(sprite, other->sprite);
    std::swap(value, other->value);
    std::swap(comboType, other->comboType);
    std::swap(isReadyRemove, other->isReadyRemove);
}

ze::Sprite* BoxTile::spriteWithFrame(const std::string& frameName)
{
    if (ze::SpriteFrame* frame = ze::SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
        if (ze::Sprite* s = ze::Sprite::createWithSpriteFrame(frame))
            return s;
    }
    static std::set<std::string> reported;
    if (reported.insert(frameName).second)
        ze::log("BoxTile: sprite frame \"%s\" is missing; its fruits show as empty sprites", frameName.c_str());
    return ze::Sprite::create();
}

void BoxTile::changeToComboTile(int combo)
{
    if (value == EMPTY || !sprite)
        return;
    comboType = combo;
    showCombo(combo);
}

void BoxTile::showCombo(int combo)
{
    if (value == EMPTY || !sprite)
        return;
    // Each call raises the sprite by one more, above its plain neighbours.
    sprite->setLocalZOrder(sprite->getLocalZOrder() + 1);

    char name[64];
    std::snprintf(name, sizeof name, "f_s0/fruit_%d_e.png", value);
    ze::Sprite* glow = spriteWithFrame(name);
    glow->setPosition(centreOfContent(sprite));
    // The old glow goes first, so dressing a tile again replaces its look instead of stacking a
    // second one.
    sprite->removeAllChildren();
    sprite->addChild(glow);

    // The file number is one below the combo kind: fruit 3 with combo 2 uses
    // "f_s0/fruit_3_e1.png".
    std::snprintf(name, sizeof name, "f_s0/fruit_%d_e%d.png", value, std::abs(combo - 1));
    ze::Sprite* mark = spriteWithFrame(name);
    Nudge nudge = markNudge(combo, value);
    ze::Vec2 at = centreOfContent(glow);
    // The nudge is subtracted, so {5, 3} puts the mark 5 to the left of and 3 below the glow's
    // centre.
    mark->setPosition(at.x - nudge.dx, at.y - nudge.dy);
    glow->addChild(mark, -1);

    mark->runAction(ze::RepeatForever::create(
        ze::Sequence::create(ze::ScaleTo::create(0.4f, 1.08f), ze::ScaleTo::create(0.4f, 0.94f), nullptr)));
}
