#pragma once

// A scratch folder that is the resource root, a log file that captures what the code logs,
// and a fresh director and caches for every test. Header-only: the armature and particle
// suites include it too.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/ScratchFolder.h"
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
        m_scratch.emplace("ze_");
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
        m_scratch.reset();
    }

    std::string path(const std::string& name) const { return m_scratch->path(name); }
    void writeFile(const std::string& name, const std::string& text) const { m_scratch->writeFile(name, text); }
    void writePng(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) const
    {
        m_scratch->writePng(name, w, h, ze::Color4B(r, g, b, a));
    }

    // The lines logged since the test began.
    std::vector<std::string> logLines() const
    {
        std::ifstream in(path("log.txt"));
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

    std::optional<ScratchFolder> m_scratch;
};
