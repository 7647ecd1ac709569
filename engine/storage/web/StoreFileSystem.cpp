/*
 * Provides the browser's file system as the one shared instance, created on the first call.
 */
#include "engine/storage/StoreFileSystem.h"

#include "engine/storage/web/IndexedDbStoreFileSystem.h"

namespace ze {

std::shared_ptr<StoreFileSystem> StoreFileSystem::posix()
{
    static std::shared_ptr<StoreFileSystem> instance = std::make_shared<IndexedDbStoreFileSystem>();
    return instance;
}

}  // namespace ze
