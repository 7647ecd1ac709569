#pragma once

#include "engine/ui/Widget.h"

// What the first-visit story and the level-1 guide need of the map.
class MapStoryHost {
public:
    virtual ~MapStoryHost() = default;
    // The layer the story pages go on (the map itself).
    virtual ze::Node* storyLayer() = 0;
    // The hidden dimming panel of the guide ("Panel_color").
    virtual ze::Node* guidePanel() = 0;
    // Where the level buttons and the marker live (the scroll view).
    virtual ze::Node* mapContent() = 0;
    virtual ze::Node* levelButton(int index) = 0;
    virtual ze::Node* marker() = 0;
};

// The map's first-visit story: five pages in which the girl and her sister tell what happened,
// each on a dark backdrop named "colorBg" that swallows every touch, moving on at a tap on the
// page's button or by itself after 3 s. After the last page the level-1 guide dims the map
// around the first level's button and points at it until that level is chosen.
class MapStory {
public:
    static constexpr int kLastPage = 4;
    static constexpr int kGuideStep = kLastPage + 1;
    static constexpr float kPageSeconds = 3;
    static constexpr int kBackdropZOrder = 5;
    static constexpr const char* kBackdropName = "colorBg";
    static constexpr const char* kPageName = "storyPage";

    explicit MapStory(MapStoryHost& map) : m_map(map) {}

    // Shows page step (0..4), or for step 5 starts the level-1 guide.
    void initDialog(int step);
    // The backdrop swallows every touch and moves the story on to next after kPageSeconds.
    void addListener(ze::Node* backdrop, int next);
    // Dims the map but for the first level's button and the marker, with a pointing hand.
    void newGuide0();
    bool isGuideShowing();
    // Ends the guide: the first level's button and the marker go back onto the map, the dimming
    // goes.
    void endGuide();

    // The button of the page on show, or null.
    ze::Node* pageButton();

    // Moves node to parent (a scroll view takes it into its container) keeping its position
    // values, tag and name.
    static void reparent(ze::Node* node, ze::Node* parent, int zOrder);

private:
    void showPage(ze::Node* backdrop, int step);
    void pageButtonTouched(ze::Node* backdrop, ze::Node* button, ze::ui::Widget::TouchEventType phase, int next);
    static void pulse(ze::Node* button);

    MapStoryHost& m_map;
};
