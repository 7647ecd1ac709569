/*
 * Wraps the dialog fixture's set-up and tear-down around the host bridge: the base comes up first
 * because the bridge starts on its profile, and goes down last. Payments reach the bridge through
 * answer, and savedGold reads the result back from the store.
 */
#include "ShopFixture.h"

#include "Dialogs/DialogNodes.h"
#include "Dialogs/ShopLedger.h"
#include "Host/HostBridge.h"
#include "Host/HostCallsIn.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"

void ShopFixture::SetUp()
{
    DialogFixture::SetUp();
    profile()->setIsFirstPlayer_map(true);  // no story over the map's dialogs
    HostBridge::instance().setCalls(&host);
    HostBridge::instance().start(*profile(), *ze::UserDefault::getInstance(),
                                 ze::FileUtils::getInstance()->getWritablePath(),
                                 ze::Director::getInstance()->getScheduler());
    ShopLedger::install();
}

void ShopFixture::TearDown()
{
    HostBridge::instance().stop();
    HostBridge::instance().setCalls(nullptr);
    DialogFixture::TearDown();
}

void ShopFixture::answer(int feedId)
{
    payOK(feedId);
    frame();
}

int ShopFixture::savedGold()
{
    // Reads through a new UserDefault on the same folder, not the shared instance; a missing key
    // gives 0.
    return ze::UserDefault(ze::FileUtils::getInstance()->getWritablePath()).getIntegerForKey("sGoldCount", 0);
}

ze::Node* ShopFixture::child(ze::Node* parent, int tag) { return parent ? parent->getChildByTag(tag) : nullptr; }

float ShopFixture::scaleOf(ze::Node* parent, const std::string& name)
{
    ze::Node* node = DialogNodes::find(parent, name);
    // A missing node gives -1, which a test can tell from a node scaled to 0.
    return node ? node->getScaleX() : -1;
}
