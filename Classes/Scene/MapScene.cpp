/*
 * Shows the level map and turns the session's requests into what the player sees on it. Opening it
 * loads the layout, collects the level buttons, scrolls to the current level, draws the paths and
 * dresses the buttons; the last step of that carries out what the finished play asked for: move
 * on, unlock, or offer a level again. Picking a level stores it in the session and profile, arms
 * it, sends the marker there and opens the gates dialog. Session levels count from 1 while button
 * indices count from 0, so most calls convert between the two. The paths must be drawn before the
 * buttons are set up, since that step clears the session's note of a fresh unlock.
 */
#include "Scene/MapScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "Data/AllUserData.h"
#include "Data/LevelArming.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Scene/ButtonFeel.h"
#include "Effects/HeartClock.h"
#include "Scene/LoadScene.h"
#include "Scene/MapMarker.h"
#include "Scene/MapPaths.h"
#include "Scene/PlayNodes.h"
#include "Scene/SceneChange.h"
#include "Scene/ScreenFit.h"
#include "Scene/ScreenRegistry.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"

namespace {

// The scene change builds the map from here (the title and the end of a play ask for it).
[[maybe_unused]] const bool s_registered =
    ScreenRegistry::add(ScreenTag::Map, [] { return static_cast<ze::Layer*>(MapScene::create()); });

constexpr const char* kButtonPrefix = "Button";
constexpr const char* kLabelName = "label";
constexpr const char* kLabelFont = "f_map/font_map0.fnt";
constexpr float kPressedScale = 0.9f;
constexpr float kPickSeconds = 0.2f;     // the marker to a level just picked
constexpr float kAdvanceSeconds = 1.2f;  // the marker on to the next level
constexpr uint8_t kLockedLabelOpacity = 76;

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }
SoundManager* sound() { return SoundManager::GetInstance(); }

// The index of a level button named "Button%d", or -1.
int buttonIndex(const std::string& name)
{
    const size_t prefix = std::strlen(kButtonPrefix);
    if (name.size() <= prefix || name.compare(0, prefix, kButtonPrefix) != 0)
        return -1;
    // The number must run to the end of the name: "Button12" gives 12, while "Button12a" stops at
    // the "a" and gives -1. The range test also throws out values too large for an int.
    char* end = nullptr;
    const long index = std::strtol(name.c_str() + prefix, &end, 10);
    return *end == '\0' && index >= 0 && index < 1000 ? static_cast<int>(index) : -1;
}

ze::Node* addLevelLabel(ze::Node* button, int index)
{
    ze::ui::TextBMFont* label = ze::ui::TextBMFont::create(std::to_string(index + 1), kLabelFont);
    label->setPosition(39, 55);
    // The font shrinks with the number of digits: levels 1 to 9, then 10 to 99, then 100 and up.
    label->setScale(index <= 8 ? 0.77f : index <= 98 ? 0.69f : 0.59f);
    button->addChild(label, 1, kLabelName);
    return label;
}

}  // namespace

MapScene* MapScene::create() { return ze::createAndInit<MapScene>(); }

MapScene::~MapScene()
{
    // The map's armatures go with it; whoever makes one later registers its file again.
    ze::ArmatureDataManager::destroyInstance();
}

bool MapScene::init()
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = ze::ui::CSLoader::createNode(kLayoutFile);
    if (!layout)
        return false;
    addChild(layout);
    m_root = ze::ui::Helper::seekWidgetByName(layout, "Panel_main");
    m_scroll = m_root ? ze::ui::Helper::seekNodeByPath<ze::ui::ScrollView>(m_root, "ScrollView") : nullptr;
    if (!m_scroll) {
        ze::log("MapScene: %s has no Panel_main/ScrollView; the map cannot be shown", kLayoutFile);
        return false;
    }
    m_scroll->setScrollBarEnabled(false);
    // Has to come before the steps below, which get their positions and widgets from m_buttons and
    // m_highlight.
    findButtons();

    initMapPos();
    // Must run before initButtons, which ends by clearing newlyUnlocked. After that
    // shownHistoryLevel would count the fresh level, and its path would be drawn at once as well
    // as grown dot by dot.
    initPaths();
    initButtons();
    initMenuButtons();
    initGold();
    initHeart();
    // Music that is already playing goes on without restarting.
    if (!sound()->isPlayerMusic())
        sound()->playMusic("fruit_bg.mp3", true, 0);
    if (!profile()->getIsFirstPlayer_map())
        initDialog(0);
    // Read after initButtons, which may have changed it: a replay has already set it to 0, while a
    // move on that is to open the gates keeps it at 2 until the marker arrives.
    if (session().openGateGoal == 0)
        LoadScene::initGiftBag(this, 1);
    ScreenFit::fit(this, "f_map/map_bg.png");
    setTag(kLayerTag);
    return true;
}

