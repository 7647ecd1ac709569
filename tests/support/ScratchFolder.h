#pragma once

// A folder of the running test's own (named after the test and the process), empty at the start
// and made the resource root; the previous root comes back and the folder goes when it ends.
// Header-only: several test programs include it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                (prefix + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_oldRoot = ze::FileUtils::getInstance()->getResourceRoot();
        ze::FileUtils::getInstance()->setResourceRoot(m_dir.string());
    }
    ~ScratchFolder()
    {
        ze::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    void writeFile(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((m_dir / name).parent_path());
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    // A w x h PNG of one colour (straight alpha).
    void writePng(const std::string& name, int w, int h, const ze::Color4B& color) const
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        ze::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
        std::filesystem::create_directories((m_dir / name).parent_path());
        ASSERT_TRUE(image.saveToFile(path(name)));
    }

private:
    std::filesystem::path m_dir;
    std::string m_oldRoot;
};
