/*
 * Builds the title screen from its layout and decides what a visit begins with: the first login, a
 * first-time guide or the daily check. Once the layout is loaded, init wires the buttons and then
 * lets the saved profile flags pick the branch. Dialogs and guides are found again by tag or name
 * rather than held in members, so looking one up is also the test for whether it is open. Both
 * mode buttons and their copies in the guides go through enterMode, which asks the host and then
 * LoadScene before it touches the session. The heart clock's callback redraws the wheel countdown.
 */
#include "Scene/StartScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "Data/AllUserData.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Effects/GiftBagRoll.h"
#include "Effects/GuideHand.h"
#include "Effects/HeartClock.h"
#include "Scene/ButtonFeel.h"
#include "Scene/DailyCheck.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "Scene/ScreenFit.h"
#include "Scene/ScreenRegistry.h"
#include "Scene/TitleIntro.h"
#include "Host/HostCallsOut.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

using ze::Vec2;

namespace {

// Initialising this at start-up is what puts the title into the registry; the value itself is
// never read.
[[maybe_unused]] const bool s_registered =
    ScreenRegistry::add(ScreenTag::Title, [] { return static_cast<ze::Layer*>(StartScene::create()); });

// getGuide and getAboutPage look their nodes up by these names, so a node without its name would
// count as not on show.
constexpr const char* kGuideName = "guide";
constexpr const char* kAboutName = "aboutGame";
const Vec2 kModeButtonPressed(1.11f, 1.18f);
constexpr int kTitleAdvertisement = 1001;

AllUserData* profile()
{
    return PublicApi::GetInstance()->getUserData();
}

// The flag is saved as the first login opens: a game closed before the player's name was in
// comes back with the new player's name and no first wheel turn, and owes the player the dialog.
bool firstLoginCutShort(const AllUserData& user)
{
    // A player who has turned the wheel is past the first login, even with the default name still
    // in place.
    if (user.getIsFirstWheel())
        return false;
    // The default name comes from the field table, so a new default there needs no change here.
    // std::get throws if that entry holds anything but a string.
    for (const AllUserData::Field& field : AllUserData::fields())
        if (std::string(field.key) == "strUserName")
            return user.getUserName() == std::get<std::string>(field.defaultValue);
    return false;
}

void playEffect(const char* file)
{
    SoundManager::GetInstance()->playWave(file, false, 0);
}

// The wheel picture turns for as long as the screen lives.
void turnForever(ze::Node* wheel)
{
    // RotateBy is relative, so each turn of 360 degrees starts at the angle where the last one
    // ended and the picture does not jump. At three seconds a turn that is 120 degrees a second.
    wheel->runAction(ze::RepeatForever::create(ze::RotateBy::create(StartScene::kWheelTurnSeconds, 360)));
}

// A full-screen panel of a guide or a page takes every touch that reaches it, so the title under
// it stays still.
void blockTouches(ze::Node* panel)
{
    // A panel that is null or no widget is passed over quietly and then blocks nothing.
    if (auto* widget = dynamic_cast<ze::ui::Widget*>(panel)) {
        widget->setTouchEnabled(true);
        widget->setSwallowTouches(true);
    }
}

// The fields are handed on unconverted, so the day saved in the profile must count years and
// months the same way for the two to compare as equal.
DailyCheck::Day today()
{
    const std::tm now = PublicApi::GetInstance()->GetCurTime();
    return {now.tm_year, now.tm_mon, now.tm_mday};
}

}  // namespace

StartScene* StartScene::create()
{
    auto* title = new StartScene();
    // Deleting the object after a failed init also runs the destructor, which drops the shared
    // animation data.
    if (!title->init()) {
        delete title;
        return nullptr;
    }
    title->autorelease();
    return title;
}

StartScene::~StartScene()
{
    ze::ArmatureDataManager::destroyInstance();
}

