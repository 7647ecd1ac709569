#pragma once

#include "engine/storage/StoreFileSystem.h"

namespace ze {

// StoreFileSystem on POSIX calls: open/write/fsync/rename, and fsync of the folder itself.
class PosixStoreFileSystem : public StoreFileSystem {
public:
    ReadResult readFile(const std::string& path, size_t limit, std::string& out) override;
    bool exists(const std::string& path) override;
    bool writeFile(const std::string& path, const std::string& data) override;
    bool syncFile(const std::string& path) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool removeFile(const std::string& path) override;
    bool syncDirectory(const std::string& directory) override;
};

}  // namespace ze
