#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace ze {
class FiniteTimeAction;
class Sprite;
}  // namespace ze

// The loading layer, and the static helpers every screen and dialog shares: the slide-in and
// slide-out of dialog panels, the shake and the pointing hands of the guides, the tutorial masks,
// the heart and wheel clock tick with the credit on opening, and the gift-bag offer roll.
// The helpers keep no state of their own, apart from the once-per-run roll at the title.
class LoadScene : public ze::Layer {
public:
    // The engine's UI touch callback: the touched widget and the touch phase.
    using TouchListener = ze::ui::Widget::TouchCallback;

    static constexpr float kSecondsPerHeart = 120;
    static constexpr int kClockHearts = 25;          // the clock refills up to this many hearts
    static constexpr float kFullHeartTimer = 3000;   // kClockHearts * kSecondsPerHeart
    static constexpr float kWheelSeconds = 600;      // time to a free prize-wheel turn
    static constexpr int kShakeTag = 1;              // action tag of actShake
    static constexpr int kGiftDialogZOrder = 10;
    static constexpr int kExitDialogZOrder = 8;
    static constexpr int kExitDialogTag = 111;
    static constexpr int kTimeBagWhere = 14;         // where-code of the last-chance (time) bag
    static constexpr const char* kMaskSpotName = "spot";  // the clear spot of a tutorial mask
    static constexpr const char* kUpdateTimeKey = "LoadScene::UpdateTime";

    // --- slide actions (relative moves, so they work wherever the panel rests) ---------------
    // For a node placed 540 to the right of its rest: slides in with a small overshoot.
    static void actEnterX(ze::Node* node);
    // Slides out to the right, then removes the node from its parent with clean-up.
    static void actExitX(ze::Node* node);
    // For a node placed 960 above its rest: drops in with a small overshoot.
    static void actEnterY(ze::Node* node);
    // Lifts out upwards, then runs done (usually a call-back that removes the dialog); may be null.
    static void actExitY(ze::Node* node, ze::FiniteTimeAction* done);

    // --- attention actions --------------------------------------------------------------------
    // Twelve short swings easing out to 10, -10, 6, -6, 3, -3 degrees and back; action tag 1.
    static void actShake(ze::Node* node);
    // A pointing hand named "hand" at pos, pressing forever; null when its picture is missing.
    static ze::Sprite* actHand(ze::Node* parent, const ze::Vec2& pos);
    // A pointing hand at pos showing a downward drag forever; null when its picture is missing.
    static ze::Sprite* actHandMove(ze::Node* parent, const ze::Vec2& pos);

    // --- tutorial masks (full-screen, 540 x 960 whatever the design height) --------------------
    // Darkens everything but the guide circle at pos; every touch reaches listener only.
    static void createColorbgBlur(ze::Node* parent, const ze::Vec2& pos, const TouchListener& listener);
    // The same over the lower half (lowerHalf non-zero) or the upper half of the screen only.
    static void createColorbgBlurSmall(ze::Node* parent, const ze::Vec2& pos, int lowerHalf,
                                       const TouchListener& listener);
    // Blocks everything but the spot at pos; a touch on the spot reaches listener and, unless
    // swallowSpot, also whatever lies under the spot.
    static void createColorbgHollow(ze::Node* parent, const ze::Vec2& pos, const ze::Size& spot,
                                    const TouchListener& listener, int opacity, bool swallowSpot);

    // --- heart and wheel clocks ------------------------------------------------------------------
    // One tick of dt seconds: refills hearts from heartTimer, runs the wheel clock, stamps the
    // profile with the local date and time and saves it.
    static void UpdateTime(float dt);
    // Credits the hearts earned while the game was closed (all of them on a new calendar day),
    // then starts the 1-second UpdateTime tick on title (when given), stamps the time and saves.
    static void creditOnOpening(ze::Node* title);

    // --- gift-bag offers -------------------------------------------------------------------------
    // Rolls for a gift-bag offer at the moment where (0..10, 14); with no offer the moment's
    // fall-back applies (the play goes on, the lottery or the exit dialog opens, ...).
    static void initGiftBag(ze::Node* host, int where);
    // Carries the roll on from bag firstBag after the gift dialog opened for where has closed.
    static void updateGiftBag(ze::Node* host, int where, int firstBag);
};
