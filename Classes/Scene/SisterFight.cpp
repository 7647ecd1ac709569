/*
 * Animates the sister and the boss in the top panel and keeps count of the boss's hits.
 * girlsCutFruit flies a fruit up to the sister and schedules her attack, and fruitArrived shows
 * the cut and the splash when the flight ends. girlsHitBoss adds to m_bossHits, and after a delay
 * strikeBoss pushes the boss back, until enough hits make nextBossEnters swap its look. attach
 * must come first because the other steps use the panels it stores, and girlsHitBoss does nothing
 * before bossArrives. The add functions place the figures in a parent chosen by the caller.
 */
#include "Scene/SisterFight.h"

#include <initializer_list>

#include "Data/SoundManager.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

const ze::Vec2 SisterFight::kSisterRest(410, 145);
const ze::Vec2 SisterFight::kSisterAttack(410, 126);
const ze::Vec2 SisterFight::kBossEnterAt(270, 130);
const ze::Vec2 SisterFight::kStoryBossAt(31, 771);
const ze::Vec2 SisterFight::kStoryGirlAt(60, 696);

namespace {

constexpr const char* kCutFile = "fruit_armature/fruit_armature.ExportJson";
constexpr const char* kSplashFile = "putongxiaochu_/putongxiaochu_.ExportJson";
constexpr const char* kBossFile = "boss_act/boss_act.ExportJson";
constexpr const char* kBossEnterFile = "bossEnter_act/bossEnter_act.ExportJson";
constexpr const char* kSlashFile = "daoguang_act/daoguang_act.ExportJson";
constexpr const char* kStoryGirlLayout = "f_plist/plot/plot_xiaonvhai.csb";
constexpr const char* kShadowPicture = "f_fengm/f_fm_y.png";
constexpr float kCutPanelY = 711;  // the cut panel's origin on the screen
// Marks the boss's slide, so that a new slide can stop the old one without touching the boss's
// other actions.
constexpr int kBossMoveTag = 0x6273;
// The play's boss and its entrance draw over the top panel's own children (all at z 2); a story
// panel stacks its characters and shades in the order it adds them.
constexpr int kOverPanelZ = 2;

// Cut and splash movements of goal fruits 1..7; the sister's cut has no movement of its own for
// peas and mushrooms, so those borrow the green and the red cut.
constexpr const char* kCutMovements[7] = {"zi", "huang", "lan", "hong2", "lv", "lv", "hong2"};
constexpr const char* kSplashMovements[7] = {"zi", "huang", "lan", "hong", "lv", "wandou", "mogu"};

float uniform() { return static_cast<float>(ze::Random::fraction()); }

SoundManager* sound() { return SoundManager::GetInstance(); }

// Plays a sound unless one of the same kind started less than seconds ago.
void playThrottled(ze::Node* scene, bool& busy, float seconds, std::initializer_list<const char*> files)
{
    if (busy)
        return;
    busy = true;
    for (const char* file : files)
        sound()->playWave(file, false, 0);
    // The callback clears the caller's flag through its address, so the flag must outlive the
    // wait.
    bool* flag = &busy;
    PlayNodes::after(scene, seconds, [flag] { *flag = false; });
}

// An animation of a one-shot movement that removes itself when the movement completes.
void playOnce(ze::Node* parent, const char* armature, const char* movement, const ze::Vec2& at, float scaleX)
{
    ze::Node* node = PlayAnimation::create(armature);
    node->setPosition(at);
    node->setScaleX(scaleX);
    parent->addChild(node);
    PlayAnimation::play(node, movement, false, [node] { node->removeFromParent(); });
}

// A new animation of the file's armature in parent at at.
ze::Node* addAnimation(ze::Node* parent, const char* file, const char* armature, const ze::Vec2& at, int z)
{
    PlayAnimation::load(file);
    ze::Node* node = PlayAnimation::create(armature);
    node->setPosition(at);
    parent->addChild(node, z);
    return node;
}

}  // namespace

