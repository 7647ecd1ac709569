#pragma once

// A scratch folder that is the resource root, a log file that captures what the code logs,
// and a fresh director and caches for every test. Header-only: the armature and particle
// suites include it too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

class ScratchResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("ze_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_oldRoot = ze::FileUtils::getInstance()->getResourceRoot();
        ze::FileUtils::getInstance()->setResourceRoot(m_dir.string());
        ze::Director::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
        ze::Log::setFile(path("log.txt"));
    }

    void TearDown() override
    {
        ze::Log::closeFile();
        ze::ArmatureDataManager::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::Director::destroyInstance();
        ze::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    void writeFile(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((m_dir / name).parent_path());
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    void writePng(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) const
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), {r, g, b, a});
        ze::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
        std::filesystem::create_directories((m_dir / name).parent_path());
        ASSERT_TRUE(image.saveToFile(path(name)));
    }

    // The lines logged since the test began.
    std::vector<std::string> logLines() const
    {
        std::ifstream in(m_dir / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Lines containing every one of words.
    size_t countLogLines(std::initializer_list<std::string> words) const
    {
        size_t n = 0;
        for (const std::string& line : logLines()) {
            bool all = true;
            for (const std::string& w : words)
                all = all && line.find(w) != std::string::npos;
            n += all;
        }
        return n;
    }

    // A running scene for nodes that must receive touches and updates.
    ze::Scene* runScene()
    {
        ze::Scene* scene = ze::Scene::create();
        ze::Director::getInstance()->runWithScene(scene);
        frame();
        return scene;
    }

    void frame(float dt = 1 / 60.f) { ze::Director::getInstance()->mainLoop(dt); }

    void touch(ze::TouchPhase phase, float x, float y, int id = 1)
    {
        ze::Director::getInstance()->getEventDispatcher()->handleTouch(phase, id, ze::Vec2(x, y));
    }

    void tap(float x, float y)
    {
        touch(ze::TouchPhase::Began, x, y);
        touch(ze::TouchPhase::Ended, x, y);
    }

    std::filesystem::path m_dir;
    std::string m_oldRoot;
};
