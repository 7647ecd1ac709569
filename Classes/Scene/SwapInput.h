#pragma once

#include "engine/math/Vec2.h"

class BoxTile;
class PlayHost;
class PropBar;

namespace ze {
class Sprite;
}

// Turns touches on the board into swaps: a touch selects a fruit, a second touch on a neighbour
// or a drag of kDragDistance towards one swaps them, and a swap that matches nothing swaps back
// (unless the exchange prop is armed, which keeps it). A tap on a combo tile fires it.
class SwapInput {
public:
    static constexpr float kDragDistance = 50;
    static constexpr float kSwapSeconds = 0.2f;

    SwapInput(PlayHost& host, PropBar& props) : m_host(host), m_props(props) {}

    // Points are in the play's space. False when the board takes no touch now.
    bool touchBegan(const ze::Vec2& at);
    void touchMoved(const ze::Vec2& at);
    // A touch that ends within kDragDistance of where it began.
    bool isTap(const ze::Vec2& at) const;
    // A tap that ends on the selected combo tile fires it; true when it did.
    bool fireSelectedCombo();
    // The touch is over: the selected fruit shows at rest again.
    void touchEnded();

    bool operateonTile(const ze::Vec2& point);
    bool isFruitMoving() const { return m_isFruitMoving; }
    void setFruitMoving(bool moving) { m_isFruitMoving = moving; }

private:
    void moveToLeft();
    void moveToRight();
    void moveToUp();
    void moveToDown();
    void changeTileCD(BoxTile* a, BoxTile* b);
    void checkSenderandDataCD(BoxTile* tile);
    void changeTileDC(BoxTile* a, BoxTile* b);
    void backReset();
    void oneClickShine(ze::Sprite* sprite);

    PlayHost& m_host;
    PropBar& m_props;
    BoxTile* m_selectedTile = nullptr;
    BoxTile* m_firstArrivedTile = nullptr;
    ze::Vec2 m_touchBegin;
    bool m_swapBackHalfDone = false;
    bool m_isFruitMoving = false;
};
