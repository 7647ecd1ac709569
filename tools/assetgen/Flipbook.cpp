#include "Flipbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace assetgen {

namespace {

using Lookup = AnimationPreview::Lookup;

// Transparent pixels kept around a trimmed cell, so that a cell drawn between pixels loses none
// of its edge to the quad's border.
constexpr int kRim = 1;
// Trimming counts a pixel of alpha up to this as nothing: it moves the screen by at most two
// levels of 255, which nobody sees, while a glow's faint halo would widen a cell by pixels.
constexpr uint32_t kInvisibleAlpha = 2;
constexpr int kMaxCellSide = 4096;

int byte(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

bool sameColor(const Rgba& a, const Rgba& b) {
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b);
}

// A pose to bake: the rest pose (no movement, one frame) or the frames of a movement, sampled
// step times a frame of the source.
struct Clip {
    const AnimMovement* movement;
    int step;
    int last() const { return movement ? movement->duration * step : 0; }
    double time(int sample) const { return double(sample) / step; }
    std::string label() const { return movement ? "movement '" + movement->name + "'" : "the rest pose"; }
};

// Every movement counting step frames where it counted one: the same poses at the same moments.
void retime(AnimArmature& a, int step) {
    for (AnimMovement& m : a.movements) {
        m.duration *= step;
        for (AnimTrack& t : m.tracks)
            for (AnimKey& k : t.keys) k.frame *= step;
    }
}

// The colour a bone is drawn with at a frame: its own times its parents'.
Rgba drawnColor(const AnimArmature& a, const AnimMovement* m, int bone, double frame) {
    Rgba c{1, 1, 1, 1};
    for (int b = bone; b >= 0; b = a.bones[size_t(b)].parent) {
        Rgba p = a.poseAt(m, b, frame).color;
        c = {c.r * p.r, c.g * p.g, c.b * p.b, 1};
    }
    return c;
}

// The one colour every baked bone has at every frame of the clip, if there is one.
std::optional<Rgba> sharedColor(const AnimArmature& a, const Clip& clip, const std::vector<int>& baked) {
    std::optional<Rgba> shared;
    for (int f = 0; f <= clip.last(); ++f)
        for (int b : baked) {
            Rgba c = drawnColor(a, clip.movement, b, clip.time(f));
            if (!shared) shared = c;
            else if (!sameColor(*shared, c)) return std::nullopt;
        }
    return shared;
}

// The armature the cells of a clip are drawn from: the kept bones show nothing, and with a
// shared colour every bone is white (the colour goes on the baked bone instead).
AnimArmature paintable(const AnimArmature& a, const Clip& clip, const std::vector<int>& kept, bool whiten) {
    AnimArmature p = a;
    for (int k : kept) p.bones[size_t(k)].displays.clear();
    if (!whiten) return p;
    for (AnimBone& b : p.bones) b.rest.color = {1, 1, 1, 1};
    for (AnimMovement& m : p.movements) {
        if (!clip.movement || m.name != clip.movement->name) continue;
        for (AnimTrack& t : m.tracks)
            for (AnimKey& k : t.keys) k.pose.color = {1, 1, 1, 1};
    }
    return p;
}

const AnimMovement* movementNamed(const AnimArmature& a, const AnimMovement* m) {
    if (!m) return nullptr;
    for (const AnimMovement& candidate : a.movements)
        if (candidate.name == m->name) return &candidate;
    return nullptr;
}

struct Drawn {
    cairo_surface_t* surface = nullptr;  // null: nothing visible
    int originX = 0, originY = 0;        // the armature origin, in pixels from the top-left corner
};

// The pose drawn onto a surface of whole pixels around the origin, trimmed to its visible pixels.
bool drawCell(const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup, Drawn& cell) {
    cell = Drawn();
    AnimationPreview::Box box;
    AnimationPreview::extent(a, m, frame, lookup, box);
    if (box.empty()) return true;
    // Filtering may spread an edge by a pixel past its quad.
    int x0 = int(std::floor(box.x0)) - 2, y0 = int(std::floor(box.y0)) - 2;
    int w = int(std::ceil(box.x1)) + 2 - x0, h = int(std::ceil(box.y1)) + 2 - y0;
    if (w > kMaxCellSide || h > kMaxCellSide) return false;
    cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(drawn);
    cairo_translate(cr, -x0, -y0);
    AnimationPreview::draw(cr, a, m, frame, lookup);
    cairo_destroy(cr);
    cairo_surface_flush(drawn);
    const unsigned char* data = cairo_image_surface_get_data(drawn);
    int stride = cairo_image_surface_get_stride(drawn);
    int tx0 = w, ty0 = h, tx1 = -1, ty1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24 > kInvisibleAlpha) {
                tx0 = std::min(tx0, x);
                tx1 = std::max(tx1, x);
                ty0 = std::min(ty0, y);
                ty1 = std::max(ty1, y);
            }
    }
    if (tx1 >= 0) {
        tx0 = std::max(0, tx0 - kRim), ty0 = std::max(0, ty0 - kRim);
        tx1 = std::min(w - 1, tx1 + kRim), ty1 = std::min(h - 1, ty1 + kRim);
        cell.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tx1 - tx0 + 1, ty1 - ty0 + 1);
        cairo_t* copy = cairo_create(cell.surface);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(copy, drawn, -tx0, -ty0);
        cairo_paint(copy);
        cairo_destroy(copy);
        cairo_surface_flush(cell.surface);
        cell.originX = -x0 - tx0;
        cell.originY = -y0 - ty0;
    }
    cairo_surface_destroy(drawn);
    return true;
}

