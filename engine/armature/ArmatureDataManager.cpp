/*
 * Loads animation export files and keeps their armatures in a map by name, beside a map from each
 * file to the names it brought. The blocking and the asynchronous load both read the file, fetch
 * its sheets and pictures, and end in registerData, so a file counts as registered only at the
 * end. A load in progress sits in m_pending, where later asynchronous requests for the same file
 * add their callbacks. Clearing the registry does not stop such a load: if its file was read, it
 * still registers the armatures when it finishes.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PlistReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

namespace ze {

namespace {

ArmatureDataManager* g_instance = nullptr;

void runOnNextUpdate(std::function<void()> function)
{
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

}  // namespace

// A file whose pictures are still decoding; shared with the texture callbacks, so it outlives
// a clear of the manager.
struct ArmatureDataManager::PendingFile {
    std::string fileName;
    ArmatureFileData data;
    bool ok = false;
    // Texture requests still unanswered, plus the one extra held while they go out; two readable
    // sheets and one picture bring it to 4, and the load finishes at 0. It is a plain integer, so
    // done has to be called on one thread.
    size_t waiting = 0;
    std::vector<AsyncCallback> callbacks;
};

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    if (!g_instance)
        g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

ArmatureDataManager::~ArmatureDataManager() = default;

bool ArmatureDataManager::isFileRegistered(const std::string& fileName) const
{
    return m_armaturesOfFile.count(fileName) > 0;
}

void ArmatureDataManager::registerData(const std::string& fileName, const ArmatureFileData& data)
{
    std::vector<std::string>& names = m_armaturesOfFile[fileName];
    for (const auto& armature : data.armatures) {
        // A name already taken is overwritten here but stays in the earlier file's list, which
        // removeArmatureFileInfo has to allow for.
        m_armatures[armature->name] = armature;
        names.push_back(armature->name);
    }
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& fileName)
{
    if (isFileRegistered(fileName))
        return true;
    ArmatureFileData data;
    if (!ArmatureFileReader::readFile(fileName, data))
        return false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const std::string& sheet : data.sheets)
        if (!frames->isSpriteFramesWithFileLoaded(sheet) && !frames->addSpriteFramesWithFile(sheet))
            log("animation \"%s\": sprite sheet \"%s\" cannot be loaded", fileName.c_str(), sheet.c_str());
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const std::string& image : data.images)
        textures->addImage(image);
    registerData(fileName, data);
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& fileName, const AsyncCallback& callback)
{
    if (isFileRegistered(fileName)) {
        if (callback)
            runOnNextUpdate([callback] { callback(1.f); });
        return;
    }
    if (auto it = m_pending.find(fileName); it != m_pending.end()) {
        if (callback)
            it->second->callbacks.push_back(callback);
        return;
    }
    auto pending = std::make_shared<PendingFile>();
    pending->fileName = fileName;
    if (callback)
        pending->callbacks.push_back(callback);
    m_pending[fileName] = pending;
    pending->ok = ArmatureFileReader::readFile(fileName, pending->data);

    // One extra count held while the requests go out, so a load answered at once cannot finish early.
    pending->waiting = 1;
    auto done = [pending] {
        if (--pending->waiting > 0)
            return;
        // Fetched anew instead of captured, because destroyInstance may have run meanwhile; the
        // data then goes into the new instance.
        ArmatureDataManager* manager = getInstance();
        // The entry may by now belong to a newer load of the same file, so it is erased only if it
        // is this one.
        if (auto it = manager->m_pending.find(pending->fileName); it != manager->m_pending.end() && it->second == pending)
            manager->m_pending.erase(it);
        // A blocking load may have registered the file in the meantime; a second registerData
        // would list its names twice.
        if (pending->ok && !manager->isFileRegistered(pending->fileName))
            manager->registerData(pending->fileName, pending->data);
        // The pending entry is already gone, so a callback that asks for this file again cannot
        // grow the vector being walked.
        for (const AsyncCallback& cb : pending->callbacks)
            cb(1.f);
    };
    if (pending->ok) {
        TextureCache* textures = Director::getInstance()->getTextureCache();
        for (const std::string& sheet : pending->data.sheets) {
            std::string texture = SpriteFrameCache::textureFileOf(sheet);
            if (texture.empty()) {
                log("animation \"%s\": sprite sheet \"%s\" cannot be read", fileName.c_str(), sheet.c_str());
                continue;
            }
            ++pending->waiting;
            textures->addImageAsync(texture, [pending, sheet, done](Texture2D* loaded) {
                if (loaded && !SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet))
                    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet, loaded);
                done();
            });
        }
        for (const std::string& image : pending->data.images) {
            ++pending->waiting;
            textures->addImageAsync(image, [done](Texture2D*) { done(); });
        }
    }
    // Gives up the extra count, so callbacks wait for an update even when the file failed to parse
    // or needs no pictures.
    runOnNextUpdate(done);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& fileName)
{
    auto it = m_armaturesOfFile.find(fileName);
    if (it == m_armaturesOfFile.end())
        return;
    for (const std::string& name : it->second) {
        auto data = m_armatures.find(name);
        // If a.json and b.json both define "hero" and b.json came last, removing a.json finds data
        // whose fileName is b.json and leaves it.
        if (data != m_armatures.end() && data->second->fileName == fileName)
            m_armatures.erase(data);
    }
    m_armaturesOfFile.erase(it);
}

void ArmatureDataManager::removeAll()
{
    m_armatures.clear();
    m_armaturesOfFile.clear();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const
{
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

}  // namespace ze
