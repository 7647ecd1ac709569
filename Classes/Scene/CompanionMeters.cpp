/*
 * Runs the two vertical progress bars of the play screen's top panel, and the girl, voice and
 * captions that react to them. Per-frame drain (phase 0) and gains (phase 1) change a bar's
 * percentage, and crossing a juice mark may change the girl's movement and start a line. Drain and
 * fill share one busy flag and one line counter, while latches keep a mark from being answered
 * again every frame. attach must run before the init methods, which look their nodes up under the
 * panel; the meter updates do nothing until their bars exist.
 */
#include "Scene/CompanionMeters.h"

#include <algorithm>
#include <cstdio>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Data/Session.h"
#include "Scene/AwardStreak.h"
#include "Scene/GameBox.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Random.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"

namespace {

// Separate tags let a line's timer and caption scroll be stopped without touching other actions on
// the same nodes.
constexpr int kHornTimerTag = 0x6872;
constexpr int kCaptionScrollTag = 0x6873;
constexpr const char* kPraiseLog = "11111111111111111111111111111111111111111111111111111111----------------------%d";

float uniform() { return static_cast<float>(ze::Random::fraction()); }

std::string numbered(const char* pattern, int value)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

ze::ProgressTimer* createMeter(const char* picture, const ze::Vec2& at, float percent)
{
    // With the midpoint at the bottom and a change rate on y alone, the percentage shows as height
    // and the bar fills upward. It starts hidden, and showCompanions sets its visibility.
    ze::ProgressTimer* bar = ze::ProgressTimer::create(PlayNodes::sprite(picture, true));
    bar->setType(ze::ProgressTimer::Type::Bar);
    bar->setMidpoint(ze::Vec2(0, 0));
    bar->setBarChangeRate(ze::Vec2(0, 1));
    bar->setPosition(at);
    bar->setPercentage(percent);
    bar->setVisible(false);
    return bar;
}

// A gain moves the meter in a short tween; a newer gain replaces the one still moving.
void moveMeter(ze::ProgressTimer* bar, float percent, ze::FiniteTimeAction* then = nullptr)
{
    // Stopping by tag also drops the replaced move's follow-up, so just the newest move's then can
    // still run.
    bar->stopActionByTag(CompanionMeters::kMeterMoveTag);
    ze::FiniteTimeAction* move = ze::ProgressTo::create(CompanionMeters::kMeterSeconds, percent);
    ze::Action* action = then ? static_cast<ze::Action*>(ze::Sequence::create(move, then)) : move;
    action->setTag(CompanionMeters::kMeterMoveTag);
    bar->runAction(action);
}

// The drawn cell, or when it holds no plain fruit (emptied by the removal that filled the meter,
// or a combo tile already) the next cell in reading order that does; null when none does.
BoxTile* plainFruitFrom(const GameBox& box, int col, int row)
{
    const int cells = box.cols * box.rows;
    for (int i = 0; i < cells; ++i) {
        // The index wraps past the last cell to the first. On a board of 6 columns and 8 rows, a
        // start at column 5, row 7 is index 47, and the next try is index 0.
        const int at = (row * box.cols + col + i) % cells;
        BoxTile* tile = box.tileAt(at % box.cols, at / box.cols);
        if (tile && isFruitKind(tile->value) && tile->comboType == COMBO_NONE && !tile->isReadyRemove && tile->sprite)
            return tile;
    }
    return nullptr;
}

}  // namespace

ze::Node* CompanionMeters::hornPanel() const { return PlayNodes::child(m_panelTop, "horn_panel"); }

void CompanionMeters::resetCaptions()
{
    ze::Node* panel = hornPanel();
    for (int i = 0; i < kLineCount; ++i) {
        // A caption the panel lacks is skipped.
        if (ze::Node* caption = PlayNodes::find(panel, numbered("horn_zi%d", i))) {
            caption->stopActionByTag(kCaptionScrollTag);
            caption->setPositionX(kCaptionRestX);
            caption->setVisible(false);
        }
    }
}

void CompanionMeters::silence()
{
    // An id of -1 means no voice is playing. m_isHornBusy is left alone here: its own delay ends
    // it, so cutting a line short does not let the next one start sooner.
    if (m_voiceId != -1)
        SoundManager::GetInstance()->stopWave(static_cast<unsigned>(m_voiceId));
    m_voiceId = -1;
    // Without this, the timer of the line being cut would later hide the horn and clear the voice
    // id of the line that follows it.
    m_host.playNode()->stopActionByTag(kHornTimerTag);
    resetCaptions();
    PlayNodes::child(m_panelTop, "horn_act")->setVisible(false);
}

