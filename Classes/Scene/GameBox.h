#pragma once

#include <vector>

#include "Scene/BoxTile.h"
#include "Scene/GameBoxDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class GameBoxObserver;

// The board of one play: the grid of cells and the rules that find matches, remove them, fire
// combo tiles, let fruits fall, refill, detect a board without moves, give hints and reshuffle.
class GameBox : public ze::Node {
public:
    GameBox(int cols, int rows);
    ~GameBox() override;

    virtual bool getLock() const { return lock; }
    virtual void setLock(bool value) { lock = value; }

    // --- grid ----------------------------------------------------------------------------
    // Null outside the board.
    BoxTile* tileAt(int col, int row) const
    {
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            return nullptr;
        return tiles[static_cast<size_t>(row * cols + col)].get();
    }
    // False outside the board.
    bool isValueEqual(int col, int row, int kind) const
    {
        const BoxTile* tile = tileAt(col, row);
        return tile && tile->value == kind;
    }

    // --- match scan ------------------------------------------------------------------------
    // Scans every row for runs, hands each group to the group handler and removes what was
    // marked. True when something was removed.
    bool check();
    void checkWithVert(int runLength);
    int getOnlyVertNextSameCountByPos(int col, int row, int listIndex);
    bool checkTmpTileXByPos(int col, int row) const;
    bool isHavingSomeFruitsRunActions();

    // --- removal and combos ------------------------------------------------------------------
    void dealWithTmpTileX(int count, int firstList, int endList);
    void addToRemoveReadyTile(BoxTile* tile);
    void useCombo(int col, int row, int combo, int unused);
    bool useAllCombo();
    void removeReadyTile();
    void removeSprite(ze::Node* node);

    // --- gravity, refill, hints, reshuffle -----------------------------------------------------
    int repair();
    int repairSingleColum(int col);
    void actMove(ze::Node* sprite, int cells);
    void allMovedDone();
    bool haveMoreToMove();
    bool findHintTiles();
    bool reset();

    // --- the per-frame driver, play clock, award time and end of play -------------------------
    // The board's per-frame step; the play scene calls it every frame while its update runs.
    void update(float dt) override;
    void updateTimerLabel(float dt);
    void awardTimeDeal();
    void createGameOver();
    // Seconds on the clock (61 - elapsed + bonusTime) and their share of the full scale in percent.
    float remainingSeconds() const { return 61.0f - elapsed + bonusTime; }
    float remainingPercent() const;

    void setObserver(GameBoxObserver* observer) { m_observer = observer; }

    int cols;
    int rows;
    GameBoxDelegate* scene = nullptr;
    std::vector<std::vector<BoxTile*>> tmpTileX;
    bool lock = false;
    std::vector<ze::RefPtr<BoxTile>> tiles;
    std::vector<ze::RefPtr<BoxTile>> readyRemoveTiles;
    std::vector<ze::RefPtr<BoxTile>> hintTiles;
    bool isRunningActions = false;
    bool isGameOver = false;
    bool isStarted = false;
    bool needRepair = false;
    bool hintShown = false;
    bool gateGoalShown = false;
    bool isResetting = false;
    bool isLast10sPlaying = false;
    bool isFallSoundPlayed = false;
    int gAwardtime = -1;
    float awardDelay = 2.5f;
    float elapsed = 0;
    float bonusTime = 0;
    float glasttime = 0;
    float overTime = 0;
    int gActMoveCount = 0;
    int addTimeOffer[3] = {-1, -1, -1};
    int gIdx_Last10s = -1;
    int scriptedCount = 0;

private:
    // The shared move search; fills hintTiles when asked to.
    bool searchMove(bool fillHint);
    void clearWorkLists(int used);
    // Whether the cell's fruit is part of a vertical run of three or more.
    bool inVerticalRun(const BoxTile& tile) const
    {
        const int k = tile.value;
        if (k == EMPTY)
            return false;
        const size_t at = static_cast<size_t>(tile.y * cols + tile.x);
        const size_t step = static_cast<size_t>(cols);
        const bool down = tile.y > 0 && tiles[at - step]->value == k;
        const bool up = tile.y + 1 < rows && tiles[at + step]->value == k;
        if (down && up)
            return true;
        if (down)
            return tile.y > 1 && tiles[at - 2 * step]->value == k;
        return up && tile.y + 2 < rows && tiles[at + 2 * step]->value == k;
    }
    int nextFruitKind(int col, int index);
    void landed();
    bool runAwardTime(float dt);  // false when this frame's step ends there
    void timeUp(float dt);
    void stopLast10s();
    void flyAwardStar(BoxTile* tile, int index, int combo);
    void celebrateWin();
    void showResult(int resultKind);
    ze::Node* sceneNode() const;

    GameBoxObserver* m_observer = nullptr;
    std::vector<int> m_kinds;  // scratch grid of the move search
    // Counts runs of the removal, so that the scan sees removals made by combos it fired.
    unsigned m_removalRuns = 0;
};
