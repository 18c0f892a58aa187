#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Node.h"

namespace orbalune::engine {

// Keeps the result of a search through a set of trees (the first camera, the first screen fade)
// for as long as none of the trees changed in a way the search could see, so a per-frame lookup
// costs a glance at each root instead of a walk of every node.
template <class T>
class TreeSearchCache {
public:
    // sticky: a result once found is kept while it lives, whatever changes around it.
    explicit TreeSearchCache(bool sticky = false) : sticky_(sticky) {}

    // The cached result, searched again with `search` when a tree changed, one was replaced or
    // the result itself was destroyed.
    template <class Search>
    T* Get(std::span<const Node* const> roots, const Search& search) {
        const bool lost = found_ != nullptr && foundAlive_.expired();
        if (lost || ((found_ == nullptr || !sticky_) && Stale(roots))) {
            found_ = search();
            foundAlive_ = found_ != nullptr ? found_->Liveness() : std::weak_ptr<const void>{};
            Remember(roots);
        }
        return found_;
    }

private:
    struct Seen {
        const Node* root = nullptr;
        std::weak_ptr<const void> alive;
        std::uint64_t version = 0;
    };

    [[nodiscard]] bool Stale(std::span<const Node* const> roots) const {
        if (!valid_ || roots.size() != seen_.size()) {
            return true;
        }
        for (std::size_t i = 0; i < roots.size(); ++i) {
            const Seen& s = seen_[i];
            if (roots[i] != s.root ||
                (roots[i] != nullptr &&
                 (s.alive.expired() || roots[i]->TreeVersion() != s.version))) {
                return true;
            }
        }
        return false;
    }

    void Remember(std::span<const Node* const> roots) {
        seen_.resize(roots.size());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            seen_[i].root = roots[i];
            seen_[i].alive =
                roots[i] != nullptr ? roots[i]->Liveness() : std::weak_ptr<const void>{};
            seen_[i].version = roots[i] != nullptr ? roots[i]->TreeVersion() : 0;
        }
        valid_ = true;
    }

    std::vector<Seen> seen_;
    bool sticky_ = false;
    bool valid_ = false;
    T* found_ = nullptr;
    std::weak_ptr<const void> foundAlive_;
};

}  // namespace orbalune::engine
