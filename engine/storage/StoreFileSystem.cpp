/*
 * Hands out one shared POSIX file system, created at the first call and reused afterwards.
 */
#include "engine/storage/StoreFileSystem.h"

#include "engine/storage/PosixStoreFileSystem.h"

namespace ze {

std::shared_ptr<StoreFileSystem> StoreFileSystem::posix()
{
    static std::shared_ptr<StoreFileSystem> instance = std::make_shared<PosixStoreFileSystem>();
    return instance;
}

}  // namespace ze
