/*
 * Shows what happens on the board: bursts and line effects, floating scores, hints, banners and
 * their sounds. attach must come first, because initEffect fills the effect layer with hidden
 * nodes that are later found again by tag. initScore must run before points are added, since
 * addScore runs its counting on that label. Flags in the session hold back repeated sounds, and
 * playingBomb0 also decides whether some line effects are drawn. Most effects end in a completion
 * callback that hides a pooled node or removes a temporary one.
 */
#include "Scene/PlayEffects.h"

#include <cmath>

#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Scene/GameBox.h"
#include "Scene/GoalPanel.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "Scene/SisterFight.h"
#include "Scene/SpriteWithHue.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// With 8 columns, column 3 of row 2 gets 100 + 3 + 16 = 119. The tags stay below kLineTagBase for
// boards of up to 100 cells.
constexpr int kBurstTagBase = 100;  // + col + row * cols
constexpr int kLineTagBase = 200;   // + pool index; award effects use the same tags
constexpr int kLinePoolSize = 10;

// A pooled effect waits hidden as well as transparent, so that the tree visit passes over it
// (and its bones) instead of walking an idle armature every frame.
void showPooled(ze::Node* effect, bool shown)
{
    effect->setOpacity(shown ? 255 : 0);
    effect->setVisible(shown);
}

// Per fruit kind 1..7: burst movement, hue factor of line effects, floating-score font index.
struct FruitLook {
    const char* burst;
    float hue;
    int font;
};
constexpr FruitLook kFruitLooks[7] = {
    {"zi", -0.5f, 4}, {"huang", 0.3f, 1}, {"lan", 1.25f, 2}, {"hong", 0.0f, 0},
    {"lv", 0.9f, 3},  {"wandou", 0.6f, 3}, {"mogu", 0.3f, 1},
};

struct HintLook {
    const char* picture;
    const char* sound;
};
// Indexed by the hint number given to labelTone, which plays nothing for a row with a null sound.
constexpr HintLook kHintLooks[8] = {
    {"f_hint/hint_amazing.png", "fruit_new_henz.ogg"}, {"f_hint/hint_cate.png", "fruit_new_nice.ogg"},
    {"f_hint/hint_cool.png", "fruit_new_chaogl.ogg"},  {"f_hint/hint_wonderful.png", nullptr},
    {"f_hint/hint_win.png", "fruit_new_buc.ogg"},      {"f_hint/hint_ready.png", "fruit_readygo.mp3"},
    {nullptr, "fruit_new_jianglsk.ogg"},               {"f_hint/hint_go.png", nullptr},
};

// The pictures of the line effect that take the fruit's hue, and the bones ("Layer%d") showing them.
struct HueBones {
    const char* picture;
    std::vector<int> bones;
};
const HueBones kHueBones[] = {
    {"zongxiangPNG/zongxiang.png", {5}},
    {"dian.png", {42}},
    {"zongxiangPNG/zha1.png", {43, 50, 32, 26, 12}},
    {"zongxiangPNG/zha2.png", {52, 24, 10}},
    {"zongxiangPNG/zha9.png", {48, 54, 8, 28, 22}},
};

const char* const kBurstFile = "putongxiaochu_/putongxiaochu_.ExportJson";
const char* const kLineFile = "zhadan_shu/zhadan_shu.ExportJson";
const char* const kAreaFile = "daxuanfen/daxuanfen.ExportJson";

SoundManager* sound() { return SoundManager::GetInstance(); }

std::string format(const char* pattern, int value) { return PlayNodes::format(pattern, value); }

// Kinds count from 1 and rows from 0, so kind 1 reads row 0. Other tile types give null, which
// callers must test for.
const FruitLook* fruitLook(int kind) { return isFruitKind(kind) ? &kFruitLooks[kind - 1] : nullptr; }

}  // namespace

void PlayEffects::attach(ze::Node* effectLayer, ze::Node* hintLayer)
{
    m_effectLayer = effectLayer;
    m_hintLayer = hintLayer;
}

// Without a board there is no clock to ask, and the answer is false.
bool PlayEffects::inAwardTime() const
{
    const GameBox* box = m_host.board();
    return box && box->clock.inAwardTime();
}

