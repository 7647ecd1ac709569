/*
 * Checks who hears a posted notification and in what order, by letting the observers append to one
 * list. An observer is known by its target pointer and name together, and may be limited to one
 * sender. The targets are plain ints, because only their addresses matter as identities.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace ze;

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        NotificationCenter::destroyInstance();
        Director::destroyInstance();
    }

    // Fetched anew for each test, since the fixture is constructed each time; after TearDown has
    // destroyed the center, this reference must not be used.
    NotificationCenter& center = *NotificationCenter::getInstance();
    std::vector<std::string> heard;
    int targets[4] = {};
};

TEST_F(NotificationCenterTest, SenderFilterLimitsAnObserverToOneObject)
{
    Node* board = Node::create();
    Node* other = Node::create();
    center.addObserver(&targets[0], [&](Ref* object) { heard.push_back(object == board ? "any:board" : "any:other"); },
                       "matched");
    center.addObserver(&targets[1], [&](Ref*) { heard.push_back("board only"); }, "matched", board);
    // The first post reaches only the unfiltered observer, the second reaches both in the order
    // they were added, and the third has a name without observers.
    center.postNotification("matched", other);
    center.postNotification("matched", board);
    center.postNotification("unmatched", board);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:other", "any:board", "board only"}));
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersWhileNotified)
{
    // A removal counts at once, even for an observer whose turn is still to come, while an
    // observer added during a post waits for the next one. So the first post gives "first",
    // "third" and the second "third", "late".
    center.addObserver(&targets[0], [&](Ref*) {
        heard.push_back("first");
        center.removeObserver(&targets[0], "tick");
        center.removeAllObservers(&targets[1]);
        center.addObserver(&targets[3], [&](Ref*) { heard.push_back("late"); }, "tick");
    }, "tick");
    center.addObserver(&targets[1], [&](Ref*) { heard.push_back("removed before its turn"); }, "tick");
    center.addObserver(&targets[2], [&](Ref*) { heard.push_back("third"); }, "tick");
    center.postNotification("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    heard.clear();
    center.postNotification("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
}

TEST_F(NotificationCenterTest, RemovingObserversByTargetAndName)
{
    for (const char* name : {"a", "b", "c"})
        center.addObserver(&targets[0], [&heard = heard, name](Ref*) { heard.push_back(name); }, name);
    center.addObserver(&targets[0], [&](Ref*) { heard.push_back("duplicate"); }, "a");  // refused
    center.addObserver(&targets[1], [&](Ref*) { heard.push_back("other b"); }, "b");
    center.removeObserver(&targets[0], "a");
    EXPECT_FALSE(center.hasObserver(&targets[0], "a"));
    for (const char* name : {"a", "b", "c"})
        center.postNotification(name);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "other b", "c"}));
    // Of the three names this target had, "a" is already removed, which leaves "b" and "c" to
    // count; the other target's "b" stays.
    EXPECT_EQ(center.removeAllObservers(&targets[0]), 2);
    EXPECT_TRUE(center.hasObserver(&targets[1], "b"));
}