bool StartScene::init()
{
    if (!Layer::init())
        return false;
    ze::Node* layout = PlayNodes::loadLayout("f_fengm/fengmian.csb");
    if (!layout)
        return false;
    addChild(layout);
    m_panelMain = PlayNodes::child(layout, "Panel_main");

    initButtons();
    // This comes before the profile is read below, because it can itself put up the login dialog
    // or the wheel guide for a player who has not turned the wheel yet.
    addFirstLogin();
    initWheelTimer();
    showAdvertisement(kTitleAdvertisement);

    AllUserData* user = profile();
    // A player without a first wheel turn gets no further guide and no daily check from here. A
    // process value of -1 means the challenge guide is still owed. The heart clock is started
    // through initDayLoin, so a visit that opens with a guide does not start it here either.
    if (user->getIsFirstWheel()) {
        // The first turn is saved as the disc starts, the hand-over to the map guide only comes
        // when the wheel closes: a game closed in between still owes the player the map guide,
        // which comes before the challenge guide until the map's first-time steps are done.
        if (user->getIsFirstPlayer_challenge_process() == -1)
            user->getIsFirstPlayer_map() ? newGuide2() : newGuide1();
        else
            initDayLoin();
    }

    // The first record of the table, read again only when the table holds another part of it.
    ReadLevels* levels = ReadLevels::getInstance();
    // The window leaves out its start and includes its end: 0 to 50 holds levels 1 to 50 and is
    // kept, while 50 to 100 fails the test and the table is read again from level 1.
    if (!(levels->windowStart < 1 && 1 <= levels->windowEnd))
        levels->init(1);
    session().curLevelData = levels->levelRecord(1);

    PlayNodes::child(m_panelMain, "logoarmature")->setPosition(263, 344);

    auto* keys = ze::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ze::KeyCode key, ze::Event*) {
        if (key == ze::KeyCode::Back)
            onBackKey();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GiftBagRoll::roll(this, GiftBagRoll::kWhereTitle);
    SoundManager::GetInstance()->playMusic("fruit_bg.mp3", true, 0);
    setTag(kLayerTag);
    ScreenFit::fit(this, "f_fengm/f_fm_bg.png");
    return true;
}

void StartScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    TitleIntro::play(this, m_panelMain);
    // Marks the first frame of the title for whoever times the launch.
    scheduleOnce([](float) { ze::log("StartScene: first frame drawn"); }, 0, "StartScene::firstFrame");
}

void StartScene::addfirework()
{
    TitleIntro::addFireworks(m_panelMain);
}

// --- buttons -------------------------------------------------------------------------------------

void StartScene::initButtons()
{
    ButtonFeel::wire(PlayNodes::child(m_panelMain, "starttomap"), kModeButtonPressed, 1.0f,
                     [this] { enterMode(CurMode_gate, START_TO_MAIN); });
    ButtonFeel::wire(PlayNodes::child(m_panelMain, "starttochallenge"), kModeButtonPressed, 1.0f,
                     [this] { enterMode(CurMode_challenge, START_TO_CHALLENGE); });

    // On other channels both nodes keep the visibility the layout gave them and get no handler.
    if (channelIsEgame()) {
        ze::Node* more = PlayNodes::child(m_panelMain, "btn_more_game");
        // The leading space is part of the name that is looked up; trimming it would ask for a
        // different node.
        ze::Node* about = PlayNodes::child(m_panelMain, " btn_about_game");
        more->setVisible(true);
        about->setVisible(true);
        ButtonFeel::wire(more, 0.8f, 0.7f, [] { moreGame(); });
        ButtonFeel::wire(about, 0.85f, 0.75f, [this] { showAboutPage(); });
    }

    ButtonFeel::wire(PlayNodes::child(m_panelMain, "set"), 0.9f, 1.0f, [this] {
        playEffect("fruit_ui_enter.ogg");
        addSetup();
    });

    turnForever(PlayNodes::child(PlayNodes::child(m_panelMain, "wheel0"), "w0"));
    ButtonFeel::wire(PlayNodes::child(m_panelMain, "wheel"), 0.9f, 1.0f, [this] {
        playEffect("fruit_ui_enter.ogg");
        // True means a free turn is ready, the opposite of what the name suggests; initWheelTimer
        // reads it the same way.
        if (profile()->getIsLimitWheel())
            addWheel();
        else
            ze::log("StartScene: the free wheel turn is not ready yet");
    });
}

void StartScene::enterMode(int mode, SceneChangeEnum change, void (*before)())
{
    // Only 0 refuses; any other answer lets the player through.
    if (ComeGame() == 0) {
        ze::log("StartScene: the host keeps the player on the title");
        return;
    }
    if (!LoadScene::canChangeTo(change)) {
        ze::log("StartScene: the %s screen is not part of this build yet; the title stays",
                mode == CurMode_gate ? "map" : "challenge");
        return;
    }
    // This runs after both refusals, so what it saves is never saved for an entry that did not
    // happen.
    if (before)
        before();
    // The mode is stored before the change is requested, so the next screen finds it in place
    // however soon it is built. A refused entry leaves the old mode untouched.
    session().curMode = mode;
    LoadScene::request(change);
}

