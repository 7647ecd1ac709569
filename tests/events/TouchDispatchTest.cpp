#include "EventsTestSupport.h"
#include "../support/SoleChild.h"

#include <algorithm>

using namespace ze;

TEST_F(EventsTest, TouchesReachTheTopMostFirstByDrawingOrderThenFixedPriorities)
{
    // Drawn: back (below its parent), the scene, a-under, a, a-first, a-second, b, b-child.
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    Node* back = addNode(scene, -1);
    Node* aUnder = addNode(a, -1);
    Node* aFirst = addNode(a, 0);
    Node* aSecond = addNode(a, 0);
    Node* bChild = addNode(b, 0);
    // Registered in a shuffled order, so that only the tree decides.
    const std::pair<Node*, const char*> bound[] = {{aSecond, "a-second"}, {back, "back"}, {scene, "scene"},
                                                   {bChild, "b-child"},  {a, "a"},       {aUnder, "a-under"},
                                                   {b, "b"},             {aFirst, "a-first"}};
    for (auto [node, name] : bound)
        listenOn(node, name, false);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+2", false), 2);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed-1", false), -1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+1", false), 1);

    EXPECT_EQ(tap(), (Log{"fixed-1:began", "b-child:began", "b:began", "a-second:began", "a-first:began", "a:began",
                          "a-under:began", "scene:began", "back:began", "fixed+1:began", "fixed+2:began"}));

    // The order follows z-order changes made after registration.
    back->setLocalZOrder(5);
    aFirst->setLocalZOrder(-2);
    EXPECT_EQ(tap(), (Log{"fixed-1:began", "back:began", "b-child:began", "b:began", "a-second:began", "a:began",
                          "a-under:began", "a-first:began", "scene:began", "fixed+1:began", "fixed+2:began"}));

    // A running tree outside the running scene ranks below the scene's nodes.
    Node* loose = Node::create();
    loose->onEnter();
    listenOn(loose, "loose", false);
    Log heard = tap();
    auto at = [&heard](const char* entry) { return std::find(heard.begin(), heard.end(), entry) - heard.begin(); };
    EXPECT_EQ(at("loose:began"), at("scene:began") + 1);
    EXPECT_EQ(at("fixed+1:began"), at("loose:began") + 1);
    loose->onExit();
}

TEST_F(EventsTest, SwallowingClaimStopsTheBeganFromReachingListenersBelow)
{
    struct Case {
        bool topClaims, topSwallows;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {"top:began", "top:moved", "top:ended"}},
        {true, false, {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        // swallowing applies only to a touch the listener claims
        {false, true, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
        {false, false, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claims " << c.topClaims << " swallows " << c.topSwallows);
        dispatcher()->removeAllEventListeners();
        listenOn(addNode(scene, 0), "bottom", true);
        listenOn(addNode(scene, 1), "top", c.topClaims, c.topSwallows);
        EXPECT_EQ(tap(), c.expected);
    }
}

TEST_F(EventsTest, ClaimedTouchCarriesItsLocationsThroughMovedAndEnded)
{
    struct Seen {
        Vec2 location, previous, start, delta;
    };
    std::vector<Seen> seen;
    auto record = [&](Touch* touch, Event*) {
        seen.push_back({touch->getLocation(), touch->getPreviousLocation(), touch->getStartLocation(),
                        touch->getDelta()});
    };
    // Two fingers at once: the left half and the right half each claim the touches on their side.
    for (bool left : {true, false}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&, left](Touch* touch, Event*) {
            record(touch, nullptr);
            return (touch->getLocation().x < 100) == left;
        };
        listener->onTouchMoved = record;
        listener->onTouchEnded = record;
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene));
    }
    dispatcher()->handleTouch(TouchPhase::Began, 1, Vec2(10, 10));
    dispatcher()->handleTouch(TouchPhase::Began, 2, Vec2(150, 10));
    seen.clear();
    dispatcher()->handleTouch(TouchPhase::Moved, 1, Vec2(20, 15));
    dispatcher()->handleTouch(TouchPhase::Moved, 2, Vec2(160, 10));
    dispatcher()->handleTouch(TouchPhase::Ended, 1, Vec2(25, 15));
    dispatcher()->handleTouch(TouchPhase::Moved, 1, Vec2(30, 15));  // ended already: nobody hears it
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].location, Vec2(20, 15));
    EXPECT_EQ(seen[0].previous, Vec2(10, 10));
    EXPECT_EQ(seen[0].start, Vec2(10, 10));
    EXPECT_EQ(seen[0].delta, Vec2(10, 5));
    EXPECT_EQ(seen[1].start, Vec2(150, 10));
    EXPECT_EQ(seen[1].delta, Vec2(10, 0));
    EXPECT_EQ(seen[2].location, Vec2(25, 15));
    EXPECT_EQ(seen[2].previous, Vec2(20, 15));
}

