#pragma once

class GameBox;

namespace ze {
class Node;
}

// What the parts of the play screen (swap input, prop bar, effects, goal panel, companions, fight,
// guides and story) ask of the scene they belong to. GameScene implements it; a part works on
// the nodes it was given and its own state, never on the scene's.
class PlayHost {
public:
    virtual ~PlayHost() = default;

    // The play's root layer: its space is the board's design space, and steps that must wait
    // while the play is paused run as its actions.
    virtual ze::Node* playNode() = 0;
    // The board; null until the scene has made it.
    virtual GameBox* board() = 0;
    // Holds every schedule and action of the play, and lets them go again.
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
    // Takes the move hint off the board.
    virtual void clearHintLayer() = 0;
    // The clock panel shakes: time was added to the play.
    virtual void shakeClock() = 0;
};
