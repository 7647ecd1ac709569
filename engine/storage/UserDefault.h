#pragma once

#include <memory>
#include <string>

#include "engine/storage/StoreCodec.h"
#include "engine/storage/StoreFileSystem.h"

namespace ze {

// The key-value settings store: typed values with defaults, kept in memory and written whole by
// flush(). A flush writes a temporary file, syncs it, keeps the previous good file as the backup
// copy and renames the new file into place, so an interrupted flush leaves either the old or the
// new store. Loading falls back to the backup copy when the newest file is damaged.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.json";
    // A profile takes a few kilobytes; a bigger file is no store of ours and is never read whole.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    enum class LoadState {
        Fresh,       // no store file yet: every key reads its default
        Loaded,      // the newest file was intact
        Recovered,   // the newest file was damaged or missing, the backup copy was used
        Unreadable,  // store files exist but none is intact: every key reads its default
    };

    // The store of the writable folder, loaded on first use.
    static UserDefault* getInstance();

    explicit UserDefault(std::string directory, std::shared_ptr<StoreFileSystem> fileSystem = StoreFileSystem::posix());

    // Drops the values in memory and loads the store of directory (ending in '/' or not).
    void reload(const std::string& directory);
    // Later loads and flushes go through fileSystem (tests inject failures here).
    void setFileSystem(std::shared_ptr<StoreFileSystem> fileSystem);

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0) const;
    double getDoubleForKey(const char* key, double defaultValue = 0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key) const;
    void deleteValueForKey(const char* key);

    // Writes every value to disk atomically; false (with a log line) when any step failed, in
    // which case the files on disk still hold the last good store.
    bool flush();

    LoadState getLoadState() const { return m_loadState; }
    // What went wrong while loading (empty for Fresh and Loaded).
    const std::string& getLoadProblem() const { return m_loadProblem; }
    std::string getFilePath() const { return m_directory + kFileName; }
    std::string getBackupPath() const { return getFilePath() + ".bak"; }

private:
    enum class FileState { Missing, Intact, Damaged };
    FileState readStore(const std::string& path, StoreValues& out, std::string& reason);
    void load();
    const StoreValue* find(const char* key) const;
    bool failFlush(const char* step, const std::string& temporary);

    std::string m_directory;
    std::shared_ptr<StoreFileSystem> m_fileSystem;
    StoreValues m_values;
    LoadState m_loadState = LoadState::Fresh;
    std::string m_loadProblem;
    // Whether the newest file on disk is known to be intact: only then may it become the backup.
    bool m_fileIntact = false;
};

}  // namespace ze