// Builds one burst for each cell, so that neighbouring cells can burst together, and ten shared
// line effects. The files are loaded first because PlayAnimation::create needs their data. Nodes
// wait hidden and off the board until an effect moves them into place.
void PlayEffects::initEffect()
{
    PlayAnimation::load(kBurstFile);
    PlayAnimation::load(kLineFile);
    for (int row = 0; row < session().rows; ++row) {
        for (int col = 0; col < session().cols; ++col) {
            ze::Node* burst = PlayAnimation::create("putongxiaochu_");
            burst->setPosition(-100, -100);
            PlayAnimation::play(burst, "zi", false);
            showPooled(burst, false);
            m_effectLayer->addChild(burst, 0, kBurstTagBase + col + row * session().cols);
        }
    }
    for (int i = 0; i < kLinePoolSize; ++i) {
        ze::Node* line = PlayAnimation::create("zhadan_shu");
        line->setPosition(-100, -100);
        showPooled(line, false);
        m_effectLayer->addChild(line, 0, kLineTagBase + i);
    }
}

void PlayEffects::initScore(ze::Node* panelTop)
{
    m_scoreLabel = PlayNodes::child(panelTop, "scorelabel");
    PlayNodes::setText(m_scoreLabel, format("%d", static_cast<int>(session().curScore)));
}

// Plays the sound and drops further requests on the same flag until the given seconds have passed,
// so a group of tiles cleared together is heard once. The timer keeps the flag's address, so the
// flag must live at least that long; a local variable will not do.
void PlayEffects::playThrottled(bool& flag, const char* file, float seconds)
{
    if (flag)
        return;
    flag = true;
    sound()->playWave(file, false, 0);
    bool* cleared = &flag;
    PlayNodes::after(m_host.playNode(), seconds, [cleared] { *cleared = false; });
}

void PlayEffects::playEffect0(const ze::Vec2& pos, int col, int row, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    // The cell's own burst is reused, so a second clear of the same cell restarts it. The count
    // and the sound below follow even when no burst is shown.
    if (ze::Node* burst = m_effectLayer->getChildByTag(kBurstTagBase + col + row * session().cols); burst && look) {
        showPooled(burst, true);
        burst->setPosition(pos);
        PlayAnimation::play(burst, look->burst, false, [burst] { showPooled(burst, false); });
    }
    ++m_effectCount;
    playThrottled(session().playingCommon, "fruit_common.wav", 0.15f);
}

// Returns the first pooled line that is not playing. With all ten busy it makes an extra one,
// without a pool tag, and sets created so that the caller knows to remove it afterwards.
ze::Node* PlayEffects::freeLineEffect(bool& created)
{
    for (int i = 0; i < kLinePoolSize; ++i) {
        ze::Node* line = m_effectLayer->getChildByTag(kLineTagBase + i);
        if (line && !PlayAnimation::isPlaying(line)) {
            created = false;
            return line;
        }
    }
    created = true;
    ze::Node* line = PlayAnimation::create("zhadan_shu");
    m_effectLayer->addChild(line);
    return line;
}

void PlayEffects::runLineEffect(const ze::Vec2& pos, TileType kind, float rotation)
{
    bool created = false;
    ze::Node* line = freeLineEffect(created);
    showPooled(line, true);
    setComboEffect(line, kind);
    line->setRotation(rotation);
    line->setPosition(pos);
    // The callback takes created by value, as it runs long after this method has returned. A
    // pooled line is just hidden, while an extra one leaves the layer, which brings the pool back
    // to ten.
    PlayAnimation::play(line, "Animation1", false, [line, created] {
        showPooled(line, false);
        if (created)
            line->removeFromParent();
    });
}

// Shows a combo tile going off. Recorded award effects start first and set playingBomb0 through
// their sound, so a row or column combo in the same call then returns without a line of its own; a
// cross or area combo still draws.
void PlayEffects::playEffect0(const ze::Vec2& pos, int comboKind, TileType kind)
{
    PlayAnimation::load(kLineFile);
    PlayAnimation::load(kAreaFile);
    if (!m_awardEffects.empty() && !session().playingBomb0) {
        for (const AwardEffect& record : m_awardEffects) {
            ze::Node* effect = m_effectLayer->getChildByTag(record.tag);
            if (!effect)
                continue;
            setComboEffect(effect, static_cast<TileType>(record.kind));
            effect->setRotation(record.rotation);
            effect->setPosition(record.x, record.y);
            // The delay runs on the effect itself, which stays hidden until its turn comes.
            PlayNodes::after(effect, record.delay, [effect] {
                showPooled(effect, true);
                PlayAnimation::play(effect, "Animation1", false, [effect] { showPooled(effect, false); });
            });
        }
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
    }
    switch (comboKind) {
    case COMBO_ROW:
    case COMBO_COLUMN:
        // For 0.1 s after a bomb sound, further row and column combos draw nothing at all, not
        // merely in silence.
        if (session().playingBomb0)
            return;
        ze::log("11111 = tileType = %d", static_cast<int>(kind));
        // The line effect stands upright when unrotated, so a column uses 0 degrees and a row 90.
        runLineEffect(pos, kind, comboKind == COMBO_ROW ? 90.0f : 0.0f);
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
        break;
    case COMBO_CROSS:
        ze::log("zha dan X");
        // Two lines make the cross. The second call finds the first line already playing and takes
        // another node. Here the flag holds back the sound alone.
        runLineEffect(pos, kind, 45);
        runLineEffect(pos, kind, -45);
        playThrottled(session().playingBomb0, "fruit_bomb0.wav", 0.1f);
        break;
    case COMBO_AREA: {
        ze::Node* bomb = PlayAnimation::create("daxuanfen");
        bomb->setPosition(pos);
        // Above the pooled effects, so that the bombs of a cascade draw together.
        m_effectLayer->addChild(bomb, 1);
        // Area bombs are not pooled; each one removes itself when its movement ends.
        PlayAnimation::play(bomb, "Animation1", false, [bomb] { bomb->removeFromParent(); });
        playThrottled(session().playingBomb1, "fruit_bomb1.wav", 0.1f);
        break;
    }
    default:
        break;
    }
}