void SisterFight::attach(ze::Node* panelTop, ze::Node* panelTopCut)
{
    m_panelTop = panelTop;
    m_panelTopCut = panelTopCut;
}

void SisterFight::initSister()
{
    m_sister = PlayNodes::child(m_panelTop, "nv");
    PlayAnimation::play(m_sister, "daiji", true);
}

int SisterFight::hitsFor(int count)
{
    // The step is coarse and capped: a count of 4 or 5 gives 2 hits, and 6 or more gives 3.
    if (count <= 0)
        return 0;
    if (count <= 3)
        return 1;
    if (count <= 5)
        return 2;
    return 3;
}

ze::Vec2 SisterFight::bossPosition(int hits)
{
    // The boss slides left in proportion to its hits: none leaves it at kBossX, and kHitsPerBoss
    // hits move it by the whole kBossPushRange. The product is taken before the division, so that
    // a small number of hits is not rounded away. The total is not capped here, so a strong last
    // strike can push the boss a little further.
    return ze::Vec2(kBossX - static_cast<float>(static_cast<int>(kBossPushRange) * hits / kHitsPerBoss), kBossY);
}

void SisterFight::girlsCutFruit(ze::Sprite* fruit, TileType kind)
{
    if (!fruit)
        return;
    // The two points use different spaces. cutPoint is in the cut panel's own coordinates, hence
    // its negative y, while flightEnd is in the space the fruit moves in. The random part spreads
    // the cuts of several fruits, so they don't all land on one spot.
    const ze::Vec2 cutPoint(410 + 10 * uniform(), -34 + 10 * uniform());
    const ze::Vec2 flightEnd(352 + 10 * uniform(), 782 + 10 * uniform());
    const ze::Vec2 sister = m_sister ? m_sister->getPosition() : kSisterRest;
    ze::log("pos== %f, %f", sister.x, sister.y);
    ze::log("pos_end== %f, %f", cutPoint.x, cutPoint.y);
    PlayAnimation::load(kCutFile);
    PlayAnimation::load(kSplashFile);

    const ze::Vec2 start = fruit->getPosition();
    // The control points sit at one and two thirds of the climb and to the left of the start, so
    // the fruit swings out before it comes in. From y 182 to y 782, d is 600 and they lie at y 382
    // and 582. BezierTo takes absolute points, so the dip of 20 before it does not shift the end.
    const float d = flightEnd.y - start.y;
    ze::BezierConfig curve;
    curve.controlPoint_1 = start + ze::Vec2(static_cast<float>(-kTilePitch), d / 3);
    curve.controlPoint_2 = start + ze::Vec2(-261, 2 * d / 3);
    curve.endPosition = flightEnd;
    fruit->runAction(ze::Sequence::create(ze::EaseBounceIn::create(ze::MoveBy::create(0.2f, ze::Vec2(0, -20))),
                                          ze::BezierTo::create(0.7f, curve), ze::CallFunc::create([this, cutPoint, flightEnd, kind] {
                                              fruitArrived(cutPoint, flightEnd, kind);
                                          }),
                                          ze::RemoveSelf::create()));
    // The attack is timed on the play node rather than on the fruit, which removes itself at the
    // end of its own sequence. Both callbacks hold this, so the object must live as long as these
    // actions can run.
    m_host.playNode()->runAction(ze::Sequence::create(ze::DelayTime::create(kCutAttackDelay),
                                          ze::CallFunc::create([this] { sisterAttack(); })));
}

