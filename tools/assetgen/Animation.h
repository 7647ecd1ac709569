#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Palette.h"
#include "Recipe.h"

namespace assetgen {

// A skeletal animation export file described by an "anim NAME.ExportJson" recipe:
//
//   anim f_armature/hint_act/hint_act.ExportJson
//     fps 30
//     armature hint_act
//     bone ring frame=hint_act/ring.png z=1          # displays: frame=a,b  image=f  arm=A  empty=N
//     bone hand parent=ring x=10 y=-20 frame=hint_act/hand.png ax=0.3 ay=0.9
//     move Animation1 dur=30 loop=1 tween=sineEaseInOut color=yellow
//     key ring 0 s=0.9 op=200
//     key ring,hand 15 s=1.1                         # several bones at once
//     wave hand dy 0 6 15                            # rest+0, rest+6, ... every 15 frames
//     for c,y zi,10|lan,20                           # the lines up to "next" once per value: $c, $y,
//     key dot$c 4+$k y=$y*2                          #   $k (0, 1, ...), $K (1, 2, ...); values may be sums of products
//     next
//     bake burst sheet=f_armature/burst/burst0.plist keep=hand   # see AnimBake
//
// Keyframe values: x y (absolute) or dx dy (from the rest position), rot (degrees, clockwise),
// s / sx sy, op (0..255), color (palette name), show (display index, -1 none), z, tween.
// A value a key leaves out is the one the bone had at its previous key in the same movement
// (the rest pose for the first), so keys only say what changes.
struct AnimPose {
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0, op = 255;
    Rgba color{1, 1, 1, 1};
    int display = 0;
    int z = 0;
};

struct AnimDisplay {
    enum class Kind { Empty, Frame, Image, Armature } kind = Kind::Empty;
    std::string name;
    double x = 0, y = 0, ax = 0.5, ay = 0.5, sx = 1, sy = 1, rot = 0;
};

struct AnimBone {
    std::string name;
    int parent = -1;
    AnimPose rest;
    std::vector<AnimDisplay> displays;
};

struct AnimKey {
    int frame = 0;
    AnimPose pose;
    std::string tween;  // empty: the movement's
};

struct AnimTrack {
    int bone = 0;
    std::vector<AnimKey> keys;  // in frame order
};

struct AnimMovement {
    std::string name;
    int duration = 0;
    bool loop = false;
    std::string tween = "linear";
    std::vector<AnimTrack> tracks;
};

// "bake BONE sheet=PLIST keep=a,b fps=N": the file holds the armature as a flipbook. Every bone
// but the kept ones becomes the one bone BONE, showing at each frame of each movement a picture
// of what those bones drew there (one quad where they drew many), packed into the sheet PLIST (a
// sheet of pictures or one of its own). Kept bones stay as they are: bake into the sheet their
// frames are in, and the armature draws from one texture. fps (a whole multiple of the file's)
// samples the movements that often, the file then counting its frames at that rate: a game
// ticking at 60 Hz shows a 30 fps movement's in-between poses, which a flipbook at 30 would hold.
struct AnimBake {
    std::string bone;
    std::string sheet;
    std::vector<std::string> keep;
    double fps = 0;  // 0: the file's
    std::string where;
};

struct AnimArmature {
    std::string name;
    std::vector<AnimBone> bones;
    std::vector<AnimMovement> movements;
    std::optional<AnimBake> bake;

    int boneIndex(const std::string& bone) const;
    // The pose of a bone at a frame of a movement (null: the rest pose), as the engine plays it.
    AnimPose poseAt(const AnimMovement* movement, int bone, double frame) const;
};

struct Animation {
    std::string file;
    double frameRate = 60;
    std::vector<AnimArmature> armatures;

    // Reads the recipe; problems are reported with their line and the file is refused.
    static bool parse(const Recipe& recipe, const Palette& palette, Animation& out);
    // Every sprite-frame and picture name the displays use.
    std::vector<std::string> frameNames() const;
    std::vector<std::string> imageNames() const;
};

}  // namespace assetgen
