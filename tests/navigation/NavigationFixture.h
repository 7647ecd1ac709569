#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Scene/ScreenHost.h"
#include "Scene/ScreenRegistry.h"
#include "engine/math/Vec2.h"

namespace ze {
class Node;
class Scene;
}  // namespace ze

// The navigation screens in-process on the none back-end: the built resources, a fresh profile
// in a scratch data folder, the session at its start values, a log captured to a file, a manual
// calendar clock, fixed 1/60 s frames. Screens whose real factory is not wanted (or not built
// yet) are replaced by plain test layers; the title is the real one.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static AllUserData* user() { return PublicApi::GetInstance()->getUserData(); }
    static void setNow(const char* localTime);
    // A running scene holding only the screen of tag made by its factory; the screen.
    ze::Node* runScreen(int tag);
    void step(float seconds);
    void frame();
    // A tap through the engine's touch path at the centre of node.
    void tap(ze::Node* node);
    void pressBack();
    std::string logText() const;
    static ze::Scene* scene();

    // Replaces the factory of tag by one making a plain layer with two children, the first named
    // "colorBg" (restored at tear-down).
    void useTestScreen(int tag);
    // A test double of a dialog of any kind, named "dialog<kind>".
    static ze::Layer* makeDialog(LayerNode kind, int arg);

    std::string m_folder;
    int m_touchId = 0;
    ScreenRegistry::Factory m_saved[5] = {};
    bool m_replaced[5] = {};
};

// A host whose answers a test chooses, counting the calls that ask it to act.
class TestHost : public ScreenHost {
public:
    int comeGame() override { return comeAnswer; }
    bool channelIsEgame() override { return channel; }
    void onKeyDown() override { ++keyDowns; }
    void moreGame() override { ++moreGames; }

    int comeAnswer = 1;
    bool channel = false;
    int keyDowns = 0;
    int moreGames = 0;
};
