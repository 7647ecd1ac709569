/*
 * Turns recipe commands into cairo drawing. run walks the list in order, handles push and pop
 * itself, and offers other commands first to shape and then to widget; when both return false the
 * name is unknown. Path shapes are laid on the canvas's cairo context and finished by
 * fillAndStroke with colours and a width read from the command's options. That context carries the
 * current transform and group, so a push affects whatever is drawn until its pop. The widgets are
 * built from the same path and text calls but take their size from the canvas.
 */
#include "Painter.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

constexpr double kOutline = 3;  // the game's one outline weight

double deg(double d) { return d * M_PI / 180; }

}  // namespace

TextStyle Painter::textStyle(const Command& cmd, double size) {
    TextStyle st;
    st.fill = cmd.optStr("fill", "white");
    st.stroke = cmd.optStr("stroke", "ink");
    // Below size 22 the default outline drops from 3 to 2, since a fixed width covers more of a
    // small glyph.
    st.lineWidth = cmd.opt("lw", size < 22 ? 2 : kOutline);
    st.shadow = cmd.opt("shadow", 0);
    std::string align = cmd.optStr("align", "center");
    // Any word other than left or right centres the text.
    st.align = align == "left" ? -1 : align == "right" ? 1 : 0;
    st.maxWidth = cmd.opt("maxw", 0);
    return st;
}

void Painter::run(Canvas& c, const std::vector<Command>& commands) {
    cairo_t* cr = c.cr();
    // Its length is also the number of pushes still open, which is how a stray pop and a missing
    // pop are noticed.
    std::vector<double> alphas;  // opacity of each open group
    for (const Command& cmd : commands) {
        if (cmd.op == "push") {
            cairo_save(cr);
            cairo_translate(cr, cmd.opt("dx", 0), cmd.opt("dy", 0));
            double cx = cmd.num(0, c.width() / 2.0), cy = cmd.num(1, c.height() / 2.0);
            // Moving to the pivot, turning and scaling there, then moving back keeps the pivot in
            // place. With pivot (50, 50) and scale 2, the point (60, 50) lands at (70, 50). The
            // dx/dy shift was applied before this, so this push's own rotation and scale do not
            // change it.
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, deg(cmd.opt("rot", 0)));
            double s = cmd.opt("scale", 1);
            // flip negates the x scale, which mirrors the group about the vertical line through
            // the pivot.
            cairo_scale(cr, s * cmd.opt("sx", 1) * (cmd.opt("flip", 0) ? -1 : 1), s * cmd.opt("sy", 1));
            cairo_translate(cr, -cx, -cy);
            // From here drawing goes to a temporary surface, so overlapping shapes fade together
            // as one picture when the pop paints it with the group's alpha.
            cairo_push_group(cr);
            alphas.push_back(cmd.opt("alpha", 1));
        } else if (cmd.op == "pop") {
            if (alphas.empty()) {
                std::fprintf(stderr, "assetgen: %s: 'pop' without 'push', skipped\n", cmd.where.c_str());
                continue;
            }
            // The group must become the source and be painted before cairo_restore, while the
            // transform from the push is still in force; otherwise it would land in the wrong
            // place. cairo keeps its own reference to the source, so the pattern can be destroyed
            // after painting.
            cairo_pattern_t* group = cairo_pop_group(cr);
            cairo_set_source(cr, group);
            cairo_paint_with_alpha(cr, alphas.back());
            alphas.pop_back();
            cairo_pattern_destroy(group);
            cairo_restore(cr);
        } else if (!shape(c, cmd) && !widget(c, cmd)) {
            std::fprintf(stderr, "assetgen: %s: unknown drawing command '%s', skipped\n", cmd.where.c_str(),
                         cmd.op.c_str());
        }
    }
    // Groups left open at the end are closed here, innermost first. Without this their drawing
    // would stay on the temporary surfaces and never reach the canvas.
    for (; !alphas.empty(); alphas.pop_back()) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alphas.back());
        cairo_restore(cr);
    }
}

