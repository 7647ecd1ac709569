// Baking armatures into flipbooks: the baked file draws what the recipe drew, frame by frame, with
// one bone (plus the kept ones), cells shared where the pictures are the same.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Animation.h"
#include "AnimationPreview.h"
#include "Flipbook.h"
#include "Recipe.h"

namespace {

using assetgen::AnimArmature;
using assetgen::AnimationPreview;
using assetgen::AnimMovement;
using assetgen::Animation;
using assetgen::Flipbook;

// White opaque pictures: a square, a dot and a bar.
class Pictures {
public:
    Pictures()
    {
        add("sq.png", 10, 10);
        add("dot.png", 6, 6);
        add("bar.png", 4, 12);
    }
    ~Pictures()
    {
        for (auto& [name, s] : m_surfaces)
            cairo_surface_destroy(s);
    }
    AnimationPreview::Lookup lookup() const
    {
        return [this](const std::string& name) {
            auto it = m_surfaces.find(name);
            return it == m_surfaces.end() ? nullptr : it->second;
        };
    }

private:
    void add(const std::string& name, int w, int h)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        m_surfaces[name] = s;
    }
    std::map<std::string, cairo_surface_t*> m_surfaces;
};

// The recipe's lines: the first is the head, the rest its body.
bool parse(const std::string& text, Animation& out)
{
    std::istringstream in(text);
    std::string line;
    assetgen::Recipe recipe;
    for (int n = 1; std::getline(in, line); ++n) {
        assetgen::Command c = assetgen::RecipeBook::parseCommand(line, "test:" + std::to_string(n));
        if (c.op.empty())
            continue;
        if (recipe.head.op.empty())
            recipe.head = c;
        else
            recipe.body.push_back(c);
    }
    return Animation::parse(recipe, assetgen::Palette({}), out);
}

const AnimMovement* movement(const AnimArmature& a, const std::string& name)
{
    for (const AnimMovement& m : a.movements)
        if (m.name == name)
            return &m;
    return nullptr;
}

constexpr int kCanvas = 120;

// The pose on a transparent canvas with the armature origin at its centre.
cairo_surface_t* pose(const AnimArmature& a, const AnimMovement* m, double frame, const AnimationPreview::Lookup& lookup)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvas, kCanvas);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, kCanvas / 2, kCanvas / 2);
    AnimationPreview::draw(cr, a, m, frame, lookup);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

uint32_t pixel(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// The largest difference of any channel of any pixel (premultiplied ARGB).
int maxDifference(cairo_surface_t* a, cairo_surface_t* b)
{
    int most = 0;
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) {
            uint32_t p = pixel(a, x, y), q = pixel(b, x, y);
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
        }
    return most;
}

// The baked file's pictures: its cells, then the source's pictures for kept bones.
AnimationPreview::Lookup bakedLookup(const Flipbook& book, const Pictures& pictures)
{
    return [&book, source = pictures.lookup()](const std::string& name) {
        cairo_surface_t* cell = book.picture(name);
        return cell ? cell : source(name);
    };
}

// The display the baked bone shows at each frame of a movement, as the engine holds them.
std::vector<int> shownDisplays(const AnimArmature& a, const std::string& move, int bone = 0)
{
    const AnimMovement* m = movement(a, move);
    std::vector<int> out;
    for (int f = 0; m && f <= m->duration; ++f)
        out.push_back(a.poseAt(m, bone, f).display);
    return out;
}

const std::string kHead = "anim t/t.ExportJson\n  fps 30\n  armature t\n";

