#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/ScratchFolder.h"
#include "engine/math/Color.h"

namespace ze {
class Texture2D;
}

// A scratch folder that is also the resource root, and a fresh director for every test.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return m_scratch->path(name); }
    void writeFile(const std::string& name, const std::string& text) const { m_scratch->writeFile(name, text); }
    // A w x h PNG of one colour (straight alpha) below the scratch folder.
    void writePng(const std::string& name, int w, int h, const ze::Color4B& color) const
    {
        m_scratch->writePng(name, w, h, color);
    }

    std::optional<ScratchFolder> m_scratch;
};
