#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Effects/GiftBagRoll.h"
#include "Effects/GuideHand.h"
#include "Effects/HeartClock.h"
#include "Effects/PanelMotion.h"
#include "Effects/TutorialMask.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "Scene/SceneChange.h"
#include "engine/scene/Layer.h"

namespace ze {
class FiniteTimeAction;
class Scene;
class Sprite;
}  // namespace ze

// The one way between screens. At launch the loading layer shows the loading screen, preloads
// every sprite sheet, picture and animation file, one item started per frame, and then replaces
// the running scene with a new one holding the title. After that the screens are layers of that
// one scene: a screen asks for a change by adding createWithType(target) to the running scene,
// which on its next frame builds the next screen, fades it in over the outgoing one and then
// removes the outgoing screen and itself.
//
// Every screen and dialog also reaches the shared effects through its names (the classes in
// Effects/ do the work): panel motions, guide hands, tutorial masks, the heart and wheel clock
// and the gift-bag roll.
class LoadScene : public ze::Layer {
public:
    static constexpr int kLayerTag = ScreenTag::Loading;
    // The loader's frame interval: one item starts per frame, so the launch takes about
    // (items x interval) of game time. Being shorter than a display's refresh, it has a
    // real-time run's frames follow each other as fast as they come, one per refresh drawn.
    static constexpr double kLoaderFrameSeconds = 1.0 / 480;

    // A new loading layer for the change to type (null when the layer cannot be set up); the
    // caller adds it to the running scene.
    static LoadScene* createWithType(SceneChangeEnum type);
    // A new engine scene holding createWithType(type): the first scene of the launch.
    static ze::Scene* createScene(SceneChangeEnum type);
    // Whether the screen that type leads to is part of this build.
    static bool canChangeTo(SceneChangeEnum type);
    // Asks for the change to type: adds its loading layer to the running scene. A change already
    // under way is left to finish (a second tap would build a second screen); false then, or
    // when the layer cannot be made.
    static bool request(SceneChangeEnum type);

    // What the launch opens once everything is loaded (the title unless told otherwise), and a
    // call that receives the opened screen (to put dialogs over it).
    static void setLaunchScreen(int screenTag, std::function<void(ze::Layer*)> opened = {});

    // Loads the profile and applies the stored volumes, seeds the generator from the clock and
    // tells the host the music setting is ready: what every launch does before its first screen.
    static void startSession();

    bool initWithType(SceneChangeEnum type);
    void update(float dt) override;
    // One item has completed; once all have, the change happens.
    void AsyncCallback(float);

    SceneChangeEnum getChangeType() const { return m_changeType; }
    int getLoadIndex() const { return m_loadIndex; }
    int getLoadTotal() const { return m_loadTotal; }
    int getLoadedCount() const { return m_loadedCount; }

    using TouchListener = TutorialMask::TouchListener;

    static constexpr float kSecondsPerHeart = HeartClock::kSecondsPerHeart;
    static constexpr int kClockHearts = HeartClock::kClockHearts;
    static constexpr float kFullHeartTimer = HeartClock::kFullHeartTimer;
    static constexpr float kWheelSeconds = HeartClock::kWheelSeconds;
    static constexpr const char* kUpdateTimeKey = HeartClock::kTickKey;
    static constexpr int kShakeTag = PanelMotion::kShakeTag;
    static constexpr int kGiftDialogZOrder = GiftBagRoll::kGiftDialogZOrder;
    static constexpr int kExitDialogZOrder = GiftBagRoll::kExitDialogZOrder;
    static constexpr int kExitDialogTag = GiftBagRoll::kExitDialogTag;
    static constexpr int kTimeBagWhere = GiftBagRoll::kWhereTimeBag;
    static constexpr const char* kMaskSpotName = TutorialMask::kSpotName;

    static void actEnterX(ze::Node* node) { PanelMotion::enterX(node); }
    static void actExitX(ze::Node* node) { PanelMotion::exitX(node); }
    static void actEnterY(ze::Node* node) { PanelMotion::enterY(node); }
    static void actExitY(ze::Node* node, ze::FiniteTimeAction* done) { PanelMotion::exitY(node, done); }
    static void actShake(ze::Node* node) { PanelMotion::shake(node); }
    static ze::Sprite* actHand(ze::Node* parent, const ze::Vec2& pos) { return GuideHand::press(parent, pos); }
    static ze::Sprite* actHandMove(ze::Node* parent, const ze::Vec2& pos) { return GuideHand::drag(parent, pos); }

    static void createColorbgBlur(ze::Node* parent, const ze::Vec2& pos, const TouchListener& listener)
    {
        TutorialMask::blur(parent, pos, listener);
    }
    static void createColorbgBlurSmall(ze::Node* parent, const ze::Vec2& pos, int lowerHalf,
                                       const TouchListener& listener)
    {
        TutorialMask::blurHalf(parent, pos, lowerHalf, listener);
    }
    static void createColorbgHollow(ze::Node* parent, const ze::Vec2& pos, const ze::Size& spot,
                                    const TouchListener& listener, int opacity, bool swallowSpot)
    {
        TutorialMask::hollow(parent, pos, spot, listener, opacity, swallowSpot);
    }

    static void UpdateTime(float dt) { HeartClock::tick(dt); }
    static void creditOnOpening(ze::Node* title) { HeartClock::creditOnOpening(title); }

    static void initGiftBag(ze::Node* host, int where) { GiftBagRoll::roll(host, where); }
    static void updateGiftBag(ze::Node* host, int where, int firstBag) { GiftBagRoll::carryOn(host, where, firstBag); }

private:
    void addLoading();
    void fillLaunchLists();
    void startItem(int index);
    void itemDone(int index);
    void openLaunchScreen();
    void changeScreen();

    std::vector<std::string> m_reloadPlists;
    std::vector<std::string> m_reloadExportJsons;
    std::vector<std::string> m_reloadEffects;
    std::vector<std::string> m_reloadImages;
    int m_loadIndex = 0;
    int m_loadTotal = 0;
    int m_loadedCount = 0;
    SceneChangeEnum m_changeType = LOAD_TO_START;

    std::vector<bool> m_reported;  // per item: its completion was counted
    bool m_changed = false;
    double m_intervalBefore = 0;   // the frame interval the launch gives back
    int m_sheetPicturesDue = 0;
    double m_longestFrameCpu = 0;
    int m_frames = 0;
};
