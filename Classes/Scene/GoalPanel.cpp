/*
 * Builds and updates the goal display and star progress bar at the top of the play screen, for
 * level and challenge mode alike. It needs attach first, then initPanel and initProgress, since
 * the update methods use the nodes these create. Progress lives in session(): each goalValue row
 * holds the fruit kind, the target and the number counted so far, while goalCount and goalTarget
 * drive the bar. In challenge mode updatePanel reads the goalCount that updateProgress adds to,
 * and beating the target leads through addGoldOK to addMostHightScore.
 */
#include "Scene/GoalPanel.h"

#include <algorithm>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Scene/GameBox.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Goal panels are shifted right so that 1 to 4 of them sit centred.
constexpr float kGoalPanelShift[GoalPanel::kMaxGoals + 1] = {0, 114, 66, 43, 0};
// The runner and the stars (tags 10 to 12) are children of the progress bar, so their tags must
// stay distinct for updateProgress to find them.
constexpr int kRunnerTag = 9;
constexpr int kStarTagBase = 10;

SoundManager* sound() { return SoundManager::GetInstance(); }

std::string format(const char* pattern, int value) { return PlayNodes::format(pattern, value); }

// Clamped to 0..4, so the result can safely index kGoalPanelShift and bound loops over
// m_goalLabels.
int goalCount() { return std::clamp(session().goalSum, 0, GoalPanel::kMaxGoals); }

void wobble(ze::Node* node) { PlayNodes::wobble(node, 10, 6, 3, GoalPanel::kWobbleTag); }

}  // namespace

void GoalPanel::attach(ze::Node* panelTop, ze::Node* goalLayer)
{
    m_panelTop = panelTop;
    m_goalLayer = goalLayer;
}

void GoalPanel::initPanel()
{
    if (session().curMode == CurMode_gate) {
        const int goals = goalCount();
        for (int i = 0; i < goals; ++i) {
            ze::Node* panel = PlayNodes::child(m_panelTop, format("panel%d", i));
            panel->setVisible(true);
            // The shift is added to the layout position, so a second call would move the panels
            // again. With two goals each panel moves 66 to the right.
            panel->setPositionX(panel->getPositionX() + kGoalPanelShift[goals]);
            ze::Sprite* fruit = PlayNodes::sprite(format("f_plist/fruit_T_guo%d.png", session().goalValue[i][0]), true);
            fruit->setName("guo0");
            fruit->setPosition(31, 28);
            // Fruit and count stay hidden until visiblePanelById reveals this goal.
            fruit->setVisible(false);
            panel->addChild(fruit);
            ze::Label* label =
                ze::Label::createWithBMFont("f_font/font_brown_goal.fnt", format("%d", session().goalValue[i][1] - session().goalValue[i][2]));
            // An empty node stands in when the label can't be created, so the calls below and
            // m_goalLabels[i] have a valid node.
            ze::Node* text = label ? static_cast<ze::Node*>(label) : ze::Node::create();
            text->setName("label0");
            text->setPosition(53, 1);
            text->setVisible(false);
            panel->addChild(text);
            m_goalLabels[i] = text;
        }
    } else {
        m_challengeGoalPanel = PlayNodes::child(m_panelTop, "goal_panel_challenge");
        m_challengeGoalPanel->setVisible(true);
        for (ze::Node* node : m_challengeGoalPanel->getChildren())
            node->setLocalZOrder(1);
        m_goalLabels[0] = PlayNodes::child(m_challengeGoalPanel, "goallabel");
        PlayNodes::setText(m_goalLabels[0], format("%d", challengeTarget(session().curChallengeType)));
    }
    ze::Node* number = PlayNodes::child(m_panelTop, "label_gate");
    // Challenge types count from 0 but are shown from 1, so type 0 reads "1".
    PlayNodes::setText(number, format("%d", session().curMode == CurMode_gate ? session().curLevel : session().curChallengeType + 1));
    // The layout's caption before the number reads "Level"; a challenge names itself, and the
    // number moves along with the longer word.
    ze::Node* caption = PlayNodes::find(m_panelTop, "caption_level");
    if (session().curMode != CurMode_gate && caption) {
        const float before = caption->getContentSize().width;
        PlayNodes::setText(caption, "Challenge");
        // Content size ignores scale, so the growth is multiplied by it: a caption widening from
        // 60 to 100 at scale 0.5 moves the number by 20.
        number->setPositionX(number->getPositionX() + (caption->getContentSize().width - before) * caption->getScaleX());
    }
}

