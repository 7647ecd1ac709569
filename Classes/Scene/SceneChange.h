#pragma once

// The targets of a screen change, requested by adding LoadScene::createWithType(target) to the
// running scene. Values 4, 5, 6 and 10 are not used.
enum SceneChangeEnum {
    LOAD_TO_START = 0,        // launch -> title
    START_TO_MAIN = 1,        // title -> map
    MAIN_TO_GAME = 2,         // map -> play
    GAME_TO_MAIN = 3,         // play -> map
    START_TO_CHALLENGE = 7,   // title -> challenge screen
    CHALLENGE_TO_START = 8,   // challenge screen -> title
    MAIN_TO_START = 9,        // map -> title
    CHALLENGE_TO_GAME = 11,   // challenge screen -> play
    GAME_TO_CHALLENGE = 12,   // play -> challenge screen
};

// The tags of the full-screen layers; the scene change finds the outgoing screen by them.
namespace ScreenTag {
constexpr int Title = 10;
constexpr int Loading = 11;
constexpr int Map = 12;
constexpr int Play = 13;
constexpr int Challenge = 14;
}  // namespace ScreenTag
