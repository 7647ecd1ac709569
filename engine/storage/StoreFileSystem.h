#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace ze {

// The file operations the settings store needs, one call per step of its atomic write, so that a
// test can fail any single step (or every step from one on) and check what survives.
class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;

    enum class ReadResult { Read, Missing, NotRegular, TooLarge, Failed };
    // Reads the whole of a regular file of at most limit bytes. Anything else (a pipe, a device,
    // a folder) is refused without waiting on it or reading from it.
    virtual ReadResult readFile(const std::string& path, size_t limit, std::string& out) = 0;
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
