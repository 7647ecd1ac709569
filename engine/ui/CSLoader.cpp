/*
 * Turns a layout file name into a node tree in three steps: resolve the name to a path, read the
 * bytes, and parse them as text. The first step that fails logs its own message and yields null.
 * createLayoutFromText is the shared last step, so text from memory is parsed and reported the
 * same way.
 */
#include "engine/ui/CSLoader.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/LayoutFileNode.h"
#include "engine/ui/LayoutReader.h"

namespace ze::ui {

Node* CSLoader::createNode(const std::string& fileName)
{
    return createLayout(fileName);
}

LayoutFileNode* CSLoader::createLayout(const std::string& fileName)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("layout \"%s\": file not found", fileName.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(path, bytes)) {
        log("layout \"%s\": cannot read %s", fileName.c_str(), path.c_str());
        return nullptr;
    }
    return createLayoutFromText(std::string(bytes.begin(), bytes.end()), fileName);
}

LayoutFileNode* CSLoader::createLayoutFromText(const std::string& text, const std::string& fileName)
{
    std::string error;
    LayoutFileNode* root = LayoutReader(fileName).read(text, error);
    if (!root)
        log("layout \"%s\": %s", fileName.c_str(), error.c_str());
    return root;
}

}  // namespace ze::ui
