/*
 * Turns a recipe's text commands into armatures with bones, movements and keyed tracks, and works
 * out a bone's pose at a given frame. Animation::parse first unrolls loops into a flat list of
 * commands, replacing variables and sums, and then feeds them in order to a Parser. Lines act on
 * the latest armature and the open movement, so their order matters. Key lines are only collected
 * at first; closing the movement sorts them and builds the tracks that poseAt later reads. Most
 * errors are printed and parsing goes on, with the failure returned at the end.
 */
#include "Animation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <regex>
#include <set>

#include "Easing.h"

namespace assetgen {

// Gives -1 for an unknown name. The index is what parents and tracks store, so bones must not be
// reordered once other lines have referred to them.
int AnimArmature::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return int(i);
    return -1;
}

// A bone without a track in the movement stays at rest. Before the first key and after the last
// one the pose of that key holds. The keys must be non-empty and in rising frame order, which
// closeMovement sees to, and bone must be a valid index.
AnimPose AnimArmature::poseAt(const AnimMovement* movement, int bone, double frame) const {
    if (!movement) return bones[size_t(bone)].rest;
    for (const AnimTrack& track : movement->tracks) {
        if (track.bone != bone) continue;
        const std::vector<AnimKey>& keys = track.keys;
        if (frame <= keys.front().frame) return keys.front().pose;
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const AnimKey &a = keys[i], &b = keys[i + 1];
            // A frame exactly on a key belongs to the stretch that starts there, so a new display
            // shows from its own frame on.
            if (frame >= b.frame) continue;
            // The tween of the earlier key shapes the way to the next one, with the movement's
            // tween as the fallback. With keys at 0 and 10, frame 4 gives 0.4 before easing. Keys
            // never share a frame, so the divisor is not zero.
            double t = Easing::apply(a.tween.empty() ? movement->tween : a.tween, (frame - a.frame) / (b.frame - a.frame));
            auto mix = [t](double p, double q) { return p + (q - p) * t; };
            // Starting from a copy of the earlier key leaves display and z as they are there: they
            // switch at the next key and are not blended.
            AnimPose p = a.pose;
            p.x = mix(a.pose.x, b.pose.x);
            p.y = mix(a.pose.y, b.pose.y);
            p.sx = mix(a.pose.sx, b.pose.sx);
            p.sy = mix(a.pose.sy, b.pose.sy);
            p.rot = mix(a.pose.rot, b.pose.rot);
            // A tween may run past its end values, so the result is kept within 0..255.
            p.op = std::clamp(mix(a.pose.op, b.pose.op), 0.0, 255.0);
            p.color = {mix(a.pose.color.r, b.pose.color.r), mix(a.pose.color.g, b.pose.color.g),
                       mix(a.pose.color.b, b.pose.color.b), 1};
            return p;
        }
        return keys.back().pose;
    }
    return bones[size_t(bone)].rest;
}

