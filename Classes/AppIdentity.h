#pragma once

// The game's name to the engine (data folder, settings store header, HTTP user agent); every host
// applies it first, before anything reads or writes the player's files.
class AppIdentity {
public:
    static void apply();
};