void CompanionMeters::attach(ze::Node* panelTop, ze::Node* effectLayer)
{
    m_panelTop = panelTop;
    m_effectLayer = effectLayer;
}

void CompanionMeters::showCompanions(bool visible)
{
    for (const char* name : {"yingzi1", "yingzi2", "girl0", "cup0"})
        PlayNodes::child(m_panelTop, name)->setVisible(visible);
    // The meters are null until initJuice and initEnery have run, so they are checked, unlike the
    // panel's own nodes.
    for (ze::Node* meter : {m_ripple, static_cast<ze::Node*>(m_juiceBar), static_cast<ze::Node*>(m_energyBar)}) {
        if (meter)
            meter->setVisible(visible);
    }
}

bool CompanionMeters::inAwardTime() const
{
    const GameBox* box = m_host.board();
    return box && box->clock.inAwardTime();
}

void CompanionMeters::initJuice()
{
    m_ripple = PlayNodes::child(m_panelTop, "ripple");
    m_ripple->setPositionY(kRippleStart);
    m_bead = PlayNodes::child(m_ripple, "bead");
    m_juiceBar = createMeter("f_overgate/overgate_nv1.png", ze::Vec2(152, 51), kJuiceStart);
    m_juiceBar->setAnchorPoint(ze::Vec2(0, 0));
    m_panelTop->addChild(m_juiceBar, 1);

    // Truncation gives 0, 1 or 2: a draw of 0.5 makes 1.495 and so 1. The same index picks the
    // picture and its spot, so the two lists must stay in step.
    const int k = std::clamp(static_cast<int>(2.99f * uniform()), 0, 2);
    const ze::Vec2 spots[3] = {{207.5f, 150}, {210.5f, 131}, {208.5f, 114}};
    ze::Sprite* decoration = PlayNodes::sprite(numbered("f_plist/decorate_%d.png", k), true);
    decoration->setName("decorate");
    decoration->setPosition(spots[k]);
    m_panelTop->addChild(decoration, 1);
    if (session().curMode != CurMode_gate) {
        decoration->setVisible(false);
        if (PublicApi::GetInstance()->getUserData()->getIsFirstPlayer_challengeGame() != -1)
            m_juiceBar->setVisible(false);
    }
}

void CompanionMeters::initEnery()
{
    m_energyBar = createMeter("f_overgate/overgate_nv2.png", ze::Vec2(142.5f, 163), 0);
    m_panelTop->addChild(m_energyBar, 1);
}

void CompanionMeters::initSmallGirl()
{
    m_girl = PlayNodes::child(m_panelTop, "girl0");
    auto* girl = dynamic_cast<ze::Armature*>(m_girl);
    if (!girl) {
        ze::log("CompanionMeters: \"girl0\" is not an animation; the girl stands still");
        return;
    }
    // The end of a movement leads back to sipping, except that she stays happy through award time
    // and goes on talking while the horn is busy. Sad is not handled here; fillJuice brings her
    // out of it.
    girl->getAnimation()->setMovementEventCallFunc(
        [this](ze::Armature*, ze::MovementEventType type, const std::string& movement) {
            if (type == ze::MovementEventType::START)
                return;
                        if (movement == kGirlMovements[Happy] && !inAwardTime())
                updateSmallGirl(Sipping);
            else if (movement == kGirlMovements[Talking] && !m_isHornBusy)
                updateSmallGirl(Sipping);
        });
    // Played directly, because m_girlState already starts as Sipping and updateSmallGirl would
    // return without playing anything.
    girl->getAnimation()->play(kGirlMovements[Sipping], -1, 1);
}

void CompanionMeters::updateSmallGirl(int state)
{
    if (state < Happy || state > Sipping) {
        ze::log("CompanionMeters: no girl state %d", state);
        return;
    }
    // Asking for the current state again does not restart its movement.
    if (state == m_girlState)
        return;
    // The state is recorded even when the node cannot be animated, so the Sad test in fillJuice
    // still works.
    m_girlState = state;
    if (auto* girl = dynamic_cast<ze::Armature*>(m_girl))
        girl->getAnimation()->play(kGirlMovements[state], -1, 1);
}

void CompanionMeters::initHorn()
{
    PlayNodes::child(m_panelTop, "horn_act")->setVisible(false);
    resetCaptions();
    auto* check = dynamic_cast<ze::ui::CheckBox*>(PlayNodes::child(m_panelTop, "horn_check"));
    if (!check) {
        ze::log("CompanionMeters: \"horn_check\" is not a check box; the girl cannot be muted");
        return;
    }
    // The girl only speaks where her juice is measured.
    check->setVisible(session().curMode == CurMode_gate);
    // Selecting the box cuts off the line in progress; later lines are held back by updateHorn,
    // which reads the box itself. Deselecting resumes nothing.
    check->addEventListener([this](ze::Ref*, ze::ui::CheckBox::EventType type) {
        if (type == ze::ui::CheckBox::EventType::SELECTED) {
            ze::log("hong");
            silence();
        } else {
            ze::log("lv");
        }
    });
}

