#pragma once

#include <vector>

#include "Dialogs/GatesOpener.h"
#include "Scene/GiftBagHost.h"
#include "Scene/MapStory.h"
#include "Scene/SceneChange.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze::ui {
class Button;
class ScrollView;
}  // namespace ze::ui

// The level map of level mode (layer tag 12): a tall scrolling picture with the 200 level
// buttons joined by dotted paths, the player's marker over the current level, the gold and heart
// counters, and the mall, settings, backpack and back buttons. Choosing an unlocked level arms
// it and opens the gates dialog; coming back from a play it moves on, unlocks the next level or
// offers the same level again, as the result screen asked.
class MapScene : public ze::Layer, public GiftBagHost, public MapStoryHost, public GatesOpener {
public:
    static constexpr int kLayerTag = ScreenTag::Map;
    static constexpr int kMallTag = 121;
    static constexpr int kGatesTag = 122;
    static constexpr int kSetupTag = 125;
    static constexpr int kBackpackTag = 126;
    static constexpr int kDialogZOrder = 0;
    static constexpr int kDecorations = 31;
    static constexpr float kCurrentLevelScreenY = 480;  // where the current level's button shows
    static constexpr int kTickingHearts = 24;           // the heart clock runs up to this count
    static constexpr const char* kLayoutFile = "f_map/map.csb";
    static constexpr const char* kHeartTickKey = "MapScene::updateHeart";

    // The map, or null (with a log line) when its layout cannot be loaded.
    static MapScene* create();
    ~MapScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void initMapPos();
    // The highest unlocked level as the map shows it on opening.
    int shownHistoryLevel() const;
    void initPaths();
    void buildPaths(const ze::Vec2& from, const ze::Vec2& to);
    void updatePaths();
    void initButtons();
    void buttonsAddChild(int level);
    void chooseGate(int index, int previous);
    void initGold() override;
    void initHeart() override;
    void updateHeart(float dt);
    void initBuildingAct();
    void initDialog(int step) { m_story.initDialog(step); }
    void addListener(ze::Node* backdrop, int nextStep) { m_story.addListener(backdrop, nextStep); }
    void newGuide0() { m_story.newGuide0(); }
    void addGates();
    void addMall();
    void addSetup();
    void addBackpack();

    // What the player bot and the tests look at.
    ze::ui::ScrollView* getScrollView() const { return m_scroll; }
    ze::ui::Button* getLevelButton(int index) const;
    ze::Node* getMarker() const;
    ze::Node* getStoryButton() { return m_story.pageButton(); }
    bool isGuideShowing() { return m_story.isGuideShowing(); }
    // Whether the marker is on its way to a button (a move on, or a level just picked).
    bool isMarkerTravelling() const { return m_markerTravelling; }
    // Whether a level has been picked on this map.
    bool hasPickedLevel() const { return m_levelPicked; }

    // MapStoryHost
    ze::Node* storyLayer() override { return this; }
    ze::Node* guidePanel() override { return m_guidePanel; }
    ze::Node* mapContent() override;
    ze::Node* levelButton(int index) override;
    ze::Node* marker() override { return getMarker(); }

    MapScene() : m_story(*this) {}  // prefer create()

private:
    void findButtons();
    void initMenuButtons();
    void comeBackFromPlay();
    // Moves on to the next level; with openGates the gates dialog opens for it once the marker
    // has arrived.
    void advance(bool openGates);
    // Unlocks the next level, but the level just played is offered again.
    void unlockAndReplay();
    // The gates dialog for the level just played, with a fresh score and goals.
    void replay();
    // Unlocks session().curLevel when it lies past the unlocked levels.
    void unlockCurrent();
    void levelButtonReleased(int index);
    void moveMarker(int index, float seconds, bool fadeIn, std::function<void()> arrived);
    ze::Vec2 buttonCentre(int index) const;
    void addDialog(int kind, int tag);

    ze::Node* m_root = nullptr;  // "Panel_main"
    ze::ui::ScrollView* m_scroll = nullptr;
    ze::Node* m_highlight = nullptr;
    // Held: the guide's panel leaves the tree when the guide ends, and is asked about after.
    ze::RefPtr<ze::Node> m_guidePanel;
    std::vector<ze::ui::Button*> m_buttons;  // by level - 1; null where the layout has none
    bool m_markerTravelling = false;
    bool m_levelPicked = false;
    MapStory m_story;
};
