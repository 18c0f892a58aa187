#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/PreferenceStore.h"

namespace orbalune::engine {

struct OpenedPreferenceStore {
    std::unique_ptr<PreferenceStore> store;  // never null
    PreferenceStoreStatus status;            // clean() unless the app should warn the player
};

// The game's store in the user data folder. Always returns a usable store: when there is no
// folder (an empty path), or the folder or the file cannot be used, values last for this run
// only and the status says why.
OpenedPreferenceStore OpenPreferenceStore(const std::filesystem::path& folder);

}  // namespace orbalune::engine
