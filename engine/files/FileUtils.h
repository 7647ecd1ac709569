#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ze {

// Resolves resource names through an ordered list of search paths below a resource root, and
// knows the writable folder (the per-user data folder). Safe to call from loader threads.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;

    // Relative search paths are taken below the resource root; absolute ones as they are.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file for name: an absolute path as it is, otherwise the name below
    // each search path in order, then below the resource root. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // Whole-file reads of a resource name (or a path); false / empty when it cannot be read.
    bool getContents(const std::string& name, std::vector<uint8_t>& out) const;
    std::string getStringFromFile(const std::string& name) const;

    // The writable folder, ending in '/', created on demand. $XDG_DATA_HOME/<application id> or
    // ~/.local/share/<application id> unless set.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& directory);

    static bool readFile(const std::string& path, std::vector<uint8_t>& out);
    static bool createDirectories(const std::string& path);

private:
    FileUtils();
    std::string resolveLocked(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace ze
