/*
 * Opens the settings dialog in the test's own process, taps its parts and checks the nodes, the
 * stored profile, the sound manager and the log. The profile is set before openSetup(), because
 * the switches take their positions from it as the dialog opens. Panel_button0 to Panel_button3
 * hold, in order, sound, music, information and props. Where a tap starts a slide or a fade, time
 * is stepped on before the result is compared.
 */
#include <gtest/gtest.h>

#include "Data/SoundManager.h"
#include "Dialogs/UI_SetupLayer.h"
#include "LoginDialogs.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"

namespace {

class Setup : public LoginDialogs {
protected:
    // The search goes by panel first because names such as check and s0 repeat from panel to
    // panel; setup has to be open.
    ze::Node* part(int panel, const std::string& name) const
    {
        return find(find(setup, "Panel_button" + std::to_string(panel)), name);
    }
    // What a player sees of switch i: the knob on the right and the "on" label, or the knob on
    // the left and the "off" label, and the box as its state.
    void expectShows(int i, bool on)
    {
        SCOPED_TRACE("switch " + std::to_string(i));
        EXPECT_EQ(part(i, "s0")->isVisible(), on);
        EXPECT_EQ(part(i, "s1")->isVisible(), !on);
        EXPECT_EQ(part(i, "s2")->isVisible(), on);
        EXPECT_EQ(part(i, "s3")->isVisible(), !on);
        // The box works in reverse: selected means off, so both the box and getSwitchState() are
        // compared with the opposite of on.
        EXPECT_EQ(dynamic_cast<ze::ui::CheckBox*>(part(i, "check"))->isSelected(), !on);
        EXPECT_EQ(setup->getSwitchState(i), on ? KCHECKTYPE_UNSELECTED : KCHECKTYPE_SELECTED);
    }

    // Belongs to the opener, whose child it is; once the dialog has been removed the pointer must
    // not be used.
    UI_SetupLayer* setup = nullptr;
};

}  // namespace

TEST_F(Setup, TheSwitchesOpenAtTheProfilesSettingsSlidingOnlyThoseTheLayoutDoesNotShow)
{
    struct Case {
        bool sound, music;
        int slides;  // the layout shows sound on and music off
    };
    // slides counts the switches that differ from sound on, music off: with sound off and music on
    // both have to move, giving 2.
    const Case cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 2}, {false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.music));
        profile()->setIsSound(c.sound);
        profile()->setIsMusic(c.music);
        // The log keeps growing across the cases, so the slides of one opening are the difference
        // of two counts.
        const int before = countLogged("offX = 84.000000");
        setup = openSetup();
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(countLogged("offX = 84.000000") - before, c.slides);
        expectShows(UI_SetupLayer::kSoundSwitch, c.sound);
        expectShows(UI_SetupLayer::kMusicSwitch, c.music);
        // The knobs are back at their ends after the slide.
        EXPECT_FLOAT_EQ(part(0, "s0")->getPositionX() - part(0, "s1")->getPositionX(), 84);
        EXPECT_FLOAT_EQ(part(1, "s0")->getPositionX() - part(1, "s1")->getPositionX(), 84);
        opener->removeChildByTag(123);
        frame();
    }
}

