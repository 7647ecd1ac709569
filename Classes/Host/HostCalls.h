#pragma once

// The host's side of the calls out: what the host activity does when the game asks. Three
// implementations: the JNI host (the Android activity), the desktop host (a payment sandbox)
// and NoHostCalls (every call takes its default). Called on the engine's thread only.
class HostCalls {
public:
    // The answers the game relies on when no host answers.
    static constexpr bool kHideGiftCloseDefault = false;
    static constexpr int kComeGameDefault = 1;
    static constexpr bool kChannelIsEgameDefault = false;

    virtual ~HostCalls() = default;

    // The profile and the sound settings are loaded (once per launch).
    virtual void isMusicOn() = 0;
    // Charge the product feedId; the answer comes back later through payOK.
    virtual void payGold(int feedId) = 0;
    // The back key on a screen whose back key belongs to the host (its exit confirmation).
    virtual void exitGame() = 0;
    virtual void moreGame() = 0;
    // place: 1001 title, 1002 play scene, 1003 pause dialog.
    virtual void showAdvertisement(int place) = 0;
    // Whether the gift bag shown at where-code point hides its close button.
    virtual bool neeedToHideGiftCloseButton(int point) = 0;
    // Non-zero lets the player enter a play mode from the title.
    virtual int comeGame() = 0;
    // Whether the title shows its buttons for more games and about the game.
    virtual bool channelIsEgame() = 0;
};
