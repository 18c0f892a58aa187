#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/store/PreferenceStore.h"

namespace orbalune::engine {

// A store that lives for one run: tests, the headless commands, and the fallback when no store
// file can be used.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    [[nodiscard]] PreferenceStoreStatus Status() const override { return {}; }
    [[nodiscard]] std::size_t Size() const { return values_.size(); }

protected:
    [[nodiscard]] const PrefValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PrefValue value) override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace orbalune::engine
