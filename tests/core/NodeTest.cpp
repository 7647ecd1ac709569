/*
 * Checks the nodes of the scene tree: conversion between local and world space, the order of
 * children, lookup by tag and name, opacity passed down the tree, and ownership. The tests hold a
 * root in a RefPtr and leave its children to the parent that they are added to. The fixture
 * destroys the director after each test, so that no state carries over to the next.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace ze;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
};

// Counts its destruction, to prove who owns what.
struct Probe : Node {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
int Probe::alive = 0;

}  // namespace

TEST_F(NodeTest, TransformPlacesTheAnchorOnThePosition)
{
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Vec2 local, expected;
    };
    // A local point is taken relative to the anchor, scaled, rotated and then moved to the
    // position. For scale 2, (20, 10) lies (10, 5) from the centre, which becomes (20, 10) and
    // lands on (120, 60). For the rotation, (20, 5) lies (10, 0) from the centre, which turns into
    // (0, -10) and lands on (100, 40).
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, {0, 0}, {100, 50}},
        {{0.5f, 0.5f}, 1, 1, 0, {10, 5}, {100, 50}},          // the centre lands on the position
        {{0.5f, 0.5f}, 2, 2, 0, {20, 10}, {120, 60}},         // scaled about the anchor
        {{0.5f, 0.5f}, -1, 1, 0, {20, 10}, {90, 55}},         // flipped in x
        {{0.5f, 0.5f}, 1, 1, 90, {20, 5}, {100, 40}},         // 90° clockwise: +x goes to -y
    };
    for (const Case& c : cases) {
        RefPtr<Node> node = Node::create();
        node->setContentSize(Size(20, 10));
        node->setAnchorPoint(c.anchor);
        node->setPosition(100, 50);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.expected.x, 1e-4) << "rotation " << c.rotation << " scale " << c.scaleX;
        EXPECT_NEAR(world.y, c.expected.y, 1e-4) << "rotation " << c.rotation << " scale " << c.scaleX;
        // Converting back must give the starting point. The tolerance is wider here because the
        // rounding of both conversions adds up.
        Vec2 back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

TEST_F(NodeTest, ChildTransformsCompose)
{
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
    // The child's position is added first and the parent's scale and position follow: x = 100 + 2
    // * (10 + 1) = 122 and y = 100 + 2 * (5 + 1) = 112.
    Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(world.x, 122, 1e-4);
    EXPECT_NEAR(world.y, 112, 1e-4);
    EXPECT_NEAR(child->convertToNodeSpace(Vec2(122, 112)).x, 1, 1e-4);
}

TEST_F(NodeTest, LayerIgnoresItsAnchorForPosition)
{
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 100));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10, 20);
    // The local origin lands on the position although the anchor is the centre. If the anchor
    // counted, the origin would be at (10 - 50, 20 - 50) = (-40, -30).
    EXPECT_EQ(node->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    EXPECT_EQ(node->getBoundingBox(), Rect(10, 20, 100, 100));
}

TEST_F(NodeTest, ChildrenSortByZOrderAndKeepArrivalOrderForTies)
{
    RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    parent->sortAllChildren();
    // The order is by z, -1, 0, 1, 1. The two children at 1 keep the order in which they were
    // added, a before c.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    // Raising a child to an equal z-order keeps it after the ones that arrived earlier.
    d->setLocalZOrder(1);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c, d}));
}

TEST_F(NodeTest, ChildrenByTagAndName)
{
    RefPtr<Node> parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(named, 0, "frame_up");
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByName("frame_up"), named);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // The child added by name was given no tag, and a search for the invalid tag must not return
    // it.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, OpacityCascadesToDescendants)
{
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setOpacity(128);
    // The displayed opacity is the node's own times its parent's displayed one over 255: 128 * 128
    // / 255 = 64.25, cut to 64. The grandchild's own 255 then leaves 64 as it is, and getOpacity()
    // still reports 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    // A child added later picks up the cascade; turning it off restores its own.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ParentOwnsChildrenAndRunningStateFollowsTheScene)
{
    // The counter is static and shared by all probes, so the test sets its own starting point.
    Probe::alive = 0;
    {
        RefPtr<Scene> scene = Scene::create();
        Probe* probe = new Probe();
        // The creator's reference goes to the pool and addChild() takes one for the scene. Until
        // the pool is drained, the probe would live even without the scene.
        probe->autorelease();
        scene->addChild(probe);
        // Being added to a scene that has not been entered does not start the node; onEnter() on
        // the scene passes down to it.
        EXPECT_FALSE(probe->isRunning());
        scene->onEnter();
        EXPECT_TRUE(probe->isRunning());
        Node* late = Node::create();
        scene->addChild(late);
        EXPECT_TRUE(late->isRunning());  // a child added to a running tree enters at once
        scene->removeChild(late);
        EXPECT_FALSE(late->isRunning() && late->getParent());
        scene->onExit();
        EXPECT_FALSE(probe->isRunning());
        Director::getInstance()->mainLoop(0);  // drains the frame pool: only the scene holds it now
        // With the pool drained, a living probe proves that the scene holds a reference. Leaving
        // the block drops the scene and the probe with it.
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, AddingAChildThatAlreadyHasAParentIsRefused)
{
    RefPtr<Node> first = Node::create();
    RefPtr<Node> second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The second call must change neither side: the child stays with first, and second gets no
    // entry for a child that it does not own.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
}
