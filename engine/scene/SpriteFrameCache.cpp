/*
 * Turns sprite-sheet property lists into named frames held in one map that all sheets share. The
 * file overloads read the plist, settle on a texture and end in addSheet, which has
 * addSpriteFramesWithDictionary parse and store the frames and then records the sheet's frame
 * names under the plist's full path. That record answers whether a file is loaded and tells
 * removeSpriteFramesFromFile what to erase; frames added from a dictionary or singly leave no
 * record.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PlistReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {

SpriteFrameCache* g_cache = nullptr;

// The numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
std::vector<float> numbersIn(const std::string& text)
{
    std::vector<float> numbers;
    const char* p = text.c_str();
    // strtof moves end only when it finds a number; otherwise one character is skipped, which
    // steps over braces and commas. "{{2,3},{40,50}}" gives 2, 3, 40, 50.
    while (*p) {
        char* end = nullptr;
        float value = std::strtof(p, &end);
        if (end != p) {
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

bool readRect(const PlistValue& value, Rect& out)
{
    std::vector<float> n = numbersIn(value.asString());
    // Exactly four numbers are needed, and a negative width or height is refused; zero passes. On
    // failure out keeps its old value.
    if (n.size() != 4 || n[2] < 0 || n[3] < 0)
        return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const PlistValue& value, float& a, float& b)
{
    std::vector<float> n = numbersIn(value.asString());
    if (n.size() != 2)
        return false;
    a = n[0];
    b = n[1];
    return true;
}

std::string directoryOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended: "ui/main.plist" gives "ui/", and a
    // path without a slash gives an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct FrameFields {
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
};

// One frame description of any format; false when its geometry is unreadable.
bool readFrame(const PlistValue& d, int format, FrameFields& f)
{
    // Format 0 has a key for each number and no rotation. The sign of the original size is
    // dropped, and a rect without a positive width and height makes the frame unreadable.
    if (format == 0) {
        f.rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
        f.offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
        f.original = Size(std::abs(d["originalWidth"].asFloat()), std::abs(d["originalHeight"].asFloat()));
        return f.rect.size.width > 0 && f.rect.size.height > 0;
    }
    bool v3 = format == 3;
    if (!readRect(d[v3 ? "textureRect" : "frame"], f.rect))
        return false;
    // Only the rect is essential. An unreadable offset counts as centred, and an unreadable
    // original size as untrimmed.
    if (!readPair(d[v3 ? "spriteOffset" : "offset"], f.offset.x, f.offset.y))
        f.offset = Vec2();
    if (!readPair(d[v3 ? "spriteSourceSize" : "sourceSize"], f.original.width, f.original.height))
        f.original = f.rect.size;
    // Rotation is read from format 2 on; in format 1 the frame stays upright whatever the
    // description says.
    f.rotated = format >= 2 && d[v3 ? "textureRotated" : "rotated"].asBool();
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Created at first use. After destroyInstance the next call makes a new, empty cache, so a
    // pointer kept from before must not be used.
    if (!g_cache)
        g_cache = new SpriteFrameCache();
    return g_cache;
}

void SpriteFrameCache::destroyInstance()
{
    delete g_cache;
    g_cache = nullptr;
}

std::string SpriteFrameCache::textureNameFor(const PlistValue& sheet, const std::string& plistPath) const
{
    const PlistValue& meta = sheet["metadata"];
    std::string name = meta["realTextureFileName"].asString();
    if (name.empty())
        name = meta["textureFileName"].asString();
    if (name.empty()) {
        // With neither name in the metadata the plist's extension is swapped: "ui/main.plist"
        // gives "ui/main.png". Without a dot, substr keeps the whole path and ".png" is appended.
        size_t dot = plistPath.find_last_of('.');
        return plistPath.substr(0, dot) + ".png";
    }
    return directoryOf(plistPath) + name;
}

std::string SpriteFrameCache::textureFileOf(const std::string& plist)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    const PlistValue sheet = path.empty() ? PlistValue() : PlistReader::readFile(path);
    return sheet.isNull() ? std::string() : getInstance()->textureNameFor(sheet, path);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    PlistValue sheet = PlistReader::readFile(plist);
    if (sheet.isNull())
        return false;
    // Checked before the texture is loaded, so that a plist of another kind does not bring a
    // picture into the texture cache.
    if (!sheet["frames"].isDict()) {
        ze::log("SpriteFrameCache: \"%s\" has no frames dictionary", plist.c_str());
        return false;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    // A texture named by the sheet is looked for beside the plist, hence the full path; a name
    // given by the caller is passed on as it is.
    std::string textureName = textureFile.empty() ? textureNameFor(sheet, path) : textureFile;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureName);
    if (!texture) {
        ze::log("SpriteFrameCache: the texture of \"%s\" cannot be loaded", plist.c_str());
        return false;
    }
    return addSheet(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    // The texture comes from the caller, so the sheet's metadata is not asked for one; a null
    // texture is refused further down.
    PlistValue sheet = PlistReader::readFile(plist);
    return !sheet.isNull() && addSheet(sheet, texture, plist);
}

bool SpriteFrameCache::addSheet(const PlistValue& sheet, Texture2D* texture, const std::string& plist)
{
    if (!addSpriteFramesWithDictionary(sheet, texture, plist))
        return false;
    // Keyed by the resolved path, as the lookup and the removal are. Loading the same file again
    // adds to the names already recorded instead of replacing them.
    std::set<std::string>& names = m_framesOfFile[FileUtils::getInstance()->fullPathForFilename(plist)];
    for (const auto& entry : sheet["frames"].asDict())
        names.insert(entry.first);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                                     const std::string& nameForLog)
{
    // Tested here as well because this method is public and can be called without the file
    // overloads.
    if (!texture || !sheet["frames"].isDict()) {
        ze::log("SpriteFrameCache: \"%s\" is not a sprite sheet", nameForLog.c_str());
        return false;
    }
    int format = sheet["metadata"]["format"].asInt();
    if (format < 0 || format > 3) {
        ze::log("SpriteFrameCache: \"%s\" has unsupported format %d", nameForLog.c_str(), format);
        return false;
    }
    for (const auto& [name, description] : sheet["frames"].asDict()) {
        FrameFields f;
        // One bad frame does not fail the sheet: it is logged and skipped, the rest are stored,
        // and the result is still true.
        if (!description.isDict() || !readFrame(description, format, f)) {
            ze::log("SpriteFrameCache: \"%s\": frame \"%s\" is malformed, skipped", nameForLog.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.original);
        // The frame is autoreleased, so the map's RefPtr is what keeps it alive beyond this call.
        m_frames[name] = frame;
        // Aliases point to the same frame object, so a change made through one name shows under
        // the others.
        for (const PlistValue& alias : description["aliases"].asArray())
            m_frames[alias.asString()] = frame;
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return !path.empty() && m_framesOfFile.count(path) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    // Null is ignored, so a null from findSpriteFrame means that the name is absent.
    if (frame)
        m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    auto it = m_frames.find(name);
    // The caller gets a plain pointer and must hold its own reference if the frame has to outlive
    // its entry here.
    return it == m_frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame)
        ze::log("SpriteFrameCache: no sprite frame named \"%s\"", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = m_framesOfFile.find(path);
    if (it == m_framesOfFile.end())
        return;
    // The record is erased only after this loop, which is still reading the name set inside it.
    for (const std::string& name : it->second)
        m_frames.erase(name);
    m_framesOfFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    // The records go too; otherwise the sheets would still be reported as loaded with their frames
    // gone.
    m_framesOfFile.clear();
}

}  // namespace ze
