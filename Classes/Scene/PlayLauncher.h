#pragma once

namespace ze {
class Scene;
}

// What to play when the game starts straight into a play (the command line, demos, tests).
struct PlayRequest {
    enum Mode { CurrentLevel, Level, Challenge } mode = CurrentLevel;
    int number = 0;  // the level (1..200) or the challenge type (0..7)
};

// Arms the level or challenge as the map or the challenge screen would (the record, goals and a
// score of 0; the hearts or the gold the play costs are taken) and returns a new engine scene
// holding the play scene layer (tag 13), or null when the play could not be set up.
ze::Scene* createPlayScene(const PlayRequest& request);

class GameScene;

// Builds the play of request and makes it the running scene (replacing the one running, if any)
// from the next frame on; returns its play scene layer, or null.
GameScene* runPlayScene(const PlayRequest& request);

// Arms one play without building a scene (shared by the launcher and the tests).
void armPlay(const PlayRequest& request);

// Adds the game's resource folders to the search paths, in the order the game looks them up.
void addGameSearchPaths();
