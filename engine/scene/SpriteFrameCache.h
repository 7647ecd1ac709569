#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace ze {

class PlistValue;

// Sprite frames by name, filled from sprite-sheet property lists or by code.
// A sheet is a plist with a "frames" dictionary (name → frame description, formats 0–3: the
// keys x/y/width/height/offsetX/offsetY/originalWidth/originalHeight, or frame/offset/rotated/
// sourceSize, or textureRect/spriteOffset/textureRotated/spriteSourceSize with aliases) and a
// "metadata" dictionary naming the texture (realTextureFileName, else textureFileName, else the
// plist's own name with ".png"), found next to the plist.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False (with a log line naming the file) when the plist or its texture cannot be read;
    // frames already there under the same names are replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The same, from a parsed property list (e.g. one built in memory).
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture, const std::string& nameForLog);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The full path of the picture a sheet description names (beside the sheet), or empty when
    // the sheet cannot be read: what addSpriteFramesWithFile(plist) loads as its texture.
    static std::string textureFileOf(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (with a log line) when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null and silent, for callers that have a fallback.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addSheet(const PlistValue& sheet, Texture2D* texture, const std::string& plist);
    std::string textureNameFor(const PlistValue& sheet, const std::string& plistPath) const;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_framesOfFile;  // full plist path → frame names
};

}  // namespace ze
