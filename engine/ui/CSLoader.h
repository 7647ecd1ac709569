#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace ze::ui {

class LayoutFileNode;

// Loads a UI layout file by its quoted name ("bg1.csb", "f_map/map.csb") through the search
// paths. The file at that name holds our own JSON layout description (see res/README.md,
// "Layouts"); the ".csb" name is kept so that code and assets agree on one name.
class CSLoader {
public:
    // The node tree under a LayoutFileNode root; null with one log line naming the file and
    // the problem when the file is missing or malformed.
    static Node* createNode(const std::string& fileName);
    static LayoutFileNode* createLayout(const std::string& fileName);
    // The same from JSON text already in memory (fileName only names it in log lines).
    static LayoutFileNode* createLayoutFromText(const std::string& text, const std::string& fileName);
};

}  // namespace ze::ui
