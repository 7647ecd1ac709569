#pragma once

#include <string>

#include "Data/LevelStruct.h"

// The level table: a window of 20 consecutive records of "levels.json" (the writable folder's
// copy first, then the resource folders), reloaded when curLevel leaves it. Levels above 160
// reuse the records of levels 1 to 40. A record the file cannot supply, or supplies with goals
// or rewards that would break a play, is replaced by a generated one, with a log line.
class ReadLevels {
public:
    static constexpr int kWindowSize = 20;
    static constexpr int kLevelsInFile = 160;

    static ReadLevels* getInstance();
    static ReadLevels* m_pInstance;

    // Loads the window holding level (folded to 1..160 first).
    void init(int level);
    void initDataByString(const std::string& json);
    void savaDataByString(const std::string& json);

    // The record of level (1..200) if it lies in the window; a generated record otherwise.
    LevelStruct levelRecord(int level) const;

    // Levels above 160 map onto 1..40.
    static int foldLevel(int level);
    // A playable record of level built from the table's design rules, used where the file fails.
    static LevelStruct fallbackRecord(int level);

    LevelStruct records[kWindowSize];
    int windowEnd = 0;
    int windowStart = 0;

private:
    bool parseWindow(const std::string& json, const std::string& source);
    std::string m_source = "levels.json";
};
