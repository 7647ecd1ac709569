#pragma once

#include "engine/storage/PosixStoreFileSystem.h"

namespace ze {

// The browser's files: POSIX calls on Emscripten's file system, whose data folder the page
// mounts on IndexedDB (IDBFS) and loads before the game starts. Such a folder lives in memory
// until it is written back: the last step of every store flush (syncing the folder) also starts
// writing the file system back to IndexedDB. Write-backs never overlap: one asked for while
// another runs follows it. Module.zestrelStore counts them (synced, failed, busy) for the page.
class IndexedDbStoreFileSystem : public PosixStoreFileSystem {
public:
    bool syncDirectory(const std::string& directory) override;
};

}  // namespace ze
