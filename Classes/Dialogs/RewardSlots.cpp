/*
 * Loads a layout with a fixed 5 by 5 grid and puts pictures and counts into its slots. load()
 * comes first: it succeeds only when the whole grid is there, so a dialog can then use slot()
 * within the grid's range without a null check. The other calls work on the nodes it found, and
 * dropIn() attaches the root to the dialog.
 */
#include "Dialogs/RewardSlots.h"

#include "Dialogs/DialogNodes.h"
#include "Scene/LoadScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

const ze::Vec2 RewardSlots::kPicturePlace(41, 41.5f);
const ze::Vec2 RewardSlots::kCountPlace(75, 15);

namespace {

ze::Node* row(ze::Node* listview, int index)
{
    return DialogNodes::find(listview, "listview_x" + std::to_string(index));
}

}  // namespace

bool RewardSlots::load(const char* file, std::initializer_list<const char*> buttons, Layout& out)
{
    // Each look-up has the node before it as its parent, so a gap further up leaves the listview
    // null as well and one check covers the chain.
    out.root = DialogNodes::loadLayout(file);
    out.panel = DialogNodes::require(out.root, "Panel_main");
    out.bg = DialogNodes::require(out.panel, "bg");
    out.listview = DialogNodes::require(out.bg, "listview");
    if (!out.listview)
        return false;
    for (const char* name : buttons) {
        if (!DialogNodes::require(out.bg, name))
            return false;
    }
    return complete(out.listview, file);
}

void RewardSlots::dropIn(ze::Layer* dialog, const Layout& layout)
{
    dialog->addChild(layout.root);
    // Placed 960 up before actEnterY starts the entrance.
    layout.root->setPosition(0, 960);
    LoadScene::actEnterY(layout.root);
}

ze::Node* RewardSlots::slot(ze::Node* listview, int rowIndex, int column)
{
    // Searched below its row and not the whole list, because the rows repeat the names props0 to
    // props4.
    return DialogNodes::find(row(listview, rowIndex), "props" + std::to_string(column));
}

bool RewardSlots::complete(ze::Node* listview, const char* file)
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!slot(listview, r, c)) {
                ze::log("RewardSlots: %s has no slot listview_x%d/props%d", file, r, c);
                return false;
            }
        }
    }
    return true;
}

void RewardSlots::freeze(ze::Node* listview)
{
    // The outer list loses only its scroll bar; the rows below are disabled as well.
    if (auto* list = dynamic_cast<ze::ui::ScrollView*>(listview))
        list->setScrollBarEnabled(false);
    for (int r = 0; r < kRows; ++r) {
        if (auto* rowList = dynamic_cast<ze::ui::ScrollView*>(row(listview, r))) {
            rowList->setScrollBarEnabled(false);
            rowList->setEnabled(false);
        }
    }
}

ze::Node* RewardSlots::addPicture(ze::Node* slotPanel, const std::string& picture, const ze::Vec2& place,
                                  const char* name, float scale)
{
    ze::Sprite* sprite = DialogNodes::sprite(picture);
    if (!sprite)
        return nullptr;
    sprite->setName(name);
    sprite->setPosition(place);
    sprite->setScale(scale);
    slotPanel->addChild(sprite);
    return sprite;
}

ze::Node* RewardSlots::addCount(ze::Node* slotPanel, int count)
{
    // Needs no null check: without the font bmLabel gives an empty node.
    ze::Node* label = DialogNodes::bmLabel("f_font/font_yellow2.fnt", "X" + std::to_string(count));
    label->setScale(0.45f);
    // Anchored at the right edge, so longer counts grow to the left: X5 and X120 both end at x 75.
    label->setAnchorPoint(ze::Vec2(1, 0.5f));
    label->setPosition(kCountPlace);
    label->setName("count");
    slotPanel->addChild(label);
    return label;
}
