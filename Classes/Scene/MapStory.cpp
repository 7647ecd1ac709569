/*
 * Runs a chain of dialog pages over the map and ends it with a guide panel. A step builds a
 * backdrop that carries its own timer, its touch listener and the page layout; the page's button
 * or the timer then calls initDialog with the next step and removes the old backdrop. Progress is
 * kept in those callbacks and in no member. They capture this, so the MapStory object must outlive
 * the backdrops it puts on the map. The guide borrows the map's own nodes, so newGuide0 and
 * endGuide have to be kept in step.
 */
#include "Scene/MapStory.h"


#include "Scene/LoadScene.h"
#include "Scene/ScreenFit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"

namespace {

constexpr uint8_t kBackdropOpacity = 127;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kPressedScale = 0.9f;
// Marks the pulse so that a press can stop it by tag without touching other actions on the button.
constexpr int kPulseTag = 0x7075;
constexpr int kHandHolderZOrder = 2;
const ze::Vec2 kButtonHandAt(64, 32);
const ze::Vec2 kGuideHandAt(210, 149);

// One page of the story: who speaks (their layout), where the layout sits and which of its
// texts shows.
struct Page {
    const char* layout;
    ze::Vec2 position;
    const char* text;
};
// Indexed by step. The size follows kLastPage, so a new page needs both a row here and a higher
// kLastPage, which moves kGuideStep along with it.
const Page kPages[MapStory::kLastPage + 1] = {
    {"plot_G/girl.csb", {238, 342}, "zi0"},   {"plot_G/sister.csb", {195, 303}, "zi0"},
    {"plot_G/girl.csb", {238, 342}, "zi1"},   {"plot_G/sister.csb", {195, 303}, "zi1"},
    {"plot_G/girl.csb", {238, 342}, "zi2"},
};

}  // namespace

void MapStory::initDialog(int step)
{
    // Steps 0 to 5 pass and 6 is logged and dropped, which also keeps showPage inside kPages.
    if (step < 0 || step > kGuideStep) {
        ze::log("MapStory: there is no story step %d", step);
        return;
    }
    if (step == kGuideStep) {
        // The guide dims the map with a panel of its own.
        newGuide0();
        return;
    }
    ze::LayerColor* backdrop = ze::LayerColor::create(ze::Color4B(0, 0, 0, kBackdropOpacity), 540, 960);
    // Only the backdrop is see-through: the page on it shows in full.
    backdrop->setCascadeOpacityEnabled(false);
    ScreenFit::shadeBeside(backdrop, 0, 960, kBackdropOpacity);
    m_map.storyLayer()->addChild(backdrop, kBackdropZOrder, kBackdropName);
    showPage(backdrop, step);
    // After page 4 this passes 5, which is kGuideStep, so the last page leads into the guide by
    // the same route.
    addListener(backdrop, step + 1);
}

// Expects a step already checked by initDialog, as kPages is read without a test. A layout lacking
// its frame, text or button still shows, and the timer set by addListener carries the story on.
void MapStory::showPage(ze::Node* backdrop, int step)
{
    const Page& page = kPages[step];
    ze::Node* layout = ze::ui::CSLoader::createNode(page.layout);
    if (!layout)
        return;  // the backdrop still moves the story on after its time
    layout->setPosition(page.position);
    layout->setName(kPageName);
    backdrop->addChild(layout);
    if (ze::Node* frame = ze::ui::Helper::seekWidgetByName(layout, "frame")) {
        if (ze::Node* text = ze::ui::Helper::seekNodeByPath(frame, page.text))
            text->setVisible(true);
    }
    auto* button = ze::ui::Helper::seekWidgetByName<ze::ui::Widget>(layout, "button");
    if (!button)
        return;
    pulse(button);
    LoadScene::actHand(button, kButtonHandAt);
    const int next = step + 1;
    // The raw pointers hold because the button sits below the backdrop, so its listener goes when
    // the backdrop does.
    button->addTouchEventListener([this, backdrop, button, next](ze::Ref*, ze::ui::Widget::TouchEventType phase) {
        pageButtonTouched(backdrop, button, phase, next);
    });
}

