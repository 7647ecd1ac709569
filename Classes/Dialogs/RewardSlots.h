#pragma once

#include <initializer_list>
#include <string>

#include "engine/math/Vec2.h"

namespace ze {
class Layer;
class Node;
}

// The grid of prize slots the daily award and the backpack share: a list view of five rows
// ("listview_x0".."listview_x4") of five slot panels each ("props0".."props4"), which the
// dialogs fill with a prize picture and an "X%d" count.
class RewardSlots {
public:
    // The nodes of a grid dialog's layout: "Panel_main" → "bg" → "listview" and the buttons.
    struct Layout {
        ze::Node* root = nullptr;
        ze::Node* panel = nullptr;
        ze::Node* bg = nullptr;
        ze::Node* listview = nullptr;
    };
    // Loads file and checks that "bg" holds the grid, whole, and the buttons named; false, with a
    // log line naming what is missing, otherwise.
    static bool load(const char* file, std::initializer_list<const char*> buttons, Layout& out);
    // Adds the layout to dialog above the screen and lets it drop in.
    static void dropIn(ze::Layer* dialog, const Layout& layout);

    static constexpr int kRows = 5;
    static constexpr int kColumns = 5;
    // Where a slot's picture and its count sit in the slot panel.
    static const ze::Vec2 kPicturePlace;
    static const ze::Vec2 kCountPlace;

    // The slot panel, or null when the layout lacks it.
    static ze::Node* slot(ze::Node* listview, int row, int column);
    // True when every row and slot panel is there; logs the first one missing from file.
    static bool complete(ze::Node* listview, const char* file);
    // The grid is a fixed table: no scroll bars, and the rows take no touches.
    static void freeze(ze::Node* listview);
    // The picture at place, named name (for look-ups and tree dumps), or nothing (logged) when it
    // cannot be made; the picture or null.
    static ze::Node* addPicture(ze::Node* slot, const std::string& picture, const ze::Vec2& place, const char* name,
                                float scale = 1);
    // The count label "X<count>" in the reward font, right-aligned at kCountPlace, named "count".
    static ze::Node* addCount(ze::Node* slot, int count);
};
