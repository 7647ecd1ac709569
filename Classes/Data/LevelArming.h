#pragma once

// Loads the level the player chose into the state a play reads: its record, its goals and a
// score of 0. The map does it when a level is picked and when it reopens the gates dialog after
// a play; the level to arm is session().curLevel.
class LevelArming {
public:
    // The record of session().curLevel (from the level table's window that holds it), a score
    // of 0 and the goals of that record.
    static void arm();
    // The goals of session().curLevelData with no progress, and a score of 0: the same level
    // played again.
    static void rearm();

private:
    static void rebuildGoals();
};
