// The map drawn for real through the offscreen back-end at 540 × 960: a new player's map with
// the first story page, and the map of a player at level 37 with its paths, marker and
// decorations. The pictures are kept in the build folder (screenshots/) for review.
#include <filesystem>

#include "MapFixture.h"
#include "Scene/MapPaths.h"
#include "Scene/MapStory.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

class MapScreenshotTest : public MapFixture {
protected:
    void SetUp() override
    {
        // A new GL context: nothing may hold on to pictures of an earlier one.
        ze::Director::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
        ze::GLView* view = ze::GLView::create(ze::Backend::Offscreen, "map", ze::Size(540, 960));
        if (!view || !view->isOpenGLReady())
            GTEST_SKIP() << "no offscreen GL here";
        ze::Director::getInstance()->setOpenGLView(view);
        MapFixture::SetUp();
        std::filesystem::create_directories(folder());
    }

    void TearDown() override
    {
        if (!scene)
            return;
        MapFixture::TearDown();
        // The tests after these draw nothing.
        ze::Director::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
    }

    static std::string folder() { return std::string(ZESTREL_RES_ROOT) + "/screenshots"; }

    // Draws a frame and reads it back through a PNG of that name.
    ze::Image shoot(const std::string& name)
    {
        ze::Director::getInstance()->mainLoop(0);
        const std::string file = folder() + "/" + name;
        EXPECT_TRUE(ze::Director::getInstance()->getOpenGLView()->saveFramebufferPng(file));
        ze::Image image;
        EXPECT_TRUE(image.initWithImageFile(file));
        return image;
    }

    static int brightness(uint32_t rgba) { return static_cast<int>((rgba >> 24) + ((rgba >> 16) & 255) + ((rgba >> 8) & 255)); }

    // How many pixels of a design-space box (origin bottom-left) differ clearly between a and b.
    static int changedPixels(const ze::Image& a, const ze::Image& b, const ze::Vec2& centre, float half)
    {
        int changed = 0;
        for (int y = static_cast<int>(centre.y - half); y < static_cast<int>(centre.y + half); ++y)
            for (int x = static_cast<int>(centre.x - half); x < static_cast<int>(centre.x + half); ++x)
                changed += std::abs(brightness(a.getPixelRGBA(x, 959 - y)) - brightness(b.getPixelRGBA(x, 959 - y))) > 30;
        return changed;
    }

    static int meanBrightness(const ze::Image& image, int top, int bottom)
    {
        long sum = 0, count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.getWidth(); x += 3, ++count)
                sum += brightness(image.getPixelRGBA(x, y));
        return static_cast<int>(sum / count);
    }
};

TEST_F(MapScreenshotTest, NewPlayersMapWithTheFirstStoryPage)
{
    profile()->setIsFirstPlayer_map(false);
    ASSERT_NE(openMap(), nullptr);
    step(0.6f);
    const ze::Image withStory = shoot("map_level1_story.png");
    ASSERT_EQ(withStory.getWidth(), 540);
    ASSERT_EQ(withStory.getHeight(), 960);

    ze::Node* backdrop = map->getChildByName(MapStory::kBackdropName);
    ASSERT_NE(backdrop, nullptr);
    backdrop->setVisible(false);
    const ze::Image bare = shoot("map_level1_bare.png");
    // The backdrop darkens the map above the page.
    EXPECT_LT(meanBrightness(withStory, 100, 250) * 10, meanBrightness(bare, 100, 250) * 7);
    // The page's button shows in full light.
    ze::Node* button = map->getStoryButton();
    ASSERT_NE(button, nullptr);
    const ze::Vec2 at = button->convertToWorldSpace(ze::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    EXPECT_GT(changedPixels(withStory, bare, at, 20), 400);
}

TEST_F(MapScreenshotTest, LevelThirtySevenWithPathsMarkerAndDecorations)
{
    setPlayer(37, 37);
    ASSERT_NE(openMap(), nullptr);
    step(1);
    const ze::Image full = shoot("map_level37.png");

    // The marker over level 37, at mid-screen.
    ze::Node* marker = map->getMarker();
    ASSERT_NE(marker, nullptr);
    const ze::Vec2 markerAt = marker->convertToWorldSpaceAR(ze::Vec2());
    EXPECT_NEAR(markerAt.y, 480 + 80, 15);
    marker->setVisible(false);
    const ze::Image noMarker = shoot("map_level37_nomarker.png");
    EXPECT_GT(changedPixels(full, noMarker, markerAt, 25), 800);

    // The dots between the levels on screen.
    ze::Node* content = map->getScrollView()->getInnerContainer();
    std::vector<ze::Vec2> shown;
    for (ze::Node* child : content->getChildren()) {
        if (child->getName() != MapPaths::kDotName)
            continue;
        const ze::Vec2 at = child->convertToWorldSpaceAR(ze::Vec2());
        if (at.y > 120 && at.y < 840)
            shown.push_back(at);
        child->setVisible(false);
    }
    ASSERT_GE(shown.size(), 3u);
    const ze::Image noDots = shoot("map_level37_nodots.png");
    for (const ze::Vec2& at : shown)
        EXPECT_GT(changedPixels(noMarker, noDots, at, 8), 20) << at.x << "," << at.y;
}

}  // namespace
