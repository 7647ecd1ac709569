#pragma once

#include <cstdint>

namespace ze {
class Layer;
class Node;
}  // namespace ze

// The navigation screens are laid out for 540 x 960. On a shorter design area a screen shows
// all of its layout, scaled down about the bottom centre; the strips beside it show the screen's
// backdrop picture enlarged to cover the whole screen, so no bare edge shows. The screen's own
// coordinates stay those of the layout.
class ScreenFit {
public:
    static constexpr float kLayoutWidth = 540;
    static constexpr float kLayoutHeight = 960;

    // Scales screen to fit and puts backdrop (a picture file) behind it; nothing at full height.
    static void fit(ze::Layer* screen, const char* backdrop);
    // A shade of the layout's width (parent at the layout's origin) dims the strips beside a fitted
    // screen too: black panels of opacity beside the band [bottom, top]; nothing at full height.
    static void shadeBeside(ze::Node* parent, float bottom, float top, uint8_t opacity);
};