void MapStory::pageButtonTouched(ze::Node* backdrop, ze::Node* button, ze::ui::Widget::TouchEventType phase, int next)
{
    switch (phase) {
    case ze::ui::Widget::TouchEventType::BEGAN:
        // A pulse left running would keep writing the scale and undo the pressed size.
        button->stopActionByTag(kPulseTag);
        button->setScale(kPressedScale);
        break;
    case ze::ui::Widget::TouchEventType::ENDED:
        button->setScale(1);
        // The page's own timer must not move the story on a second time.
        backdrop->stopAllActions();
        // The next page goes up before this one comes down, so the map is not left uncovered
        // between them. The button goes with the backdrop and must not be used after the removal.
        initDialog(next);
        backdrop->removeFromParent();
        break;
    case ze::ui::Widget::TouchEventType::CANCELED:
        button->setScale(1);
        // The press stopped the pulse, so a touch that ends off the button has to start it again,
        // from scale 1.
        pulse(button);
        break;
    case ze::ui::Widget::TouchEventType::MOVED:
        break;
    }
}

void MapStory::pulse(ze::Node* button)
{
    // One beat takes a second: 0.5 s up to 1.1 and 0.5 s back to 1.
    ze::Action* pulsing = ze::RepeatForever::create(
        ze::Sequence::create(ze::ScaleTo::create(kPulseSeconds, kPulseScale), ze::ScaleTo::create(kPulseSeconds, 1)));
    pulsing->setTag(kPulseTag);
    button->runAction(pulsing);
}

void MapStory::addListener(ze::Node* backdrop, int next)
{
    auto* touch = ze::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](ze::Touch*, ze::Event*) {
        ze::log("listener begin");
        // Returning true claims the touch, and with swallowing on it goes no further down to the
        // map.
        return true;
    };
    backdrop->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, backdrop);
    // The timer runs on the backdrop itself, which is why stopAllActions in pageButtonTouched
    // cancels it.
    backdrop->runAction(ze::Sequence::create(ze::DelayTime::create(kPageSeconds), ze::CallFunc::create([this, backdrop, next] {
        initDialog(next);
        backdrop->removeFromParent();
    })));
}

// Lifts the first level's button and the marker out of the map into the panel, so that they are
// drawn with the dimming instead of under it. Either may be missing and is then skipped.
void MapStory::newGuide0()
{
    ze::Node* panel = m_map.guidePanel();
    if (!panel) {
        ze::log("MapStory: the map has no guide panel; level 1 is not pointed out");
        return;
    }
    panel->setVisible(true);
    if (ze::Node* first = m_map.levelButton(0))
        reparent(first, panel, first->getLocalZOrder());
    if (ze::Node* marker = m_map.marker())
        reparent(marker, panel, marker->getLocalZOrder());
    // The hand gets a holder inside the panel, so removing the panel in endGuide takes the hand
    // along.
    ze::Node* holder = ze::Node::create();
    panel->addChild(holder, kHandHolderZOrder);
    LoadScene::actHand(holder, kGuideHandAt);
}

bool MapStory::isGuideShowing()
{
    ze::Node* panel = m_map.guidePanel();
    // The parent counts too, because endGuide detaches the panel without hiding it.
    return panel && panel->getParent() && panel->isVisible();
}

void MapStory::endGuide()
{
    ze::Node* panel = m_map.guidePanel();
    if (!panel || !panel->getParent())
        return;
    // The panel holds the first level's button and the marker while it shows; they stay on the
    // map when it goes.
    ze::Node* content = m_map.mapContent();
    // The parent test leaves alone a button that newGuide0 did not move.
    if (ze::Node* first = m_map.levelButton(0); first && first->getParent() == panel)
        reparent(first, content, first->getLocalZOrder());
    if (ze::Node* marker = m_map.marker(); marker && marker->getParent() == panel)
        reparent(marker, content, marker->getLocalZOrder());
    panel->removeFromParent();
}

ze::Node* MapStory::pageButton()
{
    ze::Node* layer = m_map.storyLayer();
    for (ze::Node* child : layer->getChildren()) {
        if (child->getName() != kBackdropName)
            continue;
        // A backdrop whose layout failed to load has no page, so the search goes on to the next
        // child.
        if (ze::Node* page = child->getChildByName(kPageName))
            return ze::ui::Helper::findByName(page, "button");
    }
    return nullptr;
}

void MapStory::reparent(ze::Node* node, ze::Node* parent, int zOrder)
{
    if (!parent || node->getParent() == parent)
        return;
    // Held across the move: the old parent lets go of it first.
    node->retain();
    const int tag = node->getTag();
    const std::string name = node->getName();
    // Without cleanup, the node's running actions survive the move.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, zOrder, name);
    // addChild was given a name and no tag, so the tag saved above is put back by hand.
    node->setTag(tag);
    node->release();
}
