#pragma once

#include "engine/scene/Layer.h"

// The dialog's argument; only 0 is used and it changes nothing.
enum KPAUSE { KPAUSE_0 = 0 };

// The menu over a paused play: continue it, give it up for the map (or the challenge screen), or
// give it up and start the same level again from the map's level dialog.
class UI_PauseLayer : public ze::Layer {
public:
    static constexpr int kTag = 124;  // in the play scene's dialog container

    static UI_PauseLayer* create(int kind);

    // The dialog sits over a paused scene: nothing of its own starts when a transition ends.
    void onEnterTransitionDidFinish() override {}
    void initButtons();

protected:
    UI_PauseLayer() = default;
    bool initWithKind(int kind);

private:
    void resumePlay();
    void leave(bool replay);

    ze::Node* m_panel = nullptr;
    bool m_leaving = false;
};