namespace {

std::string substitute(std::string s, const std::map<std::string, std::string>& vars) {
    // Longer names first, so "$xy" is not taken for "$x" followed by "y".
    std::vector<std::pair<std::string, std::string>> byLength(vars.begin(), vars.end());
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
    // The search goes on behind the inserted value, so a value that contains its own name does not
    // loop for ever.
    for (const auto& [name, value] : byLength)
        for (size_t p = s.find(name); p != std::string::npos; p = s.find(name, p + value.size()))
            s.replace(p, name.size(), value);
    return s;
}

// Empty pieces are kept: "a,,b" gives three, and an empty string gives one empty piece. The result
// is never empty, which the loops in unroll rely on.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

// "a{1..3}.png,b.png" -> a1.png a2.png a3.png b.png
std::vector<std::string> expandNames(const std::string& list) {
    static const std::regex rangeRe("\\{([0-9]+)\\.\\.([0-9]+)\\}");
    std::vector<std::string> out;
    for (const std::string& item : split(list, ',')) {
        std::smatch m;
        if (!std::regex_search(item, m, rangeRe)) {
            out.push_back(item);
            continue;
        }
        // Both ends are included, and a range that runs downwards gives no names. Numbers are
        // written anew, so "{01..03}" gives 1, 2, 3 without the zeros. Only the first range in a
        // name is expanded.
        for (int i = std::stoi(m[1].str()); i <= std::stoi(m[2].str()); ++i)
            out.push_back(m.prefix().str() + std::to_string(i) + m.suffix().str());
    }
    return out;
}

// "3*4+-2": a value built inside a loop, as sums of products; anything else is kept as it is.
std::string evaluate(const std::string& v) {
    // Needs at least one * or +, so plain numbers and file names pass through untouched. A minus
    // is only a sign: "5-2" does not match and stays text.
    static const std::regex exprRe("^-?[0-9.]+([*+]-?[0-9.]+)+$");
    if (!std::regex_match(v, exprRe)) return v;
    double sum = 0;
    // Splitting at + first and at * inside each term gives products precedence: "3*4+-2" becomes
    // 12 and -2, together 10.
    for (const std::string& term : split(v, '+')) {
        double product = 1;
        for (const std::string& factor : split(term, '*')) product *= std::atof(factor.c_str());
        sum += product;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", sum);
    return buf;
}

// Unrolls "for VAR a|b|c" ... "next" blocks (they may nest).
bool unroll(const std::vector<Command>& in, size_t& i, const std::map<std::string, std::string>& vars,
            std::vector<Command>& out, bool inLoop) {
    // The position i is shared with the nested calls. A call for a loop body returns at its own
    // "next" and leaves i just behind it, so the caller carries on after the block.
    while (i < in.size()) {
        Command c = in[i++];
        if (c.op == "next") {
            if (inLoop) return true;
            std::fprintf(stderr, "assetgen: %s: 'next' without 'for'\n", c.where.c_str());
            return false;
        }
        if (c.op == "for") {
            // The loop's own line is taken as written, without replacing outer variables. "for x,y
            // 1,2|3,4" runs twice, first with $x=1 and $y=2, then with 3 and 4; a missing part
            // becomes empty text.
            std::vector<std::string> names = split(c.str(0), ','), values = split(c.str(1), '|');
            size_t bodyStart = i;
            for (size_t k = 0; k < values.size(); ++k) {
                std::map<std::string, std::string> inner = vars;
                std::vector<std::string> parts = split(values[k], ',');
                for (size_t v = 0; v < names.size(); ++v) inner["$" + names[v]] = v < parts.size() ? parts[v] : "";
                // $k counts the passes from 0 and $K from 1. An inner loop sets its own and hides
                // those of the outer one.
                inner["$k"] = std::to_string(k);
                inner["$K"] = std::to_string(k + 1);
                // Goes back to the start of the body for each value; after the last pass i stays
                // behind the "next".
                i = bodyStart;
                if (!unroll(in, i, inner, out, true)) return false;
            }
            continue;
        }
        c.op = substitute(c.op, vars);
        // Replacing comes before evaluating, so on the fourth pass "$k*40" turns into "3*40" and
        // then "120".
        for (auto& a : c.args) a = evaluate(substitute(a, vars));
        std::map<std::string, std::string> opts;
        for (auto& [k, v] : c.opts) opts[k] = evaluate(substitute(v, vars));
        c.opts = opts;
        out.push_back(c);
    }
    if (inLoop) {
        std::fprintf(stderr, "assetgen: 'for' without 'next'\n");
        return false;
    }
    return true;
}

struct Parser {
    Parser(const Palette& p, Animation& a) : palette(p), anim(a) {}

    const Palette& palette;
    Animation& anim;
    bool ok = true;
    // Points into the armature's list of movements, so it must be cleared by closeMovement before
    // another movement or armature is added, as that may move the list.
    AnimMovement* movement = nullptr;
    // Key lines of the open movement, per bone, in line order.
    std::map<int, std::vector<std::pair<int, const Command*>>> pending;
    std::deque<Command> generated;  // wave keys (a deque keeps the pointers to them valid)

    // Only notes the failure, so one run can report several bad lines.
    void fail(const Command& c, const std::string& what) {
        std::fprintf(stderr, "assetgen: %s: %s\n", c.where.c_str(), what.c_str());
        ok = false;
    }

    AnimArmature* armature(const Command& c) {
        if (anim.armatures.empty()) {
            fail(c, "'" + c.op + "' before any 'armature'");
            return nullptr;
        }
        return &anim.armatures.back();
    }

    // Changes just the options that are given. The order settles conflicts: dx beats x, and sx or
    // sy beats s, so "s=2 sx=1" gives 1 and 2. dx and dy count from the rest pose, not the
    // previous key: with rest x 10, dx=5 gives 15 wherever the bone was before.
    void applyPose(const Command& c, const AnimPose& rest, AnimPose& p) {
        if (c.has("x")) p.x = c.opt("x", 0);
        if (c.has("y")) p.y = c.opt("y", 0);
        if (c.has("dx")) p.x = rest.x + c.opt("dx", 0);
        if (c.has("dy")) p.y = rest.y + c.opt("dy", 0);
        if (c.has("rot")) p.rot = c.opt("rot", 0);
        if (c.has("s")) p.sx = p.sy = c.opt("s", 1);
        if (c.has("sx")) p.sx = c.opt("sx", 1);
        if (c.has("sy")) p.sy = c.opt("sy", 1);
        if (c.has("op")) p.op = std::clamp(c.opt("op", 255), 0.0, 255.0);
        if (c.has("color")) p.color = palette.color(c.optStr("color"), c.where);
        if (c.has("show")) p.display = int(c.opt("show", 0));
        if (c.has("z")) p.z = int(c.opt("z", 0));
    }

    void bone(const Command& c) {
        AnimArmature* a = armature(c);
        if (!a) return;
        AnimBone b;
        b.name = c.str(0);
        if (b.name.empty() || a->boneIndex(b.name) >= 0) return fail(c, "a bone needs a new name");
        if (c.has("parent")) {
            b.parent = a->boneIndex(c.optStr("parent"));
            // Since a parent must already be listed, parents come before their children and no
            // cycle can form.
            if (b.parent < 0) return fail(c, "parent '" + c.optStr("parent") + "' is not a bone listed before it");
        }
        applyPose(c, b.rest, b.rest);
        // Displays are numbered in the order of the calls below, whatever the order on the line:
        // frames, images, armatures, then empty ones. With "frame=a{1..3}.png image=b.png empty=1"
        // the frames are 0..2, the image 3 and the empty one 4. Those are the numbers "show" uses.
        auto addDisplays = [&](const char* key, AnimDisplay::Kind kind) {
            if (!c.has(key)) return;
            for (const std::string& name : expandNames(c.optStr(key))) {
                AnimDisplay d;
                d.kind = kind;
                d.name = name;
                d.ax = c.opt("ax", 0.5);
                d.ay = c.opt("ay", 0.5);
                d.x = c.opt("px", 0);
                d.y = c.opt("py", 0);
                d.sx = d.sy = c.opt("ps", 1);
                d.rot = c.opt("prot", 0);
                b.displays.push_back(d);
            }
        };
        addDisplays("frame", AnimDisplay::Kind::Frame);
        addDisplays("image", AnimDisplay::Kind::Image);
        addDisplays("arm", AnimDisplay::Kind::Armature);
        for (int i = 0; i < int(c.opt("empty", 0)); ++i) b.displays.push_back(AnimDisplay());
        // The bone is added all the same, so later lines that name it do not fail as well.
        if (b.rest.display >= int(b.displays.size())) fail(c, "shows a display it does not have");
        a->bones.push_back(b);
    }

    void closeMovement() {
        if (!movement) return;
        const AnimArmature& a = anim.armatures.back();
        int last = 0;
        for (auto& [bone, lines] : pending) {
            // The sort is stable, so of two lines for the same frame the one written later still
            // applies last and wins.
            std::stable_sort(lines.begin(), lines.end(), [](auto& p, auto& q) { return p.first < q.first; });
            AnimTrack track;
            track.bone = bone;
            const AnimPose& rest = a.bones[size_t(bone)].rest;
            // Each new key starts from the one before, so a line needs to name only what changes:
            // after x=10 at frame 0, a key at frame 5 with only y=3 still has x 10.
            AnimPose carry = rest;
            if (movementHasColor) carry.color = movementColor;
            for (auto& [frame, cmd] : lines) {
                // Lines for the same frame are merged into one key, which keeps the frames
                // strictly rising for poseAt. A new key starts without a tween, as tweens are not
                // carried over.
                if (track.keys.empty() || track.keys.back().frame != frame) {
                    track.keys.push_back({frame, carry, ""});
                }
                AnimKey& key = track.keys.back();
                applyPose(*cmd, rest, key.pose);
                if (cmd->has("tween")) key.tween = cmd->optStr("tween");
                if (!key.tween.empty() && !Easing::known(key.tween)) fail(*cmd, "unknown tween '" + key.tween + "'");
                carry = key.pose;
                last = std::max(last, frame);
            }
            movement->tracks.push_back(std::move(track));
        }
        // Without a given length the movement ends at its last key.
        if (movement->duration <= 0) movement->duration = last;
        pending.clear();
        movement = nullptr;
    }
    Rgba movementColor{1, 1, 1, 1};
    bool movementHasColor = false;

    void move(const Command& c) {
        AnimArmature* a = armature(c);
        if (!a) return;
        // The earlier movement is closed first, because its tracks still need the old
        // movementColor and the pointer into the list that is about to grow.
        closeMovement();
        AnimMovement m;
        m.name = c.str(0);
        m.duration = int(c.opt("dur", 0));
        m.loop = c.opt("loop", 0) != 0;
        m.tween = c.optStr("tween", "linear");
        if (!Easing::known(m.tween)) fail(c, "unknown tween '" + m.tween + "'");
        movementHasColor = c.has("color");
        movementColor = movementHasColor ? palette.color(c.optStr("color"), c.where) : Rgba{1, 1, 1, 1};
        if (m.name.empty()) return fail(c, "a movement needs a name");
        a->movements.push_back(m);
        movement = &a->movements.back();
    }

    void key(const Command& c) {
        if (!movement) return fail(c, "'key' outside a movement");
        // A missing frame reads as -1, so it is refused together with negative ones.
        int frame = int(c.num(1, -1));
        if (frame < 0) return fail(c, "a key needs a frame");
        for (const std::string& name : split(c.str(0), ',')) {
            int bone = anim.armatures.back().boneIndex(name);
            if (bone < 0) return fail(c, "unknown bone '" + name + "'");
            // Only the address of the command is kept, so it must stay in place until the movement
            // is closed.
            pending[bone].push_back({frame, &c});
        }
    }

    void bake(const Command& c) {
        AnimArmature* a = armature(c);
        if (!a) return;
        if (a->bake) return fail(c, "an armature is baked once");
        AnimBake b{c.str(0), c.optStr("sheet"), {}, c.opt("fps", 0), c.where};
        if (b.bone.empty() || b.sheet.empty()) return fail(c, "bake needs a bone name and sheet=PLIST");
        if (b.fps < 0) return fail(c, "a bake's fps cannot be negative");
        if (c.has("keep")) b.keep = split(c.optStr("keep"), ',');
        a->bake = b;
    }

    // Writes keys that swing between two values, one every half period, as if they were typed as
    // key lines. With dur=60 and a half period of 15 the frames are 0, 15, 30, 45 and 60: the
    // first value at 0, 30 and 60, the second at 15 and 45.
    void wave(const Command& c) {
        if (!movement) return fail(c, "'wave' outside a movement");
        std::string prop = c.str(1);
        double v0 = c.num(2), v1 = c.num(3);
        int half = int(c.num(4, 0)), at = int(c.opt("at", 0));
        if (half <= 0) return fail(c, "a wave needs a half period");
        // n counts the steps, so n=3 gives four keys. Without it the movement's dur sets the
        // number; with no dur and at=0 just one key is written.
        int count = c.has("n") ? int(c.opt("n", 0)) : (movement->duration - at) / half;
        for (int j = 0; j <= count; ++j) {
            Command k = c;
            k.op = "key";
            k.args = {c.str(0), std::to_string(at + j * half)};
            k.opts = {{prop, std::to_string(j % 2 ? v1 : v0)}, {"tween", c.optStr("tween", "sineEaseInOut")}};
            // Stored before key() is called, because key() keeps the address of what it is given.
            generated.push_back(k);
            key(generated.back());
        }
    }
};

}  // namespace

bool Animation::parse(const Recipe& recipe, const Palette& palette, Animation& out) {
    out = Animation();
    out.file = recipe.head.str(0);
    // Filled completely before the parser starts and not changed afterwards, since pending key
    // lines point into it.
    std::vector<Command> lines;
    size_t i = 0;
    if (!unroll(recipe.body, i, {}, lines, false)) return false;
    Parser p(palette, out);
    for (const Command& c : lines) {
        if (c.op == "fps") out.frameRate = c.num(0, 60);
        else if (c.op == "armature") {
            // Closing looks up the bones of the last armature, so it has to happen while the
            // movement's own armature is still the last one.
            p.closeMovement();
            AnimArmature a;
            a.name = c.str(0);
            out.armatures.push_back(a);
        } else if (c.op == "bone") p.bone(c);
        else if (c.op == "move") p.move(c);
        else if (c.op == "key") p.key(c);
        else if (c.op == "wave") p.wave(c);
        else if (c.op == "bake") p.bake(c);
        else p.fail(c, "unknown animation line '" + c.op + "'");
    }
    // No further line closes the last movement, so without this its keys would be lost.
    p.closeMovement();
    if (out.armatures.empty()) p.fail(recipe.head, "an animation needs an armature");
    return p.ok;
}

// Each name comes once and in sorted order, however many bones show it, so the result does not
// depend on the order in the recipe.
std::vector<std::string> Animation::frameNames() const {
    std::set<std::string> names;
    for (const auto& a : armatures)
        for (const auto& b : a.bones)
            for (const auto& d : b.displays)
                if (d.kind == AnimDisplay::Kind::Frame) names.insert(d.name);
    return {names.begin(), names.end()};
}

std::vector<std::string> Animation::imageNames() const {
    std::set<std::string> names;
    for (const auto& a : armatures)
        for (const auto& b : a.bones)
            for (const auto& d : b.displays)
                if (d.kind == AnimDisplay::Kind::Image) names.insert(d.name);
    return {names.begin(), names.end()};
}

}  // namespace assetgen
