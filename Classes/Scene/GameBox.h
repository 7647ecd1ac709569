#pragma once

#include <memory>
#include <vector>

#include "Board/Board.h"
#include "Board/BoardListener.h"
#include "Scene/BoardView.h"
#include "Scene/BoardViewHost.h"
#include "Scene/BoxTile.h"
#include "Scene/GameBoxDelegate.h"
#include "Scene/PlayClock.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class GameBoxObserver;

// The board of one play, as the play scene drives it: the board's rules (Board), the board on
// screen (BoardView) and the play clock (PlayClock), with the per-frame step that settles the
// board, gives hints, runs the clock, the award time and the end of play, and hands what the
// player sees and hears to the scene.
class GameBox : public ze::Node, private BoardListener, private BoardViewHost {
    // First, as tiles below refers into the view.
    std::shared_ptr<Board> m_board;
    ze::RefPtr<BoardView> m_view;

public:
    GameBox(int cols, int rows);
    ~GameBox() override;

    virtual bool getLock() const { return lock; }
    virtual void setLock(bool value) { lock = value; }

    Board& board() { return *m_board; }
    const Board& board() const { return *m_board; }
    BoardView& view() { return *m_view; }

    // --- grid ----------------------------------------------------------------------------
    // Null outside the board.
    BoxTile* tileAt(int col, int row) const { return m_view->tileAt(col, row); }
    // False outside the board.
    bool isValueEqual(int col, int row, int kind) const { return m_board->isKindEqual(col, row, kind); }

    // --- match scan ------------------------------------------------------------------------
    // Scans every row for runs, hands each group to the group handler and removes what was
    // marked. True when something was removed.
    bool check() { return m_board->check(); }
    int getOnlyVertNextSameCountByPos(int col, int row, int listIndex)
    {
        return m_board->extendVertically(col, row, listIndex);
    }
    bool checkTmpTileXByPos(int col, int row) const { return m_board->inHorizontalRun(col, row); }
    bool isHavingSomeFruitsRunActions();

    // --- removal and combos ------------------------------------------------------------------
    void addToRemoveReadyTile(BoxTile* tile)
    {
        if (tile)
            m_board->mark(tile->x, tile->y);
    }
    void useCombo(int col, int row, int combo, int unused) { m_board->fireCombo(col, row, combo); }
    bool useAllCombo() { return m_board->fireAllCombos(); }
    void removeReadyTile() { m_board->removeMarked(); }
    void removeSprite(ze::Node* node);

    // --- gravity, refill, hints, reshuffle -----------------------------------------------------
    int repair();
    int repairSingleColum(int col);
    void actMove(ze::Node* sprite, int cells) { m_view->fall(sprite, cells); }
    void allMovedDone();
    bool haveMoreToMove() { return m_board->hasMove(); }
    bool findHintTiles();
    bool reset() { return m_board->reshuffle(); }
    // Falls still running.
    int fallCount() const { return m_view->fallCount(); }

    // --- the per-frame driver, play clock, award time and end of play -------------------------
    // The board's per-frame step; the play scene calls it every frame while its update runs.
    void update(float dt) override;
    void updateTimerLabel(float dt);
    void awardTimeDeal();
    void createGameOver();
    float remainingSeconds() const { return clock.remainingSeconds(); }
    float remainingPercent() const { return clock.remainingPercent(); }

    void setObserver(GameBoxObserver* observer) { m_observer = observer; }

    int cols;
    int rows;
    GameBoxDelegate* scene = nullptr;
    PlayClock clock;
    bool lock = false;
    std::vector<ze::RefPtr<BoxTile>>& tiles;
    std::vector<ze::RefPtr<BoxTile>> hintTiles;
    bool isRunningActions = false;
    bool isGameOver = false;
    bool isStarted = false;
    bool needRepair = false;
    bool hintShown = false;
    bool gateGoalShown = false;
    float awardDelay = 2.5f;
    float glasttime = 0;
    int scriptedCount = 0;

private:
    // BoardListener: the board's steps shown and scored.
    void scored(int col, int row, int points, int kind) override;
    void comboTileMade(int col, int row, int combo, int kind) override;
    void comboFired(int col, int row, int combo, int kind) override;
    void removalStarted(int count) override;
    void cellRemoved(int col, int row, int kind) override;
    void removalFinished(int count, bool reshuffle) override;
    // BoardViewHost
    ze::Node* fruitLayer() override { return sceneNode(); }
    void fruitStepped() override;
    bool fallMaySound() const override { return clock.elapsed >= 0.1f; }

    int nextFruitKind(int col, int index);
    bool runAwardTime(float dt);  // false when this frame's step ends there
    void offerTime();
    void timeUp(float dt);
    void flyAwardStar(BoxTile* tile, int index, int combo);
    ze::Node* sceneNode() const;

    GameBoxObserver* m_observer = nullptr;
    std::vector<CellFall> m_falls;
    // The removal run under way: whether it counts for the level's goals, whether the cell just
    // removed was a goal fruit, and how many were.
    bool m_levelRemoval = false;
    bool m_goalFruit = false;
    int m_goalFruits = 0;
};
