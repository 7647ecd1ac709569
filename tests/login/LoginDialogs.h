#pragma once

#include <string>

#include "DialogFixture.h"
#include "Dialogs/FirstLoginOpener.h"
#include "engine/scene/Layer.h"

class UI_FirstloginLayer;
class UI_SetupLayer;

// A screen that opens the first login and counts the guides it is asked to run.
class OpenerDouble : public ze::Layer, public FirstLoginOpener {
public:
    static OpenerDouble* create();
    void newGuide0() override { ++guides; }
    int guides = 0;
};

// The first login and the settings in-process over a stand-in opener, as the title opens them.
class LoginDialogs : public DialogFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The dialog over the opener, dropped in.
    UI_FirstloginLayer* openFirstLogin();
    UI_SetupLayer* openSetup();

    void tapNode(ze::Node* node);
    ze::Node* headButton(int head) const;
    ze::Node* slotOf(int head) const;
    // The guide ended as a player ends it: a tap on its backdrop.
    void endGuide();
    // The dice, then "sure": the name sent.
    std::string rollAndSend();
    // Frames (with the wall clock running) until the dialog's check has an answer; the frames run.
    int waitForAnswer(double wallSeconds = 15);
    int countChildrenTagged(ze::Node* parent, int tag) const;

    OpenerDouble* opener = nullptr;
    UI_FirstloginLayer* firstLogin = nullptr;
};
