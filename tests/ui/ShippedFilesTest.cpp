// Every layout, animation, sprite sheet and particle file of the built res/ (hand-written and
// generated alike) reads without a format error.
#include "ScratchResources.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/files/PlistReader.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/LayoutFileNode.h"

using namespace ze;

namespace {

class ShippedFilesTest : public ScratchResources {
protected:
    void SetUp() override
    {
        ScratchResources::SetUp();
        FileUtils* files = FileUtils::getInstance();
        // Saved before the change below, because the base fixture does not reset FileUtils and the
        // new paths would otherwise carry over into later tests.
        m_oldPaths = files->getSearchPaths();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setSearchPaths({"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"});
    }
    void TearDown() override
    {
        // The paths go back before the base tears down the rest.
        FileUtils::getInstance()->setSearchPaths(m_oldPaths);
        ScratchResources::TearDown();
    }

    // Built files of one extension, as names relative to res/; a test of none fails, since a
    // moved folder or a broken build would otherwise let every check pass unseen.
    static std::vector<std::string> shipped(const std::string& extension)
    {
        std::vector<std::string> names;
        std::filesystem::path res = std::filesystem::path(ZESTREL_RES_ROOT) / "res";
        // With an error code, a missing folder ends the loop at once instead of throwing, and the
        // empty list then fails the check below.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(res, ec); !ec && it != std::filesystem::end(it); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == extension)
                names.push_back(std::filesystem::relative(it->path(), res).string());
        // An EXPECT, since a gtest ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(names.empty()) << "no " << extension << " files under " << res;
        return names;
    }

    std::vector<std::string> m_oldPaths;
};

TEST_F(ShippedFilesTest, LayoutsLoad)
{
    for (const std::string& name : shipped(".csb")) {
        // Names are relative to res/, so the prefix is put back for reading, while the bare name
        // is passed on with the text. EXPECT lets one run report every broken layout.
        std::string text = FileUtils::getInstance()->getStringFromFile("res/" + name);
        EXPECT_TRUE(ui::CSLoader::createLayoutFromText(text, name)) << name << ": see the log";
    }
}

TEST_F(ShippedFilesTest, AnimationsParse)
{
    for (const std::string& name : shipped(".ExportJson")) {
        ArmatureFileData data;
        std::string error;
        std::string text = FileUtils::getInstance()->getStringFromFile("res/" + name);
        EXPECT_TRUE(ArmatureFileReader::parse(text, name, data, error)) << name << ": " << error;
    }
}

TEST_F(ShippedFilesTest, SpriteSheetsAndParticlesParse)
{
    for (const std::string& name : shipped(".plist")) {
        // Adds the file name to any failure in this round, as the checks below do not print it.
        SCOPED_TRACE(name);
        PlistValue plist;
        std::string error;
        // Ends the whole test at the first unreadable file, because the checks after it need a
        // parsed value.
        ASSERT_TRUE(PlistReader::parse(FileUtils::getInstance()->getStringFromFile("res/" + name), plist, error)) << error;
        // Both sorts of file share the extension, so this key decides which checks apply.
        if (plist.has("maxParticles")) {
            ParticleConfig config;
            std::string directory = std::filesystem::path(name).parent_path().string();
            // The directory gets its slash only when there is one: "a/b.plist" gives "a/", while a
            // file directly in res/ gives "" and not "/".
            EXPECT_TRUE(ParticleConfig::fromPlist(plist, directory.empty() ? "" : directory + "/", config, error)) << error;
        } else {
            EXPECT_TRUE(plist["frames"].isDict()) << "neither a sprite sheet nor a particle file";
            EXPECT_FALSE(plist["metadata"]["textureFileName"].asString().empty());
        }
    }
}

}  // namespace
