#pragma once

namespace ze {
class Layer;
}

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
};