TEST_F(Setup, TheNameAndHeadAreShownAndCannotBeEdited)
{
    profile()->setUserName("Kiwi42x");
    profile()->setUserHead(7);
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    auto* field = dynamic_cast<ze::ui::TextField*>(find(setup, "textfield"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Kiwi42x");
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(find(setup, "cursor")->isVisible());
    EXPECT_TRUE(logged("name = Kiwi42x"));
    tapNode(field);
    frame();
    EXPECT_FALSE(field->isAttached());
}

TEST_F(Setup, TurningSoundOffSavesItAndTheTapThatDidItStillClicks)
{
    profile()->setIsSound(true);
    profile()->setIsMusic(false);
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    SoundManager* sounds = SoundManager::GetInstance();
    // The wave id changes when an effect is played, so comparing it tells whether a tap clicked.
    const unsigned before = sounds->getLastWaveId();
    tapNode(part(0, "check"));
    step(0.2f);
    EXPECT_NE(sounds->getLastWaveId(), before) << "the click of the switching tap";
    expectShows(0, false);
    reloadProfile();
    EXPECT_FALSE(profile()->getIsSound());
    EXPECT_TRUE(logged("_SELECTED"));

    // From now on the taps are silent.
    const unsigned silent = sounds->getLastWaveId();
    tapNode(part(1, "check"));
    step(0.2f);
    EXPECT_EQ(sounds->getLastWaveId(), silent);

    // And back on.
    tapNode(part(0, "check"));
    step(0.2f);
    expectShows(0, true);
    reloadProfile();
    EXPECT_TRUE(profile()->getIsSound());
}

TEST_F(Setup, TheMusicSwitchStopsAndStartsTheMusicAndSavesIt)
{
    profile()->setIsMusic(true);
    SoundManager::GetInstance()->playMusic(UI_SetupLayer::kMusic, true, 0);
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    // The music has to be playing here, or its silence after the tap would prove nothing.
    ASSERT_TRUE(SoundManager::GetInstance()->isPlayerMusic());
    tapNode(part(1, "check"));
    step(0.2f);
    EXPECT_FALSE(SoundManager::GetInstance()->isPlayerMusic());
    expectShows(1, false);
    reloadProfile();
    EXPECT_FALSE(profile()->getIsMusic());
    tapNode(part(1, "check"));
    step(0.2f);
    EXPECT_TRUE(SoundManager::GetInstance()->isPlayerMusic());
    reloadProfile();
    EXPECT_TRUE(profile()->getIsMusic());
    SoundManager::GetInstance()->stopMusic();
}

TEST_F(Setup, ThePropsButtonTwiceOpensTheIntroductionOnceAndItsCloseButtonRemovesIt)
{
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    tapNode(part(3, "check"));
    frame();
    tapNode(part(3, "check"));  // the introduction is over the button now: pressed from code
    setup->addPropsIntro();
    step(0.2f);
    EXPECT_EQ(countChildrenTagged(setup, UI_SetupLayer::kPropsIntroTag), 1);
    // One logged touch shows that the second tap did not reach the covered button, and the count
    // of one child that the direct call added no second introduction.
    EXPECT_EQ(countLogged("check =--------------- touch ----3"), 1);
    ze::Node* intro = setup->getChildByTag(UI_SetupLayer::kPropsIntroTag);
    EXPECT_EQ(intro->getOpacity(), 255);
    for (int n = 1; n <= 11; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "intro%02d", n);
        EXPECT_NE(find(intro, name), nullptr) << name;
    }
    tapNode(find(intro, "b_close"));
    frame();
    EXPECT_EQ(setup->getChildByTag(UI_SetupLayer::kPropsIntroTag), nullptr);
    // Opening it again after closing shows that the block is on an introduction that is there, not
    // on ever having opened one.
    tapNode(part(3, "check"));
    frame();
    EXPECT_NE(setup->getChildByTag(UI_SetupLayer::kPropsIntroTag), nullptr);
}

TEST_F(Setup, TheInformationPanelFadesInAndATapOnItFadesItOut)
{
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    ze::Node* custom = find(setup, "Panel_custom");
    ASSERT_FALSE(custom->isVisible());
    tapNode(part(2, "check"));
    step(0.2f);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_EQ(custom->getOpacity(), 255);
    EXPECT_TRUE(logged("check =--------------- touch ----2"));
    tapScreen(ze::Vec2(270, 120));
    step(0.2f);
    EXPECT_FALSE(custom->isVisible());
}

TEST_F(Setup, ExitLiftsTheDialogAwayAndRemovesIt)
{
    setup = openSetup();
    ASSERT_NE(setup, nullptr);
    tapNode(find(setup, "exit"));
    // The second tap comes while the dialog is leaving and must do no harm; 1.5 seconds later it
    // is gone from the opener.
    tapNode(find(setup, "exit"));
    step(1.5f);
    EXPECT_EQ(opener->getChildByTag(123), nullptr);
}