TEST_F(EventsTest, CancelledTouchesReachTheirClaimers)
{
    listenOn(addNode(scene), "claimer", true);
    listenOn(addNode(scene, -1), "bystander", false);
    dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
    dispatcher()->handleTouch(TouchPhase::Cancelled, 0, Vec2());
    EXPECT_EQ(log, (Log{"claimer:began", "bystander:began", "claimer:cancelled"}));

    // A second press of an id that never ended cancels the first one before it begins.
    log.clear();
    dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
    dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
    EXPECT_EQ(log, (Log{"claimer:began", "bystander:began", "claimer:cancelled", "claimer:began", "bystander:began"}));
}

TEST_F(EventsTest, DisabledDispatcherDropsInputAndCancelsTouchesInProgress)
{
    listenOn(addNode(scene), "claimer", true);
    dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
    dispatcher()->setEnabled(false);
    EXPECT_EQ(log, (Log{"claimer:began", "claimer:cancelled"}));
    EXPECT_TRUE(tap().empty());
    dispatcher()->setEnabled(true);
    EXPECT_EQ(tap(), (Log{"claimer:began", "claimer:moved", "claimer:ended"}));

    // Switching input off from inside a began stops that touch where it is.
    dispatcher()->removeAllEventListeners();
    auto* first = touchListener("first", true);
    first->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher()->setEnabled(false);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(first, addNode(scene, 2));
    listenOn(addNode(scene, 1), "second", true);
    EXPECT_EQ(tap(), (Log{"first:began"}));
}

TEST_F(EventsTest, ListenersOfPausedOrStoppedNodesAreSkipped)
{
    Node* paused = addNode(scene, 1);
    listenOn(paused, "paused");
    paused->pause();
    Node* detached = Node::create();
    listenOn(detached, "detached");  // never entered the scene
    Node* hidden = addNode(scene, 2);
    hidden->setVisible(false);  // visibility is the widgets' business, not the dispatcher's
    listenOn(hidden, "hidden");
    Node* parked = addNode(scene, 3);
    parked->retain();
    listenOn(parked, "parked");
    parked->removeFromParentAndCleanup(false);  // off the stage, but still registered
    auto* disabled = listenOn(addNode(scene, 4), "disabled");
    disabled->setEnabled(false);
    EXPECT_EQ(tap(), (Log{"hidden:began", "hidden:moved", "hidden:ended"}));

    paused->resume();
    scene->addChild(detached);
    scene->addChild(parked, 3);
    parked->release();
    EXPECT_EQ(tap(), (Log{"parked:began", "hidden:began", "paused:began", "detached:began", "parked:moved",
                          "hidden:moved", "paused:moved", "detached:moved", "parked:ended", "hidden:ended",
                          "paused:ended", "detached:ended"}));

    // Pausing a node while it holds a touch keeps the rest of that touch from it.
    log.clear();
    dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
    hidden->pause();
    dispatcher()->handleTouch(TouchPhase::Ended, 0, Vec2());
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden:ended"), 0);

    // Cleaning a node up removes its listeners for good.
    auto* gone = listenOn(addNode(scene, 9), "gone");
    gone->retain();
    gone->getAssociatedNode()->removeFromParent();
    EXPECT_FALSE(gone->isRegistered());
    EXPECT_EQ(gone->getAssociatedNode(), nullptr);
    gone->release();
}

