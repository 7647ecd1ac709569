#pragma once

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A running scene to put nodes in, and the director's action manager stepped by hand.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scene = ze::Scene::create();
        ze::Director::getInstance()->runWithScene(m_scene);
    }
    void TearDown() override { ze::Director::destroyInstance(); }

    ze::ActionManager& manager() { return *ze::Director::getInstance()->getActionManager(); }

    // A running node in the scene.
    ze::Node* addNode()
    {
        ze::Node* node = ze::Node::create();
        m_scene->addChild(node);
        return node;
    }

    void step(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            manager().update(dt);
    }

    // Steps until node has no running action; the number of steps taken, or -1 after limit.
    int stepsUntilIdle(const ze::Node* node, float dt, int limit = 10000)
    {
        for (int i = 1; i <= limit; ++i) {
            manager().update(dt);
            if (node->getNumberOfRunningActions() == 0)
                return i;
        }
        return -1;
    }

    ze::Scene* m_scene = nullptr;
};
