#pragma once

// Pictures of real frames for screen tests: a fresh offscreen GL view at 540 × height for the
// director (false when this machine has no offscreen GL), dropped again at the end so that later
// tests draw nothing, and frames saved to a folder of the build for review and read back.
// Header-only: several test programs include it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

class OffscreenShots {
public:
    static bool begin(float height = 960)
    {
        // A new GL context: nothing may hold on to pictures of an earlier one.
        drop();
        ze::GLView* view = ze::GLView::create(ze::Backend::Offscreen, "shots", ze::Size(540, height));
        if (!view || !view->isOpenGLReady())
            return false;
        ze::Director::getInstance()->setOpenGLView(view);
        std::filesystem::create_directories(folder());
        return true;
    }
    static void end() { drop(); }

    static std::string folder() { return std::string(ZESTREL_RES_ROOT) + "/screenshots"; }

    // Draws a frame and reads it back through a PNG of that name.
    static ze::Image shoot(const std::string& name)
    {
        ze::Director::getInstance()->mainLoop(0);
        const std::string file = folder() + "/" + name;
        EXPECT_TRUE(ze::Director::getInstance()->getOpenGLView()->saveFramebufferPng(file));
        ze::Image image;
        EXPECT_TRUE(image.initWithImageFile(file));
        return image;
    }

    // The colour at a design point (y up) of a 1:1 picture, as r, g, b.
    static std::array<int, 3> at(const ze::Image& image, float x, float y)
    {
        const uint32_t p = image.getPixelRGBA(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
    }

private:
    static void drop()
    {
        ze::Director::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
    }
};
