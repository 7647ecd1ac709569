#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Scene/MapScene.h"
#include "engine/math/Vec2.h"

namespace ze {
class Scene;
}

// The map running in-process at 540 × 960 on the none back-end (or offscreen, for pictures), in
// a running engine scene, with a fresh profile in a temporary data folder, the session at its
// start values, a log captured to a file and fixed 1/60 s frames.
class MapFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static AllUserData* profile();
    // A player who has unlocked levels 1..unlocked, stands on current and has seen the story.
    static void setPlayer(int unlocked, int current, int hearts = 25);
    // The profile as saved: the store read again from disk.
    void reloadProfile();

    // Adds a new map to the running scene (as a scene change does) and runs its first frame.
    MapScene* openMap();
    void step(float seconds);
    // A touch down and up at a design-space point of the screen, one frame apart.
    void tapScreen(const ze::Vec2& at);
    // A touch on the middle of node.
    void tapNode(const ze::Node* node);

    // The lines logged since the test began.
    std::vector<std::string> logLines() const;
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;

    // The path dots on the map, in the order they were added.
    std::vector<ze::Vec2> dots() const;

    // The dialogs the map asked the layer factory for, by kind, since the test began. Each is
    // made as a plain layer named "dialog<kind>".
    static int asked(int kind);
    // The dialog of tag on the map, or null.
    ze::Node* dialog(int tag) const;

    ze::Scene* scene = nullptr;
    MapScene* map = nullptr;

private:
    std::string m_dataDir;
    int m_touchId = 0;
};
