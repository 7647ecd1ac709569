/*
 * Runs one screen at a time in a live scene under a fixed clock, with chosen screen factories
 * swapped for plain layers until tear-down. Swaps must come before the screen is run, since its
 * factory is used at that moment. Taps and back presses each end with a frame, so a test can check
 * the result straight away.
 */
#include "NavigationFixture.h"
#include "Host/HostBridge.h"

#include "Scene/SceneChange.h"
#include "engine/base/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"

void NavigationTest::SetUp()
{
    setNow("2016-03-10T12:00:00");
    GameFixture::SetUp();
    ze::Director::getInstance()->getTextureCache()->setWaitForDecodes(true);
}

void NavigationTest::TearDown()
{
    GameFixture::TearDown();
    // Slots not swapped are skipped: their saved null would replace the real factory.
    for (int i = 0; i < 5; ++i)
        if (m_replaced[i])
            ScreenRegistry::add(ScreenTag::Title + i, m_saved[i]);
    PublicApi::GetInstance()->setLayerMaker(nullptr);
    HostBridge::instance().setCalls(nullptr);
    ze::Clock::setSource(nullptr);
}

void NavigationTest::setNow(const char* localTime)
{
    double seconds = 0;
    ASSERT_TRUE(ze::Clock::parseLocal(localTime, seconds)) << localTime;
    ze::Clock::setSource(std::make_unique<ze::ManualClock>(seconds));
}

ze::Node* NavigationTest::runScreen(int tag)
{
    ze::Layer* screen = ScreenRegistry::create(tag);
    // Without a screen the test fails but goes on, with nothing added to the scene and null
    // returned.
    EXPECT_NE(screen, nullptr) << ScreenRegistry::nameOf(tag);
    ze::Scene* running = runNewScene();
    if (screen)
        running->addChild(screen, 0, tag);
    frame();
    return screen;
}

void NavigationTest::tap(ze::Node* node)
{
    ASSERT_NE(node, nullptr);
    tapScreen(centreOf(node));
    frame();
}

void NavigationTest::pressBack()
{
    GameFixture::pressBack();
    frame();
}

ze::Scene* NavigationTest::scene()
{
    return ze::Director::getInstance()->getRunningScene();
}

void NavigationTest::useTestScreen(int tag)
{
    const int slot = tag - ScreenTag::Title;
    ze::Layer* (*make)() = [] {
        ze::Layer* screen = ze::Layer::create();
        ze::Node* backdrop = ze::Node::create();
        backdrop->setName("colorBg");
        screen->addChild(backdrop);
        screen->addChild(ze::Node::create());
        return screen;
    };
    const ScreenRegistry::Factory before = ScreenRegistry::add(tag, make);
    // Only a tag's first swap is saved; a second would record the test factory as the one to
    // restore. With title 10, challenge 14 uses slot 4, the last.
    if (!m_replaced[slot]) {
        m_saved[slot] = before;
        m_replaced[slot] = true;
    }
}

ze::Layer* NavigationTest::makeDialog(LayerNode kind, int)
{
    ze::Layer* dialog = ze::Layer::create();
    dialog->setName("dialog" + std::to_string(static_cast<int>(kind)));
    return dialog;
}
