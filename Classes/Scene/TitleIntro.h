#pragma once

namespace ze {
class Node;
}

// The title's intro, once the screen is shown: the logo drops in with a bounce, the girl jumps
// and settles into her idle loop, the shadow pulses, and two seconds later the fireworks start,
// each at a small random offset from its place and repeating every five seconds and a bit.
class TitleIntro {
public:
    static constexpr const char* kLogoName = "logoTItle";
    static constexpr const char* kLogoPicture = "f_fengm/banner1.png";
    static constexpr const char* kFireworkFile = "yanhua_act/yanhua_act.ExportJson";
    static constexpr const char* kFireworkArmature = "yanhua_act";
    static constexpr float kFireworksAfter = 2;

    // title is the title layer, panel its root panel "Panel_main".
    static void play(ze::Node* title, ze::Node* panel);
    static void addFireworks(ze::Node* panel);
};
