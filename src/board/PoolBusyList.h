#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orbalune {

// The items of a pool that may be shown, by index in ascending order. An item joins when it is
// shown and leaves when a walk finds it hidden again (items hide themselves), so walking the
// shown items or finding the first free one costs the shown items, not the whole pool. Walks
// visit items in pool order and still check each one, so they see what a walk of the whole
// pool would.
class PoolBusyList {
public:
    // Room for a pool of this size, so showing never allocates.
    void Reserve(std::size_t poolSize) {
        busy_.reserve(poolSize);
        listed_.resize(std::max(listed_.size(), poolSize), 0);
    }

    void Add(int index) {
        if (index < 0) {
            return;
        }
        const auto at = static_cast<std::size_t>(index);
        if (at >= listed_.size()) {
            listed_.resize(at + 1, 0);
        }
        if (listed_[at] != 0) {
            return;
        }
        listed_[at] = 1;
        busy_.insert(std::lower_bound(busy_.begin(), busy_.end(), index), index);
    }

    // Calls visit on every shown item of pool in pool order. An item shown during the walk is
    // visited when it lies past the one being visited, as in a walk of the whole pool.
    template <class Pool, class Visit>
    void ForEachShown(const Pool& pool, Visit&& visit) {
        int last = -1;
        for (;;) {
            const auto it = std::upper_bound(busy_.begin(), busy_.end(), last);
            if (it == busy_.end()) {
                return;
            }
            last = *it;
            const auto index = static_cast<std::size_t>(last);
            if (index >= pool.size() || pool[index]->IsFree()) {
                listed_[index] = 0;
                busy_.erase(it);
                continue;
            }
            visit(*pool[index]);
        }
    }

    // The first hidden item of pool, or null when every item is shown.
    template <class Pool>
    [[nodiscard]] auto* FirstFree(const Pool& pool) const {
        std::size_t k = 0;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            while (k < busy_.size() && static_cast<std::size_t>(busy_[k]) < i) {
                ++k;
            }
            if (k == busy_.size() || static_cast<std::size_t>(busy_[k]) != i || pool[i]->IsFree()) {
                return pool[i].get();
            }
        }
        return static_cast<decltype(pool.front().get())>(nullptr);
    }

    template <class Pool>
    [[nodiscard]] bool AnyShown(const Pool& pool) const {
        return std::ranges::any_of(busy_, [&pool](int i) {
            const auto index = static_cast<std::size_t>(i);
            return index < pool.size() && !pool[index]->IsFree();
        });
    }

private:
    std::vector<int> busy_;
    std::vector<char> listed_;
};

// Where a pooled item is listed when shown; an item made outside a pool has no list.
struct PoolEntry {
    PoolBusyList* list = nullptr;
    int index = -1;

    void Shown() const {
        if (list != nullptr) {
            list->Add(index);
        }
    }
};

}  // namespace orbalune
