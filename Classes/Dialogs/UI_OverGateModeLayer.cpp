/*
 * Shows the result of a finished play: outcome, score, rank, rewards and the buttons that lead on.
 * initWithMode credits the play first, then drops the card in and, after a win, runs the stars and
 * the score count. closingStep follows at the end of that sequence; it wires the buttons and
 * starts the rank panel, the reward flights, the best-score stamp and the gift bag on their own
 * timers. The animations display values fixed at creation in m_credit, m_score and m_rank, so they
 * change nothing the player owns. The buttons go through leave, which writes the player's choice
 * to the session before the screen change is requested.
 */
#include "Dialogs/UI_OverGateModeLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Host/HostCallsOut.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ScreenChanges.h"
#include "Scene/LoadScene.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {

// Rank draws per world class 1..9: the rank is kRankTotal minus a value between low and high.
// Class 9 has the last few places before the top.
constexpr int kRankLow[9] = {0, 300000, 50000, 600000, 650000, 660000, 661000, 661500, 661595};
constexpr int kRankHigh[9] = {299999, 49999, 599999, 649999, 659999, 660999, 661599, 661600, 661600};
// Landing x of each reward slot. flyReward indexes this without a check, so a slot must be 0, 1 or
// 2.
constexpr float kRewardX[3] = {178, 276, 373};
const ze::Vec2 kTrailStart(-29, 870);
constexpr float kRewardY = 484;
// Used both as the starting height and as the length of the drop, so the card lands exactly at y
// 0.
constexpr float kCardDrop = 960;
constexpr float kRankSlide = 248;
constexpr float kButtonRise = 26;
const ze::Vec2 kGirlAlone(240, 136);
constexpr float kGirlAloneScale = 1.2f;

int scoreOfPlay() { return static_cast<int>(session().curScore); }

void play(ze::Node* node, const char* movement)
{
    if (auto* armature = dynamic_cast<ze::Armature*>(node))
        armature->getAnimation()->play(movement, -1, 1);
}

// Null is ignored, so an optional node missing from the layout just stays unseen.
void show(ze::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

}  // namespace

UI_OverGateModeLayer* UI_OverGateModeLayer::create(int mode)
{
    auto* layer = new UI_OverGateModeLayer();
    return DialogNodes::finishCreate(layer, layer->initWithMode(mode));
}

// Each class spans 5000 points: 0..4999 is class 1, 12000 gives 12000 / 5000 = 2 and so class 3,
// and 40000 or more stays at class 9. Negative scores fall into class 1.
int UI_OverGateModeLayer::getWorldClass(int score)
{
    const int q = score / 5000;
    return q + 1 <= 0 ? 1 : std::min(q + 1, 9);
}

// The sum is cut to a whole number, yet hi itself can come out even for a fraction below 1. Floats
// near 661600 are 1/16 apart, so 661595 + 5 * 0.999 rounds up to 661600 before the cut.
int UI_OverGateModeLayer::getRandBetween(int lo, int hi)
{
    const float r = static_cast<float>(ze::CRandom::fraction());
    return static_cast<int>(static_cast<float>(lo) + static_cast<float>(hi - lo) * r);
}

// The draw is subtracted from the total, so a larger draw means a better, smaller rank. Classes
// count from 1 while the tables count from 0. A class outside 1..9 gives 0, which no valid class
// can return.
int UI_OverGateModeLayer::getRandByRankDiff(int worldClass)
{
    if (worldClass < 1 || worldClass > 9)
        return 0;
    const int rank = kRankTotal - getRandBetween(kRankLow[worldClass - 1], kRankHigh[worldClass - 1]);
    // The draw can reach the whole total: nobody ranks 0th.
    return std::max(rank, 1);
}

// Worked in doubles, since an integer division would give 0 for nearly every rank. The result is
// cut, not rounded: a rank at a quarter of the total gives 75, the last rank gives 0, and rank 1
// stays below 100.
int UI_OverGateModeLayer::percentBeaten(int rank)
{
    return static_cast<int>((1.0 - static_cast<double>(rank) / static_cast<double>(kRankTotal)) * 100.0);
}