// Returns true as soon as the name is recognised, even when nothing is drawn, and false only from
// the last branch, which lets run try the widgets.
bool Painter::shape(Canvas& c, const Command& cmd) {
    cairo_t* cr = c.cr();
    const std::string& op = cmd.op;
    std::string fill = cmd.optStr("fill", "none"), stroke = cmd.optStr("stroke", "none");
    double lw = cmd.opt("lw", kOutline);
    if (op == "bg") {
        c.roundRectPath(0, 0, c.width(), c.height(), 0);
        c.fillAndStroke(cmd.str(0, "white"), "none", 0);
    } else if (op == "rect") {
        c.roundRectPath(cmd.num(0), cmd.num(1), cmd.num(2), cmd.num(3), cmd.opt("r", 0));
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cmd.num(0), cmd.num(1), cmd.num(2), 0, 2 * M_PI);
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "ellipse") {
        cairo_save(cr);
        cairo_translate(cr, cmd.num(0), cmd.num(1));
        cairo_scale(cr, cmd.num(2, 1), cmd.num(3, 1));
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // cairo stores path points already transformed, so undoing the scale here keeps the
        // ellipse but gives its outline an even width. Stroked under the scale, a 40 by 10 ellipse
        // would have a line four times thicker at the sides than at the top.
        cairo_restore(cr);
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "star" || op == "sparkle") {
        bool sparkle = op == "sparkle";
        c.starPath(cmd.num(0), cmd.num(1), cmd.num(2), int(cmd.opt("points", sparkle ? 4 : 5)),
                   cmd.opt("inner", sparkle ? 0.3 : 0.5), cmd.opt("rot", 0));
        c.fillAndStroke(sparkle && fill == "none" ? "white" : fill, stroke, lw);
    } else if (op == "heart") {
        c.heartPath(cmd.num(0), cmd.num(1), cmd.num(2));
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "poly") {
        cairo_new_sub_path(cr);
        bool first = true;
        for (const std::string& pt : cmd.args) {
            // atof stops at the comma, so "12,30" gives x = 12 from the start and y = 30 from just
            // after it. Without a comma, npos + 1 wraps to 0 and the one number serves as both
            // coordinates.
            double x = std::atof(pt.c_str()), y = std::atof(pt.c_str() + (pt.find(',') + 1));
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_close_path(cr);
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "line") {
        cairo_move_to(cr, cmd.num(0), cmd.num(1));
        cairo_line_to(cr, cmd.num(2), cmd.num(3));
        // A line has no interior, so fill is ignored and stroke falls back to ink instead of the
        // none used for closed shapes.
        c.fillAndStroke("none", cmd.optStr("stroke", "ink"), lw);
    } else if (op == "arc") {
        cairo_new_sub_path(cr);
        // Recipe angles start at the top, while cairo's zero points right, hence the 90
        // subtracted. As y grows downwards, angles increase clockwise: 0 to 90 draws the top right
        // quarter.
        cairo_arc(cr, cmd.num(0), cmd.num(1), cmd.num(2), deg(cmd.num(3) - 90), deg(cmd.num(4) - 90));
        c.fillAndStroke("none", cmd.optStr("stroke", "ink"), lw);
    } else if (op == "ring") {
        double cx = cmd.num(0), cy = cmd.num(1), r = cmd.num(2), w = cmd.opt("w", 8);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way, so under cairo's default winding rule the two
        // cancel and leave a hole. r = 40 with w = 8 gives a hole of radius 32. The new sub-path
        // before it prevents a line joining the circles.
        cairo_arc_negative(cr, cx, cy, r - w, 2 * M_PI, 0);
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "wedge") {
        double cx = cmd.num(0), cy = cmd.num(1), r = cmd.num(2);
        cairo_move_to(cr, cx, cy);
        // With the centre as current point, cairo_arc adds the first straight side itself, and
        // closing the path adds the second.
        cairo_arc(cr, cx, cy, r, deg(cmd.num(3) - 90), deg(cmd.num(4) - 90));
        cairo_close_path(cr);
        c.fillAndStroke(fill, stroke, lw);
    } else if (op == "arrow") {
        // A shaft from (x1, y1) to (x2, y2) with a head at the end (and the start with both=1).
        double x1 = cmd.num(0), y1 = cmd.num(1), x2 = cmd.num(2), y2 = cmd.num(3);
        double w = cmd.opt("w", 10), head = cmd.opt("head", w * 2.2);
        double len = std::hypot(x2 - x1, y2 - y1), a = std::atan2(y2 - y1, x2 - x1);
        if (len < 1) return true;  // an arrow left out of one picture of a set
        bool both = cmd.opt("both", 0) != 0;
        // The arrow is built along the x axis from 0 to len and turned into place by the rotation.
        // s0 and s1 are the ends of the shaft: for len 100 and w 10 the head is 22, so the shaft
        // runs from 0 to 78, or from 22 to 78 with both=1.
        double s0 = both ? head : 0, s1 = len - head;
        cairo_save(cr);
        cairo_translate(cr, x1, y1);
        cairo_rotate(cr, a);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s0, -w / 2);
        cairo_line_to(cr, s1, -w / 2);
        cairo_line_to(cr, s1, -head * 0.75);
        cairo_line_to(cr, len, 0);
        cairo_line_to(cr, s1, head * 0.75);
        cairo_line_to(cr, s1, w / 2);
        cairo_line_to(cr, s0, w / 2);
        if (both) {
            cairo_line_to(cr, s0, head * 0.75);
            cairo_line_to(cr, 0, 0);
            cairo_line_to(cr, s0, -head * 0.75);
        }
        cairo_close_path(cr);
        cairo_restore(cr);
        c.fillAndStroke(fill == "none" ? "white" : fill, stroke, lw);
    } else if (op == "check") {
        double cx = cmd.num(0), cy = cmd.num(1), s = cmd.num(2);
        // The tick is stroked twice along the same points, first wider in the outline colour and
        // then narrower in the fill colour. For s = 100 the widths are 28 and 22, which leaves a
        // rim of 3 on each side.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, cx - s * 0.38, cy + s * 0.02);
            cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
            cairo_line_to(cr, cx + s * 0.4, cy - s * 0.32);
            c.fillAndStroke("none", pass == 0 ? cmd.optStr("stroke", "ink") : cmd.optStr("fill", "green"),
                            pass == 0 ? s * 0.22 + 2 * kOutline : s * 0.22);
        }
    } else if (op == "grid") {
        // COLS × ROWS cells of CW × CH from (X, Y), alternating fill and fill2 like a checkerboard.
        double x = cmd.num(0), y = cmd.num(1), cw = cmd.num(4), ch = cmd.num(5), gap = cmd.opt("gap", 2);
        std::string fill2 = cmd.optStr("fill2", fill);
        for (int row = 0; row < int(cmd.num(3)); ++row)
            for (int col = 0; col < int(cmd.num(2)); ++col) {
                // Cells are spaced by cw and ch, and each is inset by half the gap, so neighbours
                // end up a full gap apart. A cell 40 wide with gap 2 is drawn 38 wide, starting 1
                // in.
                c.roundRectPath(x + col * cw + gap / 2, y + row * ch + gap / 2, cw - gap, ch - gap, cmd.opt("r", 8));
                c.fillAndStroke((row + col) % 2 ? fill2 : fill, stroke, lw);
            }
    } else if (op == "glow") {
        c.glow(cmd.num(0), cmd.num(1), cmd.num(2), cmd.str(3, "white"));
    } else if (op == "gloss") {
        double x = cmd.num(0), y = cmd.num(1), w = cmd.num(2), h = cmd.num(3);
        c.roundRectPath(x, y, w, h, cmd.opt("r", h / 2));
        c.fillAndStroke("white~0.55>white~0.05", "none", 0);
    } else if (op == "text") {
        double size = cmd.num(2, 24);
        c.text(cmd.num(0), cmd.num(1), size, cmd.str(3), textStyle(cmd, size));
    } else if (op == "emoji") {
        EmojiStyle st;
        st.outline = cmd.optStr("outline");
        st.outlineWidth = cmd.opt("lw", kOutline);
        st.shadow = cmd.opt("shadow", 0);
        st.bright = cmd.opt("bright", 0);
        st.gray = cmd.opt("gray", 0);
        st.tint = cmd.optStr("tint");
        st.tintAmount = cmd.opt("amt", 0.5);
        st.rotate = cmd.opt("rot", 0);
        st.flip = cmd.opt("flip", 0) != 0;
        st.alpha = cmd.opt("alpha", 1);
        c.emoji(cmd.num(0), cmd.num(1), cmd.num(2), cmd.str(3), st);
    } else {
        return false;
    }
    return true;
}

