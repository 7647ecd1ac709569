#pragma once

#include "Data/PublicApi.h"
#include "Dialogs/FirstLoginOpener.h"
#include "Scene/SceneChange.h"
#include "engine/scene/Layer.h"

// The title screen and the hub of the game: from here the player enters the map or the
// challenge screen (each only when the host allows it), opens the settings and the prize wheel,
// and on some channels a more-games link and an about page. On opening it credits the hearts
// earned while the game was closed, offers the daily award once per calendar day, counts down to
// the next free wheel turn, plays its intro with fireworks, and leads a new player through the
// first-time guides (first login, wheel, map; on a later visit the challenge).
class StartScene : public ze::Layer, public FirstLoginOpener {
public:
    static constexpr int kLayerTag = ScreenTag::Title;
    static constexpr int kGuideZOrder = 2;
    static constexpr int kAboutZOrder = 100;
    static constexpr float kWheelTurnSeconds = 3;

    // The dialogs the title opens over itself: factory kind, z-order and tag.
    struct DialogPlace {
        LayerNode kind;
        int zOrder;
        int tag;
    };
    static constexpr DialogPlace kFirstLogin{LAYER_FIRSTLOGIN, 2, 125};
    static constexpr DialogPlace kSetup{LAYER_SETUP, 0, 123};
    static constexpr DialogPlace kWheel{LAYER_WHEEL, 0, 124};
    static constexpr DialogPlace kDailyAward{LAYER_DAILYAWARD, 1, 126};

    static StartScene* create();
    // The title takes the shared animation data with it; whoever makes an animation next
    // registers its file again.
    ~StartScene() override;
    bool init() override;
    // The intro, once the screen is shown.
    void onEnterTransitionDidFinish() override;

    void initButtons();
    void addFirstLogin();
    void initWheelTimer();
    void updateWheelTimer(float dt);
    void initDayLoin();
    void addDailyAward();
    void initHeart();
    void addSetup();
    void addWheel();
    void addfirework();
    // The first-time guides: the wheel (after the first login), the map (the wheel starts it
    // after its first turn) and the challenge (on the first visit after that).
    void newGuide0() override;
    void newGuide1();
    void newGuide2();

    ze::Node* getPanelMain() const { return m_panelMain; }
    // The first-time guide on show, or null.
    ze::Node* getGuide() const;
    // The about page on show, or null.
    ze::Node* getAboutPage() const;

private:
    // Enters the map (mode 0) or the challenge screen (mode 1) when the host and the build allow
    // it; before runs just before the change is asked for.
    void enterMode(int mode, SceneChangeEnum change, void (*before)() = nullptr);
    void showAboutPage();
    void onBackKey();
    // Adds the dialog at its place unless one is there; false when none could be made.
    bool openDialog(const DialogPlace& place, int arg);
    ze::Node* addGuide(const char* layoutFile, const ze::Vec2& hand);

    ze::Node* m_panelMain = nullptr;
    ze::Node* m_w = nullptr;
    ze::Node* m_dian = nullptr;
    ze::Node* m_min = nullptr;
    ze::Node* m_sec = nullptr;
};