// A recipe body (after kHead) and what is expected of it.
struct Case {
    const char* name;
    std::string body;
    size_t bones = 0;          // of the baked armature
    const char* says = nullptr;  // of a refused bake: part of its message
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class FlipbookTest : public testing::Test {
protected:
    // Reads kHead + body and bakes it.
    bool bake(const std::string& body)
    {
        return parse(kHead + body, source) && book.bake(source, pictures.lookup());
    }

    Animation source;
    Pictures pictures;
    Flipbook book;
};

class BakedDrawing : public FlipbookTest, public testing::WithParamInterface<Case> {};

// Each frame of each movement (and the rest pose) of the baked armature draws the picture the
// source drew at that moment, within rounding.
TEST_P(BakedDrawing, DrawsWhatTheSourceDrewAtEveryFrame)
{
    ASSERT_TRUE(bake(GetParam().body));
    const AnimArmature& from = source.armatures[0];
    const AnimArmature& baked = book.animation().armatures[0];
    ASSERT_EQ(baked.bones.size(), GetParam().bones);
    EXPECT_EQ(baked.movements.size(), from.movements.size());
    const double step = book.animation().frameRate / source.frameRate;
    AnimationPreview::Lookup bakedPictures = bakedLookup(book, pictures);
    std::vector<const AnimMovement*> clips{nullptr};
    for (const AnimMovement& m : from.movements)
        clips.push_back(&m);
    for (const AnimMovement* m : clips) {
        const AnimMovement* b = m ? movement(baked, m->name) : nullptr;
        ASSERT_EQ(m != nullptr, b != nullptr);
        if (m) {
            EXPECT_EQ(b->duration, m->duration * step);
        }
        for (int f = 0; f <= (b ? b->duration : 0); ++f) {
            SCOPED_TRACE((m ? m->name : std::string("rest")) + " frame " + std::to_string(f));
            cairo_surface_t* want = pose(from, m, f / step, pictures.lookup());
            cairo_surface_t* got = pose(baked, b, f, bakedPictures);
            EXPECT_LE(maxDifference(want, got), 3);
            cairo_surface_destroy(want);
            cairo_surface_destroy(got);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flipbook, BakedDrawing,
    testing::Values(
        Case{"OneColourPerMovement",
                 "  bone a frame=sq.png\n  bone b frame=dot.png x=20 z=1\n"
                 "  move go dur=4 color=#ff4040\n  key a 0 s=1\n  key a 4 s=2 rot=30\n  key b 0 x=10\n  key b 4 x=30 op=100\n"
                 "  move back dur=3 color=#4040ff\n  key b 0 x=30\n  key b 3 x=-20\n"
                 "  bake flip sheet=t/t0.plist\n",
                 1},
        Case{"ColoursOfTheirOwn",
                 "  bone a frame=sq.png\n  bone b frame=dot.png x=20 z=1\n"
                 "  move go dur=4\n  key a 0 color=#ff0000\n  key a 4 s=1.5 color=#ffff00\n  key b 0 color=#0000ff\n"
                 "  key b 4 y=-20 color=#0000ff\n"
                 "  bake flip sheet=t/t0.plist\n",
                 1},
        Case{"KeptBoneOnTop",
                 "  bone a frame=sq.png\n  bone b frame=bar.png y=8 z=1\n  bone glint frame=dot.png z=2 op=0\n"
                 "  move go dur=6 color=#40c040\n  key a 0 s=0.5\n  key a 6 s=2\n  key b 0 rot=0\n  key b 6 rot=180\n"
                 "  key glint 0 s=0 op=255 color=#ffffff\n  key glint 3 s=2 rot=45\n  key glint 6 s=0 op=0\n"
                 "  bake flip sheet=t/t0.plist keep=glint\n",
                 2},
        Case{"KeptBoneUnderneath",
                 "  bone shadow frame=sq.png s=3 color=#202020\n  bone a frame=dot.png z=1\n"
                 "  move go dur=4\n  key a 0 x=-20\n  key a 4 x=20\n  key shadow 0 op=100\n  key shadow 4 op=0\n"
                 "  bake flip sheet=t/t0.plist keep=shadow\n",
                 2},
        Case{"SampledAtSixty",
                 "  bone a frame=sq.png\n  bone glint frame=dot.png z=2\n"
                 "  move go dur=5 tween=quadEaseOut color=#ff8000\n  key a 0 x=-30\n  key a 5 x=30 s=0.5\n"
                 "  key glint 0 rot=0 color=#ffffff\n  key glint 5 rot=90\n"
                 "  bake flip sheet=t/t0.plist keep=glint fps=60\n",
                 2},
        Case{"ChildBones",
                 "  bone arm frame=bar.png\n  bone hand parent=arm y=12 frame=dot.png\n"
                 "  move wave dur=4 color=#8080ff\n  key arm 0 rot=0\n  key arm 4 rot=90\n  key hand 0 s=1\n  key hand 4 s=2\n"
                 "  bake flip sheet=t/t0.plist\n",
                 1}),
    caseName);

// A cell is the visible pixels and a transparent rim of one, its corner a whole number of pixels
// from the armature origin.
TEST_F(FlipbookTest, CellsAreTrimmedAroundTheirPixelsAndPlacedOnWholePixels)
{
    ASSERT_TRUE(bake("  bone a frame=sq.png\n  move go dur=1\n  key a 0 x=0\n  key a 1 x=3\n"
                     "  bake flip sheet=t/t0.plist\n"));
    const assetgen::AnimBone& flip = book.animation().armatures[0].bones[0];
    EXPECT_EQ(flip.name, "flip");
    ASSERT_EQ(flip.displays.size(), 2u);
    const assetgen::AnimDisplay& d = flip.displays[0];
    EXPECT_EQ(d.kind, assetgen::AnimDisplay::Kind::Frame);
    EXPECT_EQ(d.name, "t/flip00.png");
    EXPECT_EQ(book.sheetOf(d.name), "t/t0.plist");
    cairo_surface_t* cell = book.picture(d.name);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cairo_image_surface_get_width(cell), 12);
    EXPECT_EQ(cairo_image_surface_get_height(cell), 12);
    EXPECT_EQ(d.ax, 0);
    EXPECT_EQ(d.ay, 0);
    EXPECT_EQ(d.x, -6);
    EXPECT_EQ(d.y, -6);
    EXPECT_EQ(pixel(cell, 0, 0), 0u) << "the rim is transparent";
    EXPECT_EQ(pixel(cell, 1, 1), 0xffffffffu);
    EXPECT_EQ(pixel(cell, 10, 10), 0xffffffffu);
    EXPECT_EQ(pixel(cell, 11, 6), 0u);
    // Three pixels further on, the same picture is placed three pixels further.
    EXPECT_EQ(flip.displays[1].x, -3);
    EXPECT_EQ(flip.displays[1].y, -6);
    EXPECT_EQ(shownDisplays(book.animation().armatures[0], "go"), (std::vector<int>{0, 1}));
    EXPECT_EQ(book.cellsOf("t/t0.plist").size(), 2u);
    EXPECT_TRUE(book.cellsOf("other.plist").empty());
}

// Movements differing only in colour show the same white cells, tinted by the bone; equal
// pictures within a movement are kept once; frames where nothing shows show no display.
TEST_F(FlipbookTest, CellsAreSharedAndTheColourGoesOnTheBone)
{
    ASSERT_TRUE(bake("  bone a frame=sq.png op=0\n"
                     "  for m,c red,#ff0000|blue,#0000ff\n"
                     "  move $m dur=6 color=$c\n  key a 0 op=255 s=1\n  key a 2 s=2\n  key a 4 s=2\n"
                     "  key a 5 op=0\n  next\n"
                     "  bake flip sheet=t/t0.plist\n"));
    const AnimArmature& baked = book.animation().armatures[0];
    EXPECT_EQ(baked.bones[0].rest.display, -1) << "the rest pose shows nothing";
    std::vector<int> red = shownDisplays(baked, "red"), blue = shownDisplays(baked, "blue");
    EXPECT_EQ(red, blue);
    ASSERT_EQ(red.size(), 7u);
    EXPECT_EQ(red[2], red[3]);
    EXPECT_EQ(red[3], red[4]);
    EXPECT_NE(red[1], red[2]);
    EXPECT_EQ(red[5], -1);
    EXPECT_EQ(red[6], -1);
    EXPECT_EQ(baked.bones[0].displays.size(), 3u) << "frames 0, 1 and 2 to 4, once for both movements";
    const AnimMovement* m = movement(baked, "red");
    ASSERT_TRUE(m);
    for (const auto& key : m->tracks[0].keys) {
        EXPECT_NEAR(key.pose.color.r, 1, 1e-9);
        EXPECT_NEAR(key.pose.color.b, 0, 1e-9);
    }
    cairo_surface_t* cell = book.picture(baked.bones[0].displays[0].name);
    ASSERT_TRUE(cell);
    EXPECT_EQ(pixel(cell, 6, 6), 0xffffffffu) << "drawn white";
}

// Bones with colours of their own keep them in the cells; the bone then stays white.
TEST_F(FlipbookTest, MixedColoursAreDrawnIntoTheCells)
{
    ASSERT_TRUE(bake("  bone a frame=sq.png color=#ff0000\n  bone b frame=dot.png x=20 color=#0000ff\n"
                     "  move go dur=1\n  key a 0 s=1\n  key a 1 s=1\n"
                     "  bake flip sheet=t/t0.plist\n"));
    const AnimArmature& baked = book.animation().armatures[0];
    const AnimMovement* go = movement(baked, "go");
    ASSERT_TRUE(go);
    assetgen::AnimPose p = baked.poseAt(go, 0, 0);
    EXPECT_EQ(p.color.r, 1);
    EXPECT_EQ(p.color.g, 1);
    EXPECT_EQ(p.color.b, 1);
    cairo_surface_t* cell = book.picture(baked.bones[0].displays[size_t(p.display)].name);
    ASSERT_TRUE(cell);
    // The square's centre, at the origin: red.
    int x = -int(baked.bones[0].displays[size_t(p.display)].x);
    int y = cairo_image_surface_get_height(cell) + int(baked.bones[0].displays[size_t(p.display)].y);
    EXPECT_EQ(pixel(cell, x, y), 0xffff0000u);
}

// At twice the file's rate the file counts twice the frames: every movement as long as before,
// kept bones' keys at the same moments, and the flipbook showing the in-between poses too.
TEST_F(FlipbookTest, SamplingFasterKeepsEveryMovementItsLength)
{
    ASSERT_TRUE(bake("  bone a frame=sq.png\n  bone glint frame=dot.png z=1\n"
                     "  move go dur=4\n  key a 0 x=-20\n  key a 4 x=20\n  key glint 0 s=1\n  key glint 3 s=2\n"
                     "  bake flip sheet=t/t0.plist keep=glint fps=60\n"
                     "  armature other\n  bone x frame=dot.png\n  move spin dur=5 loop=1\n  key x 0 rot=0\n"
                     "  key x 5 rot=360\n"));
    ASSERT_TRUE(source.armatures[0].bake) << "a bake belongs to the armature it follows";
    ASSERT_FALSE(source.armatures[1].bake);
    const Animation& out = book.animation();
    EXPECT_EQ(out.frameRate, 60);
    const AnimArmature& baked = out.armatures[0];
    const AnimMovement* go = movement(baked, "go");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->duration, 8);
    std::vector<int> shown = shownDisplays(baked, "go");
    for (size_t f = 1; f < shown.size(); ++f)
        EXPECT_NE(shown[f], shown[f - 1]) << "frame " << f << ": the square moves every 60th of a second";
    const assetgen::AnimTrack* glint = nullptr;
    for (const auto& t : go->tracks)
        if (baked.bones[size_t(t.bone)].name == "glint")
            glint = &t;
    ASSERT_TRUE(glint);
    ASSERT_EQ(glint->keys.size(), 2u);
    EXPECT_EQ(glint->keys[1].frame, 6);
    // The other armature of the file is not baked but counts its frames at the file's new rate.
    const AnimMovement* spin = movement(out.armatures[1], "spin");
    ASSERT_TRUE(spin);
    EXPECT_EQ(out.armatures[1].bones.size(), 1u);
    EXPECT_EQ(spin->duration, 10);
    EXPECT_EQ(spin->tracks[0].keys.back().frame, 10);
}

class RefusedBake : public FlipbookTest, public testing::WithParamInterface<Case> {};

// What a flipbook cannot draw as the source drew it is refused with a message, not baked wrong.
TEST_P(RefusedBake, IsRefused)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bake(GetParam().body));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(GetParam().says), std::string::npos);
}

