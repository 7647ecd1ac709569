#pragma once

#include "../support/GameFixture.h"
#include "Host/NoHostCalls.h"
#include "Scene/ScreenRegistry.h"

// The navigation screens in-process, each test with a director of its own, a manual calendar
// clock and every texture decoded on the frame it is asked for. Screens whose real factory is
// not wanted (or not built yet) are replaced by plain test layers; the title is the real one.
class NavigationTest : public GameFixture {
protected:
    NavigationTest() : GameFixture({"navigation", 11, true}) {}
    void SetUp() override;
    void TearDown() override;

    static AllUserData* user() { return profile(); }
    static void setNow(const char* localTime);
    // A running scene holding only the screen of tag made by its factory; the screen.
    ze::Node* runScreen(int tag);
    // A tap through the engine's touch path at the centre of node, and a frame.
    void tap(ze::Node* node);
    // The back key, and a frame.
    void pressBack();
    static ze::Scene* scene();

    // Replaces the factory of tag by one making a plain layer with two children, the first named
    // "colorBg" (restored at tear-down).
    void useTestScreen(int tag);
    // A test double of a dialog of any kind, named "dialog<kind>".
    static ze::Layer* makeDialog(LayerNode kind, int arg);

    ScreenRegistry::Factory m_saved[5] = {};
    bool m_replaced[5] = {};
};

// A host whose answers a test chooses, counting the calls that ask it to act.
class TestHost : public NoHostCalls {
public:
    int comeGame() override { return comeAnswer; }
    bool channelIsEgame() override { return channel; }
    void exitGame() override { ++keyDowns; }
    void moreGame() override { ++moreGames; }

    int comeAnswer = 1;
    bool channel = false;
    int keyDowns = 0;
    int moreGames = 0;
};
