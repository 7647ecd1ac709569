#include <gtest/gtest.h>

#include "Dialogs/UI_FirstloginLayer.h"
#include "LoginDialogs.h"
#include "engine/net/HttpResponse.h"
#include "engine/ui/TextField.h"

namespace {

class FirstLogin : public LoginDialogs {
protected:
    // Pictures a slot holds beyond its head and its button: the frame and the check mark.
    int marksOn(int head) const { return static_cast<int>(slotOf(head)->getChildrenCount()) - 2; }
};

// Builds a reply without a request. Success follows from the status, 200 to 299, so 400 and 500
// come out as failed and carry an error text, while their body is kept for the dialog to read or
// ignore.
ze::HttpResponse answer(const std::string& body, long status = 200)
{
    ze::HttpResponse response;
    response.responseCode = status;
    response.succeeded = status >= 200 && status < 300;
    response.body = body;
    if (!response.succeeded)
        response.error = "HTTP status " + std::to_string(status);
    return response;
}

}  // namespace

TEST_F(FirstLogin, TheOpeningGuideShowsHeadsThreeSevenAndZeroWithoutStoringThem)
{
    // A head other than 0 is stored first, so the 0 read after opening proves that the dialog
    // reset it.
    profile()->setUserHead(4);
    ASSERT_TRUE(openFirstLogin());
    EXPECT_EQ(profile()->getUserHead(), 0);
    EXPECT_TRUE(firstLogin->isGuideRunning());
    ze::Node* hands = firstLogin->getChildByTag(UI_FirstloginLayer::kHandTag);
    ASSERT_NE(hands, nullptr);
    EXPECT_NE(hands->getChildByName("hand"), nullptr);
    const int shown[] = {3, 7, 0};
    // The looks fall at about 0.85, 1.45 and 2.05 seconds after opening, one for each head the
    // guide shows.
    step(0.2f + 0.05f);
    for (int head : shown) {
        step(0.6f);
        EXPECT_EQ(firstLogin->getSelectedHead(), head);
        EXPECT_EQ(marksOn(head), 2) << "the frame and the check mark moved along";
        // The stored head stays 0 while 3 and 7 are shown. The guide's last head is 0 too, so the
        // first two passes carry this check.
        EXPECT_EQ(profile()->getUserHead(), 0);
    }
    EXPECT_TRUE(firstLogin->isGuideRunning());  // the guide waits for the player
}

TEST_F(FirstLogin, AHeadTappedDuringTheGuideEndsItAndIsTheOneKept)
{
    ASSERT_TRUE(openFirstLogin());
    // Long enough for the guide to be on head 3, so the tap on 6 interrupts a run that still has 7
    // and 0 to show.
    step(0.9f);
    ASSERT_EQ(firstLogin->getSelectedHead(), 3);
    tapNode(headButton(6));
    frame();
    EXPECT_FALSE(firstLogin->isGuideRunning());
    EXPECT_TRUE(find(firstLogin, "Panel_bg")->isVisible());
    EXPECT_EQ(find(firstLogin, "Panel_bg_k1"), nullptr);
    EXPECT_EQ(firstLogin->getChildByTag(UI_FirstloginLayer::kHandTag), nullptr);
    EXPECT_EQ(firstLogin->getSelectedHead(), 6);
    EXPECT_EQ(profile()->getUserHead(), 6);
    EXPECT_TRUE(logged("idx = 6"));
    // The rest of the guide's run must not move the frame off the player's choice.
    step(2);
    EXPECT_EQ(firstLogin->getSelectedHead(), 6);
    EXPECT_EQ(marksOn(6), 2) << "the frame and the check mark sit on the chosen head";
}

TEST_F(FirstLogin, EndingTheGuideOnItsBackdropShowsTheStoredHeadAgain)
{
    ASSERT_TRUE(openFirstLogin());
    step(0.9f);
    ASSERT_EQ(firstLogin->getSelectedHead(), 3);
    // No head was picked, so the selection falls back from the guide's 3 to the stored 0. The two
    // seconds after it outlast the remaining moves and would reveal one that still ran.
    endGuide();
    EXPECT_FALSE(firstLogin->isGuideRunning());
    EXPECT_EQ(firstLogin->getSelectedHead(), 0);
    step(2);
    EXPECT_EQ(firstLogin->getSelectedHead(), 0);
}