// Swaps the "zi_goal" picture at the peak of a zoom: the old one grows to 2.5 in 0.2 seconds, then
// the new one appears at that size and shrinks to 1. A negative goalText leaves the target label
// as it is. The picture name is captured by value because the callback runs after this method has
// returned.
void GoalPanel::replaceCaption(const std::string& picture, int goalText)
{
    ze::Node* old = PlayNodes::child(m_challengeGoalPanel, "zi_goal");
    ze::Node* panel = m_challengeGoalPanel;
    old->runAction(ze::Sequence::create(ze::ScaleTo::create(0.2f, 2.5f), ze::CallFunc::create([this, panel, old, picture, goalText] {
        ze::Sprite* caption = PlayNodes::sprite(picture, false);
        if (caption) {
            caption->setPosition(old->getPosition());
            // Takes over the old name so that the next replaceCaption finds this picture.
            caption->setName("zi_goal");
            caption->setScale(2.5f);
            panel->addChild(caption, 1);
            caption->runAction(ze::ScaleTo::create(0.2f, 1));
        }
        if (goalText >= 0)
            PlayNodes::setText(m_goalLabels[0], format("%d", goalText));
        old->removeFromParent();
    })));
}

void GoalPanel::visiblePanelById(int i)
{
    if (i < 0 || i >= kMaxGoals)
        return;
    const bool level = session().curMode == CurMode_gate;
    ze::Node* panel = level ? PlayNodes::child(m_panelTop, format("panel%d", i)) : nullptr;
    if (panel)
        PlayNodes::child(panel, "guo0")->setVisible(true);
    if (m_goalLabels[i])
        m_goalLabels[i]->setVisible(true);
    if (!level) {
        wobble(m_challengeGoalPanel);
        replaceCaption("f_plist/fruit_T_5.png", -1);
    } else if (panel && panel->getTag() != 1) {
        wobble(panel);
    }
}

// Level mode counts n towards each goal of this kind. Challenge mode ignores both arguments,
// redraws from the session score and returns 0.
int GoalPanel::updatePanel(TileType kind, int n)
{
    if (session().curMode != CurMode_gate) {
        // With a target of 1000, a score of 400 shows 600. The first score above the target, say
        // 1040, shows 0 and starts the celebration; later calls show the score itself. Hitting
        // exactly 1000 shows 0 without celebrating yet.
        const int remaining = challengeTarget(session().curChallengeType) - session().goalCount;
        int shown = remaining;
        if (remaining < 0 && m_targetReached) {
            session().mostHighScore = std::max(session().mostHighScore, session().goalCount);
            // The label stays null until addMostHightScore builds the sign, which normally comes
            // about three seconds after the target is beaten.
            if (m_highScoreLabel)
                PlayNodes::setText(m_highScoreLabel, format("%d", session().mostHighScore));
            shown = session().goalCount;
        } else if (remaining < 0) {
            // Set before the celebration, so that it starts only once.
            m_targetReached = true;
            addGoldOK();
            shown = 0;
        }
        PlayNodes::setText(m_goalLabels[0], format("%d", shown));
        return 0;
    }
    int result = 0;
    const int goals = goalCount();
    for (int j = 0; j < goals; ++j) {
        int* goal = session().goalValue[j];
        if (goal[0] != kind)
            continue;
        goal[2] += n;
        ze::Node* panel = PlayNodes::child(m_panelTop, format("panel%d", j));
        if (goal[2] == goal[1]) {
            if (m_goalLabels[j])
                m_goalLabels[j]->setVisible(false);
            ze::Sprite* tick = PlayNodes::sprite("f_addtime/addtime_p2.png", true);
            tick->setPosition(49, 13);
            panel->addChild(tick);
            result = 1;
        } else if (goal[2] < goal[1]) {
            // The text is worked out when the delay ends, not now, so several removals within 0.7
            // seconds all show the latest count.
            PlayNodes::after(m_host.playNode(), 0.7f, [this, j, panel] {
                if (m_goalLabels[j])
                    PlayNodes::setText(m_goalLabels[j], format("%d", session().goalValue[j][1] - session().goalValue[j][2]));
                if (panel->getTag() != 1)
                    wobble(panel);
            });
            result = 1;
        } else {
            // A goal already met stays at its target: at 10 of 10, two more fruits give 12 and are
            // cut back to 10.
            goal[2] = goal[1];
        }
    }
    // Starts false without goals, so an empty goal list can't set off the award time.
    bool allMet = goals > 0;
    for (int j = 0; j < goals; ++j)
        allMet = allMet && session().goalValue[j][2] >= session().goalValue[j][1];
    GameBox* box = m_host.board();
    // Removals during the award time come through here too; the check keeps them from setting the
    // award again.
    if (allMet && box && !box->clock.inAwardTime())
        box->clock.setAward(AwardTime::FiringCombos);
    return result;
}

