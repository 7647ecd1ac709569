#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"

// A fresh writable folder (settings store and levels.json copy) for each test, the source
// tree's res/ as the resource folders, a log captured to a file, and a new level table.
class DataFixture : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ze-data-XXXXXX";
        m_folder = mkdtemp(pattern);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setWritablePath(m_folder);
        files->setResourceRoot(ZESTREL_SOURCE_DIR);
        files->setSearchPaths({"res", "res/f_levels"});
        ze::UserDefault::getInstance()->reload(m_folder);
        ze::Log::setFile(m_folder + "/log.txt");
        resetLevels();
        session().curLevel = 1;
    }
    void TearDown() override
    {
        ze::Log::closeFile();
        resetLevels();
        std::filesystem::remove_all(m_folder);
    }

    static void resetLevels()
    {
        delete ReadLevels::m_pInstance;
        ReadLevels::m_pInstance = nullptr;
    }
    // Simulates a restart: the store is read again from disk.
    void restart() { ze::UserDefault::getInstance()->reload(m_folder); }

    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }
    std::string logText() const
    {
        std::ifstream in(path("log.txt"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_folder;
};
