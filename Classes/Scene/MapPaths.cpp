/*
 * Works out where the dots between two buttons go and adds them to the map, either at once or
 * spread over time. Both ways share the same placement and the same dot maker; the timed one wraps
 * each dot in a callback followed by a delay. Buttons too close together yield no dots and a count
 * of 0.
 */
#include "Scene/MapPaths.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kGrowingLengthCut = 4;
}

std::vector<ze::Vec2> MapPaths::dotCentres(const ze::Vec2& from, const ze::Vec2& to, bool growing)
{
    const ze::Vec2 line = to - from;
    const float length = line.length();
    // At length 176 this leaves 100, so 5 dots at distances 48, 68, 88, 108 and 128. Coinciding
    // centres give -76 and return before anything is divided by the length.
    const float open = length - 2 * kClearance;
    std::vector<ze::Vec2> dots;
    if (open < 0)
        return dots;
    // A hair of slack: a gap of exactly 96 measured through a square root may come out a
    // rounding error short.
    const int count = static_cast<int>(open / kDotSpacing + 1e-4f);
    if (count == 0)
        return dots;
    // The lead is a fraction of the line. At length 176 a growing path starts 38 / 172 * 176,
    // about 38.9 units out, instead of 38.
    const float lead = kClearance / (growing ? length - kGrowingLengthCut : length);
    dots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        dots.push_back(from + line * (lead + (static_cast<float>(i) + 0.5f) * open / static_cast<float>(count) / length));
    return dots;
}

void MapPaths::addDot(ze::Node* parent, const ze::Vec2& centre, int index)
{
    char picture[32];
    std::snprintf(picture, sizeof picture, "f_map/map_x%d.png", index % 2);
    ze::Sprite* dot = ze::Sprite::create(picture);
    if (!dot) {
        ze::log("MapPaths: the path dot %s is missing; the path has a gap", picture);
        return;
    }
    // Scales the fraction to the jitter range: 0 gives -2.5 and 0.5 gives no offset.
    const float offset = static_cast<float>(ze::CRandom::fraction()) * 2 * kJitter - kJitter;
    dot->setPosition(centre + ze::Vec2(0, offset));
    parent->addChild(dot, kDotZOrder, kDotName);
}

int MapPaths::build(ze::Node* parent, const ze::Vec2& from, const ze::Vec2& to)
{
    const std::vector<ze::Vec2> dots = dotCentres(from, to, false);
    for (size_t i = 0; i < dots.size(); ++i)
        addDot(parent, dots[i], static_cast<int>(i));
    return static_cast<int>(dots.size());
}

int MapPaths::grow(ze::Node* runner, ze::Node* parent, const ze::Vec2& from, const ze::Vec2& to)
{
    const std::vector<ze::Vec2> dots = dotCentres(from, to, true);
    if (dots.empty())
        return 0;
    // The delay follows its dot: with 5 dots the step is 0.24 s, the first appears at the start
    // and the last after 0.96 s.
    const float step = kGrowSeconds / static_cast<float>(dots.size());
    std::vector<ze::FiniteTimeAction*> steps;
    steps.reserve(2 * dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        const ze::Vec2 centre = dots[i];
        const int index = static_cast<int>(i);
        // Captures copies, because the dots vector is gone by the time the callback runs; parent
        // must still be alive then.
        steps.push_back(ze::CallFunc::create([parent, centre, index] { addDot(parent, centre, index); }));
        steps.push_back(ze::DelayTime::create(step));
    }
    runner->runAction(ze::Sequence::createWithVector(steps));
    return static_cast<int>(dots.size());
}