// Every check that can fail comes before the play is credited, so a screen that cannot be built
// pays nothing.
bool UI_OverGateModeLayer::initWithMode(int mode)
{
    if (!ze::Layer::init())
        return false;
    if (mode != KGATEMODE_s && mode != KGATEMODE_f) {
        ze::log("UI_OverGateModeLayer: unknown outcome %d", mode);
        return false;
    }
    m_layout = DialogNodes::loadLayout("f_overgate/overgate.csb");
    m_panel = DialogNodes::require(m_layout, "Panel_main");
    m_card = DialogNodes::require(m_panel, "f0");
    // closingStep uses ret and next without a null check and relies on this test.
    for (const char* name : {"ret", "next", "exit", "award"}) {
        if (!DialogNodes::require(m_card, name))
            return false;
    }
    // These three are moved in closingStep, again without a null check.
    for (const char* name : {"f1", "f2", "b_bg"}) {
        if (!DialogNodes::require(m_panel, name))
            return false;
    }
    m_mode = mode;
    // Paid and saved before anything is shown: leaving at once loses nothing.
    m_credit = ResultCredit::creditPlay(won());
    m_score = scoreOfPlay();
    // Drawn once and kept, so that the rank and the percentage shown later come from the same
    // draw.
    m_rank = getRandByRankDiff(getWorldClass(m_score));

    addChild(m_layout);
    m_layout->setPosition(0, kCardDrop);
    // Needs m_credit, because the rewards box and the girl's place depend on what was paid.
    showOutcome();
    initGate();
    auto* keys = ze::EventListenerKeyboard::create();
    // The listener goes with this layer; holding the layer from it would keep it alive for ever.
    keys->onKeyReleased = [this](ze::KeyCode key, ze::Event*) {
        if (key == ze::KeyCode::Back)
            onBackKey();
    };
    // Captured by the actions below, this hold keeps the layer alive until their sequence has run
    // out.
    ze::RefPtr<UI_OverGateModeLayer> self(this);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    SoundManager* sound = SoundManager::GetInstance();
    sound->playWave(won() ? "fruit_success.mp3" : "fruit_fail.mp3", false, 0);
    sound->playMusic("fruit_Over_bgm.mp3", true, 0);

    // The drop and the small bounce take 0.5 + 4 * 0.03 = 0.62 seconds. The steps of +20 and -20
    // cancel out, leaving the card where the drop put it.
    std::vector<ze::FiniteTimeAction*> steps = {
        ze::EaseSineIn::create(ze::MoveBy::create(0.5f, ze::Vec2(0, -kCardDrop))),
        ze::EaseSineOut::create(ze::MoveBy::create(0.03f, ze::Vec2(0, 20))),
        ze::DelayTime::create(0.03f),
        ze::EaseSineOut::create(ze::MoveBy::create(0.03f, ze::Vec2(0, -20))),
        ze::DelayTime::create(0.03f),
    };
    if (won()) {
        steps.push_back(ze::CallFunc::create([self] {
            self->actStar(3);
            self->numberAct(DialogNodes::find(DialogNodes::find(self->m_card, "zi_score"), "label"), 0, self->m_score);
        }));
        // Star i starts after i intervals, so waiting three intervals leaves the last star one
        // full interval before the closing step.
        steps.push_back(ze::DelayTime::create(3 * m_starInterval));
    }
    // The buttons are wired in this step, so they do not respond while the card is still falling
    // or the stars are playing.
    steps.push_back(ze::CallFunc::create([self] { self->closingStep(); }));
    m_layout->runAction(ze::Sequence::createWithVector(steps));
    return true;
}

