#pragma once

#include <vector>

#include "../support/GameFixture.h"
#include "Scene/MapScene.h"

// The map running in-process (on the none back-end, or offscreen for pictures) in a running
// engine scene.
class MapFixture : public GameFixture {
protected:
    MapFixture() : GameFixture({"map", 5}) {}
    void SetUp() override;
    void TearDown() override;

    // Adds a new map to the running scene (as a scene change does) and runs its first frame.
    MapScene* openMap();
    // A touch down and up at a design-space point of the screen, one frame apart, and a frame.
    void tapScreen(const ze::Vec2& at);
    // A touch on the middle of node.
    void tapNode(const ze::Node* node);

    // The path dots on the map, in the order they were added.
    std::vector<ze::Vec2> dots() const;

    // The dialogs the map asked the layer factory for, by kind, since the test began. Each is
    // made as a plain layer named "dialog<kind>".
    static int asked(int kind);
    // The dialog of tag on the map, or null.
    ze::Node* dialog(int tag) const;

    ze::Scene* scene = nullptr;
    MapScene* map = nullptr;
};
