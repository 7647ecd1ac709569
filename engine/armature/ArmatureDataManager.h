#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace ze {

struct ArmatureFileData;

// The shared registry of armature data, filled from animation export files. Registering a file
// again (while it loads, or after) does nothing more; two files defining one armature name
// leave the one registered last. destroyInstance() (or removeAll()) forgets every file, so
// code that makes armatures registers their file first.
class ArmatureDataManager {
public:
    using AsyncCallback = std::function<void(float percent)>;

    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads the file, loads its sheets and pictures and registers its armatures; false (with
    // a log line naming the file and the problem) when it cannot.
    bool addArmatureFileInfo(const std::string& fileName);
    // The same with the pictures decoded on the texture cache's worker. callback(1) runs on the
    // main thread once the file is registered, or has failed (logged); for a file already
    // registered, on the next scheduler update.
    void addArmatureFileInfoAsync(const std::string& fileName, const AsyncCallback& callback);
    bool isFileRegistered(const std::string& fileName) const;

    void removeArmatureFileInfo(const std::string& fileName);
    void removeAll();

    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    size_t getArmatureCount() const { return m_armatures.size(); }

    ~ArmatureDataManager();

private:
    struct PendingFile;
    ArmatureDataManager() = default;
    void registerData(const std::string& fileName, const ArmatureFileData& data);

    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
    std::map<std::string, std::vector<std::string>> m_armaturesOfFile;
    std::map<std::string, std::shared_ptr<PendingFile>> m_pending;
};

}  // namespace ze
