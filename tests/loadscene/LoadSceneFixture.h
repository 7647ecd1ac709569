#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GiftBagHost.h"
#include "Scene/LoadScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

// A running scene, the built pictures as resources, a fresh settings store with a new player's
// profile, the session globals at their start values, a log captured to a file, and the
// injectable calendar clock and random source.
class LoadSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ze-loadscene-XXXXXX";
        m_folder = mkdtemp(pattern);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setWritablePath(m_folder);
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setSearchPaths({"res"});
        ze::UserDefault::getInstance()->reload(m_folder);
        ze::Log::setFile(m_folder + "/log.txt");
        ze::Log::setQuiet(true);
        user()->loadData();

        session().reset();

        m_scene = ze::Scene::create();
        ze::Director::getInstance()->runWithScene(m_scene);
    }

    void TearDown() override
    {
        ze::Director::destroyInstance();
        ze::Clock::setSource(nullptr);
        ze::Random::setSource(nullptr);
        ze::Log::closeFile();
        ze::Log::setQuiet(false);
        std::filesystem::remove_all(m_folder);
    }

    static AllUserData* user() { return PublicApi::GetInstance()->getUserData(); }

    // The calendar clock stopped at a local time "YYYY-MM-DDTHH:MM:SS".
    static void setNow(const char* localTime)
    {
        double seconds = 0;
        ASSERT_TRUE(ze::Clock::parseLocal(localTime, seconds)) << localTime;
        ze::Clock::setSource(std::make_unique<ze::ManualClock>(seconds));
    }

    // The profile's last-seen stamp, as the clock tick leaves it.
    static void setLastSeen(int year, int month, int day, int hour, int minute, int second)
    {
        user()->setLastYear(year);
        user()->setLastMonth(month);
        user()->setLastDay(day);
        user()->setLastHou(hour);
        user()->setLastMin(minute);
        user()->setLastSec(second);
    }

    // The random fractions the next draws return; the source stays readable for its use count.
    ze::SequenceRandom& setDraws(std::vector<double> draws)
    {
        auto source = std::make_unique<ze::SequenceRandom>(std::move(draws));
        ze::SequenceRandom& kept = *source;
        ze::Random::setSource(std::move(source));
        return kept;
    }

    static ze::ActionManager& actions() { return *ze::Director::getInstance()->getActionManager(); }

    ze::Layer* addLayer(int z = 0)
    {
        ze::Layer* layer = ze::Layer::create();
        m_scene->addChild(layer, z);
        return layer;
    }

    // Simulates a restart: the store is read again from disk.
    void restart() { ze::UserDefault::getInstance()->reload(m_folder); }

    std::string logText() const
    {
        std::ifstream in(m_folder + "/log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_folder;
    ze::Scene* m_scene = nullptr;
};
