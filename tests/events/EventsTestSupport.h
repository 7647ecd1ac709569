/*
 * Gives the dispatcher tests a common stage: the listeners built here append to one log as the
 * dispatcher calls them, and a test compares that log with the exact sequence it expects. The
 * scene has to be running before input is sent, which SetUp sees to. TearDown destroys the
 * singletons, so that no listener or observer of one test is left for the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A running scene, and touch listeners that write "name:phase" into one log.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = ze::Scene::create();
        ze::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override
    {
        ze::NotificationCenter::destroyInstance();
        ze::Director::destroyInstance();
    }

    static ze::EventDispatcher* dispatcher() { return ze::Director::getInstance()->getEventDispatcher(); }

    static ze::Node* addNode(ze::Node* parent, int z = 0)
    {
        ze::Node* node = ze::Node::create();
        parent->addChild(node, z);
        return node;
    }

    // The result is created but not registered, so a test can still replace a callback or choose
    // the kind of priority. The claim value is what the began handler returns: an unclaimed touch
    // logs "name:began" and nothing after it. The handlers write through the fixture, so they must
    // not run once it is gone.
    ze::EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim = true, bool swallow = false)
    {
        auto* listener = ze::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](ze::Touch*, ze::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](ze::Touch*, ze::Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](ze::Touch*, ze::Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](ze::Touch*, ze::Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    ze::EventListenerTouchOneByOne* listenOn(ze::Node* node, const std::string& name, bool claim = true,
                                             bool swallow = false)
    {
        ze::EventListenerTouchOneByOne* listener = touchListener(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // A press, one move and a release at the origin; returns what the listeners heard.
    std::vector<std::string> tap(int id = 0)
    {
        // Cleared first, so that the result holds this touch alone; anything logged earlier is
        // lost.
        log.clear();
        dispatcher()->handleTouch(ze::TouchPhase::Began, id, ze::Vec2());
        dispatcher()->handleTouch(ze::TouchPhase::Moved, id, ze::Vec2(1, 0));
        dispatcher()->handleTouch(ze::TouchPhase::Ended, id, ze::Vec2(1, 0));
        return log;
    }

    ze::Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;