void StartScene::showAboutPage()
{
    // A second press while the page is open does nothing, so pages cannot pile up.
    if (getAboutPage())
        return;
    ze::Node* page = PlayNodes::loadLayout("f_aboutGame/aboutgame.csb");
    if (!page)
        return;
    ze::Director* director = ze::Director::getInstance();
    const ze::Size visible = director->getVisibleSize();
    page->setName(kAboutName);
    page->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The centre is worked out in screen terms and then converted, because this layer may itself
    // be moved or scaled. With an origin of (0, 0) and a visible size of 540 by 960, the point
    // converted is (270, 480).
    page->setPosition(
        convertToNodeSpace(director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2)));
    addChild(page, kAboutZOrder);
    ze::Node* root = PlayNodes::child(page, "root_layout");
    blockTouches(root);
    ButtonFeel::wire(PlayNodes::child(root, "btn_close"), kModeButtonPressed, 1.0f, [page] { page->removeFromParent(); });
}

ze::Node* StartScene::getAboutPage() const
{
    return getChildByName(kAboutName);
}

void StartScene::onBackKey()
{
    playEffect(ButtonFeel::kClickSound);
    if (session().giftWhere != -1)
        return;  // the gift dialog on show answers the back key
    // When the host handles the back key, the press is handed over and no gift dialog is rolled
    // here.
    if (!session().host.backKeyBySelf.load()) {
        onKeyDown();
        return;
    }
    // The flag goes up before the roll and is not lowered here, so further presses only play the
    // click until other code clears it.
    if (!session().keyBackOpen) {
        session().keyBackOpen = true;
        GiftBagRoll::roll(this, GiftBagRoll::kWhereTitleBack);
    }
}

// --- dialogs -------------------------------------------------------------------------------------

bool StartScene::openDialog(const DialogPlace& place, int arg)
{
    // A dialog that is already open counts as success, so addFirstLogin does not start the wheel
    // guide on top of it. The test goes by tag alone, so each DialogPlace needs a tag of its own.
    if (getChildByTag(place.tag))
        return true;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(place.kind, arg);
    if (!dialog) {
        ze::log("StartScene: dialog %d is not part of this build; nothing opens", static_cast<int>(place.kind));
        return false;
    }
    addChild(dialog, place.zOrder, place.tag);
    return true;
}

void StartScene::addFirstLogin()
{
    AllUserData* user = profile();
    // getIsFirstPlayer turns true once the login has been opened, so false marks a new player.
    // True with a login cut short opens the dialog again; true otherwise ends here.
    if (user->getIsFirstPlayer() && !firstLoginCutShort(*user))
        return;
    user->setIsFirstPlayer(true);
    user->saveData();
    // The dialog runs the wheel guide when it closes; without it the first-time flow goes on here.
    if (!openDialog(kFirstLogin, 0))
        newGuide0();
}

void StartScene::addSetup()
{
    openDialog(kSetup, 0);
}

void StartScene::addWheel()
{
    ze::log("sss = %s", "1123");
    openDialog(kWheel, 0);
}

void StartScene::addDailyAward()
{
    openDialog(kDailyAward, 0);
}

// --- wheel countdown -----------------------------------------------------------------------------

void StartScene::initWheelTimer()
{
    AllUserData* user = profile();
    session().wheelTimer = user->getWheelTimer();
    ze::Node* holder = PlayNodes::child(PlayNodes::child(m_panelMain, "wheel0"), "w3");
    m_w = PlayNodes::child(holder, "w");
    m_dian = PlayNodes::child(holder, "dian");
    m_min = PlayNodes::child(holder, "min");
    m_sec = PlayNodes::child(holder, "sec");
    // updateWheelTimer calls this method when the turn becomes ready, and this method calls
    // updateWheelTimer only when it is not, which keeps the two from calling each other endlessly.
    const bool ready = user->getIsLimitWheel();
    m_w->setVisible(ready);
    for (ze::Node* label : {m_dian, m_min, m_sec})
        label->setVisible(!ready);
    // A repeated call would otherwise add a second blink to the first. Stopping can catch the
    // label half faded, hence the full opacity afterwards.
    m_dian->stopAllActions();
    m_dian->setOpacity(255);
    if (ready)
        return;
    m_dian->runAction(
        ze::RepeatForever::create(ze::Sequence::create(ze::FadeOut::create(0.5f), ze::FadeIn::create(0.5f), nullptr)));
    // The labels show the time left from the first frame, not only after the first tick.
    updateWheelTimer(0);
}

