#include "engine/store/OpenPreferenceStore.h"

#include "engine/Log.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"

namespace orbalune::engine {

OpenedPreferenceStore OpenPreferenceStore(const std::filesystem::path& folder) {
    if (folder.empty()) {
        // Never fall back to the working folder: the file would turn up wherever we started.
        PreferenceStoreStatus status;
        status.problem = "no user data folder; progress and settings last for this run only";
        Log::Error("[PreferenceStore.Open] " + status.problem);
        return {std::make_unique<MemoryPreferenceStore>(), std::move(status)};
    }
    auto store = std::make_unique<SqlitePreferenceStore>(folder / SqlitePreferenceStore::kFileName);
    PreferenceStoreStatus status = store->Status();
    return {std::move(store), std::move(status)};
}

}  // namespace orbalune::engine