// Turns on the win or the loss variant of each title and caption and never turns the other one
// off, so the layout has to keep both hidden at the start.
void UI_OverGateModeLayer::showOutcome()
{
    const bool w = won();
    show(DialogNodes::find(m_card, w ? "title_S" : "title_F"), true);
    show(DialogNodes::find(m_card, w ? "zi_score" : "zi_score_F"), true);
    for (const char* button : {"ret", "next"})
        show(DialogNodes::find(DialogNodes::find(m_card, button), w ? "zi_S" : "zi_F"), true);
    play(DialogNodes::find(m_card, "girl0"), w ? "xiao" : "ku");
    // The rewards box stays empty unless the play paid something.
    const bool paid = m_credit.challengeGold > 0 || !m_credit.rewards.empty();
    show(DialogNodes::find(m_card, "rewards_frame"), paid);
    show(DialogNodes::find(m_card, "rewards_zi"), paid);
    if (ze::Node* girl = DialogNodes::find(m_card, "girl0"); girl && !paid) {
        // With no rewards to show, the girl takes the middle of the card.
        girl->setPosition(kGirlAlone);
        girl->setScale(kGirlAloneScale);
    }
    if (!w) {
        show(DialogNodes::find(m_panel, "behind_armature"), false);
        show(DialogNodes::find(m_panel, "fefore_particle"), false);
        show(DialogNodes::find(m_panel, "snow0"), true);
        show(DialogNodes::find(m_panel, "snow1"), true);
    }
    const int head = PublicApi::GetInstance()->getUserData()->getUserHead();
    auto* portrait = dynamic_cast<ze::Sprite*>(DialogNodes::find(DialogNodes::find(m_panel, "head"), "head0"));
    const std::string picture = "f_firstlogin/firstlogin_head" + std::to_string(head) + ".png";
    // A missing portrait is only logged; the result is shown all the same.
    if (portrait && !portrait->setTexture(picture))
        ze::log("UI_OverGateModeLayer: no portrait %s", picture.c_str());
}

void UI_OverGateModeLayer::initGate()
{
    // Challenge types count from 0 and are shown from 1, so type 2 reads as 3. Level numbers are
    // shown as stored.
    const int number = session().curMode == CurMode_challenge ? session().curChallengeType + 1 : session().curLevel;
    DialogNodes::setText(DialogNodes::find(DialogNodes::find(m_card, "zi_gate"), "label"), std::to_string(number));
}

// Starts one sequence per star at the same moment, each with its own delay, so a star missing from
// the layout does not shift the others. Nodes count from 0 and sounds from 1: star_armature0 plays
// ui_star01.mp3.
void UI_OverGateModeLayer::actStar(int n)
{
    SoundManager* sound = SoundManager::GetInstance();
    for (int i = 0; i < n; ++i) {
        ze::Node* star = DialogNodes::find(m_card, "star_armature" + std::to_string(i));
        if (!star)
            continue;
        ze::RefPtr<ze::Node> starRef(star);
        const std::string voice = "ui_star0" + std::to_string(i + 1) + ".mp3";
        star->runAction(ze::Sequence::create(ze::DelayTime::create(static_cast<float>(i) * m_starInterval),
                                             ze::CallFunc::create([starRef, voice, sound] {
                                                 sound->playWave(voice, false, 0);
                                                 starRef->setVisible(true);
                                                 if (auto* armature = dynamic_cast<ze::Armature*>(starRef.get()))
                                                     armature->getAnimation()->playWithIndex(0);
                                             })));
    }
}

// Counts a label up from 0 to target in 99 ticks, about a second in all. The index picks the
// running total in m_counts, 0 for the score, 1 for the rank and 2 for the percentage, so counts
// that overlap do not mix. Index 1 also puts a slash after the number.
void UI_OverGateModeLayer::numberAct(ze::Node* label, int index, int target)
{
    if (!label || index < 0 || index > 2)
        return;
    m_counts[index] = 0;
    // The divisor must match the number of repeats below, or the count would stop short of the
    // target or run past it.
    const float step = static_cast<float>(target) / 99;
    ze::RefPtr<UI_OverGateModeLayer> self(this);
    ze::RefPtr<ze::Node> labelRef(label);
    auto* tick = ze::CallFunc::create([self, labelRef, index, step] {
        float& v = self->m_counts[index];
        v += step;
        const float whole = std::trunc(v);
        // Rounds up once the fraction passes 0.4. For a target of 250 the step is about 2.525: the
        // first tick shows 3, and the second, at about 5.05, shows 5.
        const int shown = static_cast<int>(whole) + (v > whole + 0.4f ? 1 : 0);
        DialogNodes::setText(labelRef.get(), std::to_string(shown) + (index == 1 ? "/" : ""));
    });
    // The float steps can end a unit short of the target; the count comes to rest on it exactly.
    const std::string last = std::to_string(target) + (index == 1 ? "/" : "");
    label->runAction(ze::Sequence::create(ze::Repeat::create(ze::Sequence::create(ze::DelayTime::create(0.01f), tick), 99),
                                          ze::CallFunc::create([labelRef, last] { DialogNodes::setText(labelRef.get(), last); })));
}

