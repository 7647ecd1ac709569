#pragma once

#include <cstdint>

namespace ze {
class Node;
}

// The reward dialogs dim the screen below them with a 540 × 960 panel. A screen fitted to a
// shorter window (Scene/ScreenFit) shows strips of its backdrop beside the layout; these get the
// same shade, so the dialog dims the whole window.
class WindowShade {
public:
    static constexpr const char* kName = "window_shade";

    // Shades the parts of the window outside the layout's 540 × 960, behind everything else of
    // dialog (which must be on screen); nothing when the layout covers the window. Once.
    static void shadeMargins(ze::Node* dialog, uint8_t opacity);
};
