#pragma once

class BoxTile;

// Optional tracing of board steps that are not scene calls (tools and tests follow a board with it).
class GameBoxObserver {
public:
    virtual ~GameBoxObserver() = default;
    // A run of the removal starts with count cells on its list.
    virtual void removalStarted(int count) = 0;
    // The group handler turned a tile of a group into a combo tile.
    virtual void comboTileMade(const BoxTile& tile) = 0;
};