void MapScene::findButtons()
{
    // One slot for each level, null until a button is found, so an index below maxLevel is valid
    // even when the layout lacks that button.
    m_buttons.assign(static_cast<size_t>(session().maxLevel), nullptr);
    for (ze::Node* child : m_scroll->getInnerContainer()->getChildren()) {
        const int index = buttonIndex(child->getName());
        // A child with a fitting name that is not a Button leaves null in its slot and is counted
        // as missing below.
        if (index >= 0 && index < session().maxLevel)
            m_buttons[static_cast<size_t>(index)] = dynamic_cast<ze::ui::Button*>(child);
    }
    const auto missing = std::count(m_buttons.begin(), m_buttons.end(), nullptr);
    if (missing > 0)
        ze::log("MapScene: %s lacks %d of the %d level buttons; those levels cannot be chosen", kLayoutFile,
                static_cast<int>(missing), session().maxLevel);
    m_highlight = ze::ui::Helper::findByName(m_root, "gate_armature");
    m_guidePanel = ze::ui::Helper::findByName(m_root, "Panel_color");
}

ze::ui::Button* MapScene::getLevelButton(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

ze::Node* MapScene::levelButton(int index) { return getLevelButton(index); }

ze::Node* MapScene::mapContent() { return m_scroll; }

ze::Node* MapScene::getMarker() const
{
    // The marker is added through m_scroll but looked up in the inner container, where the level
    // buttons are found too.
    if (ze::Node* marker = m_scroll->getInnerContainer()->getChildByTag(MapMarker::kTag))
        return marker;
    // During the level-1 guide the marker shows on the guide's panel.
    return m_guidePanel ? m_guidePanel->getChildByTag(MapMarker::kTag) : nullptr;
}

ze::Vec2 MapScene::buttonCentre(int index) const
{
    const ze::ui::Button* button = getLevelButton(index);
    // A level without a button gives (0, 0).
    return button ? button->getPosition() : ze::Vec2();
}

// --- scroll position and paths ----------------------------------------------------------------

void MapScene::initMapPos()
{
    // The clamp keeps curLevel - 1 a valid index whatever number the profile holds.
    session().curLevel = std::clamp(profile()->getCurLevel(), 1, session().maxLevel);
    const float lowest = m_scroll->getMinContainerPosition().y;
    // Shifts the content so that the button lands at height 480, without scrolling past either
    // end. A button at y 2000 asks for -1520, used if lowest allows it; one at y 300 asks for 180
    // and is held at 0.
    const float y = std::clamp(kCurrentLevelScreenY - buttonCentre(session().curLevel - 1).y, lowest, 0.0f);
    m_scroll->setInnerContainerPosition(ze::Vec2(0, y));
}

int MapScene::shownHistoryLevel() const
{
    // With level 8 stored and just unlocked, the map opens showing 7. Level 1 has no level before
    // it, so it is shown as it is. The answer changes once comeBackFromPlay has cleared
    // newlyUnlocked.
    const int stored = std::clamp(profile()->getHistoryLevel(), 1, session().maxLevel);
    // The result screen saves the unlock at once; the map still shows that level locked until
    // moving on unlocks it before the player's eyes.
    return session().newlyUnlocked == stored && stored > 1 ? stored - 1 : stored;
}

void MapScene::initPaths()
{
    session().historyLevel = shownHistoryLevel();
    // The paths number one fewer than the unlocked levels: with 3 unlocked, this joins 1 to 2 and
    // 2 to 3.
    for (int i = 0; i < session().historyLevel - 1; ++i)
        buildPaths(buttonCentre(i), buttonCentre(i + 1));
}

void MapScene::buildPaths(const ze::Vec2& from, const ze::Vec2& to) { MapPaths::build(m_scroll, from, to); }

void MapScene::updatePaths()
{
    // Expects historyLevel to be raised already and draws just the path leading to it: at 5, from
    // the button of level 4 to that of level 5. Level 1 has no path leading to it.
    const int last = session().historyLevel - 1;
    if (last < 1)
        return;
    MapPaths::grow(this, m_scroll, buttonCentre(last - 1), buttonCentre(last));
}

// --- level buttons ------------------------------------------------------------------------------

void MapScene::initButtons()
{
    session().historyLevel = shownHistoryLevel();
    for (int i = 0; i < session().maxLevel; ++i) {
        ze::ui::Button* button = getLevelButton(i);
        if (!button)
            continue;
        ze::Node* label = addLevelLabel(button, i);
        // Only unlocked buttons have their enabled state set here; locked ones keep what the
        // layout gave them and get a dim black number.
        if (i < session().historyLevel) {
            button->setEnabled(true);
            buttonsAddChild(i + 1);
        } else {
            label->setColor(ze::Color3B(0, 0, 0));
            label->setOpacity(kLockedLabelOpacity);
        }
        button->setLocalZOrder(1);
        button->addTouchEventListener([this, i](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            if (type == ze::ui::Widget::TouchEventType::ENDED)
                levelButtonReleased(i);
        });
    }

    session().curLevel = std::clamp(profile()->getCurLevel(), 1, session().maxLevel);
    MapMarker::create(m_scroll, buttonCentre(session().curLevel - 1), profile()->getUserHead());
    // No index equals -1, so the highlight is placed even though no level was chosen before.
    chooseGate(session().curLevel - 1, -1);
    // Stays last: it may move the marker, enable a button and recolour its label, all of which
    // must exist by then.
    comeBackFromPlay();
}

void MapScene::buttonsAddChild(int level)
{
    ze::ui::Button* button = getLevelButton(level - 1);
    if (!button)
        return;
    for (auto [picture, x, y] : {std::tuple{"f_map/map_x4.png", 26.0f, 38.0f}, {"f_map/map_x4.png", 57.0f, 38.0f},
                                 {"f_map/map_x5.png", 42.0f, 33.0f}}) {
        ze::Sprite* mark = PlayNodes::sprite(picture, false);
        if (!mark)
            continue;
        mark->setPosition(x, y);
        button->addChild(mark, 1);
    }
}

void MapScene::chooseGate(int index, int previous)
{
    ze::ui::Button* button = getLevelButton(index);
    // Choosing the level that was already chosen leaves the highlight as it is.
    if (index == previous || !button || !m_highlight)
        return;
    // Lifts the label and marks above the highlight, which joins the button at order 0 and is so
    // drawn beneath them. A single highlight node is moved from button to button.
    for (ze::Node* child : button->getChildren())
        child->setLocalZOrder(1);
    MapStory::reparent(m_highlight, button, 0);
    const ze::Size size = button->getContentSize();
    m_highlight->setPosition(size.width / 2, size.height / 2);
    m_highlight->setVisible(true);
}

void MapScene::levelButtonReleased(int index)
{
    sound()->playWave(ButtonFeel::kClickSound, false, 0);
    ze::log("button = %d", index);
    m_levelPicked = true;
    // Must come before curLevel is overwritten, because the old value tells which level was chosen
    // before.
    chooseGate(index, session().curLevel - 1);
    session().curScore = 0;
    session().curLevel = index + 1;
    profile()->setCurLevel(session().curLevel);
    profile()->saveData();
    // arm() is given no level, so the session's level and score are set before it.
    LevelArming::arm();
    // The first level's button and the marker go back from the guide's panel onto the map
    // before the marker sets off.
    if (m_story.isGuideShowing())
        m_story.endGuide();
    // A pick while the marker is still moving on takes the place of the gates it was to open.
    session().openGateGoal = 0;
    // Starting this trip stops the one under way together with its arrival callback, so a pending
    // move on can no longer open the gates for its own level. The dialog below does not wait for
    // the marker.
    moveMarker(index, kPickSeconds, false, nullptr);
    addGates();
}

void MapScene::moveMarker(int index, float seconds, bool fadeIn, std::function<void()> arrived)
{
    ze::Node* marker = getMarker();
    if (!marker) {
        // Without a marker the arrival counts as immediate, so whatever waits for it, such as the
        // gates dialog, still happens.
        if (arrived)
            arrived();
        return;
    }
    // If another trip replaces this one, the flag stays set until the newer one arrives.
    m_markerTravelling = true;
    MapMarker::travel(marker, buttonCentre(index), seconds, fadeIn, [this, arrived = std::move(arrived)] {
        // Cleared first, so that a trip started from within arrived keeps the flag it sets.
        m_markerTravelling = false;
        if (arrived)
            arrived();
    });
}

// --- coming back from a play --------------------------------------------------------------------

void MapScene::comeBackFromPlay()
{
    Session& s = session();
    // Spent only now, after initPaths and initButtons have both used it to show the new level as
    // still locked.
    s.newlyUnlocked = 0;
    if (s.nextLevel == 1 && s.curLevel >= s.maxLevel) {
        // There is no level after the last: the map stays on it, and the request is spent so
        // that a later visit does not move on by itself. A replay is still a replay.
        ze::log("MapScene: level %d is the last; the map stays on it", s.curLevel);
        s.nextLevel = 0;
        // A goal of 1 survives and, with nextLevel now 0, leads to replay() below.
        if (s.openGateGoal != 1)
            s.openGateGoal = 0;
    }
    // With nextLevel at 1, a goal of 1 unlocks the next level but replays this one, 2 moves on and
    // opens the gates, and anything else just moves on. Without nextLevel, only a goal of 1 has an
    // effect.
    if (s.nextLevel == 1) {
        if (s.openGateGoal == 1)
            unlockAndReplay();
        else
            advance(s.openGateGoal == 2);
    } else if (s.openGateGoal == 1) {
        replay();
    }
}

void MapScene::replay()
{
    session().openGateGoal = 0;
    LevelArming::rearm();
    addGates();
}

void MapScene::advance(bool openGates)
{
    Session& s = session();
    // The caller has ruled out the last level, so this stays within maxLevel.
    s.curLevel += 1;
    ze::log("__curLevel = %d", s.curLevel);
    s.nextLevel = 0;
    // Hidden while the marker travels; chooseGate shows it again on the new button at arrival.
    if (m_highlight)
        m_highlight->setVisible(false);
    profile()->setCurLevel(s.curLevel);
    // Comes before saveData so that the raised history level is saved together with the current
    // level.
    unlockCurrent();
    profile()->saveData();
    const int index = s.curLevel - 1;
    // Coming from level 7, curLevel is now 8 and index 7, so the highlight goes from button 6 to
    // button 7 when the marker arrives.
    moveMarker(index, kAdvanceSeconds, true, [this, index, openGates] {
        chooseGate(index, index - 1);
        if (!openGates)
            return;
        session().openGateGoal = 0;
        LevelArming::arm();
        addGates();
    });
}

void MapScene::unlockAndReplay()
{
    Session& s = session();
    // Raised for a moment because unlockCurrent works on session().curLevel. After playing level
    // 7, level 8 is unlocked and saved, then the session returns to 7 for the replay; the marker
    // does not move.
    s.curLevel += 1;
    ze::log("__curLevel = %d", s.curLevel);
    s.nextLevel = 0;
    profile()->setCurLevel(s.curLevel);
    unlockCurrent();
    profile()->saveData();
    // The profile keeps the next level as the current one; the level just played is offered again.
    s.curLevel -= 1;
    replay();
}

void MapScene::unlockCurrent()
{
    Session& s = session();
    // Moving on to a level that was unlocked earlier changes nothing: no new path, no second set
    // of marks.
    if (s.historyLevel >= s.curLevel)
        return;
    s.historyLevel = s.curLevel;
    profile()->setHistoryLevel(s.historyLevel);
    // Needs the historyLevel set above, which tells it which path to grow.
    updatePaths();
    ze::ui::Button* button = getLevelButton(s.curLevel - 1);
    if (!button)
        return;
    button->setEnabled(true);
    buttonsAddChild(s.curLevel);
    // Undoes the black, faint look that initButtons gave the locked label.
    if (ze::Node* label = button->getChildByName(kLabelName)) {
        label->setColor(ze::Color3B(255, 255, 255));
        label->setOpacity(255);
    }
}

// --- counters, menu and dialogs -------------------------------------------------------------------

void MapScene::initMenuButtons()
{
    auto mall = [this] {
        sound()->playWave("fruit_mall_enter.ogg", false, 0);
        addMall();
    };
    // The mall button and both plus buttons beside the counters lead to the same dialog.
    for (const char* path : {"mall", "frame_up/add_gold", "frame_up/add_heart"})
        ButtonFeel::wire(ze::ui::Helper::seekNodeByPath(m_root, path), kPressedScale, 1, mall);
    ButtonFeel::wire(ze::ui::Helper::seekNodeByPath(m_root, "setup"), kPressedScale, 1, [this] {
        sound()->playWave("fruit_ui_enter.ogg", false, 0);
        addSetup();
    });
    ButtonFeel::wire(ze::ui::Helper::seekNodeByPath(m_root, "bag"), kPressedScale, 1, [this] {
        sound()->playWave("fruit_ui_enter.ogg", false, 0);
        addBackpack();
    });
    ButtonFeel::wire(ze::ui::Helper::seekNodeByPath(m_root, "ret"), kPressedScale, 1, [] { LoadScene::request(MAIN_TO_START); });
}

void MapScene::initGold()
{
    PlayNodes::setText(ze::ui::Helper::seekNodeByPath(m_root, "frame_up/gold_label"), std::to_string(profile()->getGoldCount()));
}

void MapScene::initHeart()
{
    // The gates dialog spends hearts from the session's clock, whether or not it ticks here.
    session().heartTimer = profile()->getHeartTimer();
    const int hearts = profile()->getHeartCount();
    PlayNodes::setText(ze::ui::Helper::seekNodeByPath(m_root, "frame_up/heart_label"), std::to_string(hearts));
    ze::log("count=%d", hearts);
    // Above 24 hearts neither the clock nor the label's one-second update is started.
    if (hearts > kTickingHearts)
        return;
    HeartClock::start(this, 1);
    schedule([this](float dt) { updateHeart(dt); }, 1, kHeartTickKey);
}

void MapScene::updateHeart(float)
{
    // Reads the profile afresh on each tick, so a change made elsewhere shows up too.
    PlayNodes::setText(ze::ui::Helper::findByPath(m_root, "frame_up/heart_label"), std::to_string(profile()->getHeartCount()));
}

void MapScene::addDialog(int kind, int tag)
{
    // The tag marks a dialog as open, so a second tap does not stack another copy. Each kind has
    // its own tag and may be open beside the others.
    if (getChildByTag(tag))
        return;
    if (ze::Layer* dialog = PublicApi::GetInstance()->createLayer(static_cast<LayerNode>(kind), 0))
        addChild(dialog, kDialogZOrder, tag);
}

void MapScene::addGates() { addDialog(LAYER_GATES, kGatesTag); }
void MapScene::addMall() { addDialog(LAYER_MALL, kMallTag); }
void MapScene::addSetup() { addDialog(LAYER_SETUP, kSetupTag); }
void MapScene::addBackpack() { addDialog(LAYER_BACKPACK, kBackpackTag); }

// --- decorations ----------------------------------------------------------------------------------

void MapScene::onEnterTransitionDidFinish()
{
    ze::Layer::onEnterTransitionDidFinish();
    // Waits for the transition to end before the decorations start to move.
    initBuildingAct();
}

void MapScene::initBuildingAct()
{
    ze::Node* bg = ze::ui::Helper::findByName(m_scroll, "bg");
    if (!bg) {
        ze::log("MapScene: %s has no ScrollView/bg; the decorations stay still", kLayoutFile);
        return;
    }
    for (int i = 0; i < kDecorations; ++i) {
        const std::string name = "s" + std::to_string(i);
        ze::Node* decoration = bg->getChildByName(name);
        if (!decoration) {
            ze::log("MapScene: %s has no decoration bg/%s", kLayoutFile, name.c_str());
            continue;
        }
        // A fraction of 0 gives a rise of 2 units in 1.2 s, and 0.5 gives 5 units in 1.5 s. The
        // differing periods keep the decorations from moving in step, and the equal way back
        // prevents drift.
        const float h = 2 + static_cast<float>(ze::CRandom::fraction()) * 6;
        const float seconds = 1 + 0.1f * h;
        decoration->runAction(ze::RepeatForever::create(
            ze::Sequence::create(ze::MoveBy::create(seconds, ze::Vec2(0, h)), ze::MoveBy::create(seconds, ze::Vec2(0, -h)))));
    }
}