void PlayEffects::setComboEffect(ze::Node* effect, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    if (!effect || !look)
        return;
    // For "lan" this is 1.25 * 3.14 = 3.925, and for "hong" it is 0.
    const float hue = look->hue * 3.14f;
    auto* armature = dynamic_cast<ze::Armature*>(effect);
    if (!armature) {
        PlayNodes::tintByHue(effect, hue);
        return;
    }
    for (const HueBones& entry : kHueBones) {
        for (int number : entry.bones) {
            ze::Bone* bone = armature->getBone(format("Layer%d", number));
            if (!bone)
                continue;
            // The picture is looked for among the loaded sprite frames first and then as a file.
            SpriteWithHue* skin = SpriteWithHue::createWithSpriteFrameName(entry.picture);
            if (!skin)
                skin = SpriteWithHue::create(entry.picture);
            if (!skin)
                continue;
            skin->setHue(hue);
            // The skin goes into display slot 1 and is switched to there, so a pooled line used
            // again gets the hue of its new fruit.
            bone->addDisplay(skin, 1);
            bone->changeDisplayWithIndex(1, true);
        }
    }
}

// Books the points of a cleared group and floats them over the board. In challenge mode the group
// scores twice: 30 points count at once and 40 more after 0.2 s, 70 in all, for the goals as well
// as the score. A kind that is no fruit returns before anything is booked.
void PlayEffects::actionHint(const ze::Vec2& pos, int score, TileType kind)
{
    const FruitLook* look = fruitLook(kind);
    if (!look) {
        ze::log("actionHint ==== NULL =============================================");
        return;
    }
    const bool challenge = session().curMode == CurMode_challenge;
    if (challenge) {
        ze::log("curScore = %d, score = %d", static_cast<int>(session().curScore), score);
        m_goals.updateProgress(score);
        m_goals.updatePanel(EMPTY, -1);
    }
    addScore(score);

    const std::string font = format("f_font/font_hint%d.fnt", look->font);
    // The font is captured by value because the challenge branch copies this lambda into a timer
    // that fires after the method has returned.
    auto floatScore = [font](ze::Node* parent, const ze::Vec2& at, int points, float scale, int z) {
        ze::Label* label = ze::Label::createWithBMFont(font, format("%d", points));
        if (!label)
            return;
        label->setPosition(at);
        label->setScale(scale);
        label->setOpacity(0);
        parent->addChild(label, z);
        // The three parts run together, so the label lives for the longest of them: it fades in
        // over 0.2 s, spins for 0.4 s and rises 60 units in 1.2 s before removing itself.
        label->runAction(ze::Sequence::create(
            ze::Spawn::create(ze::FadeIn::create(0.2f), ze::RotateBy::create(0.4f, 360), ze::MoveBy::create(1.2f, ze::Vec2(0, 60))),
            ze::RemoveSelf::create()));
    };
    // Floating scores of one font share a holder, so that a cascade draws each font in one batch.
    ze::Node* play = m_host.playNode();
    const std::string holderName = format("floatscores%d", look->font);
    ze::Node* holder = play->getChildByName(holderName);
    // A holder is made at the first score in its font and stays on the play node for later ones.
    if (!holder) {
        holder = ze::Node::create();
        play->addChild(holder, 5, holderName);
    }
    floatScore(holder, pos, score, inAwardTime() ? 1.3f : 1.0f, 0);

    if (challenge) {
        PlayNodes::after(play, 0.2f, [this, score, floatScore] {
            m_goals.updateProgress(score + 10);
            m_goals.updatePanel(EMPTY, -1);
            addScore(score + 10);
            // The boss is looked up when the timer fires, as there may be none by then.
            if (ze::Node* boss = m_fight.boss())
                floatScore(boss, ze::Vec2(0, 30), score + 10, 1.0f, 105);
        });
    }
}

