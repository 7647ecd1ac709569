#include "LoginDialogs.h"

#include <chrono>
#include <thread>

#include "Data/NameCheck.h"
#include "Data/PublicApi.h"
#include "Dialogs/UI_FirstloginLayer.h"
#include "Dialogs/UI_SetupLayer.h"
#include "engine/scene/Scene.h"

OpenerDouble* OpenerDouble::create()
{
    auto* layer = new OpenerDouble();
    layer->init();
    // The pool owns the layer until a parent holds it, so SetUp adds it to the scene at once.
    layer->autorelease();
    return layer;
}

void LoginDialogs::SetUp()
{
    DialogFixture::SetUp();
    opener = OpenerDouble::create();
    scene->addChild(opener, 0, 10);
}

void LoginDialogs::TearDown()
{
    // Taken down in the reverse of SetUp's order: the name check stops while the base fixture is
    // still up.
    NameCheck::shutDown();
    DialogFixture::TearDown();
}

UI_FirstloginLayer* LoginDialogs::openFirstLogin()
{
    firstLogin = dynamic_cast<UI_FirstloginLayer*>(PublicApi::GetInstance()->createLayer(LAYER_FIRSTLOGIN, 0));
    // On failure this records and returns null, so callers wrap the call in ASSERT_TRUE to stop
    // there.
    EXPECT_NE(firstLogin, nullptr);
    if (firstLogin) {
        opener->addChild(firstLogin, 2, 125);
        // One frame, not a second as in openSetup, so tests can watch the guide from its start.
        frame();
    }
    return firstLogin;
}

UI_SetupLayer* LoginDialogs::openSetup()
{
    auto* setup = dynamic_cast<UI_SetupLayer*>(PublicApi::GetInstance()->createLayer(LAYER_SETUP, 0));
    EXPECT_NE(setup, nullptr);
    if (setup) {
        opener->addChild(setup, 0, 123);
        step(1);
    }
    return setup;
}

void LoginDialogs::tapNode(ze::Node* node)
{
    // A null node fails the test but leaves only this helper; the test's next lines still run.
    ASSERT_NE(node, nullptr);
    const ze::Size size = node->getContentSize();
    tapScreen(node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2)));
}

ze::Node* LoginDialogs::slotOf(int head) const
{
    // Five heads to a row: head 7 is Panel2 in listview_x1. Panel names repeat from row to row, so
    // the search starts at the row.
    ze::Node* row = find(firstLogin, "listview_x" + std::to_string(head / 5));
    return find(row, "Panel" + std::to_string(head % 5));
}

ze::Node* LoginDialogs::headButton(int head) const
{
    ze::Node* slot = slotOf(head);
    return slot ? slot->getChildByName("headButton") : nullptr;
}

void LoginDialogs::endGuide()
{
    // A point of the guide's backdrop clear of the dialog's body.
    tapScreen(ze::Vec2(270, 900));
    frame();
}

std::string LoginDialogs::rollAndSend()
{
    tapNode(find(firstLogin, "dice"));
    frame();
    // Read before "sure", so the caller gets the name that was sent.
    const std::string name = firstLogin->getName();
    tapNode(find(firstLogin, "sure"));
    frame();
    return name;
}

int LoginDialogs::waitForAnswer(double wallSeconds)
{
    // The request runs in real time, so the limit uses the wall clock and each pass sleeps
    // briefly. Running out of time isn't reported: callers must look at isChecking. The closing
    // frame isn't counted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int frames = 0;
    while (firstLogin->isChecking() && std::chrono::steady_clock::now() < until) {
        frame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    frame();
    return frames;
}

int LoginDialogs::countChildrenTagged(ze::Node* parent, int tag) const
{
    int count = 0;
    // Adds one for each direct child with the tag; deeper nodes aren't searched.
    for (ze::Node* child : parent->getChildren())
        count += child->getTag() == tag;
    return count;
}
