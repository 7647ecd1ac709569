#pragma once

#include <string>
#include <vector>

// What the launch preloads, in load order within each list: every sprite sheet, skeletal
// animation file and picture the game shows, so that later screen changes load nothing.
class LaunchLists {
public:
    static std::vector<std::string> plists();       // sprite-sheet descriptions
    static std::vector<std::string> exportJsons();  // skeletal-animation export files
    static std::vector<std::string> images();       // pictures for the texture cache
};
