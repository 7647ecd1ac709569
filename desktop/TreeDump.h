#pragma once

#include <string>

#include "engine/math/Size.h"

namespace ze {
class Node;
}

// The running scene as JSON: {"frame":{…},"design":{…},"tree":{node}} where each node has its
// class, name, tag, position, scale, rotation, opacity, visibility, z-order, label text and children.
std::string dumpTreeJson(const ze::Node* root, const ze::Size& frame, const ze::Size& design);
bool writeTreeDump(const std::string& path, const ze::Node* root, const ze::Size& frame, const ze::Size& design);
