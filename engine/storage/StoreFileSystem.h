#pragma once

#include <memory>
#include <string>

namespace ze {

// The file operations the settings store needs, one call per step of its atomic write, so that a
// test can fail any single step (or every step from one on) and check what survives.
class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;

    // False when the file is missing or cannot be read.
    virtual bool readFile(const std::string& path, std::string& out) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Creates or truncates the file and writes all of data.
    virtual bool writeFile(const std::string& path, const std::string& data) = 0;
    // Forces the file's data to the disk.
    virtual bool syncFile(const std::string& path) = 0;
    // Replaces to (if present) with from in one step.
    virtual bool renameFile(const std::string& from, const std::string& to) = 0;
    virtual bool removeFile(const std::string& path) = 0;
    // Forces the folder's entries (the effect of renames) to the disk.
    virtual bool syncDirectory(const std::string& directory) = 0;

    // The real file system (POSIX calls).
    static std::shared_ptr<StoreFileSystem> posix();
};

}  // namespace ze