TEST_F(FirstLogin, SureBeforeANamePulsesTheFieldAndPointsOneHandAtTheDice)
{
    ASSERT_TRUE(openFirstLogin());
    // The guide's hands carry the same tag as the hand looked for below, so the guide has to be
    // over before the count means anything.
    endGuide();
    auto* field = dynamic_cast<ze::ui::TextField*>(find(firstLogin, "textfield"));
    ASSERT_NE(field, nullptr);
    // The second press shows that a hand already there isn't joined by another.
    for (int press = 0; press < 2; ++press) {
        tapNode(find(firstLogin, "sure"));
        frame();
        EXPECT_NE(field->getActionByTag(UI_FirstloginLayer::kPulseTag), nullptr);
        EXPECT_EQ(countChildrenTagged(firstLogin, UI_FirstloginLayer::kHandTag), 1) << "press " << press;
        // With no name there is nothing to check, so "sure" must not start a request.
        EXPECT_FALSE(firstLogin->isChecking());
    }
    ze::Node* hand = firstLogin->getChildByTag(UI_FirstloginLayer::kHandTag)->getChildByName("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), ze::Vec2(158, 613));
    step(1);
    // The pulse has to bring the field back to its own scale, or repeated presses would leave it
    // resized.
    EXPECT_FLOAT_EQ(field->getScale(), 1.0f);

    // The dice answers the hand: it goes, and a name is drawn with the cursor after it.
    tapNode(find(firstLogin, "dice"));
    frame();
    EXPECT_EQ(firstLogin->getChildByTag(UI_FirstloginLayer::kHandTag), nullptr);
    const std::string name = firstLogin->getName();
    // size() counts bytes, so the limits of 8 and 12 are characters only as long as names are
    // plain ASCII.
    EXPECT_GE(name.size(), 8u);
    EXPECT_LE(name.size(), 12u);
    EXPECT_EQ(field->getString(), name);
    // The end of the text is taken from the width of the drawn text, not of the field, so the
    // cursor follows names of different lengths.
    const float textEnd = field->getPositionX() + field->getVirtualRenderer()->getContentSize().width;
    EXPECT_FLOAT_EQ(find(firstLogin, "cursor")->getPositionX(), textEnd + 6);
}

TEST_F(FirstLogin, AnAnswerHoldingAOneRejectsAndAnyOtherAccepts)
{
    struct Case {
        ze::HttpResponse response;
        bool accepted;
    };
    // A refusal needs both a successful status and a "1" somewhere in the body: "01" refuses with
    // 200, while "1" with 500 accepts. An empty body holds no "1" and accepts.
    const Case cases[] = {
        {answer("0"), true},
        {answer("01"), false},
        {answer("1"), false},
        {answer(""), true},
        {answer("1", 500), true},  // a failing service explains; it does not refuse the player
        {answer("bad name", 400), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response.body + " " + std::to_string(c.response.responseCode));
        // An accepted case leaves a saved name and a counted guide behind; both are cleared so
        // that the next case can tell its own results.
        profile()->setUserName("");
        opener->guides = 0;
        ASSERT_TRUE(openFirstLogin());
        step(1);
        endGuide();
        tapNode(find(firstLogin, "dice"));
        frame();
        const std::string name = firstLogin->getName();
        // Called as the finished request would call it, with the name the answer is about.
        firstLogin->onHttpRequestCompleted(name, c.response);
        EXPECT_EQ(firstLogin->isAccepted(), c.accepted);
        if (c.accepted) {
            // The profile is read back before time moves on, so a name saved only while the dialog
            // leaves would fail here.
            reloadProfile();
            EXPECT_EQ(profile()->getUserName(), name) << "saved before the dialog leaves";
            step(2);
            // The opener's guide is started once and the dialog is gone from under its tag.
            EXPECT_EQ(opener->guides, 1);
            EXPECT_EQ(opener->getChildByTag(125), nullptr);
        } else {
            step(0.7f);
            EXPECT_GT(find(firstLogin, "text_info")->getOpacity(), 200) << "the message is up";
            step(2);
            EXPECT_EQ(find(firstLogin, "text_info")->getOpacity(), 0) << "and gone after about 2.5 s";
            EXPECT_EQ(opener->guides, 0);
            EXPECT_EQ(profile()->getUserName(), "");
            EXPECT_NE(opener->getChildByTag(125), nullptr);
            // A refused dialog stays open for another try, so the test removes it; otherwise the
            // next case would open a second one under tag 125.
            opener->removeChildByTag(125);
            frame();
        }
    }
    // The log covers the whole table: the 500 comes from the fifth case and the dump of 01 from
    // the second.
    EXPECT_TRUE(logged("GET test1 completed"));
    EXPECT_TRUE(logged("response code: 500"));
    EXPECT_TRUE(logged("Http Test, dump data: 01"));
}
