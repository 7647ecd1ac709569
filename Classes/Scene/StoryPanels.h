#pragma once

class CompanionMeters;
class GuideRunner;
class PlayHost;
class SisterFight;

namespace ze {
class Node;
}

// The comic panels before a challenge: the first challenge of type 0 tells the story of the boss
// in panels 0 to 4, every other challenge shows only panel 4, the boss's entrance. Each panel is
// a colour layer in the scene's story layer; panels 0 to 3 move on at a tap or after 3 s. When
// the boss has arrived the first plays of types 0, 1 and 2 hand over to their guides.
class StoryPanels {
public:
    static constexpr int kLastPanel = 4;
    static constexpr float kPanelSeconds = 3;
    static constexpr int kPanelTag = 0x5354;

    StoryPanels(PlayHost& host, CompanionMeters& companions, SisterFight& fight, GuideRunner& guides)
        : m_host(host), m_companions(companions), m_fight(fight), m_guides(guides)
    {
    }

    // The layer the panels show in, and the top panel the boss enters.
    void attach(ze::Node* storyLayer, ze::Node* panelTop);

    void initDialog(int panel);
    // Panel layer moves on to panel next at a tap on it or kPanelSeconds later.
    void addListener(ze::Node* layer, int next);

private:
    void bossArrived(ze::Node* layer, ze::Node* entrance);
    void chooseGuide();
    // The story text in its speech frame; mirrored frames belong to the left-hand speaker.
    static void addSpeech(ze::Node* layer, int text, bool mirrored);
    static ze::Node* addShade(ze::Node* layer);
    // The story girl of the panel, playing movement.
    ze::Node* addStoryGirl(ze::Node* layer, const char* movement);

    PlayHost& m_host;
    CompanionMeters& m_companions;
    SisterFight& m_fight;
    GuideRunner& m_guides;
    ze::Node* m_storyLayer = nullptr;
    ze::Node* m_panelTop = nullptr;
};
