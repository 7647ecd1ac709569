/*
 * Turns a parsed animation into JSON text and stores it under the output directory. toJson() nests
 * armatures, bones, displays, movements, tracks and keys in one pass, and the small helpers above
 * it format single values. Poses are written as differences, a bone's rest from the identity pose
 * and a key from its bone's rest, so a reader needs the rest pose to complete a key. Numbers are
 * compared in their written form, which keeps rounding noise out of the file.
 */
#include "AnimationWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

std::string num(double v) {
    char buf[32];
    // Values that would round to zero are replaced by 0.0, so -0.0004 gives "0" and not "-0".
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    std::string s = buf;
    // The text always has three decimals here, so stripping zeros stops at the point at the
    // latest: 100 goes "100.000", "100.", "100", and 0.5 ends as "0.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only these two characters get a backslash; other bytes are copied unchanged, so UTF-8
        // names pass through whole.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Maps 0..1 to 0..255 by rounding, with values outside clamped: 0.5 is 127.5 and gives 128.
int byte(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

bool sameColor(const Rgba& a, const Rgba& b) {
    // Alpha is not compared because poseMembers() does not write it.
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b);
}

// The members of a pose that differ from the base, each as ', "key": value'.
std::string poseMembers(const AnimPose& p, const AnimPose& base) {
    // Each member starts with a comma, so the caller must already have written one member of the
    // object. Comparing through num() drops differences the file could not show: x 10.0001 against
    // 10 writes nothing. Pairs go out whole even when only one half differs.
    std::ostringstream o;
    if (num(p.x) != num(base.x) || num(p.y) != num(base.y))
        o << ", \"position\": [" << num(p.x) << ", " << num(p.y) << "]";
    if (num(p.sx) != num(base.sx) || num(p.sy) != num(base.sy))
        o << ", \"scale\": [" << num(p.sx) << ", " << num(p.sy) << "]";
    if (num(p.rot) != num(base.rot)) o << ", \"rotation\": " << num(p.rot);
    if (std::lround(p.op) != std::lround(base.op)) o << ", \"opacity\": " << std::lround(p.op);
    if (!sameColor(p.color, base.color))
        o << ", \"color\": [" << byte(p.color.r) << ", " << byte(p.color.g) << ", " << byte(p.color.b) << "]";
    if (p.display != base.display) o << ", \"display\": " << p.display;
    if (p.z != base.z) o << ", \"z\": " << p.z;
    return o.str();
}

std::string display(const AnimDisplay& d) {
    // Indexed by AnimDisplay::Kind, so the order must match the enum's.
    static const char* kinds[] = {"empty", "frame", "image", "armature"};
    std::ostringstream o;
    o << "{ \"" << kinds[int(d.kind)] << "\": " << (d.kind == AnimDisplay::Kind::Empty ? "true" : quoted(d.name));
    // The values tested here and below are AnimDisplay's defaults; a change to those defaults has
    // to be made here too.
    if (d.x != 0 || d.y != 0) o << ", \"position\": [" << num(d.x) << ", " << num(d.y) << "]";
    if (d.ax != 0.5 || d.ay != 0.5) o << ", \"anchor\": [" << num(d.ax) << ", " << num(d.ay) << "]";
    if (d.sx != 1 || d.sy != 1) o << ", \"scale\": [" << num(d.sx) << ", " << num(d.sy) << "]";
    if (d.rot != 0) o << ", \"rotation\": " << num(d.rot);
    return o.str() + " }";
}

std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
    return out + "]";
}

}  // namespace

std::string AnimationWriter::toJson(const Animation& anim, const std::vector<std::string>& sheets) {
    std::ostringstream o;
    o << "{\n  \"frameRate\": " << num(anim.frameRate) << ",\n  \"sheets\": " << list(sheets)
      << ",\n  \"images\": " << list(anim.imageNames()) << ",\n  \"armatures\": [";
    const AnimPose identity;
    for (size_t ai = 0; ai < anim.armatures.size(); ++ai) {
        const AnimArmature& a = anim.armatures[ai];
        o << (ai ? "," : "") << "\n    { \"name\": " << quoted(a.name) << ",\n      \"bones\": [";
        for (size_t bi = 0; bi < a.bones.size(); ++bi) {
            const AnimBone& b = a.bones[bi];
            // Parents are written by name, with an empty name for a root bone, so bone names must
            // be unique within an armature.
            o << (bi ? "," : "") << "\n        { \"name\": " << quoted(b.name) << ", \"parent\": "
              << quoted(b.parent < 0 ? "" : a.bones[size_t(b.parent)].name) << poseMembers(b.rest, identity)
              << ", \"displays\": [";
            for (size_t di = 0; di < b.displays.size(); ++di) o << (di ? ", " : "") << display(b.displays[di]);
            o << "] }";
        }
        o << "\n      ],\n      \"movements\": [";
        for (size_t mi = 0; mi < a.movements.size(); ++mi) {
            const AnimMovement& m = a.movements[mi];
            o << (mi ? "," : "") << "\n        { \"name\": " << quoted(m.name) << ", \"duration\": " << m.duration
              << ", \"loop\": " << (m.loop ? "true" : "false") << ", \"tween\": " << quoted(m.tween)
              << ",\n          \"bones\": {";
            for (size_t ti = 0; ti < m.tracks.size(); ++ti) {
                const AnimTrack& t = m.tracks[ti];
                const AnimPose& rest = a.bones[size_t(t.bone)].rest;
                // Tracks become members of an object keyed by bone name, so a movement should hold
                // one track per bone.
                o << (ti ? "," : "") << "\n            " << quoted(a.bones[size_t(t.bone)].name) << ": [";
                for (size_t ki = 0; ki < t.keys.size(); ++ki) {
                    const AnimKey& k = t.keys[ki];
                    // The base is the rest pose, not the previous key. With rest x=10, a key at
                    // x=20 followed by one back at x=10 writes a position for the first and none
                    // for the second.
                    o << (ki ? ", " : "") << "{ \"frame\": " << k.frame << poseMembers(k.pose, rest);
                    // Without a tween member the key uses the movement's.
                    if (!k.tween.empty()) o << ", \"tween\": " << quoted(k.tween);
                    o << " }";
                }
                o << "]";
            }
            o << "\n          } }";
        }
        o << "\n      ] }";
    }
    o << "\n  ]\n}\n";
    return o.str();
}

bool AnimationWriter::write(const Animation& anim, const std::vector<std::string>& sheets, const std::string& outDir) {
    std::filesystem::path path = std::filesystem::path(outDir) / anim.file;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << toJson(anim, sheets);
    // A failed open leaves the stream in a failed state, so this check also covers a directory
    // that could not be created.
    if (!out) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace assetgen