// Must run once only: the moves are relative, so a second call would push the buttons and rank
// cards further along. The sequence in initWithMode calls it after the card has landed.
void UI_OverGateModeLayer::closingStep()
{
    initButtons(m_mode);
    for (const char* name : {"ret", "next"})
        DialogNodes::find(m_card, name)->runAction(ze::EaseSineIn::create(ze::MoveBy::create(0.2f, ze::Vec2(0, kButtonRise))));
    for (const char* name : {"b_bg", "f1", "f2"})
        DialogNodes::find(m_panel, name)->runAction(ze::EaseBounceOut::create(ze::MoveBy::create(0.5f, ze::Vec2(0, -kRankSlide))));
    if (won() && session().curMode == CurMode_challenge)
        awardAct(0);
    else if (won() && session().curMode == CurMode_gate && !m_credit.rewards.empty())
        awardAct1();

    ze::RefPtr<UI_OverGateModeLayer> self(this);
    // The layout runs these timers side by side. The rank starts counting at 0.2 seconds, while
    // its card is still sliding; the stamp and the gift bag wait until 0.5, when the slide is
    // over.
    m_layout->runAction(ze::Sequence::create(ze::DelayTime::create(0.2f), ze::CallFunc::create([self] { self->showRank(); })));
    SoundManager::GetInstance()->playWave(won() ? "fruit_Over_nv_xiao.mp3" : "fruit_Over_nv_ku.mp3", false, 0);
    m_layout->runAction(
        ze::Sequence::create(ze::DelayTime::create(0.5f), ze::CallFunc::create([self] { self->updateMostHighScore(); })));
    // -1 stands for a play that was neither a level nor a challenge, and such a play opens no gift
    // bag.
    const int where = session().curMode == CurMode_gate ? kLotteryWhereLevel
                      : session().curMode == CurMode_challenge ? kLotteryWhereChallenge
                                                               : -1;
    if (won() && where >= 0)
        m_layout->runAction(ze::Sequence::create(ze::DelayTime::create(0.5f),
                                                 ze::CallFunc::create([self, where] { LoadScene::initGiftBag(self.get(), where); })));
}

void UI_OverGateModeLayer::showRank()
{
    ze::Node* card = DialogNodes::find(m_panel, "f1");
    numberAct(DialogNodes::find(DialogNodes::find(card, "zi_rank"), "label"), 1, m_rank);
    numberAct(DialogNodes::find(DialogNodes::find(card, "zi_perc"), "label"), 2, percentBeaten(m_rank));
}

void UI_OverGateModeLayer::updateMostHighScore()
{
    // The best score was stored at creation; this only stamps it.
    ze::Node* stamp = DialogNodes::find(m_panel, "highScore");
    // Without a new best the stamp is never touched and keeps the state the layout gave it.
    if (!m_credit.newBest || !stamp)
        return;
    stamp->setVisible(true);
    // The stamp starts at double size and fully transparent, then shrinks and fades in together
    // within 0.1 seconds, as if pressed onto the card.
    stamp->setScale(2);
    stamp->setOpacity(0);
    stamp->runAction(ze::Spawn::create(ze::FadeIn::create(0.1f), ze::EaseSineIn::create(ze::ScaleTo::create(0.1f, 1))));
}

