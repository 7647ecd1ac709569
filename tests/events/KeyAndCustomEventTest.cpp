/*
 * Checks how key presses and custom events travel through the dispatcher, by recording what each
 * handler hears and comparing the record with the exact order expected. Keys go to node-bound
 * listeners from the top of the drawing order down, until one stops them, and are dropped while
 * input is off. Custom events are matched by name and arrive even then.
 */
#include "EventsTestSupport.h"
#include "../support/SoleChild.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"

using namespace ze;

namespace {

// The log is captured by reference and must outlive the listener. The stop flag acts on presses
// only; the release handler lets the event go on.
EventListenerKeyboard* keyListener(Log& log, const std::string& name, bool stop = false)
{
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&log, name, stop](KeyCode key, Event* event) {
        log.push_back(name + (key == KeyCode::Back ? ":back" : ":other"));
        if (stop)
            event->stopPropagation();
    };
    listener->onKeyReleased = [&log, name](KeyCode, Event*) { log.push_back(name + ":released"); };
    return listener;
}

}  // namespace

TEST_F(EventsTest, BackKeyGoesTopMostFirstUntilAListenerStopsIt)
{
    Node* popup = addNode(scene, 10);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener(log, "game"), addNode(scene, 0));
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener(log, "popup", true), popup);
    dispatcher()->handleKey(KeyCode::Back, true);
    dispatcher()->handleKey(KeyCode::Back, false);
    // The press ends at the popup, at z 10 above the game's 0. The release is an event of its own,
    // so stopping the press does not keep it from the game.
    EXPECT_EQ(log, (Log{"popup:back", "popup:released", "game:released"}));

    // Once the popup is gone the game hears Back; while input is off nobody does.
    log.clear();
    popup->removeFromParent();
    dispatcher()->handleKey(KeyCode::Back, true);
    dispatcher()->setEnabled(false);
    dispatcher()->handleKey(KeyCode::Back, true);
    EXPECT_EQ(log, (Log{"game:back"}));
}

TEST_F(EventsTest, ABackHandlerMayCloseItsOwnPopup)
{
    bool destroyed = false;
    // The scene is the popup's only owner, so the removal inside the handler would free the node
    // under the lines that still use it, unless the dispatcher kept it alive during the call.
    auto* popup = SoleChild<Node>::addTo(scene, destroyed, 10);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this, popup](KeyCode, Event* event) {
        popup->removeFromParentAndCleanup(true);
        popup->setVisible(false);  // what a closing dialog does after taking itself away
        log.push_back(popup->isVisible() ? "visible" : "hidden");
        event->stopPropagation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
    dispatcher()->handleKey(KeyCode::Back, true);
    EXPECT_EQ(log, (Log{"hidden"}));
    // The node outlives the handler only briefly: it is gone by the time handleKey has returned,
    // without a frame being run.
    EXPECT_TRUE(destroyed);
}

TEST_F(EventsTest, CustomEventsReachTheListenersOfTheirName)
{
    std::vector<std::pair<std::string, int>> heard;
    // The handler reads the user data as an int without a null check, so an event sent to a name
    // listened to here must carry the address of one.
    auto listen = [&](const std::string& name, const std::string& who) {
        return dispatcher()->addCustomEventListener(name, [&heard, who](EventCustom* event) {
            heard.emplace_back(who + ":" + event->getEventName(), *static_cast<int*>(event->getUserData()));
        });
    };
    listen("coins", "a");
    listen("coins", "b");
    listen("lives", "c");
    // Bound to a node: follows the node's pause state like any listener.
    Node* hud = addNode(scene);
    auto* bound = EventListenerCustom::create("coins", [&heard](EventCustom*) { heard.emplace_back("hud", 0); });
    dispatcher()->addEventListenerWithSceneGraphPriority(bound, hud);
    hud->pause();

    int amount = 5;
    dispatcher()->setEnabled(false);  // custom events are not input
    dispatcher()->dispatchCustomEvent("coins", &amount);
    dispatcher()->setEnabled(true);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"a:coins", 5}, {"b:coins", 5}}));

    heard.clear();
    // Resumed first, so that the hud's silence below can come only from the removal and not from
    // its pause.
    hud->resume();
    dispatcher()->removeCustomEventListeners("coins");  // every listener of the name, bound or not
    dispatcher()->dispatchCustomEvent("coins", &amount);
    dispatcher()->dispatchCustomEvent("lives", &amount);
    dispatcher()->dispatchCustomEvent("nobody listens");
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"c:lives", 5}}));
    EXPECT_FALSE(bound->isRegistered());
}
