#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace ze::ui {

// The root of a loaded layout file: a plain container that remembers which file it came from,
// so that look-ups below it can name the file when a node is missing.
class LayoutFileNode : public Node {
public:
    static LayoutFileNode* create(const std::string& fileName);

    const std::string& getFileName() const { return m_fileName; }
    const char* getTypeName() const override { return "LayoutFile"; }

    // The file of the nearest layout root at or above node; empty when there is none.
    static std::string fileOf(const Node* node);

public:
    LayoutFileNode() = default;  // prefer create()

private:
    std::string m_fileName;
};

}  // namespace ze::ui