void SisterFight::fruitArrived(const ze::Vec2& cutPoint, const ze::Vec2& flightEnd, TileType kind)
{
    ze::Node* cutPanel = m_panelTopCut;
    if (!cutPanel)
        return;
    // The check guards the two tables, where kind - 1 turns kinds 1 to 7 into indexes 0 to 6. Kind
    // 6, for example, cuts with "lv" but splashes with "wandou". Other kinds show no animation but
    // still reach the sound below.
    if (isFruitKind(kind)) {
        playOnce(cutPanel, "fruit_armature", kCutMovements[kind - 1], cutPoint, -1);
        // Subtracting the panel's origin brings the flight's end into the cut panel's coordinates:
        // y 782 becomes 71.
        playOnce(cutPanel, "putongxiaochu_", kSplashMovements[kind - 1], ze::Vec2(flightEnd.x, flightEnd.y - kCutPanelY), 1);
    }
    playThrottled(m_host.playNode(), m_isCutSoundPlaying, kSoundSeconds,
                  {"fruit_gril_cut.wav", "fruit_common.wav"});
}

void SisterFight::sisterAttack()
{
    ze::Node* sister = m_sister;
    if (!sister)
        return;
    // The attack is drawn 19 units lower than the rest pose, so the position changes together with
    // the movement and is put back when the movement completes.
    sister->setPosition(kSisterAttack);
    PlayAnimation::play(sister, "gongji", false, [sister] {
        sister->setPosition(kSisterRest);
        PlayAnimation::play(sister, "daiji", true);
    });
    sound()->playWave("fruit_new_jump.ogg", false, 0);
    playThrottled(m_host.playNode(), m_isAttackSoundPlaying, kSoundSeconds, {"fruit_fengmian.mp3"});
    if (ze::Node* shadow = PlayNodes::find(m_panelTop, "yingzi0")) {
        // ScaleBy works from the current scale, so a pulse cut short by a new attack would leave
        // the shadow at the wrong size for good. Setting 0.57 and stopping the old actions first
        // makes each pulse go from 0.57 to 0.456 and back.
        shadow->setScale(0.57f);
        shadow->stopAllActions();
        shadow->runAction(ze::Sequence::create(ze::ScaleBy::create(0.2f, 0.8f), ze::ScaleBy::create(0.2f, 1 / 0.8f)));
    }
}

void SisterFight::girlsHitBoss(int count)
{
    ze::log("girlsHitBoss = %d", count);
    if (!m_boss)
        return;  // the boss has not arrived yet
    // Hits count at once, but the boss reacts only after kHitDelay. strikeBoss reads the total at
    // that moment, so two quick calls can both show in the first push.
    m_bossHits += hitsFor(count);
    sisterAttack();
    m_host.playNode()->runAction(ze::Sequence::create(ze::DelayTime::create(kHitDelay),
                                          ze::CallFunc::create([this] { strikeBoss(); })));
}

void SisterFight::strikeBoss()
{
    ze::Node* boss = m_boss;
    if (!boss)
        return;
    ze::log("boss %d struck, %d hits", m_bossIndex, m_bossHits);
    sound()->playWave("fruit_boss_hitted.mp3", false, 0);
    if (ze::Node* slash = m_slash) {
        // One slash node serves all strikes, so it is moved next to the boss's current place
        // before it plays.
        slash->setPosition(boss->getPositionX() + kSlashReach, boss->getPositionY());
        PlayAnimation::play(slash, "gongji1", false);
    }
    const BossLook& look = kBosses[m_bossIndex];
    const char* idle = look.idle;
    PlayAnimation::play(boss, look.hit, false, [boss, idle] { PlayAnimation::play(boss, idle, true); });
    // A slide still running would pull the boss towards its old target while the new one moves it.
    boss->stopActionByTag(kBossMoveTag);
    boss->runAction(ze::MoveTo::create(0.1f, bossPosition(m_bossHits)))->setTag(kBossMoveTag);
    // A strike can add up to 3 hits and step over the exact number, hence the >= test.
    if (m_bossHits >= kHitsPerBoss)
        nextBossEnters();
}