std::string CompanionMeters::lineCaption(int index) { return numbered("horn_zi%d", index); }

void CompanionMeters::updateHorn(int index)
{
    if (index < 0 || index >= kLineCount) {
        ze::log("CompanionMeters: no companion line %d", index);
        return;
    }
    // The mute test comes before anything changes. Callers handle the busy flag and line counter
    // themselves, so muting leaves the pacing of the lines as it was.
    auto* check = dynamic_cast<ze::ui::CheckBox*>(PlayNodes::find(m_panelTop, "horn_check"));
    if (check && check->isSelected())
        return;
    silence();

    const float seconds = kLineSeconds[index];
    ze::Node* caption = PlayNodes::child(hornPanel(), lineCaption(index));
    const float width = caption->getContentSize().width * caption->getScaleX();
    caption->setVisible(true);
    // The caption travels its drawn width plus its rest position. With a width of 200 it moves by
    // -306, from x 106 to x -200, in the time the horn is shown.
    ze::Action* scroll = caption->runAction(ze::Sequence::create(
        ze::MoveBy::create(seconds, ze::Vec2(-(width + kCaptionRestX), 0)), ze::CallFunc::create([caption] {
            caption->setPositionX(kCaptionRestX);
            caption->setVisible(false);
        })));
    scroll->setTag(kCaptionScrollTag);

    const unsigned id = SoundManager::GetInstance()->playWave(numbered("fruit_new_nv%d.ogg", index), false, 0);
    // An id of 0 is stored as -1, so silence will not try to stop it.
    m_voiceId = id ? static_cast<int>(id) : -1;
    ze::Node* horn = PlayNodes::child(m_panelTop, "horn_act");
    horn->setVisible(true);
    PlayNodes::after(m_host.playNode(), seconds, [this, horn] {
        horn->setVisible(false);
        m_voiceId = -1;
    })->setTag(kHornTimerTag);
}

void CompanionMeters::updateJuice(float value, int phase)
{
    if (!m_juiceBar || !m_ripple)
        return;
    if (phase == 0)
        drainJuice(value);
    else if (phase == 1)
        fillJuice(value);
}

void CompanionMeters::drainJuice(float dt)
{
    // The ripple sinks one unit a second while the bar loses about 1.7 percent, which keeps them
    // in step. From the start values the ripple reaches its lowest point after 23 s, and the bar
    // its floor after 24 s.
    m_ripple->setPositionY(std::max(kRippleLowest, m_ripple->getPositionY() - dt));
    float p = m_juiceBar->getPercentage() - dt * kJuicePerSecond;
    if (p < kJuiceFloor) {
        // At the floor this branch is entered every frame, so the latch is what keeps her from
        // complaining each time. When the horn was free, the latch opens after 12 to 16 s (6 s,
        // then 6 to 10 more), and she may complain again if the juice is still down.
        if (!m_juiceLowLatch && !inAwardTime()) {
            m_juiceLowLatch = true;
            updateSmallGirl(Sad);
            if (!m_isHornBusy) {
                m_isHornBusy = true;
                // The counter is shared with the other juice marks and lets every second chance
                // pass in silence: 0 speaks, 1 does not, 2 speaks. A silent turn still keeps the
                // horn busy.
                if (m_hornCount % 2 == 0)
                    updateHorn(2);
                ++m_hornCount;
                m_host.playNode()->runAction(ze::Sequence::create(
                    ze::DelayTime::create(6), ze::CallFunc::create([this] { m_isHornBusy = false; }),
                    ze::DelayTime::create(6 + 4 * uniform()), ze::CallFunc::create([this] { m_juiceLowLatch = false; })));
            }
        }
        p = kJuiceFloor;
    } else if (p < kJuiceLow && !m_juiceMidLatch && !inAwardTime()) {
        // Latched before the horn is tested, so a request that falls in a busy moment is dropped,
        // not postponed, until the juice has been above kJuiceLow again.
        m_juiceMidLatch = true;
        if (!m_isHornBusy) {
            m_isHornBusy = true;
            if (m_hornCount % 2 == 0) {
                updateSmallGirl(Talking);
                updateHorn(0);
            }
            ++m_hornCount;
            PlayNodes::after(m_host.playNode(), 4, [this] { m_isHornBusy = false; });
        }
    } else if (p > kJuiceLow) {
        m_juiceMidLatch = false;
        m_juiceLowLatch = false;
    }
    m_juiceBar->setPercentage(p);
}

