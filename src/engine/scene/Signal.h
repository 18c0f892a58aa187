#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace orbalune::engine {

// A list of callbacks fired together, as a widget's onClick. Listeners may add listeners or
// clear the list while it fires: added ones wait for the next Invoke, cleared ones stop.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
            // A copy: the listener may clear the list under its own feet.
            const Listener call = listeners_[i];
            call(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace orbalune::engine