// Sends a trail along a curve to the slot's place and calls done about 1.3 seconds later, after
// the trail has been removed. The reward is revealed in done, so it appears only once the trail
// has arrived. A null picture leaves the particles with their own look.
void UI_OverGateModeLayer::flyReward(int slot, ze::Sprite* picture, const std::function<void()>& done)
{
    ze::ParticleSystem* particles = ze::ParticleSystem::create("huolizhixiaohao1/jinbi_lizi.plist");
    // If the particle file cannot be loaded, an empty node flies instead, so done is still called
    // and the reward still appears.
    ze::Node* trail = particles ? static_cast<ze::Node*>(particles) : ze::Node::create();
    // The picture's own frame, not its texture: the pictures live on shared sheets, and the
    // whole sheet shrunk to a particle draws as coloured noise.
    if (particles && picture && picture->getTexture())
        particles->setDisplayFrame(picture->getSpriteFrame());
    trail->setPosition(kTrailStart);
    addChild(trail, 5);
    const float x = kRewardX[slot];
    // The middle point lies at two thirds of the landing x in whole numbers: slot 0 gives 178 * 2
    // / 3 = 118, slot 2 gives 373 * 2 / 3 = 248.
    auto* path = ze::PointArray::create(
        {kTrailStart, ze::Vec2(static_cast<float>(static_cast<int>(x) * 2 / 3), 702), ze::Vec2(x, kRewardY)});
    ze::RefPtr<ze::Node> trailRef(trail);
    trail->runAction(ze::Sequence::create(ze::CardinalSplineTo::create(1, path, 0), ze::DelayTime::create(0.3f),
                                          ze::CallFunc::create([trailRef, done] {
                                              trailRef->removeFromParent();
                                              done();
                                          })));
}

// Icon and label are looked up separately, so the amount still appears if the slot has no icon.
void UI_OverGateModeLayer::showReward(int slot, const std::string& text)
{
    ze::Node* award = DialogNodes::find(m_card, "award");
    if (ze::Node* icon = DialogNodes::find(award, "a" + std::to_string(slot))) {
        icon->setOpacity(255);
        icon->setScale(0.5f);
    }
    if (ze::Node* label = DialogNodes::find(award, "label" + std::to_string(slot))) {
        DialogNodes::setText(label, text);
        label->runAction(ze::FadeIn::create(0.1f));
    }
}

// The gold of a challenge. No picture is passed on, so the slot keeps the icon it has in the
// layout.
void UI_OverGateModeLayer::awardAct(int slot)
{
    SoundManager::GetInstance()->playWave("fruit_award.mp3", false, 0);
    ze::RefPtr<UI_OverGateModeLayer> self(this);
    const int gold = m_credit.challengeGold;
    flyReward(slot, nullptr, [self, slot, gold] { self->showReward(slot, "X" + std::to_string(gold)); });
}

// All flights start together; a reward's place in the list is its slot. Entries past the last slot
// are turned away by awardCreateById and not drawn, though they are already part of the credit.
void UI_OverGateModeLayer::awardAct1()
{
    for (size_t i = 0; i < m_credit.rewards.size(); ++i)
        awardCreateById(static_cast<int>(i), m_credit.rewards[i].id, m_credit.rewards[i].count);
}

void UI_OverGateModeLayer::awardCreateById(int slot, int id, int count)
{
    if (slot < 0 || slot >= ResultCredit::kRewardSlots)
        return;
    // Played for the first slot only, so several rewards landing together sound once.
    if (slot == 0)
        SoundManager::GetInstance()->playWave("fruit_award.mp3", false, 0);
    // May be null for an id without a picture; flyReward accepts that. The hold lasts until this
    // method returns, by which time the frame has been handed over.
    ze::RefPtr<ze::Sprite> picture(getSpriteById(id));
    ze::RefPtr<UI_OverGateModeLayer> self(this);
    flyReward(slot, picture.get(), [self, slot, id, count] {
        auto* icon = dynamic_cast<ze::Sprite*>(DialogNodes::find(DialogNodes::find(self->m_card, "award"), "a" + std::to_string(slot)));
        // An id without a picture leaves the icon's texture as it was, and the count is still
        // shown.
        if (const char* file = ResultCredit::rewardPicture(id); icon && file)
            icon->setTexture(file);
        self->showReward(slot, "X" + std::to_string(count));
    });
}

ze::Sprite* UI_OverGateModeLayer::getSpriteById(int id)
{
    const char* file = ResultCredit::rewardPicture(id);
    return file ? DialogNodes::sprite(file) : nullptr;
}

