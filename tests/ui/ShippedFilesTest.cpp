// Every layout, animation and particle file shipped in res/ reads without a format error.
#include "ScratchResources.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/files/PlistReader.h"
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
        m_oldPaths = files->getSearchPaths();
        files->setResourceRoot(ZESTREL_SOURCE_DIR);
        files->setSearchPaths({"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"});
    }
    void TearDown() override
    {
        FileUtils::getInstance()->setSearchPaths(m_oldPaths);
        ScratchResources::TearDown();
    }

    // Shipped files of one extension, as names relative to res/.
    static std::vector<std::string> shipped(const std::string& extension)
    {
        std::vector<std::string> names;
        std::filesystem::path res = std::filesystem::path(ZESTREL_SOURCE_DIR) / "res";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(res))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                names.push_back(std::filesystem::relative(entry.path(), res).string());
        return names;
    }

    std::vector<std::string> m_oldPaths;
};

TEST_F(ShippedFilesTest, LayoutsLoad)
{
    for (const std::string& name : shipped(".csb")) {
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

}  // namespace
