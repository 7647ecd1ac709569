#pragma once

namespace ze {
class Layer;
}

// The factories of the full-screen layers, by screen tag (ScreenTag). A screen registers its own
// factory from its source file, so the scene change builds screens it does not include:
//
//     const bool registered = ScreenRegistry::add(ScreenTag::Map, [] { return MainScene::create(); });
//
// The game library is linked whole, so such a file is always part of the program.
class ScreenRegistry {
public:
    // A new, autoreleased screen layer, or null when its set-up failed.
    using Factory = ze::Layer* (*)();

    // Registers factory for tag, replacing the one registered before (returned, or null).
    static Factory add(int tag, Factory factory);
    // The factory registered for tag, or null.
    static Factory get(int tag);
    // A new screen of tag; null, with one log line, when none is registered or its set-up failed.
    static ze::Layer* create(int tag);
    // A readable name of the screen of tag, for log lines.
    static const char* nameOf(int tag);
};
