/*
 * Builds the marker sprite with its portrait and keeps it in motion through engine actions. A new
 * marker is placed, faded in, added to its parent under a tag and name for later lookup, and
 * handed to the bob. Travelling clears the running actions, moves to the new resting place, then
 * starts the bob again from there. No state is kept here: the node and its actions hold all of it.
 */
#include "Scene/MapMarker.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kBobActionTag = 0x6d6b;
const ze::Vec2 kPortraitAt(33, 41.5f);
constexpr float kPortraitScale = 0.68f;
}  // namespace

ze::Sprite* MapMarker::create(ze::Node* parent, const ze::Vec2& buttonCentre, int portrait)
{
    ze::Sprite* marker = ze::Sprite::create("f_map/map_head.png");
    if (!marker) {
        ze::log("MapMarker: f_map/map_head.png is missing; the map shows no marker");
        return nullptr;
    }
    marker->setPosition(restOver(buttonCentre));
    marker->setOpacity(0);
    marker->runAction(ze::FadeIn::create(kFadeSeconds));
    char picture[48];
    std::snprintf(picture, sizeof picture, "f_firstlogin/firstlogin_head%d.png", portrait);
    if (ze::Sprite* face = ze::Sprite::create(picture)) {
        face->setPosition(kPortraitAt);
        face->setScale(kPortraitScale);
        face->setOpacity(0);
        face->runAction(ze::FadeIn::create(kFadeSeconds));
        marker->addChild(face, 0, kPortraitName);
    } else {
        ze::log("MapMarker: the portrait %s is missing; the marker shows none", picture);
    }
    marker->setName(kName);
    parent->addChild(marker, kZOrder, kTag);
    bob(marker);
    return marker;
}

void MapMarker::bob(ze::Node* marker)
{
    // Clearing by tag lets a repeated call replace the bob instead of stacking a second one, and
    // leaves a running fade alone.
    marker->stopActionByTag(kBobActionTag);
    ze::Action* bobbing = ze::RepeatForever::create(ze::Sequence::create(
        ze::MoveBy::create(kBobSeconds, ze::Vec2(0, -kBob)), ze::MoveBy::create(kBobSeconds, ze::Vec2(0, kBob))));
    bobbing->setTag(kBobActionTag);
    marker->runAction(bobbing);
}

void MapMarker::travel(ze::Node* marker, const ze::Vec2& buttonCentre, float seconds, bool fadeIn,
                       std::function<void()> arrived)
{
    // This also drops an unfinished earlier trip, so that trip's arrived callback does not run.
    marker->stopAllActions();
    if (fadeIn) {
        marker->setOpacity(0);
        marker->runAction(ze::FadeIn::create(kFadeSeconds));
    }
    // MoveTo has an absolute target, so a marker stopped in mid-dip still ends exactly at its
    // resting place.
    marker->runAction(ze::Sequence::create(ze::EaseSineOut::create(ze::MoveTo::create(seconds, restOver(buttonCentre))),
                                           ze::CallFunc::create([marker, arrived = std::move(arrived)] {
                                               bob(marker);
                                               if (arrived)
                                                   arrived();
                                           })));
}
