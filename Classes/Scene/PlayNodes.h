#pragma once

#include <functional>
#include <string>

#include "Data/PublicApi.h"

namespace ze {
class Action;
class Node;
class Sprite;
}  // namespace ze

// Small node helpers of the play screen: layout loading and look-ups that never hand back null,
// pictures with a logged empty fall-back, label texts and effect tints.
class PlayNodes {
public:
    // The layout's root, or null with a log line.
    static ze::Node* loadLayout(const std::string& file);
    // The first node named name below parent (depth first). A missing node is logged and stood in
    // for by an empty node of that name added to parent, so the screen keeps working.
    static ze::Node* child(ze::Node* parent, const std::string& name);
    // The same look-up, silent and null when missing.
    static ze::Node* find(ze::Node* parent, const std::string& name);
    // A picture file or sprite frame; when neither exists: null, or (orEmpty) an empty sprite
    // with a log line.
    static ze::Sprite* sprite(const std::string& name, bool orEmpty);
    // The text of a bitmap-font, system-font or atlas label of either the layout or the engine.
    static void setText(ze::Node* label, const std::string& text);
    static std::string getText(const ze::Node* label);
    // Tints an effect by a hue rotation (radians) of its fruit colour.
    static void tintByHue(ze::Node* effect, float hue);
    // A picture, font or label text numbered by printf pattern.
    static std::string format(const char* pattern, int value);
    static std::string format(const char* pattern, int a, int b);

    // Runs callback on node after seconds: an action, so pausing the node holds it.
    static ze::Action* after(ze::Node* node, float seconds, const std::function<void()>& callback);
    // Swings node to +-a, +-b, +-c degrees and back in twelve steps of 0.08 s (action tag).
    static void wobble(ze::Node* node, float a, float b, float c, int tag);
    // Adds a dialog of kind to container under tag unless one is there. False when the dialog
    // kind cannot be built yet: the caller then lets the play go on.
    static bool openDialog(ze::Node* container, LayerNode kind, int arg, int tag, int z = 0);
};