void SisterFight::nextBossEnters()
{
    // The index wraps, so the first boss follows the last. No new boss node is made: the index and
    // the count change now, while the node keeps its old look until the entrance has played.
    m_bossIndex = (m_bossIndex + 1) % kBossCount;
    m_bossHits = 0;
    ze::Node* entrance = addBossEnter(m_panelTop);
    sound()->playWave("fruit_boss_enter.mp3", false, 0);
    PlayAnimation::play(entrance, PlayAnimation::kFirstMovement, false, [this, entrance] {
        // The index and the hits are read when the entrance ends, so hits counted in the meantime
        // already show in the new boss's position.
        if (ze::Node* boss = m_boss) {
            const BossLook& look = kBosses[m_bossIndex];
            PlayAnimation::play(boss, look.idle, true);
            boss->stopActionByTag(kBossMoveTag);
            boss->runAction(ze::MoveTo::create(0.1f, bossPosition(m_bossHits)))->setTag(kBossMoveTag);
            if (ze::Node* shadow = boss->getChildByName("yingzi"))
                shadow->setPositionY(look.shadowY);
        }
        entrance->removeFromParent();
    });
}

void SisterFight::bossArrives()
{
    if (m_boss)
        return;
    ze::Node* boss = addBoss(m_panelTop);
    // addBoss places the figure for a story panel, so the play's own depth and position are set
    // over that.
    boss->setLocalZOrder(kOverPanelZ);
    boss->setPosition(kBossX, kBossY);
    m_boss = boss;
    m_bossIndex = 0;
    m_bossHits = 0;
    PlayAnimation::play(boss, kBosses[0].idle, true);
    if (ze::Sprite* shadow = PlayNodes::sprite(kShadowPicture, false)) {
        shadow->setPosition(-5, kBosses[0].shadowY);
        shadow->setOpacity(127);
        shadow->setScale(0.74f);
        // nextBossEnters finds the shadow by this name to fit its height to the next boss. As a
        // child of the boss it follows every slide.
        shadow->setName("yingzi");
        boss->addChild(shadow, -1);
    }
    if (m_sister)
        m_sister->setVisible(true);

    PlayAnimation::load(kSlashFile);
    ze::Node* slash = PlayAnimation::create("daoguang_act");
    slash->setScaleX(-1);
    m_panelTop->addChild(slash, 2);
    const ze::Vec2 sister = m_sister ? m_sister->getPosition() : kSisterRest;
    // The slash waits beside the sister until the first strike moves it.
    slash->setPosition(sister.x - 20, sister.y);
    m_slash = slash;
}

ze::Node* SisterFight::addSister(ze::Node* parent)
{
    PlayAnimation::load(kCutFile);
    ze::Node* sister = PlayAnimation::create("fruit_armature");
    sister->setScale(0.89f);
    // setScale sets both axes, so the mirrored x scale has to come after it or the flip would be
    // lost.
    sister->setScaleX(-0.89f);
    ze::Vec2 at = kSisterRest;
    if (ze::Node* nv = PlayNodes::find(m_panelTop, "nv")) {
        // The panel's own figure is hidden so that the sister does not appear twice; bossArrives
        // shows m_sister again.
        nv->setVisible(false);
        at = nv->getPosition();
    }
    if (m_panelTop)
        at = at + m_panelTop->getPosition();
    sister->setPosition(at);
    parent->addChild(sister);
    return sister;
}

ze::Node* SisterFight::addGirl(ze::Node* parent)
{
    ze::Node* girl = PlayNodes::loadLayout(kStoryGirlLayout);
    if (!girl)
        girl = ze::Node::create();
    girl->setPosition(kStoryGirlAt);
    parent->addChild(girl);
    return girl;
}

ze::Node* SisterFight::addBoss(ze::Node* parent) { return addAnimation(parent, kBossFile, "boss_act", kStoryBossAt, 0); }

ze::Node* SisterFight::addBossEnter(ze::Node* parent)
{
    // One step above the boss's depth, so the entrance covers the boss while its look changes.
    return addAnimation(parent, kBossEnterFile, "bossEnter_act", kBossEnterAt, kOverPanelZ + 1);
}