void UI_OverGateModeLayer::addLotteryDraw()
{
    if (!session().host.lotteryOffered)
        return;
    if (ze::Layer* lottery = PublicApi::GetInstance()->createLayer(LAYER_LOTTERYDRAW, 0)) {
        addChild(lottery);
        lottery->setPosition(0, 0);
    }
}

// Outcome and game mode are copied into the handlers here, so a later change to the session does
// not alter what a button does. Each button passes leave a next-level flag, 1 after a win and 0
// after a loss, and a goal, where -1 means the goal is left alone.
void UI_OverGateModeLayer::initButtons(int mode)
{
    m_buttonsReady = true;
    const bool w = mode == KGATEMODE_s;
    const bool challenge = session().curMode == CurMode_challenge;
    const char* outcome = w ? "KGATEMODE_s" : "KGATEMODE_f";
    // The buttons belong to this layer and never outlive it.
    UI_OverGateModeLayer* self = this;
    const ze::Vec2 press(0.911f, 0.897f);
    DialogButtons::wireRelease(DialogNodes::find(m_card, "exit"), [self, w, challenge, outcome] {
        DialogButtons::click();
        if (challenge)
            ze::log("UI_OverGateModeLayer: exit after %s", outcome);
        self->leave(w ? 1 : 0, -1);
    }, "exit");
    DialogButtons::wire(DialogNodes::find(m_card, "ret"), press, [self, w, challenge, outcome] {
        DialogButtons::click();
        if (challenge && !w)
            ze::log("UI_OverGateModeLayer: ret after %s", outcome);
        // After a win this sets goal 1; after a loss it acts just as exit does.
        self->leave(w ? 1 : 0, w ? 1 : -1);
    }, "ret");
    DialogButtons::wire(DialogNodes::find(m_card, "next"), press, [self, w, challenge, outcome] {
        DialogButtons::click();
        if (challenge)
            ze::log("UI_OverGateModeLayer: next after %s", outcome);
        // Sets goal 2 after a win and goal 1 after a loss, so unlike the other two buttons it
        // always writes a goal.
        self->leave(w ? 1 : 0, w ? 2 : 1);
    }, "next");
    // Copied into both handlers below, as this local is gone by the time they run. The button on
    // f1 asks for tab 1 and the one on f2 for tab 0, so a tap always leaves exactly one of the
    // cards visible.
    auto tab = [self](int flag) {
        DialogButtons::click();
        self->m_rankTab = flag;
        show(DialogNodes::find(self->m_panel, "f1"), flag == 0);
        show(DialogNodes::find(self->m_panel, "f2"), flag == 1);
    };
    DialogButtons::wire(DialogNodes::find(DialogNodes::find(m_panel, "f1"), "rank1"), press, [tab] { tab(1); }, "rank1");
    DialogButtons::wire(DialogNodes::find(DialogNodes::find(m_panel, "f2"), "rank2"), press, [tab] { tab(0); }, "rank2");
}

void UI_OverGateModeLayer::leave(int nextLevel, int openGateGoal)
{
    // One request only: a second tap before the change would stack a second screen.
    if (m_leaving)
        return;
    m_leaving = true;
    session().nextLevel = nextLevel;
    // A negative goal keeps whatever the session already holds.
    if (openGateGoal >= 0)
        session().openGateGoal = openGateGoal;
    exitCallBack();
}

// Has no guard of its own; the one against repeated requests sits in leave, so buttons should go
// through there.
void UI_OverGateModeLayer::exitCallBack()
{
    SoundManager::GetInstance()->stopAllWave();
    SoundManager::GetInstance()->stopMusic();
    ScreenChanges::request(ScreenChanges::leavingPlay());
}

void UI_OverGateModeLayer::onBackKey()
{
    DialogButtons::click();
    // While a gift bag is recorded as open, the key does nothing on this screen.
    if (session().giftWhere != -1)
        return;
    if (!session().host.backKeyBySelf) {
        onKeyDown();
    } else if (!session().keyBackOpen) {
        // Set before the dialog is opened, so further presses do not stack a second one. It is not
        // cleared here, so the key stays without effect until something else resets it.
        session().keyBackOpen = true;
        LoadScene::initGiftBag(this, kBackKeyWhere);
    }
}