void StartScene::updateWheelTimer(float)
{
    if (profile()->getIsLimitWheel()) {
        initWheelTimer();
        return;
    }
    // Rounding the elapsed time down keeps a second on show until it has fully passed: 65.7 counts
    // as 65. A negative timer counts as 0, and one past the full wait shows 00 and 00.
    const int elapsed = static_cast<int>(std::floor(std::max(session().wheelTimer, 0.0f)));
    const int left = std::max(static_cast<int>(HeartClock::kWheelSeconds) - elapsed, 0);
    char text[16];
    // With 125 seconds left the labels read 02 and 05. The width is a minimum, so 100 minutes or
    // more would print three digits.
    std::snprintf(text, sizeof text, "%02d", left / 60);
    PlayNodes::setText(m_min, text);
    std::snprintf(text, sizeof text, "%02d", left % 60);
    PlayNodes::setText(m_sec, text);
}

// --- daily check and hearts ----------------------------------------------------------------------

void StartScene::initDayLoin()
{
    AllUserData* user = profile();
    const DailyCheck::Day lastSeen{user->getLastYear(), user->getLastMonth(), user->getLastDay()};
    // The saved day is only read here, not moved on to today. Hearts are credited after every
    // outcome, with or without an award.
    switch (DailyCheck::decide(lastSeen, today())) {
    case DailyCheck::Outcome::AwardKeepStreak:
        addDailyAward();
        break;
    case DailyCheck::Outcome::AwardResetStreak:
        // The streak is cleared first, so the old count is already gone when the dialog is built.
        user->setContinuesDays(0);
        addDailyAward();
        break;
    case DailyCheck::Outcome::NoAward:
        break;
    }
    initHeart();
}

void StartScene::initHeart()
{
    // The countdown moves with the wheel clock's own tick, in the same frame, rather than on a
    // second timer of its own that can run a tick behind it.
    HeartClock::creditOnOpening(this, [this] { updateWheelTimer(0); });
}

// --- first-time guides ---------------------------------------------------------------------------

ze::Node* StartScene::addGuide(const char* layoutFile, const Vec2& hand)
{
    ze::Node* guide = PlayNodes::loadLayout(layoutFile);
    if (!guide)
        return nullptr;
    // The new layout is loaded by now, so a failed load leaves the guide on show in place. The old
    // one must go before the new one takes the same name, or getGuide could return either.
    if (ze::Node* shown = getGuide())
        shown->removeFromParent();
    guide->setName(kGuideName);
    addChild(guide, kGuideZOrder);
    ze::Node* panel = PlayNodes::child(guide, "Panel_color");
    blockTouches(panel);
    GuideHand::press(panel, hand);
    // Callers get the inner panel, where the buttons are, while getGuide returns the whole guide
    // that has to be removed.
    return panel;
}

ze::Node* StartScene::getGuide() const
{
    return getChildByName(kGuideName);
}

void StartScene::newGuide0()
{
    ze::Node* panel = addGuide("f_newguide/color_wheel.csb", Vec2(25, 830));
    if (!panel)
        return;
    turnForever(PlayNodes::child(PlayNodes::child(panel, "wheel0"), "w0"));
    // The flags change only once the guide is up; if its layout fails to load, they stay as they
    // were.
    AllUserData* user = profile();
    user->setIsFirstWheel(false);
    user->setIsFirstPlayer_map(false);
    ButtonFeel::wire(PlayNodes::child(panel, "wheel"), 0.9f, 1.0f, [this] {
        playEffect("fruit_ui_enter.ogg");
        // The guide has to go first: the wheel opens at z-order 0, beneath the guide's 2, where
        // the guide's panel would cover it and take its touches.
        if (ze::Node* guide = getGuide())
            guide->removeFromParent();
        addWheel();
    });
}

void StartScene::newGuide1()
{
    ze::Node* panel = addGuide("f_newguide/color_toMorC.csb", Vec2(124, 95));
    if (!panel)
        return;
    // The guide's panel swallows touches meant for the title's own button, so the guide shows and
    // wires its own copy.
    ze::Node* button = PlayNodes::child(panel, "starttomap");
    button->setVisible(true);
    ButtonFeel::wire(button, kModeButtonPressed, 1.0f, [this] { enterMode(CurMode_gate, START_TO_MAIN); });
}

void StartScene::newGuide2()
{
    ze::Node* panel = addGuide("f_newguide/color_toMorC.csb", Vec2(400, 95));
    if (!panel)
        return;
    ze::Node* button = PlayNodes::child(panel, "starttochallenge");
    button->setVisible(true);
    ButtonFeel::wire(button, kModeButtonPressed, 1.0f, [this] {
        // Moving the value from -1 to 0 is what stops init from showing this guide again. It
        // happens only when the entry goes ahead, so a refused player sees the guide on the next
        // visit. The lambda captures nothing because enterMode takes a plain function pointer.
        enterMode(CurMode_challenge, START_TO_CHALLENGE, [] {
            profile()->setIsFirstPlayer_challenge_process(0);
            profile()->saveData();
        });
    });
}
