/*
 * Fills a board on screen in two steps: the cells go into the rules' board first, and the sprites
 * are then made from the box's tiles as that left them.
 */
#include "Tools/ScreenBoardText.h"

#include <cstdio>

#include "Scene/GameBox.h"
#include "Tools/BoardText.h"
#include "engine/scene/Sprite.h"

void ScreenBoardText::load(GameBox& box, const std::vector<BoardCell>& cells)
{
    BoardText::load(box.board(), cells);
    // A box without a scene node still gets its cells, only no sprites.
    ze::Node* parent = box.scene ? box.scene->getSceneNode() : nullptr;
    if (!parent)
        return;
    for (const auto& tile : box.tiles) {
        if (tile->value == EMPTY)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "f_s0/fruit_%d.png", tile->value);
        tile->sprite = BoxTile::spriteWithFrame(name);
        tile->sprite->setPosition(tile->piexlPosition());
        parent->addChild(tile->sprite);
        if (tile->comboType != COMBO_NONE)
            tile->showCombo(tile->comboType);
    }
}

std::vector<std::string> ScreenBoardText::format(const GameBox& box) { return BoardText::format(box.board()); }
