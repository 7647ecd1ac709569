#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The dialog's argument; only 0 is used and it changes nothing.
enum KSETUP { KSETUP_0 = 0 };

// A switch's state, as its check box reports it: selected means the setting is off.
enum KCHECKTYPE { KCHECKTYPE_SELECTED = 0, KCHECKTYPE_UNSELECTED = 1 };

// The settings: the player's name and picture (read only), the sound-effects and music switches,
// an information panel and the props introduction.
class UI_SetupLayer : public ze::Layer {
public:
    static constexpr int kSwitches = 2;
    static constexpr int kSoundSwitch = 0;
    static constexpr int kMusicSwitch = 1;
    static constexpr int kPropsIntroTag = 124;
    static constexpr float kKnobSeconds = 0.05f;
    static constexpr const char* kMusic = "fruit_bg.mp3";

    static UI_SetupLayer* create(int kind);

    void onEnterTransitionDidFinish() override {}

    void initTextField();
    void initCheckBox();
    void initButtons();
    // Slides switch i to state (nothing when it is there already).
    void updateCheckBox(int i, KCHECKTYPE state);
    void addCustom();
    void addPropsIntro();
    void exitCallBack();

    KCHECKTYPE getSwitchState(int i) const { return m_checkType[i]; }

protected:
    UI_SetupLayer() = default;
    bool initWithKind(int kind);

private:
    void onSwitch(int i, KCHECKTYPE event);

    ze::Node* m_panelMain = nullptr;
    ze::Node* m_panelCustom = nullptr;
    KCHECKTYPE m_checkType[kSwitches] = {KCHECKTYPE_UNSELECTED, KCHECKTYPE_SELECTED};
    ze::Node* m_knobs[kSwitches][4] = {};
    // Where the on and the off knob rest, taken before any slide moves them.
    float m_knobRestX[kSwitches][2] = {};
    ze::Node* m_cursor = nullptr;
    std::string m_name;
    bool m_leaving = false;
};
