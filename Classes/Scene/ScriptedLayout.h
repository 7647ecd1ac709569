#pragma once

// The fixed boards dealt to tutorial plays, so that the guides can point at known fruits.
class ScriptedLayout {
public:
    enum Id { NONE = -1, A = 0, B, C, D };
    static constexpr int kCols = 8;
    static constexpr int kRows = 9;

    // Kind at (col, row) of a layout as the board shows it after the first fill; 0 outside it.
    static int kindAt(Id layout, int col, int row);

    // The layout a play deals from: mode 0 is level mode, 1 challenge mode; the tutorial steps
    // are the profile's level-mode and challenge-mode play tutorial counters.
    static Id choose(int mode, int level, int challengeType, int mapTutorialStep, int challengeTutorialStep);
};
