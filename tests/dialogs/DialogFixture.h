#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Scene/PlayLauncher.h"
#include "engine/math/Vec2.h"

class GameBox;
class GameScene;
class MapScene;
class LoadScene;
namespace ze {
class Node;
class Scene;
}  // namespace ze

// The play dialogs in-process at 540 × 960 on the none back-end, inside a running engine scene,
// with a fresh profile in a temporary data folder, the session at its start values, the log
// captured to a file, no gift bags and fixed 1/60 s frames.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static AllUserData* profile();
    // A player who has unlocked levels 1..unlocked, stands on current, has seen the map's story
    // and the play guides, and holds hearts (the heart clock in step with them).
    static void setPlayer(int unlocked, int current, int hearts = 25);
    // The profile as saved: the store read again from disk.
    void reloadProfile();

    // A map in the running scene (as the scene change adds it), after its first frame.
    MapScene* openMap();
    // Arms level on the open map and opens its gates dialog, as picking the level does.
    ze::Node* openGates(int level);
    // A play of request in the running scene, as the loader adds it; with started the start
    // banners are skipped and the clock runs.
    GameScene* openPlay(const PlayRequest& request, bool started = true);

    void step(float seconds);
    void frame();
    // A touch down and up at a design-space point, one frame apart; nothing runs after the lift.
    void tapScreen(const ze::Vec2& at);
    // A touch on the middle of the node named name below parent.
    void tap(ze::Node* parent, const std::string& name);
    void pressBack();

    // The running screen of tag (10 title, 12 map, 13 play), or null.
    ze::Node* screen(int tag) const;
    // The loading layer a screen change added, or null.
    LoadScene* loader() const;
    // Lets a requested screen change run to its end.
    void finishChange();

    std::vector<std::string> logLines() const;
    int countLogged(const std::string& line) const;
    bool logged(const std::string& line) const { return countLogged(line) > 0; }

    // The open play's parts the dialogs sit in or act on (the one place that knows the play's
    // insides).
    ze::Node* goalLayer() const;
    ze::Node* dialogLayer() const;
    GameBox* board() const;
    ze::Node* goalLabel(int i) const;
    bool playUpdating() const;

    static ze::Node* find(ze::Node* parent, const std::string& name);
    static std::string text(ze::Node* parent, const std::string& name);

    ze::Scene* scene = nullptr;
    MapScene* map = nullptr;
    GameScene* play = nullptr;

private:
    std::string m_dataDir;
    int m_touchId = 0;
};