bool Painter::widget(Canvas& c, const Command& cmd) {
    if (cmd.op == "button") button(c, cmd);
    else if (cmd.op == "panel") panel(c, cmd);
    else if (cmd.op == "caption") caption(c, cmd);
    else return false;
    return true;
}

// A glossy pill with a darker lip below it and an optional white label.
void Painter::button(Canvas& c, const Command& cmd) {
    std::string col = cmd.str(0, "green");
    double w = c.width(), h = c.height(), lip = std::max(3.0, h * 0.07);
    double r = cmd.opt("r", std::min(h / 2, 26.0));
    // The 2 pixel margin leaves room for the outer half of the 3 pixel outline. For h = 100 the
    // lip is 7 and bh is 89: the face spans 2 to 91 and the darker copy 9 to 98. The copy must be
    // drawn first so that the face covers all but its bottom strip.
    double x = 2, y = 2, bw = w - 4, bh = h - 4 - lip;
    c.roundRectPath(x, y + lip, bw, bh, r);
    c.fillAndStroke(col + "*0.7", "ink", kOutline);
    c.roundRectPath(x, y, bw, bh, r);
    c.fillAndStroke(col + "*1.3>" + col, "ink", kOutline);
    c.roundRectPath(x + bw * 0.1, y + bh * 0.1, bw * 0.8, bh * 0.36, std::min(r, bh * 0.18));
    c.fillAndStroke("white~0.55>white~0.08", "none", 0);
    std::string label = cmd.str(1);
    if (!label.empty()) {
        double size = cmd.opt("size", std::min(bh * 0.5, 40.0));
        // The command is copied so that maxw can be replaced while its other text options still
        // style the label. The limit keeps 0.6 of the corner radius free on each side: a 200 wide
        // button with r = 26 allows 196 - 31.2 = 164.8.
        Command t = cmd;
        t.opts["maxw"] = std::to_string(bw - 2 * r * 0.6);
        c.text(w / 2, y + bh / 2, size, label, textStyle(t, size));
    }
}

