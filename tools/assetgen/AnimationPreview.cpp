/*
 * Places an armature's pictures on a y-down plane, for measuring or for drawing. walk() works out
 * every bone's pose first, then has a Walker go down the bone tree, combining matrix, opacity and
 * colour on the way and handing each visible picture to a callback. extent() and draw() are the
 * same walk with different callbacks, so the measured box covers the very pictures that are drawn.
 */
#include "AnimationPreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// A new Box is inside out (x0 = 1e9, x1 = -1e9), so the first point sets all four sides and
// empty() holds until then.
void AnimationPreview::Box::add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

namespace {

double rad(double deg) { return deg * M_PI / 180; }

// Position, clockwise rotation and scale of a node, in y-down space.
void place(cairo_matrix_t& m, double x, double y, double rot, double sx, double sy) {
    // Poses have y up, hence -y; cairo's positive angles already turn clockwise with y down. The
    // calls take effect in reverse: a point is scaled, then rotated, then moved. With x=10, y=20,
    // sx=2 and no rotation, (1, 0) becomes (2, 0), then (12, -20).
    cairo_matrix_translate(&m, x, -y);
    cairo_matrix_rotate(&m, rad(rot));
    cairo_matrix_scale(&m, sx, sy);
}

struct Walker {
    const AnimArmature& a;
    const AnimMovement* m;
    double frame;
    const AnimationPreview::Lookup& lookup;
    const std::function<void(const cairo_matrix_t&, cairo_surface_t*, double, const Rgba&)>& visit;
    std::vector<AnimPose> poses;

    // Recurses through the children, so the parent links must form no loop.
    void node(int bone, cairo_matrix_t parent, double alpha, Rgba color) {
        const AnimPose& p = poses[size_t(bone)];
        cairo_matrix_t local;
        cairo_matrix_init_identity(&local);
        place(local, p.x, p.y, p.rot, p.sx, p.sy);
        cairo_matrix_t world;
        // cairo applies the first matrix first: from bone space to the parent's, then on to the
        // root's.
        cairo_matrix_multiply(&world, &local, &parent);
        // Opacity multiplies down the tree: op 128 on both parent and child gives 0.502 * 0.502 =
        // 0.252.
        alpha *= p.op / 255;
        color = {color.r * p.color.r, color.g * p.color.g, color.b * p.color.b, 1};
        // The display sits at z -1 among the bone's children.
        std::vector<std::pair<int, int>> items{{-1, -1}};
        for (size_t i = 0; i < a.bones.size(); ++i)
            if (a.bones[i].parent == bone) items.push_back({poses[i].z, int(i)});
        // Index -1 stands for the bone's own display. It was pushed first and the sort is stable,
        // so it still comes before a child at z -1; only children at -2 or lower are drawn behind
        // it.
        std::stable_sort(items.begin(), items.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& [z, child] : items) {
            if (child >= 0) node(child, world, alpha, color);
            else showDisplay(a.bones[size_t(bone)], p.display, world, alpha, color);
        }
    }

    void showDisplay(const AnimBone& b, int index, const cairo_matrix_t& world, double alpha, const Rgba& color) {
        // Display -1 shows nothing. The opacity limit lies just above 1/255, so op 1 is skipped
        // and op 2 is drawn.
        if (index < 0 || index >= int(b.displays.size()) || alpha <= 0.004) return;
        const AnimDisplay& d = b.displays[size_t(index)];
        if (d.kind != AnimDisplay::Kind::Frame && d.kind != AnimDisplay::Kind::Image) return;
        cairo_surface_t* s = lookup(d.name);
        if (!s) return;
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_matrix_t local;
        cairo_matrix_init_identity(&local);
        place(local, d.x, d.y, d.rot, d.sx, d.sy);
        // ay counts from the bottom edge while picture rows run from the top. A 100x50 picture
        // with ax=0.3, ay=0.9 moves by (-30, -5).
        cairo_matrix_translate(&local, -d.ax * w, -(1 - d.ay) * h);
        cairo_matrix_t m2;
        cairo_matrix_multiply(&m2, &local, &world);
        // A part scaled to nothing is invisible, and its matrix would put cairo in an error state.
        if (std::fabs(m2.xx * m2.yy - m2.xy * m2.yx) < 1e-9) return;
        visit(m2, s, alpha, color);
    }
};

// A copy of a premultiplied surface with every channel multiplied by the colour.
cairo_surface_t* tinted(cairo_surface_t* s, const Rgba& c) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Pending drawing has to reach the pixels before they are read directly; mark_dirty below is
    // the counterpart for the written copy.
    cairo_surface_flush(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int ss = cairo_image_surface_get_stride(s), ds = cairo_image_surface_get_stride(out);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(src + y * ss);
        uint32_t* o = reinterpret_cast<uint32_t*>(dst + y * ds);
        for (int x = 0; x < w; ++x) {
            uint32_t p = in[x];
            // Alpha stays as it is, so factors must lie in 0..1 to keep each channel within its
            // eight bits and no larger than alpha. 201 * 0.5 rounds to 101.
            auto ch = [&](int shift, double k) { return uint32_t(((p >> shift) & 255) * k + 0.5) << shift; };
            o[x] = (p & 0xff000000u) | ch(16, c.r) | ch(8, c.g) | ch(0, c.b);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

void AnimationPreview::walk(const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup,
                            const Visit& visit) {
    Walker w{a, m, frame, lookup, visit, {}};
    // All poses are needed up front, because sorting siblings takes a bone's z before that bone is
    // visited.
    for (size_t i = 0; i < a.bones.size(); ++i) w.poses.push_back(a.poseAt(m, int(i), frame));
    std::vector<std::pair<int, int>> roots;
    for (size_t i = 0; i < a.bones.size(); ++i)
        if (a.bones[i].parent < 0) roots.push_back({w.poses[i].z, int(i)});
    std::stable_sort(roots.begin(), roots.end(), [](auto& x, auto& y) { return x.first < y.first; });
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (auto& [z, bone] : roots) w.node(bone, identity, 1, {1, 1, 1, 1});
}

void AnimationPreview::extent(const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup,
                              Box& box) {
    walk(a, m, frame, lookup, [&](const cairo_matrix_t& mat, cairo_surface_t* s, double, const Rgba&) {
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Under rotation any corner can be the outermost, so all four are transformed. The box is
        // only widened, which lets a caller gather several frames in one.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
            cairo_matrix_transform_point(&mat, &x, &y);
            box.add(x, y);
        }
    });
}

void AnimationPreview::draw(cairo_t* cr, const AnimArmature& a, const AnimMovement* m, double frame,
                            const Lookup& lookup) {
    walk(a, m, frame, lookup, [&](const cairo_matrix_t& mat, cairo_surface_t* s, double alpha, const Rgba& color) {
        bool plain = color.r > 0.999 && color.g > 0.999 && color.b > 0.999;
        // Both branches yield a reference owned here, so the one destroy below suits either.
        cairo_surface_t* src = plain ? cairo_surface_reference(s) : tinted(s, color);
        cairo_save(cr);
        cairo_transform(cr, &mat);
        // Set after the transform, because cairo fixes a source's placement by the matrix in force
        // at this call.
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_surface_destroy(src);
    });
}

}  // namespace assetgen
