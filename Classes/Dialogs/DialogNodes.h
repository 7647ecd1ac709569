#pragma once

#include <string>

#include "Data/PublicApi.h"

namespace ze {
class Node;
class Sprite;
}  // namespace ze

// Node helpers the play dialogs share: their layouts and look-ups, pictures, bitmap-font labels
// and the dialogs they open over themselves.
class DialogNodes {
public:
    // The sprite sheets whose frames the dialogs show (the fruit and the prop badges); loaded
    // once, for a dialog opened before any play loaded them.
    static void loadSheets();
    // The layout's root, or null with a log line.
    static ze::Node* loadLayout(const std::string& file);
    // The first node named name below parent (depth first); null, and silent, when missing.
    static ze::Node* find(ze::Node* parent, const std::string& name);
    // The same, with a log line naming what is missing: for the nodes a dialog cannot do without.
    static ze::Node* require(ze::Node* parent, const std::string& name);
    // A picture file or sprite frame; null with a log line when neither exists.
    static ze::Sprite* sprite(const std::string& name);
    // A bitmap-font label; an empty node of the same place when the font is missing (logged).
    static ze::Node* bmLabel(const std::string& font, const std::string& text);
    static void setText(ze::Node* label, const std::string& text);
    static std::string getText(ze::Node* label);
    // Adds the factory's dialog of kind over host at z-order 1 under tag, unless one is open;
    // the dialog, or null when none was added.
    static ze::Node* openOver(ze::Node* host, LayerNode kind, int arg, int tag);

    // The end of a dialog's create: the dialog handed to the release pool when its set-up
    // succeeded (setUp), else destroyed and null.
    template <typename T>
    static T* finishCreate(T* dialog, bool setUp)
    {
        if (!setUp) {
            delete dialog;
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }
};
