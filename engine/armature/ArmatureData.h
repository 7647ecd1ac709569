#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace ze {

// The parsed contents of an animation export file; shared, read-only, by every armature made
// from it (an armature keeps its data alive even after the data manager was cleared).

struct DisplayData {
    enum class Kind { Empty, Frame, Image, Armature };
    Kind kind = Kind::Empty;
    std::string name;  // frame name, picture file or child armature name
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 scale{1, 1};
    float rotation = 0;
};

struct BonePose {

    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, clockwise
    float opacity = 255;
    Color3B color;
    int display = 0;  // -1: nothing shown
    int z = 0;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of a bone listed earlier
    BonePose rest;
    std::vector<DisplayData> displays;
};

// How the pose moves from a keyframe to the next: an easing curve, or held until the next one.
using EaseFunction = float (*)(float);

struct KeyFrame {
    int frame = 0;
    BonePose pose;
    EaseFunction ease = nullptr;  // null: hold
};

struct MovementBoneData {
    int bone = 0;
    std::vector<KeyFrame> frames;  // in frame order, at least one
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int bone = -1;  // -1: the armature's root
};

struct MovementData {
    std::string name;
    int duration = 0;  // frames
    bool loop = false;
    std::vector<MovementBoneData> bones;
    std::vector<FrameEventData> events;  // in frame order
};

struct ArmatureData {
    std::string name;
    std::string fileName;
    float frameRate = 60;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const;
    int movementIndex(const std::string& movementName) const;
};

}  // namespace ze
