// A small layout drawn for real through the offscreen back-end: panel, button, label, an
// armature and a hue-shifted skin on one of its bones, checked on the saved screenshot.
#include <fstream>

#include "ScratchResources.h"
#include "Scene/SpriteWithHue.h"
#include "engine/armature/Armature.h"
#include "engine/platform/GLView.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"

using namespace ze;

namespace {

// The panel covers the whole 540 x 960 design in blue, so a probe that misses the other nodes
// reads (0, 0, 255). The positions here are the ones probed at the end of the test.
const char* kLayout = R"({
  "size": [540, 960],
  "children": [
    { "kind": "Panel", "name": "Panel_main", "size": [540, 960], "backgroundColor": [0, 0, 255],
      "children": [
        { "kind": "Button", "name": "sure", "position": [270, 700], "normal": "green.png" },
        { "kind": "Text", "name": "title", "position": [270, 520], "text": "ZESTREL", "fontSize": 60,
          "textColor": [255, 255, 255] },
        { "kind": "Armature", "name": "girl0", "position": [150, 300], "file": "box/box.ExportJson",
          "armature": "box", "movement": "grow" }
      ] }
  ]
})";

// Slot 0 of the only bone is the red picture and slot 1 is empty, left for the test to fill with
// its own skin. "grow" doubles the scale by frame 2, taking the 40 x 40 picture to 80 x 80.
const char* kArmature = R"({
  "armatures": [ { "name": "box",
    "bones": [ { "name": "body", "displays": [ { "image": "red.png" }, { "empty": true } ] } ],
    "movements": [ { "name": "grow", "bones": { "body": [ { "frame": 0, "scale": 1 }, { "frame": 2, "scale": 2 } ] } } ] } ]
})";

// A file that cannot be opened gives an empty string, not an error.
std::string sourceFile(const std::string& name)
{
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScreenshotTest : public ScratchResources {};

TEST_F(ScreenshotTest, LayoutWithButtonLabelAndArmature)
{
    GLView* view = GLView::create(Backend::Offscreen, "test", Size(540, 960));
    // The null check has to come before the call; a machine without offscreen GL skips the test
    // instead of failing it.
    if (!view || !view->isOpenGLReady())
        GTEST_SKIP() << "no offscreen GL here";
    // The design is as large as the view, so one design unit is one pixel and the probes need no
    // scaling.
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
    Director::getInstance()->setOpenGLView(view);

    writePng("green.png", 100, 50, 0, 255, 0);
    writePng("red.png", 40, 40, 255, 0, 0);
    // Resources are looked up in the scratch folder, so the real shaders are copied there from the
    // source tree.
    writeFile("hueChange.vsh", sourceFile("res/hueChange.vsh"));
    writeFile("hueChange.fsh", sourceFile("res/hueChange.fsh"));
    writeFile("box/box.ExportJson", kArmature);
    writeFile("shot.csb", kLayout);

    Scene* scene = Scene::create();
    // Loading the layout must come before Armature::create("box") below: that call passes only a
    // name, and the layout's Armature node is what names the file defining it.
    Node* root = ui::CSLoader::createNode("shot.csb");
    ASSERT_TRUE(root);
    scene->addChild(root);
    // A second armature whose bone shows the red picture through the hue shader, half a turn
    // round: red becomes cyan.
    Armature* tinted = Armature::create("box");
    ASSERT_TRUE(tinted);
    tinted->setPosition(400, 300);
    SpriteWithHue* skin = SpriteWithHue::create("red.png");
    ASSERT_TRUE(skin);
    skin->setHue(3.14159265f);
    // This puts the skin in slot 1, the empty one; the next call makes the bone show it in place
    // of slot 0.
    tinted->getBone("body")->addDisplay(skin, 1);
    tinted->getBone("body")->changeDisplayWithIndex(1, true);
    scene->addChild(tinted);

    Director* director = Director::getInstance();
    director->runWithScene(scene);
    // Four frames give "grow" time to pass its last key at frame 2, so the probes see the full
    // size.
    for (int i = 0; i < 4; ++i)
        director->mainLoop(1 / 60.f);
    ASSERT_TRUE(view->saveFramebufferPng(path("shot.png")));
    // Keeps a copy outside the scratch folder, replacing the one from an earlier run.
    std::filesystem::copy_file(path("shot.png"), std::filesystem::temp_directory_path() / "ze_ui_screenshot.png",
                               std::filesystem::copy_options::overwrite_existing);
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path("shot.png")));

    // Image rows count from the top, so design y 20 is row 939. Red sits in the highest byte of
    // the pixel, and alpha is dropped.
    auto rgb = [&](int x, int y) {  // design coordinates, y up
        uint32_t p = shot.getPixelRGBA(x, 959 - y);
        return std::array<int, 3>{int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
    };
    using C = std::array<int, 3>;
    auto expectNear = [&](int x, int y, C want, const char* what) {
        C got = rgb(x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
    };
    expectNear(20, 20, {0, 0, 255}, "panel background");
    expectNear(270, 700, {0, 255, 0}, "button");
    // Half of 80 is 40, so the armature ends at x 190. Probing 185 and 195 brackets that edge, and
    // 185 would miss the ungrown picture, which ends at 170.
    expectNear(150 + 35, 300, {255, 0, 0}, "armature grown to 80 x 80");
    expectNear(150 + 45, 300, {0, 0, 255}, "beyond the grown armature");
    // Turning (255, 0, 0) half way round the grey axis gives (-85, 170, 170); with the negative
    // channel clamped to 0, that is the colour expected here.
    expectNear(400, 300, {0, 170, 170}, "hue-shifted skin");
    // Counts strongly red pixels along one row through the title. The blue panel has no red, so
    // only the white letters add to it; a low minimum avoids depending on exact glyph shapes.
    int lit = 0;
    for (int x = 170; x < 370; ++x)
        lit += rgb(x, 520)[0] > 200;
    EXPECT_GT(lit, 10) << "label pixels";
}

}  // namespace