const char* const kCannot = "cannot be baked";

INSTANTIATE_TEST_SUITE_P(
    Flipbook, RefusedBake,
    testing::Values(
        Case{"UnknownKeptBone", "  bone a frame=sq.png\n  move go dur=2\n  bake flip sheet=t.plist keep=b\n", 0, kCannot},
        Case{"KeptBoneWithAParent",
             "  bone a frame=sq.png\n  bone b parent=a frame=dot.png\n  move go dur=2\n  bake flip sheet=t.plist keep=b\n", 0,
             kCannot},
        Case{"KeptBoneWithChildren",
             "  bone a frame=sq.png\n  bone b parent=a frame=dot.png\n  move go dur=2\n  bake flip sheet=t.plist keep=a\n", 0,
             kCannot},
        Case{"KeptBoneBetweenBakedOnes",
             "  bone a frame=sq.png\n  bone k frame=dot.png z=1\n  bone b frame=bar.png z=2\n  move go dur=2\n"
             "  bake flip sheet=t.plist keep=k\n",
             0, kCannot},
        Case{"KeptBoneChangingSides",
             "  bone a frame=sq.png z=1\n  bone k frame=dot.png\n  move go dur=2\n  key k 0 z=0\n  key k 1 z=2\n"
             "  bake flip sheet=t.plist keep=k\n",
             0, kCannot},
        Case{"BakedBoneWithoutAPicture", "  bone a frame=none.png\n  move go dur=2\n  bake flip sheet=t.plist\n", 0, kCannot},
        Case{"BakedBoneShowingAnArmature", "  bone a arm=other\n  move go dur=2\n  bake flip sheet=t.plist\n", 0, kCannot},
        Case{"EveryBoneKept", "  bone a frame=sq.png\n  move go dur=2\n  bake flip sheet=t.plist keep=a\n", 0, kCannot},
        // Key frames would fall between whole frames.
        Case{"RateNoMultipleOfTheFiles", "  bone a frame=sq.png\n  move go dur=2\n  bake flip sheet=t.plist fps=45\n", 0,
             "whole multiple"}),
    caseName);

}  // namespace
