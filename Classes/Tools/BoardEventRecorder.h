#pragma once

#include <vector>

#include "Board/BoardListener.h"
#include "Tools/BoardEvent.h"

// Records the steps of a board run on its own, with no screen, as the events the play scene's
// stand-in records for a board on screen (every fruit removed bursts; no goals count).
class BoardEventRecorder : public BoardListener {
public:
    const std::vector<BoardEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }

    void scored(int col, int row, int points, int kind) override;
    void comboTileMade(int col, int row, int combo, int kind) override;
    void comboFired(int col, int row, int combo, int kind) override;
    void removalStarted(int count) override;
    void cellRemoved(int col, int row, int kind) override;
    void removalFinished(int count, bool reshuffle) override {}

private:
    BoardEvent& add(const char* type, int col, int row);

    std::vector<BoardEvent> m_events;
};
