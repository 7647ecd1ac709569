#include "RenderFixture.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

void RenderFixture::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path() /
            ("ze_render_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_oldRoot = ze::FileUtils::getInstance()->getResourceRoot();
    ze::FileUtils::getInstance()->setResourceRoot(m_dir.string());
    ze::Director::destroyInstance();
    ze::SpriteFrameCache::destroyInstance();
}

void RenderFixture::TearDown()
{
    ze::SpriteFrameCache::destroyInstance();
    ze::Director::destroyInstance();
    ze::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
    std::filesystem::remove_all(m_dir);
}

void RenderFixture::writeFile(const std::string& name, const std::string& text) const
{
    std::filesystem::create_directories((m_dir / name).parent_path());
    std::ofstream(m_dir / name, std::ios::binary) << text;
}

void RenderFixture::writePng(const std::string& name, int w, int h, const ze::Color4B& color) const
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    ze::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
    std::filesystem::create_directories((m_dir / name).parent_path());
    ASSERT_TRUE(image.saveToFile(path(name)));
}
