/*
 * Extends the POSIX folder sync with a copy to IndexedDB, which FS.syncfs carries out
 * asynchronously, so the returned true means the copy was started or queued.
 */
#include "engine/storage/web/IndexedDbStoreFileSystem.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, zsWriteBack, (), {
    var store = Module.zestrelStore || (Module.zestrelStore = { busy: false, again: false, synced: 0, failed: 0 });
    var run = function() {
        store.busy = true;
        FS.syncfs(false, function(error) {
            store.busy = false;
            if (error) {
                store.failed++;
                console.error("UserDefault: the profile could not be written to IndexedDB: " + error);
            } else {
                store.synced++;
            }
            // Requests made during a run share one flag, so three of them lead to a single further
            // run.
            if (store.again) { store.again = false; run(); }
        });
    };
    if (store.busy) { store.again = true; return; }
    run();
});
// clang-format on

namespace ze {

bool IndexedDbStoreFileSystem::syncDirectory(const std::string& directory)
{
    if (!PosixStoreFileSystem::syncDirectory(directory))
        return false;
    zsWriteBack();
    return true;
}

}  // namespace ze
