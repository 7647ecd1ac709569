#pragma once

// The screen changes the play dialogs ask for, numbered as the loading layer's targets.
enum class ScreenChange {
    MainToGame = 2,
    GameToMain = 3,
    GameToChallenge = 12,
};

// The one way the play dialogs leave their screen: a loading layer for the target, added to the
// running scene, carries the change out from the next frame on.
class ScreenChanges {
public:
    static void request(ScreenChange change);
    // Where a play is left for: the map in level mode, the challenge screen in challenge mode.
    static ScreenChange leavingPlay();
};
