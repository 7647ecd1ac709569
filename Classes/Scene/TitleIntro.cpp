/*
 * Starts the title's entrance in one call: logo, girl, shadow and sounds are set going together
 * and then run side by side as engine actions. They are kept in step by their durations alone, so
 * a changed time in one sequence has to be matched in the others. The logo is made first because
 * the girl's callback reads its position. A delayed action on the title then adds the fireworks,
 * which each keep themselves going by scheduling their next burst.
 */
#include "Scene/TitleIntro.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "Data/SoundManager.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using ze::Vec2;

namespace {

const Vec2 kLogoArmaturePosition(263, 344);
constexpr float kLogoDropSeconds = 1.2f;
constexpr float kLogoRestBelowTop = 170;  // the logo comes to rest this far below the top
constexpr float kGirlJump = 150;

void playEffect(const char* file)
{
    SoundManager::GetInstance()->playWave(file, false, 0);
}

// The list is copied because an initializer_list's array does not outlive the call, while the
// action runs later. Only the pointers are copied, so the names must be literals or live as long.
ze::CallFunc* effects(std::initializer_list<const char*> files)
{
    std::vector<const char*> list(files);
    return ze::CallFunc::create([list] {
        for (const char* file : list)
            playEffect(file);
    });
}

// The title logo falls from above the screen and bounces to rest near the top.
ze::Node* dropLogo(ze::Node* title)
{
    ze::Sprite* logo = PlayNodes::sprite(TitleIntro::kLogoPicture, true);
    logo->setName(TitleIntro::kLogoName);
    // The window's top centre in the title's own coordinates (a shorter screen scales the title).
    const ze::Size win = ze::Director::getInstance()->getWinSize();
    const Vec2 topCentre = title->convertToNodeSpace(Vec2(win.width / 2, win.height));
    const float height = logo->getContentSize().height;
    logo->setPosition(topCentre.x, topCentre.y + height + 100);
    title->addChild(logo);
    // The fall undoes the start offset and adds the rest distance: a logo 200 high starts 300
    // above the top, moves down 470 and rests 170 below it.
    logo->runAction(ze::EaseBounceOut::create(
        ze::MoveBy::create(kLogoDropSeconds, Vec2(0, -(height + 100 + kLogoRestBelowTop)))));
    return logo;
}

// The logo is held by plain pointer until the jump movement ends, so it must live that long.
void jumpGirl(ze::Node* girl, ze::Node* logo)
{
    PlayAnimation::play(girl, "fengmiandongz2", false, [girl, logo] {
        PlayAnimation::play(girl, "daiji", true);
        ze::log("posy = %f", logo->getPositionY());
    });
    // Up by 1/6 s, sounds at about 0.93 s, falling from about 0.97 s and landing at 1.3 s. Both
    // moves use kGirlJump, so she ends where she began.
    girl->runAction(ze::Sequence::create(
        ze::EaseSineOut::create(ze::MoveBy::create(1.0f / 6, Vec2(0, kGirlJump))), ze::DelayTime::create(0.76666665f),
        effects({"fruit_fengmian.mp3", "fruit_gril_cut.wav", "fruit_common.wav"}), ze::DelayTime::create(0.033333335f),
        ze::EaseSineOut::create(ze::MoveBy::create(1.0f / 3, Vec2(0, -kGirlJump))), effects({"fruit_new_piaol.ogg"}),
        nullptr));
}

// One firework: after its first delay it shows, bursts with its sound and hides again, then
// waits its period and bursts again, for as long as the title lives.
void launchFirework(ze::Node* firework, float period)
{
    firework->setVisible(true);
    playEffect("fruit_firework.mp3");
    PlayAnimation::play(firework, PlayAnimation::kFirstMovement, false, [firework, period] {
        firework->setVisible(false);
        // The next burst is scheduled from the end of this one, so bursts start one movement plus
        // one period apart. The call comes from an action, so the repeats do not nest.
        firework->runAction(ze::Sequence::create(ze::DelayTime::create(period), ze::CallFunc::create([firework, period] {
                                                     launchFirework(firework, period);
                                                 }),
                                                 nullptr));
    });
}

}  // namespace

void TitleIntro::play(ze::Node* title, ze::Node* panel)
{
    ze::Node* logoArmature = PlayNodes::child(panel, "logoarmature");
    logoArmature->setPosition(kLogoArmaturePosition);
    logoArmature->setScale(0);  // kept hidden: the picture logo below is the one shown
    PlayAnimation::play(logoArmature, "loogotarvemoli", false);
    ze::Node* logo = dropLogo(title);

    PlayAnimation::play(PlayNodes::child(panel, "zhakai"), "zhakai", false);
    playEffect("fruit_new_jump.ogg");

    jumpGirl(PlayNodes::child(panel, "girlarmature"), logo);

    ze::Node* shadow = PlayNodes::child(panel, "f_fm_y1");
    ze::ScaleBy* shrink = ze::ScaleBy::create(1.0f / 6, 0.9f);
    // Timed to the girl's jump: the shadow shrinks in the 1/6 s she rises, waits until about 1.13
    // s and is back to its size at 1.3 s, as she lands.
    shadow->runAction(ze::Sequence::create(shrink, ze::DelayTime::create(0.96666664f), shrink->reverse(), nullptr));

    // The wait runs on the title but the fireworks go into the panel's layers, so the panel must
    // still be there after kFireworksAfter.
    title->runAction(ze::Sequence::create(ze::DelayTime::create(kFireworksAfter),
                                          ze::CallFunc::create([panel] { addFireworks(panel); }), nullptr));
}

void TitleIntro::addFireworks(ze::Node* panel)
{
    struct Place {
        const char* layer;
        Vec2 base;
        float scale;
        uint8_t opacity;
    };
    // The second and third places are smaller and fainter than the first, and share one layer.
    static const Place kPlaces[] = {
        {"fireworkLayer1", Vec2(364, 755), 1.0f, 255},
        {"fireworkLayer", Vec2(133, 698), 0.7f, 204},
        {"fireworkLayer", Vec2(300, 608), 0.6f, 178},
    };
    PlayAnimation::load(kFireworkFile);
    int i = 0;
    for (const Place& place : kPlaces) {
        ze::Node* firework = PlayAnimation::create(kFireworkArmature);
        // Hidden until launchFirework shows it after its first delay.
        firework->setVisible(false);
        firework->setScale(place.scale);
        firework->setOpacity(place.opacity);
        const auto offset = [] { return static_cast<float>(ze::CRandom::fraction() * 20 - 10); };
        // Two statements fix the order of the draws, x before y; as arguments of one call their
        // order would be open. A draw of 0.25 gives an offset of -5.
        const float dx = offset();
        const float dy = offset();
        firework->setPosition(place.base + Vec2(dx, dy));
        PlayNodes::child(panel, place.layer)->addChild(firework);

        // The first delays are staggered by half a second per place: for i = 2 a draw of 0.5 gives
        // 1.25 s. The period is drawn once and kept for all repeats of that firework.
        const auto first = static_cast<float>(0.5 * i + ze::CRandom::fraction() * 0.5);
        const auto period = static_cast<float>(5 + ze::CRandom::fraction() * 0.5);
        firework->runAction(ze::Sequence::create(
            ze::DelayTime::create(first), ze::CallFunc::create([firework, period] { launchFirework(firework, period); }),
            nullptr));
        ++i;
    }
}