// A cell's identity: its size, its origin and its pixels.
std::string cellKey(const Drawn& c) {
    int w = cairo_image_surface_get_width(c.surface), h = cairo_image_surface_get_height(c.surface);
    int stride = cairo_image_surface_get_stride(c.surface);
    std::string key = std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(c.originX) + "," +
                      std::to_string(c.originY) + ":";
    const unsigned char* data = cairo_image_surface_get_data(c.surface);
    for (int y = 0; y < h; ++y) key.append(reinterpret_cast<const char*>(data + size_t(y) * size_t(stride)), size_t(w) * 4);
    return key;
}

// Which side of the baked bones each kept root bone is drawn on (+1 above, -1 below, 0
// between them) at a frame, siblings ordered by z as the engine orders them.
std::vector<int> sides(const AnimArmature& a, const AnimMovement* m, double frame, const std::vector<int>& kept,
                       const std::vector<bool>& isKept, int& lowestBakedZ) {
    std::vector<std::pair<int, int>> roots;
    for (size_t i = 0; i < a.bones.size(); ++i)
        if (a.bones[i].parent < 0) roots.push_back({a.poseAt(m, int(i), frame).z, int(i)});
    std::stable_sort(roots.begin(), roots.end(), [](auto& x, auto& y) { return x.first < y.first; });
    lowestBakedZ = 0;
    int firstBaked = -1, lastBaked = -1;
    for (size_t at = 0; at < roots.size(); ++at) {
        if (isKept[size_t(roots[at].second)]) continue;
        if (firstBaked < 0) {
            firstBaked = int(at);
            lowestBakedZ = roots[at].first;
        }
        lastBaked = int(at);
    }
    std::vector<int> out;
    for (int k : kept) {
        int at = int(std::find_if(roots.begin(), roots.end(), [k](auto& r) { return r.second == k; }) - roots.begin());
        out.push_back(at > lastBaked ? 1 : at < firstBaked ? -1 : 0);
    }
    return out;
}

}  // namespace

Flipbook::~Flipbook() {
    for (const Cell& c : m_cells) cairo_surface_destroy(c.frame.surface);
}