void CompanionMeters::fillJuice(float goalFruits)
{
    // The count comes as a float; half a fruit or less is none, and leaves the fill count
    // untouched.
    if (goalFruits <= 0.5f)
        return;
    PlayAnimation::play(m_bead, "zhakai", false);
    ze::Node* ripple = m_ripple;
    ripple->stopActionByTag(kMeterMoveTag);
    const float surface = std::min(kRippleHighest, ripple->getPositionY() + kGainFactor * goalFruits);
    ze::Action* rise = ripple->runAction(ze::MoveTo::create(kMeterSeconds, ze::Vec2(ripple->getPositionX(), surface)));
    rise->setTag(kMeterMoveTag);

    // Five fruits are worth 5 * 1.7 = 8.5 s of drain: the ripple rises by 8.5 and the bar by about
    // 14.5, say from 59.1 to 73.6.
    float p = m_juiceBar->getPercentage() + goalFruits * kJuicePerSecond * kGainFactor;
    if (p >= 100) {
        updateSmallGirl(Happy);
        p = 100;
    }
    moveMeter(m_juiceBar, p);

    // The tests use the target value, so she reacts as the tween starts. The latch closes at 80
    // and opens at 70 or less, so a level wavering between the two does not set her off again.
    if (p >= kJuiceHigh && !inAwardTime()) {
        if (!m_juiceHighLatch) {
            m_juiceHighLatch = true;
            if (!m_isHornBusy) {
                m_isHornBusy = true;
                if (m_hornCount % 2 == 0) {
                    const int line = 2 * static_cast<int>(1.99f * uniform()) + 1;
                    updateSmallGirl(Talking);
                    updateHorn(line);
                    ze::log(kPraiseLog, line);
                }
                ++m_hornCount;
                PlayNodes::after(m_host.playNode(), 4, [this] { m_isHornBusy = false; });
            }
        }
    } else if (p <= kJuiceHighReset) {
        m_juiceHighLatch = false;
    }
    if (m_girlState == Sad)
        updateSmallGirl(Sipping);

    ++m_fillCount;
    if (m_fillCount > 2 && !m_isHornBusy && !inAwardTime()) {
        m_fillCount = 0;
        m_isHornBusy = true;
        ze::log(kPraiseLog, 4);
        updateHorn(4);
        PlayNodes::after(m_host.playNode(), 4, [this] { m_isHornBusy = false; });
    }
}

void CompanionMeters::updateEnery(float value, int phase)
{
    ze::ProgressTimer* bar = m_energyBar;
    if (!bar)
        return;
    if (phase == 0) {
        bar->setPercentage(bar->getPercentage() - value * kEnergyPerSecond);
        return;
    }
    if (phase != 1)
        return;
    // A tile adds about 3.54 percent, so three add about 10.6. The min makes a full meter exactly
    // 100, which the p < 100 test in the callback relies on.
    const float p = std::min(100.0f, bar->getPercentage() + value * kEnergyPerSecond * kGainFactor);
    moveMeter(bar, p, ze::CallFunc::create([this, bar, p] {
        if (p < 100)
            return;
        eneryAward();
        // This stops the sequence it is called from, which loses nothing because the callback is
        // its last step.
        moveMeter(bar, 0);
    }));
}

void CompanionMeters::eneryAward()
{
    ze::log("eneryAward()");
    GameBox* box = m_host.board();
    if (!box)
        return;
    SoundManager::GetInstance()->playWave("fruit_awardtime.ogg", false, 0);
    // The draws assume 6 columns and 8 rows; the clamp keeps the start on a smaller board.
    const int col = std::clamp(static_cast<int>(6 * uniform()), 0, box->cols - 1);
    const int row = std::clamp(static_cast<int>(8 * uniform()), 0, box->rows - 1);
    const int combo = uniform() > 0.5f ? COMBO_ROW : COMBO_COLUMN;
    ze::RefPtr<BoxTile> tile(plainFruitFrom(*box, col, row));
    if (!tile) {
        ze::log("eneryAward(): no plain fruit on the board; the award is lost");
        return;
    }
    // Set before the streak flies, so that plainFruitFrom passes this tile over meanwhile. On
    // landing, the picture changes only if the tile still has this combo, and the captured
    // reference keeps the tile alive until then.
    tile->comboType = combo;
    AwardStreak::fly(m_effectLayer, ze::Vec2(143.5f, 833), tile->piexlPosition(), [tile, combo] {
        if (tile->comboType == combo)
            tile->changeToComboTile(combo);
    });
}
