/*
 * Checks that debug lines reach the log file only while the level is Debug, and which level names
 * are accepted. Lines are written to a file in a scratch folder and read back once it is closed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/ScratchFolder.h"
#include "engine/base/Log.h"

namespace {

std::string logged(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Log, DebugLinesAppearOnlyAtTheDebugLevel)
{
    ScratchFolder folder("ze_log_");
    const std::string path = folder.path("log.txt");
    ASSERT_TRUE(ze::Log::setFile(path));
    ze::Log::setQuiet(true);
    EXPECT_EQ(ze::Log::getLevel(), ze::LogLevel::Info);
    ze::logDebug("hidden %d", 1);
    ze::log("shown %d", 2);
    ze::Log::setLevel(ze::LogLevel::Debug);
    ze::logDebug("chatter %d", 3);
    ze::log("shown %d", 4);
    ze::Log::setLevel(ze::LogLevel::Info);
    ze::logDebug("hidden %d", 5);
    // Quiet mode, level and file belong to the whole process, so they are put back for later
    // tests. Closing also comes before the read, so that every line is in the file.
    ze::Log::setQuiet(false);
    ze::Log::closeFile();
    EXPECT_EQ(logged(path), "shown 2\nchatter 3\nshown 4\n");
}

TEST(Log, LevelNamesParse)
{
    ze::LogLevel level = ze::LogLevel::Info;
    EXPECT_TRUE(ze::Log::parseLevel("debug", level));
    EXPECT_EQ(level, ze::LogLevel::Debug);
    EXPECT_TRUE(ze::Log::parseLevel("info", level));
    EXPECT_EQ(level, ze::LogLevel::Info);
    // Names must match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "Debug", "verbose", "info "})
        EXPECT_FALSE(ze::Log::parseLevel(bad, level)) << bad;
}
