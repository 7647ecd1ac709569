#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/events/InputTap.h"

// One input of a recorded run: the frame it came in (counted from 0) and when in that frame:
// before the frame's simulation (the platform's events, a script) or during the scheduler's
// updates, after the game's own (where the bots hand theirs in).
struct RecordedInput {
    enum class Slot { BeforeFrame, Tick };
    int frame = 0;
    Slot slot = Slot::BeforeFrame;
    ze::InputEvent event;
};

// Everything a headless run depends on, and how it ended, as written by --record and read by
// --replay. The file is one JSON object:
//   {"format": "zestrel-replay", "version": 1,
//    "seed": 3, "clock": 1766650000,            (the calendar clock at the start, epoch seconds)
//    "launch": ["--play", "level=5", "--frame", "540x960", ...],   (the run's own options)
//    "profile": "<store file>" | null, "profileBackup": ... | null, "levels": "<levels.json>" | null,
//                                               (the data folder's files as the run found them)
//    "frames": 5400,
//    "inputs": [[12, "tick", "touch", "began", 1001, 270.5, 480.25],
//               [40, "tick", "key", "back", "down"], [41, "before", "text", "Ann"],
//               [42, "before", "edit", "backspace"|"return"], ...],
//    "end": {"score": 12345, "profileCrc32": "89abcdef" | null}}
// Touch phases are began, moved, ended and cancelled; keys unknown, back, menu, enter, space,
// left, right, up and down, each "down" or "up".
struct PlayRecord {
    static constexpr int kVersion = 1;

    long seed = 0;
    double clock = 0;
    std::vector<std::string> launch;
    std::optional<std::string> profile;
    std::optional<std::string> profileBackup;
    std::optional<std::string> levels;
    int frames = 0;
    std::vector<RecordedInput> inputs;
    int endScore = 0;
    std::optional<unsigned> endProfileCrc;

    // The data folder's files (the profile and its backup copy, a level table) as a run finds them.
    void captureFolder(const std::string& dataDir);
    // Puts them back as they were captured (writing or removing each); false with a message.
    bool restoreFolder(const std::string& dataDir, std::string& error) const;
    // The checksum of the saved profile in dataDir, none when there is no (regular) file.
    static std::optional<unsigned> profileCrc(const std::string& dataDir);

    std::string toJson() const;
    // False with a message saying what is wrong and where when text is not a whole record.
    static bool fromJson(const std::string& text, PlayRecord& out, std::string& error);
};