std::vector<SpriteSheet::Frame> Flipbook::cellsOf(const std::string& sheet) const {
    std::vector<SpriteSheet::Frame> out;
    for (const Cell& c : m_cells)
        if (c.sheet == sheet) out.push_back(c.frame);
    return out;
}

std::string Flipbook::sheetOf(const std::string& frame) const {
    for (const Cell& c : m_cells)
        if (c.frame.name == frame) return c.sheet;
    return {};
}

cairo_surface_t* Flipbook::picture(const std::string& frame) const {
    for (const Cell& c : m_cells)
        if (c.frame.name == frame) return c.frame.surface;
    return nullptr;
}

bool Flipbook::bake(const Animation& source, const Lookup& lookup) {
    m_animation = source;
    // One rate for the file: the one its bakes ask for.
    double fps = 0;
    for (const AnimArmature& a : source.armatures) {
        if (!a.bake || a.bake->fps <= 0) continue;
        double ratio = a.bake->fps / source.frameRate;
        if ((fps > 0 && a.bake->fps != fps) || ratio < 1 || std::fabs(ratio - std::round(ratio)) > 1e-9) {
            std::fprintf(stderr, "assetgen: %s: a bake's fps must be one whole multiple of the file's %g for every bake\n",
                         a.bake->where.c_str(), source.frameRate);
            return false;
        }
        fps = a.bake->fps;
    }
    int step = fps > 0 ? int(std::lround(fps / source.frameRate)) : 1;
    if (fps > 0) m_animation.frameRate = fps;
    bool ok = true;
    for (size_t i = 0; i < source.armatures.size(); ++i) {
        AnimArmature& out = m_animation.armatures[i];
        if (!source.armatures[i].bake) retime(out, step);
        else if (!bakeArmature(source.armatures[i], lookup, step, out)) ok = false;
    }
    return ok;
}

