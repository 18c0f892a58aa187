#include "engine/store/OpenPreferenceStore.h"

#include "engine/store/SqlitePreferenceStore.h"

namespace orbalune::engine {

OpenedPreferenceStore OpenPreferenceStore(const std::filesystem::path& folder) {
    auto store = std::make_unique<SqlitePreferenceStore>(folder / SqlitePreferenceStore::kFileName);
    PreferenceStoreStatus status = store->Status();
    return {std::move(store), std::move(status)};
}

}  // namespace orbalune::engine
