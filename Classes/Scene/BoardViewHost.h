#pragma once

namespace ze {
class Node;
}

// What the board view asks of the board it shows.
class BoardViewHost {
public:
    virtual ~BoardViewHost() = default;
    // The node new fruit sprites join and the view's delayed steps run on (null without a scene).
    virtual ze::Node* fruitLayer() = 0;
    // A falling fruit passed one cell: the board counts as busy again.
    virtual void fruitStepped() = 0;
    // Whether landing fruits may sound yet (not in the first moments of the play).
    virtual bool fallMaySound() const = 0;
};