bool Flipbook::bakeArmature(const AnimArmature& a, const Lookup& lookup, int step, AnimArmature& out) {
    const AnimBake& bake = *a.bake;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "assetgen: %s: armature '%s' cannot be baked: %s\n", bake.where.c_str(), a.name.c_str(),
                     what.c_str());
        return false;
    };
    std::vector<bool> isKept(a.bones.size(), false);
    std::vector<int> kept, baked;
    for (const std::string& name : bake.keep) {
        int k = a.boneIndex(name);
        if (k < 0) return fail("it has no bone '" + name + "' to keep");
        if (a.bones[size_t(k)].parent >= 0) return fail("kept bone '" + name + "' has a parent");
        isKept[size_t(k)] = true;
        kept.push_back(k);
    }
    for (size_t i = 0; i < a.bones.size(); ++i) {
        if (a.bones[i].parent >= 0 && isKept[size_t(a.bones[i].parent)])
            return fail("kept bone '" + a.bones[size_t(a.bones[i].parent)].name + "' has children");
        if (a.bones[i].name == bake.bone && isKept[i]) return fail("bone '" + bake.bone + "' is kept");
        if (!isKept[i]) baked.push_back(int(i));
    }
    if (baked.empty()) return fail("every bone is kept");
    for (int b : baked)
        for (const AnimDisplay& d : a.bones[size_t(b)].displays) {
            const std::string& name = a.bones[size_t(b)].name;
            if (d.kind == AnimDisplay::Kind::Armature) return fail("bone '" + name + "' shows an armature, which is not drawn");
            if (d.kind != AnimDisplay::Kind::Empty && !lookup(d.name))
                return fail("bone '" + name + "' shows '" + d.name + "', which has no picture");
        }

    std::vector<Clip> clips{{nullptr, step}};
    for (const AnimMovement& m : a.movements) clips.push_back({&m, step});
    const std::string prefix = a.name + "/";
    std::map<std::string, int> cellIndex;
    AnimBone flip;
    flip.name = bake.bone;
    std::vector<int> side(kept.size(), 0);
    bool sideKnown = false;
    // Per clip, the baked bone's poses, frame by frame.
    std::vector<std::vector<AnimPose>> poses;
    for (const Clip& clip : clips) {
        std::optional<Rgba> color = sharedColor(a, clip, baked);
        AnimArmature painted = paintable(a, clip, kept, color.has_value());
        const AnimMovement* m = movementNamed(painted, clip.movement);
        std::vector<AnimPose> clipPoses;
        for (int f = 0; f <= clip.last(); ++f) {
            AnimPose p;
            std::vector<int> now = sides(a, clip.movement, clip.time(f), kept, isKept, p.z);
            for (size_t k = 0; k < kept.size(); ++k) {
                const std::string& name = a.bones[size_t(kept[k])].name;
                if (now[k] == 0 || (sideKnown && now[k] != side[k]))
                    return fail("kept bone '" + name + "' is drawn among the baked ones in " + clip.label() + " at frame " +
                                std::to_string(f));
            }
            side = now;
            sideKnown = true;
            if (color) p.color = *color;
            Drawn cell;
            if (!drawCell(painted, m, clip.time(f), lookup, cell))
                return fail(clip.label() + " draws more than " + std::to_string(kMaxCellSide) + " pixels wide at frame " +
                            std::to_string(f));
            p.display = -1;
            if (cell.surface) {
                std::string key = cellKey(cell);
                auto found = cellIndex.find(key);
                if (found != cellIndex.end()) {
                    cairo_surface_destroy(cell.surface);
                    p.display = found->second;
                } else {
                    p.display = int(flip.displays.size());
                    cellIndex[key] = p.display;
                    char name[32];
                    std::snprintf(name, sizeof name, "%02d.png", p.display);
                    AnimDisplay d;
                    d.kind = AnimDisplay::Kind::Frame;
                    d.name = prefix + bake.bone + name;
                    // The cell's bottom-left corner, y up, from the origin.
                    d.ax = d.ay = 0;
                    d.x = -cell.originX;
                    d.y = cell.originY - cairo_image_surface_get_height(cell.surface);
                    flip.displays.push_back(d);
                    m_cells.push_back({bake.sheet, {d.name, cell.surface}});
                }
            }
            clipPoses.push_back(p);
        }
        poses.push_back(std::move(clipPoses));
    }
    flip.rest = poses.front().front();

    out = AnimArmature();
    out.name = a.name;
    std::vector<int> remap(a.bones.size(), -1);
    auto keepBones = [&](int onSide) {
        for (size_t k = 0; k < kept.size(); ++k) {
            if (side[k] != onSide) continue;
            remap[size_t(kept[k])] = int(out.bones.size());
            out.bones.push_back(a.bones[size_t(kept[k])]);
        }
    };
    keepBones(-1);
    int flipIndex = int(out.bones.size());
    out.bones.push_back(flip);
    keepBones(1);

    for (size_t c = 1; c < clips.size(); ++c) {
        const AnimMovement& source = *clips[c].movement;
        AnimMovement m{source.name, source.duration, source.loop, source.tween, {}};
        for (const AnimTrack& t : source.tracks)
            if (isKept[size_t(t.bone)]) m.tracks.push_back({remap[size_t(t.bone)], t.keys});
        out.movements.push_back(std::move(m));
    }
    retime(out, step);
    for (size_t c = 1; c < clips.size(); ++c) {
        AnimTrack track{flipIndex, {}};
        const std::vector<AnimPose>& clipPoses = poses[c];
        for (size_t f = 0; f < clipPoses.size(); ++f) {
            const AnimPose& p = clipPoses[f];
            if (f == 0 || p.display != clipPoses[f - 1].display || p.z != clipPoses[f - 1].z)
                track.keys.push_back({int(f), p, ""});
        }
        std::vector<AnimTrack>& tracks = out.movements[c - 1].tracks;
        tracks.insert(tracks.begin(), std::move(track));
    }
    return true;
}

}  // namespace assetgen