void GoalPanel::initProgress()
{
    // Both must start at zero: the level branch below adds to goalTarget, and updateProgress adds
    // to goalCount.
    session().goalTarget = 0;
    session().goalCount = 0;
    m_progressBar = ze::ProgressTimer::create(PlayNodes::sprite("f_s0/fruit_Pg_3.png", true));
    m_progressBar->setType(ze::ProgressTimer::Type::Bar);
    // Midpoint and change rate together make the bar fill from its left edge, in width only.
    m_progressBar->setMidpoint(ze::Vec2(0, 0));
    m_progressBar->setBarChangeRate(ze::Vec2(1, 0));
    m_progressBar->setPosition(274, 28);
    m_progressBar->setName("progress");
    m_panelTop->addChild(m_progressBar, 1);
    const float starX[3] = {97, 154, 235};
    for (int i = 0; i < 3; ++i) {
        ze::Sprite* star = PlayNodes::sprite("f_s0/fruit_Pg_4.png", true);
        star->setPosition(starX[i], 10);
        m_progressBar->addChild(star, 1, kStarTagBase + i);
    }
    PlayAnimation::load("feibaozuanshi/feibaozuanshi.ExportJson");
    ze::Node* runner = PlayAnimation::create("feibaozuanshi");
    runner->setPosition(4, 10);
    runner->setVisible(false);
    PlayAnimation::play(runner, "jindutiao", true);
    m_progressBar->addChild(runner, 0, kRunnerTag);

    if (session().curMode == CurMode_gate) {
        // The level target is the sum of all goal amounts: goals of 10 and 15 give 25.
        for (int i = 0; i < goalCount(); ++i)
            session().goalTarget += session().goalValue[i][1];
    } else {
        session().goalTarget = challengeTarget(session().curChallengeType);
    }
}