// Counts the points up in 25 ticks instead of adding them at once: 40 points add 1.6 per tick.
// session().curScore therefore reaches the full sum only after the last tick. Overlapping calls
// add up correctly because each tick adds to the current score and does not set it.
void PlayEffects::addScore(int points)
{
    const float step = static_cast<float>(points) / 25;
    ze::Node* label = m_scoreLabel;
    auto tick = ze::CallFunc::create([label, step] {
        session().curScore += step;
        const float whole = std::floor(session().curScore);
        // A fraction above 0.4 shows as the next whole number, so 41.6 reads 42 and 41.3 reads 41.
        // This also hides the rounding error of the steps, where a sum of 39.999 should read 40.
        const int shown = static_cast<int>(whole) + (session().curScore - whole > 0.4f ? 1 : 0);
        PlayNodes::setText(label, format("%d", shown));
    });
    label->runAction(ze::Repeat::create(ze::Sequence::create(ze::DelayTime::create(0.01f), tick), 25));
}

// Shows one of the hint pictures, or for kAwardTime an animated banner. The banner does more than
// decorate: its end sets the clock to StarsDue, which the award time waits for.
void PlayEffects::labelTone(int hint)
{
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    const ze::Vec2 centre = m_host.playNode()->convertToNodeSpace(ze::Vec2(win.width / 2, win.height / 2));
    if (hint == kAwardTime) {
        PlayAnimation::load("jianglishike_act/jianglishike_act.ExportJson");
        ze::Node* banner = PlayAnimation::create("jianglishike_act");
        banner->setPosition(centre);
        m_hintLayer->addChild(banner);
        // Silencing comes before the banner's own sound, which would otherwise be cut off too.
        sound()->stopAllWave();
        sound()->playWave(kHintLooks[kAwardTime].sound, false, 0);
        // The 1.6 s count when the banner's animation is missing, so the award time moves on
        // either way.
        PlayAnimation::play(banner, "Animation1", false, [this, banner] {
            if (GameBox* box = m_host.board())
                box->clock.setAward(AwardTime::StarsDue);
            banner->removeFromParent();
        }, 1.6f);
        return;
    }
    if (hint < 0 || hint > 7)
        return;
    ze::Sprite* picture = PlayNodes::sprite(kHintLooks[hint].picture, true);
    if (kHintLooks[hint].sound)
        sound()->playWave(kHintLooks[hint].sound, false, 0);
    ze::log("---------------------------------------------------kReadygo_Go");
    picture->setPosition(centre);
    picture->setOpacity(0);
    m_hintLayer->addChild(picture, 4);
    // The picture lasts 0.9 s: 0.2 fading in, 0.5 rising 40 units and 0.2 fading out. The ready
    // hint then calls labelTone again for the go picture.
    picture->runAction(ze::Sequence::create(ze::FadeIn::create(0.2f), ze::EaseSineIn::create(ze::MoveBy::create(0.5f, ze::Vec2(0, 40))),
                                            ze::FadeOut::create(0.2f), ze::CallFunc::create([this, picture, hint] {
                                                picture->removeFromParent();
                                                if (hint == kReady)
                                                    labelTone(kGo);
                                            })));
    // Runs beside the sequence above. Scaling by 1.2 and then by 1 / 1.2 brings the picture back
    // to its starting size.
    picture->runAction(ze::Sequence::create(ze::ScaleBy::create(0.2f, 1.2f), ze::ScaleBy::create(0.2f, 1 / 1.2f)));
}

void PlayEffects::playHint(const std::list<BoxTile*>& tiles)
{
    sound()->playWave("fruit_hint.wav", false, 0);
    PlayAnimation::load("hint_act/hint_act.ExportJson");
    for (BoxTile* tile : tiles) {
        ze::Node* hint = PlayAnimation::create("hint_act");
        hint->setPosition(tile->piexlPosition() - ze::Vec2(0, 3));
        m_hintLayer->addChild(hint);
        // The hints loop, so they have no end of their own and stay until clearHints.
        PlayAnimation::play(hint, "Animation1", true);
    }
}

// Empties the whole hint layer, which labelTone's banner and pictures share with the tile hints.
void PlayEffects::clearHints() { m_hintLayer->removeAllChildren(); }
