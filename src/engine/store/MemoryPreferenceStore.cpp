/*
 * Keeps preferences in an ordered map in memory.
 */
#include "engine/store/MemoryPreferenceStore.h"

namespace orbalune::engine {

const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
    // The map's transparent comparator finds a string_view without building a string; only
    // inserting a new key makes one.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Store(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace orbalune::engine