void GoalPanel::updateProgress(int count)
{
    ze::log("updateProgress  coount = %d, m_curGoalCount = %d, m_sumGoalCount=%d", count, session().goalCount, session().goalTarget);
    session().goalCount += count;
    // The cast keeps the division from truncating, and a target of zero counts as full instead of
    // dividing by zero. 250 of 400 gives 62.5.
    const float percent = session().goalTarget > 0 ? static_cast<float>(session().goalCount) / session().goalTarget * 100 : 100;
    m_progressBar->stopAllActions();
    m_progressBar->runAction(ze::ProgressTo::create(0.1f, percent));
    ze::log("percent = %f", percent);
    const float capped = std::min(percent, 100.0f);
    if (ze::Node* runner = m_progressBar->getChildByTag(kRunnerTag)) {
        runner->setVisible(true);
        runner->stopAllActions();
        // The runner keeps to the capped percentage: 62.5 puts it at about x 149, and 100 at x
        // 239.
        runner->runAction(ze::MoveTo::create(0.1f, ze::Vec2(2.39f * capped, 10)));
    }
    // The limits follow the star positions: at 2.39 per percent the runner passes x 97 at about
    // 41, x 154 at about 64 and x 235 at about 98, so each star bursts shortly after it goes by.
    const bool reached[3] = {capped > 45, capped > 68, capped >= 100};
    for (int i = 0; i < 3; ++i) {
        // A reached star is removed below, so later calls find null here and its burst and sound
        // play once. One large step can burst several stars.
        ze::Node* star = m_progressBar->getChildByTag(kStarTagBase + i);
        if (!reached[i] || !star)
            continue;
        PlayAnimation::load("xiaowjx_act/xiaowjx_act.ExportJson");
        ze::Node* burst = PlayAnimation::create("xiaowjx_act");
        burst->setPosition(star->getPosition());
        m_progressBar->addChild(burst);
        PlayAnimation::playFirst(burst);
        star->removeFromParent();
        sound()->playWave("fruit_new_xiao_star.mp3", false, 0);
    }
}

// Pauses the play and shows the overlay for about 3.12 seconds before resuming and adding the high
// score sign. Without the layout it resumes at once and goes straight to the sign, so neither path
// leaves the play paused.
void GoalPanel::addGoldOK()
{
    m_host.pauseGame();
    ze::Node* overlay = PlayNodes::loadLayout("f_plist/plot_goalok/goalok.csb");
    if (!overlay) {
        m_host.resumeGame();
        addMostHightScore();
        return;
    }
    m_goalLayer->addChild(overlay);
    sound()->playWave("fruit_ui_fadein.wav", false, 0);
    ze::Node* panel = PlayNodes::child(PlayNodes::child(overlay, "Panel_main"), "bg");
    LoadScene::actEnterX(panel);
    // On the overlay: the goal layer was paused with the play and would hold the sequence.
    overlay->runAction(ze::Sequence::create(ze::DelayTime::create(3), ze::CallFunc::create([panel] {
                                                    sound()->playWave("fruit_ui_fadein.wav", false, 0);
                                                    LoadScene::actExitX(panel);
                                                }),
                                                ze::DelayTime::create(0.12f), ze::CallFunc::create([this, overlay] {
                                                    m_host.resumeGame();
                                                    addMostHightScore();
                                                    overlay->removeFromParent();
                                                })));
}

// Hangs the high score sign, which drops 73 in 0.2 seconds and then wobbles, and switches the goal
// panel from the remaining amount to the score reached.
void GoalPanel::addMostHightScore()
{
    PlayAnimation::load("mubiaopai_act/mubiaopai_act.ExportJson");
    ze::Node* sign = PlayAnimation::create("mubiaopai_act");
    sign->setPosition(330, 373);
    m_panelTop->addChild(sign, 2);
    ze::Sprite* caption = PlayNodes::sprite("f_plist/plot_goalok/plot_goalok_zi3.png", true);
    caption->setPosition(0, -27);
    sign->addChild(caption, 1);
    // The larger of the saved record and the current score: a record of 900 and a score of 1040
    // show 1040. From here updatePanel raises it as the score grows.
    session().mostHighScore = std::max(PublicApi::GetInstance()->getUserData()->getHistoryMostHighScore(), session().goalCount);
    ze::Label* label = ze::Label::createWithBMFont("f_font/font_yellow2.fnt", format("%d", session().mostHighScore));
    m_highScoreLabel = label ? static_cast<ze::Node*>(label) : ze::Node::create();
    m_highScoreLabel->setScale(0.43f);
    m_highScoreLabel->setPosition(1, -54);
    sign->addChild(m_highScoreLabel, 1);
    replaceCaption("f_plist/plot_goalok/plot_goalok_zi2.png", session().goalCount);
    sign->runAction(ze::Sequence::create(ze::EaseSineIn::create(ze::MoveBy::create(0.2f, ze::Vec2(0, -73))),
                                         ze::CallFunc::create([sign] { wobble(sign); })));
}