// A dialog body: a coloured frame with a cream inner card.
void Painter::panel(Canvas& c, const Command& cmd) {
    std::string col = cmd.str(0, "orange"), inner = cmd.optStr("inner", "cream");
    double w = c.width(), h = c.height(), r = cmd.opt("r", 30), border = cmd.opt("border", 12);
    c.roundRectPath(2, 2, w - 4, h - 4, r);
    c.fillAndStroke(col + "*1.2>" + col + "*0.85", "ink", kOutline);
    // The card's corner radius shrinks with the border so that its curve stays close to the
    // frame's. With the defaults the card starts at 14 and its radius is 30 - 7.2 = 22.8.
    c.roundRectPath(2 + border, 2 + border, w - 4 - 2 * border, h - 4 - 2 * border, r - border * 0.6);
    c.fillAndStroke(inner + ">" + inner + "*0.94", col + "*0.7", 2);
    c.roundRectPath(2 + r * 0.6, 5, w - 4 - r * 1.2, border * 0.5, border * 0.25);
    c.fillAndStroke("white~0.45", "none", 0);
}

// Text filling the picture: as large as fits, centred.
void Painter::caption(Canvas& c, const Command& cmd) {
    std::string text = cmd.str(0);
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    double pad = 4;
    // Starts from the height, counting 1.18 times the size per line and then enlarging by 5%. A
    // picture 108 high leaves 100 inside the padding, which gives about 89 for one line and 44.5
    // for two.
    double size = cmd.opt("size", (c.height() - 2 * pad) / (lines * 1.18) * 1.05);
    double maxw = c.width() - 2 * pad;
    double w = c.textWidth(size, text) + 2 * kOutline;
    // The outline on both sides counts towards the width. Text too wide is shrunk in proportion,
    // so 250 measured against 200 allowed scales the size by 0.8. This also limits a size given in
    // the recipe.
    if (w > maxw) size *= maxw / w;
    Command t = cmd;
    // Set on the copy before textStyle runs, which would otherwise fall back to plain white.
    if (!t.has("fill")) t.opts["fill"] = "white>cream";
    c.text(c.width() / 2, c.height() / 2, size, text, textStyle(t, size));
}

}  // namespace assetgen
