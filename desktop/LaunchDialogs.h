#pragma once

#include <utility>
#include <vector>

namespace ze {
class Layer;
}

// Puts layer-factory dialogs over the first screen of a run, each at the z-order and tag its
// opener gives it (kinds whose opener is not known here go on top, untagged), so that every
// dialog can be opened, driven and photographed from the command line. dialogs holds (kind, arg).
void openLaunchDialogs(ze::Layer* screen, int screenTag, const std::vector<std::pair<int, int>>& dialogs);