TEST_F(EventsTest, ListenersAddedOrRemovedDuringDispatchAreSafe)
{
    Node* lowNode = addNode(scene, 0);
    auto* low = listenOn(lowNode, "low", true);
    auto* top = touchListener("top", true);
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        dispatcher()->removeEventListener(low);
        dispatcher()->removeEventListener(top);  // itself, while its callback runs
        listenOn(addNode(scene, 5), "added", true);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(top, addNode(scene, 1));
    // The touch began with "top" as its claimer; removed, it hears no more of it.
    EXPECT_EQ(tap(), (Log{"top:began"}));
    EXPECT_EQ(tap(), (Log{"added:began", "added:moved", "added:ended"}));

    // A claimer whose node is destroyed from its own callback.
    dispatcher()->removeAllEventListeners();
    Node* doomed = addNode(scene, 3);
    auto* self = touchListener("doomed", true);
    self->onTouchMoved = [&, doomed](Touch*, Event*) {
        log.push_back("doomed:moved");
        doomed->removeFromParent();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(self, doomed);
    listenOn(lowNode, "low", true);
    Director::getInstance()->mainLoop(0);  // drains the release pool: the scene holds the only reference
    EXPECT_EQ(tap(), (Log{"doomed:began", "low:began", "doomed:moved", "low:moved", "low:ended"}));
}

TEST_F(EventsTest, BadListenersAreRefused)
{
    auto* withoutBegan = EventListenerTouchOneByOne::create();
    withoutBegan->onTouchEnded = [](Touch*, Event*) {};
    dispatcher()->addEventListenerWithFixedPriority(withoutBegan, 1);
    EXPECT_FALSE(withoutBegan->isRegistered());

    auto* twice = listenOn(addNode(scene), "twice");
    dispatcher()->addEventListenerWithFixedPriority(twice, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("no node"), nullptr);
    EXPECT_EQ(twice->getFixedPriority(), 0);
    EXPECT_EQ(tap(), (Log{"twice:began", "twice:moved", "twice:ended"}));
}

TEST_F(EventsTest, AHandlerMayRemoveItsOwnNodeAndStillUseIt)
{
    // Each phase in turn removes the node its listener is bound to, the node's only owner being
    // its parent, and goes on using it; the node goes once the handler has returned.
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};
    for (TouchPhase removing : phases) {
        bool destroyed = false;
        auto* node = SoleChild<Node>::addTo(scene, destroyed);
        node->setName("panel");
        std::string seenAfterRemoval;
        auto handler = [&, node](TouchPhase phase) {
            if (phase != removing)
                return;
            node->removeFromParentAndCleanup(true);
            seenAfterRemoval = node->getName() + (node->getParent() ? " still attached" : " detached");
        };
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [handler](Touch*, Event*) {
            handler(TouchPhase::Began);
            return true;
        };
        listener->onTouchMoved = [handler](Touch*, Event*) { handler(TouchPhase::Moved); };
        listener->onTouchEnded = [handler](Touch*, Event*) { handler(TouchPhase::Ended); };
        listener->onTouchCancelled = [handler](Touch*, Event*) { handler(TouchPhase::Cancelled); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

        dispatcher()->handleTouch(TouchPhase::Began, 0, Vec2());
        dispatcher()->handleTouch(TouchPhase::Moved, 0, Vec2(1, 0));
        dispatcher()->handleTouch(removing == TouchPhase::Cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, 0,
                                  Vec2(1, 0));
        EXPECT_EQ(seenAfterRemoval, "panel detached") << static_cast<int>(removing);
        EXPECT_TRUE(destroyed) << static_cast<int>(removing);
    }
}
