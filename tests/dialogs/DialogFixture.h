#pragma once

#include <string>

#include "../support/GameFixture.h"

class GameBox;
class GameScene;
class MapScene;
class LoadScene;
namespace ze {
class Node;
class Scene;
}  // namespace ze

// The play dialogs in-process inside a running engine scene, with no gift bags.
class DialogFixture : public GameFixture {
protected:
    DialogFixture() : GameFixture({"dialogs", 7}) {}
    void SetUp() override;

    // A player who has unlocked levels 1..unlocked, stands on current, has seen the map's story
    // and the play guides, and holds hearts (the heart clock in step with them).
    static void setPlayer(int unlocked, int current, int hearts = 25);

    // A map in the running scene (as the scene change adds it), after its first frame.
    MapScene* openMap();
    // Arms level on the open map and opens its gates dialog, as picking the level does.
    ze::Node* openGates(int level);
    // A play of request in the running scene, as the loader adds it; with started the start
    // banners are skipped and the clock runs.
    GameScene* openPlay(const PlayRequest& request, bool started = true);

    // A touch on the middle of the node named name below parent.
    void tap(ze::Node* parent, const std::string& name);

    // The running screen of tag (10 title, 12 map, 13 play), or null.
    ze::Node* screen(int tag) const;
    // The loading layer a screen change added, or null.
    LoadScene* loader() const;
    // Lets a requested screen change run to its end.
    void finishChange();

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
};
